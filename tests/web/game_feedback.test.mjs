// What a player sees and feels besides the tiles, through real touches: the first-use line under
// a fresh board until the first stroke, the points of a merge rising from the score, the mark of a
// new best beside the best, and a short buzz on a merge where the browser can vibrate, only while
// the sound is on.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { withPhone } from './support/browser.mjs';
import { board, openGame, runsOfColour, serveGame, sourceColour, tapButton, untilQuiet } from './support/game.mjs';
import { touchScreen } from './support/touch.mjs';

const game = serveGame('feedback');

const SCORE_BOX = sourceColour('assets/theme.h', 'kScoreBox');
const BOARD = sourceColour('assets/theme.h', 'kBoardBackground');

// Whether a pixel of the rectangle (CSS pixels) is of the warm highlight, whole or blended with
// the dark box it lies on (neither the box nor its white digits are warm).
function warmIn(page, { left, right, top, bottom }) {
  return page.evaluate(
    ([left, right, top, bottom]) => {
      const canvas = document.getElementById('game');
      const scale = canvas.width / canvas.getBoundingClientRect().width;
      const [x, y] = [Math.floor(left * scale), Math.floor(top * scale)];
      const data = canvas.getContext('2d').getImageData(x, y, Math.ceil((right - left) * scale), Math.ceil((bottom - top) * scale)).data;
      for (let i = 0; i < data.length; i += 4) if (data[i] > 120 && data[i] - data[i + 2] > 40) return true;
      return false;
    },
    [left, right, top, bottom],
  );
}

// Whether a pixel of the rectangle is dark, as text on the light background is.
function darkIn(page, { left, right, top, bottom }) {
  return page.evaluate(
    ([left, right, top, bottom]) => {
      const canvas = document.getElementById('game');
      const scale = canvas.width / canvas.getBoundingClientRect().width;
      const data = canvas.getContext('2d').getImageData(Math.floor(left * scale), Math.floor(top * scale), Math.ceil((right - left) * scale), Math.ceil((bottom - top) * scale)).data;
      for (let i = 0; i < data.length; i += 4) if (data[i] < 120 && data[i + 1] < 130) return true;
      return false;
    },
    [left, right, top, bottom],
  );
}

// A stroke from the board's middle, then `watch` polled until the game is at rest.
async function strokeWatching(page, touch, [dx, dy], watch) {
  const { width, height } = page.viewportSize();
  const from = { x: width / 2, y: height / 2 + 60 };
  const seen = [];
  const polling = (async () => {
    const until = Date.now() + 1200;
    while (Date.now() < until) seen.push(await watch());
  })();
  await touch.swipe(from, { x: from.x + dx, y: from.y + dy });
  await polling;
  await untilQuiet(page);
  return seen;
}

test('the first-use line, the rising points, the new best and the buzz of a merge', () =>
  withPhone(game.browser, game.server.origin, async (phone) => {
    const { page } = phone;
    await page.addInitScript(() => {
      /** @type {any} */ (window).buzzes = [];
      Navigator.prototype.vibrate = function (milliseconds) {
        /** @type {any} */ (window).buzzes.push(milliseconds);
        return true;
      };
    });
    const touch = await touchScreen(phone);
    await openGame(page, `${game.server.origin}/?seed=3&offline&test`);
    await tapButton(page, touch, 'GamePlayer4x4');
    const { width } = page.viewportSize();

    // The two score boxes along a row below their digits, the board down the gap between
    // its middle columns.
    const boxes = await runsOfColour(page, { y: 96 }, SCORE_BOX);
    assert.equal(boxes.length, 2, `the score and best boxes across y 96, below their digits: ${JSON.stringify(boxes)}`);
    const [score, best] = boxes.map(([left, right]) => ({ left, right, top: 34, bottom: 100 }));
    const face = (await runsOfColour(page, { x: width / 2 }, BOARD)).sort((a, b) => b[1] - b[0] - (a[1] - a[0]))[0];
    const underBoard = { left: 20, right: width - 20, top: face[1] + 4, bottom: face[1] + 40 };

    assert.ok(await darkIn(page, underBoard), 'a fresh board has its first-use line under it');
    assert.equal(await warmIn(page, best), false, 'no new best yet');

    // Strokes until one merges: its points rise from the score and are gone at rest; the best,
    // passed, is marked; the device buzzed once for that stroke.
    const strokes = [[-120, 0], [0, 120], [120, 0], [0, -120]];
    let merged = null;
    for (let i = 0; i < 20 && !merged; i += 1) {
      const before = (await board(page)).board.score;
      const buzzesBefore = await page.evaluate(() => window.buzzes.length);
      const seen = await strokeWatching(page, touch, strokes[i % strokes.length], () => warmIn(page, score));
      if (i === 0) assert.equal(await darkIn(page, underBoard), false, 'the first stroke takes the line away');
      const after = (await board(page)).board.score;
      if (after > before) merged = { seen, buzzes: (await page.evaluate(() => window.buzzes)).slice(buzzesBefore) };
      else assert.equal(await page.evaluate(() => window.buzzes.length), buzzesBefore, 'a stroke without a merge buzzes not');
    }
    assert.ok(merged, 'no merge in 20 strokes');
    assert.ok(merged.seen.includes(true), 'the points rose from the score box');
    assert.equal(await warmIn(page, score), false, 'and are gone once the game is at rest');
    assert.ok(await warmIn(page, best), 'the passed best is marked');
    assert.equal((await board(page)).board.best, String((await board(page)).board.score), 'the best label keeps its digits');
    assert.equal(merged.buzzes.length, 1);
    assert.ok(merged.buzzes[0] > 0 && merged.buzzes[0] <= 30, `a short buzz: ${merged.buzzes[0]} ms`);

    // Muted by a finger: merges buzz no more.
    await tapButton(page, touch, '_StopSoundAll');
    assert.equal((await board(page)).sound, false);
    const buzzes = await page.evaluate(() => window.buzzes.length);
    const scoreBefore = (await board(page)).board.score;
    for (let i = 0; i < 20 && (await board(page)).board.score === scoreBefore; i += 1) {
      await strokeWatching(page, touch, strokes[i % strokes.length], async () => false);
    }
    assert.ok((await board(page)).board.score > scoreBefore, 'another merge');
    assert.equal(await page.evaluate(() => window.buzzes.length), buzzes, 'muted: no buzz');
  }));

test('without vibration in the browser a merge plays on, with nothing said', () =>
  withPhone(game.browser, game.server.origin, async (phone) => {
    const { page } = phone;
    await page.addInitScript(() => {
      delete Navigator.prototype.vibrate;
    });
    const touch = await touchScreen(phone);
    await openGame(page, `${game.server.origin}/?seed=3&offline&test`);
    assert.equal(await page.evaluate(() => typeof navigator.vibrate), 'undefined');
    await tapButton(page, touch, 'GamePlayer4x4');
    const strokes = [[-120, 0], [0, 120], [120, 0], [0, -120]];
    for (let i = 0; i < 20 && (await board(page)).board.score === 0; i += 1) {
      await strokeWatching(page, touch, strokes[i % strokes.length], async () => false);
    }
    assert.ok((await board(page)).board.score > 0, 'a merge');
  }));
