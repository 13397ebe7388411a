// The game's command line on node: `node twofold-cli.mjs --headless --script FILE [--prefs FILE]
// [--seed N] [--offline] [ad flags]` runs twofold.wasm, built from the same sources as the native
// program, and prints what `twofold` prints, with the same exit code. Its store is a plain file.

import fs from 'node:fs';
import { fileURLToPath } from 'node:url';
import { WasiHost } from './wasi_host.mjs';

const modulePath = fileURLToPath(new URL('./twofold.wasm', import.meta.url));

// The module has no working folder of its own; PWD tells it the one relative paths start from.
const host = new WasiHost({
  args: ['twofold', ...process.argv.slice(2)],
  env: { ...process.env, PWD: process.cwd() },
});
const module = new WebAssembly.Module(fs.readFileSync(modulePath));
const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: host.imports() });

let code;
try {
  code = host.start(instance);
} catch (error) {
  // abort() and every other trap: die the way the native program does on abort().
  if (!(error instanceof WebAssembly.RuntimeError) || error.message !== 'unreachable') {
    fs.writeSync(2, `twofold: ${error.message}\n`);
  }
  process.kill(process.pid, 'SIGABRT');
}
process.exitCode = code;
