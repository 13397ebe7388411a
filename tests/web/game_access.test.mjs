// The game for keyboard and screen-reader players in Chromium: keys move the tiles as the same
// swipes do, Tab and Enter reach and press every button through the page's copies of them, the
// accessibility tree names every shown button, a live region says what a move changed, axe-core
// finds no WCAG 2.1 A or AA violation, and the page follows a dark system theme, live.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { withPhone } from './support/browser.mjs';
import { commandLineBoards } from './support/command_line.mjs';
import { board, near, openGame, pixel, serveGame, tapButton, untilQuiet } from './support/game.mjs';
import { REPO } from './support/sites.mjs';
import { touchScreen } from './support/touch.mjs';

const game = serveGame('access');
const play = (body) => withPhone(game.browser, game.server.origin, async (phone) => body(phone, await touchScreen(phone)));

// A palette's colour by its field in src/assets/theme.h, as [r, g, b].
function paletteColour(palette, field) {
  const text = readFileSync(path.join(REPO, 'src', 'assets', 'theme.h'), 'utf8');
  const colours = new RegExp(`${palette}\\{([^;]*)\\};`).exec(text)[1];
  return new RegExp(`\\.${field} = \\{(\\d+), (\\d+), (\\d+)`).exec(colours).slice(1).map(Number);
}

// The names of the page's copies of the buttons, in their order.
const buttonNames = (page) => page.evaluate(() => [...document.querySelectorAll('#controls button')].map((button) => button.textContent));
const focusedName = (page) => page.evaluate(() => (document.activeElement?.closest('#controls button') ? document.activeElement.textContent : null));

async function key(page, name) {
  await page.keyboard.press(name);
  await untilQuiet(page);
}

// Tab until the focus is on the button named `name` (each Tab one step along the reading order),
// then Enter.
async function pressByKeyboard(page, name) {
  const names = await buttonNames(page);
  assert.ok(names.includes(name), `no ${name} among ${names}`);
  for (let i = 0; i <= names.length && (await focusedName(page)) !== name; i += 1) await key(page, 'Tab');
  assert.equal(await focusedName(page), name);
  await key(page, 'Enter');
}

test('arrow keys and W A S D move the tiles exactly as the same swipes do on the command line', () =>
  play(async ({ page }, touch) => {
    await openGame(page, `${game.server.origin}/?seed=11&offline&test`);
    await tapButton(page, touch, 'GamePlayer4x4');
    const boards = [(await board(page)).board.rows];
    const keys = [['ArrowLeft', 'left'], ['ArrowUp', 'up'], ['d', 'right'], ['s', 'down'], ['a', 'left'], ['w', 'up'], ['ArrowRight', 'right'], ['ArrowDown', 'down']];
    for (const [name] of keys) {
      await key(page, name);
      boards.push((await board(page)).board.rows);
    }
    const script = ['frame', 'press GamePlayer4x4', 'frame', 'settle', 'print'];
    for (const [, swipe] of keys) script.push(`swipe ${swipe}`, 'settle', 'print');
    assert.deepEqual(boards, commandLineBoards(script, 11));

    // U undoes the last move, as the Undo button does, and the live region says so.
    await key(page, 'u');
    const undone = (await board(page)).board;
    assert.deepEqual(undone.rows, boards.at(-2));
    assert.equal(await page.locator('#said').textContent(), `Undone. Score ${undone.score}.`);
  }));

