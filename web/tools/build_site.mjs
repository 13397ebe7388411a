// @ts-check
// Builds the static site: the page files of web/, the WebAssembly module, the font and the icons in
// one folder, with the page's scripts minified, the service worker stamped with the content of
// every file and the ones it fetches at install, a modulepreload in the page for every module it
// imports, and brotli and gzip copies of the text files for servers that send them.
//   node web/tools/build_site.mjs --out DIR --module FILE --font DIR --icons DIR
import { createHash } from 'node:crypto';
import { cp, mkdir, readdir, readFile, rename, rm, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';
import { minify } from 'terser';

const WEB_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
// Tools, tests, the node runner and notes for developers stay out of what players download; of the
// runner's folder only the WASI table that the page's host shares with it ships.
const NOT_SHIPPED = new Set(['tools', 'tests', 'cli', 'README.md']);
const SHARED_WITH_RUNNER = ['cli/wasi_abi.js'];
const VERSION_LINE = "const SITE_VERSION = 'unbuilt';";
const FILES_LINE = 'const SITE_FILES = [];';
const START_LINE = 'const START_FILES = [];';
// Files worth compressing; images and the font are compressed already.
const TEXT_TYPES = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm', '.txt', '.svg']);
// Copies a server may send in place of a file (see static_server.mjs); not files of the site.
const COPY_SUFFIXES = ['.br', '.gz'];
const MODULE_PRELOADS = '<!-- modulepreload: written by the site build -->';

/**
 * @param {string} root
 * @param {string} [folder]
 * @returns {Promise<string[]>}
 */
async function filesUnder(root, folder = '') {
  const found = [];
  for (const entry of await readdir(path.join(root, folder), { withFileTypes: true })) {
    const relative = folder ? `${folder}/${entry.name}` : entry.name;
    if (entry.isDirectory()) found.push(...(await filesUnder(root, relative)));
    else if (entry.isFile()) found.push(relative);
  }
  return found.sort();
}

/** @param {string} file */
async function exists(file) {
  return stat(file).then(
    () => true,
    () => false,
  );
}

// The page drives a reactor (it calls _initialize, then the game's exports frame by frame); a
// command module of the same build (it exports _start, for the node runner) would only fail
// later, in the player's browser.
/** @param {string} file */
async function checkReactor(file) {
  const exports = WebAssembly.Module.exports(await WebAssembly.compile(new Uint8Array(await readFile(file)))).map((entry) => entry.name);
  if (exports.includes('_start') || !exports.includes('_initialize')) {
    throw new Error(`${file} is not a reactor module (it ${exports.includes('_start') ? 'exports _start' : 'lacks _initialize'}): the page needs the reactor`);
  }
}

// Every file the page or the manifest names must be in the site, or the page breaks only later
// (offline, or when installed).
/** @param {string} site */
async function checkReferences(site) {
  const html = await readFile(path.join(site, 'index.html'), 'utf8');
  const referenced = [...html.matchAll(/\s(?:src|href)="([^"]+)"/g)].map((match) => match[1]);
  const manifest = JSON.parse(await readFile(path.join(site, 'manifest.webmanifest'), 'utf8'));
  referenced.push(...manifest.icons.map((/** @type {{ src: string }} */ icon) => icon.src));
  const missing = [];
  for (const reference of referenced) {
    if (/^[a-z]+:/i.test(reference) || reference.startsWith('/')) throw new Error(`index.html names ${reference}: the site uses relative paths only`);
    if (!(await exists(path.join(site, reference)))) missing.push(reference);
  }
  if (missing.length > 0) throw new Error(`the site lacks ${missing.join(', ')}`);
}

/** @param {string} file */
function isCopy(file) {
  return COPY_SUFFIXES.some((suffix) => file.endsWith(suffix));
}

// The relative specifiers of a module's static imports and re-exports.
/** @param {string} text */
function importsOf(text) {
  const found = [];
  for (const match of text.matchAll(/^\s*(?:import|export)\s+(?:[\w*{}\s,$]+?\s+from\s+)?['"]([^'"]+)['"]/gm)) found.push(match[1]);
  return found;
}

/**
 * The script and link tags of the page, each with its attributes (a bare one as '').
 * @param {string} html
 * @returns {{ name: string, attributes: Map<string, string> }[]}
 */
function tagsOf(html) {
  return [...html.matchAll(/<(script|link)\b([^>]*)>/g)].map(([, name, text]) => ({
    name,
    attributes: new Map([...text.matchAll(/\s([\w-]+)(?:="([^"]*)")?/g)].map(([, attribute, value]) => [attribute.toLowerCase(), value ?? ''])),
  }));
}

// The page's scripts by how they run: modules (and the modules they import, directly or not)
// and classic scripts.
/**
 * @param {string} site
 * @returns {Promise<{ entries: string[], imported: string[], classic: string[] }>}
 */
async function pageScripts(site) {
  const tags = tagsOf(await readFile(path.join(site, 'index.html'), 'utf8')).filter((tag) => tag.name === 'script' && tag.attributes.has('src'));
  const entries = tags.filter((tag) => tag.attributes.get('type') === 'module').map((tag) => /** @type {string} */ (tag.attributes.get('src')));
  const classic = tags.filter((tag) => !tag.attributes.has('type')).map((tag) => /** @type {string} */ (tag.attributes.get('src')));
  return { entries, imported: await moduleGraph(site, entries), classic };
}

// Every module the entry scripts import, directly or not, as site paths in a stable order; the
// entry scripts themselves are fetched by their tags (and get no preload as well: Gecko then
// reports their tags as failed).
/**
 * @param {string} site
 * @param {string[]} entries
 */
async function moduleGraph(site, entries) {
  const seen = new Set(entries);
  const pending = [...entries];
  while (pending.length > 0) {
    const file = /** @type {string} */ (pending.shift());
    let text;
    try {
      text = await readFile(path.join(site, file), 'utf8');
    } catch {
      throw new Error(`the page's module graph names ${file}, which the site lacks`);
    }
    for (const specifier of importsOf(text)) {
      if (!specifier.startsWith('./') && !specifier.startsWith('../')) throw new Error(`${file} imports ${specifier}: the site's modules import by relative path only`);
      const imported = path.posix.normalize(path.posix.join(path.posix.dirname(file), specifier));
      if (imported.startsWith('../')) throw new Error(`${file} imports ${specifier}, outside the site`);
      if (seen.has(imported)) continue;
      seen.add(imported);
      pending.push(imported);
    }
  }
  return [...seen].filter((file) => !entries.includes(file)).sort();
}

// Links whose file the browser loads to show the page; the others (the touch icon) serve
// installing only.
const START_LINKS = new Set(['stylesheet', 'preload', 'modulepreload', 'icon', 'manifest']);

// What the page loads to start and play: the page, what its tags load, the modules those import
// and what its style sheets name. The nomodule script is left out: only a browser with modules
// runs the worker, and such a browser never loads it. The worker fetches these at install; the
// rest of the site (the icons for installing, the font's licence) when first asked for.
/**
 * @param {string} site
 * @param {string[]} modules
 */
async function startFiles(site, modules) {
  const found = new Set(['index.html', ...modules]);
  const sheets = [];
  for (const { name, attributes } of tagsOf(await readFile(path.join(site, 'index.html'), 'utf8'))) {
    const source = name === 'script' ? (attributes.has('nomodule') ? undefined : attributes.get('src')) : undefined;
    const rels = (attributes.get('rel') ?? '').toLowerCase().split(/\s+/);
    const link = name === 'link' && rels.some((rel) => START_LINKS.has(rel)) ? attributes.get('href') : undefined;
    if (source) found.add(source);
    if (link) found.add(link);
    if (link && rels.includes('stylesheet')) sheets.push(link);
  }
  for (const sheet of sheets) {
    const css = await readFile(path.join(site, sheet), 'utf8');
    for (const [, reference] of css.matchAll(/url\(\s*["']?([^"')]+)["']?\s*\)/g)) {
      if (/^[a-z]+:/i.test(reference)) continue;
      const file = path.posix.normalize(path.posix.join(path.posix.dirname(sheet), reference));
      if (!(await exists(path.join(site, file)))) throw new Error(`${sheet} names ${reference}, which the site lacks`);
      found.add(file);
    }
  }
  return [...found].sort();
}

// Comments and long names are most of the scripts' bytes. Modules are minified as modules (their
// own top-level names are free to shorten); classic scripts keep theirs, which other scripts use,
// and the page's classic ones stay in the oldest JavaScript, for the engines they speak to.
/**
 * @param {string} site
 * @param {string} file
 * @param {'module' | 'page script' | 'worker'} kind
 */
async function minifyScript(site, file, kind) {
  const where = path.join(site, file);
  const result = await minify(await readFile(where, 'utf8'), {
    module: kind === 'module',
    ecma: kind === 'page script' ? 5 : 2020,
    compress: { passes: 2 },
    format: { comments: false },
  }).catch((/** @type {unknown} */ error) => {
    throw new Error(`${file} does not minify: ${error instanceof Error ? error.message : error}`);
  });
  if (typeof result.code !== 'string') throw new Error(`${file} does not minify`);
  await writeFile(where, result.code);
}

// The browser learns of a module only when the one importing it has arrived; listing them all in
// the page lets every one download at once instead of a chain at a time.
/** @param {string} site */
async function writeModulePreloads(site) {
  const page = path.join(site, 'index.html');
  const html = await readFile(page, 'utf8');
  if (html.split(MODULE_PRELOADS).length !== 2) throw new Error(`index.html must hold the line ${MODULE_PRELOADS} exactly once`);
  const indent = /^([ \t]*)<!-- modulepreload/m.exec(html)?.[1] ?? '';
  const { imported } = await pageScripts(site);
  const links = imported.map((file) => `<link rel="modulepreload" href="${file}">`).join(`\n${indent}`);
  await writeFile(page, html.replace(MODULE_PRELOADS, links));
}

// A brotli and a gzip copy of every text file, each kept only where it is smaller.
/** @param {string} site */
async function writeCompressedCopies(site) {
  for (const file of await filesUnder(site)) {
    if (!TEXT_TYPES.has(path.extname(file).toLowerCase())) continue;
    const bytes = await readFile(path.join(site, file));
    const copies = [
      ['.br', brotliCompressSync(bytes, { params: { [zlib.BROTLI_PARAM_QUALITY]: zlib.BROTLI_MAX_QUALITY, [zlib.BROTLI_PARAM_SIZE_HINT]: bytes.length } })],
      ['.gz', gzipSync(bytes, { level: 9 })],
    ];
    for (const [suffix, packed] of copies) {
      if (packed.length < bytes.length) await writeFile(path.join(site, `${file}${suffix}`), packed);
    }
  }
}

/**
 * @param {string} site
 * @param {string[]} start
 */
async function stampWorker(site, start) {
  const files = (await filesUnder(site)).filter((file) => file !== 'sw.js' && !isCopy(file));
  /** @type {[string, string][]} */
  const entries = [];
  for (const file of files) entries.push([file, createHash('sha256').update(await readFile(path.join(site, file))).digest('hex')]);
  const version = createHash('sha256')
    .update(entries.map(([file, sha256]) => `${file} ${sha256}\n`).join(''))
    .digest('hex')
    .slice(0, 16);

  const unlisted = start.filter((file) => !entries.some(([listed]) => listed === file));
  if (unlisted.length > 0) throw new Error(`the worker cannot fetch ${unlisted.join(', ')} at install: not a file of the site it lists`);
  const workerPath = path.join(site, 'sw.js');
  const worker = await readFile(workerPath, 'utf8');
  for (const line of [VERSION_LINE, FILES_LINE, START_LINE]) {
    if (worker.split(line).length !== 2) throw new Error(`sw.js must hold the line ${line} exactly once`);
  }
  const stamped = worker
    .replace(VERSION_LINE, `const SITE_VERSION = '${version}';`)
    .replace(FILES_LINE, `const SITE_FILES = [\n${entries.map((entry) => `  ${JSON.stringify(entry)}`).join(',\n')}\n];`)
    .replace(START_LINE, `const START_FILES = ${JSON.stringify(start)};`);
  await writeFile(workerPath, stamped);
  return { version, files: entries.map(([file]) => file), start };
}

// Builds into a fresh folder beside `out` and swaps it in, so a failed build never leaves half a
// site. `replace` maps site paths to files that stand in for web/'s (tests only); `add` maps site
// paths to extra files.
// `reactor` checks that the module is one (the game's build; the tests' tiny module is not).
/**
 * @param {object} options
 * @param {string} options.out
 * @param {string} [options.module]
 * @param {string} [options.fontDir]
 * @param {string} [options.iconsDir]
 * @param {Record<string, string>} [options.replace]
 * @param {Record<string, string>} [options.add]
 * @param {boolean} [options.reactor]
 */
export async function buildSite({ out, module, fontDir, iconsDir, replace = {}, add = {}, reactor = false }) {
  const target = path.resolve(out);
  if (module && reactor) await checkReactor(module);
  if ((await exists(target)) && !(await exists(path.join(target, 'sw.js')))) {
    throw new Error(`${out} exists and is not a site build: refusing to replace it`);
  }
  const staging = `${target}.building-${process.pid}`;
  await rm(staging, { recursive: true, force: true });
  await mkdir(staging, { recursive: true });
  try {
    for (const entry of await readdir(WEB_DIR)) {
      if (NOT_SHIPPED.has(entry) || entry.startsWith('.')) continue;
      await cp(path.join(WEB_DIR, entry), path.join(staging, entry), { recursive: true });
    }
    for (const file of SHARED_WITH_RUNNER) {
      await mkdir(path.dirname(path.join(staging, file)), { recursive: true });
      await cp(path.join(WEB_DIR, file), path.join(staging, file));
    }
    if (module) await cp(module, path.join(staging, 'twofold.wasm'));
    if (fontDir) await cp(fontDir, path.join(staging, 'font'), { recursive: true });
    if (iconsDir) await cp(iconsDir, path.join(staging, 'icons'), { recursive: true });
    for (const [sitePath, file] of Object.entries({ ...replace, ...add })) {
      await mkdir(path.dirname(path.join(staging, sitePath)), { recursive: true });
      await cp(file, path.join(staging, sitePath));
    }
    await writeModulePreloads(staging);
    await checkReferences(staging);
    const { entries, imported, classic } = await pageScripts(staging);
    const start = await startFiles(staging, [...entries, ...imported]);
    // A file that is also a classic script of the page keeps its top-level names.
    for (const file of [...entries, ...imported].filter((name) => !classic.includes(name))) await minifyScript(staging, file, 'module');
    for (const file of classic) await minifyScript(staging, file, 'page script');
    // The worker is minified once stamped: the stamp is of the files as they ship.
    const stamp = await stampWorker(staging, start);
    await minifyScript(staging, 'sw.js', 'worker');
    await writeCompressedCopies(staging);
    await rm(target, { recursive: true, force: true });
    await rename(staging, target);
    return stamp;
  } catch (error) {
    await rm(staging, { recursive: true, force: true });
    throw error;
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const { values } = parseArgs({
    options: { out: { type: 'string' }, module: { type: 'string' }, font: { type: 'string' }, icons: { type: 'string' } },
    strict: true,
  });
  for (const name of /** @type {const} */ (['out', 'module', 'font', 'icons'])) {
    if (!values[name]) {
      console.error(`build_site: --${name} is required`);
      process.exit(2);
    }
  }
  try {
    const { version, files } = await buildSite({ out: /** @type {string} */ (values.out), module: values.module, fontDir: values.font, iconsDir: values.icons, reactor: true });
    console.log(`Site ${version} (${files.length + 1} files) built in ${values.out}`);
  } catch (error) {
    console.error(`build_site: ${error instanceof Error ? error.message : error}`);
    process.exit(1);
  }
}
