// Offline play and updates: the service worker keeps the files of the build it belongs to (what
// the page loads to start at install, the rest once asked for), the page loads from it with the
// server gone, and a new build waits for the next start.
import assert from 'node:assert/strict';
import { copyFile, mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, PHONE, whenControlled, withPhone } from './support/browser.mjs';
import { openStandIn } from './support/page.mjs';
import { serveSite } from './support/server.mjs';
import { BUILD_WEB, buildStandInSite, REPO } from './support/sites.mjs';

let browser;
const servers = [];

before(async () => {
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  for (const server of servers) await server.stop();
});

async function serve(root, options) {
  const server = await serveSite(root, options);
  servers.push(server);
  return server;
}

// A file that tells builds apart, as extra files for buildStandInSite.
async function stamp(text) {
  const folder = path.join(BUILD_WEB, 'test-sites', 'stamps');
  await mkdir(folder, { recursive: true });
  const file = path.join(folder, `${text}.txt`);
  await writeFile(file, text);
  return { 'build.txt': file };
}

// A style sheet of its own for a build, as extra files for buildStandInSite: a file the page loads
// to start that differs between builds.
async function style(text) {
  const folder = path.join(BUILD_WEB, 'test-sites', 'stamps');
  await mkdir(folder, { recursive: true });
  const file = path.join(folder, `${text}.css`);
  await writeFile(file, `${await readFile(path.join(REPO, 'web', 'style.css'), 'utf8')}/* ${text} */\n`);
  return { 'style.css': file };
}

// The files of a site that its worker fetches only when asked for.
const onFirstUse = (site) => site.files.filter((file) => !site.start.includes(file));

// The cache the page's worker filled: its names, and the paths of the files in each within the
// site's `folder` on its host.
function cachedSite(page, folder = '') {
  return page.evaluate(async (prefix) => {
    const result = {};
    for (const name of await caches.keys()) {
      const requests = await (await caches.open(name)).keys();
      result[name] = requests.map((request) => new URL(request.url).pathname.replace(prefix, '')).sort();
    }
    return result;
  }, `/${folder}`);
}

// The cache a build's worker keeps at `scope` (the site's address).
const cacheName = (version, scope) => `twofold-${version} ${scope}`;

