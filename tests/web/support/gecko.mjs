// Gecko as the engine of Firefox for Android: Debian's Firefox ESR driven by puppeteer-core over
// WebDriver BiDi, a 390x844 screen at device scale 3 that takes touches. Each phone is a fresh
// browser context (no worker, cache or storage from another test).
//
// The console and uncaught exceptions come from the driver; policy violations from the page's
// recorder (serveGame's `recorder`), read before the page goes away.
import dns from 'node:dns';
import puppeteer from 'puppeteer-core';
import { problemLog } from './problems.mjs';

// The browser names its driver's address "localhost" when the system cannot resolve the name (a
// minimal root without a hosts file), and node would then fail to reach it: in this process the
// name is loopback, as a hosts file says.
const systemLookup = dns.lookup;
dns.lookup = function lookupLoopback(hostname, options, callback) {
  if (hostname !== 'localhost') return systemLookup.call(this, hostname, options, callback);
  const done = typeof options === 'function' ? options : callback;
  const all = typeof options === 'object' && options !== null && options.all;
  process.nextTick(() => (all ? done(null, [{ address: '127.0.0.1', family: 4 }]) : done(null, '127.0.0.1', 4)));
  return {};
};

const FIREFOX = '/usr/bin/firefox-esr';
const SCREEN = { width: 390, height: 844, deviceScaleFactor: 3 };

// Every connection the browser opens but to loopback goes to a proxy that is not there, so
// nothing leaves the machine, whatever the page or the browser itself tries.
const NOWHERE = { host: '127.0.0.1', port: 9 };
const PREFS = {
  // Web Audio on a machine without a sound device.
  'media.cubeb.force_mock_context': true,
  'network.proxy.type': 1,
  'network.proxy.http': NOWHERE.host,
  'network.proxy.http_port': NOWHERE.port,
  'network.proxy.ssl': NOWHERE.host,
  'network.proxy.ssl_port': NOWHERE.port,
  'network.proxy.socks': NOWHERE.host,
  'network.proxy.socks_port': NOWHERE.port,
  'network.proxy.socks_remote_dns': true,
  'network.dns.disablePrefetch': true,
  'network.trr.mode': 5,
  // The browser's own remote settings would look their host up even so.
  'services.settings.server': `http://${NOWHERE.host}:${NOWHERE.port}/`,
};

export function launchGecko() {
  // A release build takes another remote settings server only with this set.
  const env = { ...process.env, MOZ_REMOTE_SETTINGS_DEVTOOLS: '1' };
  return puppeteer.launch({ browser: 'firefox', executablePath: FIREFOX, extraPrefsFirefox: PREFS, env });
}

// The calls of a test page that tests/web/support/game.mjs makes, on a puppeteer page.
class GeckoPage {
  constructor(page, beforeLeaving) {
    this.page = page;
    this.beforeLeaving = beforeLeaving;
  }

  evaluate(fn, arg) {
    return this.page.evaluate(fn, arg);
  }

  async waitForFunction(fn, arg, { timeout = 30000 } = {}) {
    await this.page.waitForFunction(fn, { polling: 50, timeout }, arg);
  }

  viewportSize() {
    const { width, height } = this.page.viewport();
    return { width, height };
  }

  async goto(url) {
    await this.beforeLeaving();
    await this.page.goto(url);
  }

  async reload() {
    await this.beforeLeaving();
    await this.page.reload();
  }

  async goBack() {
    await this.beforeLeaving();
    await this.page.goBack();
  }

  url() {
    return this.page.url();
  }
}

export async function openGeckoPhone(browser, origin) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(SCREEN);
  const log = problemLog();
  page.on('console', (message) => {
    if (message.type() === 'error') log.add(`console error: ${message.text()}`);
  });
  // Firefox also logs each policy violation as an error, which the driver passes on as if thrown.
  page.on('pageerror', (error) => log.add(`${error.message.startsWith('Content-Security-Policy:') ? 'console error' : 'uncaught'}: ${error.message}`));
  // Only violations: the driver reports the console and uncaught exceptions itself.
  const collect = async () => {
    const recorded = await page.evaluate(() => globalThis.twofoldRecordedProblems?.() ?? []).catch((error) => [`the recorded problems could not be read: ${error.message}`]);
    for (const problem of recorded) if (problem.startsWith('CSP violation') || problem.startsWith('failed to load')) log.add(problem);
  };
  const touchscreen = page.touchscreen;
  return {
    page: new GeckoPage(page, collect),
    origin,
    touch: {
      tap: (x, y) => touchscreen.tap(x, y),
      async swipe(from, to, { steps = 8 } = {}) {
        await touchscreen.touchStart(from.x, from.y);
        for (let step = 1; step <= steps; step += 1) {
          const t = step / steps;
          await touchscreen.touchMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        }
        await touchscreen.touchEnd();
      },
    },
    consoleShowsViolations: true,
    expectProblem: log.expectProblem,
    problems: log.problems,
    waitForProblem: (pattern, timeout = 5000) => log.waitForProblem(pattern, { timeout, collect }),
    async close() {
      await collect();
      await context.close();
      return log.outcome();
    },
  };
}
