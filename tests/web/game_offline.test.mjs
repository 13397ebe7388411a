// The game's page asks for all its modules at once, and after one visit it loads and plays with the
// server stopped and the phone offline.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { withPhone } from './support/browser.mjs';
import { board, serveGame, openGame, stroke, tapButton, untilQuiet, whenStarted } from './support/game.mjs';
import { touchScreen } from './support/touch.mjs';

const game = serveGame('offline-play');

test('every module the game loads is named in a modulepreload of its page, so none waits on the one importing it', () =>
  withPhone(game.browser, game.server.origin, async ({ page }) => {
    await openGame(page, `${game.server.origin}/?seed=9&test`);
    const { loaded, preloaded, entries } = await page.evaluate(() => {
      const site = (href) => new URL(href, location.href).pathname.slice(1);
      return {
        loaded: performance.getEntriesByType('resource').map((entry) => site(entry.name)).filter((file) => file.endsWith('.js')),
        preloaded: [...document.querySelectorAll('link[rel=modulepreload]')].map((link) => site(link.href)),
        entries: [...document.querySelectorAll('script[type=module]')].map((script) => site(script.src)),
      };
    });
    assert.ok(loaded.includes('host/reactor.js'), loaded.join(' '));
    assert.deepEqual(loaded.filter((file) => !preloaded.includes(file) && !entries.includes(file) && file !== 'sw.js'), []);
  }));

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
