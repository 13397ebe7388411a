// Installing: the manifest parses, Chromium finds nothing that stops installing, the icons are
// what they claim to be, and the colours are the game's own.
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { withProfilePhone } from './support/browser.mjs';
import { openStandIn } from './support/page.mjs';
import { serveSite } from './support/server.mjs';
import { buildStandInSite, REPO } from './support/sites.mjs';

let site;
let server;
let profile;

before(async () => {
  site = await buildStandInSite('manifest');
  server = await serveSite(site.root);
  profile = await mkdtemp(path.join(tmpdir(), 'twofold-profile-'));
});

after(async () => {
  await server?.stop();
  if (profile) await rm(profile, { recursive: true, force: true });
});

// The game's clear colour, read from the theme header so the page follows the palette.
async function clearColour() {
  const theme = await readFile(path.join(REPO, 'src', 'assets', 'theme.h'), 'utf8');
  const [, ...channels] = /kClear\{(\d+), (\d+), (\d+)\}/.exec(theme);
  return `#${channels.map((channel) => Number(channel).toString(16).padStart(2, '0')).join('')}`;
}

// Decodes an image of the site in the page and reports its size and a few of its pixels as
// [r, g, b, a]: the corners and points on a circle of `ringRadius` (a fraction of the width)
// around the centre.
function inspectIcon(page, url, ringRadius) {
  return page.evaluate(
    async ({ url, ringRadius }) => {
      const bitmap = await createImageBitmap(await (await fetch(url)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const pixel = (x, y) => [...context.getImageData(Math.round(x), Math.round(y), 1, 1).data];
      const last = bitmap.width - 1;
      const ring = [];
      for (let degrees = 0; degrees < 360; degrees += 15) {
        const angle = (degrees * Math.PI) / 180;
        ring.push(pixel(bitmap.width / 2 + Math.cos(angle) * ringRadius * bitmap.width, bitmap.height / 2 + Math.sin(angle) * ringRadius * bitmap.height));
      }
      return { width: bitmap.width, height: bitmap.height, corners: [pixel(0, 0), pixel(last, 0), pixel(0, last), pixel(last, last)], ring };
    },
    { url, ringRadius },
  );
}

const rgb = (hex) => [1, 3, 5].map((start) => parseInt(hex.slice(start, start + 2), 16));
const near = (pixel, colour) => pixel[3] === 255 && pixel.slice(0, 3).every((channel, i) => Math.abs(channel - colour[i]) <= 2);

test('Chromium parses the manifest and finds nothing that stops installing the game', async () => {
  await withProfilePhone(profile, server.origin, async (phone) => {
    await openStandIn(phone.page, `${server.origin}/`);
    await phone.page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await phone.context.newCDPSession(phone.page);
    const { errors, manifest } = await cdp.send('Page.getAppManifest', {});
    assert.deepEqual(errors, []);
    assert.equal(manifest.name, 'Twofold');
    assert.equal(manifest.display, 'kStandalone');
    // Not locked: a phone on its side has a layout of its own, and a tablet plays either way.
    assert.equal(manifest.orientation, 'ANY');
    assert.equal(manifest.startUrl, `${server.origin}/`);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
  });
});

test('the icons have the sizes they claim; the maskable and Apple ones are opaque, with the board inside the safe circle', async () => {
  const manifest = JSON.parse(await readFile(path.join(site.root, 'manifest.webmanifest'), 'utf8'));
  const background = rgb(await clearColour());
  await withProfilePhone(profile, server.origin, async ({ page }) => {
    await openStandIn(page, `${server.origin}/`);
    const declared = manifest.icons.map((icon) => ({ ...icon, src: new URL(icon.src, `${server.origin}/`).href }));
    const apple = await page.evaluate(() => {
      const link = document.querySelector('link[rel=apple-touch-icon]');
      return { src: link.href, sizes: link.getAttribute('sizes'), purpose: 'apple' };
    });
    const purposes = declared.map((icon) => `${icon.purpose} ${icon.sizes}`).sort();
    assert.deepEqual(purposes, ['any 192x192', 'any 512x512', 'maskable 512x512']);

    for (const icon of [...declared, apple]) {
      // A maskable icon may be cropped to any shape inside the central circle of 80% of its width.
      const image = await inspectIcon(page, icon.src, 0.42);
      assert.equal(`${image.width}x${image.height}`, icon.sizes, icon.src);
      if (icon.purpose === 'maskable') {
        assert.ok(image.corners.every((pixel) => near(pixel, background)), `${icon.src}: corners are not the clear colour`);
        assert.ok(image.ring.every((pixel) => near(pixel, background)), `${icon.src}: the board reaches out of the safe circle`);
      }
      if (icon.purpose === 'apple') {
        assert.ok(image.corners.every((pixel) => pixel[3] === 255), `${icon.src}: iOS would fill transparent corners with black`);
      }
    }
  });
});

test("the manifest, the page and its style sheet take their colours from the game's palette", async () => {
  const clear = await clearColour();
  const manifest = JSON.parse(await readFile(path.join(site.root, 'manifest.webmanifest'), 'utf8'));
  const html = await readFile(path.join(site.root, 'index.html'), 'utf8');
  const css = await readFile(path.join(site.root, 'style.css'), 'utf8');
  assert.equal(manifest.background_color, clear, 'the splash screen is the colour of the first frame');
  assert.equal(manifest.theme_color, clear);
  assert.equal(/<meta name="theme-color" content="([^"]+)">/.exec(html)?.[1], clear);
  assert.match(css, new RegExp(`background: ${clear};`), 'the page behind the canvas');
});
