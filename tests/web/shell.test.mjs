// The page shell on a phone: served with its policy, filling the screen, keeping every finger
// gesture for the game, and stopping cleanly through the fatal message.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPhone } from './support/browser.mjs';
import { CSP, openStandIn, pointerLog } from './support/page.mjs';
import { serveSite } from './support/server.mjs';
import { buildStandInSite, REPO } from './support/sites.mjs';
import { touchScreen } from './support/touch.mjs';

let site;
let server;
let browser;

before(async () => {
  site = await buildStandInSite('shell', { add: { 'csp_probe.js': path.join(REPO, 'tests', 'web', 'fixtures', 'csp_probe.js') } });
  server = await serveSite(site.root);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

test('the page declares its policy and phone viewport, and its files have the types browsers insist on', async () => {
  const response = await fetch(`${server.origin}/`);
  assert.equal(response.status, 200);
  const html = await response.text();
  const meta = (name, attribute) => new RegExp(`<meta ${attribute}="${name}" content="([^"]*)">`).exec(html)?.[1];
  assert.equal(meta('Content-Security-Policy', 'http-equiv'), CSP);
  const viewport = meta('viewport', 'name').split(/,\s*/);
  for (const part of ['width=device-width', 'initial-scale=1', 'viewport-fit=cover']) assert.ok(viewport.includes(part), part);
  assert.match(html, /<script type="module" src="main\.js"><\/script>/);
  assert.match(html, /<canvas id="game"><\/canvas>/);
  assert.doesNotMatch(html, /<script(?![^>]*\ssrc=)[^>]*>/, 'a script without src would be inline');
  assert.doesNotMatch(html, /\son[a-z]+=/i, 'an event handler attribute is inline script');

  // A worker script, a streamed module and a font each refuse the wrong type.
  for (const [file, type] of [
    ['sw.js', 'text/javascript; charset=utf-8'],
    ['twofold.wasm', 'application/wasm'],
    ['font/dejavu-sans-bold.woff2', 'font/woff2'],
    ['manifest.webmanifest', 'application/manifest+json; charset=utf-8'],
  ]) {
    assert.equal((await fetch(`${server.origin}/${file}`)).headers.get('content-type'), type, file);
  }
});

test('the shell fills the phone screen, compiles WebAssembly and loads its font under its own policy', async () => {
  await withPhone(browser, server.origin, async ({ page }) => {
    await openStandIn(page, `${server.origin}/`);
    const state = await page.evaluate(() => {
      const canvas = document.getElementById('game').getBoundingClientRect();
      const styleOf = (element) => getComputedStyle(element);
      const face = [...document.fonts].find((font) => font.family.replaceAll('"', '') === 'Twofold Sans');
      return {
        canvas: [canvas.x, canvas.y, canvas.width, canvas.height],
        scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
        body: ['touchAction', 'overscrollBehavior', 'userSelect'].map((property) => styleOf(document.body)[property]),
        canvasTouchAction: styleOf(document.getElementById('game')).touchAction,
        wasmAnswer: globalThis.standInHost.wasmAnswer,
        font: face && [face.status, face.weight],
        unsupportedShown: !document.getElementById('unsupported').hidden,
      };
    });
    assert.deepEqual(state.canvas, [0, 0, 390, 844]);
    assert.deepEqual(state.scroll, [390, 844], 'nothing reaches past the screen');
    assert.deepEqual(state.body, ['none', 'none', 'none']);
    assert.equal(state.canvasTouchAction, 'none');
    assert.equal(state.wasmAnswer, 42, "the policy's 'wasm-unsafe-eval' lets the module compile");
    assert.deepEqual(state.font, ['loaded', '700']);
    assert.equal(state.unsupportedShown, false);
  });
});

describe('the policy refuses what the page must never do', () => {
  const cases = [
    {
      name: 'an inline script',
      attempt: () => {
        const script = document.createElement('script');
        script.textContent = 'globalThis.inlineRan = true;';
        document.body.append(script);
        return globalThis.inlineRan === true;
      },
      violation: /CSP violation: script-src-elem blocked inline/,
    },
    {
      name: 'eval and new Function in the site’s own script',
      attempt: async () => {
        const script = document.createElement('script');
        script.src = 'csp_probe.js';
        const loaded = new Promise((resolve) => script.addEventListener('load', resolve));
        document.body.append(script);
        await loaded;
        return globalThis.cspProbe.eval === 'ran' || globalThis.cspProbe.Function === 'ran';
      },
      violation: /CSP violation: script-src blocked eval/,
      // The refusal is a caught EvalError, which Chromium does not log.
      logged: false,
    },
    {
      name: 'an inline style attribute',
      attempt: () => {
        const element = document.createElement('p');
        element.setAttribute('style', 'color: rgb(255, 0, 0)');
        document.body.append(element);
        return getComputedStyle(element).color === 'rgb(255, 0, 0)';
      },
      violation: /CSP violation: style-src-attr blocked inline/,
    },
    {
      name: 'an image from another origin',
      attempt: async () => {
        const image = new Image();
        const settled = new Promise((resolve) => {
          image.onload = () => resolve(true);
          image.onerror = () => resolve(false);
        });
        image.src = 'http://elsewhere.test/picture.png';
        return settled;
      },
      violation: /CSP violation: img-src blocked http:\/\/elsewhere\.test\/picture\.png/,
    },
    {
      name: 'a base address that would redirect relative paths',
      attempt: () => {
        const base = document.createElement('base');
        base.href = 'http://elsewhere.test/';
        document.head.append(base);
        return document.baseURI === 'http://elsewhere.test/';
      },
      violation: /CSP violation: base-uri blocked http:\/\/elsewhere\.test\//,
    },
  ];
  for (const { name, attempt, violation, logged = true } of cases) {
    test(name, async () => {
      await withPhone(browser, server.origin, async (phone) => {
        phone.expectProblem(violation);
        if (logged) phone.expectProblem(/console error: .*Content Security Policy/);
        await openStandIn(phone.page, `${server.origin}/`);
        assert.equal(await phone.page.evaluate(attempt), false, `${name} went through`);
        await phone.waitForProblem(violation);
      });
    });
  }
});

test('a finger swipe, double tap or pinch stays with the game: no cancel, no scroll, no zoom', async () => {
  await withPhone(browser, server.origin, async (phone) => {
    await openStandIn(phone.page, `${server.origin}/`);
    const touch = await touchScreen(phone);
    await touch.swipe({ x: 195, y: 640 }, { x: 195, y: 200 }, { steps: 10 });
    const swipe = await pointerLog(phone.page);
    assert.deepEqual(
      swipe.map((event) => event.type),
      ['pointerdown', ...Array(10).fill('pointermove'), 'pointerup'],
      'the browser took the swipe over (pointercancel) or lost part of it',
    );
    assert.ok(swipe.every((event) => event.pointerType === 'touch'));
    assert.deepEqual([swipe[0].x, swipe[0].y, swipe.at(-1).x, swipe.at(-1).y], [195, 640, 195, 200], 'positions arrive in CSS pixels');

    await touch.tap(195, 422);
    await touch.tap(195, 422);
    await touch.pinch({ x: 195, y: 422 }, 60, 300);
    await phone.page.waitForTimeout(300);
    const after = await phone.page.evaluate(() => ({
      cancelled: globalThis.standInHost.pointer.some((event) => event.type === 'pointercancel'),
      scale: visualViewport.scale,
      scroll: [scrollX, scrollY],
      selection: String(getSelection()),
    }));
    assert.deepEqual(after, { cancelled: false, scale: 1, scroll: [0, 0], selection: '' });
  });
});

test('the safe-area insets of a notched phone reach the host through #safe-area', async () => {
  await withPhone(browser, server.origin, async (phone) => {
    await openStandIn(phone.page, `${server.origin}/`);
    const cdp = await phone.context.newCDPSession(phone.page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, right: 0, bottom: 34, left: 0 } });
    const padding = await phone.page.evaluate(() => {
      const style = getComputedStyle(document.getElementById('safe-area'));
      return [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft];
    });
    assert.deepEqual(padding, ['47px', '0px', '34px', '0px']);
  });
});

