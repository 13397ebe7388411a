// @ts-check
// The game's keys on a keyboard, sent as key records: the arrows and W A S D (a swipe each), U, Z
// and Ctrl+Z (Undo), M (the sound toggle), B (the board read out), and Enter or Space for the
// button the game's focus ring is on. What each does is the game's to decide. Tab is the
// browser's: it moves along the page's copies of the buttons (access_layer.js), and Enter or
// Space on one of those presses it through its click. Keys held with Alt or the system key are
// the browser's and the desktop's; a held key's repeats are no new presses.
import { GameKey, InputKind as Input } from './page_interface.js';

/** @type {ReadonlyMap<string, number>} */
const KEYS = new Map([
  ['arrowleft', GameKey.SWIPE_LEFT],
  ['a', GameKey.SWIPE_LEFT],
  ['arrowright', GameKey.SWIPE_RIGHT],
  ['d', GameKey.SWIPE_RIGHT],
  ['arrowup', GameKey.SWIPE_UP],
  ['w', GameKey.SWIPE_UP],
  ['arrowdown', GameKey.SWIPE_DOWN],
  ['s', GameKey.SWIPE_DOWN],
  ['u', GameKey.UNDO],
  ['z', GameKey.UNDO],
  ['m', GameKey.SOUND],
  ['b', GameKey.READ_BOARD],
  ['enter', GameKey.PRESS_FOCUSED],
  [' ', GameKey.PRESS_FOCUSED],
]);

/**
 * The game key `event` asks for, or undefined when it is none of the game's.
 * @param {{ key: string, altKey: boolean, metaKey: boolean, ctrlKey: boolean }} event
 * @returns {number | undefined}
 */
export function gameKeyOf(event) {
  if (event.altKey || event.metaKey) return undefined;
  const key = event.key.toLowerCase();
  // Ctrl with any other key is a browser shortcut.
  if (event.ctrlKey && key !== 'z') return undefined;
  return KEYS.get(key);
}

/**
 * @param {EventTarget} target the window
 * @param {{ reactor: { queue: (kind: number, pointer?: number) => void }, wake: () => void, onButton: () => boolean }} parts
 *   onButton: whether the focus is on one of the page's copies of the buttons
 */
export function watchKeys(target, { reactor, wake, onButton }) {
  target.addEventListener('keydown', (raw) => {
    const event = /** @type {KeyboardEvent} */ (raw);
    const key = gameKeyOf(event);
    if (key === undefined) return;
    // The focused copy's own click presses it, once.
    if (key === GameKey.PRESS_FOCUSED && onButton()) return;
    // Arrows and Space would scroll; Ctrl+Z would undo in the browser.
    event.preventDefault();
    if (event.repeat) return;
    reactor.queue(Input.KEY, key);
    wake();
  });
}
