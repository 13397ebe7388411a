// Debian's Chromium driven as a phone: a 390x844 touch screen at device scale 3 that may talk to
// one origin only. Anything the page does that a player must never see fails the test: a request
// to another origin, a Content-Security-Policy violation, a console error, an uncaught exception.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';
import { checkPhone, problemLog } from './problems.mjs';

export const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

const FLAGS = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];

export function chromiumPath() {
  return execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim();
}

// `hosts` maps test host names to loopback addresses; every other name fails to resolve, so even
// a request that slipped past the page's guard could not leave the machine.
function resolverRules(hosts) {
  const rules = [...Object.entries(hosts).map(([name, address]) => `MAP ${name} ${address}`), 'MAP * ~NOTFOUND', 'EXCLUDE 127.0.0.1'];
  return `--host-resolver-rules=${rules.join(', ')}`;
}

export async function launchBrowser({ hosts = {} } = {}) {
  return chromium.launch({ executablePath: chromiumPath(), args: [...FLAGS, resolverRules(hosts)] });
}

// Fails the test on what a player must never see, in every page of `context`, and lets it reach
// `origin` only.
async function guard(context, origin, initScripts) {
  const log = problemLog();

  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (new URL(url).origin === origin) return route.continue();
    log.add(`request to another origin: ${url}`);
    return route.abort('blockedbyclient');
  });
  await context.exposeBinding('twofoldTestViolation', (_source, text) => log.add(`CSP violation: ${text}`));
  await context.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      globalThis.twofoldTestViolation(`${event.effectiveDirective} blocked ${event.blockedURI || 'inline'}`);
    });
  });
  for (const script of initScripts) await context.addInitScript(script);
  context.on('console', (message) => {
    if (message.type() === 'error') log.add(`console error: ${message.text()}`);
  });
  context.on('weberror', (error) => log.add(`uncaught: ${error.error().message}`));

  const page = context.pages()[0] ?? (await context.newPage());
  return {
    context,
    page,
    origin,
    expectProblem: log.expectProblem,
    problems: log.problems,
    waitForProblem: (pattern, timeout = 5000) => log.waitForProblem(pattern, { timeout }),
    async close() {
      await context.close();
      return log.outcome();
    },
  };
}

// A fresh phone (its own incognito profile: no service worker, cache or storage from another
// test) allowed to reach `origin` only.
export async function openPhone(browser, origin, { initScripts = [], device = {} } = {}) {
  return guard(await browser.newContext({ ...PHONE, ...device }), origin, initScripts);
}

// A phone with an ordinary profile in `profileDir`, as a player's browser is: only there does
// Chromium consider a site for installing.
export async function openProfilePhone(profileDir, origin, { initScripts = [] } = {}) {
  const context = await chromium.launchPersistentContext(profileDir, {
    ...PHONE,
    executablePath: chromiumPath(),
    args: [...FLAGS, resolverRules({})],
  });
  return guard(context, origin, initScripts);
}

// Runs `body` on a fresh phone and fails if it left any problem behind, or lacked one it expected.
export async function withPhone(browser, origin, body, options) {
  await checkPhone(await openPhone(browser, origin, options), body);
}

export async function withProfilePhone(profileDir, origin, body, options) {
  await checkPhone(await openProfilePhone(profileDir, origin, options), body);
}

/**
 * Resolves once a service worker controls `page` (a playwright page), the first visit's worker
 * having claimed it.
 * @param {import('playwright-core').Page} page
 */
export async function whenControlled(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    }
  });
}
