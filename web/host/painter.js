// @ts-check
// Paints a draw list on the canvas: only the list's area, the rest of the picture stays. The list
// is in output pixels; the backing store has its own pixels, so the list is scaled to them.
// Opaque rounded rectangles and lines of text come from a cache of their pictures (face_cache.js)
// once seen twice at the same place; whatever fades (not opaque) or grows is painted directly.
import { Change, Kind } from './draw_list.js';
import { FaceCache } from './face_cache.js';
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

/** @param {number} value */
const fraction = (value) => value - Math.floor(value);
const OPAQUE = 0xff000000;

export class Painter {
  /**
   * @param {HTMLCanvasElement} canvas
   * @param {{ faces?: FaceCache }} [options]
   */
  constructor(canvas, { faces = new FaceCache() } = {}) {
    this.canvas = canvas;
    const context = canvas.getContext('2d', { alpha: false });
    if (!context) throw new Error('the canvas has no 2D context');
    this.context = context;
    /** @type {Map<number, string>} */
    this.colours = new Map();
    /** @type {Map<number, number>} */
    this.baselines = new Map();
    /** @type {Map<string, { left: number, right: number, ascent: number, descent: number }>} */
    this.extents = new Map();
    this.font = '';
    this.faces = faces;
    this.scaleX = 1;
    this.scaleY = 1;
    this.backing = '';
  }

  /**
   * How far a line of text reaches from its anchor (output pixels), measured once per font,
   * alignment and text.
   * @param {string} text
   * @param {number} size
   * @param {CanvasTextAlign} align
   */
  extent(text, size, align) {
    const key = `${this.font}|${align}|${text}`;
    let extent = this.extents.get(key);
    if (extent === undefined) {
      const metrics = this.context.measureText(text);
      const finite = (/** @type {number | undefined} */ value, /** @type {number} */ otherwise) => (Number.isFinite(value) ? /** @type {number} */ (value) : otherwise);
      // Without glyph bounds: the whole line, and as wide as the text could be.
      const wide = finite(metrics.width, size * text.length);
      const before = align === 'left' ? 0 : align === 'right' ? wide : wide / 2;
      extent = {
        left: finite(metrics.actualBoundingBoxLeft, before) + size / 8,
        right: finite(metrics.actualBoundingBoxRight, wide - before) + size / 8,
        ascent: finite(metrics.actualBoundingBoxAscent, finite(metrics.fontBoundingBoxAscent, size)) + size / 8,
        descent: finite(metrics.actualBoundingBoxDescent, finite(metrics.fontBoundingBoxDescent, size / 2)) + size / 8,
      };
      this.extents.set(key, extent);
    }
    return extent;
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
    // Kept faces of another size, density or theme (its background) would only fill memory.
    const backing = `${canvas.width}x${canvas.height}/${list.width}x${list.height}/${list.clearColour}`;
    if (backing !== this.backing) {
      this.faces.clear();
      this.backing = backing;
    }
    this.scaleX = scaleX;
    this.scaleY = scaleY;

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
    const colour = list.colour(i);
    /** @param {CanvasRenderingContext2D} into */
    const paint = (into) => {
      into.beginPath();
      if (typeof into.roundRect === 'function') into.roundRect(x, y, w, h, radius);
      else roundedPath(into, x, y, w, h, radius);
      into.fill();
    };
    if ((colour & OPAQUE) >>> 0 !== OPAQUE) {
      paint(context);
      return;
    }
    const { scaleX, scaleY } = this;
    // Two pixels to spare on every side: smoothing a corner reaches a little past the outline.
    const left = Math.floor(x * scaleX) - 2;
    const top = Math.floor(y * scaleY) - 2;
    const box = { left, top, width: Math.ceil((x + w) * scaleX) + 2 - left, height: Math.ceil((y + h) * scaleY) + 2 - top, scaleX, scaleY };
    const key = `r ${w} ${h} ${radius} ${colour} ${scaleX} ${scaleY} ${fraction(x * scaleX)} ${fraction(y * scaleY)}`;
    const style = this.colour(colour);
    if (!this.faces.draw(context, key, box, (into) => {
      into.fillStyle = style;
      paint(into);
    })) paint(context);
  }

  /**
   * @param {DrawList} list
   * @param {number} i
   */
  text(list, i) {
    const { context } = this;
    const size = list.size(i);
    this.setFont(size);
    const align = list.align(i);
    context.textAlign = align;
    context.textBaseline = 'alphabetic';
    const text = list.text(i);
    const x = list.x(i);
    const y = list.y(i) + this.baseline(size);
    const colour = list.colour(i);
    if ((colour & OPAQUE) >>> 0 !== OPAQUE || text === '') {
      context.fillText(text, x, y);
      return;
    }
    const { scaleX, scaleY, font } = this;
    const extent = this.extent(text, size, align);
    const ax = x * scaleX;
    const ay = y * scaleY;
    const left = Math.floor(ax) - Math.ceil(extent.left * scaleX) - 2;
    const top = Math.floor(ay) - Math.ceil(extent.ascent * scaleY) - 2;
    const box = { left, top, width: Math.ceil(ax) + Math.ceil(extent.right * scaleX) + 2 - left, height: Math.ceil(ay) + Math.ceil(extent.descent * scaleY) + 2 - top, scaleX, scaleY };
    const key = `t ${text} ${size} ${colour} ${align} ${scaleX} ${scaleY} ${fraction(ax)} ${fraction(ay)}`;
    const style = this.colour(colour);
    const drawn = this.faces.draw(context, key, box, (into) => {
      into.font = font;
      into.textAlign = align;
      into.textBaseline = 'alphabetic';
      into.fillStyle = style;
      into.fillText(text, x, y);
    });
    if (!drawn) context.fillText(text, x, y);
  }
}
