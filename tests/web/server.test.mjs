// The static server: what it answers, with which types and headers, and what it refuses.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { mkdir, mkdtemp, rm, symlink, writeFile } from 'node:fs/promises';
import { connect, createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { REPO } from './support/sites.mjs';
import { serveSite } from './support/server.mjs';

const SECRET = 'outside-the-site-7f3a';
const PACKED = `export const text = '${'twofold '.repeat(200)}';\n`;
let scratch;
let server;

// A request sent byte for byte as written, so no client library tidies the target first.
// With `binary`, the body comes as a Buffer.
function rawRequest(port, head, { binary = false } = {}) {
  return new Promise((resolve, reject) => {
    const socket = connect(port, '127.0.0.1', () => socket.write(`${head}\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`));
    let data = '';
    socket.setEncoding('latin1');
    socket.on('data', (chunk) => (data += chunk));
    socket.on('end', () => {
      const split = data.indexOf('\r\n\r\n');
      const [statusLine, ...headerLines] = data.slice(0, split).split('\r\n');
      const headers = Object.fromEntries(headerLines.map((line) => [line.slice(0, line.indexOf(':')).toLowerCase(), line.slice(line.indexOf(':') + 1).trim()]));
      const body = data.slice(split + 4);
      resolve({ status: Number(statusLine.split(' ')[1]), headers, body: binary ? Buffer.from(body, 'latin1') : body });
    });
    socket.on('error', reject);
  });
}

before(async () => {
  scratch = await mkdtemp(path.join(tmpdir(), 'twofold-server-'));
  const site = path.join(scratch, 'site');
  await mkdir(path.join(site, 'font'), { recursive: true });
  await mkdir(path.join(site, 'empty'));
  await writeFile(path.join(scratch, 'secret.txt'), SECRET);
  await mkdir(path.join(scratch, 'outside'));
  await writeFile(path.join(scratch, 'outside', 'secret.txt'), SECRET);
  const files = {
    'index.html': '<!doctype html><title>t</title>',
    'main.js': 'export {};',
    'style.css': 'body{}',
    'manifest.webmanifest': '{}',
    'twofold.wasm': '\0asm',
    'font/a.woff2': 'wOF2',
    'font/license.txt': 'text',
    'icons.png': 'png',
    'icon.svg': '<svg/>',
    'data.json': '{}',
    'unknown.xyz': 'bytes',
  };
  for (const [name, body] of Object.entries(files)) await writeFile(path.join(site, name), body);
  // The copies a site build writes beside a text file.
  await writeFile(path.join(site, 'packed.js'), PACKED);
  await writeFile(path.join(site, 'packed.js.br'), brotliCompressSync(PACKED));
  await writeFile(path.join(site, 'packed.js.gz'), gzipSync(PACKED));
  await writeFile(path.join(site, 'gzip-only.css'), PACKED);
  await writeFile(path.join(site, 'gzip-only.css.gz'), gzipSync(PACKED));
  await symlink(path.join(scratch, 'outside'), path.join(site, 'linked-folder'));
  await symlink(path.join(scratch, 'secret.txt'), path.join(site, 'linked-file.txt'));
  server = await serveSite(site);
});

after(async () => {
  await server.stop();
  await rm(scratch, { recursive: true, force: true });
});

describe('files are served with their types', () => {
  const cases = [
    ['/', 'text/html; charset=utf-8'],
    ['/index.html', 'text/html; charset=utf-8'],
    ['/index.html?seed=3&offline', 'text/html; charset=utf-8'],
    ['/main.js', 'text/javascript; charset=utf-8'],
    ['/style.css', 'text/css; charset=utf-8'],
    ['/manifest.webmanifest', 'application/manifest+json; charset=utf-8'],
    ['/twofold.wasm', 'application/wasm'],
    ['/font/a.woff2', 'font/woff2'],
    ['/font/license.txt', 'text/plain; charset=utf-8'],
    ['/icons.png', 'image/png'],
    ['/icon.svg', 'image/svg+xml'],
    ['/data.json', 'application/json; charset=utf-8'],
    ['/unknown.xyz', 'application/octet-stream'],
  ];
  for (const [target, type] of cases) {
    test(`${target} is ${type}`, async () => {
      const response = await rawRequest(server.port, `GET ${target} HTTP/1.1`);
      assert.equal(response.status, 200);
      assert.equal(response.headers['content-type'], type);
      assert.equal(response.headers['x-content-type-options'], 'nosniff');
      assert.equal(response.headers['cache-control'], 'no-cache', 'every file revalidates so a rebuild is seen');
      assert.ok(response.headers.etag, 'an ETag lets revalidation answer 304');
    });
  }
});

test('the referrer policy comes with the responses whose content makes requests of its own, and only those', async () => {
  const policies = {};
  for (const target of ['/', '/main.js', '/style.css', '/twofold.wasm', '/font/a.woff2', '/icons.png', '/manifest.webmanifest', '/font/license.txt', '/missing.js']) {
    policies[target] = (await rawRequest(server.port, `GET ${target} HTTP/1.1`)).headers['referrer-policy'];
  }
  assert.deepEqual(policies, {
    '/': 'no-referrer',
    '/main.js': 'no-referrer',
    '/style.css': 'no-referrer',
    '/twofold.wasm': undefined,
    '/font/a.woff2': undefined,
    '/icons.png': undefined,
    '/manifest.webmanifest': undefined,
    '/font/license.txt': undefined,
    '/missing.js': undefined,
  });
});

test('revalidation with the ETag answers 304 without a body, and HEAD sends none either', async () => {
  const first = await rawRequest(server.port, 'GET /main.js HTTP/1.1');
  const again = await rawRequest(server.port, `GET /main.js HTTP/1.1\r\nIf-None-Match: ${first.headers.etag}`);
  assert.equal(again.status, 304);
  assert.equal(again.body, '');
  const head = await rawRequest(server.port, 'HEAD /main.js HTTP/1.1');
  assert.equal(head.status, 200);
  assert.equal(head.headers['content-length'], String('export {};'.length));
  assert.equal(head.body, '');
});

describe('a file with compressed copies is sent in the encoding the client takes best', () => {
  const cases = [
    ['no Accept-Encoding', null, 'packed.js', undefined],
    ['gzip and brotli', 'gzip, deflate, br', 'packed.js', 'br'],
    ['gzip only', 'gzip', 'packed.js', 'gzip'],
    ['brotli weighed below gzip', 'br;q=0.5, gzip', 'packed.js', 'gzip'],
    ['brotli refused', 'gzip;q=0.8, br;q=0', 'packed.js', 'gzip'],
    ['every coding refused', '*;q=0', 'packed.js', undefined],
    ['any coding', '*', 'packed.js', 'br'],
    ['an unknown coding only', 'zstd', 'packed.js', undefined],
    ['brotli for a file with a gzip copy only', 'br, gzip', 'gzip-only.css', 'gzip'],
    ['brotli only for a file with a gzip copy only', 'br', 'gzip-only.css', undefined],
  ];
  for (const [name, accept, file, encoding] of cases) {
    test(name, async () => {
      const response = await rawRequest(server.port, `GET /${file} HTTP/1.1${accept ? `\r\nAccept-Encoding: ${accept}` : ''}`, { binary: true });
      assert.equal(response.status, 200);
      assert.equal(response.headers['content-encoding'], encoding);
      assert.equal(response.headers.vary, 'Accept-Encoding', 'caches keep each encoding apart');
      assert.equal(response.headers['content-length'], String(response.body.length));
      const unpack = { br: brotliDecompressSync, gzip: gunzipSync }[encoding] ?? ((bytes) => bytes);
      assert.equal(unpack(response.body).toString(), PACKED);
    });
  }
});

describe('If-None-Match is read as HTTP reads it: weak tags, lists and * match, another tag does not', () => {
  const cases = [
    ['the strong tag', (tag) => tag, 304],
    ['the weak tag', (tag) => `W/${tag}`, 304],
    ['a list holding it', (tag) => `"other", ${tag} , W/"more"`, 304],
    ['any', () => '*', 304],
    ['another tag', () => '"other"', 200],
    ['the tag unquoted', (tag) => tag.slice(1, -1), 200],
  ];
  for (const [name, header, status] of cases) {
    test(name, async () => {
      const { etag } = (await rawRequest(server.port, 'GET /main.js HTTP/1.1')).headers;
      const response = await rawRequest(server.port, `GET /main.js HTTP/1.1\r\nIf-None-Match: ${header(etag)}`);
      assert.equal(response.status, status);
      assert.equal(response.body, status === 304 ? '' : 'export {};');
    });
  }
});

test('each encoding has its own ETag, and a 304 for one says Vary too', async () => {
  const tags = {};
  for (const accept of ['br', 'gzip', 'identity']) {
    tags[accept] = (await rawRequest(server.port, `GET /packed.js HTTP/1.1\r\nAccept-Encoding: ${accept}`)).headers.etag;
  }
  assert.equal(new Set(Object.values(tags)).size, 3, JSON.stringify(tags));
  const again = await rawRequest(server.port, `GET /packed.js HTTP/1.1\r\nAccept-Encoding: br\r\nIf-None-Match: ${tags.br}`);
  assert.equal(again.status, 304);
  assert.equal(again.headers.vary, 'Accept-Encoding');
  assert.equal(again.headers['content-encoding'], 'br');
  const other = await rawRequest(server.port, `GET /packed.js HTTP/1.1\r\nAccept-Encoding: gzip\r\nIf-None-Match: ${tags.br}`);
  assert.equal(other.status, 200, 'the brotli copy\'s tag does not stand for the gzip one');
  const plain = await rawRequest(server.port, 'GET /icons.png HTTP/1.1\r\nAccept-Encoding: gzip, br');
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.equal(plain.headers.vary, undefined, 'a file without copies does not vary');
});

function freePort() {
  return new Promise((resolve) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Sockets that connect and start a request they never finish, as a slow or hostile client does.
async function stalledClients(port, count) {
  const sockets = [];
  for (let i = 0; i < count; i += 1) {
    const socket = connect(port, '127.0.0.1');
    socket.on('error', () => {});
    socket.resume();
    socket.on('connect', () => socket.write('GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n'));
    sockets.push(socket);
  }
  await new Promise((resolve) => setTimeout(resolve, 500));
  return sockets;
}

test('1,100 clients that never finish a request, under a limit of 1,024 open files, lock nobody out for long', async () => {
  const port = await freePort();
  const serve = path.join(REPO, 'web', 'tools', 'serve.mjs');
  const child = spawn('bash', ['-c', 'ulimit -n 1024 && exec "$0" "$@"', process.execPath, serve, '--root', path.join(scratch, 'site'), '--port', String(port)], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  try {
    await new Promise((resolve, reject) => {
      child.stdout.on('data', (chunk) => String(chunk).includes('is served at') && resolve());
      child.on('exit', (code) => reject(new Error(`serve exited with ${code}`)));
    });
    const stalled = await stalledClients(port, 1100);
    try {
      // Within a few seconds the stalled ones are let go, and an ordinary client is served.
      let answer = null;
      const deadline = Date.now() + 30000;
      while (answer?.status !== 200 && Date.now() < deadline) {
        answer = await Promise.race([
          rawRequest(port, 'GET /main.js HTTP/1.1').catch((error) => ({ status: error.code })),
          new Promise((resolve) => setTimeout(() => resolve({ status: 'no answer' }), 2000)),
        ]);
      }
      assert.equal(answer.status, 200);
      // The server has let them go; their closes reach this process in their own time on a busy machine.
      const stillOpen = () => stalled.filter((socket) => !socket.destroyed && socket.readyState === 'open').length;
      const closedBy = Date.now() + 15000;
      while (stillOpen() > 0 && Date.now() < closedBy) await new Promise((resolve) => setTimeout(resolve, 100));
      assert.equal(stillOpen(), 0, 'stalled clients still hold a connection');
    } finally {
      for (const socket of stalled) socket.destroy();
    }
  } finally {
    child.kill();
  }
});

test('only GET and HEAD are answered', async () => {
  for (const method of ['POST', 'PUT', 'DELETE', 'OPTIONS']) {
    const response = await rawRequest(server.port, `${method} /index.html HTTP/1.1\r\nContent-Length: 0`);
    assert.equal(response.status, 405, method);
    assert.equal(response.headers.allow, 'GET, HEAD');
  }
});

describe('no folder is listed and nothing outside the site is served', () => {
  const cases = [
    ['a folder without an index', '/empty/', 404],
    ['a folder named without a slash', '/font', 404],
    ['a missing file', '/missing.js', 404],
    ['dot-dot', '/../secret.txt', 400],
    ['dot-dot inside a path', '/font/../../secret.txt', 400],
    ['encoded dot-dot', '/%2e%2e/secret.txt', 400],
    ['mixed-case encoded dot-dot', '/%2E%2e/secret.txt', 400],
    ['encoded slash after dot-dot', '/..%2fsecret.txt', 400],
    ['fully encoded', '/%2e%2e%2fsecret.txt', 400],
    ['backslash', '/..\\secret.txt', 400],
    ['encoded backslash', '/..%5csecret.txt', 400],
    ['a single dot segment', '/./index.html', 400],
    ['an empty segment', '//secret.txt', 400],
    ['a NUL byte', '/index.html%00.txt', 400],
    ['a broken escape', '/%zz', 400],
    ['an absolute URL as target', 'http://127.0.0.1/../secret.txt', 400],
    ['a link to a folder outside', '/linked-folder/secret.txt', 404],
    ['a link to a file outside', '/linked-file.txt', 404],
  ];
  for (const [name, target, status] of cases) {
    test(`${name}: ${target} answers ${status}`, async () => {
      const response = await rawRequest(server.port, `GET ${target} HTTP/1.1`);
      assert.equal(response.status, status);
      assert.ok(!response.body.includes(SECRET), 'the body holds a file from outside the site');
    });
  }
});

describe('the serve command refuses arguments it cannot use', () => {
  const serve = path.join(REPO, 'web', 'tools', 'serve.mjs');
  const cases = [
    ['a port that is not a number', ['--port', '80a'], /--port takes a whole number/],
    ['a port in hexadecimal', ['--port', '0x50'], /--port takes a whole number/],
    ['a port out of range', ['--port', '70000'], /--port takes a whole number/],
    ['port zero', ['--port', '0'], /--port takes a whole number/],
    ['a host name', ['--host', 'example.com'], /--host takes an IP address/],
    ['an unknown flag', ['--listen', 'x'], /Unknown option '--listen'/],
  ];
  for (const [name, args, message] of cases) {
    test(name, async () => {
      const run = promisify(execFile)(process.execPath, [serve, '--root', scratch, ...args]);
      const error = await run.then(
        () => assert.fail('the command accepted it'),
        (failure) => failure,
      );
      assert.equal(error.code, 2);
      assert.match(error.stderr, message);
    });
  }
});
