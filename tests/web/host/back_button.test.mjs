// Escape and the phone's Back through one guard entry in a session history of entries, as the
// browser keeps it: what reaches the game, when the guard is pushed, and leaving when it quits.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { BackButton } from '../../../web/host/back_button.js';
import { Input } from '../../../web/host/reactor.js';
import { event, recordingReactor, sessionHistory, target, timers, withGlobals } from '../support/host_fakes.mjs';

function page(t, { guardedAlready = false } = {}) {
  const window = target();
  const history = sessionHistory(window);
  if (guardedAlready) history.pushState({ 'twofold-guard': true });
  const clock = timers();
  withGlobals(t, { window, history, setTimeout: clock.setTimeout, clearTimeout: clock.clearTimeout });
  const reactor = recordingReactor();
  let wakes = 0;
  const back = new BackButton({ reactor, wake: () => (wakes += 1) });
  return { window, history, clock, reactor, back, wakes: () => wakes };
}

const queued = (reactor) => reactor.calls.filter(([name]) => name === 'queue').map(([, kind]) => kind);

test('Escape goes to the game and wakes it; a held key\'s repeats and other keys do not', (t) => {
  const { window, reactor, wakes } = page(t);
  window.dispatchEvent(event('keydown', { key: 'Escape', repeat: false }));
  window.dispatchEvent(event('keydown', { key: 'Escape', repeat: true }));
  window.dispatchEvent(event('keydown', { key: 'Enter', repeat: false }));
  assert.deepEqual(queued(reactor), [Input.ESCAPE]);
  assert.equal(wakes(), 1);
});

test('the guard entry is pushed once, at the first touch or key, not before', (t) => {
  const { window, history, back } = page(t);
  assert.equal(history.length, 1, 'nothing pushed before the player touched the page');
  back.activated();
  back.activated();
  window.dispatchEvent(event('keydown', { key: 'Escape', repeat: false }));
  assert.equal(history.length, 2);
  assert.deepEqual(history.state, { 'twofold-guard': true });
});

test('Back goes to the game once, and after the next frame the guard is back for the next Back', (t) => {
  const { history, reactor, back, wakes } = page(t);
  back.activated();
  history.back();
  assert.deepEqual(queued(reactor), [Input.BACK]);
  assert.equal(wakes(), 1);
  back.afterFrame(false);
  assert.deepEqual(history.state, { 'twofold-guard': true }, 'guarded again');
  back.afterFrame(false);
  assert.equal(history.length, 2, 'pushed once per Back, not once per frame');
  history.back();
  assert.deepEqual(queued(reactor), [Input.BACK, Input.BACK]);
});

test('when the game quits the page goes back past its guard, and a Back meanwhile is the browser\'s', (t) => {
  const { history, reactor, back } = page(t);
  back.activated();
  back.afterFrame(true);
  assert.deepEqual(history.gone, [-2]);
  assert.equal(history.left, true, 'left the page');
  assert.deepEqual(queued(reactor), []);
});

test('quitting on a page that is first in its history leaves it be: a second later Back works as before', (t) => {
  const { history, reactor, back, clock } = page(t);
  back.afterFrame(true);
  assert.deepEqual(history.gone, [-1], 'no guard: one step back');
  back.activated();
  assert.equal(history.length, 1, 'no guard while leaving');
  clock.advance(1000);
  back.activated();
  history.back();
  assert.deepEqual(queued(reactor), [Input.BACK]);
});

test('a page opened again on its guard entry (a reload) knows it is guarded', (t) => {
  const { history, back } = page(t, { guardedAlready: true });
  back.activated();
  assert.equal(history.length, 2, 'no second guard on a reload');
});

test('a page that left and is shown again from the back-forward cache reads its entry afresh', (t) => {
  const { window, history, back } = page(t);
  back.activated();
  back.afterFrame(true);
  // The browser brings the page back onto an entry without the guard.
  history.pushState(null);
  window.dispatchEvent(event('pageshow'));
  back.activated();
  assert.deepEqual(history.state, { 'twofold-guard': true }, 'no longer leaving, and guarded anew');
});
