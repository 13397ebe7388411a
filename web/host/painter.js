// @ts-check
// Paints a draw list on the canvas: only the list's area, the rest of the picture stays. The list
// is in output pixels; the backing store has its own pixels, so the list is scaled to them.
import { Change, Kind } from './draw_list.js';
import { hostCheck } from './host_check.js';

/** @typedef {import('./draw_list.js').DrawList} DrawList */

// The system's sans-serif stands in when the game's font did not load.
const FONT_FAMILY = '"Twofold Sans", sans-serif';
// The game's font's line box (DejaVu Sans Bold: ascent 1901, descent 483 of 2048 units), for
// engines whose text metrics lack the font box.
const FONT_ASCENT = 1901 / 2048;
const FONT_DESCENT = 483 / 2048;

// A rectangle with circular corners of `radius` (at most half of either side), for engines
// without roundRect.
/**
 * @param {CanvasRenderingContext2D} context
 * @param {number} x
 * @param {number} y
 * @param {number} w
 * @param {number} h
 * @param {number} radius
 */
function roundedPath(context, x, y, w, h, radius) {
  context.moveTo(x + radius, y);
  context.arcTo(x + w, y, x + w, y + h, radius);
  context.arcTo(x + w, y + h, x, y + h, radius);
  context.arcTo(x, y + h, x, y, radius);
  context.arcTo(x, y, x + w, y, radius);
  context.closePath();
}

export class Painter {
  /** @param {HTMLCanvasElement} canvas */
  constructor(canvas) {
    this.canvas = canvas;
    const context = canvas.getContext('2d', { alpha: false });
    if (!context) throw new Error('the canvas has no 2D context');
    this.context = context;
    /** @type {Map<number, string>} */
    this.colours = new Map();
    /** @type {Map<number, number>} */
    this.baselines = new Map();
    this.font = '';
  }

  /** @param {number} packed r | g << 8 | b << 16 | a << 24 */
  colour(packed) {
    let style = this.colours.get(packed);
    if (style === undefined) {
      const [r, g, b, a] = [packed & 0xff, (packed >>> 8) & 0xff, (packed >>> 16) & 0xff, packed >>> 24];
      style = `rgba(${r}, ${g}, ${b}, ${a / 255})`;
      this.colours.set(packed, style);
    }
    return style;
  }

  /**
   * From a line's middle to its baseline: the desktop centres the font's whole line box (ascent
   * plus descent) on the anchor. Measured in the font of `size`, which is set.
   * @param {number} size
   */
  baseline(size) {
    let offset = this.baselines.get(size);
    if (offset === undefined) {
      const { fontBoundingBoxAscent: ascent, fontBoundingBoxDescent: descent } = this.context.measureText('0');
      offset = Number.isFinite(ascent) && Number.isFinite(descent) ? (ascent - descent) / 2 : ((FONT_ASCENT - FONT_DESCENT) / 2) * size;
      this.baselines.set(size, offset);
    }
    return offset;
  }

  /** @param {number} size */
  setFont(size) {
    const font = `700 ${size}px ${FONT_FAMILY}`;
    if (font !== this.font) {
      this.context.font = font;
      this.font = font;
    }
  }

  /** @param {DrawList} list */
  paint(list) {
    if (list.change === Change.NONE) return;
    hostCheck(list.width > 0 && list.height > 0, () => `a draw list of ${list.width} x ${list.height} output pixels`);
    const { context, canvas } = this;
    const scaleX = canvas.width / list.width;
    const scaleY = canvas.height / list.height;
    // The area's edges rounded inwards to whole backing pixels: every pixel inside is painted
    // afresh, none outside is touched (the list's area already has a pixel to spare).
    const area = list.area;
    const x0 = Math.ceil(area.x * scaleX - 1e-3);
    const y0 = Math.ceil(area.y * scaleY - 1e-3);
    const x1 = Math.floor((area.x + area.w) * scaleX + 1e-3);
    const y1 = Math.floor((area.y + area.h) * scaleY + 1e-3);
    if (x1 <= x0 || y1 <= y0) return;

    context.save();
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.beginPath();
    context.rect(x0, y0, x1 - x0, y1 - y0);
    context.clip();
    if (list.clearFirst) {
      context.fillStyle = this.colour(list.clearColour);
      context.fillRect(x0, y0, x1 - x0, y1 - y0);
    }
    context.setTransform(scaleX, 0, 0, scaleY, 0, 0);
    this.font = '';
    for (let i = 0; i < list.count; i += 1) {
      context.fillStyle = this.colour(list.colour(i));
      if (list.kind(i) === Kind.RECT) this.rect(list, i);
      else this.text(list, i);
    }
    context.restore();
    this.font = '';
  }

  /**
   * @param {DrawList} list
   * @param {number} i
   */
  rect(list, i) {
    const { context } = this;
    const x = list.x(i);
    const y = list.y(i);
    const w = list.rectWidth(i);
    const h = list.rectHeight(i);
    const radius = Math.min(list.radius(i), w / 2, h / 2);
    if (radius <= 0) {
      context.fillRect(x, y, w, h);
      return;
    }
    context.beginPath();
    if (typeof context.roundRect === 'function') context.roundRect(x, y, w, h, radius);
    else roundedPath(context, x, y, w, h, radius);
    context.fill();
  }

  /**
   * @param {DrawList} list
   * @param {number} i
   */
  text(list, i) {
    const { context } = this;
    const size = list.size(i);
    this.setFont(size);
    context.textAlign = list.align(i);
    context.textBaseline = 'alphabetic';
    context.fillText(list.text(i), list.x(i), list.y(i) + this.baseline(size));
  }
}