test('Tab and Enter reach and press every button of the menu, the board and each panel', () =>
  play(async ({ page }) => {
    await openGame(page, `${game.server.origin}/?seed=11&offline&test`);
    await untilQuiet(page);
    assert.deepEqual(await buttonNames(page), ['3 x 3', '3 x 4', '4 x 3', '4 x 4', 'Mute']);
    // Just above the toggle: the ring's dark band once the game draws it round the focused button.
    const edge = await page.evaluate(() => {
      const r = [...document.querySelectorAll('#controls button')].at(-1).getBoundingClientRect();
      return [r.x + r.width / 2, r.y - 1.5];
    });
    const ring = [16, 20, 22];
    assert.ok(!near(await pixel(page, ...edge), ring, 12), 'a ring before any key');
    // Tab goes round the menu in reading order.
    const order = [];
    for (let i = 0; i < 5; i += 1) {
      await key(page, 'Tab');
      order.push(await focusedName(page));
    }
    assert.deepEqual(order, ['3 x 3', '3 x 4', '4 x 3', '4 x 4', 'Mute']);
    assert.ok(near(await pixel(page, ...edge), ring, 12), 'no ring drawn round the focused toggle');

    await key(page, 'Enter');
    assert.deepEqual(await buttonNames(page), ['3 x 3', '3 x 4', '4 x 3', '4 x 4', 'Unmute']);
    assert.equal(await focusedName(page), 'Unmute', 'the focus stays on the toggle');
    await pressByKeyboard(page, 'Unmute');
    await pressByKeyboard(page, '4 x 4');
    assert.equal((await board(page)).scene, 'Grid4x4');
    assert.deepEqual(await buttonNames(page), ['Home', 'Restart', 'Undo', 'Mute']);

    const before = (await board(page)).board.rows;
    await key(page, 'ArrowLeft');
    assert.notDeepEqual((await board(page)).board.rows, before, 'the seed moves left');
    await pressByKeyboard(page, 'Undo');
    assert.deepEqual((await board(page)).board.rows, before, 'undone');
    await pressByKeyboard(page, 'Mute');
    assert.deepEqual(await buttonNames(page), ['Home', 'Restart', 'Undo', 'Unmute']);

    // A panel takes the focus and leaves only its own buttons in the tree; closing it gives the
    // focus back to the button that opened it.
    for (const [opener, panel, stay] of [['Home', 'home', 'Stay'], ['Restart', 'reset', 'Cancel']]) {
      await pressByKeyboard(page, opener);
      assert.deepEqual((await board(page)).panels, [panel]);
      const names = await buttonNames(page);
      assert.equal(names.length, 2, `${panel}: ${names}`);
      assert.ok(names.includes(stay));
      assert.ok(names.includes(await focusedName(page)), 'the focus moved into the panel');
      await pressByKeyboard(page, stay);
      assert.deepEqual((await board(page)).panels, []);
      assert.equal(await focusedName(page), opener, 'the focus came back');
    }
    await key(page, 'ArrowUp');
    await pressByKeyboard(page, 'Restart');
    await pressByKeyboard(page, 'Restart');
    assert.equal((await board(page)).board.score, 0);
    assert.equal((await board(page)).board.rows.flat().filter((v) => v > 0).length, 2, 'a new game');
    await pressByKeyboard(page, 'Home');
    await pressByKeyboard(page, 'Leave');
    assert.equal((await board(page)).scene, 'MenuGame');
  }));

test('the game-over panel\'s buttons are reached and pressed by keyboard too', () =>
  play(async ({ page }, touch) => {
    await openGame(page, `${game.server.origin}/?seed=1&offline&test`);
    await tapButton(page, touch, 'GamePlayer3x3');
    const keys = ['ArrowLeft', 'ArrowDown', 'ArrowRight', 'ArrowDown'];
    for (let i = 0; i < 240 && (await board(page)).board.state !== 'GameOver'; i += 1) await key(page, keys[i % keys.length]);
    assert.deepEqual((await board(page)).panels, ['gameover']);
    assert.deepEqual(await buttonNames(page), ['Play again', 'Home', 'Undo', 'Mute']);
    await pressByKeyboard(page, 'Mute');
    assert.deepEqual(await buttonNames(page), ['Play again', 'Home', 'Undo', 'Unmute']);
    assert.equal(await focusedName(page), 'Unmute');
    await pressByKeyboard(page, 'Unmute');
    await pressByKeyboard(page, 'Undo');
    assert.deepEqual((await board(page)).panels, []);
    for (let i = 0; i < 240 && (await board(page)).board.state !== 'GameOver'; i += 1) await key(page, keys[i % keys.length]);
    await pressByKeyboard(page, 'Home');
    assert.deepEqual((await board(page)).panels.includes('home'), true);
    await pressByKeyboard(page, 'Stay');
    await pressByKeyboard(page, 'Play again');
    assert.equal((await board(page)).board.score, 0);
  }));

test('the accessibility tree names every shown button, the canvas and what a move changed', () =>
  play(async ({ page }, touch) => {
    await openGame(page, `${game.server.origin}/?seed=11&offline&test`);
    await untilQuiet(page);
    const menu = await page.locator('body').ariaSnapshot();
    for (const name of ['3 x 3', '3 x 4', '4 x 3', '4 x 4', 'Mute']) assert.match(menu, new RegExp(`- button "${name}"`), menu);
    assert.match(menu, /- img "Twofold"/, menu);

    await tapButton(page, touch, 'GamePlayer4x4');
    const tree = await page.locator('body').ariaSnapshot();
    for (const name of ['Home', 'Restart', 'Undo', 'Mute']) assert.match(tree, new RegExp(`- button "${name}"`), tree);
    assert.doesNotMatch(tree, /4 x 4/, 'the menu left the tree');

    // The board read out as the canvas's description, and said on B.
    const report = (await board(page)).board;
    const readOut = `${report.rows.map((row, i) => `Row ${i + 1}: ${row.map((v) => (v === 0 ? 'empty' : v)).join(', ')}.`).join(' ')} Score ${report.score}.`;
    assert.equal(await page.locator('#game').getAttribute('aria-describedby'), 'board-text');
    assert.equal(await page.locator('#board-text').textContent(), readOut);
    await key(page, 'b');
    assert.equal(await page.locator('#said').textContent(), readOut);
    assert.equal(await page.locator('#said').getAttribute('aria-live'), 'polite');

    await key(page, 'ArrowLeft');
    const after = (await board(page)).board;
    const said = await page.locator('#said').textContent();
    assert.match(said, /^(Moved left\. .*A [24] appeared in row \d, column \d\. Score \d+\.|No move\.)$/, said);
    if (said !== 'No move.') assert.ok(said.endsWith(`Score ${after.score}.`), said);

    // A panel: only its buttons are in the tree.
    await tapButton(page, touch, '_SetHome');
    const panel = await page.locator('body').ariaSnapshot();
    for (const name of ['Leave', 'Stay']) assert.match(panel, new RegExp(`- button "${name}"`), panel);
    for (const name of ['Restart', 'Undo', 'Mute']) assert.doesNotMatch(panel, new RegExp(`button "${name}"`), panel);
  }));

