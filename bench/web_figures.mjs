// Prints the site's figures in headless Chromium on a 390x844 touch phone at device scale 3:
// download size, start-up time to the first drawn frame (cold, and with the CPU slowed 4x),
// whole-browser CPU per animated frame while tiles slide, idle CPU and animation frames, and
// WebAssembly memory and JavaScript heap, each with the goal it is held against. Beside the CPU
// figures, the floor of the same browser: a blank page at rest, and a canvas of the same size
// that changes one pixel every frame. It asserts nothing.
//   node bench/web_figures.mjs [--site DIR] [--runs N]
// DIR defaults to build/web/site (scripts/web.sh --build --test-variant makes it: the page is
// asked for the board through ?test, which only the module's test variant answers). Without a built game there,
// it measures the page shell with the tests' stand-in host instead and says so.
//
// Sections: site choice; download sizes; process CPU from /proc; start-up; floors; play and idle;
// main.
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { parseArgs } from 'node:util';
import { chromiumPath, launchBrowser, PHONE } from '../tests/web/support/browser.mjs';
import { serveSite } from '../tests/web/support/server.mjs';
import { buildStandInSite, REPO } from '../tests/web/support/sites.mjs';
import { touchScreen } from '../tests/web/support/touch.mjs';

const FIRST_FRAME = 'twofold-first-frame';

async function chooseSite(requested) {
  const root = path.resolve(requested ?? path.join(REPO, 'build', 'web', 'site'));
  const complete = ['index.html', 'main.js', 'twofold.wasm'].every((file) => existsSync(path.join(root, file)));
  if (complete) return { root, label: `the game (${path.relative(REPO, root) || root})` };
  if (requested) throw new Error(`${requested} is not a built site (index.html, main.js and twofold.wasm)`);
  const standIn = await buildStandInSite('bench');
  return { root: standIn.root, label: 'the page shell with the tests\u2019 stand-in host: build/web/site holds no game yet' };
}

function filesUnder(root, folder = '') {
  return readdirSync(path.join(root, folder), { withFileTypes: true })
    .flatMap((entry) => {
      const relative = folder ? `${folder}/${entry.name}` : entry.name;
      return entry.isDirectory() ? filesUnder(root, relative) : [relative];
    })
    .sort();
}

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

// The first visit downloads every file: what the page asks for, and the rest when the service
// worker caches the site.
async function printSizes(root) {
  console.log('\nFirst visit download, every file of the site (gzip -9 as a server would send it):');
  let raw = 0;
  let gzip = 0;
  for (const file of filesUnder(root)) {
    const bytes = await readFile(path.join(root, file));
    const packed = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzip += packed;
    console.log(`  ${file.padEnd(34)} ${kb(bytes.length).padStart(10)} raw ${kb(packed).padStart(10)} gzip`);
  }
  console.log(`  ${'total'.padEnd(34)} ${kb(raw).padStart(10)} raw ${kb(gzip).padStart(10)} gzip (goal: at most 120 KB, aim 80 KB)`);
}

// CPU time (user + system) of every process below this one: the browser and all its helpers.
const TICKS_PER_SECOND = 100;
function childrenOf(pid) {
  try {
    return readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').split(' ').filter(Boolean).map(Number);
  } catch {
    return [];
  }
}
function browserCpuSeconds() {
  let ticks = 0;
  const pending = childrenOf(process.pid);
  while (pending.length > 0) {
    const pid = pending.pop();
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      continue;
    }
    pending.push(...childrenOf(pid));
  }
  return ticks / TICKS_PER_SECOND;
}

// Counts animation frames that ran a callback, and keeps the WebAssembly memory the page makes.
function instrumentPage() {
  let frames = 0;
  let scriptMs = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    frames += 1;
    const start = performance.now();
    callback(time);
    scriptMs += performance.now() - start;
  });
  const memories = [];
  const keep = (result) => {
    const instance = result.instance ?? result;
    for (const value of Object.values(instance.exports ?? {})) if (value instanceof WebAssembly.Memory) memories.push(value);
    return result;
  };
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const original = WebAssembly[name];
    WebAssembly[name] = (...args) => original.apply(WebAssembly, args).then(keep);
  }
  globalThis.twofoldBench = {
    frames: () => frames,
    scriptMs: () => scriptMs,
    wasmBytes: () => memories.reduce((sum, memory) => sum + memory.buffer.byteLength, 0),
  };
}

