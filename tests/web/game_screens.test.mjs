// The game on other screens than the upright phone, and at rest: a phone on its side and a tall
// phone keep the interface on screen with the banner along the whole bottom edge; a game at rest
// asks for no animation frame.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPhone } from './support/browser.mjs';
import { board, buildGameSite, near, openGame, pixel, sourceColour, stroke, tapButton, untilQuiet } from './support/game.mjs';
import { serveSite } from './support/server.mjs';
import { touchScreen } from './support/touch.mjs';

let server;
let browser;

before(async () => {
  server = await serveSite((await buildGameSite('screens')).root);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

const BANNER = sourceColour('platform/draw/ad_drawing.cpp', 'kBannerFill');

// Counts the animation frames the page asks for.
function countAnimationFrames() {
  let requests = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    requests += 1;
    return request(callback);
  };
  globalThis.animationFrameRequests = () => requests;
}

describe('other screens', () => {
  for (const [name, viewport] of [
    ['a phone on its side', { width: 844, height: 390 }],
    ['a tall phone', { width: 360, height: 800 }],
  ]) {
    test(name, () =>
      withPhone(browser, server.origin, async (phone) => {
        const { page } = phone;
        await page.setViewportSize(viewport);
        const touch = await touchScreen(phone);
        await openGame(page, `${server.origin}/?seed=6&test`);
        // The banner loads a moment after the start.
        await page.waitForTimeout(1700);
        await untilQuiet(page);
        for (const x of [1, viewport.width / 2, viewport.width - 2]) {
          assert.ok(near(await pixel(page, x, viewport.height - 3), BANNER), `the banner at (${x}, the bottom edge)`);
        }
        await tapButton(page, touch, 'GamePlayer4x4');
        const opened = await board(page);
        assert.equal(opened.scene, 'Grid4x4');
        for (const [operation, [x, y]] of Object.entries(opened.buttons)) {
          assert.ok(x > 0 && x < viewport.width && y > 0 && y < viewport.height, `${operation} at (${x}, ${y}) is on screen`);
        }
        const before = opened.board.rows;
        await stroke(page, touch, -Math.min(140, viewport.width / 4), 0);
        await stroke(page, touch, 0, -Math.min(140, viewport.height / 4));
        assert.notDeepEqual((await board(page)).board.rows, before, 'strokes play');
      }));
  }
});

test('turned on its side and back, the phone redraws the whole picture at the new size', () =>
  withPhone(browser, server.origin, async (phone) => {
    const { page } = phone;
    const touch = await touchScreen(phone);
    await openGame(page, `${server.origin}/?seed=6&offline&test`);
    await tapButton(page, touch, 'GamePlayer3x3');
    const board3x3 = sourceColour('assets/theme.h', 'kBoardBackground');
    for (const viewport of [{ width: 844, height: 390 }, { width: 390, height: 844 }]) {
      await page.setViewportSize(viewport);
      await untilQuiet(page);
      const size = await page.evaluate(() => [document.getElementById('game').width, document.getElementById('game').height]);
      assert.deepEqual(size, [viewport.width * 3, viewport.height * 3], 'the backing store at CSS size times the density');
      const column = await page.evaluate(() => {
        const canvas = document.getElementById('game');
        const data = canvas.getContext('2d').getImageData(Math.floor(canvas.width / 2), 0, 1, canvas.height).data;
        return Array.from({ length: canvas.height }, (_, y) => [data[y * 4], data[y * 4 + 1], data[y * 4 + 2]]);
      });
      assert.ok(column.some((colour) => near(colour, board3x3)), `the board is drawn at ${viewport.width} x ${viewport.height}`);
    }
  }));

test('a game at rest asks for no animation frame, on the menu or on a board', () =>
  withPhone(
    browser,
    server.origin,
    async (phone) => {
      const { page } = phone;
      const touch = await touchScreen(phone);
      await openGame(page, `${server.origin}/?seed=6&test`);
      await page.waitForTimeout(1700);
      await untilQuiet(page);
      const requests = () => page.evaluate(() => globalThis.animationFrameRequests());
      let before = await requests();
      await page.waitForTimeout(1500);
      assert.equal(await requests(), before, 'on the menu');

      await tapButton(page, touch, 'GamePlayer4x4');
      await stroke(page, touch, -140, 0);
      before = await requests();
      await page.waitForTimeout(1500);
      assert.equal(await requests(), before, 'on a board waiting for a stroke');
      await stroke(page, touch, 0, -140);
      assert.ok((await requests()) > before, 'a stroke wakes it');
    },
    { initScripts: [countAnimationFrames] },
  ));
