// The site build: what goes in, what stays out, and the service worker's stamp.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { execFile } from 'node:child_process';
import { cp, mkdir, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { before, describe, test } from 'node:test';
import { promisify } from 'node:util';
import { buildSite } from '../../web/tools/build_site.mjs';
import { BUILD_WEB, buildStandInSite, REPO } from './support/sites.mjs';

const scratch = path.join(BUILD_WEB, 'test-sites', 'build-cases');
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

async function filesUnder(root, folder = '') {
  const found = [];
  for (const entry of await readdir(path.join(root, folder), { withFileTypes: true })) {
    const relative = folder ? `${folder}/${entry.name}` : entry.name;
    if (entry.isDirectory()) found.push(...(await filesUnder(root, relative)));
    else found.push(relative);
  }
  return found.sort();
}

// The two constants the build writes into the worker, read back by evaluating them.
async function workerStamp(root) {
  const worker = await readFile(path.join(root, 'sw.js'), 'utf8');
  const version = /^const SITE_VERSION = '([0-9a-f]+)';$/m.exec(worker)?.[1];
  const files = JSON.parse(/^const SITE_FILES = (\[[\s\S]*?\]);$/m.exec(worker)?.[1] ?? 'null');
  return { version, files };
}

before(async () => {
  await rm(scratch, { recursive: true, force: true });
  await mkdir(scratch, { recursive: true });
});

test('the site holds the page files, module, font and icons, and no tool, test or note', async () => {
  const site = await buildStandInSite('build-contents');
  const files = await filesUnder(site.root);
  const webFiles = (await filesUnder(path.join(REPO, 'web'))).filter((file) => !/^(tools|tests|cli)\/|^README\.md$/.test(file));
  for (const file of [...webFiles, 'main.js', 'twofold.wasm', 'font/dejavu-sans-bold.woff2', 'font/dejavu-license.txt', 'icons/twofold-512.png', 'cli/wasi_abi.js']) {
    assert.ok(files.includes(file), `${file} is missing`);
  }
  // Of the runner's folder only the WASI table the page's host shares with it.
  assert.deepEqual(files.filter((file) => /^(tools|tests|cli)\/|README|\.mjs$|\.sh$|package\.json$/.test(file)), ['cli/wasi_abi.js']);
});

test("the worker lists every other file with its SHA-256, under a version made from all of them", async () => {
  const site = await buildStandInSite('build-stamp');
  const { version, files } = await workerStamp(site.root);
  const expected = [];
  for (const file of (await filesUnder(site.root)).filter((name) => name !== 'sw.js')) {
    expected.push([file, sha256(await readFile(path.join(site.root, file)))]);
  }
  assert.deepEqual(files, expected);
  assert.equal(version, site.version);
  assert.match(version, /^[0-9a-f]{16}$/);
});

test('the same inputs give the same version; a change to any one file gives another', async () => {
  const extra = path.join(scratch, 'extra.txt');
  await writeFile(extra, 'one');
  const first = await buildStandInSite('build-repeat', { add: { 'extra.txt': extra } });
  const again = await buildStandInSite('build-repeat', { add: { 'extra.txt': extra } });
  assert.equal(again.version, first.version);
  await writeFile(extra, 'two');
  const changed = await buildStandInSite('build-repeat', { add: { 'extra.txt': extra } });
  assert.notEqual(changed.version, first.version);
  const moved = await buildStandInSite('build-repeat', { add: { 'other/extra.txt': extra } });
  assert.notEqual(moved.version, changed.version, 'a file under another name is another site');
});

test('a build that lacks a file the page or the manifest names fails, and leaves the last site as it was', async () => {
  const good = await buildStandInSite('build-failure');
  const before = await readFile(path.join(good.root, 'sw.js'), 'utf8');
  const icons = path.join(scratch, 'icons-without-maskable');
  await cp(path.join(BUILD_WEB, 'icons'), icons, { recursive: true });
  await rm(path.join(icons, 'twofold-maskable-512.png'));
  await assert.rejects(
    buildSite({ out: good.root, module: path.join(BUILD_WEB, 'test-sites', 'build-failure.answer.wasm'), fontDir: path.join(BUILD_WEB, 'font'), iconsDir: icons, replace: { 'main.js': path.join(REPO, 'tests', 'web', 'fixtures', 'stand_in_host.js') } }),
    /the site lacks icons\/twofold-maskable-512\.png/,
  );
  assert.equal(await readFile(path.join(good.root, 'sw.js'), 'utf8'), before);
  assert.deepEqual((await readdir(path.dirname(good.root))).filter((name) => name.startsWith('build-failure.building-')), [], 'a half-built folder was left behind');
});

test('the build refuses to replace a folder that is not a site build', async () => {
  const precious = path.join(scratch, 'precious');
  await mkdir(precious, { recursive: true });
  await writeFile(path.join(precious, 'notes.txt'), 'keep me');
  await assert.rejects(buildSite({ out: precious }), /is not a site build: refusing to replace it/);
  assert.equal(await readFile(path.join(precious, 'notes.txt'), 'utf8'), 'keep me');
});

// A module of functions () -> () exported under `names`.
function moduleExporting(names) {
  const bytes = (text) => [...Buffer.from(text)];
  const section = (id, body) => [id, body.length, ...body];
  const exports = names.flatMap((name, index) => [name.length, ...bytes(name), 0x00, index]);
  return Uint8Array.from([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
    ...section(0x01, [0x01, 0x60, 0x00, 0x00]),
    ...section(0x03, [names.length, ...names.map(() => 0x00)]),
    ...section(0x07, [names.length, ...exports]),
    ...section(0x0a, [names.length, ...names.flatMap(() => [0x02, 0x00, 0x0b])]),
  ]);
}

describe('the site command takes only a reactor module, which the page can drive', () => {
  const cases = [
    ['a command module, for the node runner', ['_start', 'main'], /is not a reactor module \(it exports _start\)/],
    ['a module without the start-up call', ['frame'], /is not a reactor module \(it lacks _initialize\)/],
  ];
  for (const [name, exported, refusal] of cases) {
    test(`refuses ${name}`, async () => {
      const module = path.join(scratch, `${exported.join('-')}.wasm`);
      await writeFile(module, moduleExporting(exported));
      const out = path.join(scratch, `refused-${exported.join('-')}`);
      const run = promisify(execFile)(process.execPath, [
        path.join(REPO, 'web', 'tools', 'build_site.mjs'),
        ...['--out', out, '--module', module, '--font', path.join(BUILD_WEB, 'font'), '--icons', path.join(BUILD_WEB, 'icons')],
      ]);
      const error = await run.then(() => assert.fail('the command built a site'), (failure) => failure);
      assert.equal(error.code, 1);
      assert.match(error.stderr, refusal);
    });
  }

  test('takes a reactor', async () => {
    const module = path.join(scratch, 'reactor.wasm');
    await writeFile(module, moduleExporting(['_initialize', 'frame']));
    const site = await buildSite({
      out: path.join(scratch, 'reactor-site'),
      module,
      fontDir: path.join(BUILD_WEB, 'font'),
      iconsDir: path.join(BUILD_WEB, 'icons'),
      replace: { 'main.js': path.join(REPO, 'tests', 'web', 'fixtures', 'stand_in_host.js') },
      reactor: true,
    });
    assert.ok(site.files.includes('twofold.wasm'));
  });
});
