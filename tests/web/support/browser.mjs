// Debian's Chromium driven as a phone: a 390x844 touch screen at device scale 3 that may talk to
// one origin only. Anything the page does that a player must never see fails the test: a request
// to another origin, a Content-Security-Policy violation, a console error, an uncaught exception.
import { execFileSync } from 'node:child_process';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';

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
  const problems = [];
  const expected = [];

  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (new URL(url).origin === origin) return route.continue();
    problems.push(`request to another origin: ${url}`);
    return route.abort('blockedbyclient');
  });
  await context.exposeBinding('twofoldTestViolation', (_source, text) => problems.push(`CSP violation: ${text}`));
  await context.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      globalThis.twofoldTestViolation(`${event.effectiveDirective} blocked ${event.blockedURI || 'inline'}`);
    });
  });
  for (const script of initScripts) await context.addInitScript(script);
  context.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  context.on('weberror', (error) => problems.push(`uncaught: ${error.error().message}`));

  const page = context.pages()[0] ?? (await context.newPage());
  return {
    context,
    page,
    origin,
    // A problem this test provokes on purpose: it must happen, and is then not a failure.
    expectProblem(pattern) {
      expected.push(pattern);
    },
    problems() {
      return [...problems];
    },
    // Reports reach the test asynchronously: waits until one matches, or fails after `timeout` ms.
    async waitForProblem(pattern, timeout = 5000) {
      const deadline = Date.now() + timeout;
      while (!problems.some((problem) => pattern.test(problem))) {
        if (Date.now() > deadline) throw new Error(`no problem matching ${pattern} was reported`);
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
    },
    async close() {
      await context.close();
      const unexpected = problems.filter((problem) => !expected.some((pattern) => pattern.test(problem)));
      const missing = expected.filter((pattern) => !problems.some((problem) => pattern.test(problem)));
      return { unexpected, missing };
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

async function checkPhone(phone, body) {
  let failure;
  try {
    await body(phone);
  } catch (error) {
    failure = error;
  }
  const { unexpected, missing } = await phone.close();
  if (failure) {
    if (unexpected.length > 0) failure.message += `\nalso seen on the page:\n  ${unexpected.join('\n  ')}`;
    throw failure;
  }
  assert.deepEqual(unexpected, [], 'the page did something a player must never see');
  assert.deepEqual(missing.map(String), [], 'a problem the test provoked never showed');
}
