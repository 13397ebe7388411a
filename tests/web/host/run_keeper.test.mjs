// The run kept in the tab's storage: kept and taken back under the same address, refused under
// another, a damaged entry dropped with one warning, a tab's storage that is closed or full ending
// the keeping with one warning, and the page's leaving events keeping the run.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { keepRunWhenLeaving, runAddress, RunKeeper } from '../../../web/host/run_keeper.js';
import { event, target, webStorage, withGlobals } from '../support/host_fakes.mjs';

const KEY = 'twofold-run';
const RUN = 'twofold-run 1\nrun scene=Grid4x4 timescale=1 random=0123456789abcdef.0123456789abcdef\ncheck 01234567\n';

function keeper(storage, search = '?seed=7&offline') {
  const heard = { warnings: [], developer: [] };
  const log = { warning: (line) => heard.warnings.push(line), developer: (line) => heard.developer.push(line) };
  return { keeper: new RunKeeper(() => storage, runAddress(search), log), heard };
}

test('the address a run is kept under: ?seed as written and whether ?offline is there', () => {
  const cases = [
    ['', { seed: null, offline: false }],
    ['?seed=42', { seed: '42', offline: false }],
    ['?seed=042&offline', { seed: '042', offline: true }],
    ['?offline=0&test', { seed: null, offline: true }],
    ['?seed=', { seed: '', offline: false }],
  ];
  for (const [search, address] of cases) assert.deepEqual(runAddress(search), address, search);
});

test('a run kept in the tab comes back to the next page at the same address, and to none at another', () => {
  const storage = webStorage();
  const first = keeper(storage);
  assert.equal(first.keeper.take(), null, 'a new tab keeps no run');
  first.keeper.keep(RUN);
  assert.equal(keeper(storage).keeper.take(), RUN, 'a reload at the same address');
  for (const search of ['?seed=7', '?seed=8&offline', '?seed=07&offline', '?offline', '']) {
    const other = keeper(storage, search);
    assert.equal(other.keeper.take(), null, search);
    assert.deepEqual(other.heard.warnings, [], `${search}: no warning, only a line for the developer`);
    assert.equal(other.heard.developer.length, 1, search);
  }
  assert.equal(keeper(storage).keeper.take(), RUN, 'a look from another address leaves the run kept');
  assert.deepEqual(JSON.parse(storage.stored.get(KEY)), { seed: '7', offline: true, run: RUN });
});

test('the same run is written once; nothing to keep leaves the kept one', () => {
  const storage = webStorage();
  let writes = 0;
  const setItem = storage.setItem;
  storage.setItem = function (...args) {
    writes += 1;
    return setItem.apply(this, args);
  };
  const { keeper: kept } = keeper(storage);
  kept.keep(RUN);
  kept.keep(RUN);
  kept.keep(null);
  assert.equal(writes, 1);
  assert.equal(keeper(storage).keeper.take(), RUN);
  const later = `${RUN}board\n`;
  kept.keep(later);
  assert.equal(writes, 2);
  assert.equal(keeper(storage).keeper.take(), later);

  const taken = keeper(storage).keeper;
  taken.take();
  taken.keep(later);
  assert.equal(writes, 2, 'a run just taken back is not written again');
});

test('an entry that is no kept run is dropped with one warning, and the new run is kept after it', () => {
  const damaged = ['{"seed":"7","offline":true', '42', 'null', '{"seed":7,"offline":true,"run":"x"}', '{"seed":"7","offline":"yes","run":"x"}', '{"seed":"7","offline":true}'];
  for (const text of damaged) {
    const storage = webStorage('open', { [KEY]: text });
    const { keeper: kept, heard } = keeper(storage);
    assert.equal(kept.take(), null, text);
    assert.equal(heard.warnings.length, 1, text);
    assert.match(heard.warnings[0], /damaged; the game starts at the menu/, text);
    assert.equal(storage.stored.has(KEY), false, text);
    kept.keep(RUN);
    assert.equal(keeper(storage).keeper.take(), RUN, text);
  }
});

