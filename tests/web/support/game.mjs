// The game's own site for the browser tests, and what the tests do on its page: open it with
// ?test, ask for the board, tap the buttons the game reports, read the canvas's pixels.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { access, mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before } from 'node:test';
import { buildSite } from '../../../web/tools/build_site.mjs';
import { launchBrowser } from './browser.mjs';
import { serveSite } from './server.mjs';
import { BUILD_WEB, REPO } from './sites.mjs';

const FIRST_FRAME = 'twofold-first-frame';
const RECORDER = 'problem_recorder.js';

// The real site (page, host, module, font, icons) built into build/web/test-sites/NAME, with the
// module's test variant (it answers ?test) or, with `player`, the module players download. With
// `recorder` the page's first script is tests/web/fixtures/problem_recorder.js, for engines whose
// driver shows no console.
export async function buildGameSite(name, { player = false, recorder = false } = {}) {
  const module = path.join(BUILD_WEB, player ? 'twofold.wasm' : 'twofold-test.wasm');
  await access(module).catch(() => {
    throw new Error(`${module} is missing: scripts/wasm.sh builds it`);
  });
  const root = path.join(BUILD_WEB, 'test-sites', name);
  const site = { out: root, module, fontDir: path.join(BUILD_WEB, 'font'), iconsDir: path.join(BUILD_WEB, 'icons') };
  if (recorder) Object.assign(site, await recordingPage(name));
  const stamp = await buildSite(site);
  return { root, ...stamp };
}

// The page with the recorder as its first script, right after the policy, which covers it too.
async function recordingPage(name) {
  const html = await readFile(path.join(REPO, 'web', 'index.html'), 'utf8');
  const policy = /<meta http-equiv="Content-Security-Policy"[^>]*>\n/.exec(html);
  if (!policy) throw new Error('web/index.html declares no policy to put the recorder after');
  const at = policy.index + policy[0].length;
  const page = path.join(BUILD_WEB, 'test-sites', `${name}.index.html`);
  await mkdir(path.dirname(page), { recursive: true });
  await writeFile(page, `${html.slice(0, at)}  <script src="${RECORDER}"></script>\n${html.slice(at)}`);
  return { replace: { 'index.html': page }, add: { [RECORDER]: path.join(REPO, 'tests', 'web', 'fixtures', RECORDER) } };
}

// For one test file: builds the game's site under `name`, serves it on loopback and starts the
// browser (`launch`, Chromium unless said otherwise) before its first test, and stops both after
// its last. The fields are filled in by then.
export function serveGame(name, { player = false, launch = launchBrowser, recorder = false } = {}) {
  const game = { site: null, server: null, browser: null };
  before(async () => {
    game.site = await buildGameSite(name, { player, recorder });
    game.server = await serveSite(game.site.root);
    game.browser = await launch();
  });
  after(async () => {
    await game.browser?.close();
    await game.server?.stop();
  });
  return game;
}

// Waits for the page's first drawn frame and its test queries.
export function whenStarted(page) {
  return page.waitForFunction((mark) => performance.getEntriesByName(mark).length > 0 && globalThis.twofoldTest, FIRST_FRAME);
}

export async function openGame(page, url) {
  await page.goto(url);
  await whenStarted(page);
}

export const board = (page) => page.evaluate(() => globalThis.twofoldTest.board());

const frameState = (page) => page.evaluate(() => [globalThis.twofoldTest.frames(), globalThis.twofoldTest.frameDue()]);

// Waits until the game is at rest: no frame has run for `quietMs` and none is asked for (the game
// sleeps until input), at most `timeout`. With `after`, a count of frames read before input was
// sent, first until a frame after those has run: the input may still be on its way to the page,
// and a busy machine can hold a frame back for longer than `quietMs`.
export async function untilQuiet(page, { quietMs = 300, timeout = 10000, after } = {}) {
  const deadline = Date.now() + timeout;
  let [frames, due] = await frameState(page);
  let since = Date.now();
  while (Date.now() - since < quietMs || due || (after !== undefined && frames <= after)) {
    if (Date.now() > deadline) throw new Error(after !== undefined && frames <= after ? `no frame ran within ${timeout} ms of the input` : `frames still ran after ${timeout} ms`);
    await new Promise((resolve) => setTimeout(resolve, 50));
    const [now, dueNow] = await frameState(page);
    due = dueNow;
    if (now !== frames) {
      frames = now;
      since = Date.now();
    }
  }
}

