// The site build: what goes in, what stays out, and the service worker's stamp.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { execFile } from 'node:child_process';
import { cp, mkdir, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { before, describe, test } from 'node:test';
import { promisify } from 'node:util';
import vm from 'node:vm';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { Linter } from 'eslint';
import { buildSite } from '../../web/tools/build_site.mjs';
import { buildGameSite } from './support/game.mjs';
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

// The constants the build writes into the worker, read back by running the worker as shipped
// (minified) against a stand-in of its scope, with the events it listens to.
async function workerStamp(root) {
  const worker = await readFile(path.join(root, 'sw.js'), 'utf8');
  const listened = [];
  const self = { registration: { scope: 'https://twofold.test/' }, location: { origin: 'https://twofold.test' }, addEventListener: (type) => listened.push(type) };
  const stamp = vm.runInNewContext(`${worker}\n;JSON.stringify({ version: SITE_VERSION, files: SITE_FILES, start: START_FILES })`, { self, URL });
  return { ...JSON.parse(stamp), listened: listened.sort() };
}

before(async () => {
  await rm(scratch, { recursive: true, force: true });
  await mkdir(scratch, { recursive: true });
});

test('the site holds the page files, module, font and icons, and no tool, test or note', async () => {
  const site = await buildStandInSite('build-contents');
  const files = (await filesUnder(site.root)).filter((file) => !/\.(br|gz)$/.test(file));
  const webFiles = (await filesUnder(path.join(REPO, 'web'))).filter((file) => !/^(tools|tests|cli)\/|^README\.md$/.test(file));
  for (const file of [...webFiles, 'main.js', 'twofold.wasm', 'font/dejavu-sans-bold.woff2', 'font/dejavu-license.txt', 'icons/twofold-512.png', 'cli/wasi_abi.js']) {
    assert.ok(files.includes(file), `${file} is missing`);
  }
  // Of the runner's folder only the WASI table the page's host shares with it.
  assert.deepEqual(files.filter((file) => /^(tools|tests|cli)\/|README|\.mjs$|\.sh$|package\.json$/.test(file)), ['cli/wasi_abi.js']);
});

test("the worker lists every other file with its SHA-256, under a version made from all of them", async () => {
  const site = await buildStandInSite('build-stamp');
  const { version, files, start } = await workerStamp(site.root);
  const expected = [];
  for (const file of (await filesUnder(site.root)).filter((name) => name !== 'sw.js' && !/\.(br|gz)$/.test(name))) {
    expected.push([file, sha256(await readFile(path.join(site.root, file)))]);
  }
  assert.deepEqual(files, expected);
  assert.equal(version, site.version);
  assert.match(version, /^[0-9a-f]{16}$/);
  // What the stand-in page loads to start; not the nomodule script, which a browser that runs the
  // worker never loads, nor the icons for installing or the font's licence.
  const starting = ['fatal.js', 'font/dejavu-sans-bold.woff2', 'host/game_module.js', 'icons/twofold-192.png', 'index.html', 'main.js', 'manifest.webmanifest', 'module_start.js', 'style.css', 'support.js', 'sw_register.js', 'twofold.wasm'];
  assert.deepEqual(start, starting);
  assert.deepEqual(site.start, starting);
});

test('every text and module file has a brotli and a gzip copy of the same bytes, which the worker and the version leave out', async () => {
  const site = await buildStandInSite('build-copies');
  const files = await filesUnder(site.root);
  const originals = files.filter((file) => !/\.(br|gz)$/.test(file));
  const texts = originals.filter((file) => /\.(html|js|css|webmanifest|txt|wasm)$/.test(file));
  assert.ok(texts.includes('index.html') && texts.includes('host/reactor.js') && texts.includes('sw.js'), texts.join(' '));
  for (const file of texts) {
    const bytes = await readFile(path.join(site.root, file));
    for (const [suffix, unpack] of [['.br', brotliDecompressSync], ['.gz', gunzipSync]]) {
      // A copy that would not be smaller (the tiny stand-in module) is not written.
      if (!files.includes(`${file}${suffix}`)) {
        assert.ok(bytes.length < 64, `${file}${suffix} is missing`);
        continue;
      }
      const packed = await readFile(path.join(site.root, `${file}${suffix}`));
      assert.ok(packed.length < bytes.length, `${file}${suffix} is smaller`);
      assert.deepEqual(unpack(packed), bytes, `${file}${suffix} holds the file`);
    }
  }
  assert.deepEqual(files.filter((file) => /\.(png|woff2)\.(br|gz)$/.test(file)), [], 'images and the font are compressed already');
  const { files: listed } = await workerStamp(site.root);
  assert.deepEqual(listed.map(([file]) => file), originals.filter((file) => file !== 'sw.js'));
  const plain = await buildStandInSite('build-copies');
  assert.equal(plain.version, site.version);
});

// A script parsed as it runs, with its texts (string literals and the fixed parts of templates)
// and the names it declares at its top level.
function parsed(code, sourceType, ecmaVersion) {
  const linter = new Linter();
  const fatal = linter.verify(code, { languageOptions: { ecmaVersion, sourceType } }).filter((problem) => problem.fatal);
  if (fatal.length > 0) throw new Error(fatal.map((problem) => problem.message).join('; '));
  const program = linter.getSourceCode().ast;
  const texts = [];
  const visit = (node) => {
    if (Array.isArray(node)) return node.forEach(visit);
    if (!node || typeof node !== 'object') return;
    if (node.type === 'Literal' && typeof node.value === 'string') texts.push(node.value);
    if (node.type === 'TemplateElement') texts.push(node.value.cooked);
    for (const [key, value] of Object.entries(node)) if (key !== 'parent' && key !== 'loc' && key !== 'range') visit(value);
  };
  visit(program.body);
  const topLevel = program.body.flatMap((statement) => {
    if (statement.type === 'FunctionDeclaration') return [statement.id.name];
    if (statement.type === 'VariableDeclaration') return statement.declarations.map((declaration) => declaration.id.name).filter(Boolean);
    return [];
  });
  return { texts, topLevel: topLevel.sort() };
}

test("the game's scripts ship minified, each parsing as it runs, with the texts of its source and a classic script's names", async () => {
  const site = await buildGameSite('build-minified');
  const html = await readFile(path.join(site.root, 'index.html'), 'utf8');
  const classic = [...html.matchAll(/<script (?:defer |nomodule )?src="([^"]+)"/g)].map((match) => match[1]).sort();
  assert.deepEqual(classic, ['fatal.js', 'nomodule.js', 'support.js']);
  const scripts = (await filesUnder(site.root)).filter((file) => file.endsWith('.js'));
  assert.ok(scripts.includes('host/reactor.js') && scripts.includes('cli/wasi_abi.js'), scripts.join(' '));
  for (const file of scripts) {
    const source = await readFile(path.join(REPO, 'web', file), 'utf8');
    const shipped = await readFile(path.join(site.root, file), 'utf8');
    // The page's classic scripts must still parse in engines that know only the oldest JavaScript.
    const [sourceType, ecmaVersion] = classic.includes(file) ? ['script', 5] : file === 'sw.js' ? ['script', 2022] : ['module', 2022];
    const before = parsed(source, sourceType, ecmaVersion);
    const after = parsed(shipped, sourceType, ecmaVersion);
    assert.ok(shipped.length < source.length && !shipped.includes('@ts-check'), `${file} is minified`);
    // Sentences are what a player or a developer reads: each is still there (two joined into one
    // still count).
    for (const text of before.texts.filter((text) => /[a-z] [a-z]/i.test(text))) {
      assert.ok(after.texts.some((kept) => kept.includes(text)), `${file} lost the text ${JSON.stringify(text)}`);
    }
    if (sourceType === 'script') assert.deepEqual(after.topLevel, before.topLevel, `${file} keeps the names other scripts use`);
  }
  const { listened, version } = await workerStamp(site.root);
  assert.equal(version, site.version);
  assert.deepEqual(listened, ['activate', 'fetch', 'install', 'message'], 'the minified worker still runs');
});

describe('the page preloads every module of its import graph, and a new one needs no registration', () => {
  test('a module added under host/ and one it imports are preloaded', async () => {
    const folder = path.join(scratch, 'graph');
    await mkdir(path.join(folder, 'host'), { recursive: true });
    await writeFile(path.join(folder, 'main.js'), "import { a } from './host/added.js';\nexport * from './support.js';\nimport './fatal.js';\nimport './module_start.js';\na();\n");
    await writeFile(path.join(folder, 'host', 'added.js'), "// import nothing from './comment.js'\nimport {\n  b,\n} from '../deep/b.js';\nexport const a = () => b;\n");
    await writeFile(path.join(folder, 'b.js'), 'export const b = 1;\n');
    const root = path.join(scratch, 'graph-site');
    const stamp = await buildSite({ out: root, module: path.join(BUILD_WEB, 'test-sites', 'build-copies.answer.wasm'), fontDir: path.join(BUILD_WEB, 'font'), iconsDir: path.join(BUILD_WEB, 'icons'), replace: { 'main.js': path.join(folder, 'main.js') }, add: { 'host/added.js': path.join(folder, 'host', 'added.js'), 'deep/b.js': path.join(folder, 'b.js') } });
    const html = await readFile(path.join(root, 'index.html'), 'utf8');
    const preloads = [...html.matchAll(/<link rel="modulepreload" href="([^"]+)">/g)].map((match) => match[1]);
    assert.deepEqual(preloads, ['deep/b.js', 'fatal.js', 'host/added.js', 'host/game_module.js', 'support.js']);
    assert.ok(html.indexOf('modulepreload') < html.indexOf('<script type="module" src="main.js"'), 'the preloads come before the script that imports them');
    assert.ok(!preloads.includes('module_start.js'), 'a module the page loads with a tag of its own is not preloaded as well');
    for (const file of ['main.js', 'module_start.js', ...preloads]) assert.ok(stamp.start.includes(file), `the worker fetches ${file} at install: ${stamp.start.join(' ')}`);
  });

  test('an import the site lacks fails the build', async () => {
    const main = path.join(scratch, 'broken-main.js');
    await writeFile(main, "import './host/missing.js';\n");
    await assert.rejects(
      buildSite({ out: path.join(scratch, 'broken-site'), module: path.join(BUILD_WEB, 'test-sites', 'build-copies.answer.wasm'), fontDir: path.join(BUILD_WEB, 'font'), iconsDir: path.join(BUILD_WEB, 'icons'), replace: { 'main.js': main } }),
      /module graph names host\/missing\.js/,
    );
  });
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

describe('a page whose start the worker could not fetch at install fails the build', () => {
  const cases = [
    ['a style sheet naming a file the site lacks', 'style.css', (text) => `${text}\n.x { background: url("font/missing.png"); }\n`, /style\.css names font\/missing\.png, which the site lacks/],
    ['a page loading the worker itself', 'index.html', (text) => text.replace('<link rel="stylesheet"', '<link rel="preload" href="sw.js" as="script">\n  <link rel="stylesheet"'), /cannot fetch sw\.js at install/],
  ];
  for (const [name, file, change, refusal] of cases) {
    test(name, async () => {
      const changed = path.join(scratch, `start-${file}`);
      await writeFile(changed, change(await readFile(path.join(REPO, 'web', file), 'utf8')));
      await assert.rejects(
        buildSite({ out: path.join(scratch, `start-${file}-site`), module: path.join(BUILD_WEB, 'test-sites', 'build-copies.answer.wasm'), fontDir: path.join(BUILD_WEB, 'font'), iconsDir: path.join(BUILD_WEB, 'icons'), replace: { [file]: changed } }),
        refusal,
      );
    });
  }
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