test('a run the game could not use is forgotten; a game that stopped keeps nothing more', () => {
  const storage = webStorage('open');
  const { keeper: kept } = keeper(storage);
  kept.keep(RUN);
  assert.equal(kept.take(), RUN);
  kept.forget();
  assert.equal(storage.stored.has(KEY), false);
  kept.keep(RUN);
  assert.equal(keeper(storage).keeper.take(), RUN, 'written again after it was forgotten');
  kept.stop();
  assert.equal(storage.stored.has(KEY), false);
  kept.keep(`${RUN}later\n`);
  assert.equal(storage.stored.has(KEY), false);
  assert.equal(kept.keeping, false);
});

test('a tab\'s storage that is closed or full ends the keeping with one warning, and no older run is left to reload into', () => {
  const cases = [
    { name: 'closed at the start', mode: 'closed', at: 'take', reason: /SecurityError/ },
    { name: 'full at a write', mode: 'full', at: 'keep', reason: /QuotaExceededError/ },
    { name: 'closed at a write', mode: 'closed', at: 'keep', reason: /SecurityError/ },
  ];
  for (const { name, mode, at, reason } of cases) {
    const storage = webStorage('open', { [KEY]: JSON.stringify({ seed: '7', offline: true, run: RUN }) });
    const { keeper: kept, heard } = keeper(storage);
    if (at === 'keep') assert.equal(kept.take(), RUN, name);
    storage.mode = mode;
    if (at === 'take') assert.equal(kept.take(), null, name);
    for (let i = 0; i < 3; i += 1) kept.keep(`${RUN}move ${i}\n`);
    assert.equal(heard.warnings.length, 1, name);
    assert.match(heard.warnings[0], reason, name);
    assert.match(heard.warnings[0], /the game goes on/, name);
    assert.equal(kept.keeping, false, name);
    storage.mode = 'open';
    kept.keep(`${RUN}move 3\n`);
    const left = mode === 'full' ? null : RUN;
    assert.equal(keeper(storage).keeper.take(), left, `${name}: ${left ? 'closed storage could not be cleared' : 'the older run is gone'}`);
  }
});

test('a tab\'s storage that cannot even be reached is told once too', () => {
  const warnings = [];
  const kept = new RunKeeper(() => {
    throw new DOMException('Access is denied for this document.', 'SecurityError');
  }, runAddress(''), { warning: (line) => warnings.push(line), developer() {} });
  assert.equal(kept.take(), null);
  kept.keep(RUN);
  assert.equal(warnings.length, 1);
  assert.match(warnings[0], /cannot be read \(SecurityError/);
});

test('the run is kept when the page is hidden, frozen or unloaded, the same snapshot once', (t) => {
  const document = target({ visibilityState: 'visible' });
  const window = target();
  withGlobals(t, { document, window });
  const storage = webStorage();
  const { keeper: kept } = keeper(storage);
  let snapshot = null;
  let asked = 0;
  keepRunWhenLeaving(kept, {
    runSnapshot: () => {
      asked += 1;
      return snapshot;
    },
  });
  const taken = () => keeper(storage).keeper.take();

  snapshot = RUN;
  document.dispatchEvent(event('visibilitychange'));
  assert.equal(asked, 0, 'shown again: nothing to keep');
  assert.equal(taken(), null);
  document.visibilityState = 'hidden';
  document.dispatchEvent(event('visibilitychange'));
  assert.equal(taken(), RUN, 'hidden');
  snapshot = `${RUN}a\n`;
  document.dispatchEvent(event('freeze'));
  assert.equal(taken(), snapshot, 'frozen');
  snapshot = `${RUN}b\n`;
  window.dispatchEvent(event('pagehide'));
  assert.equal(taken(), snapshot, 'unloaded');
  snapshot = null;
  window.dispatchEvent(event('pagehide'));
  assert.equal(taken(), `${RUN}b\n`, 'no run to keep: the last one stays');
  assert.equal(asked, 4);
});
