// Runs the site's tests (every *.test.mjs under tests/web/, or the files named) on node's test
// runner, the other engines' files first and each beside the rest. `node --test` runs one file
// per core but one at a time, so on two cores the engines would wait for each other and for every
// Chromium file; here at least three files run at once.
//   node tests/web/run.mjs [FILE...]
import { readdirSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { run } from 'node:test';
import { tap } from 'node:test/reporters';
import { fileURLToPath } from 'node:url';

const HERE = path.dirname(fileURLToPath(import.meta.url));
// The longest files, started first so that the rest fills the time beside them.
const FIRST = ['webkit.test.mjs', 'gecko.test.mjs'];

function testFiles(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) return entry.name === 'node_modules' ? [] : testFiles(file);
    return entry.name.endsWith('.test.mjs') ? [file] : [];
  });
}

const named = process.argv.slice(2).map((file) => path.resolve(file));
const files = (named.length > 0 ? named : testFiles(HERE)).sort((a, b) => {
  const rank = (file) => {
    const at = FIRST.indexOf(path.basename(file));
    return at < 0 ? FIRST.length : at;
  };
  return rank(a) - rank(b) || a.localeCompare(b);
});

// A file that hangs (a page waiting for a worker that never comes) fails instead of holding up
// the whole command; the longest takes about a minute and a half on two cores.
const FILE_TIMEOUT_MS = 10 * 60 * 1000;

const stream = run({ files, concurrency: Math.max(os.availableParallelism() - 1, FIRST.length + 1), timeout: FILE_TIMEOUT_MS });
stream.on('test:fail', () => {
  process.exitCode = 1;
});
stream.compose(tap).pipe(process.stdout);
