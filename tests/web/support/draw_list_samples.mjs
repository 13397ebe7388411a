// The draw lists that the WebAssembly build's writer makes of a few known frames
// (tests/backends/web/samples/draw_list_samples.cpp, installed by scripts/wasm.sh into
// build/web/test-modules/), made afresh by running that module under the command-line runner's
// WASI host, and laid into a memory at an offset, as the page finds them in the module's memory.
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { WasiHost } from '../../../web/cli/wasi_host.mjs';
import { DrawList } from '../../../web/host/draw_list.js';
import { BUILD_WEB } from './sites.mjs';

const MODULE = path.join(BUILD_WEB, 'test-modules', 'draw_list_samples.wasm');
const OFFSET = 4096;

let made = null;

async function makeSamples() {
  const bytes = await readFile(MODULE).catch(() => {
    throw new Error(`${MODULE} is missing: scripts/wasm.sh builds it`);
  });
  const folder = await mkdtemp(path.join(os.tmpdir(), 'twofold-draw-lists-'));
  try {
    const host = new WasiHost({ args: ['draw_list_samples', folder], env: {} });
    const instance = await WebAssembly.instantiate(await WebAssembly.compile(bytes), { wasi_snapshot_preview1: host.imports() });
    const status = host.start(instance);
    if (status !== 0) throw new Error(`draw_list_samples exited with ${status}`);
    const index = JSON.parse(await readFile(path.join(folder, 'samples.json'), 'utf8'));
    const samples = new Map();
    for (const sample of index) samples.set(sample.name, { ...sample, words: await readFile(path.join(folder, `${sample.name}.list`)) });
    return samples;
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

/** Every sample by name: { name, shown, next, words }, `next` the frame written, `shown` the one on the page before. */
export async function drawListSamples() {
  made ??= makeSamples();
  return made;
}

/** The sample's list in a memory of its own, read in place by the page's reader. */
export async function sampleList(name) {
  const sample = (await drawListSamples()).get(name);
  if (!sample) throw new Error(`no draw list sample ${name}`);
  const memory = new ArrayBuffer(OFFSET + sample.words.length + 64);
  new Uint8Array(memory, OFFSET).set(sample.words);
  return { sample, list: new DrawList(memory, OFFSET, sample.words.length) };
}

/** A colour of the samples as the list packs it, r | g << 8 | b << 16 | a << 24. */
export const packed = ({ r, g, b, a }) => (r | (g << 8) | (b << 16) | (a << 24)) >>> 0;
