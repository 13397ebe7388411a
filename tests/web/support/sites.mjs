// Sites for the tests, built by the site's own build from web/: the stand-in site replaces the
// game's host with tests/web/fixtures/stand_in_host.js and the game's module with a tiny one, so
// the page shell is tested without the game. The font and the icons come from build/web/, where
// scripts/web_test.sh makes them before the tests run.
import { access, mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildSite } from '../../../web/tools/build_site.mjs';

export const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export const BUILD_WEB = path.join(REPO, 'build', 'web');
const STAND_IN_HOST = path.join(REPO, 'tests', 'web', 'fixtures', 'stand_in_host.js');

// (module (func (export "answer") (result i32) i32.const 42))
const ANSWER_MODULE = Uint8Array.from([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, 0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7f, 0x03, 0x02, 0x01, 0x00,
  0x07, 0x0a, 0x01, 0x06, 0x61, 0x6e, 0x73, 0x77, 0x65, 0x72, 0x00, 0x00, 0x0a, 0x06, 0x01, 0x04, 0x00, 0x41, 0x2a, 0x0b,
]);

async function prepared(folder) {
  const where = path.join(BUILD_WEB, folder);
  try {
    await access(where);
  } catch {
    throw new Error(`${where} is missing: scripts/web_test.sh builds it before the tests`);
  }
  return where;
}

// Builds the stand-in site into build/web/test-sites/NAME; `add` maps site paths to extra files.
export async function buildStandInSite(name, { add = {} } = {}) {
  const scratch = path.join(BUILD_WEB, 'test-sites');
  await mkdir(scratch, { recursive: true });
  const module = path.join(scratch, `${name}.answer.wasm`);
  await writeFile(module, ANSWER_MODULE);
  const root = path.join(scratch, name);
  const stamp = await buildSite({
    out: root,
    module,
    fontDir: await prepared('font'),
    iconsDir: await prepared('icons'),
    replace: { 'main.js': STAND_IN_HOST },
    add,
  });
  return { root, ...stamp };
}
