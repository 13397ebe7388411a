// The game's page asks for all its modules at once; after one visit it loads and plays with the
// server stopped and the phone offline, and its offline copy repairs itself.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { whenControlled, withPhone } from './support/browser.mjs';
import { serveSite } from './support/server.mjs';
import { buildGameSite, serveGame, openGame, reloadAndPlay, whenStarted } from './support/game.mjs';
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
        entries: [...document.querySelectorAll('script[src]')].map((script) => site(script.src)),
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
    await whenControlled(page);
    await game.server.stop();
    await context.setOffline(true);

    await reloadAndPlay(page, touch);
  }));

// Waits until the worker has cached the site and controls the page.
// Replaces the offline copy of `file` with damaged bytes, as a disk fault would; gives back the
// copy's text afterwards with `read`.
const damage = (page, file) =>
  page.evaluate(async (file) => {
    const cache = await caches.open((await caches.keys())[0]);
    const url = new URL(file, location.href).href;
    const kept = await cache.match(url);
    await cache.put(url, new Response('damaged', { headers: kept.headers }));
  }, file);
const cachedText = (page, file) =>
  page.evaluate(async (file) => {
    const cache = await caches.open((await caches.keys())[0]);
    return (await cache.match(new URL(file, location.href).href))?.text() ?? null;
  }, file);

describe('a damaged file in the offline copy is fetched again, and the game starts', () => {
  // The first test stops the file's own server: these have one of their own.
  let server;
  before(async () => {
    server = await serveSite((await buildGameSite('damaged-copy')).root);
  });
  after(() => server.stop());
  for (const file of ['main.js', 'host/painter.js', 'twofold.wasm', 'style.css']) {
    test(file, () =>
      withPhone(game.browser, server.origin, async ({ page }) => {
        await openGame(page, `${server.origin}/?seed=9&test`);
        await whenControlled(page);
        await damage(page, file);
        await openGame(page, `${server.origin}/?seed=9&test`);
        assert.equal(await page.$('#fatal'), null);
        assert.notEqual(await cachedText(page, file), 'damaged', 'the offline copy was repaired');
      }));
  }
});

test('offline, a damaged main.js gives the fatal message, which says a start with the network repairs it; its Reload does', async () => {
  const site = await buildGameSite('offline-repair');
  let server = await serveSite(site.root);
  const { port, origin } = server;
  try {
    await withPhone(game.browser, origin, async (phone) => {
      const { page, context } = phone;
      phone.expectProblem(/console error: twofold: the game stopped: a file of the game did not load: .*main\.js/);
      phone.expectProblem(/console error: Failed to load resource/);
      await openGame(page, `${origin}/?seed=9&test`);
      await whenControlled(page);
      await damage(page, 'main.js');
      await server.stop();
      await context.setOffline(true);

      await page.reload();
      await page.waitForSelector('#fatal button');
      assert.equal(await page.textContent('#fatal .offline'), 'Start it once with the network on to repair it.');

      server = await serveSite(site.root, { port });
      await context.setOffline(false);
      await Promise.all([page.waitForEvent('load'), page.click('#fatal button')]);
      await whenStarted(page);
      assert.notEqual(await cachedText(page, 'main.js'), 'damaged');
    });
  } finally {
    await server.stop();
  }
});