async function firstFrameMs(browser, origin, throttle) {
  const context = await browser.newContext({ ...PHONE });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.goto(`${origin}/`);
  const ms = await page
    .waitForFunction((name) => performance.getEntriesByName(name)[0]?.startTime, FIRST_FRAME, { timeout: 15000 })
    .then((handle) => handle.jsonValue())
    .catch(() => null);
  await context.close();
  return ms;
}

async function printStartUp(browser, origin, runs) {
  console.log(`\nNavigation start to performance.mark('${FIRST_FRAME}'), ${runs} cold runs each (fresh profile):`);
  for (const throttle of [1, 4]) {
    const times = [];
    for (let run = 0; run < runs; run += 1) times.push(await firstFrameMs(browser, origin, throttle));
    const label = throttle === 1 ? 'cold (goal: at most 250 ms)' : `CPU throttled ${throttle}x (goal: at most 500 ms)`;
    if (times.includes(null)) {
      console.log(`  ${label}: the page never made the mark`);
      continue;
    }
    times.sort((a, b) => a - b);
    console.log(`  ${label}: median ${times[Math.floor(runs / 2)].toFixed(0)} ms, best ${times[0].toFixed(0)} ms, worst ${times.at(-1).toFixed(0)} ms`);
  }
}

// Whole-browser CPU of the floor pages, made in place (no site, no network): at rest, and a
// canvas of the phone's backing store size that changes one pixel every animation frame.
async function printFloors(browser) {
  const floor = async (animate) => {
    const context = await browser.newContext({ ...PHONE });
    const page = await context.newPage();
    await page.setContent(`<canvas id="c" style="position:fixed;inset:0;width:100%;height:100%"></canvas><script>
      const canvas = document.getElementById('c');
      canvas.width = ${PHONE.viewport.width * PHONE.deviceScaleFactor};
      canvas.height = ${PHONE.viewport.height * PHONE.deviceScaleFactor};
      const context = canvas.getContext('2d', { alpha: false });
      context.fillStyle = '#f1efe8';
      context.fillRect(0, 0, canvas.width, canvas.height);
      globalThis.frames = 0;
      function step() {
        frames += 1;
        context.fillStyle = frames % 2 ? '#607a80' : '#f1efe8';
        context.fillRect(10, 10, 1, 1);
        requestAnimationFrame(step);
      }
      if (${animate}) requestAnimationFrame(step);
    </script>`);
    // Long enough for the page's start and for the processes of earlier pages to wind down.
    await page.waitForTimeout(2000);
    const frames = await page.evaluate(() => globalThis.frames);
    const cpu = browserCpuSeconds();
    const started = performance.now();
    await page.waitForTimeout(4000);
    const result = { cpu: browserCpuSeconds() - cpu, elapsed: (performance.now() - started) / 1000, frames: (await page.evaluate(() => globalThis.frames)) - frames };
    await context.close();
    return result;
  };
  const rest = await floor(false);
  const moving = await floor(true);
  console.log('\nThe floor of this browser, for the figures below:');
  console.log(`  a blank page at rest, 4 s: whole-browser CPU ${((rest.cpu / rest.elapsed) * 100).toFixed(2)}% of a core`);
  console.log(`  a canvas changing one pixel each animation frame: ${moving.frames} frames, whole-browser CPU ${((moving.cpu * 1000) / moving.frames).toFixed(2)} ms per frame`);
}

async function measureWindow(page, seconds, action) {
  const read = () => page.evaluate(() => [globalThis.twofoldBench.frames(), globalThis.twofoldBench.scriptMs()]);
  const [frames, scriptMs] = await read();
  const cpu = browserCpuSeconds();
  const started = performance.now();
  await action();
  const remaining = seconds * 1000 - (performance.now() - started);
  if (remaining > 0) await page.waitForTimeout(remaining);
  const elapsed = (performance.now() - started) / 1000;
  const [framesAfter, scriptMsAfter] = await read();
  return { frames: framesAfter - frames, scriptMs: scriptMsAfter - scriptMs, cpu: browserCpuSeconds() - cpu, elapsed };
}

