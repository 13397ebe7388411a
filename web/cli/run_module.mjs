// @ts-check
// Runs a WASI command module to its end under WasiHost and gives its exit code; a trap (abort()
// among them) ends node the way the native program ends on abort().

import fs from 'node:fs';
import { WasiHost } from './wasi_host.mjs';

/**
 * @param {string} modulePath
 * @param {string[]} args the module's argv, its first entry the program's name
 * @returns {number}
 */
export function runCommandModule(modulePath, args) {
  // The module has no working folder of its own; PWD tells it the one relative paths start from.
  const host = new WasiHost({ args, env: { ...process.env, PWD: process.cwd() } });
  const module = new WebAssembly.Module(fs.readFileSync(modulePath));
  const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: host.imports() });
  try {
    return host.start(instance);
  } catch (error) {
    if (!(error instanceof WebAssembly.RuntimeError) || error.message !== 'unreachable') {
      fs.writeSync(2, `${args[0]}: ${error instanceof Error ? (error.stack ?? error.message) : String(error)}\n`);
    }
    process.kill(process.pid, 'SIGABRT');
    return 134;
  }
}
