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
  if (typeof WebAssembly.compileStreaming !== 'function') return WebAssembly.compile(await response.arrayBuffer());
  try {
    return await WebAssembly.compileStreaming(response.clone());
  } catch (error) {
    // A host that serves the module under another type: compile it from its bytes instead. Any
    // other failure (a policy refusal, a damaged module) would only fail again.
    if (!(error instanceof TypeError) || isWasmType(response)) throw error;
    return WebAssembly.compile(await response.arrayBuffer());
  }
}
