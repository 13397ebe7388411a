// The guards every browser test relies on: each kind of problem is caught, and a request to
// another origin never leaves.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launchBrowser, openPhone } from './support/browser.mjs';
import { openStandIn } from './support/page.mjs';
import { serveSite } from './support/server.mjs';
import { buildStandInSite } from './support/sites.mjs';

let server;
let browser;

before(async () => {
  const site = await buildStandInSite('harness');
  server = await serveSite(site.root);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

test('a request to another origin, a policy violation, a console error and an uncaught exception are each reported', async () => {
  const phone = await openPhone(browser, server.origin);
  await openStandIn(phone.page, `${server.origin}/`);
  await phone.page.evaluate(() => {
    console.error('logged on purpose');
    const script = document.createElement('script');
    script.textContent = '1';
    document.body.append(script);
    setTimeout(() => {
      throw new Error('thrown on purpose');
    });
  });
  try {
    // The page's own problems first: the exception comes from a timer, which a page left at once
    // might never run.
    for (const pattern of [/^CSP violation: script-src-elem blocked inline$/, /^console error: logged on purpose$/, /^uncaught: thrown on purpose$/]) {
      await phone.waitForProblem(pattern);
    }
    const navigation = await phone.page.goto('http://elsewhere.test/page').then(
      () => 'loaded',
      (error) => error.message,
    );
    assert.match(navigation, /ERR_BLOCKED_BY_CLIENT/, 'the request to another origin was not refused');
    await phone.waitForProblem(/^request to another origin: http:\/\/elsewhere\.test\/page$/);
  } finally {
    const { unexpected } = await phone.close();
    assert.ok(unexpected.length >= 4, 'problems a test did not expect fail it');
  }
});
