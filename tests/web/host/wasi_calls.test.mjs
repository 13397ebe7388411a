// The few WASI calls of the page's module on a memory of the test's own: standard output and error
// by line to the console, the clock, and the file calls that have no file.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Errno } from '../../../web/cli/wasi_abi.js';
import { wasiCalls } from '../../../web/host/wasi_calls.js';
import { withGlobals } from '../support/host_fakes.mjs';

function module(t, clock = () => 0) {
  const memory = new WebAssembly.Memory({ initial: 1 });
  const lines = [];
  withGlobals(t, { console: { ...console, log: (line) => lines.push(['out', line]), error: (line) => lines.push(['err', line]) } });
  const calls = wasiCalls(() => memory.buffer, clock);
  let free = 1024;
  // Writes `chunks` (strings or byte arrays) as I/O vectors to `fd`; answers the errno and the count written.
  const write = (fd, ...chunks) => {
    const vectors = free;
    free += chunks.length * 8;
    const view = new DataView(memory.buffer);
    chunks.forEach((chunk, i) => {
      const bytes = typeof chunk === 'string' ? new TextEncoder().encode(chunk) : Uint8Array.from(chunk);
      new Uint8Array(memory.buffer, free, bytes.length).set(bytes);
      view.setUint32(vectors + i * 8, free, true);
      view.setUint32(vectors + i * 8 + 4, bytes.length, true);
      free += bytes.length;
    });
    view.setUint32(16, 0xffffffff, true);
    const errno = calls.fd_write(fd, vectors, chunks.length, 16);
    return [errno, view.getUint32(16, true)];
  };
  return { calls, memory, lines, write };
}

test('standard output and error go to the console by finished line, each stream on its own', (t) => {
  const { lines, write } = module(t);
  assert.deepEqual(write(1, 'one\ntw', 'o\n'), [Errno.success, 8]);
  assert.deepEqual(write(2, 'check failed: '), [Errno.success, 14]);
  assert.deepEqual(write(1, 'three'), [Errno.success, 5]);
  assert.deepEqual(write(2, 'a reason\n'), [Errno.success, 9]);
  assert.deepEqual(lines, [['out', 'twofold: one'], ['out', 'twofold: two'], ['err', 'twofold: check failed: a reason']]);
});

test('a character split between two writes comes out whole', (t) => {
  const { lines, write } = module(t);
  write(1, [0x32, 0x20, 0xe2, 0x82]);
  write(1, [0xac, 0x0a]);
  assert.deepEqual(lines, [['out', 'twofold: 2 \u20ac']]);
});

test('no other file can be written, sought or closed', (t) => {
  const { calls, lines, write } = module(t);
  assert.equal(write(0, 'x')[0], Errno.badf);
  assert.equal(write(3, 'x')[0], Errno.badf);
  assert.equal(calls.fd_seek(1, 0n, 0, 16), Errno.spipe);
  assert.equal(calls.fd_close(3), Errno.badf);
  assert.deepEqual(lines, []);
});

test('the clock is the page\'s, in nanoseconds', (t) => {
  const { calls, memory } = module(t, () => 1234.5678);
  assert.equal(calls.clock_time_get(1, 1000n, 64), Errno.success);
  assert.equal(new DataView(memory.buffer).getBigUint64(64, true), 1234567800n);
});
