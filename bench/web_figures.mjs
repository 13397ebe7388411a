// Prints the site's figures in headless Chromium on a 390x844 touch phone at device scale 3, each
// the median of N runs and printed beside its goal, in one run with the floor pages they are held
// against: a blank page, a canvas that changes one tile-sized rectangle every frame, and that
// canvas at rest after a touch. It asserts nothing.
//   node bench/web_figures.mjs [--site DIR] [--play-site DIR] [--runs N] [--bytes-only]
// --site: the site players download (default build/web/site, as `scripts/web.sh --build` makes
// it), for the bytes and the start-up times. --play-site: a site whose module answers ?test (the
// board report), for the play figures; by default one is built from build/web/twofold-test.wasm
// into build/web/test-sites/bench-play. An older build without the test variant answers ?test
// itself: pass it as both. --bytes-only: the bytes on the wire alone (no play site is needed).
//
// Sections: arguments; process CPU from /proc; the serving of a site (bytes on the wire); floors;
// bytes; start-up; idle; animated frames; frozen slide; memory; the table.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { startStaticServer } from '../web/tools/static_server.mjs';
import { chromiumPath, launchBrowser, PHONE } from '../tests/web/support/browser.mjs';
import { buildGameSite } from '../tests/web/support/game.mjs';
import { REPO } from '../tests/web/support/sites.mjs';
import { touchScreen } from '../tests/web/support/touch.mjs';

const FIRST_FRAME = 'twofold-first-frame';
// Slow 4G as the issue of record sets it: 150 ms latency, 1.6 Mbit/s down, 750 kbit/s up.
const SLOW_NETWORK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
// A tile of the 4 x 4 board at device scale 3, in backing pixels.
const TILE = 240;

const { values } = parseArgs({
  options: { site: { type: 'string' }, 'play-site': { type: 'string' }, runs: { type: 'string', default: '5' }, 'bytes-only': { type: 'boolean', default: false } },
  strict: true,
});
const runs = Number(values.runs);
if (!Number.isInteger(runs) || runs < 1 || runs > 50) throw new Error('--runs takes a whole number from 1 to 50');

