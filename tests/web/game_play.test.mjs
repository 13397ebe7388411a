// The game on a phone, played with real touches through the browser's input: the menu, boards,
// strokes, the saved best, the panels and an interstitial, Back, a lost focus, and a fault.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { withPhone } from './support/browser.mjs';
import { edgesOfButton, tapAt } from './support/button_edges.mjs';
import { menuTapAndStrokes } from './support/core_cases.mjs';
import { board, serveGame, near, openGame, pixel, playToAStoredBest, stroke, tapButton, themeColour, untilQuiet, whenStarted } from './support/game.mjs';
import { touchScreen } from './support/touch.mjs';

const game = serveGame('play');
const CONFIRM = themeColour('confirmButton');
const DECLINE = themeColour('declineButton');

// Waits until `count` more frames have run.
async function framesLater(page, count) {
  const from = await page.evaluate(() => globalThis.twofoldTest.frames());
  await page.waitForFunction((until) => globalThis.twofoldTest.frames() >= until, from + count);
}

const play = (body) => withPhone(game.browser, game.server.origin, async (phone) => body(phone, await touchScreen(phone)));

// The same case as every engine's (support/core_cases.mjs), here with touches.
test('the menu is drawn, a tap opens a board, and strokes move its tiles as the command line does', () =>
  play((phone, touch) => menuTapAndStrokes({ ...phone, touch }, game)));

test('a button held down is drawn pressed, and springs back once the finger slides off it', () =>
  play(async ({ page, context }) => {
    await openGame(page, `${game.server.origin}/?seed=11&offline&test`);
    await untilQuiet(page);
    const [x, y] = (await board(page)).buttons.GamePlayer4x4;
    const face = themeColour('confirmButton');
    // Beside the caption in the middle: the button's face.
    const facePoint = [x - 100, y];
    assert.ok(near(await pixel(page, ...facePoint), face), 'the button at rest');
    const cdp = await context.newCDPSession(page);
    const finger = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    await finger('touchStart', [{ x, y }]);
    // A finger held down keeps the game awake; a few frames later the picture shows it.
    await framesLater(page, 5);
    const pressed = face.map((channel) => Math.round(channel * 0.8));
    const held = await pixel(page, ...facePoint);
    assert.ok(near(held, pressed), `held down: ${held} where the pressed face is ${pressed}`);
    // Off the button, with the finger still down: drawn at rest again, and the release presses nothing.
    await finger('touchMove', [{ x, y: y + 200 }]);
    await framesLater(page, 5);
    assert.ok(near(await pixel(page, ...facePoint), face), 'slid off: the button at rest');
    await finger('touchEnd', []);
    await untilQuiet(page);
    assert.equal((await board(page)).scene, 'MenuGame');
  }));

test('a game on the smallest board plays on to its end, and the game-over panel starts the next one', () =>
  play(async ({ page }, touch) => {
    await openGame(page, `${game.server.origin}/?seed=1&offline&test`);
    await tapButton(page, touch, 'GamePlayer3x3');
    // Left, down, right, down fills a 3 x 3 board in well under a hundred strokes.
    const strokes = [[-120, 0], [0, 120], [120, 0], [0, 120]];
    let report = await board(page);
    for (let i = 0; i < 240 && report.board.state !== 'GameOver'; i += 1) {
      await stroke(page, touch, ...strokes[i % strokes.length]);
      report = await board(page);
    }
    assert.equal(report.board.state, 'GameOver', `still ${report.board.state} after 240 strokes`);
    assert.deepEqual(report.panels, ['gameover']);
    assert.ok(report.board.rows.flat().every((value) => value > 0), 'the board is full');
    const final = report.board.score;
    assert.ok(final > 0);
    assert.equal(report.board.best, String(final), 'the first game on a fresh store sets the best');

    // A stroke on a finished board changes nothing.
    await stroke(page, touch, -120, 0);
    assert.deepEqual((await board(page)).board.rows, report.board.rows);

    // The card's buttons take a finger near their edges: its sound toggle, its Home (Stay brings
    // the card back), its Undo (and the game ends again), then Play again.
    for (const [side, x, y] of await edgesOfButton(page, '_StopSoundAll', DECLINE)) {
      const before = (await board(page)).sound;
      await tapAt(page, touch, x, y);
      assert.equal((await board(page)).sound, !before, `the ${side} edge of the card's sound toggle`);
    }
    for (const [side, x, y] of await edgesOfButton(page, '_SetHome', DECLINE)) {
      await tapAt(page, touch, x, y);
      assert.deepEqual((await board(page)).panels, ['home', 'gameover'], `the ${side} edge of the card's Home`);
      await tapButton(page, touch, '_ClosePanel');
    }
    const [undoSide, undoX, undoY] = (await edgesOfButton(page, '_CheckUndo', DECLINE))[2];
    await tapAt(page, touch, undoX, undoY);
    assert.equal((await board(page)).board.state, 'WaitingForInput', `the ${undoSide} edge of the card's Undo`);
    report = await board(page);
    for (let i = 0; i < 240 && report.board.state !== 'GameOver'; i += 1) {
      await stroke(page, touch, ...strokes[i % strokes.length]);
      report = await board(page);
    }
    assert.equal(report.board.state, 'GameOver');
    const ended = report.board.score;

    const [side, x, y] = (await edgesOfButton(page, '_PlayAgain', CONFIRM))[1];
    await tapAt(page, touch, x, y);
    assert.equal((await board(page)).board.state, 'WaitingForInput', `the ${side} edge of Play again`);
    const next = (await board(page)).board;
    assert.equal(next.state, 'WaitingForInput');
    assert.equal(next.score, 0);
    assert.equal(next.best, String(Math.max(final, ended)));
    assert.equal(next.rows.flat().filter((value) => value > 0).length, 2, 'a new game starts with two tiles');
    assert.deepEqual((await board(page)).panels, []);
  }));

