// The page's copies of the game's buttons, as the access lists of frames shape them: named and
// placed in reading order, focus following the game's into and out of a panel, a focus or an
// activation sent to the game as a record, the interstitial a dialog whose close takes the focus,
// said texts in the live region once each, the board's read-out as the description.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { AccessLayer } from '../../../web/host/access_layer.js';
import { Input } from '../../../web/host/reactor.js';
import { fakeDocument, recordingReactor } from '../support/host_fakes.mjs';

const BAR = ['Home', 'Restart', 'Undo', 'Mute'].map((caption, i) => ({ x: 10 + i * 90, y: 40, w: 80, h: 50, caption }));
const PANEL = ['Leave', 'Stay'].map((caption, i) => ({ x: 60 + i * 150, y: 400, w: 120, h: 50, caption }));
const access = (fields) => ({ buttons: BAR, focused: -1, said: '', readOut: '', dialog: '', ...fields });

function page() {
  const document = fakeDocument();
  const make = () => {
    const element = document.createElement('div');
    document.body.append(element);
    return element;
  };
  const parts = { layer: make(), said: make(), readOut: make() };
  const reactor = recordingReactor();
  const heard = { wakes: 0 };
  const layer = new AccessLayer({ ...parts, reactor, wake: () => (heard.wakes += 1), origin: () => ({ left: 5, top: 7 }) });
  const names = () => layer.buttons.map((button) => button.textContent);
  const focused = () => layer.buttons.indexOf(document.activeElement);
  return { document, ...parts, reactor, heard, layer, names, focused };
}

test('each shown button gets a copy named by its caption, placed over it, in reading order', () => {
  const { layer, names } = page();
  layer.apply(access());
  assert.deepEqual(names(), ['Home', 'Restart', 'Undo', 'Mute']);
  const style = layer.buttons[1].style;
  assert.deepEqual([style.left, style.top, style.width, style.height], ['105px', '47px', '80px', '50px'], 'in page pixels, from the canvas\'s corner');
  assert.equal(layer.buttons[0].type, 'button');
  layer.apply(access({ buttons: PANEL }));
  assert.deepEqual(names(), ['Leave', 'Stay'], 'the buttons under the backdrop left');
  assert.equal(layer.layer.children.length, 2);
});

test('a copy taking the focus, or activated, reaches the game as a record with its place', () => {
  const { layer, reactor, heard } = page();
  layer.apply(access());
  layer.buttons[2].focus();
  layer.buttons[2].click();
  assert.deepEqual(reactor.calls, [['queue', Input.FOCUS, 2], ['queue', Input.PRESS, 2]]);
  assert.equal(heard.wakes, 2);
  assert.equal(layer.engaged, true);
});

test('the focus follows the game\'s once the keyboard is on the layer: into a panel and back', () => {
  const { layer, reactor, focused } = page();
  layer.apply(access());
  assert.equal(focused(), -1, 'a player who only touches gets no focus moved');
  layer.apply(access({ focused: 0 }));
  assert.equal(focused(), -1, 'nor when the game\'s ring moves while the focus is elsewhere on the page');
  layer.buttons[3].focus();
  reactor.calls.length = 0;
  layer.apply(access({ buttons: PANEL, focused: 0 }));
  assert.equal(focused(), 0, 'into the panel');
  layer.apply(access({ focused: 3 }));
  assert.equal(focused(), 3, 'back to the button that opened it');
  assert.deepEqual(reactor.calls, [], 'the layer\'s own moves are not sent back');
});

test('the interstitial is a dialog named by its title whose close button takes the focus', () => {
  const { layer, focused, reactor, names } = page();
  layer.apply(access());
  layer.apply(access({ buttons: [{ x: 100, y: 600, w: 200, h: 70, caption: 'Close' }], dialog: 'Advertisement' }));
  assert.equal(layer.layer.getAttribute('role'), 'dialog');
  assert.equal(layer.layer.getAttribute('aria-label'), 'Advertisement');
  assert.equal(layer.layer.getAttribute('aria-modal'), 'true');
  assert.deepEqual(names(), ['Close']);
  assert.equal(focused(), 0);
  assert.deepEqual(reactor.calls, [], 'the game draws no ring on it, and is not told');
  layer.buttons[0].click();
  assert.deepEqual(reactor.calls, [['queue', Input.PRESS, 0]]);
  layer.apply(access({ focused: 1 }));
  assert.equal(layer.layer.getAttribute('role'), null);
  assert.equal(focused(), 1, 'the focus goes back to the game\'s');
});

test('what the game says is put in the live region once each time, and the read-out is kept', () => {
  const { layer, said, readOut } = page();
  layer.apply(access({ said: 'No move.', readOut: 'Row 1: 2, empty.' }));
  const first = said.firstElementChild;
  assert.equal(said.textContent, 'No move.');
  assert.equal(readOut.textContent, 'Row 1: 2, empty.');
  layer.apply(access({ said: 'No move.' }));
  assert.notEqual(said.firstElementChild, first, 'the same words again are a new line, said again');
  layer.apply(access());
  assert.equal(said.textContent, 'No move.', 'nothing new said: the region keeps its line');
  assert.equal(readOut.textContent, '', 'no board: no read-out');
});
