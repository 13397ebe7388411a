// @ts-check
// Compiles the game's WebAssembly module from its download, while it downloads where the browser
// can. Imports nothing, so the page can start it before any other script of the game has loaded.

/** @param {Response} response */
function isWasmType(response) {
  return (response.headers.get('Content-Type') ?? '').split(';')[0].trim().toLowerCase() === 'application/wasm';
}

/**
 * @param {Response | Promise<Response>} download
 * @param {string} [name] the module's file, for the message of a failed download
 * @returns {Promise<WebAssembly.Module>}
 */
export async function compileGameModule(download, name = 'twofold.wasm') {
  const response = await download;
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  // Streaming takes a module served as WebAssembly only; one served under another type (some hosts
  // do) is compiled from its bytes, as on a browser that cannot stream. Deciding by the type first
  // spares the copy of the whole download that a second try would need.
  if (typeof WebAssembly.compileStreaming !== 'function' || !isWasmType(response)) return WebAssembly.compile(await response.arrayBuffer());
  return WebAssembly.compileStreaming(response);
}