// Waits until the worker has cached the site and controls the page.
// Waits until the worker of site `version` is the active one, at most `timeout` ms.
async function whenActivated(context, version, timeout = 10000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    for (const worker of context.serviceWorkers()) {
      // eslint-disable-next-line no-undef -- the worker script's own constant
      const state = await worker.evaluate(() => [SITE_VERSION, self.serviceWorker.state]).catch(() => null);
      if (state?.[0] === version && state[1] === 'activated') return;
    }
    if (Date.now() > deadline) throw new Error(`the worker of ${version} was not activated within ${timeout} ms`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

describe('after one visit the page loads, compiles and draws with the server stopped and the phone offline', () => {
  // At the root of its host, and in a sub-folder of it as a static host may put it.
  for (const [where, folder] of [
    ['at the root', ''],
    ['in a sub-folder', 'offline-sub/'],
  ]) {
    test(where, async () => {
      const site = await buildStandInSite(folder ? 'offline-sub' : 'offline');
      const server = await serve(folder ? path.dirname(site.root) : site.root);
      const base = `${server.origin}/${folder}`;
      await withPhone(browser, server.origin, async (phone) => {
        const { page, context } = phone;
        await openStandIn(page, base);
        await whenControlled(page);
        assert.deepEqual(
          await cachedSite(page, folder),
          { [cacheName(site.version, base)]: site.start },
          'the cache holds what the page loads to start, under the stamped version',
        );
        const later = onFirstUse(site);
        assert.ok(later.includes('icons/twofold-512.png') && later.includes('font/dejavu-license.txt'), later.join(' '));
        const asked = server.answers.map((answer) => answer.path.slice(`/${folder}`.length));
        assert.deepEqual(later.filter((file) => asked.includes(file)), [], 'the files for installing were not fetched');
        // Each once with the network: the worker keeps it from then on.
        const statuses = await page.evaluate((files) => Promise.all(files.map((file) => fetch(file).then((response) => response.status))), later);
        assert.deepEqual(statuses, later.map(() => 200));
        assert.deepEqual(await cachedSite(page, folder), { [cacheName(site.version, base)]: site.files });

        await server.stop();
        await context.setOffline(true);
        for (const address of [base, `${base}?seed=3&offline`, `${base}index.html`]) {
          await openStandIn(page, address);
          const state = await page.evaluate(() => ({
            controlled: navigator.serviceWorker.controller !== null,
            wasmAnswer: globalThis.standInHost.wasmAnswer,
            fontLoaded: globalThis.standInHost.fontLoaded,
            styled: getComputedStyle(document.body).touchAction,
            icon: document.querySelector('link[rel=apple-touch-icon]').href,
          }));
          assert.equal(state.controlled, true, address);
          assert.equal(state.wasmAnswer, 42, address);
          assert.equal(state.fontLoaded, true, address);
          assert.equal(state.styled, 'none', `${address}: the style sheet came from the cache`);
          assert.equal(await page.evaluate((url) => fetch(url).then((response) => response.status), state.icon), 200);
        }
        const offlineStatuses = await page.evaluate((files) => Promise.all(files.map((file) => fetch(file).then((response) => response.status))), later);
        assert.deepEqual(offlineStatuses, later.map(() => 200), 'the files fetched once are served offline');
      });
    });
  }
});

test('a first visit moves each file once: the worker takes what the page downloaded without asking the server, and compressed copies', async () => {
  const site = await buildStandInSite('offline-once');
  const server = await serve(site.root);
  // Without the phone's request guard: intercepting requests turns the browser's HTTP cache off.
  const context = await browser.newContext({ ...PHONE });
  try {
    const page = await context.newPage();
    await openStandIn(page, `${server.origin}/`);
    await whenControlled(page);
    const bodies = new Map();
    for (const { path: file, status } of server.answers) if (status === 200) bodies.set(file, (bodies.get(file) ?? 0) + 1);
    // The start page was loaded as "/": the worker asks for it there, not as /index.html.
    const expected = [...site.start.map((file) => (file === 'index.html' ? '/' : `/${file}`)), '/sw.js'].sort();
    assert.deepEqual([...bodies.keys()].sort(), expected, 'what came from the server');
    assert.deepEqual([...bodies].filter(([, count]) => count > 1), [], 'no file came twice');
    // The browser's own load of the tab's icon may come after the worker's and revalidate it; the
    // worker's fetches (and the page's) never do.
    const revalidated = server.answers.filter(({ status, destination }) => status === 304 && destination !== 'image');
    assert.deepEqual(revalidated, [], 'the worker asked the server again for a file the page had');
    // Chromium asks for brotli over HTTPS only; here it takes gzip.
    const style = server.answers.find(({ path: file, status }) => file === '/style.css' && status === 200);
    assert.equal(style?.encoding, /\bbr\b/.test(style?.accepted ?? '') ? 'br' : 'gzip', JSON.stringify(style));
    assert.deepEqual(Object.values(await cachedSite(page)), [site.start], 'and cached what the page loads to start');
  } finally {
    await context.close();
  }
});

test('at an update, a file whose copy in the HTTP cache is of another build is fetched again; the rest is not', async () => {
  const first = await buildStandInSite('refetch', { add: await style('first') });
  const server = await serve(first.root);
  const context = await browser.newContext({ ...PHONE });
  try {
    const page = await context.newPage();
    await openStandIn(page, `${server.origin}/`);
    await whenControlled(page);
    const second = await buildStandInSite('refetch', { add: await style('second') });
    const seen = server.answers.length;
    const state = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing ?? registration.waiting;
      if (worker && worker.state === 'installing') {
        await new Promise((resolve) => worker.addEventListener('statechange', () => worker.state !== 'installing' && resolve()));
      }
      return worker?.state ?? 'no new worker';
    });
    assert.equal(state, 'installed');
    const asked = server.answers.slice(seen).map(({ path: file, status }) => `${status} ${file}`).sort();
    assert.deepEqual(asked, ['200 /style.css', '200 /sw.js'], 'the HTTP cache served the files that did not change');
    const cached = await page.evaluate(async (name) => (await (await caches.open(name)).match(new URL('style.css', location.href).href)).text(), cacheName(second.version, `${server.origin}/`));
    assert.match(cached, /\/\* second \*\/\n$/);
  } finally {
    await context.close();
  }
});

test('a new build takes over at the next start, never in the page already open', async () => {
  const first = await buildStandInSite('update', { add: await stamp('first') });
  const server = await serve(first.root);
  await withPhone(browser, server.origin, async ({ page, context }) => {
    await openStandIn(page, `${server.origin}/`);
    await whenControlled(page);
    const buildOf = (target) => target.evaluate(() => fetch('build.txt').then((response) => response.text()));
    assert.equal(await buildOf(page), 'first');

    const second = await buildStandInSite('update', { add: await stamp('second') });
    assert.notEqual(second.version, first.version);
    let navigations = 0;
    page.on('framenavigated', (frame) => {
      if (frame === page.mainFrame()) navigations += 1;
    });
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing ?? registration.waiting;
      if (worker && worker.state !== 'installed') {
        await new Promise((resolve) => worker.addEventListener('statechange', () => worker.state === 'installed' && resolve()));
      }
    });
    const waiting = await page.evaluate(async () => Boolean((await navigator.serviceWorker.getRegistration()).waiting));
    assert.equal(waiting, true, 'the new build installed and waits');
    assert.equal(await buildOf(page), 'first', 'the open page keeps its own build');
    assert.equal(navigations, 0, 'the open page was not reloaded');
    const scope = `${server.origin}/`;
    assert.deepEqual(Object.keys(await cachedSite(page)).sort(), [cacheName(first.version, scope), cacheName(second.version, scope)].sort());

    // With the last page of the old build gone, the waiting worker takes over a moment later; a
    // player's next start comes long after that.
    await page.close();
    await whenActivated(context, second.version);
    const next = await context.newPage();
    await openStandIn(next, `${server.origin}/`);
    assert.equal(await buildOf(next), 'second');
    assert.deepEqual(await cachedSite(next), { [cacheName(second.version, scope)]: [...second.start, 'build.txt'].sort() }, 'the old build was dropped');
  });
});

