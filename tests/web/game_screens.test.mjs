// The game on other screens than the upright phone, and at rest: on a tall phone the interface
// fills the height, a phone on its side has the board on the left and the rest beside it, the
// banner always spans the bottom edge,
// and a notch's insets come off first; a turn redraws at the new size; a game at rest asks for no
// animation frame.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { withPhone } from './support/browser.mjs';
import { board, near, openGame, pixel, runsOfColour, serveGame, sourceColour, stroke, tapButton, themeColour, untilQuiet } from './support/game.mjs';
import { touchScreen } from './support/touch.mjs';

const game = serveGame('screens');

const BANNER = sourceColour('engine/draw/ad_drawing.cpp', 'kBannerFill');

// Counts the animation frames the page asks for.
function countAnimationFrames() {
  let requests = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    requests += 1;
    return request(callback);
  };
  globalThis.animationFrameRequests = () => requests;
}

const SCORE_BOX = themeColour('scoreBox');
const BOARD = themeColour('boardBackground');

// A board of `viewport` opened from the menu, the banner loaded, and where its parts lie: the top
// bar's score box (its stretch down the screen), the board (likewise) and the banner (its stretch
// down the screen's left edge).
async function boardOn(phone, viewport, insets) {
  const { page } = phone;
  const touch = await touchScreen(phone);
  await page.setViewportSize(viewport);
  await openGame(page, `${game.server.origin}/?seed=6&test`);
  if (insets) {
    // As a notched phone's safe area: the page reads the insets from this element's padding.
    await page.evaluate((insets) => Object.assign(document.getElementById('safe-area').style, insets), insets);
    await page.setViewportSize({ width: viewport.width, height: viewport.height - 1 });
    await page.setViewportSize(viewport);
  }
  await page.waitForTimeout(1700);
  await tapButton(page, touch, 'GamePlayer4x4');
  const report = await board(page);
  const [scoreX] = report.buttons._SetHome;
  return {
    touch,
    report,
    scoreBox: (await runsOfColour(page, { x: scoreX + 20 }, SCORE_BOX))[0],
    board: (await runsOfColour(page, { x: viewport.width / 2 }, BOARD)).sort((a, b) => b[1] - b[0] - (a[1] - a[0]))[0],
    banner: (await runsOfColour(page, { x: 1 }, BANNER)).at(-1),
  };
}

// Where `colour` fills the canvas above CSS y `above`: the box around every stretch of it at least
// 20 CSS pixels long across, so the blended edges of letters and buttons do not count.
function boundsOfColour(page, colour, above) {
  return page.evaluate(
    ([colour, above]) => {
      const canvas = document.getElementById('game');
      const scale = canvas.width / canvas.getBoundingClientRect().width;
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const box = { left: Infinity, right: -Infinity, top: Infinity, bottom: -Infinity };
      for (let y = 0; y < Math.min(canvas.height, above * scale); y += 1) {
        let start = -1;
        for (let x = 0; x <= canvas.width; x += 1) {
          const i = (y * canvas.width + x) * 4;
          const inside = x < canvas.width && [0, 1, 2].every((c) => Math.abs(data[i + c] - colour[c]) <= 3);
          if (inside && start < 0) start = x;
          if (inside || start < 0) continue;
          if (x - start >= 20 * scale) {
            box.left = Math.min(box.left, start / scale);
            box.right = Math.max(box.right, x / scale);
            box.top = Math.min(box.top, y / scale);
            box.bottom = Math.max(box.bottom, (y + 1) / scale);
          }
          start = -1;
        }
      }
      return box;
    },
    [colour, above],
  );
}

