// The run kept in the tab, played with real touches: a reload goes on with the board, score, best,
// undo and sound on every board size; a hidden page (standing for a discard) and a frozen one keep
// the run; a new tab starts at the menu; a damaged run, or a tab's storage that refuses it, starts
// at the menu or plays on, each with one message; the preferences store holds only the bests.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { withPhone } from './support/browser.mjs';
import { commandLineBoards, strokeName } from './support/command_line.mjs';
import { board, serveGame, openGame, stroke, tapButton, untilQuiet, whenStarted } from './support/game.mjs';
import { touchScreen } from './support/touch.mjs';

const game = serveGame('run-kept');
const KEY = 'twofold-run';

const play = (body, options) => withPhone(game.browser, game.server.origin, async (phone) => body(phone, await touchScreen(phone)), options);

// The page's console warnings of the game's host and module.
function warningsOf(page) {
  const warnings = [];
  page.on('console', (message) => {
    if (message.type() === 'warning' && message.text().startsWith('twofold:')) warnings.push(message.text());
  });
  return warnings;
}

async function reload(page) {
  await page.reload();
  await whenStarted(page);
  await untilQuiet(page);
}

const kept = (page) => page.evaluate((key) => sessionStorage.getItem(key), KEY);
const sound = (page) => page.evaluate(() => globalThis.twofoldTest.sound().muted);

// Starts a stroke of (dx, dy) and comes back while its tiles still slide.
async function strokeInFlight(page, touch, dx, dy) {
  const { width, height } = page.viewportSize();
  const from = { x: width / 2, y: height / 2 + 60 };
  await touch.swipe(from, { x: from.x + dx, y: from.y + dy });
  await page.waitForFunction(() => globalThis.twofoldTest.board().board.settled === false, null, { polling: 'raf' });
}

test('moves on every board size, a reload, and the board, score, best, undo and sound are as before', () =>
  play(async ({ page }, touch) => {
    const warnings = warningsOf(page);
    const strokes = [[-140, 0], [0, -140], [140, 0]];
    const sizes = [['3x3', true, 31], ['3x4', false, 32], ['4x3', true, 33], ['4x4', false, 34]];
    for (const [size, soundOff, seed] of sizes) {
      // A seed of its own: at the same address the tab would go on with the last size's run.
      await openGame(page, `${game.server.origin}/?seed=${seed}&offline&test`);
      await tapButton(page, touch, `GamePlayer${size}`);
      if (soundOff) await tapButton(page, touch, '_StopSoundAll');
      const reports = [];
      for (const [dx, dy] of strokes) {
        await stroke(page, touch, dx, dy);
        reports.push(await board(page));
      }
      const before = reports.at(-1);
      assert.ok(before.board.score > 0 || size !== '4x4', `${size}: something merged`);
      assert.equal(await sound(page), soundOff, `${size}: the channel's mute`);

      await reload(page);
      assert.deepEqual(await board(page), before, `${size}: the same scene, board, score, best, panels, sound and buttons`);
      assert.equal(await sound(page), soundOff, `${size}: the channel's mute after the reload`);
      await tapButton(page, touch, '_CheckUndo');
      const undone = (await board(page)).board;
      assert.deepEqual([undone.rows, undone.score], [reports.at(-2).board.rows, reports.at(-2).board.score], `${size}: undo takes back the last move made before the reload`);
    }
    assert.deepEqual(warnings, []);
    const stored = await page.evaluate(() => Object.keys(localStorage).sort());
    assert.ok(stored.every((key) => /^HighScore\dx\d$/.test(key)), `the preferences store holds only bests: ${stored}`);
  }));

