// @ts-check
// The game's command line on node: `node twofold-cli.mjs --headless --script FILE [--prefs FILE]
// [--seed N] [--offline] [ad flags]` runs twofold-cli.wasm, the program built from the same sources
// as the native one, and prints what `twofold` prints, with the same exit code. Its store is a
// plain file.

import { fileURLToPath } from 'node:url';
import { runCommandModule } from './run_module.mjs';

const modulePath = fileURLToPath(new URL('./twofold-cli.wasm', import.meta.url));
process.exitCode = runCommandModule(modulePath, ['twofold', ...process.argv.slice(2)]);