describe('the interface fills other screens', () => {
  test('a tall phone: the top bar at the top, the banner along the bottom edge, the board between', () =>
    withPhone(game.browser, game.server.origin, async (phone) => {
      const viewport = { width: 360, height: 800 };
      const { scoreBox, board: boardRun, banner, touch, report } = await boardOn(phone, viewport);
      assert.ok(scoreBox && scoreBox[0] < 60, `the score box begins ${scoreBox?.[0]} px from the top`);
      assert.ok(banner && Math.abs(banner[1] - viewport.height) < 1, `the banner ends at ${banner?.[1]}, the bottom edge`);
      assert.ok(boardRun[0] > scoreBox[1] && boardRun[1] < banner[0], `the board ${boardRun} lies between the top bar and the banner`);
      for (const x of [1, viewport.width / 2, viewport.width - 2]) {
        assert.ok(near(await pixel(phone.page, x, viewport.height - 3), BANNER), `the banner at x ${x}`);
      }
      const before = report.board.rows;
      await stroke(phone.page, touch, -90, 0);
      await stroke(phone.page, touch, 0, -90);
      assert.notDeepEqual((await board(phone.page)).board.rows, before, 'strokes play');
    }));

  test('a phone on its side: the board on the left as tall as the room allows, the scores and buttons beside it, the banner along the bottom', () =>
    withPhone(game.browser, game.server.origin, async (phone) => {
      const viewport = { width: 844, height: 390 };
      const { report, banner, scoreBox } = await boardOn(phone, viewport);
      const face = await boundsOfColour(phone.page, BOARD, banner[0]);
      const boardAcross = [face.left, face.right];
      assert.ok(face.bottom - face.top > 0.7 * banner[0], `the board ${JSON.stringify(face)} takes most of the height above the banner at ${banner[0]}`);
      assert.ok(face.bottom < banner[0] - 10, `the board ends at ${face.bottom}, above the banner`);
      const buttons = ['_SetHome', '_SetReset', '_CheckUndo', '_StopSoundAll'].map((operation) => report.buttons[operation]);
      for (const [x] of buttons) assert.ok(x > boardAcross[1], `a button at x ${x} lies right of the board, which ends at ${boardAcross[1]}`);
      assert.ok(scoreBox && scoreBox[1] < buttons[0][1], 'the scores above the buttons');
      // Two by two: two columns and two rows of buttons.
      assert.equal(new Set(buttons.map(([x]) => Math.round(x))).size, 2);
      assert.equal(new Set(buttons.map(([, y]) => Math.round(y))).size, 2);
      // The whole of it centred across the screen.
      const across = await runsOfColour(phone.page, { y: buttons[0][1] + 17 }, themeColour('button'));
      const left = boardAcross[0];
      const right = viewport.width - across.at(-1)[1];
      assert.ok(Math.abs(left - right) < 12, `centred: ${left} px free on the left, ${right} on the right`);
      assert.ok(banner && Math.abs(banner[1] - viewport.height) < 1, 'the banner along the bottom edge');
      for (const x of [1, viewport.width / 2, viewport.width - 2]) {
        assert.ok(near(await pixel(phone.page, x, viewport.height - 3), BANNER), `the banner at x ${x}`);
      }
    }));

  test('a notched phone: the safe-area insets come off first', () =>
    withPhone(game.browser, game.server.origin, async (phone) => {
      const viewport = { width: 390, height: 844 };
      const { scoreBox, banner } = await boardOn(phone, viewport, { paddingTop: '47px', paddingBottom: '34px' });
      const plain = await withPlainPhone(viewport);
      assert.ok(Math.abs(banner[1] - (viewport.height - 34)) < 1, `the banner ends ${banner[1]}, on the safe area's bottom edge`);
      assert.ok(near(await pixel(phone.page, 1, viewport.height - 10), themeColour('clear')), 'below the safe area: the backdrop');
      assert.ok(scoreBox[0] > plain.scoreBox[0] + 40, `the top bar moves below the notch: ${scoreBox[0]} against ${plain.scoreBox[0]}`);
    }));
});

// The same board on a phone without insets, for comparison.
async function withPlainPhone(viewport) {
  let found;
  await withPhone(game.browser, game.server.origin, async (phone) => {
    found = await boardOn(phone, viewport);
  });
  return found;
}

