// Frames on animation frames and timers that run when the test says: one frame per wake, frames
// on while the game wants them, one after a wait it names, none otherwise.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { FrameLoop } from '../../../web/host/frame_loop.js';
import { HostMisuse } from '../../../web/host/host_check.js';
import { Wake } from '../../../web/host/reactor.js';
import { animationFrames, timers, withGlobals } from '../support/host_fakes.mjs';

function loop(t, answers) {
  const frames = animationFrames();
  const clock = timers();
  withGlobals(t, { requestAnimationFrame: frames.requestAnimationFrame, cancelAnimationFrame: frames.cancelAnimationFrame, setTimeout: clock.setTimeout, clearTimeout: clock.clearTimeout });
  const ran = [];
  const frameLoop = new FrameLoop((now) => {
    ran.push(now);
    return answers.length > 0 ? answers.shift() : { wake: Wake.ON_INPUT, waitMs: 0 };
  });
  return { frames, clock, ran, frameLoop };
}

test('wakes before the next frame ask for one frame, not one each', (t) => {
  const { frames, ran, frameLoop } = loop(t, []);
  frameLoop.wake();
  frameLoop.wake();
  assert.equal(frames.pending, 1);
  assert.equal(frameLoop.frameDue(), true);
  frames.run(16);
  assert.deepEqual(ran, [16]);
  assert.equal(frames.pending, 0, 'a game waiting for input gets no more frames');
  assert.equal(frameLoop.frameDue(), false);
});

test('frames follow one another while the game wants the next one', (t) => {
  const { frames, ran, frameLoop } = loop(t, [{ wake: Wake.NEXT_FRAME, waitMs: 0 }, { wake: Wake.NEXT_FRAME, waitMs: 0 }]);
  frameLoop.wake();
  for (const now of [16, 33, 50, 66]) frames.run(now);
  assert.deepEqual(ran, [16, 33, 50]);
});

test('a wait the game names gives one frame when it is over, and a wake cuts it short', (t) => {
  const { frames, clock, ran, frameLoop } = loop(t, [{ wake: Wake.AFTER, waitMs: 250 }, { wake: Wake.AFTER, waitMs: 500 }]);
  frameLoop.wake();
  frames.run(16);
  assert.deepEqual(clock.pending, [250]);
  assert.equal(frameLoop.frameDue(), false, 'a wait is no frame asked for');
  clock.advance(249);
  assert.equal(frames.pending, 0);
  clock.advance(1);
  frames.run(300);
  assert.deepEqual(ran, [16, 300]);
  assert.deepEqual(clock.pending, [500]);
  frameLoop.wake();
  assert.deepEqual(clock.pending, [], 'the wait was dropped');
  frames.run(320);
  assert.deepEqual(ran, [16, 300, 320]);
});

test('a stopped game (no result) asks for nothing more', (t) => {
  const { frames, clock, frameLoop } = loop(t, [null]);
  frameLoop.wake();
  frames.run(16);
  assert.equal(frames.pending, 0);
  assert.deepEqual(clock.pending, []);
});

test('a result with an unknown wake or a wait of no length is a misuse', (t) => {
  for (const answer of [{ wake: 7, waitMs: 0 }, { wake: Wake.AFTER, waitMs: Number.NaN }, { wake: Wake.AFTER, waitMs: -5 }]) {
    const { frames, frameLoop } = loop(t, [answer]);
    frameLoop.wake();
    assert.throws(() => frames.run(16), HostMisuse, JSON.stringify(answer));
  }
});
