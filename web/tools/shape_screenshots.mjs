// @ts-check
// Screenshots of the game on the five screen shapes docs/phone_figures.md measures: the menu, a
// 4x4 board some strokes into a game, and a 3x3 game played by finger to its end, each in Debian's
// Chromium as a touch phone of that size and density, written as docs/screens/<shape>-<scene>.png.
//   node web/tools/shape_screenshots.mjs [--site DIR] [--out DIR]
// Without --site it builds the site with the module's test variant, which answers ?test, under
// build/web/test-sites/ (scripts/wasm.sh builds the module).
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { launchBrowser, openPhone } from '../../tests/web/support/browser.mjs';
import { board, buildGameSite, openGame, stroke, tapButton, untilQuiet } from '../../tests/web/support/game.mjs';
import { serveSite } from '../../tests/web/support/server.mjs';
import { REPO } from '../../tests/web/support/sites.mjs';
import { touchScreen } from '../../tests/web/support/touch.mjs';

const { values } = parseArgs({
  options: {
    site: { type: 'string' },
    out: { type: 'string', default: path.join(REPO, 'docs', 'screens') },
  },
  strict: true,
});

const SHAPES = [
  { width: 390, height: 844, deviceScaleFactor: 3 },
  { width: 360, height: 640, deviceScaleFactor: 2 },
  { width: 412, height: 915, deviceScaleFactor: 2.625 },
  { width: 820, height: 1180, deviceScaleFactor: 2 },
  { width: 844, height: 390, deviceScaleFactor: 3 },
];

await mkdir(values.out, { recursive: true });
const server = await serveSite(values.site ?? (await buildGameSite('screenshots')).root);
const browser = await launchBrowser();
try {
  for (const { width, height, deviceScaleFactor } of SHAPES) {
    const name = (/** @type {string} */ scene) => path.join(values.out, `${width}x${height}-${scene}.png`);
    const phone = await openPhone(browser, server.origin, { device: { viewport: { width, height }, deviceScaleFactor } });
    const { page } = phone;
    const touch = await touchScreen(phone);
    // The banner comes a moment after the start.
    await openGame(page, `${server.origin}/?seed=2024&test`);
    await page.waitForTimeout(1700);
    await untilQuiet(page);
    await page.screenshot({ path: name('menu') });

    await tapButton(page, touch, 'GamePlayer4x4');
    for (const [dx, dy] of [[-140, 0], [0, 140], [-140, 0], [0, -140], [-140, 0], [0, 140], [140, 0], [0, 140]]) {
      await stroke(page, touch, dx, dy);
    }
    await page.screenshot({ path: name('board') });

    await openGame(page, `${server.origin}/?seed=1&test`);
    await page.waitForTimeout(1700);
    await tapButton(page, touch, 'GamePlayer3x3');
    const strokes = [[-120, 0], [0, 120], [120, 0], [0, 120]];
    let report = await board(page);
    for (let i = 0; i < 240 && report.board.state !== 'GameOver'; i += 1) {
      await stroke(page, touch, ...strokes[i % strokes.length]);
      report = await board(page);
    }
    if (report.board.state !== 'GameOver') throw new Error(`${width}x${height}: no game over in 240 strokes`);
    await untilQuiet(page);
    await page.screenshot({ path: name('gameover') });
    const { unexpected } = await phone.close();
    if (unexpected.length > 0) throw new Error(`the page did what a player must never see:\n  ${unexpected.join('\n  ')}`);
    console.log(`wrote ${name('{menu,board,gameover}')}`);
  }
} finally {
  await browser.close();
  await server.stop();
}
