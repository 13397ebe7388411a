// @ts-check
// The node runner as a caller uses it: started in some folder, with relative paths.
// Needs the WebAssembly build in TWOFOLD_WEB_DIR (default build/web): scripts/wasm.sh.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = process.env.TWOFOLD_WEB_DIR ?? path.resolve(here, '../../build/web');
const cli = path.join(webDir, 'twofold-cli.mjs');

/**
 * @param {string} folder
 * @param {string[]} args
 */
function runIn(folder, args, runner = cli) {
  return spawnSync(process.execPath, [runner, ...args], { cwd: folder, encoding: 'utf8' });
}

/** @param {import('node:test').TestContext} t */
function scratchFolder(t) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'twofold-cli-'));
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  return folder;
}

const mergeTo512 = ['scene Grid4x4', 'settle', 'clear', 'tile 0 0 256', 'tile 1 0 256', 'swipe left', 'settle',
  'prefs HighScore4x4', ''].join('\n');

test('relative script and store paths start in the folder the runner was started in', (t) => {
  const folder = scratchFolder(t);
  fs.mkdirSync(path.join(folder, 'scripts'));
  fs.writeFileSync(path.join(folder, 'scripts', 'merge.txt'), mergeTo512);

  const first = runIn(folder, ['--headless', '--script', 'scripts/merge.txt', '--prefs', 'saved/prefs.txt']);
  assert.equal(first.stderr, '');
  assert.equal(first.status, 0);
  assert.match(first.stdout, /HighScore4x4=512\n$/);
  assert.match(fs.readFileSync(path.join(folder, 'saved', 'prefs.txt'), 'utf8'), /^HighScore4x4 512$/m);

  const again = runIn(path.join(folder, 'saved'), ['--headless', '--script', '../scripts/merge.txt', '--prefs',
    'prefs.txt']);
  assert.equal(again.status, 0);
  assert.match(again.stdout, /HighScore4x4=512\n$/);
});

test('a store that is no store file is set aside and the run goes on', (t) => {
  const folder = scratchFolder(t);
  fs.writeFileSync(path.join(folder, 'merge.txt'), mergeTo512);
  const spoiled = Buffer.from('SQLite format 3\0 and more', 'latin1');
  fs.writeFileSync(path.join(folder, 'prefs.txt'), spoiled);

  const run = runIn(folder, ['--headless', '--script', 'merge.txt', '--prefs', 'prefs.txt']);
  assert.equal(run.status, 0);
  assert.equal(run.stderr, 'twofold: The preferences file "prefs.txt" is not usable (line 1 is not KEY VALUE); '
    + 'it was kept as "prefs.txt.corrupt-1" and a fresh store was started.\n');
  assert.deepEqual(fs.readFileSync(path.join(folder, 'prefs.txt.corrupt-1')), spoiled);
  assert.match(run.stdout, /HighScore4x4=512\n$/);
});

test('the installed runner is whole: copied on its own, outside any package, it still runs', (t) => {
  const folder = scratchFolder(t);
  for (const entry of fs.readdirSync(webDir, { withFileTypes: true })) {
    if (entry.isFile()) fs.copyFileSync(path.join(webDir, entry.name), path.join(folder, entry.name));
  }
  fs.writeFileSync(path.join(folder, 'merge.txt'), mergeTo512);
  const run = runIn(folder, ['--headless', '--script', 'merge.txt', '--prefs', 'prefs.txt'], path.join(folder, 'twofold-cli.mjs'));
  assert.equal(run.stderr, '');
  assert.equal(run.status, 0);
  assert.match(run.stdout, /HighScore4x4=512\n$/);
});