test('the best survives a reload', () =>
  play(async ({ page }, touch) => {
    const best = await playToAStoredBest(page, touch, `${game.server.origin}/?seed=3&offline&test`);

    await openGame(page, `${game.server.origin}/?seed=4&offline&test`);
    await tapButton(page, touch, 'GamePlayer3x3');
    const again = (await board(page)).board;
    assert.equal(again.best, best);
    assert.equal(again.score, 0);
  }));

test('a stored best the game cannot read is said once on the console and replaced by the next best', () =>
  play(async ({ page }, touch) => {
    const warnings = [];
    page.on('console', (message) => {
      if (message.type() === 'warning') warnings.push(message.text());
    });
    await openGame(page, `${game.server.origin}/?seed=3&offline&test`);
    await page.evaluate(() => localStorage.setItem('HighScore3x3', '12 tiles'));
    await openGame(page, `${game.server.origin}/?seed=3&offline&test`);
    await tapButton(page, touch, 'GamePlayer3x3');
    assert.equal((await board(page)).board.best, '0');
    for (let i = 0; i < 10; i += 1) await stroke(page, touch, i % 2 === 0 ? -120 : 0, i % 2 === 0 ? 0 : -120);
    const best = (await board(page)).board.best;
    assert.ok(Number(best) > 0);
    assert.equal(await page.evaluate(() => localStorage.getItem('HighScore3x3')), best);
    assert.equal(warnings.filter((line) => line.includes('HighScore3x3')).length, 1, warnings.join('\n'));
  }));

test('the home panel closes by touch, and so does an interstitial', () =>
  play(async ({ page }, touch) => {
    await openGame(page, `${game.server.origin}/?seed=5&test`);
    await tapButton(page, touch, 'GamePlayer4x4');
    // The interstitial is loaded a moment after the start; each opening of the home panel gives it
    // one chance in four.
    await page.waitForTimeout(1700);
    let interstitial = false;
    for (let attempt = 0; attempt < 24 && !interstitial; attempt += 1) {
      await tapButton(page, touch, '_SetHome');
      const shown = await board(page);
      interstitial = shown.interstitial;
      if (interstitial) break;
      assert.deepEqual(shown.panels, ['home']);
      await tapButton(page, touch, '_ClosePanel');
      assert.deepEqual((await board(page)).panels, []);
    }
    assert.ok(interstitial, 'an interstitial came up within 24 home panels');
    await touch.tap(...interstitial.close);
    await untilQuiet(page);
    const after = await board(page);
    assert.equal(after.interstitial, false);
    assert.deepEqual(after.panels, ['home'], 'the panel the interstitial covered is still there');
    await tapButton(page, touch, '_ClosePanel');
    assert.deepEqual((await board(page)).panels, []);
  }));

test('Back opens the home panel on a board and never closes it; in the menu it leaves the page', () =>
  play(async ({ page }, touch) => {
    await page.goto('about:blank');
    await openGame(page, `${game.server.origin}/?seed=2&offline&test`);
    await tapButton(page, touch, 'GamePlayer3x4');
    for (let press = 0; press < 2; press += 1) {
      await page.goBack({ waitUntil: 'commit' });
      await untilQuiet(page);
      assert.deepEqual((await board(page)).panels, ['home'], `after Back number ${press + 1}`);
      assert.match(page.url(), /\/\?seed=2/);
    }
    await tapButton(page, touch, '_BackHome');
    assert.equal((await board(page)).scene, 'MenuGame');
    await Promise.all([page.waitForURL('about:blank'), page.goBack({ waitUntil: 'commit' })]);
  }));