const median = (list) => {
  const sorted = list.filter((value) => value !== null && Number.isFinite(value)).sort((a, b) => a - b);
  if (sorted.length === 0) return null;
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
async function repeat(body) {
  const results = [];
  for (let run = 0; run < runs; run += 1) results.push(await body(run));
  return results;
}

// ---- Process CPU from /proc: every process below this one, by Chromium's process type, and the
// renderers' main threads.
const TICKS_PER_SECOND = 100;
function childrenOf(pid) {
  try {
    return readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').split(' ').filter(Boolean).map(Number);
  } catch {
    return [];
  }
}
const ticksOf = (statPath) => {
  const fields = readFileSync(statPath, 'utf8').split(') ')[1].split(' ');
  return Number(fields[11]) + Number(fields[12]);
};
function cpuNow() {
  const seconds = { all: 0, renderer: 0, main: 0, gpu: 0 };
  const pending = childrenOf(process.pid);
  while (pending.length > 0) {
    const pid = pending.pop();
    try {
      const ticks = ticksOf(`/proc/${pid}/stat`);
      const command = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      seconds.all += ticks;
      if (command.includes('--type=renderer')) {
        seconds.renderer += ticks;
        // The renderer's main thread is the process's first.
        seconds.main += ticksOf(`/proc/${pid}/task/${pid}/stat`);
      } else if (command.includes('--type=gpu-process')) {
        seconds.gpu += ticks;
      }
    } catch {
      continue;
    }
    pending.push(...childrenOf(pid));
  }
  for (const key of Object.keys(seconds)) seconds[key] /= TICKS_PER_SECOND;
  return seconds;
}
const cpuSince = (before) => {
  const now = cpuNow();
  return Object.fromEntries(Object.keys(now).map((key) => [key, now[key] - before[key]]));
};

// ---- A site served by the project's server, counting the bytes it writes to every connection.
async function serve(root) {
  const server = await startStaticServer({ siteRoot: root, port: 0 });
  const sockets = new Set();
  let closedBytes = 0;
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => {
      closedBytes += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    bytes: () => closedBytes + [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0),
    async stop() {
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

function chooseSites() {
  const site = path.resolve(values.site ?? path.join(REPO, 'build', 'web', 'site'));
  for (const file of ['index.html', 'twofold.wasm']) {
    if (!existsSync(path.join(site, file))) throw new Error(`${site} is not a built site (scripts/web.sh --build makes one)`);
  }
  return site;
}

// Counts the animation frames that ran a callback and the time spent in them.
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

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// CPU over `seconds` while `action` runs (then rest), and the animation frames the page ran.
async function measure(page, seconds, action = async () => {}) {
  const frames = () => page.evaluate(() => globalThis.twofoldBench?.frames() ?? globalThis.frames ?? 0);
  const script = () => page.evaluate(() => globalThis.twofoldBench?.scriptMs() ?? 0);
  const [frames0, script0] = [await frames(), await script()];
  const cpu = cpuNow();
  const started = performance.now();
  await action();
  const remaining = seconds * 1000 - (performance.now() - started);
  if (remaining > 0) await pause(remaining);
  const elapsed = (performance.now() - started) / 1000;
  const used = cpuSince(cpu);
  return { ...used, elapsed, frames: (await frames()) - frames0, scriptMs: (await script()) - script0 };
}
const percent = (window) => (window.all / window.elapsed) * 100;

// ---- Floors: a blank page, and a canvas of the phone's backing store that changes one
// tile-sized rectangle every animation frame (animating), or not (at rest after a touch).
const FLOOR_PAGE = (animate) => `<canvas id="c" style="position:fixed;inset:0;width:100%;height:100%"></canvas><script>
  const canvas = document.getElementById('c');
  canvas.width = ${PHONE.viewport.width * PHONE.deviceScaleFactor};
  canvas.height = ${PHONE.viewport.height * PHONE.deviceScaleFactor};
  const context = canvas.getContext('2d', { alpha: false });
  context.fillStyle = '#f1efe8';
  context.fillRect(0, 0, canvas.width, canvas.height);
  globalThis.frames = 0;
  function step() {
    frames += 1;
    context.fillStyle = frames % 2 ? '#607a80' : '#edc22e';
    context.fillRect(300, 900, ${TILE}, ${TILE});
    requestAnimationFrame(step);
  }
  if (${animate}) requestAnimationFrame(step);
</script>`;

async function floorWindow(browser, { animate, touch, seconds }) {
  const context = await browser.newContext({ ...PHONE });
  const page = await context.newPage();
  await page.setContent(animate || touch ? FLOOR_PAGE(animate) : '<!doctype html><title>blank</title>');
  if (touch) await (await touchScreen({ context, page })).tap(195, 400);
  // Long enough for the page's start and for the processes of earlier pages to wind down.
  await pause(1500);
  const result = await measure(page, seconds);
  await context.close();
  return result;
}

// ---- Bytes on the wire: a first visit until the worker has the site, then a second start.
async function bytesOnWire(browser, root) {
  const server = await serve(root);
  const context = await browser.newContext({ ...PHONE });
  try {
    const page = await context.newPage();
    await page.goto(`${server.origin}/`);
    await page.waitForFunction((name) => performance.getEntriesByName(name).length > 0, FIRST_FRAME, { timeout: 30000 });
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    });
    await pause(500);
    const first = server.bytes();
    const again = await context.newPage();
    await again.goto(`${server.origin}/`);
    await again.waitForFunction((name) => performance.getEntriesByName(name).length > 0, FIRST_FRAME, { timeout: 30000 });
    await pause(500);
    return { first, second: server.bytes() - first };
  } finally {
    await context.close();
    await server.stop();
  }
}

// ---- Start-up: navigation start to the first drawn menu (or, for the blank page, its load
// event) in a fresh profile, under a CPU throttle or a slow network (on the service worker's
// target too, through the browser's target list).
async function throttleWorkers(browser, conditions) {
  const session = await browser.newBrowserCDPSession();
  let next = 1;
  const send = (sessionId, method, params = {}) =>
    session.send('Target.sendMessageToTarget', { sessionId, message: JSON.stringify({ id: next++, method, params }) }).catch(() => {});
  // Attached as soon as the browser lists it; the worker's script itself may come before that.
  session.on('Target.targetCreated', async ({ targetInfo }) => {
    if (targetInfo.type !== 'service_worker') return;
    const attached = await session.send('Target.attachToTarget', { targetId: targetInfo.targetId, flatten: false }).catch(() => null);
    if (!attached) return;
    await send(attached.sessionId, 'Network.enable');
    await send(attached.sessionId, 'Network.emulateNetworkConditions', conditions);
  });
  await session.send('Target.setDiscoverTargets', { discover: true });
  return async () => {
    await session.send('Target.setDiscoverTargets', { discover: false }).catch(() => {});
    await session.detach().catch(() => {});
  };
}

async function startUpMs(browser, url, { cpu = 1, network = null, blank = false }) {
  const context = await browser.newContext({ ...PHONE });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (cpu > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  let release = null;
  if (network) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', network);
    release = await throttleWorkers(browser, network);
  }
  try {
    await page.goto(url, { timeout: 60000 });
    if (blank) {
      await page.waitForFunction(() => performance.getEntriesByType('navigation')[0]?.loadEventEnd > 0, null, { timeout: 60000 });
      return await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
    }
    return await page
      .waitForFunction((name) => performance.getEntriesByName(name)[0]?.startTime, FIRST_FRAME, { timeout: 60000 })
      .then((handle) => handle.jsonValue());
  } catch {
    return null;
  } finally {
    await release?.();
    await context.close();
  }
}

// ---- Play: a phone on the play site, the menu drawn, counting frames.
async function openPlay(browser, origin) {
  const context = await browser.newContext({ ...PHONE });
  await context.addInitScript(instrumentPage);
  const page = await context.newPage();
  await page.goto(`${origin}/?seed=1&offline&test`);
  await page.waitForFunction((name) => performance.getEntriesByName(name).length > 0 && globalThis.twofoldTest, FIRST_FRAME, { timeout: 30000 });
  await pause(1000);
  const touch = await touchScreen({ context, page });
  const board = () => page.evaluate(() => globalThis.twofoldTest.board());
  const tapButton = async (operation) => {
    const point = (await board()).buttons[operation];
    if (!point) throw new Error(`no ${operation} button: ${JSON.stringify((await board()).buttons)}`);
    await touch.tap(...point);
    await pause(600);
  };
  return { context, page, touch, board, tapButton };
}

const MIDDLE = { x: PHONE.viewport.width / 2, y: PHONE.viewport.height / 2 + 60 };
const STROKES = [
  [{ x: MIDDLE.x + 120, y: MIDDLE.y }, { x: MIDDLE.x - 120, y: MIDDLE.y }],
  [{ x: MIDDLE.x, y: MIDDLE.y - 120 }, { x: MIDDLE.x, y: MIDDLE.y + 120 }],
  [{ x: MIDDLE.x - 120, y: MIDDLE.y }, { x: MIDDLE.x + 120, y: MIDDLE.y }],
  [{ x: MIDDLE.x, y: MIDDLE.y + 120 }, { x: MIDDLE.x, y: MIDDLE.y - 120 }],
];

// At rest: a few seconds after a touch, so that what a touch starts (sound) has time to settle
// as it would while a player thinks. Windows of 5 s: /proc counts CPU in hundredths of a second.
const IDLE_SECONDS = 5;
const SETTLE_MS = 3000;

async function idleFigures(browser, origin) {
  const play = await openPlay(browser, origin);
  try {
    const menuBefore = await measure(play.page, IDLE_SECONDS);
    // A touch on no button: the menu stays, and so should its idle.
    await play.touch.tap(12, PHONE.viewport.height / 2);
    await pause(SETTLE_MS);
    const menuAfter = await measure(play.page, IDLE_SECONDS);
    await play.tapButton('GamePlayer4x4');
    await pause(SETTLE_MS);
    const boardAfter = await measure(play.page, IDLE_SECONDS);
    return { menuBefore, menuAfter, boardAfter };
  } finally {
    await play.context.close();
  }
}

async function slidingFigures(browser, origin) {
  const play = await openPlay(browser, origin);
  try {
    await play.tapButton('GamePlayer4x4');
    await pause(1000);
    const window = await measure(play.page, 6, async () => {
      for (let round = 0; round < 3; round += 1) {
        for (const [from, to] of STROKES) {
          await play.touch.swipe(from, to);
          await pause(350);
        }
      }
    });
    return window;
  } finally {
    await play.context.close();
  }
}

// A home panel opened while tiles slide (a slowed CPU makes the tap land in time; a tap that came
// too late is tried again), then the frames run in 10 s.
async function frozenSlideFrames(browser, origin) {
  const play = await openPlay(browser, origin);
  try {
    await play.tapButton('GamePlayer4x4');
    const home = (await play.board()).buttons._SetHome;
    const cdp = await play.context.newCDPSession(play.page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 6 });
    let frozen = false;
    for (let attempt = 0; attempt < 20 && !frozen; attempt += 1) {
      const [from, to] = STROKES[attempt % 4];
      await play.touch.swipe(from, to, { steps: 2 });
      await play.touch.tap(...home);
      await play.page.waitForFunction(() => globalThis.twofoldTest.board().panels.length > 0, null, { timeout: 10000 });
      const shown = await play.board();
      frozen = !shown.board.settled;
      if (!frozen) {
        await play.tapButton('_ClosePanel');
        await pause(400);
      }
    }
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    if (!frozen) return null;
    await pause(200);
    return (await measure(play.page, 10)).frames;
  } finally {
    await play.context.close();
  }
}

async function memoryFigures(browser, origin) {
  const play = await openPlay(browser, origin);
  try {
    await play.tapButton('GamePlayer4x4');
    for (const [from, to] of STROKES) {
      await play.touch.swipe(from, to);
      await pause(300);
    }
    const cdp = await play.context.newCDPSession(play.page);
    await cdp.send('HeapProfiler.collectGarbage');
    const { usedSize } = await cdp.send('Runtime.getHeapUsage');
    const wasmBytes = await play.page.evaluate(() => globalThis.twofoldBench.wasmBytes());
    return { wasmBytes, heapBytes: usedSize };
  } finally {
    await play.context.close();
  }
}

// ---- Main.
const site = chooseSites();
const bytesOnly = values['bytes-only'];
let playSite = values['play-site'] ? path.resolve(values['play-site']) : null;
if (!playSite && !bytesOnly) playSite = (await buildGameSite('bench-play')).root;
const version = execFileSync(chromiumPath(), ['--version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
console.log(bytesOnly ? `Measuring ${path.relative(REPO, site) || site} (bytes)` : `Measuring ${path.relative(REPO, site) || site} (bytes, start-up) and ${path.relative(REPO, playSite) || playSite} (play)`);
console.log(`${version}, phone ${PHONE.viewport.width}x${PHONE.viewport.height} at scale ${PHONE.deviceScaleFactor}, medians of ${runs} runs`);

const blankFolder = path.join(REPO, 'build', 'web', 'bench-blank');
await mkdir(blankFolder, { recursive: true });
await writeFile(path.join(blankFolder, 'index.html'), '<!doctype html><meta charset="utf-8"><title>blank</title>\n');

const browser = await launchBrowser();
const player = await serve(site);
const played = bytesOnly ? null : await serve(playSite);
const blank = await serve(blankFolder);
const rows = [];
const row = (figure, value, floor, goal) => {
  rows.push([figure, value, floor, goal]);
  console.log(`  ${figure}: ${value}${floor ? ` (floor: ${floor})` : ''} - goal: ${goal}`);
};
const fixed = (value, digits = 2, unit = '') => (value === null ? 'not measured' : `${value.toFixed(digits)}${unit}`);
try {
  if (!bytesOnly) await playFigures();
  console.log('\nBytes on the wire (the player\u2019s site) ...');
  const bytes = await repeat(() => bytesOnWire(browser, site));
  const first = median(bytes.map((run) => run.first));
  const second = median(bytes.map((run) => run.second));
  row('bytes on the wire, first visit (page and worker)', `${first.toLocaleString('en')} bytes`, '', 'at most 110 KB');
  row('bytes on the wire, second start', `${second.toLocaleString('en')} bytes`, '', '(from the worker)');
  if (!bytesOnly) await startFigures();

  console.log('\n| figure | value | floor | goal |\n|---|---|---|---|');
  for (const [figure, value, floor, goal] of rows) console.log(`| ${figure} | ${value} | ${floor} | ${goal} |`);
} finally {
  await browser.close();
  await player.stop();
  await played?.stop();
  await blank.stop();
}

// The floors, idle, animated frames and the frozen slide, on the play site.
async function playFigures() {
  console.log('\nFloors ...');
  const blankRest = await repeat(() => floorWindow(browser, { animate: false, touch: false, seconds: IDLE_SECONDS }));
  const floorTouched = await repeat(() => floorWindow(browser, { animate: false, touch: true, seconds: IDLE_SECONDS }));
  const floorMoving = await repeat(() => floorWindow(browser, { animate: true, touch: false, seconds: 3 }));
  const blankIdle = median(blankRest.map(percent));
  const touchedIdle = median(floorTouched.map(percent));
  const perFrame = (windows, key) => median(windows.map((window) => (window.frames > 0 ? (window[key] * 1000) / window.frames : null)));
  const floorFrame = { main: perFrame(floorMoving, 'main'), renderer: perFrame(floorMoving, 'renderer'), gpu: perFrame(floorMoving, 'gpu'), all: perFrame(floorMoving, 'all') };
  console.log(`  blank page at rest ${fixed(blankIdle)}% of a core; tile-sized canvas at rest after a touch ${fixed(touchedIdle)}%`);
  console.log(`  tile-sized canvas animating, per frame: main thread ${fixed(floorFrame.main)} ms, renderer ${fixed(floorFrame.renderer)} ms, GPU process ${fixed(floorFrame.gpu)} ms`);

  console.log('\nIdle before and after a touch ...');
  const idle = await repeat(() => idleFigures(browser, played.origin));
  const menuBefore = median(idle.map((run) => percent(run.menuBefore)));
  const menuAfter = median(idle.map((run) => percent(run.menuAfter)));
  const boardAfter = median(idle.map((run) => percent(run.boardAfter)));
  const idleFrames = median(idle.map((run) => run.menuAfter.frames + run.boardAfter.frames));
  row('idle before a touch, menu', `${fixed(menuBefore)}% of a core`, `${fixed(blankIdle)}% blank`, 'within 0.2 points of the blank page');
  row('idle after a touch, menu / board', `${fixed(menuAfter)}% / ${fixed(boardAfter)}% of a core, ${idleFrames} frames`, `${fixed(blankIdle)}% blank, ${fixed(touchedIdle)}% canvas after a touch`, 'within 0.2 points of the blank page');

  console.log('\nAnimated frames ...');
  const sliding = await repeat(() => slidingFigures(browser, played.origin));
  const game = { main: perFrame(sliding, 'main'), renderer: perFrame(sliding, 'renderer'), gpu: perFrame(sliding, 'gpu'), all: perFrame(sliding, 'all') };
  const script = median(sliding.map((window) => (window.frames > 0 ? window.scriptMs / window.frames : null)));
  const ratio = (key) => (game[key] !== null && floorFrame[key] ? game[key] / floorFrame[key] : null);
  row('main thread per animated frame', `${fixed(game.main)} ms, ${fixed(ratio('main'), 1, 'x')} the floor (script ${fixed(script)} ms)`, `${fixed(floorFrame.main)} ms`, 'at most 1.5x');
  row('renderer per animated frame', `${fixed(game.renderer)} ms, ${fixed(ratio('renderer'), 1, 'x')} the floor`, `${fixed(floorFrame.renderer)} ms`, '(beside the main thread)');
  row('GPU process per animated frame', `${fixed(game.gpu)} ms, ${fixed(ratio('gpu'), 1, 'x')} the floor`, `${fixed(floorFrame.gpu)} ms`, '(beside the main thread)');

  console.log('\nA panel over a frozen slide ...');
  const frozen = median(await repeat(() => frozenSlideFrames(browser, played.origin)));
  row('animation frames in 10 s, panel over a frozen slide', frozen === null ? 'no slide caught' : String(frozen), '', '0');
}

// Start-up on the player's site, and memory on the play site.
async function startFigures() {
  console.log('\nStart-up ...');
  const cold = median(await repeat(() => startUpMs(browser, `${player.origin}/`, {})));
  const slowCpu = median(await repeat(() => startUpMs(browser, `${player.origin}/`, { cpu: 4 })));
  const slowNet = median(await repeat(() => startUpMs(browser, `${player.origin}/`, { network: SLOW_NETWORK })));
  const blankNet = median(await repeat(() => startUpMs(browser, `${blank.origin}/`, { network: SLOW_NETWORK, blank: true })));
  row('first drawn menu, cold', `${fixed(cold, 0, ' ms')}`, '', '(beside the throttled ones)');
  row('first drawn menu, CPU throttled 4x', `${fixed(slowCpu, 0, ' ms')}`, '', 'at most 400 ms');
  row('first drawn menu on slow 4G', `${fixed(slowNet, 0, ' ms')}, ${fixed(slowNet !== null && blankNet ? slowNet / blankNet : null, 2, 'x')} a blank page`, `${fixed(blankNet, 0, ' ms')} blank`, 'at most 1.5x');

  console.log('\nMemory ...');
  const memory = await memoryFigures(browser, played.origin);
  row('WebAssembly memory / JavaScript heap', `${(memory.wasmBytes / 1048576).toFixed(2)} MiB / ${(memory.heapBytes / 1e6).toFixed(2)} MB`, '', 'at most 1 MiB / 4 MB');
}
