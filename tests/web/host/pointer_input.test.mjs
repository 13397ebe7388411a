// Pointer events on the canvas as the browser dispatches them, and what reaches the game: points
// in CSS pixels from the canvas's corner, moves only while down, touches ended by a hidden page.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { watchPointers } from '../../../web/host/pointer_input.js';
import { Input } from '../../../web/host/reactor.js';
import { event, recordingReactor, target, withGlobals } from '../support/host_fakes.mjs';

function canvasOnPage(t) {
  const window = target();
  const document = target({ visibilityState: 'visible' });
  withGlobals(t, { window, document });
  const captured = [];
  const canvas = target({ setPointerCapture: (id) => captured.push(id) });
  const reactor = recordingReactor();
  const heard = { wakes: 0, activations: 0 };
  const screenWatch = { current: { left: 10, top: 20 } };
  watchPointers(canvas, { reactor, screenWatch, wake: () => (heard.wakes += 1), onActivation: () => (heard.activations += 1) });
  const pointer = (type, fields) => {
    const made = event(type, { pointerType: 'touch', button: 0, pointerId: 1, clientX: 110, clientY: 220, ...fields });
    canvas.dispatchEvent(made);
    return made;
  };
  return { window, document, canvas, reactor, heard, captured, pointer, screenWatch };
}

test('a touch down, move and up reach the game in CSS pixels from the canvas\'s corner, each waking it', (t) => {
  const { reactor, heard, captured, pointer } = canvasOnPage(t);
  pointer('pointerdown', { clientX: 110, clientY: 220 });
  pointer('pointermove', { clientX: 130, clientY: 225.5 });
  pointer('pointerup', { clientX: 150, clientY: 230 });
  assert.deepEqual(reactor.calls, [['queue', Input.DOWN, 1, 100, 200], ['queue', Input.MOVE, 1, 120, 205.5], ['queue', Input.UP, 1, 140, 210]]);
  assert.equal(heard.wakes, 3);
  assert.equal(heard.activations, 2, 'a touch down and up count as the player\'s activation');
  assert.deepEqual(captured, [1], 'the canvas keeps the pointer when it leaves');
});

test('the canvas\'s corner is read at each event, so a moved canvas gives the right points', (t) => {
  const { reactor, pointer, screenWatch } = canvasOnPage(t);
  pointer('pointerdown', { clientX: 110, clientY: 220 });
  screenWatch.current = { left: 0, top: 0 };
  pointer('pointerup', { clientX: 110, clientY: 220 });
  assert.deepEqual(reactor.calls.map((call) => call.slice(3)), [[100, 200], [110, 220]]);
});

test('moves and ups of a pointer that is not down, and a mouse\'s other buttons, reach nothing', (t) => {
  const { reactor, heard, pointer } = canvasOnPage(t);
  pointer('pointermove', {});
  pointer('pointerup', {});
  pointer('pointercancel', {});
  pointer('pointerdown', { pointerType: 'mouse', button: 2 });
  pointer('pointermove', { pointerType: 'mouse', button: 2 });
  assert.deepEqual(reactor.calls, []);
  assert.equal(heard.wakes, 0);
});

test('each finger is its own pointer, and a cancelled one ends without an up', (t) => {
  const { reactor, pointer } = canvasOnPage(t);
  pointer('pointerdown', { pointerId: 1 });
  pointer('pointerdown', { pointerId: 2 });
  pointer('pointercancel', { pointerId: 2 });
  pointer('pointermove', { pointerId: 2 });
  pointer('pointermove', { pointerId: 1 });
  assert.deepEqual(reactor.calls.map(([, kind, id]) => [kind, id]), [[Input.DOWN, 1], [Input.DOWN, 2], [Input.CANCEL, 2], [Input.MOVE, 1]]);
});

test('a lost focus or a hidden page ends every touch without reaching the game as input', (t) => {
  for (const leave of ['blur', 'hidden']) {
    const { window, document, reactor, heard, pointer } = canvasOnPage(t);
    pointer('pointerdown', {});
    if (leave === 'blur') window.dispatchEvent(event('blur'));
    else {
      document.visibilityState = 'hidden';
      document.dispatchEvent(event('visibilitychange'));
    }
    pointer('pointermove', {});
    pointer('pointerup', {});
    assert.deepEqual(reactor.calls.map(([name]) => name), ['queue', 'hidden'], leave);
    assert.equal(heard.wakes, 2, leave);
  }
});

test('a page that shows again is no touch\'s end; the context menu never opens', (t) => {
  const { document, canvas, reactor } = canvasOnPage(t);
  document.dispatchEvent(event('visibilitychange'));
  assert.deepEqual(reactor.calls, []);
  const menu = event('contextmenu');
  canvas.dispatchEvent(menu);
  assert.equal(menu.defaultPrevented, true);
});