// Taps the button bound to `operation` where the game says a tap reaches it, and waits for the
// game to settle.
export async function tapButton(page, touch, operation) {
  const point = (await board(page)).buttons[operation];
  if (!point) throw new Error(`no ${operation} button on the picture: ${JSON.stringify((await board(page)).buttons)}`);
  const [after] = await frameState(page);
  await touch.tap(...point);
  await untilQuiet(page, { after });
}

// A finger stroke of (dx, dy) CSS pixels from the middle of the screen, then the game at rest.
export async function stroke(page, touch, dx, dy) {
  const { width, height } = page.viewportSize();
  const from = { x: width / 2, y: height / 2 + 60 };
  const [after] = await frameState(page);
  await touch.swipe(from, { x: from.x + dx, y: from.y + dy });
  await untilQuiet(page, { after });
}

// A reload, then play: the menu's 4 x 4 board and two strokes, which must move its tiles.
export async function reloadAndPlay(page, touch) {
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
}

// Opens `url`, plays ten strokes on its 3 x 3 board and gives back the best they reached, which
// the site's storage must hold.
export async function playToAStoredBest(page, touch, url) {
  await openGame(page, url);
  await tapButton(page, touch, 'GamePlayer3x3');
  for (let i = 0; i < 10; i += 1) await stroke(page, touch, i % 2 === 0 ? -120 : 0, i % 2 === 0 ? 0 : -120);
  const best = (await board(page)).board.best;
  assert.ok(Number(best) > 0, `a best of ${best} after ten strokes`);
  assert.equal(await page.evaluate(() => localStorage.getItem('HighScore3x3')), best);
  return best;
}

// The canvas's colour at CSS point (x, y), as [r, g, b].
export function pixel(page, x, y) {
  return page.evaluate(([x, y]) => {
    const canvas = document.getElementById('game');
    const scale = canvas.width / canvas.getBoundingClientRect().width;
    const data = canvas.getContext('2d').getImageData(Math.floor(x * scale), Math.floor(y * scale), 1, 1).data;
    return [data[0], data[1], data[2]];
  }, [x, y]);
}

export function near(colour, expected, tolerance = 3) {
  return colour.every((channel, i) => Math.abs(channel - expected[i]) <= tolerance);
}

// A colour the game's sources name, `name{r, g, b...}` in `file` (under src/), as [r, g, b].
export function sourceColour(file, name) {
  const text = readFileSync(path.join(REPO, 'src', file), 'utf8');
  const match = new RegExp(`${name}\\{(\\d+), (\\d+), (\\d+)`).exec(text);
  if (!match) throw new Error(`src/${file} names no colour ${name}`);
  return match.slice(1).map(Number);
}

// A colour of the light palette (the page's own until it follows a dark system theme), by its
// field in src/assets/theme.h, as [r, g, b].
export function themeColour(field) {
  const text = readFileSync(path.join(REPO, 'src', 'assets', 'theme.h'), 'utf8');
  const light = /kLight\{([^;]*)\};/.exec(text);
  const match = light && new RegExp(`\\.${field} = \\{(\\d+), (\\d+), (\\d+)`).exec(light[1]);
  if (!match) throw new Error(`src/assets/theme.h: the light palette names no colour ${field}`);
  return match.slice(1).map(Number);
}

// The stretches of `colour` along a line of the canvas, as [from, to] in CSS pixels: down the
// column at CSS x (`{ x }`) or across the row at CSS y (`{ y }`).
export function runsOfColour(page, line, colour) {
  return page.evaluate(
    ([line, colour]) => {
      const canvas = document.getElementById('game');
      const scale = canvas.width / canvas.getBoundingClientRect().width;
      const down = line.x !== undefined;
      const length = down ? canvas.height : canvas.width;
      const at = Math.floor((down ? line.x : line.y) * scale);
      const data = canvas.getContext('2d').getImageData(down ? at : 0, down ? 0 : at, down ? 1 : length, down ? length : 1).data;
      const runs = [];
      let start = -1;
      for (let i = 0; i <= length; i += 1) {
        const inside = i < length && [0, 1, 2].every((c) => Math.abs(data[i * 4 + c] - colour[c]) <= 3);
        if (inside && start < 0) start = i;
        if (!inside && start >= 0) {
          runs.push([start / scale, i / scale]);
          start = -1;
        }
      }
      return runs;
    },
    [line, colour],
  );
}
