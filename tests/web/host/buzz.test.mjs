// The buzz the module asks for reaches navigator.vibrate where there is one, and nothing breaks
// where there is none.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { deviceBuzz } from '../../../web/host/buzz.js';
import { HostMisuse } from '../../../web/host/host_check.js';
import { pageImports } from '../../../web/host/imports.js';
import { Buzz } from '../../../web/host/page_interface.js';

test('a buzz calls the navigator\'s vibrate with its milliseconds, as a method of the navigator', () => {
  const calls = [];
  const navigatorLike = {
    vibrate(milliseconds) {
      calls.push([this, milliseconds]);
      return false;
    },
  };
  const buzz = deviceBuzz(navigatorLike);
  assert.equal(typeof buzz, 'function');
  buzz(15);
  assert.deepEqual(calls, [[navigatorLike, 15]]);
});

test('without vibrate there is no buzz, and the import the module calls does nothing', () => {
  assert.equal(deviceBuzz({}), undefined);
  assert.equal(deviceBuzz({ vibrate: 'not a function' }), undefined);
  const { imports } = pageImports({ storage: { read: () => null, write: () => true }, speaker: {}, log: {}, clock: () => 0, buzz: deviceBuzz({}) });
  assert.doesNotThrow(() => imports.twofold.buzz(15));
});

test('the import hands the module\'s milliseconds to the page\'s buzz, and a buzz past the longest is misuse', () => {
  const heard = [];
  const { imports } = pageImports({ storage: { read: () => null, write: () => true }, speaker: {}, log: {}, clock: () => 0, buzz: (ms) => heard.push(ms) });
  imports.twofold.buzz(15);
  imports.twofold.buzz(Buzz.LONGEST_MS);
  assert.deepEqual(heard, [15, Buzz.LONGEST_MS]);
  for (const wrong of [0, Buzz.LONGEST_MS + 1, 1.5]) assert.throws(() => imports.twofold.buzz(wrong), HostMisuse);
  assert.deepEqual(heard, [15, Buzz.LONGEST_MS]);
});