test('a fatal error replaces the canvas with a message whose button reloads the page by touch', async () => {
  await withPhone(browser, server.origin, async (phone) => {
    phone.expectProblem(/console error: twofold: the game stopped: the stand-in host was asked to stop/);
    const { page } = phone;
    await openStandIn(page, `${server.origin}/?fatal`);
    const shown = await page.evaluate(() => {
      const box = document.getElementById('fatal');
      const button = box.querySelector('button').getBoundingClientRect();
      window.beforeReload = true;
      return {
        role: box.getAttribute('role'),
        text: box.querySelector('p').textContent,
        canvasHidden: document.getElementById('game').hidden,
        button: { x: button.x + button.width / 2, y: button.y + button.height / 2, visible: button.width > 0 && button.height > 0 },
        size: { width: button.width, height: button.height, font: parseFloat(getComputedStyle(box.querySelector('button')).fontSize) },
      };
    });
    assert.equal(shown.role, 'alert');
    assert.equal(shown.text, 'Something went wrong and the game stopped.');
    assert.equal(shown.canvasHidden, true);
    assert.ok(shown.button.visible);
    // A thumb's size, as every button of the game, with text big enough to read.
    assert.ok(shown.size.width >= 48 && shown.size.height >= 48, `Reload is ${shown.size.width} x ${shown.size.height}`);
    assert.ok(shown.size.font >= 12, `Reload's text is ${shown.size.font} px`);
    await phone.waitForProblem(/console error: twofold: the game stopped/);

    const touch = await touchScreen(phone);
    const reloaded = page.waitForEvent('load');
    await touch.tap(shown.button.x, shown.button.y);
    await reloaded;
    assert.equal(await page.evaluate(() => window.beforeReload), undefined, 'the page did not reload');
  });
});
