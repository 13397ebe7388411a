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
export async function launchBrowser({ hosts = {} } = {}) {
  const rules = [...Object.entries(hosts).map(([name, address]) => `MAP ${name} ${address}`), 'MAP * ~NOTFOUND', 'EXCLUDE 127.0.0.1'];
  return chromium.launch({ executablePath: chromiumPath(), args: [...FLAGS, `--host-resolver-rules=${rules.join(', ')}`] });
}

// A fresh phone (its own profile: no service worker, cache or storage from another test) allowed
// to reach `origin` only.
export async function openPhone(browser, origin, { initScripts = [] } = {}) {
  const context = await browser.newContext({ ...PHONE });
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

  const page = await context.newPage();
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
    async close() {
      await context.close();
      const unexpected = problems.filter((problem) => !expected.some((pattern) => pattern.test(problem)));
      const missing = expected.filter((pattern) => !problems.some((problem) => pattern.test(problem)));
      return { unexpected, missing };
    },
  };
}

// Runs `body` on a fresh phone and fails if it left any problem behind, or lacked one it expected.
export async function withPhone(browser, origin, body, options) {
  const phone = await openPhone(browser, origin, options);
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
