// The command-line program under node (build/web/twofold-cli.mjs): the boards a script prints.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { BUILD_WEB } from './sites.mjs';

// The rows (0 for an empty cell) each `print` line of `script` shows, played with `seed`.
export function commandLineBoards(script, seed) {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'twofold-boards-'));
  try {
    const file = path.join(folder, 'moves.txt');
    writeFileSync(file, `${script.join('\n')}\n`);
    const cli = path.join(BUILD_WEB, 'twofold-cli.mjs');
    const run = spawnSync(process.execPath, [cli, '--headless', '--script', file, '--seed', String(seed), '--prefs', path.join(folder, 'prefs.txt')], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    const boards = [];
    for (const line of run.stdout.split('\n')) {
      if (/^Grid/.test(line)) boards.push([]);
      else if (/^[0-9.]+( [0-9.]+)+$/.test(line)) boards.at(-1).push(line.split(' ').map((cell) => (cell === '.' ? 0 : Number(cell))));
    }
    return boards;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// A stroke of (dx, dy) page pixels, y down, as the script's swipe command names it.
export function strokeName(dx, dy) {
  if (Math.abs(dx) > Math.abs(dy)) return dx < 0 ? 'left' : 'right';
  return dy < 0 ? 'up' : 'down';
}
