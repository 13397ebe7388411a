// The site's storage full or turned off, as a browser may have it: the game plays on, and the
// player reads one line at the top of the screen, on the menu and on a board, gone once the
// storage takes the best again.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { withPhone } from './support/browser.mjs';
import { board, near, openGame, pixel, serveGame, sourceColour, untilQuiet } from './support/game.mjs';
import { touchScreen } from './support/touch.mjs';

const game = serveGame('storage');

const NOTICE_FILL = sourceColour('engine/draw/store_notice.cpp', 'kNoticeFill');
const FULL = 'Bests cannot be saved: storage is full';
const OFF = 'Bests cannot be saved: storage is off';
const UNREADABLE = 'Bests cannot be read: storage is off';

// Every fillText of the page since the last call of globalThis.takeText(), which returns them.
function recordText() {
  const fill = CanvasRenderingContext2D.prototype.fillText;
  let drawn = [];
  globalThis.takeText = () => {
    const taken = drawn;
    drawn = [];
    return taken;
  };
  CanvasRenderingContext2D.prototype.fillText = function (text, ...rest) {
    drawn.push(text);
    return fill.call(this, text, ...rest);
  };
}

// localStorage writes throw the quota error while globalThis.storageFull is true, as a full
// storage does.
function fullStorage() {
  const setItem = Storage.prototype.setItem;
  globalThis.storageFull = true;
  Storage.prototype.setItem = function (key, value) {
    if (globalThis.storageFull && this === window.localStorage) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    return setItem.call(this, key, value);
  };
}

// Every access to localStorage throws, as with the site's storage turned off.
function storageTurnedOff() {
  for (const name of ['getItem', 'setItem', 'removeItem', 'clear', 'key']) {
    const original = Storage.prototype[name];
    Storage.prototype[name] = function (...args) {
      if (this === window.localStorage) throw new DOMException('The operation is insecure.', 'SecurityError');
      return original.apply(this, args);
    };
  }
}

const play = (initScripts, body) =>
  withPhone(game.browser, game.server.origin, async (phone) => body(phone, await touchScreen(phone)), { initScripts });

// Whether the notice's strip is on the picture: the top left corner of the screen in its colour.
const stripShown = async (page) => near(await pixel(page, 2, 4), NOTICE_FILL);

// A held best keeps frames coming four times a second for ten seconds, so these wait for the game's
// own report instead of for a quiet page.
async function openBoard(page, touch, operation, scene) {
  await touch.tap(...(await board(page)).buttons[operation]);
  await page.waitForFunction((scene) => globalThis.twofoldTest.board().scene === scene, scene);
}

// Strokes left and up by turns until the board has a best above 0.
async function playToABest(page, touch) {
  const { width, height } = page.viewportSize();
  const from = { x: width / 2, y: height / 2 + 60 };
  for (let i = 0; i < 12 && Number((await board(page)).board.best) === 0; i += 1) {
    await touch.swipe(from, i % 2 === 0 ? { x: from.x - 120, y: from.y } : { x: from.x, y: from.y - 120 });
    // Settled once the game's frame has taken the stroke (the page's frame loop runs first in the
    // next animation frame): the board before it is settled too, and a stroke still on its way
    // when the loop stops would raise the best after it was read.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await page.waitForFunction(() => globalThis.twofoldTest.board().board.settled);
  }
  const best = (await board(page)).board.best;
  assert.ok(Number(best) > 0, `a best of ${best}`);
  return best;
}

// The line at the top of the screen, when the picture drawn since the last look has it.
async function noticeDrawn(page) {
  const drawn = await page.evaluate(() => globalThis.takeText());
  return drawn.filter((text) => text.startsWith('Bests '));
}

test('a full storage: the board says its best cannot be saved, and the line goes once the storage has room', () =>
  play([recordText, fullStorage], async ({ page }, touch) => {
    await openGame(page, `${game.server.origin}/?seed=3&offline&test`);
    await untilQuiet(page);
    assert.deepEqual(await noticeDrawn(page), [], 'a full storage still reads: the menu has nothing to say');
    assert.equal(await stripShown(page), false);

    await openBoard(page, touch, 'GamePlayer3x3', 'Grid3x3');
    await page.waitForFunction(() => globalThis.twofoldTest.board().board.settled);
    assert.deepEqual(await noticeDrawn(page), [FULL]);
    assert.equal(await stripShown(page), true);
    const best = await playToABest(page, touch);
    assert.equal(await stripShown(page), true, 'the line stays while the best waits');
    assert.equal(await page.evaluate(() => localStorage.getItem('HighScore3x3')), null);

    await page.evaluate(() => {
      globalThis.storageFull = false;
    });
    // The held best is tried four times a second in its first ten seconds, then every ten: a slow
    // machine may have played past the quick ones.
    await page.waitForFunction((best) => localStorage.getItem('HighScore3x3') === best, best, { timeout: 15000 });
    await untilQuiet(page);
    assert.equal(await stripShown(page), false, 'the line is gone');
    assert.equal((await board(page)).board.best, best);
  }));

test('storage turned off: the menu says bests cannot be read, a new best on a board that it cannot be saved', () =>
  play([recordText, storageTurnedOff], async ({ page }, touch) => {
    await openGame(page, `${game.server.origin}/?seed=3&offline&test`);
    await untilQuiet(page);
    assert.deepEqual(await noticeDrawn(page), [UNREADABLE]);
    assert.equal(await stripShown(page), true);
    assert.equal((await board(page)).scene, 'MenuGame', 'the game plays on');

    await openBoard(page, touch, 'GamePlayer4x4', 'Grid4x4');
    await untilQuiet(page);
    assert.deepEqual(await noticeDrawn(page), [UNREADABLE], 'a board with no best yet writes nothing: the line stays');
    assert.equal(await stripShown(page), true);
    await playToABest(page, touch);
    await page.waitForTimeout(100);
    assert.deepEqual(await noticeDrawn(page), [OFF], 'the new best cannot be saved');
    assert.equal(await stripShown(page), true);
  }));
