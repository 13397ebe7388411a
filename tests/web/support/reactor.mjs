// The page's module in node, on the same host code the page runs (web/host/reactor.js), with a
// storage, speaker, console and clock the test holds. Frames run at 60 per second of the test's
// clock, as many as the game asks for.
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { Input, loadReactor, Wake } from '../../../web/host/reactor.js';
import { BUILD_WEB } from './sites.mjs';

export const PHONE_SCREEN = { width: 390, height: 844, density: 3, left: 0, top: 0, insets: { top: 0, right: 0, bottom: 0, left: 0 } };

export function memoryStorage(entries = {}) {
  const stored = new Map(Object.entries(entries));
  return {
    stored,
    read: (key) => (stored.has(key) ? stored.get(key) : null),
    write(key, value) {
      stored.set(key, value);
      return 'stored';
    },
  };
}

// Parts that keep what the module stores and ignore the rest.
export function memoryParts() {
  const ignore = () => {};
  return { storage: memoryStorage(), speaker: { keep: ignore, play: ignore, mute: ignore }, log: { developer: ignore, warning: ignore }, clock: () => 0 };
}

// The test variant of the module by default (it answers the board report); `player` loads the
// module players download. `keptRun` is a snapshot the page kept, handed to start; `runs` holds the
// snapshots taken after each frame that came to a settled point, as the page takes them.
export async function openGame({ seed = 1n, storage = memoryStorage(), screen = PHONE_SCREEN, player = false, keptRun = null } = {}) {
  const bytes = await readFile(path.join(BUILD_WEB, player ? 'twofold.wasm' : 'twofold-test.wasm'));
  const heard = { kept: [], plays: [], mutes: [], warnings: [], developer: [], traps: [] };
  let now = 1000;
  const parts = {
    storage,
    speaker: {
      keep: (id, samples, rate) => heard.kept.push({ id, count: samples.length, rate }),
      play: (id, muted) => heard.plays.push({ id, muted }),
      mute: (muted) => heard.mutes.push(muted),
    },
    log: { developer: (line) => heard.developer.push(line), warning: (line) => heard.warnings.push(line) },
    clock: () => now,
  };
  const reactor = await loadReactor(bytes, parts, (error) => heard.traps.push(error));
  const startAnswer = reactor.start({ seed, offline: true, reducedMotion: false }, screen, keptRun);

  const game = {
    reactor,
    heard,
    startAnswer,
    lists: [],
    runs: [],
    quits: 0,
    frame() {
      now += 1000 / 60;
      const result = reactor.frame(now);
      if (!result) return { wake: Wake.ON_INPUT };
      if (result.list) game.lists.push([...result.list.commands()]);
      if (result.quit) game.quits += 1;
      if (result.settled) game.runs.push(reactor.runSnapshot());
      return result;
    },
    // Frames until the game wants none before input (or a wait), at most `limit`.
    quiet(limit = 600) {
      for (let i = 0; i < limit; i += 1) {
        if (game.frame().wake !== Wake.NEXT_FRAME) return i + 1;
      }
      throw new Error(`the game still wanted frames after ${limit}`);
    },
    report: () => reactor.boardReport(),
    tap(operation) {
      const point = game.report().buttons[operation];
      if (!point) throw new Error(`no button ${operation} on the picture: ${JSON.stringify(game.report().buttons)}`);
      reactor.queue(Input.DOWN, 1, ...point);
      reactor.queue(Input.UP, 1, ...point);
      game.quiet();
    },
    // A finger stroke in CSS pixels (y down), from the middle of the screen.
    swipe(dx, dy) {
      const [x, y] = [screen.width / 2, screen.height / 2 + 60];
      reactor.queue(Input.DOWN, 1, x, y);
      game.frame();
      reactor.queue(Input.MOVE, 1, x + dx / 2, y + dy / 2);
      game.frame();
      reactor.queue(Input.UP, 1, x + dx, y + dy);
      game.quiet();
    },
    key(kind) {
      reactor.queue(kind);
      game.quiet();
    },
    advance(ms) {
      now += ms;
    },
  };
  game.quiet();
  return game;
}
