// The page's module driven as the page drives it, in node: taps on the buttons it reports, finger
// strokes in CSS pixels, Escape and Back; the boards it reports are the ones the command-line
// program reaches with the same seed and the same moves.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { Input, loadReactor, RunStart } from '../../web/host/reactor.js';
import { Interface } from '../../web/host/page_interface.js';
import { commandLineBoards, strokeName } from './support/command_line.mjs';
import { memoryStorage, openGame } from './support/reactor.mjs';
import { BUILD_WEB, REPO } from './support/sites.mjs';

test('a tap on a menu button opens its board, and finger strokes move the tiles as the command line does', async () => {
  const game = await openGame({ seed: 7n });
  assert.equal(game.report().scene, 'MenuGame');
  assert.equal(game.report().board, null);

  game.tap('GamePlayer4x4');
  const boards = [game.report().board.rows];
  const strokes = [[-120, 0], [0, -120], [120, 0], [0, 120], [-90, 20], [0, -60]];
  for (const [dx, dy] of strokes) {
    game.swipe(dx, dy);
    const report = game.report();
    assert.equal(report.scene, 'Grid4x4');
    assert.equal(report.board.settled, true);
    boards.push(report.board.rows);
  }
  assert.notDeepEqual(boards[1], boards[0], 'the first stroke moved the tiles');

  const script = ['frame', 'press GamePlayer4x4', 'frame', 'settle', 'print'];
  for (const [dx, dy] of strokes) script.push(`swipe ${strokeName(dx, dy)}`, 'settle', 'print');
  assert.deepEqual(boards, commandLineBoards(script, 7));
  assert.deepEqual(game.heard.traps, []);
});

test('a stroke shorter than the least swipe, in CSS pixels, moves nothing at any density', async () => {
  for (const density of [1, 3]) {
    const game = await openGame({ seed: 7n, screen: { width: 390, height: 844, density, left: 0, top: 0, insets: { top: 0, right: 0, bottom: 0, left: 0 } } });
    game.tap('GamePlayer4x4');
    const before = game.report().board.rows;
    game.swipe(-9, 0);
    assert.deepEqual(game.report().board.rows, before, `9 CSS pixels at density ${density}`);
    game.swipe(-11, 0);
    assert.notDeepEqual(game.report().board.rows, before, `11 CSS pixels at density ${density}`);
  }
});

test('Back and Escape open the home panel on a board and never close it; in the menu they quit', async () => {
  const game = await openGame();
  game.tap('GamePlayer3x3');
  game.key(Input.BACK);
  assert.deepEqual(game.report().panels, ['home']);
  game.key(Input.ESCAPE);
  game.key(Input.BACK);
  assert.deepEqual(game.report().panels, ['home']);
  assert.equal(game.quits, 0);
  game.tap('_BackHome');
  assert.equal(game.report().scene, 'MenuGame');
  game.key(Input.BACK);
  assert.equal(game.quits, 1);
  game.key(Input.ESCAPE);
  assert.equal(game.quits, 2);
});

test('a best reached is in the storage as decimal text and shows on the board after a restart', async () => {
  const storage = memoryStorage();
  const first = await openGame({ seed: 3n, storage });
  first.tap('GamePlayer3x3');
  for (let i = 0; i < 12; i += 1) first.swipe(i % 2 === 0 ? -120 : 0, i % 2 === 0 ? 0 : -120);
  const best = first.report().board.best;
  assert.ok(Number(best) > 0, `a best of ${best} after twelve strokes`);
  assert.equal(storage.stored.get('HighScore3x3'), best);

  const second = await openGame({ seed: 4n, storage });
  second.tap('GamePlayer3x3');
  assert.equal(second.report().board.best, best);
  assert.equal(second.report().board.score, 0);
});

test('sound crosses once per clip and a mute only when it changes', async () => {
  const game = await openGame();
  game.tap('GamePlayer4x4');
  game.tap('_StopSoundAll');
  game.tap('_PlaySoundAll');
  for (let i = 0; i < 6; i += 1) game.swipe(i % 2 === 0 ? -120 : 120, 0);
  const ids = new Set(game.heard.kept.map((clip) => clip.id));
  assert.equal(ids.size, game.heard.kept.length, 'no clip crossed twice');
  assert.ok(game.heard.plays.length >= 3, 'the taps clicked');
  for (let i = 1; i < game.heard.mutes.length; i += 1) assert.notEqual(game.heard.mutes[i], game.heard.mutes[i - 1], 'an unchanged mute crossed');
  assert.ok(game.heard.mutes.includes(true) && game.heard.mutes.at(-1) === false, 'muted, then sound on again');
});

