// The screen as the game sees it, on a page of stand-ins: the canvas's box, the safe area's
// computed padding, the density, and the events that may change them (resize, orientation, the
// canvas's own size, a new density).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { ScreenWatch } from '../../../web/host/screen.js';
import { event, target, withGlobals } from '../support/host_fakes.mjs';

function page(t, { box = { left: 0, top: 0, width: 390, height: 844 }, padding = {}, density = 3 } = {}) {
  const window = target({ devicePixelRatio: density });
  const orientation = target();
  const observers = [];
  const queries = [];
  const state = { box, padding };
  withGlobals(t, {
    window,
    screen: { orientation },
    getComputedStyle: () => ({ paddingTop: '', paddingRight: '', paddingBottom: '', paddingLeft: '', ...state.padding }),
    ResizeObserver: class {
      constructor(callback) {
        this.callback = callback;
        observers.push(this);
      }
      observe(element) {
        this.element = element;
      }
    },
    matchMedia: (query) => {
      const made = target({ media: query });
      queries.push(made);
      return made;
    },
  });
  const canvas = { width: 300, height: 150, getBoundingClientRect: () => state.box };
  const heard = [];
  const watch = new ScreenWatch(canvas, {}, (screen) => heard.push({ screen, backing: [canvas.width, canvas.height] }));
  return { window, orientation, observers, queries, state, canvas, heard, watch };
}

test('the screen at start: CSS size and place, density, the insets from the safe area\'s padding', (t) => {
  const { watch, canvas, heard } = page(t, { box: { left: 5, top: 6, width: 390, height: 844 }, padding: { paddingTop: '47px', paddingBottom: '34.5px', paddingLeft: 'auto' } });
  assert.deepEqual(watch.current, { width: 390, height: 844, left: 5, top: 6, density: 3, insets: { top: 47, right: 0, bottom: 34.5, left: 0 } });
  assert.deepEqual([canvas.width, canvas.height], [1170, 2532], 'the backing store at CSS size times the density');
  assert.deepEqual(heard, [], 'no change heard at start');
});

test('the backing store rounds to whole pixels and is never empty', (t) => {
  const cases = [
    [{ width: 100.4, height: 50.6 }, 1.5, [151, 76]],
    [{ width: 0, height: 0 }, 2, [1, 1]],
  ];
  for (const [size, density, backing] of cases) {
    const { canvas } = page(t, { box: { left: 0, top: 0, ...size }, density });
    assert.deepEqual([canvas.width, canvas.height], backing, JSON.stringify(size));
  }
});

test('a resize, a turn and the canvas\'s own size change are heard once each, after the backing store follows', (t) => {
  const { window, orientation, observers, state, heard, canvas } = page(t);
  state.box = { left: 0, top: 0, width: 844, height: 390 };
  window.dispatchEvent(event('resize'));
  window.dispatchEvent(event('resize'));
  state.padding = { paddingLeft: '47px' };
  orientation.dispatchEvent(event('change'));
  state.box = { left: 0, top: 0, width: 800, height: 390 };
  assert.equal(observers.length, 1);
  assert.equal(observers[0].element, canvas, 'the canvas itself is observed');
  observers[0].callback([]);
  assert.deepEqual(heard.map(({ screen, backing }) => [screen.width, screen.insets.left, ...backing]), [[844, 0, 2532, 1170], [844, 47, 2532, 1170], [800, 47, 2400, 1170]]);
});

test('a new density is heard, and then watched for from the new one', (t) => {
  const { window, queries, heard, canvas } = page(t, { density: 2 });
  assert.deepEqual(queries.map((query) => query.media), ['(resolution: 2dppx)']);
  window.devicePixelRatio = 3;
  queries[0].dispatchEvent(event('change'));
  assert.deepEqual(heard.map(({ screen }) => screen.density), [3]);
  assert.deepEqual([canvas.width, canvas.height], [1170, 2532]);
  assert.deepEqual(queries.map((query) => query.media), ['(resolution: 2dppx)', '(resolution: 3dppx)']);
  queries[0].dispatchEvent(event('change'));
  assert.equal(queries.length, 2, 'the old query was heard once only');
});