test('a home panel opened during a slide holds the slide frozen with no frame running, and closing it ends the slide', () =>
  play(async ({ page, context }, touch) => {
    await openGame(page, `${game.server.origin}/?seed=3&offline&test`);
    await tapButton(page, touch, 'GamePlayer4x4');
    const home = (await board(page)).buttons._SetHome;
    const { width, height } = page.viewportSize();
    const from = { x: width / 2, y: height / 2 + 60 };
    // The tap must land while the tiles still move; a slowed CPU makes that likely, and a tap
    // that came too late is tried again.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 6 });
    let frozen = null;
    for (let attempt = 0; attempt < 12 && !frozen; attempt += 1) {
      const dx = attempt % 2 === 0 ? -120 : 120;
      await touch.swipe(from, { x: from.x + dx, y: from.y }, { steps: 2 });
      await touch.tap(...home);
      await page.waitForFunction(() => globalThis.twofoldTest.board().panels.length > 0);
      const shown = await board(page);
      if (!shown.board.settled) frozen = shown;
      else await tapButton(page, touch, '_ClosePanel');
    }
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    assert.ok(frozen, 'a tap on Home came during a slide within 12 tries');
    assert.deepEqual(frozen.panels, ['home']);
    // Frames stop although the slide is still under way.
    await untilQuiet(page);
    const held = await board(page);
    assert.equal(held.board.settled, false, 'the slide stays frozen under the panel');
    assert.deepEqual(held.board.rows, frozen.board.rows);
    await tapButton(page, touch, '_ClosePanel');
    assert.equal((await board(page)).board.settled, true, 'the slide ends once the panel closes');
  }));

test('a touch that a lost focus interrupts presses nothing', () =>
  play(async ({ page, context }, touch) => {
    await openGame(page, `${game.server.origin}/?seed=2&offline&test`);
    await tapButton(page, touch, 'GamePlayer4x4');
    const [x, y] = (await board(page)).buttons._SetHome;
    const cdp = await context.newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await untilQuiet(page);
    assert.deepEqual((await board(page)).panels, []);
    await touch.tap(x, y);
    await untilQuiet(page);
    assert.deepEqual((await board(page)).panels, ['home'], 'the next tap on it works');
  }));

test('sound starts with the first touch, follows the mute, rests while the page is hidden or quiet, and wakes at a touch', () =>
  play(async ({ page }, touch) => {
    const sound = () => page.evaluate(() => globalThis.twofoldTest.sound());
    await openGame(page, `${game.server.origin}/?seed=2&offline&test`);
    assert.equal((await sound()).state, 'none', 'no audio before the player touches the page');
    await tapButton(page, touch, 'GamePlayer4x4');
    const started = await sound();
    assert.equal(started.state, 'running');
    assert.ok(started.plays >= 1, 'the tap clicked');
    await tapButton(page, touch, '_StopSoundAll');
    assert.equal((await sound()).muted, true);
    await tapButton(page, touch, '_PlaySoundAll');
    assert.equal((await sound()).muted, false);

    // Headless Chromium never hides a page, so the page is told it is hidden, as a phone would.
    const setVisibility = (state) =>
      page.evaluate((state) => {
        Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, state);
    await setVisibility('hidden');
    await page.waitForFunction(() => globalThis.twofoldTest.sound().state === 'suspended');
    await setVisibility('visible');
    await page.waitForFunction(() => globalThis.twofoldTest.sound().state === 'running');
    // With no clip for two seconds it rests on its own; any touch wakes it, a clip or not.
    await page.waitForFunction(() => globalThis.twofoldTest.sound().state === 'suspended');
    await touch.tap(8, 300);
    await page.waitForFunction(() => globalThis.twofoldTest.sound().state === 'running');
  }));

test("the phone's reduced-motion setting reaches the game", () =>
  play(async ({ page }) => {
    await openGame(page, `${game.server.origin}/?seed=2&offline&test`);
    assert.equal((await board(page)).reducedMotion, false);
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await openGame(page, `${game.server.origin}/?seed=2&offline&test`);
    assert.equal((await board(page)).reducedMotion, true);
  }));

test('a fault in the module stops the game with a message and a reload button, and says why in the console', () =>
  play(async (phone) => {
    const { page } = phone;
    phone.expectProblem(/an input record of a kind the page does not write/);
    phone.expectProblem(/the game stopped: the game's module trapped/);
    await openGame(page, `${game.server.origin}/?seed=2&offline&test`);
    await page.evaluate(() => globalThis.twofoldTest.queueUnknownInput());
    await page.waitForSelector('#fatal button');
    assert.equal(await page.isHidden('#game'), true);
    await Promise.all([page.waitForEvent('load'), page.click('#fatal button')]);
    await whenStarted(page);
  }));
