// After one visit the game loads and plays with the server stopped and the phone offline.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { withPhone } from './support/browser.mjs';
import { board, serveGame, openGame, stroke, tapButton, untilQuiet, whenStarted } from './support/game.mjs';
import { touchScreen } from './support/touch.mjs';

const game = serveGame('offline-play');

test('with the server stopped and the phone offline, a reload loads the game and plays it', () =>
  withPhone(game.browser, game.server.origin, async (phone) => {
    const { page, context } = phone;
    const touch = await touchScreen(phone);
    await openGame(page, `${game.server.origin}/?seed=9&test`);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
      }
    });
    await game.server.stop();
    await context.setOffline(true);

    await page.reload();
    await whenStarted(page);
    await untilQuiet(page);
    await tapButton(page, touch, 'GamePlayer4x4');
    const before = (await board(page)).board.rows;
    await stroke(page, touch, -140, 0);
    await stroke(page, touch, 0, -140);
    const played = await board(page);
    assert.equal(played.scene, 'Grid4x4');
    assert.notDeepEqual(played.board.rows, before, 'the strokes moved the tiles');
  }));
