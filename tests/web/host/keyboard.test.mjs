// The game's keys as the browser dispatches keydown events, and the key records that reach the
// game: one per press (no repeats), none for the browser's shortcuts, Enter and Space left to the
// focused copy of a button, which presses it by its click.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { gameKeyOf, watchKeys } from '../../../web/host/keyboard.js';
import { GameKey } from '../../../web/host/page_interface.js';
import { Input } from '../../../web/host/reactor.js';
import { event, recordingReactor, target } from '../support/host_fakes.mjs';

const plain = { altKey: false, metaKey: false, ctrlKey: false, shiftKey: false, repeat: false };

test('each game key and what it asks for', () => {
  const cases = [
    [['ArrowLeft', 'a', 'A'], GameKey.SWIPE_LEFT],
    [['ArrowRight', 'd', 'D'], GameKey.SWIPE_RIGHT],
    [['ArrowUp', 'w', 'W'], GameKey.SWIPE_UP],
    [['ArrowDown', 's', 'S'], GameKey.SWIPE_DOWN],
    [['u', 'z', 'U'], GameKey.UNDO],
    [['m'], GameKey.SOUND],
    [['b'], GameKey.READ_BOARD],
    [['Enter', ' '], GameKey.PRESS_FOCUSED],
    [['Tab', 'Escape', 'x', 'F5', 'Shift'], undefined],
  ];
  for (const [keys, wanted] of cases) {
    for (const key of keys) assert.equal(gameKeyOf({ ...plain, key }), wanted, key);
  }
  assert.equal(gameKeyOf({ ...plain, key: 'z', ctrlKey: true }), GameKey.UNDO, 'Ctrl+Z undoes');
  for (const held of [{ ctrlKey: true }, { altKey: true }, { metaKey: true }]) {
    assert.equal(gameKeyOf({ ...plain, key: 'ArrowLeft', ...held }), undefined, JSON.stringify(held));
  }
  assert.equal(gameKeyOf({ ...plain, key: 'z', altKey: true }), undefined);
});

function keyboard(onButton = false) {
  const window = target();
  const reactor = recordingReactor();
  const heard = { wakes: 0 };
  watchKeys(window, { reactor, wake: () => (heard.wakes += 1), onButton: () => onButton });
  const press = (key, fields = {}) => {
    const made = event('keydown', { ...plain, key, ...fields });
    window.dispatchEvent(made);
    return made;
  };
  return { reactor, heard, press };
}

test('a game key goes to the game as a key record, once per press, its default stopped', () => {
  const { reactor, heard, press } = keyboard();
  assert.equal(press('ArrowLeft').defaultPrevented, true, 'arrows would scroll');
  press('ArrowLeft', { repeat: true });
  press('z', { ctrlKey: true });
  press(' ');
  assert.equal(press('Tab').defaultPrevented, false, 'Tab is the browser\'s');
  press('r', { ctrlKey: true });
  assert.deepEqual(reactor.calls, [['queue', Input.KEY, GameKey.SWIPE_LEFT], ['queue', Input.KEY, GameKey.UNDO], ['queue', Input.KEY, GameKey.PRESS_FOCUSED]]);
  assert.equal(heard.wakes, 3);
});

test('Enter and Space on a copy of a button are left to it, so its click presses it once', () => {
  const { reactor, press } = keyboard(true);
  assert.equal(press('Enter').defaultPrevented, false);
  assert.equal(press(' ').defaultPrevented, false);
  press('ArrowUp');
  assert.deepEqual(reactor.calls, [['queue', Input.KEY, GameKey.SWIPE_UP]]);
});
