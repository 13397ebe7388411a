// Reads a frame's draw list in the module's memory, in place. The layout is written down in
// src/backends/web/draw_list.h; its word numbers and codes come from page_interface.js.
import { CommandKind, DrawCommand, DrawHeader, PictureChange, TextAlign } from './page_interface.js';

export const Change = PictureChange;
export const Kind = CommandKind;
const ALIGNS = new Map([
  [TextAlign.CENTRE, 'center'],
  [TextAlign.LEFT, 'left'],
  [TextAlign.RIGHT, 'right'],
]);

const decoder = new TextDecoder();

export class DrawList {
  constructor(buffer, pointer, bytes) {
    this.words = new Uint32Array(buffer, pointer, bytes / 4);
    this.floats = new Float32Array(buffer, pointer, bytes / 4);
    this.bytes = new Uint8Array(buffer, pointer, bytes);
  }

  get change() { return this.words[DrawHeader.CHANGE]; }
  get width() { return this.words[DrawHeader.WIDTH]; }
  get height() { return this.words[DrawHeader.HEIGHT]; }
  get clearColour() { return this.words[DrawHeader.CLEAR_COLOUR]; }
  get area() {
    const f = this.floats;
    return { x: f[DrawHeader.AREA_X], y: f[DrawHeader.AREA_Y], w: f[DrawHeader.AREA_W], h: f[DrawHeader.AREA_H] };
  }
  get clearFirst() { return this.words[DrawHeader.CLEAR_FIRST] === 1; }
  get count() { return this.words[DrawHeader.COUNT]; }

  #at(index, field) { return DrawHeader.WORDS + index * DrawCommand.WORDS + field; }
  #word(index, field) { return this.words[this.#at(index, field)]; }
  #float(index, field) { return this.floats[this.#at(index, field)]; }

  // Command `index`, field by field.
  kind(index) { return this.#word(index, DrawCommand.KIND_AND_ALIGN) & 0xff; }
  colour(index) { return this.#word(index, DrawCommand.COLOUR); }
  x(index) { return this.#float(index, DrawCommand.X); }
  y(index) { return this.#float(index, DrawCommand.Y); }
  // A rectangle's.
  rectWidth(index) { return this.#float(index, DrawCommand.WIDTH); }
  rectHeight(index) { return this.#float(index, DrawCommand.HEIGHT); }
  radius(index) { return this.#float(index, DrawCommand.RADIUS); }
  // A line of text's.
  size(index) { return this.#word(index, DrawCommand.SIZE); }
  align(index) { return ALIGNS.get(this.#word(index, DrawCommand.KIND_AND_ALIGN) >> DrawCommand.ALIGN_SHIFT) ?? 'center'; }
  text(index) {
    const start = this.words[DrawHeader.TEXT_START] + this.#word(index, DrawCommand.TEXT_OFFSET);
    return decoder.decode(this.bytes.subarray(start, start + this.#word(index, DrawCommand.TEXT_LENGTH)));
  }

  // Every command as a plain object, for tests and tools.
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
