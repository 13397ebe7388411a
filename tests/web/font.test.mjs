// The font subset: the same sources give the same bytes (so it is built, not committed), it holds
// every glyph the sources can draw, and its licence ships beside it.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { promisify } from 'node:util';
import { glyphsOfSourceTree } from '../../web/tools/glyphs.mjs';
import { REPO } from './support/sites.mjs';

const run = promisify(execFile);
const scratch = await mkdtemp(path.join(tmpdir(), 'twofold-font-'));
after(() => rm(scratch, { recursive: true, force: true }));

async function buildFont(name) {
  const out = path.join(scratch, name);
  await run(path.join(REPO, 'web', 'tools', 'make_font.sh'), [out]);
  return out;
}

test('two builds of the font are byte for byte the same, and ship the licence beside it', async () => {
  const [first, second] = await Promise.all([buildFont('first'), buildFont('second')]);
  assert.deepEqual((await readdir(first)).sort(), ['dejavu-license.txt', 'dejavu-sans-bold.woff2']);
  for (const file of await readdir(first)) {
    assert.ok((await readFile(path.join(first, file))).equals(await readFile(path.join(second, file))), file);
  }
  assert.match(await readFile(path.join(first, 'dejavu-license.txt'), 'utf8'), /Bitstream Vera/);
});

test('the subset maps every character the sources can draw, and little else', async () => {
  const font = path.join(await buildFont('coverage'), 'dejavu-sans-bold.woff2');
  const { stdout } = await run('/usr/bin/python3', [
    '-c',
    'import sys; from fontTools.ttLib import TTFont; print("".join(sorted(chr(c) for c in TTFont(sys.argv[1]).getBestCmap())))',
    font,
  ]);
  const mapped = new Set(stdout.replace(/\n$/, ''));
  const glyphs = await glyphsOfSourceTree(path.join(REPO, 'src'));
  const missing = [...glyphs].filter((ch) => !mapped.has(ch));
  assert.deepEqual(missing, []);
  assert.ok(mapped.size < glyphs.length + 8, `${mapped.size} characters for ${glyphs.length} drawn: the subset kept too much`);
});
