// WebKit as the engine of every iPhone browser: Debian's WebKitGTK MiniBrowser driven by
// WebKitWebDriver (plain W3C WebDriver), in a phone-sized X screen of its own (Xvfb) whose window
// manager fills it with the browser's window: without one, the window cannot get narrower than
// 447 px. One session at a time, a fresh one for each phone.
//
// WebDriver shows no console, so the site is built with tests/web/fixtures/problem_recorder.js
// (serveGame's `recorder`), and each phone reads what it recorded before the page goes away.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import net from 'node:net';
import { problemLog } from './problems.mjs';
import { actionTouch, DriverPage, newSession, whenListening } from './webdriver.mjs';

const MINI_BROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// The browser's own bar takes the top of the screen; the page gets the rest.
const SCREEN = { width: 390, height: 844 };
// X display numbers this file may take, apart from those of the scripts' own Xvfb runs.
const DISPLAYS = [200, 239];
const SIGNALS = ['SIGINT', 'SIGTERM', 'SIGHUP'];

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Xvfb on the first free display of DISPLAYS; resolves once it accepts clients.
async function startScreen() {
  for (let number = DISPLAYS[0]; number <= DISPLAYS[1]; number += 1) {
    if (existsSync(`/tmp/.X${number}-lock`) || existsSync(`/tmp/.X11-unix/X${number}`)) continue;
    const xvfb = spawn('Xvfb', [`:${number}`, '-screen', '0', `${SCREEN.width}x${SCREEN.height}x24`, '-nolisten', 'tcp', '-displayfd', '3'], {
      stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
    });
    let log = '';
    xvfb.stderr.on('data', (chunk) => {
      log += chunk;
    });
    const ready = await new Promise((resolve) => {
      xvfb.stdio[3].on('data', () => resolve(true));
      xvfb.on('exit', () => resolve(false));
    });
    if (ready) return { display: `:${number}`, process: xvfb };
    if (!/already active|server is already/i.test(log)) throw new Error(`Xvfb :${number} did not start: ${log.trim()}`);
  }
  throw new Error(`no free X display from :${DISPLAYS[0]} to :${DISPLAYS[1]}`);
}

// Starts the screen, its window manager and the driver: `newPhone(origin)` opens a session.
export async function launchWebKit() {
  const started = [];
  const stopAll = () => {
    for (const child of started.reverse()) if (child.exitCode === null) child.kill();
    started.length = 0;
  };
  // Stopped from outside (a test file that timed out, Ctrl-C), the screen and the driver go too;
  // the signal then ends this process as it would have.
  const onSignal = (signal) => {
    stopAll();
    process.kill(process.pid, signal);
  };
  const forget = () => {
    process.removeListener('exit', stopAll);
    for (const signal of SIGNALS) process.removeListener(signal, onSignal);
  };
  process.once('exit', stopAll);
  for (const signal of SIGNALS) process.once(signal, onSignal);
  try {
    const screen = await startScreen();
    started.push(screen.process);
    const env = { ...process.env, DISPLAY: screen.display };
    started.push(spawn('matchbox-window-manager', ['-use_titlebar', 'no'], { env, stdio: 'ignore' }));
    const port = await freePort();
    let driverLog = '';
    const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], { env, stdio: ['ignore', 'pipe', 'pipe'] });
    started.push(driver);
    for (const stream of [driver.stdout, driver.stderr]) {
      stream.on('data', (chunk) => {
        driverLog = `${driverLog}${chunk}`.slice(-4000);
      });
    }
    const base = `http://127.0.0.1:${port}`;
    await whenListening(base);
    return {
      newPhone: (origin) => openWebKitPhone(base, origin),
      driverLog: () => driverLog,
      async close() {
        stopAll();
        forget();
      },
    };
  } catch (error) {
    stopAll();
    forget();
    throw error;
  }
}

async function openWebKitPhone(base, origin) {
  const session = await newSession(base, { 'webkitgtk:browserOptions': { binary: MINI_BROWSER, args: ['--automation'] } });
  const log = problemLog();
  let page = null;
  // What the page recorded since the last read; nothing when no recorder is there (a page not
  // yet opened, or one of another origin).
  const collect = async () => {
    const recorded = await page.evaluate(() => globalThis.twofoldRecordedProblems?.() ?? []).catch((error) => [`the recorded problems could not be read: ${error.message}`]);
    for (const problem of recorded) log.add(problem);
  };
  page = new DriverPage(session, { beforeLeaving: collect });
  await page.measure();
  if (page.viewportSize().width !== SCREEN.width) {
    await session.close();
    throw new Error(`the browser's window is ${page.viewportSize().width} px wide, not the screen's ${SCREEN.width}: no window manager filled the screen with it`);
  }
  return {
    page,
    origin,
    touch: actionTouch(session),
    expectProblem: log.expectProblem,
    problems: log.problems,
    waitForProblem: (pattern, timeout = 5000) => log.waitForProblem(pattern, { timeout, collect }),
    async close() {
      await collect();
      await session.close();
      return log.outcome();
    },
  };
}
