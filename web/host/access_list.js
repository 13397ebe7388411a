// @ts-check
// Reads a frame's access list in the module's memory: the shown buttons' areas and captions in
// reading order, the focused one, what to announce, the board's read-out and the title of what
// covers the screen. The layout is written down in src/backends/web/access_list.h; its word
// numbers come from page_interface.js.
import { hostCheck } from './host_check.js';
import { AccessButton, AccessHeader } from './page_interface.js';

/**
 * @typedef {{ x: number, y: number, w: number, h: number, caption: string }} AccessibleButton
 * @typedef {{ buttons: AccessibleButton[], focused: number, said: string, readOut: string, dialog: string }} Access
 */

const decoder = new TextDecoder();

/**
 * A copy of the list, so nothing of it reads the module's memory later.
 * @param {ArrayBufferLike} buffer the module's memory
 * @param {number} pointer where the list starts, a multiple of 4
 * @param {number} bytes its size, a multiple of 4
 * @returns {Access}
 */
export function readAccessList(buffer, pointer, bytes) {
  hostCheck(pointer % 4 === 0 && bytes % 4 === 0 && bytes >= AccessHeader.WORDS * 4, () => `an access list at ${pointer} of ${bytes} bytes is not whole words with a header`);
  const words = new Uint32Array(buffer, pointer, bytes / 4);
  const floats = new Float32Array(buffer, pointer, bytes / 4);
  const count = words[AccessHeader.BUTTONS];
  const textStart = words[AccessHeader.TEXT_START];
  hostCheck((AccessHeader.WORDS + count * AccessButton.WORDS) * 4 <= textStart && textStart <= bytes, () => `an access list's ${count} buttons run into its text at byte ${textStart}`);
  const text = new Uint8Array(buffer, pointer + textStart, bytes - textStart);
  /**
   * @param {number} offset
   * @param {number} length
   */
  const textAt = (offset, length) => {
    hostCheck(offset + length <= text.length, () => `an access list's text at ${offset} of ${length} bytes runs past its end`);
    return decoder.decode(text.subarray(offset, offset + length));
  };
  const buttons = [];
  for (let i = 0; i < count; i += 1) {
    const at = AccessHeader.WORDS + i * AccessButton.WORDS;
    buttons.push({
      x: floats[at + AccessButton.X],
      y: floats[at + AccessButton.Y],
      w: floats[at + AccessButton.WIDTH],
      h: floats[at + AccessButton.HEIGHT],
      caption: textAt(words[at + AccessButton.CAPTION_OFFSET], words[at + AccessButton.CAPTION_LENGTH]),
    });
  }
  const focused = words[AccessHeader.FOCUSED] | 0;
  hostCheck(focused >= -1 && focused < count, () => `an access list focuses button ${focused} of ${count}`);
  return {
    buttons,
    focused,
    said: textAt(words[AccessHeader.SAID_OFFSET], words[AccessHeader.SAID_LENGTH]),
    readOut: textAt(words[AccessHeader.READ_OUT_OFFSET], words[AccessHeader.READ_OUT_LENGTH]),
    dialog: textAt(words[AccessHeader.DIALOG_OFFSET], words[AccessHeader.DIALOG_LENGTH]),
  };
}
