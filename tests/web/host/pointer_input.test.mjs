// Pointer events on the canvas as the browser dispatches them, and what reaches the game: every
// pointer's events as they come, in CSS pixels from the canvas's corner (the game's touch router,
// not the page, picks the finger that counts), no mouse hovering, touches ended by a hidden page.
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
    // A finger on the screen has its main button down; one that has left has none.
    const buttons = type === 'pointerup' || type === 'pointercancel' ? 0 : 1;
    const made = event(type, { pointerType: 'touch', button: 0, buttons, pointerId: 1, clientX: 110, clientY: 220, ...fields });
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

test('a mouse moving with no button down, and a mouse\'s other buttons, reach nothing', (t) => {
  const { reactor, heard, captured, pointer } = canvasOnPage(t);
  pointer('pointermove', { pointerType: 'mouse', buttons: 0 });
  pointer('pointerdown', { pointerType: 'mouse', button: 2, buttons: 2 });
  pointer('pointerup', { pointerType: 'mouse', button: 2, buttons: 0 });
  pointer('pointermove', { pointerType: 'mouse', buttons: 0 });
  assert.deepEqual(reactor.calls, []);
  assert.equal(heard.wakes, 0);
  assert.equal(heard.activations, 0);
  assert.deepEqual(captured, []);
});

test('the page keeps no fingers: an up, a cancel or a held move it never saw go down still reaches the game', (t) => {
  const { reactor, heard, pointer } = canvasOnPage(t);
  pointer('pointermove', { pointerId: 4, clientX: 20, clientY: 30 });
  pointer('pointerup', { pointerId: 4, clientX: 20, clientY: 30 });
  pointer('pointercancel', { pointerId: 5, clientX: 40, clientY: 50 });
  pointer('pointerdown', { pointerType: 'mouse', button: 0, buttons: 1, pointerId: 6 });
  pointer('pointermove', { pointerType: 'mouse', buttons: 1, pointerId: 6 });
  pointer('pointerup', { pointerType: 'mouse', button: 0, buttons: 0, pointerId: 6 });
  assert.deepEqual(reactor.calls, [
    ['queue', Input.MOVE, 4, 10, 10], ['queue', Input.UP, 4, 10, 10], ['queue', Input.CANCEL, 5, 30, 30],
    ['queue', Input.DOWN, 6, 100, 200], ['queue', Input.MOVE, 6, 100, 200], ['queue', Input.UP, 6, 100, 200],
  ]);
  assert.equal(heard.wakes, 6);
});

test('every finger goes to the game with its own id, in the order they come; a cancelled one ends without an up', (t) => {
  const { reactor, captured, pointer } = canvasOnPage(t);
  pointer('pointerdown', { pointerId: 1 });
  pointer('pointerdown', { pointerId: 2 });
  pointer('pointermove', { pointerId: 2 });
  pointer('pointermove', { pointerId: 1 });
  pointer('pointercancel', { pointerId: 2 });
  pointer('pointerup', { pointerId: 1 });
  assert.deepEqual(reactor.calls.map(([, kind, id]) => [kind, id]), [[Input.DOWN, 1], [Input.DOWN, 2], [Input.MOVE, 2], [Input.MOVE, 1], [Input.CANCEL, 2], [Input.UP, 1]]);
  assert.deepEqual(captured, [1, 2], 'the canvas keeps every finger that goes down on it');
});

test('a lost focus or a hidden page ends the touch as the game\'s hidden call, after the input queued before it', (t) => {
  for (const leave of ['blur', 'hidden']) {
    const { window, document, reactor, heard, pointer } = canvasOnPage(t);
    pointer('pointerdown', {});
    if (leave === 'blur') window.dispatchEvent(event('blur'));
    else {
      document.visibilityState = 'hidden';
      document.dispatchEvent(event('visibilitychange'));
    }
    // What comes after still goes over as it comes: the game's router has ended the touch and
    // takes none of it for a stroke.
    pointer('pointermove', {});
    pointer('pointerup', {});
    assert.deepEqual(reactor.calls.map(([name, kind]) => [name, kind]), [['queue', Input.DOWN], ['hidden', undefined], ['queue', Input.MOVE], ['queue', Input.UP]], leave);
    assert.equal(heard.wakes, 4, leave);
  }
});

test('a page that shows again is no touch\'s end but tells the game, which wakes; the context menu never opens', (t) => {
  const { document, canvas, reactor, heard, pointer } = canvasOnPage(t);
  pointer('pointerdown', {});
  document.dispatchEvent(event('visibilitychange'));
  assert.deepEqual(reactor.calls.map(([name, kind]) => [name, kind]), [['queue', Input.DOWN], ['shown', undefined]]);
  assert.equal(heard.wakes, 2);
  const menu = event('contextmenu');
  canvas.dispatchEvent(menu);
  assert.equal(menu.defaultPrevented, true);
});
