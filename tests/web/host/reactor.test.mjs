// The host's side of the module's C interface against a stand-in module that records each call
// and the input records it finds in its memory (and against the game's real module for loading):
// how start, input, frames and the rest cross, a trap that stops it for good, and misuses caught
// before they reach the module.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { describe, test } from 'node:test';
import { DrawList } from '../../../web/host/draw_list.js';
import { HostMisuse } from '../../../web/host/host_check.js';
import { FrameResult, Interface, RunText, StartFlag } from '../../../web/host/page_interface.js';
import { Input, loadReactor, Reactor, RunStart, Wake } from '../../../web/host/reactor.js';
import { memoryStorage, PHONE_SCREEN } from '../support/reactor.mjs';
import { BUILD_WEB } from '../support/sites.mjs';

const INPUT = 1024;
const RESULT = 2048;
const REPORT = 3072;
const LIST = 4096;
const RUN_TEXT = 8192;

// The records the module finds in its input buffer, as app/web/page_module.cpp reads them.
function records(memory, count) {
  const view = new DataView(memory.buffer, INPUT);
  return Array.from({ length: count }, (_, i) => [view.getUint32(i * 16, true), view.getInt32(i * 16 + 4, true), view.getFloat32(i * 16 + 8, true), view.getFloat32(i * 16 + 12, true)]);
}

// `testVariant` false: the player's module, which has no board report export.
function standInModule({ capacity = 4, report = '', testVariant = true } = {}) {
  const memory = new WebAssembly.Memory({ initial: 1 });
  const calls = [];
  const module = {
    calls,
    memory,
    result: { wake: Wake.ON_INPUT, quit: 0, waitMs: 0, list: 0, bytes: 0, settled: 0 },
    // What start answers, and the snapshot run_snapshot writes (null: no run to keep).
    startAnswer: RunStart.AT_MENU,
    snapshot: null,
    fault: null,
  };
  // The text in the run buffer, as the module reads it.
  const runText = (length) => new TextDecoder().decode(new Uint8Array(memory.buffer, RUN_TEXT, length));
  const record = (name, ...args) => {
    if (module.fault) throw module.fault;
    calls.push([name, ...args]);
  };
  module.exports = {
    memory,
    interface_version: () => Interface.VERSION,
    input_buffer: () => INPUT,
    input_capacity: () => capacity,
    start(...args) {
      const length = args.at(-1);
      record('start', ...args.slice(0, -1), length === RunText.NONE ? 'no run' : runText(length));
      return module.startAnswer;
    },
    run_text: () => RUN_TEXT,
    run_snapshot() {
      record('run_snapshot');
      if (module.snapshot === null) return 0;
      const bytes = new TextEncoder().encode(module.snapshot);
      new Uint8Array(memory.buffer, RUN_TEXT, bytes.length).set(bytes);
      return bytes.length;
    },
    resize: (...args) => record('resize', ...args),
    input: (count) => record('input', records(memory, count)),
    frame(now, count) {
      record('frame', now, records(memory, count));
      const view = new DataView(memory.buffer, RESULT, FrameResult.BYTES);
      const { wake, quit, waitMs, list, bytes, settled } = module.result;
      view.setUint32(0, wake, true);
      view.setUint32(4, quit, true);
      view.setFloat64(8, waitMs, true);
      view.setUint32(16, list, true);
      view.setUint32(20, bytes, true);
      view.setUint32(24, settled, true);
      return RESULT;
    },
    hidden: (count) => record('hidden', records(memory, count)),
    shown: () => record('shown'),
    storage_changed: () => record('storage_changed'),
    set_online: (online) => record('set_online', online),
    redraw: () => record('redraw'),
    board_report() {
      record('board_report');
      new Uint8Array(memory.buffer, REPORT, report.length + 1).set([...new TextEncoder().encode(report), 0]);
      return REPORT;
    },
  };
  if (!testVariant) delete module.exports.board_report;
  return module;
}

function started(options = {}) {
  const module = standInModule(options);
  const traps = [];
  const reactor = new Reactor(module.exports, (error) => traps.push(error));
  reactor.start({ seed: 0x0123456789abcdefn, offline: true, reducedMotion: false, testQueries: true }, PHONE_SCREEN);
  module.calls.length = 0;
  return { module, reactor, traps };
}

