// @ts-check
// Runs any command module of the WebAssembly build, the test programs among them:
// `node wasi-run.mjs PROGRAM.wasm [ARGUMENTS]`.

import path from 'node:path';
import { runCommandModule } from './run_module.mjs';

const [modulePath, ...args] = process.argv.slice(2);
if (!modulePath) {
  process.stderr.write('usage: node wasi-run.mjs PROGRAM.wasm [ARGUMENTS]\n');
  process.exitCode = 2;
} else {
  process.exitCode = runCommandModule(modulePath, [path.basename(modulePath, '.wasm'), ...args]);
}
