// @ts-check
// Reads a frame's draw list in the module's memory, in place; the layout is written down in
// src/backends/web/draw_list.h.
import { hostCheck } from './host_check.js';

const HEADER_WORDS = 12;
const COMMAND_WORDS = 7;
export const Change = Object.freeze({ NONE: 0, AREA: 1, EVERYTHING: 2 });
export const Kind = Object.freeze({ RECT: 0, TEXT: 1 });
/** @type {readonly CanvasTextAlign[]} */
export const ALIGNS = Object.freeze(['center', 'left', 'right']);

/**
 * @typedef {{ x: number, y: number, w: number, h: number }} Area
 * @typedef {{ kind: 'rect', x: number, y: number, w: number, h: number, radius: number, colour: number }} RectCommand
 * @typedef {{ kind: 'text', x: number, y: number, size: number, text: string, align: CanvasTextAlign, colour: number }} TextCommand
 */

const decoder = new TextDecoder();

export class DrawList {
  /**
   * @param {ArrayBufferLike} buffer the module's memory
   * @param {number} pointer where the list starts, a multiple of 4
   * @param {number} bytes its size, a multiple of 4
   */
  constructor(buffer, pointer, bytes) {
    hostCheck(pointer % 4 === 0 && bytes % 4 === 0 && bytes >= HEADER_WORDS * 4, () => `a draw list at ${pointer} of ${bytes} bytes is not whole words with a header`);
    this.words = new Uint32Array(buffer, pointer, bytes / 4);
    this.floats = new Float32Array(buffer, pointer, bytes / 4);
    this.bytes = new Uint8Array(buffer, pointer, bytes);
    hostCheck(this.change <= Change.EVERYTHING, () => `a draw list says change ${this.change}`);
    hostCheck(this.change === Change.NONE || (HEADER_WORDS + this.count * COMMAND_WORDS) * 4 <= this.words[10], () => `a draw list's ${this.count} commands run into its text at byte ${this.words[10]}`);
    hostCheck(this.words[10] + this.words[11] <= bytes, () => `a draw list's text (${this.words[11]} bytes at ${this.words[10]}) runs past its ${bytes} bytes`);
  }

  get change() { return this.words[0]; }
  get width() { return this.words[1]; }
  get height() { return this.words[2]; }
  get clearColour() { return this.words[3]; }
  /** @returns {Area} */
  get area() { return { x: this.floats[4], y: this.floats[5], w: this.floats[6], h: this.floats[7] }; }
  get clearFirst() { return this.words[8] === 1; }
  get count() { return this.words[9]; }

  /**
   * Word `field` of command `index`; the float fields read through `float`.
   * @param {number} index
   * @param {number} field
   */
  word(index, field) { return this.words[HEADER_WORDS + index * COMMAND_WORDS + field]; }
  /**
   * @param {number} index
   * @param {number} field
   */
  float(index, field) { return this.floats[HEADER_WORDS + index * COMMAND_WORDS + field]; }
  /** @param {number} index */
  kind(index) {
    const kind = this.word(index, 0) & 0xff;
    hostCheck(kind === Kind.RECT || kind === Kind.TEXT, () => `draw command ${index} is of kind ${kind}`);
    return kind;
  }
  /**
   * @param {number} index
   * @returns {CanvasTextAlign}
   */
  align(index) {
    const align = ALIGNS[this.word(index, 0) >> 8];
    hostCheck(align !== undefined, () => `draw command ${index} has alignment ${this.word(index, 0) >> 8}`);
    return align ?? 'center';
  }
  /** @param {number} index */
  text(index) {
    const start = this.words[10] + this.word(index, 4);
    const end = start + this.word(index, 5);
    hostCheck(end <= this.words[10] + this.words[11], () => `draw command ${index}'s text ends at byte ${end}, past the list's text`);
    return decoder.decode(this.bytes.subarray(start, end));
  }

  /**
   * Every command as a plain object, for tests and tools.
   * @returns {Generator<RectCommand | TextCommand>}
   */
  *commands() {
    for (let i = 0; i < this.count; i += 1) {
      if (this.kind(i) === Kind.RECT) {
        yield { kind: 'rect', x: this.float(i, 1), y: this.float(i, 2), w: this.float(i, 3), h: this.float(i, 4), radius: this.float(i, 5), colour: this.word(i, 6) };
      } else {
        yield { kind: 'text', x: this.float(i, 1), y: this.float(i, 2), size: this.word(i, 3), text: this.text(i), align: this.align(i), colour: this.word(i, 6) };
      }
    }
  }
}
