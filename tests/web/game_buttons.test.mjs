// Every button takes a finger near its edge, on an upright phone and on one on its side: real
// touches a few CSS pixels inside each edge of the button as drawn, found on the canvas's pixels.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { withPhone } from './support/browser.mjs';
import { edgesOfButton, tapAt } from './support/button_edges.mjs';
import { board, openGame, serveGame, sourceColour, stroke, tapButton, untilQuiet } from './support/game.mjs';
import { touchScreen } from './support/touch.mjs';

const game = serveGame('buttons');

const BUTTON = sourceColour('assets/theme.h', 'kButton');
const CONFIRM = sourceColour('assets/theme.h', 'kConfirmButton');
const DECLINE = sourceColour('assets/theme.h', 'kDeclineButton');
for (const viewport of [
  { width: 390, height: 844 },
  { width: 844, height: 390 },
]) {
  describe(`on a ${viewport.width} x ${viewport.height} phone`, () => {
    const play = (body) =>
      withPhone(game.browser, game.server.origin, async (phone) => {
        await phone.page.setViewportSize(viewport);
        await openGame(phone.page, `${game.server.origin}/?seed=6&offline&test`);
        await untilQuiet(phone.page);
        await body(phone.page, await touchScreen(phone));
      });

    test('the menu: each size opens its board and the sound toggle switches, from near every edge', () =>
      play(async (page, touch) => {
        const sizes = ['3x3', '3x4', '4x3', '4x4'];
        for (const [i, size] of sizes.entries()) {
          const [side, x, y] = (await edgesOfButton(page, `GamePlayer${size}`, CONFIRM))[i];
          await tapAt(page, touch, x, y);
          assert.equal((await board(page)).scene, `Grid${size}`, `the ${side} edge of ${size}`);
          await tapButton(page, touch, '_SetHome');
          await tapButton(page, touch, '_BackHome');
          assert.equal((await board(page)).scene, 'MenuGame');
        }
        const toggle = await edgesOfButton(page, '_StopSoundAll', BUTTON);
        for (const [side, x, y] of toggle) {
          const before = (await board(page)).sound;
          await tapAt(page, touch, x, y);
          assert.equal((await board(page)).sound, !before, `the ${side} edge of the menu's sound toggle`);
        }
      }));

    test("a board: the top bar's buttons and the panels' choices, from near every edge", () =>
      play(async (page, touch) => {
        await tapButton(page, touch, 'GamePlayer4x4');
        const home = await edgesOfButton(page, '_SetHome', BUTTON);
        for (const [i, [side, x, y]] of home.entries()) {
          await tapAt(page, touch, x, y);
          assert.deepEqual((await board(page)).panels, ['home'], `the ${side} edge of Home`);
          const [stay, sx, sy] = (await edgesOfButton(page, '_ClosePanel', DECLINE))[i];
          await tapAt(page, touch, sx, sy);
          assert.deepEqual((await board(page)).panels, [], `the ${stay} edge of Stay`);
        }
        const restart = await edgesOfButton(page, '_SetReset', BUTTON);
        for (const [i, [side, x, y]] of restart.entries()) {
          await tapAt(page, touch, x, y);
          assert.deepEqual((await board(page)).panels, ['reset'], `the ${side} edge of Restart`);
          const [cancel, cx, cy] = (await edgesOfButton(page, '_ClosePanel', DECLINE))[i];
          await tapAt(page, touch, cx, cy);
          assert.deepEqual((await board(page)).panels, [], `the ${cancel} edge of Cancel`);
        }
        for (const [side, x, y] of await edgesOfButton(page, '_StopSoundAll', BUTTON)) {
          const before = (await board(page)).sound;
          await tapAt(page, touch, x, y);
          assert.equal((await board(page)).sound, !before, `the ${side} edge of the sound toggle`);
        }
        for (const [side, x, y] of await edgesOfButton(page, '_CheckUndo', BUTTON)) {
          const before = (await board(page)).board.rows;
          await stroke(page, touch, -120, 0);
          await stroke(page, touch, 0, 120);
          assert.notDeepEqual((await board(page)).board.rows, before, 'the strokes moved something');
          const moved = (await board(page)).board.rows;
          await tapAt(page, touch, x, y);
          assert.notDeepEqual((await board(page)).board.rows, moved, `the ${side} edge of Undo`);
        }
        // The panels' confirming choices: Restart starts afresh, Leave goes to the menu.
        await tapButton(page, touch, '_SetReset');
        const [side, x, y] = (await edgesOfButton(page, '_PlayAgain', CONFIRM))[1];
        await tapAt(page, touch, x, y);
        assert.equal((await board(page)).board.score, 0, `the ${side} edge of the reset panel's Restart`);
        await tapButton(page, touch, '_SetHome');
        const [leave, lx, ly] = (await edgesOfButton(page, '_BackHome', CONFIRM))[0];
        await tapAt(page, touch, lx, ly);
        assert.equal((await board(page)).scene, 'MenuGame', `the ${leave} edge of Leave`);
      }));
  });
}
