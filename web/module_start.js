// @ts-check
// Starts compiling the game's module as soon as this file arrives: the page loads it as an async
// module, ahead of the host's own scripts, so the compile runs beside their loading instead of
// after it. main.js imports the same module (one instance) and takes the result.
import { compileGameModule } from './host/game_module.js';

/** @type {Promise<WebAssembly.Module> | null} null where WebAssembly is missing (support.js says so) */
export const gameModule = typeof WebAssembly === 'object' && typeof WebAssembly.compile === 'function' ? compileGameModule(fetch('twofold.wasm')) : null;
// Its failure is the host's to report, once it asks for the module; until then it is no
// uncaught rejection.
gameModule?.catch(() => {});
