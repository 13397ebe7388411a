// @ts-check
// A small static file server for the built site: GET and HEAD only, no directory listing, nothing
// outside the site folder. Every response revalidates (no-cache with an ETag): the service worker
// keeps the site for offline play, so the HTTP cache only has to make sure a rebuild is seen.
// Slow clients cannot lock others out: connections are capped well under a usual limit of 1,024
// open files, and a client has a few seconds to send its request's headers.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, realpath, stat } from 'node:fs/promises';
import path from 'node:path';

export const MIME_TYPES = new Map([
  ['.html', 'text/html; charset=utf-8'],
  ['.js', 'text/javascript; charset=utf-8'],
  ['.mjs', 'text/javascript; charset=utf-8'],
  ['.css', 'text/css; charset=utf-8'],
  ['.json', 'application/json; charset=utf-8'],
  ['.webmanifest', 'application/manifest+json; charset=utf-8'],
  ['.wasm', 'application/wasm'],
  ['.woff2', 'font/woff2'],
  ['.png', 'image/png'],
  ['.svg', 'image/svg+xml'],
  ['.ico', 'image/x-icon'],
  ['.txt', 'text/plain; charset=utf-8'],
]);

const COMMON_HEADERS = {
  'Cache-Control': 'no-cache',
  'X-Content-Type-Options': 'nosniff',
  'Referrer-Policy': 'no-referrer',
};

/**
 * Maps a request target to a file inside `root`, or null when the target is malformed or would
 * leave the folder. Anything that decodes to a dot segment, a backslash or a NUL is refused
 * outright rather than resolved, so no spelling of ".." gets a second chance.
 * @param {string} root
 * @param {unknown} target
 * @returns {string | null}
 */
export function resolveTarget(root, target) {
  if (typeof target !== 'string' || !target.startsWith('/')) return null;
  const pathPart = target.split(/[?#]/, 1)[0];
  let decoded;
  try {
    decoded = decodeURIComponent(pathPart);
  } catch {
    return null;
  }
  if (decoded.includes('\0') || decoded.includes('\\')) return null;
  const segments = decoded.split('/').slice(1);
  if (segments.some((segment) => segment === '.' || segment === '..')) return null;
  if (segments.slice(0, -1).some((segment) => segment === '')) return null;
  const relative = segments.join('/');
  const file = path.join(root, relative === '' || relative.endsWith('/') ? `${relative}index.html` : relative);
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  return file;
}

const MAX_CONNECTIONS = 256;
const HEADERS_TIMEOUT_MS = 5000;

// Whether an If-None-Match header matches `etag`: "*", or any tag of its list, compared weakly
// (W/ ignored) as HTTP says for this header.
/**
 * @param {string | undefined} header
 * @param {string} etag
 */
export function noneMatchHits(header, etag) {
  if (typeof header !== 'string') return false;
  if (header.trim() === '*') return true;
  const tags = header.match(/(?:W\/)?"[^"]*"/g) ?? [];
  return tags.some((tag) => tag.replace(/^W\//, '') === etag);
}

/** @typedef {import('node:http').ServerResponse} Response */

/**
 * @param {Response} response
 * @param {number} status
 * @param {Record<string, string | number>} headers
 * @param {string | Buffer} [body]
 */
function send(response, status, headers, body) {
  response.writeHead(status, { ...COMMON_HEADERS, ...headers });
  response.end(body);
}

/**
 * @param {Response} response
 * @param {number} status
 * @param {string} text
 * @param {Record<string, string>} [extra]
 */
function sendText(response, status, text, extra = {}) {
  send(response, status, { 'Content-Type': 'text/plain; charset=utf-8', ...extra }, `${text}\n`);
}

/**
 * @param {string} root
 * @param {import('node:http').IncomingMessage} request
 * @param {Response} response
 */
async function serveFile(root, request, response) {
  const file = resolveTarget(root, request.url);
  if (file === null) return sendText(response, 400, 'Bad request');

  let real;
  let info;
  try {
    real = await realpath(file);
    info = await stat(real);
  } catch {
    return sendText(response, 404, 'Not found');
  }
  // A link inside the site that points out of it is refused like a "..".
  if (!real.startsWith(root + path.sep) || !info.isFile()) return sendText(response, 404, 'Not found');

  const type = MIME_TYPES.get(path.extname(real).toLowerCase()) ?? 'application/octet-stream';
  const body = await readFile(real);
  const etag = `"${createHash('sha256').update(body).digest('base64url').slice(0, 27)}"`;
  /** @type {Record<string, string | number>} */
  const headers = { 'Content-Type': type, ETag: etag };
  if (noneMatchHits(request.headers['if-none-match'], etag)) return send(response, 304, headers);
  headers['Content-Length'] = body.length;
  send(response, 200, headers, request.method === 'HEAD' ? undefined : body);
}

/**
 * Starts serving `siteRoot`; resolves with the listening server once it accepts connections.
 * `port` 0 picks a free one (read it back from server.address()).
 * @param {{ siteRoot: string, host?: string, port?: number }} options
 */
export async function startStaticServer({ siteRoot, host = '127.0.0.1', port = 8080 }) {
  const root = await realpath(path.resolve(siteRoot));
  if (!(await stat(root)).isDirectory()) throw new Error(`${siteRoot} is not a folder`);
  const server = createServer({ headersTimeout: HEADERS_TIMEOUT_MS, requestTimeout: 2 * HEADERS_TIMEOUT_MS, connectionsCheckingInterval: 1000 }, (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      return sendText(response, 405, 'Method not allowed', { Allow: 'GET, HEAD' });
    }
    serveFile(root, request, response).catch(() => {
      if (!response.headersSent) sendText(response, 500, 'Server error');
      else response.destroy();
    });
  });
  // Past the cap a new connection is closed at once instead of holding a file open.
  server.maxConnections = MAX_CONNECTIONS;
  await /** @type {Promise<void>} */ (new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve();
    });
  }));
  return server;
}
