// The module players download, on the site they get: it draws its first frame, starts offline
// after one visit, and ignores ?test (no hook, nothing in the address that stops the game).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { whenControlled, withPhone } from './support/browser.mjs';
import { pixel, near, serveGame, themeColour } from './support/game.mjs';

const game = serveGame('player', { player: true });

const FIRST_FRAME = 'twofold-first-frame';
const firstFrame = (page) => page.waitForFunction((mark) => performance.getEntriesByName(mark).length > 0, FIRST_FRAME);

test("the player's module draws the menu, and ?test installs nothing on it", () =>
  withPhone(game.browser, game.server.origin, async ({ page }) => {
    await page.goto(`${game.server.origin}/?seed=3&offline&test`);
    await firstFrame(page);
    assert.ok(near(await pixel(page, 4, 4), themeColour('clear')), 'the backdrop is drawn');
    assert.equal(await page.evaluate(() => typeof globalThis.twofoldTest), 'undefined', 'no test hook on the player\'s module');
    assert.equal(await page.isVisible('#game'), true);
  }));

test("after one visit the player's module starts with the server stopped and the phone offline", () =>
  withPhone(game.browser, game.server.origin, async ({ page, context }) => {
    await page.goto(`${game.server.origin}/?seed=3`);
    await firstFrame(page);
    await whenControlled(page);
    await game.server.stop();
    await context.setOffline(true);
    await page.reload();
    await firstFrame(page);
    assert.ok(near(await pixel(page, 4, 4), themeColour('clear')), 'the backdrop is drawn offline');
  }));