test('a page hidden with a move in flight keeps the move as it settles, and a reload goes on from there', () =>
  play(async ({ page }, touch) => {
    await openGame(page, `${game.server.origin}/?seed=23&offline&test`);
    await tapButton(page, touch, 'GamePlayer4x4');
    await stroke(page, touch, -140, 0);
    // Hidden while the tiles slide: the run kept then is the one the page reloads into. Headless
    // Chromium never hides a page, so the page is told it is hidden, as a phone would.
    await strokeInFlight(page, touch, 0, -140);
    const [inFlight, before, after] = await page.evaluate((key) => {
      const moving = globalThis.twofoldTest.board().board.settled === false;
      const kept = sessionStorage.getItem(key);
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      return [moving, kept, sessionStorage.getItem(key)];
    }, KEY);
    assert.ok(inFlight, 'the page was hidden mid-move');
    assert.notEqual(after, before, 'the hidden page kept the run anew');

    await reload(page);
    const expected = commandLineBoards(['frame', 'press GamePlayer4x4', 'frame', 'settle', `swipe ${strokeName(-140, 0)}`, 'settle', `swipe ${strokeName(0, -140)}`, 'settle', 'print'], 23);
    assert.deepEqual((await board(page)).board.rows, expected.at(-1), 'the board the unbroken run has after the move');
    await stroke(page, touch, 140, 0);
    assert.equal((await board(page)).scene, 'Grid4x4', 'play goes on');
  }));

test('a page frozen with a move in flight keeps the run, and goes on unchanged when it is resumed', () =>
  play(async ({ page, context }, touch) => {
    await openGame(page, `${game.server.origin}/?seed=24&offline&test`);
    await tapButton(page, touch, 'GamePlayer3x4');
    await stroke(page, touch, 0, 140);
    await strokeInFlight(page, touch, -140, 0);
    // The browser tells a page it freezes; headless Chromium does not freeze a visible page that
    // CDP freezes (its timers run on), so the page is told as a phone would tell it, then frozen.
    const [inFlight, before, after] = await page.evaluate((key) => {
      const moving = globalThis.twofoldTest.board().board.settled === false;
      const kept = sessionStorage.getItem(key);
      document.dispatchEvent(new Event('freeze'));
      return [moving, kept, sessionStorage.getItem(key)];
    }, KEY);
    assert.ok(inFlight, 'frozen mid-move');
    assert.notEqual(after, before, 'the frozen page kept the run anew');
    const cdp = await context.newCDPSession(page);
    await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
    await cdp.send('Page.setWebLifecycleState', { state: 'active' });
    await page.evaluate(() => document.dispatchEvent(new Event('resume')));
    await untilQuiet(page);
    const script = ['frame', 'press GamePlayer3x4', 'frame', 'settle', 'swipe down', 'settle', 'swipe left', 'settle', 'print'];
    assert.deepEqual((await board(page)).board.rows, commandLineBoards(script, 24).at(-1), 'the move settled as in the unbroken run');
    await tapButton(page, touch, '_SetHome');
    const resumed = await board(page);
    assert.deepEqual(resumed.panels, ['home']);
    await reload(page);
    assert.deepEqual(await board(page), resumed, 'a reload after it goes on with the board and the panel');
  }));

test('a new tab starts at the menu; a duplicate of the tab\'s storage goes on with the run', () =>
  play(async ({ page, context }, touch) => {
    await openGame(page, `${game.server.origin}/?seed=25&offline&test`);
    await tapButton(page, touch, 'GamePlayer4x4');
    await stroke(page, touch, -140, 0);
    const before = await board(page);
    const second = await context.newPage();
    await openGame(second, `${game.server.origin}/?seed=25&offline&test`);
    await untilQuiet(second);
    assert.equal((await board(second)).scene, 'MenuGame', 'a new tab starts at the menu');
    const run = await kept(page);
    await second.evaluate(([key, value]) => sessionStorage.setItem(key, value), [KEY, run]);
    await reload(second);
    assert.deepEqual((await board(second)).board, before.board, 'the same tab storage, the same run');
    await second.close();
  }));

