// How exactly headless Chromium repeats its own picture of a rounded rectangle, which bounds how
// close the painter's copied faces (web/host/face_cache.js) can come to faces painted afresh. It
// paints tile-sized rounded rectangles on a phone-sized canvas at device scale 3 and compares:
// - the same rectangle moved by a whole number of device pixels on the same canvas, which moves
//   every pixel exactly, so any difference is the rasterizer's own;
// - the cache's way: painted in a small bitmap of its own and copied into place, on a transparent
//   bitmap and on one filled with the background first.
// It prints, per comparison, how many channels differ by each amount. It asserts nothing.
//   node bench/canvas_corner_shift.mjs
import { launchBrowser, PHONE } from '../tests/web/support/browser.mjs';

const browser = await launchBrowser();
const page = await browser.newPage({ ...PHONE });
await page.setContent('<canvas id="c" width="2400" height="1600"></canvas>');

const histogram = (mode, shift = 0) =>
  page.evaluate(
    ({ mode, shift }) => {
      const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('c'));
      const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d', { alpha: false }));
      const scale = 3;
      const counts = /** @type {Record<number, number>} */ ({});
      for (let i = 0; i < 100; i += 1) {
        // Tile-sized faces at sub-pixel places, with the corner radii the game uses.
        const x = 40 + i * 3.137;
        const y = 40 + i * 2.291;
        const w = 58.3;
        const h = 48.3;
        const radius = 6 + (i % 4) * 2.5;
        const left = Math.floor(x * scale) - 2;
        const top = Math.floor(y * scale) - 2;
        const width = Math.ceil((x + w) * scale) + 2 - left;
        const height = Math.ceil((y + h) * scale) + 2 - top;
        const paint = (/** @type {string} */ how, /** @type {number} */ dx) => {
          context.setTransform(1, 0, 0, 1, 0, 0);
          context.fillStyle = '#bbada0';
          context.fillRect(0, 0, canvas.width, canvas.height);
          if (how === 'direct') {
            context.setTransform(scale, 0, 0, scale, dx, 0);
            context.fillStyle = '#eee4da';
            context.beginPath();
            context.roundRect(x, y, w, h, radius);
            context.fill();
          } else {
            const bitmap = new OffscreenCanvas(width, height);
            const into = /** @type {OffscreenCanvasRenderingContext2D} */ (bitmap.getContext('2d'));
            if (how === 'copied onto the background') {
              into.fillStyle = '#bbada0';
              into.fillRect(0, 0, width, height);
            }
            into.setTransform(scale, 0, 0, scale, -left, -top);
            into.fillStyle = '#eee4da';
            into.beginPath();
            into.roundRect(x, y, w, h, radius);
            into.fill();
            context.drawImage(bitmap.transferToImageBitmap(), left, top);
          }
          return context.getImageData(left + dx, top, width, height).data;
        };
        const fresh = paint('direct', 0);
        const other = mode === 'moved' ? paint('direct', shift) : paint(mode, 0);
        for (let j = 0; j < fresh.length; j += 1) {
          const difference = Math.abs(fresh[j] - other[j]);
          if (difference > 0) counts[difference] = (counts[difference] ?? 0) + 1;
        }
      }
      return counts;
    },
    { mode, shift },
  );

const rows = [
  ...[1, 2, 7, 64, 300].map((shift) => [`moved by ${shift} device pixel${shift > 1 ? 's' : ''}`, 'moved', shift]),
  ['copied from a transparent bitmap', 'copied', 0],
  ['copied onto the background', 'copied onto the background', 0],
];
console.log('channels differing by 1, 2, 3 ... levels, against the rectangle painted afresh in place');
for (const [name, mode, shift] of rows) {
  const counts = await histogram(mode, shift);
  const shown = Object.entries(counts).map(([levels, channels]) => `${levels}: ${channels}`).join(', ') || 'none';
  console.log(`${String(name).padEnd(36)} ${shown}`);
}
await browser.close();
