// Going online or offline reaches the game as it happens.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { watchNetwork } from '../../../web/host/network.js';
import { event, recordingReactor, target, withGlobals } from '../support/host_fakes.mjs';

test('offline and online events tell the game, in the order they came', (t) => {
  const window = target();
  withGlobals(t, { window });
  const reactor = recordingReactor();
  watchNetwork(reactor);
  for (const type of ['offline', 'online', 'offline']) window.dispatchEvent(event(type));
  assert.deepEqual(reactor.calls, [['setOnline', false], ['setOnline', true], ['setOnline', false]]);
});
