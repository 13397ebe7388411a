// @ts-check
// Pictures of what the painter draws again and again unchanged (tile and button faces, their
// numbers, the board's cells), each painted once into a bitmap of its own and then copied, which
// costs a fraction of filling a rounded outline or shaping text. A picture is kept for the exact
// backing-pixel offset it sits at, so a copy has the very pixels of painting it afresh. Something
// seen once only (a sliding tile, which is somewhere else every frame) is painted directly and
// never kept; kept pictures go oldest-first once they hold more than `maxPixels`.

/**
 * What the cache paints into: a canvas of the size asked for, or a stand-in with a 2D context.
 * @typedef {{ width: number, height: number, getContext(type: '2d'): any, transferToImageBitmap?: () => ImageBitmap }} Surface
 * @typedef {(width: number, height: number) => Surface} MakeSurface
 * @typedef {{ image: CanvasImageSource, pixels: number }} Kept
 */

/** @type {MakeSurface} */
export function makeSurface(width, height) {
  if (typeof OffscreenCanvas === 'function') return new OffscreenCanvas(width, height);
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  return canvas;
}

// About 16 MB of pixels: every face of a board at a phone's density, with room to spare.
const MAX_PIXELS = 4_000_000;
// Keys seen once are forgotten in bulk past this many (a long slide makes a new one every frame).
const MAX_SEEN = 512;

export class FaceCache {
  /** @param {{ make?: MakeSurface, maxPixels?: number }} [options] */
  constructor({ make = makeSurface, maxPixels = MAX_PIXELS } = {}) {
    this.make = make;
    this.maxPixels = maxPixels;
    /** @type {Map<string, Kept>} in order of last use */
    this.kept = new Map();
    /** @type {Set<string>} */
    this.seen = new Set();
    this.pixels = 0;
    this.enabled = true;
    // Copies made from kept pictures, for tests and measuring.
    this.copies = 0;
  }

  /**
   * Off, every face is painted directly and nothing is kept (tests compare the two).
   * @param {boolean} on
   */
  enable(on) {
    this.enabled = on;
    if (!on) this.clear();
  }

  clear() {
    for (const { image } of this.kept.values()) if ('close' in image && typeof image.close === 'function') image.close();
    this.kept.clear();
    this.seen.clear();
    this.pixels = 0;
  }

  /**
   * Copies the picture of `key` to backing pixel (left, top) of `target`, painting it first if it
   * is not kept; false when it was seen for the first time, and the caller paints it directly.
   * `paint` draws in the target's output coordinates: the cache sets the transform (`scaleX`,
   * `scaleY`, moved by -left, -top) that puts it where it goes in a bitmap of `width` x `height`.
   * @param {CanvasRenderingContext2D} target its transform is the scale, and is left so
   * @param {string} key
   * @param {{ left: number, top: number, width: number, height: number, scaleX: number, scaleY: number }} box
   * @param {(context: CanvasRenderingContext2D) => void} paint
   */
  draw(target, key, box, paint) {
    if (!this.enabled) return false;
    let kept = this.kept.get(key);
    if (kept === undefined) {
      if (!this.seen.has(key)) {
        if (this.seen.size >= MAX_SEEN) this.seen.clear();
        this.seen.add(key);
        return false;
      }
      this.seen.delete(key);
      const made = this.paintNew(box, paint);
      if (made === null) return false;
      this.keep(key, made);
      kept = made;
    } else {
      // Last used now: evicted last.
      this.kept.delete(key);
      this.kept.set(key, kept);
    }
    target.setTransform(1, 0, 0, 1, 0, 0);
    target.drawImage(kept.image, box.left, box.top);
    target.setTransform(box.scaleX, 0, 0, box.scaleY, 0, 0);
    this.copies += 1;
    return true;
  }

  /**
   * @param {{ left: number, top: number, width: number, height: number, scaleX: number, scaleY: number }} box
   * @param {(context: CanvasRenderingContext2D) => void} paint
   * @returns {Kept | null}
   */
  paintNew({ left, top, width, height, scaleX, scaleY }, paint) {
    const pixels = width * height;
    if (width <= 0 || height <= 0 || pixels > this.maxPixels) return null;
    const surface = this.make(width, height);
    const context = /** @type {CanvasRenderingContext2D | null} */ (surface.getContext('2d'));
    if (!context) return null;
    context.setTransform(scaleX, 0, 0, scaleY, -left, -top);
    paint(context);
    const image = typeof surface.transferToImageBitmap === 'function' ? surface.transferToImageBitmap() : /** @type {CanvasImageSource} */ (/** @type {unknown} */ (surface));
    return { image, pixels };
  }

  /**
   * @param {string} key
   * @param {Kept} kept
   */
  keep(key, kept) {
    this.kept.set(key, kept);
    this.pixels += kept.pixels;
    for (const [oldKey, old] of this.kept) {
      if (this.pixels <= this.maxPixels) break;
      this.kept.delete(oldKey);
      this.pixels -= old.pixels;
      if ('close' in old.image && typeof old.image.close === 'function') old.image.close();
    }
  }
}