test('an input record of no known kind stops the module with its reason on standard error', async () => {
  const game = await openGame();
  const errors = [];
  const original = console.error;
  console.error = (line) => errors.push(line);
  try {
    game.reactor.queue(99);
    game.frame();
  } finally {
    console.error = original;
  }
  assert.equal(game.heard.traps.length, 1);
  assert.ok(game.heard.traps[0] instanceof WebAssembly.RuntimeError, String(game.heard.traps[0]));
  assert.match(errors.join('\n'), /an input record of a kind the page does not write/);
  assert.equal(game.reactor.frame(0), undefined, 'nothing runs after the trap');
});

test("the player's module answers no board report; the test variant does", async () => {
  const player = await openGame({ seed: 7n, player: true });
  assert.equal(player.reactor.testVariant, false);
  assert.equal(player.reactor.boardReport(), null);
  player.frame();
  assert.ok(player.lists.length > 0, "the player's module draws");
  const tested = await openGame({ seed: 7n });
  assert.equal(tested.reactor.testVariant, true);
  assert.equal(tested.report().scene, 'MenuGame');
});

test('a module of another page interface version is refused before it runs, naming both versions', async () => {
  const bytes = await readFile(path.join(BUILD_WEB, 'twofold.wasm'));
  const module = await WebAssembly.compile(bytes);
  const parts = { storage: memoryStorage(), speaker: { keep() {}, play() {}, mute() {} }, log: { developer() {}, warning() {} }, clock: () => 0 };
  // The same module behind exports that claim another version, as a page of another build sees it.
  const original = WebAssembly.instantiate;
  const cases = [
    [Interface.VERSION + 1, `the game's module speaks page interface ${Interface.VERSION + 1} and this page ${Interface.VERSION}`],
    [undefined, `the game's module speaks page interface none and this page ${Interface.VERSION}`],
  ];
  for (const [claimed, message] of cases) {
    WebAssembly.instantiate = async (source, imports) => {
      const instance = await original(module, imports);
      const exports = { ...instance.exports };
      if (claimed === undefined) delete exports.interface_version;
      else exports.interface_version = () => claimed;
      return { exports };
    };
    try {
      await assert.rejects(loadReactor(module, parts), (error) => error.message.startsWith(message));
    } finally {
      WebAssembly.instantiate = original;
    }
  }
  const matching = await loadReactor(bytes, parts);
  assert.equal(matching.stopped, false);
});

test('a degenerate screen (vast, or with insets wider than itself) still gives a finite layout and a readable report', async () => {
  const screens = [
    { width: 3.2e7, height: 844, density: 3, left: 0, top: 0, insets: { top: 0, right: 4e7, bottom: 0, left: 0 } },
    { width: 5e9, height: 5e9, density: 3, left: 0, top: 0, insets: { top: 6e9, right: 6e9, bottom: 6e9, left: 6e9 } },
    { width: 390, height: 844, density: 3, left: 0, top: 0, insets: { top: 0, right: 500, bottom: 0, left: 500 } },
  ];
  for (const screen of screens) {
    const game = await openGame({ screen });
    const report = game.report();
    assert.equal(game.heard.traps.length, 0, `${JSON.stringify(screen)}: ${game.heard.traps[0]}`);
    assert.equal(report.scene, 'MenuGame');
    assert.ok(Object.values(report.buttons).flat().every(Number.isFinite), `${JSON.stringify(screen)}: ${JSON.stringify(report.buttons)}`);
    const numbers = game.lists.flat().flatMap((command) => [command.x, command.y, command.w ?? 0, command.h ?? 0, command.radius ?? 0]);
    assert.ok(numbers.length > 0 && numbers.every(Number.isFinite), `${JSON.stringify(screen)}: a drawn coordinate is not finite`);
  }
});

test('after a flood of taps, 32 a frame for 2000 frames, the game is at rest within a few frames', async () => {
  const game = await openGame({ seed: 3n });
  game.tap('GamePlayer4x4');
  for (let frame = 0; frame < 2000; frame += 1) {
    for (let tap = 0; tap < 32; tap += 1) {
      game.reactor.queue(Input.DOWN, 1, 195, 500 + tap);
      game.reactor.queue(Input.UP, 1, 195, 500 + tap);
    }
    game.frame();
  }
  assert.equal(game.heard.traps.length, 0);
  assert.ok(game.quiet(120) <= 120);
});