test('an interstitial is a dialog named Advertisement whose Close has the focus, pressed by Enter', () =>
  play(async ({ page }) => {
    await openGame(page, `${game.server.origin}/?seed=5&test`);
    await untilQuiet(page);
    await pressByKeyboard(page, '4 x 4');
    // The interstitial loads a moment after the start; each opening of the home panel gives it
    // one chance in four.
    await page.waitForTimeout(1700);
    let interstitial = false;
    for (let attempt = 0; attempt < 24 && !interstitial; attempt += 1) {
      await pressByKeyboard(page, 'Home');
      interstitial = (await board(page)).interstitial;
      if (!interstitial) await pressByKeyboard(page, 'Stay');
    }
    assert.ok(interstitial, 'an interstitial came up within 24 home panels');
    const tree = await page.locator('body').ariaSnapshot();
    assert.match(tree, /- dialog "Advertisement":\s*\n\s*- button "Close"/, tree);
    assert.doesNotMatch(tree, /button "(Leave|Stay|Home)"/, 'nothing beneath it is in the tree');
    assert.equal(await focusedName(page), 'Close');
    assert.deepEqual(await axeViolations(page), [], 'the interstitial');
    await key(page, 'Enter');
    const after = await board(page);
    assert.equal(after.interstitial, false);
    assert.deepEqual(after.panels, ['home'], 'the panel it covered is still there');
    assert.ok(['Leave', 'Stay'].includes(await focusedName(page)), 'the focus is back in the panel');
    assert.equal(await page.locator('#controls').getAttribute('role'), null);
  }));

const AXE = readFileSync(path.join(REPO, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
async function axeViolations(page) {
  // Through the debugging protocol: the page's policy refuses inline scripts.
  await page.evaluate(AXE);
  return page.evaluate(async () => {
    const result = await globalThis.axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] } });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}

test('axe-core finds no WCAG 2.1 A or AA violation on the menu, a board and a panel', () =>
  play(async ({ page }, touch) => {
    await openGame(page, `${game.server.origin}/?seed=11&offline&test`);
    await untilQuiet(page);
    assert.deepEqual(await axeViolations(page), [], 'the menu');
    await tapButton(page, touch, 'GamePlayer4x4');
    await key(page, 'ArrowLeft');
    assert.deepEqual(await axeViolations(page), [], 'a board');
    await tapButton(page, touch, '_SetReset');
    assert.deepEqual(await axeViolations(page), [], 'the restart panel');
  }));

test('a dark system theme colours the page and the game from the first frame and switches live', () =>
  play(async ({ page }, touch) => {
    await page.emulateMedia({ colorScheme: 'dark' });
    await openGame(page, `${game.server.origin}/?seed=11&offline&test`);
    await untilQuiet(page);
    const dark = paletteColour('kDark', 'clear');
    const light = paletteColour('kLight', 'clear');
    const background = () => page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    assert.ok(near(await pixel(page, 4, 4), dark), 'the dark menu');
    assert.equal(await background(), `rgb(${dark.join(', ')})`);
    await tapButton(page, touch, 'GamePlayer4x4');
    await key(page, 'ArrowLeft');
    const rows = (await board(page)).board.rows;

    await page.emulateMedia({ colorScheme: 'light' });
    await untilQuiet(page);
    assert.ok(near(await pixel(page, 4, 4), light), 'switched to light mid-game');
    assert.equal(await background(), `rgb(${light.join(', ')})`);
    assert.deepEqual((await board(page)).board.rows, rows, 'the board stays as it was');
    await page.emulateMedia({ colorScheme: 'dark' });
    await untilQuiet(page);
    assert.ok(near(await pixel(page, 4, 4), dark), 'and back to dark');
    await page.screenshot({ path: path.join(REPO, 'build', 'web', 'board_dark_page.png') });
  }));
