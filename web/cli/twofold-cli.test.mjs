// @ts-check
// The node runner as a caller uses it: started in some folder, with relative paths.
// Needs the WebAssembly build in TWOFOLD_WEB_DIR (default build/web): scripts/wasm.sh.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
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

/**
 * @param {string} folder
 * @param {string[]} args
 * @returns {Promise<{ status: number | null, stderr: string }>}
 */
function runAsync(folder, args) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [cli, ...args], { cwd: folder });
    let stderr = '';
    child.stderr.on('data', (chunk) => { stderr += chunk; });
    child.on('close', (status) => resolve({ status, stderr }));
  });
}

// Each run raises every key to its own value, one board size after another; each key's final value
// must be the largest any run wrote. Returns the keys that end lower, with the file's text.
/**
 * @param {string} folder
 * @param {number} runs
 */
async function runsAtOnce(folder, runs) {
  const keys = ['HighScore3x3', 'HighScore3x4', 'HighScore4x3', 'HighScore4x4'];
  const runners = [];
  for (let run = 0; run < runs; run++) {
    const value = 2 ** (2 + run);
    const lines = [];
    for (const key of keys) {
      lines.push(`scene Grid${key.slice(-3)}`, 'settle', 'clear', `tile 0 0 ${value / 2}`, `tile 1 0 ${value / 2}`,
        'swipe left', 'settle');
    }
    const file = path.join(folder, `run${run}.txt`);
    fs.writeFileSync(file, `${lines.join('\n')}\n`);
    runners.push(runAsync(folder, ['--headless', '--script', file, '--prefs', 'prefs.txt']));
  }
  const results = await Promise.all(runners);
  for (const result of results) assert.equal(result.status, 0, result.stderr);
  const store = path.join(folder, 'prefs.txt');
  const text = fs.existsSync(store) ? fs.readFileSync(store, 'utf8') : '';
  const stored = Object.fromEntries(text.split('\n').filter(Boolean).map((line) => line.split(' ')));
  const lower = keys.filter((key) => Number(stored[key]) !== 2 ** (1 + runs));
  return { lower, text };
}

for (const runs of [2, 12]) {
  test(`${runs} runs at once on one store file keep every key at the largest value any run wrote`, async (t) => {
    for (let round = 0; round < 3; round++) {
      const folder = scratchFolder(t);
      const { lower, text } = await runsAtOnce(folder, runs);
      assert.deepEqual(lower, [], `round ${round}:\n${text}`);
      assert.deepEqual(fs.readdirSync(folder).filter((name) => name.startsWith('prefs.txt.')), [],
        'a temporary file was left behind');
    }
  });
}

test('a FIFO, a folder or a path under a file plays without saving, with one message, and is left as it was',
  (t) => {
    const folder = scratchFolder(t);
    fs.writeFileSync(path.join(folder, 'merge.txt'), mergeTo512);
    fs.mkdirSync(path.join(folder, 'folder'));
    fs.writeFileSync(path.join(folder, 'file'), 'HighScore4x4 4\n');
    const fifo = spawnSync('mkfifo', [path.join(folder, 'fifo')]);
    const cases = [['folder', 'it is a folder, not a regular file'], ['file/prefs.txt', 'Not a directory']];
    if (fifo.status === 0) cases.push(['fifo', 'it is not a regular file']);
    for (const [store, said] of cases) {
      const run = spawnSync(process.execPath, [cli, '--headless', '--script', 'merge.txt', '--prefs', store],
        { cwd: folder, encoding: 'utf8', timeout: 20000 });
      assert.equal(run.status, 0, `${store}: ${run.stderr} ${run.error ?? ''}`);
      assert.match(run.stderr, new RegExp(`^twofold: The preferences file "${store}" cannot be opened \\(.*${said}`),
        store);
      assert.equal(run.stderr.split('\n').length, 2, run.stderr);
      assert.match(run.stdout, /HighScore4x4=512\n$/);
    }
    assert.equal(fs.readFileSync(path.join(folder, 'file'), 'utf8'), 'HighScore4x4 4\n');
    if (fifo.status === 0) assert.ok(fs.lstatSync(path.join(folder, 'fifo')).isFIFO());
  });

test('a symlink as the store is followed: its target is replaced, never the link', (t) => {
  const folder = scratchFolder(t);
  fs.writeFileSync(path.join(folder, 'merge.txt'), mergeTo512);
  fs.mkdirSync(path.join(folder, 'real'));
  fs.writeFileSync(path.join(folder, 'real', 'prefs.txt'), 'HighScore3x3 8\n');
  fs.symlinkSync('real/prefs.txt', path.join(folder, 'prefs.txt'));
  const run = runIn(folder, ['--headless', '--script', 'merge.txt', '--prefs', 'prefs.txt']);
  assert.equal(run.stderr, '');
  assert.ok(fs.lstatSync(path.join(folder, 'prefs.txt')).isSymbolicLink());
  assert.equal(fs.readFileSync(path.join(folder, 'real', 'prefs.txt'), 'utf8'), 'HighScore3x3 8\nHighScore4x4 512\n');
});
