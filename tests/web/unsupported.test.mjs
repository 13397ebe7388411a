// Browsers that cannot run the game get one plain sentence; a page outside a secure context plays
// without a service worker.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPhone } from './support/browser.mjs';
import { openStandIn } from './support/page.mjs';
import { serveSite } from './support/server.mjs';
import { buildStandInSite } from './support/sites.mjs';

// A name that is not loopback to the browser, though it resolves there: a plain-HTTP page on it
// is not a secure context, as on a phone reaching a computer on the same network.
const LAN_NAME = 'twofold-lan.test';
let server;
let browser;

before(async () => {
  const site = await buildStandInSite('unsupported');
  server = await serveSite(site.root);
  browser = await launchBrowser({ hosts: { [LAN_NAME]: '127.0.0.1' } });
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

describe('a browser that lacks what the game needs says so in one sentence', () => {
  const cases = [
    ['no WebAssembly', () => delete globalThis.WebAssembly],
    ['no 2D canvas', () => (HTMLCanvasElement.prototype.getContext = () => null)],
    ['no BigInt', () => delete globalThis.BigInt],
    ['no 64-bit DataView access', () => delete DataView.prototype.setBigUint64],
    ['no Pointer Events', () => delete globalThis.PointerEvent],
    ['no ResizeObserver', () => delete globalThis.ResizeObserver],
    ['no TextDecoder', () => delete globalThis.TextDecoder],
    ['no random numbers', () => delete Crypto.prototype.getRandomValues],
    ['no JavaScript modules', () => delete HTMLScriptElement.prototype.noModule],
  ];
  for (const [name, takeAway] of cases) {
    test(name, async () => {
      await withPhone(
        browser,
        server.origin,
        async ({ page }) => {
          await page.goto(`${server.origin}/`);
          await page.waitForFunction(() => !document.getElementById('unsupported').hidden);
          await page.waitForTimeout(200);
          const state = await page.evaluate(() => {
            const notice = document.getElementById('unsupported').getBoundingClientRect();
            return {
              sentence: document.getElementById('unsupported').textContent,
              noticeOnScreen: notice.width > 0 && notice.height > 0,
              canvasHidden: document.getElementById('game').hidden,
              started: globalThis.standInHost.firstFrame || globalThis.standInHost.wasmAnswer !== null,
              fatal: document.getElementById('fatal') !== null,
            };
          });
          assert.match(state.sentence, /^Twofold needs a browser with WebAssembly, canvas drawing and JavaScript modules/);
          assert.deepEqual(
            { noticeOnScreen: state.noticeOnScreen, canvasHidden: state.canvasHidden, started: state.started, fatal: state.fatal },
            { noticeOnScreen: true, canvasHidden: true, started: false, fatal: false },
          );
        },
        { initScripts: [takeAway] },
      );
    });
  }
});

// An engine older than the modules' syntax (private methods, BigInt literals): stood in for by a
// host module this engine cannot parse either.
test("modules this engine cannot parse give the same sentence, not a blank page", async () => {
  await withPhone(browser, server.origin, async (phone) => {
    const { page } = phone;
    phone.expectProblem(/uncaught: .*/);
    await page.route('**/main.js', async (route) => {
      const response = await route.fetch();
      await route.fulfill({ response, body: `${await response.text()}\nclass Twice { #again() {} #again() {} }\n` });
    });
    await page.goto(`${server.origin}/`);
    await page.waitForFunction(() => !document.getElementById('unsupported').hidden);
    const state = await page.evaluate(() => ({
      canvasHidden: document.getElementById('game').hidden,
      fatal: document.getElementById('fatal') !== null,
      started: globalThis.standInHost !== undefined,
    }));
    assert.deepEqual(state, { canvasHidden: true, fatal: false, started: false });
  });
});

test('a browser without JavaScript modules runs the classic fallback, which shows the same sentence', async () => {
  const html = await (await fetch(`${server.origin}/`)).text();
  assert.match(html, /<script nomodule src="nomodule\.js"><\/script>/, 'only browsers without modules run it');
  await withPhone(browser, server.origin, async ({ page }) => {
    await openStandIn(page, `${server.origin}/`);
    // Chromium has modules, so the fallback is run here as such a browser would run it.
    await page.evaluate(
      () =>
        new Promise((resolve) => {
          const script = document.createElement('script');
          script.src = 'nomodule.js';
          script.addEventListener('load', resolve);
          document.body.append(script);
        }),
    );
    const state = await page.evaluate(() => ({
      sentenceShown: !document.getElementById('unsupported').hidden,
      canvasHidden: document.getElementById('game').hidden,
    }));
    assert.deepEqual(state, { sentenceShown: true, canvasHidden: true });
  });
});

test('over plain HTTP on a network name the game plays, and no service worker is registered', async () => {
  const origin = `http://${LAN_NAME}:${server.port}`;
  await withPhone(browser, origin, async ({ page }) => {
    await openStandIn(page, `${origin}/`);
    await page.waitForTimeout(300);
    const state = await page.evaluate(() => ({
      secure: isSecureContext,
      workers: 'serviceWorker' in navigator,
      wasmAnswer: globalThis.standInHost.wasmAnswer,
    }));
    assert.deepEqual(state, { secure: false, workers: false, wasmAnswer: 42 });
  });
});