describe('what crosses to the module', () => {
  test('start: the seed as its two 32-bit halves, the flags, and the screen with its insets in one call', () => {
    const module = standInModule();
    const reactor = new Reactor(module.exports);
    const screen = { ...PHONE_SCREEN, insets: { top: 47, right: 1, bottom: 34, left: 2 } };
    reactor.start({ seed: 0xfedcba9876543210n, offline: false, reducedMotion: true, testQueries: true }, screen);
    assert.deepEqual(module.calls, [['start', 0xfedcba98, 0x76543210, StartFlag.REDUCED_MOTION, 390, 844, 3, 47, 1, 34, 2, 'no run']]);
  });

  test('start\'s flags: offline and less motion, each its own bit; ?test is no flag of the module\'s', () => {
    const cases = [
      [{ offline: false, reducedMotion: false }, 0],
      [{ offline: true, reducedMotion: false }, StartFlag.OFFLINE],
      [{ offline: false, reducedMotion: true }, StartFlag.REDUCED_MOTION],
      [{ offline: true, reducedMotion: true }, StartFlag.OFFLINE | StartFlag.REDUCED_MOTION],
    ];
    for (const [options, flags] of cases) {
      for (const testQueries of [false, true]) {
        const module = standInModule();
        new Reactor(module.exports).start({ seed: 1n, ...options, testQueries }, PHONE_SCREEN);
        assert.deepEqual(module.calls, [['start', 0, 1, flags, 390, 844, 3, 0, 0, 0, 0, 'no run']], JSON.stringify({ ...options, testQueries }));
      }
    }
  });

  test('a kept run crosses with start in the run buffer, as UTF-8; start\'s answer comes back', () => {
    const cases = [
      { name: 'a snapshot', run: 'twofold-run 1\nrun scene=Grid4x4\n', answer: RunStart.RESTORED },
      { name: 'an empty text', run: '', answer: RunStart.REFUSED },
      { name: 'text beyond ASCII', run: 'twofold-run 1 é→', answer: RunStart.REFUSED },
    ];
    for (const { name, run, answer } of cases) {
      const module = standInModule();
      module.startAnswer = answer;
      assert.equal(new Reactor(module.exports).start({ seed: 1n, offline: false, reducedMotion: false }, PHONE_SCREEN, run), answer, name);
      assert.deepEqual(module.calls, [['start', 0, 1, 0, 390, 844, 3, 0, 0, 0, 0, run]], name);
    }
  });

  test('a kept run longer than the buffer arrives cut at its capacity, one byte past any snapshot, for the game to refuse', () => {
    const module = standInModule();
    new Reactor(module.exports).start({ seed: 1n, offline: false, reducedMotion: false }, PHONE_SCREEN, 'x'.repeat(RunText.CAPACITY + 500));
    assert.equal(module.calls[0].at(-1), 'x'.repeat(RunText.CAPACITY));
  });

  test('queued input reaches the next frame in order, and the queue starts afresh after it', () => {
    const { module, reactor } = started();
    reactor.queue(Input.DOWN, 3, 10.5, 20.25);
    reactor.queue(Input.UP, 3, 11, 21);
    reactor.queue(Input.ESCAPE);
    reactor.frame(100);
    reactor.frame(116);
    assert.deepEqual(module.calls, [['frame', 100, [[Input.DOWN, 3, 10.5, 20.25], [Input.UP, 3, 11, 21], [Input.ESCAPE, 0, 0, 0]]], ['frame', 116, []]]);
  });

  test('a full queue goes over early, so no record is lost', () => {
    const { module, reactor } = started({ capacity: 2 });
    for (let i = 0; i < 5; i += 1) reactor.queue(Input.MOVE, 1, i, i);
    reactor.frame(100);
    const moves = (...xs) => xs.map((x) => [Input.MOVE, 1, x, x]);
    assert.deepEqual(module.calls, [['input', moves(0, 1)], ['input', moves(2, 3)], ['frame', 100, moves(4)]]);
  });

  test('a hidden page hands over what was queued before the touch ends', () => {
    const { module, reactor } = started();
    reactor.queue(Input.DOWN, 1, 5, 5);
    reactor.hidden();
    reactor.frame(100);
    assert.deepEqual(module.calls, [['hidden', [[Input.DOWN, 1, 5, 5]]], ['frame', 100, []]]);
  });

  test('resize, storage, network, a shown page and redraw cross as they come; a hidden canvas\'s size of nothing too', () => {
    const { module, reactor } = started();
    reactor.resize({ ...PHONE_SCREEN, width: 844, height: 390 });
    reactor.resize({ ...PHONE_SCREEN, width: 0, height: 0 });
    reactor.shown();
    reactor.storageChanged();
    reactor.setOnline(false);
    reactor.setOnline(true);
    reactor.redraw();
    assert.deepEqual(module.calls, [['resize', 844, 390, 3, 0, 0, 0, 0], ['resize', 0, 0, 3, 0, 0, 0, 0], ['shown'], ['storage_changed'], ['set_online', 0], ['set_online', 1], ['redraw']]);
  });
});

