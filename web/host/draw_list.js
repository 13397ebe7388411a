// @ts-check
// Reads a frame's draw list in the module's memory, in place. The layout is written down in
// src/backends/web/draw_list.h; its word numbers and codes come from page_interface.js.
import { hostCheck } from './host_check.js';
import { CommandKind, DrawCommand, DrawHeader, PictureChange, TextAlign } from './page_interface.js';

export const Change = PictureChange;
export const Kind = CommandKind;
/** @type {ReadonlyMap<number, CanvasTextAlign>} */
export const ALIGNS = new Map([
  [TextAlign.CENTRE, 'center'],
  [TextAlign.LEFT, 'left'],
  [TextAlign.RIGHT, 'right'],
]);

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
    hostCheck(pointer % 4 === 0 && bytes % 4 === 0 && bytes >= DrawHeader.WORDS * 4, () => `a draw list at ${pointer} of ${bytes} bytes is not whole words with a header`);
    this.words = new Uint32Array(buffer, pointer, bytes / 4);
    this.floats = new Float32Array(buffer, pointer, bytes / 4);
    this.bytes = new Uint8Array(buffer, pointer, bytes);
    hostCheck(this.change <= Change.EVERYTHING, () => `a draw list says change ${this.change}`);
    hostCheck(this.change === Change.NONE || (DrawHeader.WORDS + this.count * DrawCommand.WORDS) * 4 <= this.textStart, () => `a draw list's ${this.count} commands run into its text at byte ${this.textStart}`);
    hostCheck(this.textStart + this.textBytes <= bytes, () => `a draw list's text (${this.textBytes} bytes at ${this.textStart}) runs past its ${bytes} bytes`);
  }

  get change() { return this.words[DrawHeader.CHANGE]; }
  get width() { return this.words[DrawHeader.WIDTH]; }
  get height() { return this.words[DrawHeader.HEIGHT]; }
  get clearColour() { return this.words[DrawHeader.CLEAR_COLOUR]; }
  /** @returns {Area} */
  get area() {
    const f = this.floats;
    return { x: f[DrawHeader.AREA_X], y: f[DrawHeader.AREA_Y], w: f[DrawHeader.AREA_W], h: f[DrawHeader.AREA_H] };
  }
  get clearFirst() { return this.words[DrawHeader.CLEAR_FIRST] === 1; }
  get count() { return this.words[DrawHeader.COUNT]; }
  get textStart() { return this.words[DrawHeader.TEXT_START]; }
  get textBytes() { return this.words[DrawHeader.TEXT_BYTES]; }

  /**
   * @param {number} index
   * @param {number} field
   */
  #at(index, field) { return DrawHeader.WORDS + index * DrawCommand.WORDS + field; }
  /**
   * @param {number} index
   * @param {number} field
   */
  #word(index, field) { return this.words[this.#at(index, field)]; }
  /**
   * @param {number} index
   * @param {number} field
   */
  #float(index, field) { return this.floats[this.#at(index, field)]; }

  // Command `index`, field by field.
  /** @param {number} index */
  kind(index) {
    const kind = this.#word(index, DrawCommand.KIND_AND_ALIGN) & 0xff;
    hostCheck(kind === Kind.RECT || kind === Kind.TEXT, () => `draw command ${index} is of kind ${kind}`);
    return kind;
  }
  /** @param {number} index */
  colour(index) { return this.#word(index, DrawCommand.COLOUR); }
  /** @param {number} index */
  x(index) { return this.#float(index, DrawCommand.X); }
  /** @param {number} index */
  y(index) { return this.#float(index, DrawCommand.Y); }
  // A rectangle's.
  /** @param {number} index */
  rectWidth(index) { return this.#float(index, DrawCommand.WIDTH); }
  /** @param {number} index */
  rectHeight(index) { return this.#float(index, DrawCommand.HEIGHT); }
  /** @param {number} index */
  radius(index) { return this.#float(index, DrawCommand.RADIUS); }
  // A line of text's.
  /** @param {number} index */
  size(index) { return this.#word(index, DrawCommand.SIZE); }
  /**
   * @param {number} index
   * @returns {CanvasTextAlign}
   */
  align(index) {
    const code = this.#word(index, DrawCommand.KIND_AND_ALIGN) >> DrawCommand.ALIGN_SHIFT;
    const align = ALIGNS.get(code);
    hostCheck(align !== undefined, () => `draw command ${index} has alignment ${code}`);
    return align ?? 'center';
  }
  /** @param {number} index */
  text(index) {
    const start = this.textStart + this.#word(index, DrawCommand.TEXT_OFFSET);
    const end = start + this.#word(index, DrawCommand.TEXT_LENGTH);
    hostCheck(end <= this.textStart + this.textBytes, () => `draw command ${index}'s text ends at byte ${end}, past the list's text`);
    return decoder.decode(this.bytes.subarray(start, end));
  }

  /**
   * Every command as a plain object, for tests and tools.
   * @returns {Generator<RectCommand | TextCommand>}
   */
  *commands() {
    for (let i = 0; i < this.count; i += 1) {
      const common = { x: this.x(i), y: this.y(i), colour: this.colour(i) };
      if (this.kind(i) === Kind.RECT) {
        yield { kind: 'rect', ...common, w: this.rectWidth(i), h: this.rectHeight(i), radius: this.radius(i) };
      } else {
        yield { kind: 'text', ...common, size: this.size(i), text: this.text(i), align: this.align(i) };
      }
    }
  }
}
