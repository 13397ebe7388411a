// @ts-check
// Makes the README's phone screenshot, docs/phone.png: the built site in Debian's Chromium as a
// 390x844 touch phone at device scale 3, a 4x4 board some finger strokes into a game.
//   node web/tools/phone_screenshot.mjs [--site DIR] [--out FILE]
// DIR defaults to build/web/site (scripts/web.sh --build --test-variant makes it: the page is
// asked for the board through ?test, which only the module's test variant answers).
import path from 'node:path';
import { parseArgs } from 'node:util';
import { launchBrowser, openPhone } from '../../tests/web/support/browser.mjs';
import { openGame, stroke, tapButton, untilQuiet } from '../../tests/web/support/game.mjs';
import { serveSite } from '../../tests/web/support/server.mjs';
import { REPO } from '../../tests/web/support/sites.mjs';
import { touchScreen } from '../../tests/web/support/touch.mjs';

const { values } = parseArgs({
  options: {
    site: { type: 'string', default: path.join(REPO, 'build', 'web', 'site') },
    out: { type: 'string', default: path.join(REPO, 'docs', 'phone.png') },
  },
  strict: true,
});

const server = await serveSite(values.site);
const browser = await launchBrowser();
try {
  const phone = await openPhone(browser, server.origin);
  const touch = await touchScreen(phone);
  await openGame(phone.page, `${server.origin}/?seed=2024&test`);
  // The banner comes a moment after the start.
  await phone.page.waitForTimeout(1700);
  await tapButton(phone.page, touch, 'GamePlayer4x4');
  for (const [dx, dy] of [[-140, 0], [0, 140], [-140, 0], [0, -140], [-140, 0], [0, 140], [140, 0], [0, 140], [-140, 0], [0, 140], [-140, 0], [0, -140]]) {
    await stroke(phone.page, touch, dx, dy);
  }
  await untilQuiet(phone.page);
  await phone.page.screenshot({ path: values.out });
  const { unexpected } = await phone.close();
  if (unexpected.length > 0) throw new Error(`the page did what a player must never see:\n  ${unexpected.join('\n  ')}`);
  console.log(`wrote ${values.out}`);
} finally {
  await browser.close();
  await server.stop();
}
