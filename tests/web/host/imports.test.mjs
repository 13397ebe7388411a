// The module's imports on a memory of the test's own and parts that record what reaches them:
// strings in and out of the memory, the storage's three answers, clips copied out, log levels.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { HostMisuse } from '../../../web/host/host_check.js';
import { pageImports } from '../../../web/host/imports.js';
import { StorageAnswer } from '../../../web/host/page_interface.js';

function imports(stored = new Map(), { readable = true, writable = 'stored' } = {}) {
  const heard = { kept: [], plays: [], mutes: [], developer: [], warnings: [], writes: [] };
  const parts = {
    storage: {
      read: (key) => (!readable ? undefined : stored.has(key) ? stored.get(key) : null),
      write(key, value) {
        heard.writes.push([key, value]);
        return writable;
      },
    },
    speaker: {
      keep: (id, samples, rate) => heard.kept.push({ id, samples, rate }),
      play: (id, muted) => heard.plays.push([id, muted]),
      mute: (muted) => heard.mutes.push(muted),
    },
    log: { developer: (line) => heard.developer.push(line), warning: (line) => heard.warnings.push(line) },
    clock: () => 1234.5,
  };
  const memory = new WebAssembly.Memory({ initial: 1 });
  const { imports: made, attach } = pageImports(parts);
  attach({ exports: { memory } });
  const bytes = new Uint8Array(memory.buffer);
  const put = (at, text) => {
    const encoded = new TextEncoder().encode(text);
    bytes.set(encoded, at);
    return [at, encoded.length];
  };
  return { twofold: made.twofold, wasi: made.wasi_snapshot_preview1, heard, bytes, put, memory };
}

test('storage_read copies the value up to the room given and answers its whole length in bytes', () => {
  const { twofold, bytes, put } = imports(new Map([['HighScore4x4', '2048'], ['Name', 'Zo\u00eb']]));
  const key = put(0, 'HighScore4x4');
  assert.equal(twofold.storage_read(...key, 100, 16), 4);
  assert.equal(new TextDecoder().decode(bytes.subarray(100, 104)), '2048');
  bytes.fill(0, 200, 210);
  assert.equal(twofold.storage_read(...put(0, 'Name'), 200, 3), 4, 'four bytes of UTF-8');
  assert.deepEqual([...bytes.subarray(200, 204)], [0x5a, 0x6f, 0xc3, 0], 'no byte past the room given');
});

test('storage_read tells a missing key from storage that cannot be read', () => {
  assert.equal(imports().twofold.storage_read(0, 0, 100, 16), -1);
  const closed = imports(new Map([['A', '1']]), { readable: false });
  assert.equal(closed.twofold.storage_read(...closed.put(0, 'A'), 100, 16), -2);
});

test('storage_write passes both texts and answers whether the storage took them, or why not', () => {
  const open = imports();
  assert.equal(open.twofold.storage_write(...open.put(0, 'HighScore3x3'), ...open.put(50, '\u20ac512')), StorageAnswer.STORED);
  assert.deepEqual(open.heard.writes, [['HighScore3x3', '\u20ac512']]);
  for (const [writable, answer] of [['full', StorageAnswer.FULL], ['refused', StorageAnswer.REFUSED]]) {
    const spoiled = imports(new Map(), { writable });
    assert.equal(spoiled.twofold.storage_write(...spoiled.put(0, 'K'), ...spoiled.put(10, 'V')), answer, writable);
  }
  const unknown = imports(new Map(), { writable: true });
  assert.throws(() => unknown.twofold.storage_write(...unknown.put(0, 'K'), ...unknown.put(10, 'V')), HostMisuse, 'an answer of no known kind');
});

test('a kept clip is a copy: the module may reuse its memory after handing it over', () => {
  const { twofold, heard, memory } = imports();
  const samples = new Int16Array(memory.buffer, 64, 3);
  samples.set([-32768, 0, 32767]);
  twofold.audio_keep(7, 64, 3, 22050);
  samples.fill(1);
  assert.deepEqual(heard.kept.map(({ id, samples: kept, rate }) => [id, [...kept], rate]), [[7, [-32768, 0, 32767], 22050]]);
});

test('play and mute pass booleans; log lines go by level with the game\'s prefix; now_ms is the clock', () => {
  const { twofold, heard, put } = imports();
  twofold.audio_play(3, 0);
  twofold.audio_play(4, 1);
  twofold.audio_mute(1);
  twofold.audio_mute(0);
  twofold.log(0, ...put(0, 'Game over checked'));
  twofold.log(1, ...put(0, 'no sound'));
  assert.deepEqual(heard.plays, [[3, false], [4, true]]);
  assert.deepEqual(heard.mutes, [true, false]);
  assert.deepEqual(heard.developer, ['twofold: Game over checked']);
  assert.deepEqual(heard.warnings, ['twofold: no sound']);
  assert.equal(twofold.now_ms(), 1234.5);
});

test('an import called before the memory is attached is a misuse', () => {
  const { imports: made } = pageImports({ storage: { read: () => null, write: () => 'stored' }, speaker: {}, log: {}, clock: () => 0 });
  assert.throws(() => made.twofold.storage_read(0, 1, 0, 0), HostMisuse);
  assert.throws(() => made.wasi_snapshot_preview1.clock_time_get(0, 0n, 0), HostMisuse);
});
