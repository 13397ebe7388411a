// @ts-check
// A small static file server for the built site: GET and HEAD only, no directory listing, nothing
// outside the site folder. Every response revalidates (no-cache with an ETag): the service worker
// keeps the site for offline play, so the HTTP cache only has to make sure a rebuild is seen.
// The site build writes brotli (.br) and gzip (.gz) copies of its text files; a client that
// accepts one gets it, with an ETag of its own and Vary: Accept-Encoding.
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
};
// A referrer policy sent with a response governs the requests made from what it carries: the
// page, the worker, a module's imports, a style sheet's font. An image, the font, the WebAssembly
// module or the manifest makes no request of its own, so there it would only cost bytes.
const REFERRER_POLICY_TYPES = new Set(['.html', '.js', '.mjs', '.css']);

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

// The copies the site build writes, in the order preferred when a client takes both equally.
const ENCODINGS = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];

/**
 * The weight (q) the Accept-Encoding header gives each coding it names; '*' stands for the rest.
 * @param {string | undefined} header
 * @returns {Map<string, number>}
 */
export function acceptedEncodings(header) {
  const weights = new Map();
  for (const part of (header ?? '').split(',')) {
    const [coding, ...parameters] = part.split(';').map((piece) => piece.trim().toLowerCase());
    if (!coding) continue;
    const q = parameters.find((parameter) => parameter.startsWith('q='));
    const weight = q === undefined ? 1 : Number(q.slice(2));
    weights.set(coding, Number.isFinite(weight) ? Math.min(1, Math.max(0, weight)) : 0);
  }
  return weights;
}

/**
 * Of the encodings that exist as copies (names of ENCODINGS), the one the client weighs highest
 * above zero, or null for the file as it is.
 * @param {string | undefined} header
 * @param {string[]} available
 */
export function chooseEncoding(header, available) {
  const weights = acceptedEncodings(header);
  let best = null;
  let bestWeight = 0;
  for (const { name } of ENCODINGS) {
    if (!available.includes(name)) continue;
    const weight = weights.get(name) ?? weights.get('*') ?? 0;
    if (weight > bestWeight) {
      best = name;
      bestWeight = weight;
    }
  }
  return best;
}

/**
 * The compressed copies of `file` in the site, by encoding name.
 * @param {string} root
 * @param {string} real
 */
async function copiesOf(root, real) {
  /** @type {Map<string, string>} */
  const copies = new Map();
  for (const { name, suffix } of ENCODINGS) {
    try {
      const copy = await realpath(real + suffix);
      if (copy.startsWith(root + path.sep) && (await stat(copy)).isFile()) copies.set(name, copy);
    } catch {
      // No copy in this encoding.
    }
  }
  return copies;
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
  const copies = await copiesOf(root, real);
  const encoding = chooseEncoding(request.headers['accept-encoding'], [...copies.keys()]);
  // The tag is of the bytes sent, so each encoding has its own.
  const body = await readFile(encoding ? /** @type {string} */ (copies.get(encoding)) : real);
  const etag = `"${createHash('sha256').update(body).digest('base64url').slice(0, 27)}"`;
  /** @type {Record<string, string | number>} */
  const headers = { 'Content-Type': type, ETag: etag };
  if (REFERRER_POLICY_TYPES.has(path.extname(real).toLowerCase())) headers['Referrer-Policy'] = 'no-referrer';
  // Caches must keep each encoding apart, on a 304 too.
  if (copies.size > 0) headers.Vary = 'Accept-Encoding';
  if (encoding) headers['Content-Encoding'] = encoding;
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
