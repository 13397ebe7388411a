// The page's address as the game's start options: ?offline, ?seed=N (0 to 2^64 - 1, else a warning
// and a random seed), ?test; and the browser's own state.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { readOptions } from '../../../web/host/options.js';
import { withGlobals } from '../support/host_fakes.mjs';

// The seed a random draw of these two words gives.
const RANDOM_WORDS = [0x01234567, 0x89abcdef];
const RANDOM_SEED = 0x0123456789abcdefn;

function read(t, search, browser = { online: true, reducedMotion: false }) {
  const warnings = [];
  withGlobals(t, {
    crypto: { getRandomValues: (array) => (array.set(RANDOM_WORDS), array) },
    console: { ...console, warn: (line) => warnings.push(line) },
  });
  return { options: readOptions(search, browser), warnings };
}

test('seeds from 0 to 2^64 - 1 are taken as they are written', (t) => {
  for (const [search, seed] of [['?seed=0', 0n], ['?seed=42', 42n], ['?seed=007', 7n], ['?seed=18446744073709551615', (1n << 64n) - 1n]]) {
    const { options, warnings } = read(t, search);
    assert.equal(options.seed, seed, search);
    assert.deepEqual(warnings, [], search);
  }
});

test('any other seed is refused with one warning, and the game plays with a random one', (t) => {
  for (const search of ['?seed=18446744073709551616', '?seed=-1', '?seed=1e3', '?seed=abc', '?seed=', '?seed=123456789012345678901', '?seed=%201']) {
    const { options, warnings } = read(t, search);
    assert.equal(options.seed, RANDOM_SEED, search);
    assert.equal(warnings.length, 1, search);
    assert.match(warnings[0], /is not a whole number from 0 to 18446744073709551615; the game plays with a random seed/);
  }
});

test('without ?seed the seed is random, from both random words', (t) => {
  assert.equal(read(t, '').options.seed, RANDOM_SEED);
});

test('?offline or an offline browser start the ad network offline; ?test and reduced motion pass through', (t) => {
  const cases = [
    { search: '', browser: { online: true, reducedMotion: false }, offline: false, testQueries: false },
    { search: '?offline', browser: { online: true, reducedMotion: false }, offline: true, testQueries: false },
    { search: '', browser: { online: false, reducedMotion: true }, offline: true, testQueries: false },
    { search: '?test&seed=3', browser: { online: true, reducedMotion: true }, offline: false, testQueries: true },
  ];
  for (const { search, browser, offline, testQueries } of cases) {
    const { options } = read(t, search, browser);
    assert.deepEqual({ offline: options.offline, testQueries: options.testQueries, reducedMotion: options.reducedMotion }, { offline, testQueries, reducedMotion: browser.reducedMotion }, `${search} ${JSON.stringify(browser)}`);
  }
});
