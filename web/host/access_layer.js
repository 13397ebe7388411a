// @ts-check
// The game's buttons as real buttons for assistive technology: one transparent <button> over each
// shown button of the canvas, named by its caption, in reading order, as each frame's access list
// says. They take no pointer events (touches reach the canvas below); a screen reader's focus or
// activation of one, and Tab and Enter on a keyboard, reach the game as focus and press records,
// so the game's own focus ring shows where the focus is and a press goes the way a tap does. While
// an interstitial covers the screen the layer is a dialog with its close button. What the game
// says goes to a polite live region; the board's read-out is the canvas's description.
import { InputKind as Input } from './page_interface.js';

/**
 * @typedef {import('./access_list.js').Access} Access
 * @typedef {{ queue: (kind: number, pointer?: number) => void }} Queue
 */

export class AccessLayer {
  /** @type {HTMLButtonElement[]} */
  #buttons = [];
  #dialog = '';
  // Set while the layer moves the focus itself, so that move is not sent back to the game.
  #moving = false;

  /**
   * @param {{ layer: HTMLElement, said: HTMLElement, readOut: HTMLElement, reactor: Queue, wake: () => void, origin: () => { left: number, top: number } }} parts
   *   origin: where the canvas's corner lies on the page
   */
  constructor({ layer, said, readOut, reactor, wake, origin }) {
    this.layer = layer;
    this.said = said;
    this.readOut = readOut;
    this.reactor = reactor;
    this.wake = wake;
    this.origin = origin;
  }

  /** @returns {readonly HTMLButtonElement[]} */
  get buttons() {
    return this.#buttons;
  }

  // Whether the keyboard or a screen reader is on one of the layer's buttons.
  get engaged() {
    const active = this.layer.ownerDocument.activeElement;
    return active !== null && this.#buttons.includes(/** @type {HTMLButtonElement} */ (active));
  }

  /** @param {Access} access */
  apply(access) {
    const document = this.layer.ownerDocument;
    // The keyboard or a screen reader was on the layer: the focus follows the game's, which moves
    // into a panel when it opens and back when it closes. Focus on a button that went lands on
    // the page's body, and counts too.
    const wasOn = this.engaged || (this.#buttons.length > 0 && document.activeElement === document.body && this.#held);
    const opened = access.dialog !== '' && this.#dialog === '';
    this.#dialog = access.dialog;
    if (access.dialog === '') {
      this.layer.removeAttribute('role');
      this.layer.removeAttribute('aria-modal');
      this.layer.removeAttribute('aria-label');
    } else {
      this.layer.setAttribute('role', 'dialog');
      this.layer.setAttribute('aria-modal', 'true');
      this.layer.setAttribute('aria-label', access.dialog);
    }
    this.#place(access);
    if (access.readOut !== this.readOut.textContent) this.readOut.textContent = access.readOut;
    if (access.said !== '') this.#announce(access.said);

    // An interstitial takes the focus to its close button, so it is heard and can be closed.
    const target = access.dialog !== '' ? (opened || wasOn ? 0 : -1) : (wasOn ? access.focused : -1);
    if (target >= 0 && document.activeElement !== this.#buttons[target]) this.#focus(target);
    this.#held = this.engaged;
  }

  // The focus was on the layer after the last list.
  #held = false;

  /** @param {Access} access */
  #place(access) {
    const { left, top } = this.origin();
    while (this.#buttons.length > access.buttons.length) /** @type {HTMLButtonElement} */ (this.#buttons.pop()).remove();
    access.buttons.forEach((shown, index) => {
      let button = this.#buttons[index];
      if (!button) {
        button = this.#make(index);
        this.#buttons.push(button);
        this.layer.append(button);
      }
      const caption = /** @type {HTMLElement} */ (button.firstElementChild);
      if (caption.textContent !== shown.caption) caption.textContent = shown.caption;
      const style = button.style;
      style.left = `${left + shown.x}px`;
      style.top = `${top + shown.y}px`;
      style.width = `${shown.w}px`;
      style.height = `${shown.h}px`;
    });
  }

  /** @param {number} index */
  #make(index) {
    const document = this.layer.ownerDocument;
    const button = document.createElement('button');
    button.type = 'button';
    const caption = document.createElement('span');
    button.append(caption);
    button.addEventListener('focus', () => {
      if (this.#moving || this.#dialog !== '') return;
      this.reactor.queue(Input.FOCUS, index);
      this.wake();
    });
    // Enter or Space on the focused button, or a screen reader's activation: the game presses it.
    button.addEventListener('click', (event) => {
      event.preventDefault();
      this.reactor.queue(Input.PRESS, index);
      this.wake();
    });
    return button;
  }

  /** @param {number} index */
  #focus(index) {
    this.#moving = true;
    try {
      this.#buttons[index].focus({ preventScroll: true });
    } finally {
      this.#moving = false;
    }
  }

  // A new paragraph each time, so the same words twice ("No move") are said twice.
  /** @param {string} text */
  #announce(text) {
    const line = this.said.ownerDocument.createElement('p');
    line.textContent = text;
    this.said.replaceChildren(line);
  }
}
