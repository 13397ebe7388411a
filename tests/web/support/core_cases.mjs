// What the game must do in every engine a phone runs (Blink, Gecko, WebKit), each case a
// function of a phone of that engine ({ page, touch, ... }, see support/gecko.mjs and
// support/webkit.mjs) and the game the test file serves (support/game.mjs's serveGame). Every
// case also fails on a console error, an uncaught exception or a policy violation (checkPhone).
import assert from 'node:assert/strict';
import { commandLineBoards, strokeName } from './command_line.mjs';
import { board, near, openGame, pixel, playToAStoredBest, reloadAndPlay, stroke, tapButton, themeColour, untilQuiet, whenStarted } from './game.mjs';
import { serveSite } from './server.mjs';

export async function menuTapAndStrokes({ page, touch }, game) {
  await openGame(page, `${game.server.origin}/?seed=11&offline&test`);
  await untilQuiet(page);
  const menu = await board(page);
  assert.equal(menu.scene, 'MenuGame');
  const button = themeColour('confirmButton');
  for (const operation of ['GamePlayer3x3', 'GamePlayer3x4', 'GamePlayer4x3', 'GamePlayer4x4']) {
    const [x, y] = menu.buttons[operation];
    // Beside the caption in the middle: the button's face.
    assert.ok(near(await pixel(page, x - 100, y), button), `${operation} is drawn at (${x}, ${y})`);
  }
  assert.ok(near(await pixel(page, 4, 4), themeColour('clear')), 'the backdrop reaches the corner');

  await tapButton(page, touch, 'GamePlayer4x4');
  const opened = await board(page);
  assert.equal(opened.scene, 'Grid4x4');
  const boards = [opened.board.rows];
  const strokes = [[-140, 0], [0, -140], [140, 10], [0, 140], [-100, -20]];
  for (const [dx, dy] of strokes) {
    await stroke(page, touch, dx, dy);
    boards.push((await board(page)).board.rows);
  }
  const script = ['frame', 'press GamePlayer4x4', 'frame', 'settle', 'print'];
  for (const [dx, dy] of strokes) script.push(`swipe ${strokeName(dx, dy)}`, 'settle', 'print');
  assert.deepEqual(boards, commandLineBoards(script, 11));
}

async function bestSurvivesReload({ page, touch }, game) {
  const best = await playToAStoredBest(page, touch, `${game.server.origin}/?seed=3&offline&test`);

  await page.reload();
  await whenStarted(page);
  await untilQuiet(page);
  // The tab keeps the run, so the reload comes back to the board; a new game there reads the
  // best from the site's storage.
  const restored = await board(page);
  assert.equal(restored.scene, 'Grid3x3');
  assert.equal(restored.board.best, best);
  await tapButton(page, touch, '_SetHome');
  await tapButton(page, touch, '_BackHome');
  await tapButton(page, touch, 'GamePlayer3x3');
  const again = (await board(page)).board;
  assert.equal(again.best, best);
  assert.equal(again.score, 0);
}

// On a server of its own, which it stops.
async function playsOffline({ page, touch }, game) {
  const server = await serveSite(game.site.root);
  try {
    await openGame(page, `${server.origin}/?seed=9&test`);
    const controlled = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
      }
      return navigator.serviceWorker.controller.scriptURL;
    });
    assert.equal(controlled, `${server.origin}/sw.js`);
    await server.stop();

    await reloadAndPlay(page, touch);
  } finally {
    await server.stop();
  }
}

async function backOpensHome({ page, touch }, game) {
  await openGame(page, `${game.server.origin}/?seed=2&offline&test`);
  await tapButton(page, touch, 'GamePlayer3x4');
  for (let press = 0; press < 2; press += 1) {
    await page.goBack();
    await untilQuiet(page);
    assert.deepEqual((await board(page)).panels, ['home'], `after Back number ${press + 1}`);
    assert.match(await page.url(), /\/\?seed=2/);
  }
  await tapButton(page, touch, '_BackHome');
  assert.equal((await board(page)).scene, 'MenuGame');
}

// Each kind of problem the cases fail on is caught in this engine: a check that cannot fail
// would pass a broken page.
async function problemsAreCaught(phone, game) {
  const { page } = phone;
  await openGame(page, `${game.server.origin}/?seed=2&offline&test`);
  const provoked = [
    /^console error: logged on purpose$/,
    /^CSP violation: script-src(-elem)? blocked inline$/,
    /^uncaught: .*thrown on purpose$/,
    /rejected on purpose/,
  ];
  if (phone.consoleShowsViolations) provoked.push(/^console error: Content-Security-Policy: .*blocked an inline script/);
  for (const pattern of provoked) phone.expectProblem(pattern);
  await page.evaluate(() => {
    console.error('logged on purpose');
    const script = document.createElement('script');
    script.textContent = '1';
    document.body.append(script);
    setTimeout(() => {
      throw new Error('thrown on purpose');
    });
    Promise.reject(new Error('rejected on purpose'));
  });
  for (const pattern of provoked) await phone.waitForProblem(pattern);
}

export const CORE_CASES = [
  ['the menu is drawn, a tap opens a board, and strokes move its tiles as the command line does', menuTapAndStrokes],
  ['the best survives a reload', bestSurvivesReload],
  ['the worker registers, and with the server stopped a reload loads the game and plays it', playsOffline],
  ['Back opens the home panel on a board and never closes it', backOpensHome],
  ['a console error, a policy violation, an uncaught exception and an unhandled rejection are each caught', problemsAreCaught],
];