test('turned on its side and back, the phone redraws the whole picture at the new size', () =>
  withPhone(game.browser, game.server.origin, async (phone) => {
    const { page } = phone;
    const touch = await touchScreen(phone);
    await openGame(page, `${game.server.origin}/?seed=6&offline&test`);
    await tapButton(page, touch, 'GamePlayer3x3');
    for (const viewport of [{ width: 844, height: 390 }, { width: 390, height: 844 }]) {
      await page.setViewportSize(viewport);
      await untilQuiet(page);
      const size = await page.evaluate(() => [document.getElementById('game').width, document.getElementById('game').height]);
      assert.deepEqual(size, [viewport.width * 3, viewport.height * 3], 'the backing store at CSS size times the density');
      const column = await page.evaluate(() => {
        const canvas = document.getElementById('game');
        const data = canvas.getContext('2d').getImageData(Math.floor(canvas.width / 2), 0, 1, canvas.height).data;
        return Array.from({ length: canvas.height }, (_, y) => [data[y * 4], data[y * 4 + 1], data[y * 4 + 2]]);
      });
      assert.ok(column.some((colour) => near(colour, BOARD)), `the board is drawn at ${viewport.width} x ${viewport.height}`);
    }
  }));

test('a game at rest asks for no animation frame, on the menu or on a board', () =>
  withPhone(
    game.browser,
    game.server.origin,
    async (phone) => {
      const { page } = phone;
      const touch = await touchScreen(phone);
      await openGame(page, `${game.server.origin}/?seed=6&test`);
      await page.waitForTimeout(1700);
      await untilQuiet(page);
      const requests = () => page.evaluate(() => globalThis.animationFrameRequests());
      let before = await requests();
      await page.waitForTimeout(1500);
      assert.equal(await requests(), before, 'on the menu');

      await tapButton(page, touch, 'GamePlayer4x4');
      await stroke(page, touch, -140, 0);
      before = await requests();
      await page.waitForTimeout(1500);
      assert.equal(await requests(), before, 'on a board waiting for a stroke');
      await stroke(page, touch, 0, -140);
      assert.ok((await requests()) > before, 'a stroke wakes it');
    },
    { initScripts: [countAnimationFrames] },
  ));

test('faces copied from the painter\'s cache have the pixels of faces painted afresh, on the menu and on a board', () =>
  withPhone(game.browser, game.server.origin, async (phone) => {
    const { page } = phone;
    const touch = await touchScreen(phone);
    await openGame(page, `${game.server.origin}/?seed=4&offline&test`);
    const repaint = async () => {
      await page.evaluate(() => globalThis.twofoldTest.redraw());
      await untilQuiet(page);
    };
    // The whole canvas painted afresh, kept in the page; then painted twice with the cache on (the
    // second time from it), and the largest difference of any channel.
    const compare = async () => {
      await page.evaluate(() => globalThis.twofoldTest.faces(false));
      await repaint();
      await page.evaluate(() => {
        const canvas = document.getElementById('game');
        globalThis.fresh = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        globalThis.twofoldTest.faces(true);
      });
      await repaint();
      const before = await page.evaluate(() => globalThis.twofoldTest.faceCopies());
      await repaint();
      return page.evaluate((before) => {
        const canvas = document.getElementById('game');
        const cached = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let largest = 0;
        let off = 0;
        for (let i = 0; i < cached.length; i += 1) {
          const difference = Math.abs(cached[i] - globalThis.fresh[i]);
          largest = Math.max(largest, difference);
          if (difference > 1) off += 1;
        }
        return { copies: globalThis.twofoldTest.faceCopies() - before, largest, off, channels: cached.length };
      }, before);
    };
    // Chromium does not repeat its own corners exactly: the same rounded rectangle moved by one
    // whole device pixel on the same canvas has corner pixels up to 4 levels apart (node
    // bench/canvas_corner_shift.mjs), so a copy painted elsewhere cannot be closer than that on
    // every pixel. Allowed: a handful of channels a few levels apart, all the rest within 1.
    const close = ({ largest, off, channels }) => largest <= 1 || (largest <= 8 && off <= channels / 100000);
    const menu = await compare();
    assert.ok(menu.copies >= 4, `the menu's buttons and texts came from the cache (${menu.copies} copies)`);
    assert.ok(close(menu), `the menu differs by up to ${menu.largest} in ${menu.off} channels`);

    await tapButton(page, touch, 'GamePlayer4x4');
    for (const [dx, dy] of [[-140, 0], [0, -140], [140, 0]]) await stroke(page, touch, dx, dy);
    const played = await compare();
    assert.ok(played.copies >= 16, `the board's cells and tiles came from the cache (${played.copies} copies)`);
    assert.ok(close(played), `the board differs by up to ${played.largest} in ${played.off} channels`);
  }));