test('a run is taken back only at the ?seed and ?offline it was played at', () =>
  play(async ({ page }, touch) => {
    await openGame(page, `${game.server.origin}/?seed=26&offline&test`);
    await tapButton(page, touch, 'GamePlayer4x4');
    for (const search of ['?seed=27&offline&test', '?seed=26&test']) {
      await openGame(page, `${game.server.origin}/${search}`);
      await untilQuiet(page);
      assert.equal((await board(page)).scene, 'MenuGame', search);
    }
    await tapButton(page, touch, 'GamePlayer3x3');
    await reload(page);
    assert.equal((await board(page)).scene, 'Grid3x3', 'the run at the new address is kept in its place');
  }));

test('a damaged run starts at the menu with one message, and the next run is kept', () =>
  play(async ({ page }, touch) => {
    const warnings = warningsOf(page);
    await openGame(page, `${game.server.origin}/?seed=28&offline&test`);
    await tapButton(page, touch, 'GamePlayer4x4');
    await stroke(page, touch, -140, 0);
    const { seed, offline, run } = JSON.parse(await kept(page));
    const damaged = run.replace(/score=(\d)/, (_, digit) => `score=${(Number(digit) + 1) % 10}`);
    assert.notEqual(damaged, run);
    for (const [name, entry] of [['a damaged snapshot', JSON.stringify({ seed, offline, run: damaged })], ['no kept run at all', '{"seed":']]) {
      warnings.length = 0;
      await page.evaluate(([key, value]) => sessionStorage.setItem(key, value), [KEY, entry]);
      await reload(page);
      assert.equal((await board(page)).scene, 'MenuGame', name);
      assert.equal(warnings.length, 1, `${name}: ${warnings}`);
      assert.match(warnings[0], /the run kept in this tab .*the game starts at the menu/, name);
      const now = JSON.parse(await kept(page));
      assert.match(now.run, /scene=MenuGame/, `${name}: the menu's run is kept in its place`);
    }
  }));

test('a run the module stopped in is dropped, and the fatal message\'s Reload drops the kept run and starts at the menu', () =>
  play(async (phone, touch) => {
    const { page } = phone;
    phone.expectProblem(/an input record of a kind the page does not write/);
    phone.expectProblem(/the game stopped: the game's module trapped/);
    await openGame(page, `${game.server.origin}/?seed=30&offline&test`);
    await tapButton(page, touch, 'GamePlayer4x4');
    await stroke(page, touch, -140, 0);
    const run = await kept(page);
    assert.ok(run);
    await page.evaluate(() => globalThis.twofoldTest.queueUnknownInput());
    await page.waitForSelector('#fatal button');
    assert.equal(await kept(page), null, 'dropped when the module stopped');
    // The Reload drops it too, whatever stopped the game.
    await page.evaluate(([key, value]) => sessionStorage.setItem(key, value), [KEY, run]);
    await Promise.all([page.waitForEvent('load'), page.click('#fatal button')]);
    await whenStarted(page);
    await untilQuiet(page);
    assert.equal((await board(page)).scene, 'MenuGame');
  }));

test('a tab\'s storage that refuses the run: play goes on with one message, and a reload starts at the menu', () =>
  play(
    async ({ page }, touch) => {
      const warnings = warningsOf(page);
      await openGame(page, `${game.server.origin}/?seed=29&offline&test`);
      await tapButton(page, touch, 'GamePlayer4x4');
      for (const [dx, dy] of [[-140, 0], [0, -140], [140, 0]]) await stroke(page, touch, dx, dy);
      assert.equal((await board(page)).scene, 'Grid4x4');
      assert.equal(warnings.length, 1, String(warnings));
      assert.match(warnings[0], /this tab's storage cannot keep the run \(QuotaExceededError/);
      await reload(page);
      assert.equal((await board(page)).scene, 'MenuGame');
    },
    {
      initScripts: [
        () => {
          const setItem = Storage.prototype.setItem;
          Storage.prototype.setItem = function (key, value) {
            if (this === sessionStorage) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            return setItem.call(this, key, value);
          };
        },
      ],
    },
  ));