// The page takes the run's snapshot after each frame that came to a settled point; a reload hands
// the last one to a new module.
test('the run kept after a settled point comes back in a new module on every board size, and goes on as the unbroken run', async () => {
  for (const [size, soundOff] of [['3x3', false], ['3x4', true], ['4x3', false], ['4x4', true]]) {
    const unbroken = await openGame({ seed: 5n });
    unbroken.tap(`GamePlayer${size}`);
    if (soundOff) unbroken.tap('_StopSoundAll');
    for (const [dx, dy] of [[-120, 0], [0, -120], [120, 0], [0, 120]]) {
      const before = unbroken.runs.length;
      unbroken.swipe(dx, dy);
      assert.ok(unbroken.runs.length > before, `${size}: a settled move is kept`);
    }
    const kept = unbroken.runs.at(-1);
    assert.equal(kept, unbroken.reactor.runSnapshot(), `${size}: the last one kept is the run as it stands`);

    const reloaded = await openGame({ seed: 77n, keptRun: kept });
    assert.equal(reloaded.startAnswer, RunStart.RESTORED, size);
    assert.deepEqual(reloaded.heard.warnings, [], size);
    const is = reloaded.report();
    assert.deepEqual(is, unbroken.report(), `${size}: the same scene, board, score, best, panels, sound and buttons`);
    assert.equal(is.sound, !soundOff, size);
    for (const game of [unbroken, reloaded]) {
      game.swipe(-120, 0);
      game.swipe(0, -120);
      game.tap('_CheckUndo');
    }
    assert.deepEqual(reloaded.report().board, unbroken.report().board, `${size}: the same tiles drawn and the same undo`);
  }
});

test('a kept run the game cannot use starts the game at the menu with one warning', async () => {
  const unbroken = await openGame({ seed: 5n });
  unbroken.tap('GamePlayer4x4');
  unbroken.swipe(-120, 0);
  const kept = unbroken.runs.at(-1);
  const cases = [
    ['damaged', kept.replace(/score=(\d)/, (_, digit) => `score=${(Number(digit) + 1) % 10}`)],
    ['of another version', kept.replace('twofold-run 1', 'twofold-run 9')],
    ['too long to be one', kept + 'x'.repeat(5000)],
    ['empty', ''],
  ];
  for (const [name, text] of cases) {
    assert.notEqual(text, kept, name);
    const game = await openGame({ keptRun: text });
    assert.equal(game.startAnswer, RunStart.REFUSED, name);
    assert.equal(game.heard.warnings.length, 1, `${name}: ${game.heard.warnings}`);
    assert.match(game.heard.warnings[0], /the run kept in this tab cannot be used \(.+\); the game starts at the menu/, name);
    assert.equal(game.report().scene, 'MenuGame', name);
    assert.deepEqual(game.heard.traps, [], name);
  }
});

// A palette's clear colour in src/assets/theme.h, packed as the draw list packs colours.
function clearOf(palette) {
  const text = readFileSync(path.join(REPO, 'src', 'assets', 'theme.h'), 'utf8');
  const colours = new RegExp(`${palette}\\{([^;]*)\\};`).exec(text)[1];
  const [r, g, b] = /\.clear = \{(\d+), (\d+), (\d+)\}/.exec(colours).slice(1).map(Number);
  return (r | (g << 8) | (b << 16) | (255 << 24)) >>> 0;
}

test('a dark start draws the dark theme from the first frame, and set_theme switches it mid-game, the board kept', async () => {
  const game = await openGame({ seed: 11n, dark: true });
  // The menu's first command is its background, over the whole screen.
  assert.deepEqual([game.lists[0][0].kind, game.lists[0][0].colour], ['rect', clearOf('kDark')]);
  game.tap('GamePlayer4x4');
  assert.equal(game.clears.at(-1), clearOf('kDark'), 'the board\'s clear colour');
  game.swipe(-140, 0);
  const rows = game.report().board.rows;
  game.reactor.setTheme(false);
  game.quiet();
  assert.equal(game.clears.at(-1), clearOf('kLight'));
  assert.deepEqual(game.report().board.rows, rows);
  game.reactor.setTheme(true);
  game.quiet();
  assert.equal(game.clears.at(-1), clearOf('kDark'));
  const light = await openGame({ seed: 11n });
  assert.equal(light.lists[0][0].colour, clearOf('kLight'), 'light unless asked');
});