const percent = (window) => `${((window.cpu / window.elapsed) * 100).toFixed(2)}% of a core`;
const board = (page) => page.evaluate(() => globalThis.twofoldTest?.board() ?? null);

async function printPlayAndIdle(browser, origin) {
  const context = await browser.newContext({ ...PHONE });
  await context.addInitScript(instrumentPage);
  const page = await context.newPage();
  await page.goto(`${origin}/?seed=1&offline&test`);
  const drawn = await page
    .waitForFunction((name) => performance.getEntriesByName(name).length > 0, FIRST_FRAME, { timeout: 15000 })
    .then(() => true)
    .catch(() => false);
  if (!drawn) {
    console.log('\nPlay, idle and memory: the page never made its first-frame mark');
    await context.close();
    return;
  }
  await page.waitForTimeout(1000);
  const touch = await touchScreen({ context, page });

  const menuIdle = await measureWindow(page, 4, async () => {});
  console.log('\nIdle on the first screen, 4 s (goal: no animation frame, under 1% of a core):');
  console.log(`  animation frames ${menuIdle.frames}, whole-browser CPU ${percent(menuIdle)}`);

  const menu = await board(page);
  const button = menu?.buttons?.GamePlayer4x4;
  if (!button) {
    console.log('\nSliding tiles: the page reports no 4 x 4 board button (no game here)');
  } else {
    await touch.tap(...button);
    await page.waitForTimeout(1000);
    const [x, y] = [PHONE.viewport.width / 2, PHONE.viewport.height / 2 + 60];
    const strokes = [
      [{ x: x + 120, y }, { x: x - 120, y }],
      [{ x, y: y - 120 }, { x, y: y + 120 }],
      [{ x: x - 120, y }, { x: x + 120, y }],
      [{ x, y: y + 120 }, { x, y: y - 120 }],
    ];
    const sliding = await measureWindow(page, 6, async () => {
      for (let round = 0; round < 3; round += 1) {
        for (const [from, to] of strokes) {
          await touch.swipe(from, to);
          await page.waitForTimeout(350);
        }
      }
    });
    console.log('\nSliding tiles, 12 swipes on a 4 x 4 board (goal: at most 3 ms of whole-browser CPU per frame):');
    if (sliding.frames > 0) {
      console.log(`  ${sliding.frames} animation frames, whole-browser CPU ${((sliding.cpu * 1000) / sliding.frames).toFixed(2)} ms per frame`);
      console.log(`  of which the page's script (the module's frame and the painting) ${(sliding.scriptMs / sliding.frames).toFixed(2)} ms per frame`);
    } else {
      console.log('  no animation frame ran');
    }
    await page.waitForTimeout(1000);
    const boardIdle = await measureWindow(page, 4, async () => {});
    console.log('Idle on the board waiting for a swipe, 4 s (goal: no animation frame, under 1% of a core):');
    console.log(`  animation frames ${boardIdle.frames}, whole-browser CPU ${percent(boardIdle)}`);
  }

  const cdp = await context.newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  const wasmBytes = await page.evaluate(() => globalThis.twofoldBench.wasmBytes());
  console.log('\nMemory (goals: WebAssembly at most 1 MiB, JavaScript heap at most 4 MB):');
  console.log(`  WebAssembly memory ${(wasmBytes / 1048576).toFixed(2)} MiB, JavaScript heap ${(usedSize / 1e6).toFixed(2)} MB (after a collection)`);
  await context.close();
}

const { values } = parseArgs({ options: { site: { type: 'string' }, runs: { type: 'string', default: '5' } }, strict: true });
const runs = Number(values.runs);
if (!Number.isInteger(runs) || runs < 1 || runs > 50) throw new Error('--runs takes a whole number from 1 to 50');
const site = await chooseSite(values.site);
console.log(`Measuring ${site.label}`);
const version = execFileSync(chromiumPath(), ['--version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
console.log(`${version}, phone ${PHONE.viewport.width}x${PHONE.viewport.height} at scale ${PHONE.deviceScaleFactor}`);
await printSizes(site.root);
const server = await serveSite(site.root);
const browser = await launchBrowser();
try {
  await printStartUp(browser, server.origin, runs);
  await printFloors(browser);
  await printPlayAndIdle(browser, server.origin);
} finally {
  await browser.close();
  await server.stop();
}
