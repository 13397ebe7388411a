// The site's storage as a browser may have it (open, closed, full), another tab's changes, and
// asking the browser to keep it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { askToKeepStorage, siteStorage, watchStorage } from '../../../web/host/storage.js';
import { event, recordingReactor, target, webStorage, withGlobals } from '../support/host_fakes.mjs';

test('reads answer the text, null for no such key, undefined for storage that cannot be read', (t) => {
  const localStorage = webStorage('open', { HighScore4x4: '2048' });
  withGlobals(t, { localStorage });
  const storage = siteStorage();
  assert.equal(storage.read('HighScore4x4'), '2048');
  assert.equal(storage.read('HighScore3x3'), null);
  localStorage.mode = 'closed';
  assert.equal(storage.read('HighScore4x4'), undefined);
});

test('writes answer whether the storage took them, and why not: full or closed', (t) => {
  const localStorage = webStorage();
  withGlobals(t, { localStorage });
  const storage = siteStorage();
  assert.equal(storage.write('HighScore3x3', '512'), 'stored');
  assert.equal(localStorage.stored.get('HighScore3x3'), '512');
  for (const [mode, answer] of [['full', 'full'], ['closed', 'refused']]) {
    localStorage.mode = mode;
    assert.equal(storage.write('HighScore3x3', '1024'), answer, mode);
  }
  assert.equal(localStorage.stored.get('HighScore3x3'), '512', 'the stored best is kept');
});

test('another tab\'s change to this storage, or a clear, reaches the game; session storage does not', (t) => {
  const localStorage = webStorage();
  const window = target({ localStorage });
  withGlobals(t, { window });
  const reactor = recordingReactor();
  watchStorage(reactor);
  window.dispatchEvent(event('storage', { storageArea: localStorage }));
  window.dispatchEvent(event('storage', { storageArea: null }));
  window.dispatchEvent(event('storage', { storageArea: webStorage() }));
  assert.deepEqual(reactor.calls, [['storageChanged'], ['storageChanged']]);
});

test('the browser is asked to keep the storage once, unless it already does or cannot', async (t) => {
  const cases = [
    { name: 'not yet kept', persisted: false, asks: 1, warnings: 0 },
    { name: 'already kept', persisted: true, asks: 0, warnings: 0 },
    { name: 'the browser refuses to say', persisted: new Error('not allowed'), asks: 0, warnings: 1 },
  ];
  for (const { name, persisted, asks, warnings } of cases) {
    let asked = 0;
    const warned = [];
    withGlobals(t, {
      navigator: {
        storage: {
          persisted: async () => {
            if (persisted instanceof Error) throw persisted;
            return persisted;
          },
          persist: async () => (asked += 1) > 0,
        },
      },
      console: { ...console, warn: (line) => warned.push(line) },
    });
    await askToKeepStorage();
    assert.equal(asked, asks, name);
    assert.equal(warned.length, warnings, name);
    if (warnings > 0) assert.match(warned[0], /may clear saved bests under storage pressure: not allowed/);
  }
  withGlobals(t, { navigator: {} });
  await askToKeepStorage();
});
