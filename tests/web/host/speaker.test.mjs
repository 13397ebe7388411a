// The one sound channel on a stand-in of Web Audio that records what it is asked: nothing before
// the first touch, clips made into buffers once, a new clip cutting off the last, mute on the
// channel's gain, and the context suspended while the page is hidden.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Speaker } from '../../../web/host/speaker.js';
import { event, target, withGlobals } from '../support/host_fakes.mjs';

function audio(t) {
  const document = target({ visibilityState: 'visible' });
  const made = { contexts: [], buffers: [], sources: [] };
  class AudioContext {
    constructor() {
      this.state = 'suspended';
      this.destination = { name: 'destination' };
      this.calls = [];
      made.contexts.push(this);
    }
    createGain() {
      const gain = { gain: { value: 1 }, connect: (to) => (gain.to = to) };
      return gain;
    }
    createBuffer(channels, length, rate) {
      const data = new Float32Array(length);
      const buffer = { channels, length, rate, getChannelData: () => data, data };
      made.buffers.push(buffer);
      return buffer;
    }
    createBufferSource() {
      const source = { buffer: null, calls: [], connect: (to) => (source.to = to), start: () => source.calls.push('start'), stop: () => source.calls.push('stop') };
      made.sources.push(source);
      return source;
    }
    resume() {
      this.calls.push('resume');
      this.state = 'running';
    }
    suspend() {
      this.calls.push('suspend');
      this.state = 'suspended';
    }
  }
  withGlobals(t, { document, AudioContext });
  return { document, made, speaker: new Speaker() };
}

test('before the first touch nothing plays and no audio context is made; the mute is kept for later', (t) => {
  const { made, speaker } = audio(t);
  speaker.keep(1, Int16Array.of(1, 2), 22050);
  speaker.play(1, true);
  assert.deepEqual(made.contexts, []);
  assert.equal(speaker.plays, 0);
  speaker.unlock();
  assert.equal(made.contexts.length, 1);
  assert.deepEqual(made.contexts[0].calls, ['resume']);
  speaker.play(1, true);
  assert.equal(made.sources[0].to.gain.value, 0, 'the channel starts muted, as last asked');
});

test('a clip becomes one buffer of its samples scaled to -1..1, made once however often it plays', (t) => {
  const { made, speaker } = audio(t);
  speaker.unlock();
  speaker.keep(4, Int16Array.of(-32768, 0, 16384), 44100);
  speaker.play(4, false);
  speaker.play(4, false);
  assert.equal(made.buffers.length, 1);
  assert.deepEqual([made.buffers[0].channels, made.buffers[0].length, made.buffers[0].rate], [1, 3, 44100]);
  assert.deepEqual([...made.buffers[0].data], [-1, 0, 0.5]);
  assert.equal(speaker.plays, 2);
});

test('a new clip cuts off the one playing; an unknown clip plays nothing', (t) => {
  const { made, speaker } = audio(t);
  speaker.unlock();
  speaker.keep(1, Int16Array.of(1), 8000);
  speaker.keep(2, Int16Array.of(2), 8000);
  speaker.play(1, false);
  speaker.play(2, false);
  speaker.play(9, false);
  assert.deepEqual(made.sources.map((source) => source.calls), [['start', 'stop'], ['start']]);
  assert.equal(made.sources[1].buffer, made.buffers[1]);
  assert.equal(speaker.plays, 2);
});

test('mute silences the channel\'s gain without stopping what plays', (t) => {
  const { made, speaker } = audio(t);
  speaker.unlock();
  speaker.keep(1, Int16Array.of(1), 8000);
  speaker.play(1, false);
  const gain = made.sources[0].to;
  speaker.mute(true);
  assert.equal(gain.gain.value, 0);
  assert.deepEqual(made.sources[0].calls, ['start']);
  speaker.mute(false);
  assert.equal(gain.gain.value, 1);
  assert.equal(speaker.muted, false);
});

test('hidden, the context is suspended; shown again, resumed; a touch while hidden does not resume it', (t) => {
  const { document, made, speaker } = audio(t);
  document.dispatchEvent(event('visibilitychange'));
  speaker.unlock();
  const [context] = made.contexts;
  document.visibilityState = 'hidden';
  document.dispatchEvent(event('visibilitychange'));
  speaker.unlock();
  document.visibilityState = 'visible';
  document.dispatchEvent(event('visibilitychange'));
  assert.deepEqual(context.calls, ['resume', 'suspend', 'resume']);
});