describe('what comes back', () => {
  test('a frame\'s wish, its quit and its draw list, read in place in the module\'s memory', () => {
    const { module, reactor } = started();
    new Uint32Array(module.memory.buffer, LIST, 12).set([2, 390, 844, 0xff000000, 0, 0, 0, 0, 1, 0, 48, 0]);
    module.result = { wake: Wake.AFTER, quit: 1, waitMs: 1234.5, list: LIST, bytes: 48 };
    const result = reactor.frame(100);
    assert.equal(result.wake, Wake.AFTER);
    assert.equal(result.quit, true);
    assert.equal(result.waitMs, 1234.5);
    assert.ok(result.list instanceof DrawList);
    assert.deepEqual([result.list.width, result.list.height, result.list.clearColour], [390, 844, 0xff000000]);
    assert.equal(result.settled, false);
    module.result = { wake: Wake.NEXT_FRAME, quit: 0, waitMs: 0, list: 0, bytes: 0, settled: 1 };
    assert.deepEqual(reactor.frame(116), { wake: Wake.NEXT_FRAME, quit: false, waitMs: 0, list: null, settled: true });
  });

  test('the run\'s snapshot is read from the run buffer; no run to keep, or a stopped module, gives null', () => {
    const { module, reactor } = started();
    module.snapshot = 'twofold-run 1\nrun scene=MenuGame\ncheck 0123abcd\n';
    assert.equal(reactor.runSnapshot(), module.snapshot);
    module.snapshot = null;
    assert.equal(reactor.runSnapshot(), null);
    module.fault = new WebAssembly.RuntimeError('unreachable');
    assert.equal(reactor.runSnapshot(), null);
    assert.deepEqual(module.calls, [['run_snapshot'], ['run_snapshot']]);
  });

  test('the board report is the test variant\'s JSON; the player\'s module is never asked and gives null', () => {
    const withReport = started({ report: '{"scene":"MenuGame","board":null}' });
    assert.equal(withReport.reactor.testVariant, true);
    assert.deepEqual(withReport.reactor.boardReport(), { scene: 'MenuGame', board: null });
    assert.deepEqual(withReport.module.calls, [['board_report']]);
    assert.equal(started({ report: '' }).reactor.boardReport(), null, 'an empty report');
    const player = started({ report: '{"scene":"MenuGame","board":null}', testVariant: false });
    assert.equal(player.reactor.testVariant, false);
    assert.equal(player.reactor.boardReport(), null);
    assert.deepEqual(player.module.calls, []);
  });
});

test('a trap stops the game for good: heard once, and nothing reaches the module after it', () => {
  const { module, reactor, traps } = started();
  const trap = new WebAssembly.RuntimeError('unreachable');
  module.fault = trap;
  assert.equal(reactor.frame(100), undefined);
  module.fault = null;
  reactor.queue(Input.DOWN, 1, 1, 1);
  reactor.resize(PHONE_SCREEN);
  reactor.redraw();
  assert.equal(reactor.frame(116), undefined);
  assert.equal(reactor.boardReport(), null);
  assert.deepEqual(traps, [trap]);
  assert.equal(reactor.stopped, true);
  assert.deepEqual(module.calls, []);
});

