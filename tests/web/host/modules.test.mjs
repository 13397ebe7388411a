// Every module of web/host/ has its test file here, under the same name.
import assert from 'node:assert/strict';
import { readdir } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

test('each host module has a test file of its name', async () => {
  const modules = (await readdir(path.join(here, '..', '..', '..', 'web', 'host'))).filter((name) => name.endsWith('.js'));
  const tests = new Set(await readdir(here));
  assert.ok(modules.length > 0);
  assert.deepEqual(modules.filter((name) => !tests.has(name.replace(/\.js$/, '.test.mjs'))), []);
});
