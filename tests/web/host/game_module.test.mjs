// Compiling the game's module from its download: while it downloads when the host serves it as
// WebAssembly, from its bytes when served under another type or when the browser cannot stream,
// and a failed download or a damaged module refused with what went wrong.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { describe, test } from 'node:test';
import { compileGameModule } from '../../../web/host/game_module.js';
import { BUILD_WEB } from '../support/sites.mjs';

// Counts the compiles from the bytes of `size` (node's own fetch compiles a module
// of its own on first use); `streaming` false takes the browser's streaming compile away.
async function counted(body, { size = -1, streaming = true } = {}) {
  const { compile, compileStreaming } = WebAssembly;
  let fromBytes = 0;
  WebAssembly.compile = (bytes, ...rest) => {
    if (bytes.byteLength === size) fromBytes += 1;
    return compile(bytes, ...rest);
  };
  if (!streaming) WebAssembly.compileStreaming = undefined;
  try {
    return { result: await body().then((module) => module, (error) => error), fromBytes };
  } finally {
    WebAssembly.compile = compile;
    WebAssembly.compileStreaming = compileStreaming;
  }
}

describe('the game\'s module compiled from its download', () => {
  const cases = [
    ['served as application/wasm: compiled as it comes', { type: 'application/wasm' }, 'module', 0],
    ['served under another type: compiled from its bytes', { type: 'application/octet-stream' }, 'module', 1],
    ['a browser without streaming compile: from its bytes', { type: 'application/wasm', streaming: false }, 'module', 1],
    ['damaged, served as application/wasm: refused, no second try', { type: 'application/wasm' }, 'damaged', 0],
    ['damaged, served under another type: refused, from its bytes', { type: 'text/plain' }, 'damaged', 1],
  ];
  for (const [name, { type, streaming }, body, retries] of cases) {
    test(name, async () => {
      const module = await readFile(path.join(BUILD_WEB, 'twofold.wasm'));
      const bytes = body === 'module' ? module : module.subarray(0, 1000);
      const { result, fromBytes } = await counted(() => compileGameModule(Promise.resolve(new Response(bytes, { headers: { 'Content-Type': type } }))), { size: bytes.byteLength, streaming });
      if (body === 'module') {
        assert.ok(result instanceof WebAssembly.Module, String(result));
        assert.ok(WebAssembly.Module.exports(result).some(({ name: exported }) => exported === 'frame'), 'the game\'s exports');
      } else {
        assert.ok(result instanceof WebAssembly.CompileError, String(result));
      }
      assert.equal(fromBytes, retries);
    });
  }

  test('a failed download names the file and the answer, and compiles nothing', async () => {
    for (const status of [404, 503]) {
      const { result, fromBytes } = await counted(() => compileGameModule(new Response('gone', { status }), 'twofold.wasm'), { size: 4 });
      assert.equal(result.message, `twofold.wasm: HTTP ${status}`);
      assert.equal(fromBytes, 0);
    }
  });

  test('a download that fails outright (offline, nothing kept) passes its error on', async () => {
    const offline = new TypeError('Failed to fetch');
    await assert.rejects(compileGameModule(Promise.reject(offline)), (error) => error === offline);
  });
});
