// What the page's tests may ask of the game under ?test, on a stand-in reactor, loop and speaker.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { exposeTestHook } from '../../../web/host/test_hook.js';
import { recordingReactor } from '../support/host_fakes.mjs';

test('the hook answers the board, the frames run so far and whether one is due, the sound channel, switches the face cache, redraws, and hands in an unknown input', (t) => {
  t.after(() => delete globalThis.twofoldTest);
  const reactor = recordingReactor();
  let wakes = 0;
  let due = false;
  const counts = { frames: 3 };
  const speaker = { context: null, plays: 0, muted: false };
  const switched = [];
  const painter = { faces: { copies: 7, enable: (on) => switched.push(on) } };
  exposeTestHook(reactor, { wake: () => (wakes += 1), frameDue: () => due }, counts, speaker, painter);
  const hook = globalThis.twofoldTest;

  hook.board();
  assert.deepEqual(reactor.calls, [['boardReport']]);
  counts.frames = 5;
  assert.equal(hook.frames(), 5, 'the count as it is now');
  assert.equal(hook.frameDue(), false);
  due = true;
  assert.equal(hook.frameDue(), true, 'the loop as it is now');
  assert.deepEqual(hook.sound(), { state: 'none', plays: 0, muted: false });
  speaker.context = { state: 'running' };
  speaker.plays = 2;
  speaker.muted = true;
  assert.deepEqual(hook.sound(), { state: 'running', plays: 2, muted: true });
  hook.queueUnknownInput();
  assert.deepEqual(reactor.calls.at(-1), ['queue', 255]);
  assert.equal(wakes, 1);
  hook.faces(false);
  hook.faces(true);
  assert.deepEqual(switched, [false, true]);
  assert.equal(hook.faceCopies(), 7);
  hook.redraw();
  assert.deepEqual(reactor.calls.at(-1), ['redraw']);
  assert.equal(wakes, 2, 'a redraw wakes the loop for its frame');
});
