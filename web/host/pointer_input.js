// @ts-check
// Fingers (and a mouse's main button) on the canvas, as Pointer Events in CSS pixels, queued for
// the next frame as they come. Which finger counts is the game's touch router's to decide: the page
// keeps no fingers of its own. A mouse moving with no button down is no touch at all and is not
// passed. A hidden page, a lost focus and a cancelled pointer end the touch without reaching the
// game.
import { InputKind as Input } from './page_interface.js';

/**
 * @param {HTMLCanvasElement} canvas
 * @param {{ reactor: import('./reactor.js').Reactor, screenWatch: import('./screen.js').ScreenWatch, wake: () => void, onActivation: () => void }} parts
 */
export function watchPointers(canvas, { reactor, screenWatch, wake, onActivation }) {
  /**
   * @param {PointerEvent} event
   * @returns {[number, number]}
   */
  const at = (event) => [event.clientX - screenWatch.current.left, event.clientY - screenWatch.current.top];
  /**
   * @param {number} kind
   * @param {PointerEvent} event
   */
  const send = (kind, event) => {
    reactor.queue(kind, event.pointerId, ...at(event));
    wake();
  };

  canvas.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    canvas.setPointerCapture(event.pointerId);
    // The touch is queued before anything else the first touch starts (sound), so nothing that
    // fails there can keep it from the game.
    send(Input.DOWN, event);
    onActivation();
  });
  canvas.addEventListener('pointermove', (event) => {
    if (event.buttons !== 0) send(Input.MOVE, event);
  });
  canvas.addEventListener('pointerup', (event) => {
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    send(Input.UP, event);
    onActivation();
  });
  canvas.addEventListener('pointercancel', (event) => {
    send(Input.CANCEL, event);
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  const leave = () => {
    reactor.hidden();
    wake();
  };
  window.addEventListener('blur', leave);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') leave();
    else if (document.visibilityState === 'visible') {
      reactor.shown();
      wake();
    }
  });
}