describe('misuse, caught before it reaches the module', () => {
  const screen = PHONE_SCREEN;
  const cases = [
    ['a seed that is a Number', (r) => r.start({ seed: 7, offline: false, reducedMotion: false, testQueries: false }, screen), /the seed 7 is no whole number/],
    ['a negative seed', (r) => r.start({ seed: -1n, offline: false, reducedMotion: false, testQueries: false }, screen), /the seed -1/],
    ['a seed of 2^64', (r) => r.start({ seed: 1n << 64n, offline: false, reducedMotion: false, testQueries: false }, screen), /the seed 18446744073709551616/],
    ['a screen of a width below zero', (r) => r.start({ seed: 1n, offline: false, reducedMotion: false, testQueries: false }, { ...screen, width: -1 }), /has a size or inset below zero/],
    ['a screen of a height that is no number', (r) => r.start({ seed: 1n, offline: false, reducedMotion: false, testQueries: false }, { ...screen, height: Number.NaN }), /has a size or inset below zero/],
    ['a screen without a density', (r) => r.start({ seed: 1n, offline: false, reducedMotion: false, testQueries: false }, { ...screen, density: 0 }), /or no density/],
    ['a negative inset', (r) => r.start({ seed: 1n, offline: false, reducedMotion: false, testQueries: false }, { ...screen, insets: { ...screen.insets, top: -1 } }), /has a size or inset below zero/],
    ['input before the start', (r) => r.queue(Input.DOWN, 1, 1, 1), /input queued before the game started/],
    ['a frame before the start', (r) => r.frame(1), /a frame before the game started/],
    ['a redraw before the start', (r) => r.redraw(), /a redraw before the game started/],
    ['a snapshot before the start', (r) => r.runSnapshot(), /a snapshot of the run before the game started/],
    ['a kept run that is no text', (r) => r.start({ seed: 1n, offline: false, reducedMotion: false }, screen, 42), /a kept run of type number/],
  ];
  test('before or at the start', () => {
    for (const [name, misuse, message] of cases) {
      const module = standInModule();
      const reactor = new Reactor(module.exports);
      assert.throws(() => misuse(reactor), (error) => error instanceof HostMisuse && message.test(error.message), name);
      assert.deepEqual(module.calls, [], name);
    }
  });

  test('after the start: a second start, input off the page\'s numbers, a frame at no time', () => {
    const later = [
      ['a second start', (r) => r.start({ seed: 1n, offline: false, reducedMotion: false, testQueries: false }, screen), /started twice/],
      ['a kind that is no whole number', (r) => r.queue(1.5), /input kind 1.5/],
      ['a point that is not finite', (r) => r.queue(Input.MOVE, 1, Number.NaN, 3), /not a whole pointer id at a finite point/],
      ['a pointer id that is not whole', (r) => r.queue(Input.MOVE, 0.5, 1, 3), /not a whole pointer id/],
      ['a frame at NaN', (r) => r.frame(Number.NaN), /a frame at NaN/],
    ];
    for (const [name, misuse, message] of later) {
      const { module, reactor } = started();
      assert.throws(() => misuse(reactor), (error) => error instanceof HostMisuse && message.test(error.message), name);
      assert.deepEqual(module.calls, [], name);
    }
  });

  test('an input of an unknown kind is no misuse: the game itself refuses it', () => {
    const { module, reactor } = started();
    reactor.queue(255);
    reactor.frame(1);
    assert.deepEqual(module.calls, [['frame', 1, [[255, 0, 0, 0]]]]);
  });
});

describe('loading the game\'s module', () => {
  const parts = () => ({
    storage: memoryStorage(),
    speaker: { keep() {}, play() {}, mute() {} },
    log: { developer() {}, warning() {} },
    clock: () => 0,
  });

  test('from a response, compiled as it comes or, when served under another type, from its bytes; either variant', async () => {
    for (const [file, testVariant] of [['twofold.wasm', false], ['twofold-test.wasm', true]]) {
      const bytes = await readFile(path.join(BUILD_WEB, file));
      for (const type of ['application/wasm', 'application/octet-stream']) {
        const name = `${file} as ${type}`;
        const traps = [];
        const reactor = await loadReactor(new Response(bytes, { headers: { 'Content-Type': type } }), parts(), (error) => traps.push(error));
        reactor.start({ seed: 1n, offline: true, reducedMotion: false, testQueries: true }, PHONE_SCREEN);
        const result = reactor.frame(16);
        assert.ok(result.list instanceof DrawList, name);
        assert.equal(result.list.change, 2, `${name}: the first frame draws everything`);
        assert.equal(reactor.testVariant, testVariant, name);
        if (testVariant) assert.equal(reactor.boardReport().scene, 'MenuGame', name);
        else assert.equal(reactor.boardReport(), null, name);
        assert.deepEqual(traps, [], name);
      }
    }
  });
});
