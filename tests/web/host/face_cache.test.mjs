// The face cache on recording contexts: a picture is painted into a bitmap on its second sighting
// at the same key and copied from then on, the first sighting and a disabled cache paint directly,
// and kept pictures go oldest first past the pixel budget.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { FaceCache } from '../../../web/host/face_cache.js';
import { recordingContext } from '../support/host_fakes.mjs';

function cacheOn({ maxPixels } = {}) {
  const surfaces = [];
  const make = (width, height) => {
    const context = recordingContext();
    const surface = { width, height, context, getContext: () => context };
    surfaces.push(surface);
    return surface;
  };
  const cache = new FaceCache({ make, ...(maxPixels ? { maxPixels } : {}) });
  const target = recordingContext();
  const box = (left, top, width = 10, height = 10) => ({ left, top, width, height, scaleX: 3, scaleY: 3 });
  let painted = 0;
  const paint = (context) => {
    painted += 1;
    context.fillRect(0, 0, 1, 1);
  };
  return { cache, surfaces, target, box, paint, painted: () => painted };
}

test('seen once it is painted by the caller; seen again it is painted once into a bitmap and copied every time after', () => {
  const { cache, surfaces, target, box, paint, painted } = cacheOn();
  assert.equal(cache.draw(target, 'a', box(30, 40), paint), false);
  assert.equal(painted(), 0, 'the caller paints a first sighting itself');
  assert.equal(cache.draw(target, 'a', box(30, 40), paint), true);
  assert.equal(cache.draw(target, 'a', box(30, 40), paint), true);
  assert.equal(painted(), 1);
  assert.equal(surfaces.length, 1);
  assert.deepEqual([surfaces[0].width, surfaces[0].height], [10, 10]);
  assert.deepEqual(surfaces[0].context.calls[0], ['setTransform', 3, 0, 0, 3, -30, -40], 'painted where the box starts, at the scale');
  const copies = target.calls.filter(([name]) => name === 'drawImage');
  assert.deepEqual(copies, [['drawImage', surfaces[0], 30, 40], ['drawImage', surfaces[0], 30, 40]]);
  assert.deepEqual(target.calls.at(-1), ['setTransform', 3, 0, 0, 3, 0, 0], 'the target is left at its scale');
  assert.equal(cache.copies, 2);
});

test('keys seen once each (a slide) are never kept; a disabled cache keeps nothing', () => {
  const { cache, surfaces, target, box, paint } = cacheOn();
  for (let frame = 0; frame < 600; frame += 1) assert.equal(cache.draw(target, `slide ${frame}`, box(frame, 0), paint), false);
  assert.equal(surfaces.length, 0);
  assert.ok(cache.seen.size <= 512, 'the keys seen once are forgotten in bulk');
  cache.draw(target, 'a', box(0, 0), paint);
  cache.draw(target, 'a', box(0, 0), paint);
  assert.equal(cache.kept.size, 1);
  cache.enable(false);
  assert.equal(cache.kept.size, 0);
  for (let i = 0; i < 3; i += 1) assert.equal(cache.draw(target, 'a', box(0, 0), paint), false);
  assert.equal(surfaces.length, 1);
});

test('past the pixel budget the least recently used pictures go; one larger than the budget is never kept', () => {
  const { cache, target, box, paint } = cacheOn({ maxPixels: 300 });
  const twice = (key, width = 10) => {
    cache.draw(target, key, box(0, 0, width), paint);
    return cache.draw(target, key, box(0, 0, width), paint);
  };
  twice('a');
  twice('b');
  twice('c');
  assert.deepEqual([...cache.kept.keys()], ['a', 'b', 'c']);
  cache.draw(target, 'a', box(0, 0), paint);
  twice('d');
  assert.deepEqual([...cache.kept.keys()], ['c', 'a', 'd'], 'b, used longest ago, went');
  assert.equal(cache.pixels, 300);
  assert.equal(twice('huge', 100), false, 'painted directly');
  assert.equal(cache.kept.has('huge'), false);
  cache.clear();
  assert.deepEqual([cache.kept.size, cache.pixels], [0, 0]);
});
