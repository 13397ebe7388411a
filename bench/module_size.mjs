// @ts-check
// Prints a WebAssembly module's bytes raw, gzip'd and brotli'd at the levels the site's copies are
// made with, beside the goal for the page's module. It asserts nothing.
//   node bench/module_size.mjs [FILE ...]   (default: build/web/twofold.wasm)
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
// The first visit's budget leaves the page's module about this much on the wire.
const BROTLI_GOAL = 60 * 1024;

const files = process.argv.length > 2 ? process.argv.slice(2) : [path.join(REPO, 'build/web/twofold.wasm')];
for (const file of files) {
  const bytes = readFileSync(file);
  const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
  const brotli = zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }).length;
  console.log(`${file}: ${bytes.length} raw, ${gzip} gzip, ${brotli} brotli (goal for the page: at most ${BROTLI_GOAL})`);
}
