// @ts-check
// Fingers (and a mouse's main button) on the canvas, as Pointer Events in CSS pixels, queued for
// the next frame. Every pointer goes to the game, which follows the first one down; moves are
// passed only while a pointer is down. A hidden page, a lost focus and a cancelled pointer end the
// touch without reaching the game.
import { Input } from './reactor.js';

/**
 * @param {HTMLCanvasElement} canvas
 * @param {{ reactor: import('./reactor.js').Reactor, screenWatch: import('./screen.js').ScreenWatch, wake: () => void, onActivation: () => void }} parts
 */
export function watchPointers(canvas, { reactor, screenWatch, wake, onActivation }) {
  /** @type {Set<number>} */
  const down = new Set();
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
    down.add(event.pointerId);
    canvas.setPointerCapture(event.pointerId);
    onActivation();
    send(Input.DOWN, event);
  });
  canvas.addEventListener('pointermove', (event) => {
    if (down.has(event.pointerId)) send(Input.MOVE, event);
  });
  canvas.addEventListener('pointerup', (event) => {
    if (!down.delete(event.pointerId)) return;
    onActivation();
    send(Input.UP, event);
  });
  canvas.addEventListener('pointercancel', (event) => {
    if (!down.delete(event.pointerId)) return;
    send(Input.CANCEL, event);
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  const leave = () => {
    down.clear();
    reactor.hidden();
    wake();
  };
  window.addEventListener('blur', leave);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') leave();
  });
}
