// The host's misuse checks: on in node, a HostMisuse with the message when a check fails, the
// message made only then, and nothing at all when they are off (a player's page).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { hostCheck, hostChecksOn, HostMisuse, isFiniteNumber, setHostChecks } from '../../../web/host/host_check.js';

test('on in node: a failed check throws HostMisuse with its message, a check that holds makes none', () => {
  assert.equal(hostChecksOn(), true);
  assert.throws(() => hostCheck(false, () => 'the game was started twice'), (error) => error instanceof HostMisuse && error.name === 'HostMisuse' && error.message === 'the game was started twice');
  hostCheck(true, () => assert.fail('the message of a check that holds is never made'));
});

test('off, no check throws or makes its message', (t) => {
  setHostChecks(false);
  t.after(() => setHostChecks(true));
  assert.equal(hostChecksOn(), false);
  hostCheck(false, () => assert.fail('no message while the checks are off'));
});

test('finite numbers are numbers that are neither NaN nor infinite', () => {
  const cases = [[0, true], [-2.5, true], [Number.NaN, false], [Infinity, false], ['1', false], [1n, false], [undefined, false]];
  for (const [value, finite] of cases) assert.equal(isFiniteNumber(value), finite, String(value));
});