test('a build whose files do not all match its worker is never installed: the page keeps the last whole one', async () => {
  const whole = await buildStandInSite('half-deployed', { add: { ...(await stamp('whole')), ...(await style('whole')) } });
  const wholeStyle = path.join(BUILD_WEB, 'test-sites', 'stamps', 'half-deployed-style');
  await mkdir(wholeStyle, { recursive: true });
  for (const suffix of ['', '.br', '.gz']) await copyFile(path.join(whole.root, `style.css${suffix}`), path.join(wholeStyle, `style.css${suffix}`));
  const server = await serve(whole.root);
  await withPhone(browser, server.origin, async ({ page, context }) => {
    await openStandIn(page, `${server.origin}/`);
    await whenControlled(page);

    // The next build's worker is up, but two of its files are still the old ones: one the page
    // loads to start, which the worker fetches at install, and one it fetches when asked for.
    const next = await buildStandInSite('half-deployed', { add: { ...(await stamp('next')), ...(await style('next')) } });
    for (const suffix of ['', '.br', '.gz']) await copyFile(path.join(wholeStyle, `style.css${suffix}`), path.join(next.root, `style.css${suffix}`));
    await writeFile(path.join(next.root, 'build.txt'), 'whole');
    const outcome = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing;
      if (!worker) return 'no new worker';
      await new Promise((resolve) => worker.addEventListener('statechange', () => ['installed', 'redundant'].includes(worker.state) && resolve()));
      return worker.state;
    });
    assert.equal(outcome, 'redundant', 'the mixed build installed');
    assert.deepEqual(Object.keys(await cachedSite(page)), [cacheName(whole.version, `${server.origin}/`)], 'the mixed build left a cache behind');

    await page.close();
    const later = await context.newPage();
    await openStandIn(later, `${server.origin}/`);
    assert.equal(await later.evaluate(() => fetch('build.txt').then((response) => response.text())), 'whole');
    assert.equal(await later.evaluate(() => navigator.serviceWorker.controller.scriptURL.endsWith('/sw.js')), true);
  });
});

test('two builds in sub-folders of one origin keep their own offline copies', async () => {
  const builds = { 'scope-a/': await buildStandInSite('scope-a', { add: await stamp('a') }), 'scope-b/': await buildStandInSite('scope-b', { add: await stamp('b') }) };
  const server = await serve(path.dirname(builds['scope-a/'].root));
  await withPhone(browser, server.origin, async ({ page, context }) => {
    for (const folder of Object.keys(builds)) {
      await openStandIn(page, `${server.origin}/${folder}`);
      await whenControlled(page);
      // Fetched once with the network, so each worker keeps its own.
      await page.evaluate(() => fetch('build.txt'));
    }
    const names = Object.keys(await cachedSite(page)).sort();
    assert.deepEqual(names, Object.entries(builds).map(([folder, site]) => cacheName(site.version, `${server.origin}/${folder}`)).sort());

    await server.stop();
    await context.setOffline(true);
    for (const [folder, text] of [['scope-a/', 'a'], ['scope-b/', 'b']]) {
      await openStandIn(page, `${server.origin}/${folder}`);
      assert.equal(await page.evaluate(() => fetch('build.txt').then((response) => response.text())), text, folder);
    }
  });
});

test("the fatal message's repair needs what the page loads to start, not the files kept on first use", async () => {
  const site = await buildStandInSite('repair-start');
  let server = await serve(site.root);
  await withPhone(browser, server.origin, async ({ page, context }) => {
    await openStandIn(page, `${server.origin}/`);
    await whenControlled(page);
    const repair = () =>
      page.evaluate(
        () =>
          new Promise((resolve) => {
            const channel = new MessageChannel();
            channel.port1.onmessage = (event) => resolve(event.data);
            navigator.serviceWorker.controller.postMessage({ type: 'twofold-repair' }, [channel.port2]);
          }),
      );
    const { port } = server;
    await server.stop();
    await context.setOffline(true);
    assert.deepEqual(await repair(), { whole: true }, 'offline, with the icons for installing never fetched');

    await page.evaluate(async () => {
      const cache = await caches.open((await caches.keys())[0]);
      await cache.put(new URL('style.css', location.href).href, new Response('damaged'));
    });
    assert.deepEqual(await repair(), { whole: false }, 'offline, with the style sheet damaged');
    server = await serve(site.root, { port });
    await context.setOffline(false);
    assert.deepEqual(await repair(), { whole: true }, 'with the network again');
    assert.deepEqual(await cachedSite(page), { [cacheName(site.version, `${server.origin}/`)]: site.start }, 'and nothing else was fetched');
  });
});
