// Reads a frame's draw list in the module's memory, in place; the layout is written down in
// src/backends/web/draw_list.h.
const HEADER_WORDS = 12;
const COMMAND_WORDS = 7;
export const Change = Object.freeze({ NONE: 0, AREA: 1, EVERYTHING: 2 });
export const Kind = Object.freeze({ RECT: 0, TEXT: 1 });
export const ALIGNS = ['center', 'left', 'right'];

const decoder = new TextDecoder();

export class DrawList {
  constructor(buffer, pointer, bytes) {
    this.words = new Uint32Array(buffer, pointer, bytes / 4);
    this.floats = new Float32Array(buffer, pointer, bytes / 4);
    this.bytes = new Uint8Array(buffer, pointer, bytes);
  }

  get change() { return this.words[0]; }
  get width() { return this.words[1]; }
  get height() { return this.words[2]; }
  get clearColour() { return this.words[3]; }
  get area() { return { x: this.floats[4], y: this.floats[5], w: this.floats[6], h: this.floats[7] }; }
  get clearFirst() { return this.words[8] === 1; }
  get count() { return this.words[9]; }

  // Word `field` of command `index`; the float fields read through `float`.
  word(index, field) { return this.words[HEADER_WORDS + index * COMMAND_WORDS + field]; }
  float(index, field) { return this.floats[HEADER_WORDS + index * COMMAND_WORDS + field]; }
  kind(index) { return this.word(index, 0) & 0xff; }
  align(index) { return ALIGNS[this.word(index, 0) >> 8]; }
  text(index) {
    const start = this.words[10] + this.word(index, 4);
    return decoder.decode(this.bytes.subarray(start, start + this.word(index, 5)));
  }

  // Every command as a plain object, for tests and tools.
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
