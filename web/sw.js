// @ts-check
// Keeps every file of the site for offline play. The site build fills in the two constants below:
// a version made from the content of every file, and each file with its SHA-256. A new build
// therefore brings a new worker, which caches the new files beside the old ones and waits: it
// takes over only once no page of the old one is open (the next start of the game), so a game in
// progress is never reloaded or handed files of another build.
const SITE_VERSION = 'unbuilt';
/** @type {[string, string][]} each file and its SHA-256 */
const SITE_FILES = [];

// The type check knows the page's globals, not a worker's: the few this worker uses.
/**
 * @typedef {Event & { waitUntil(promise: Promise<unknown>): void }} ExtendableEvent
 * @typedef {ExtendableEvent & { request: Request, respondWith(response: Promise<Response>): void }} FetchEvent
 * @typedef {object} WorkerScope
 * @property {{ scope: string }} registration
 * @property {{ claim(): Promise<void> }} clients
 * @property {Location} location
 * @property {(type: string, listener: (event: any) => void) => void} addEventListener
 */
const worker = /** @type {WorkerScope} */ (/** @type {unknown} */ (self));

const CACHE_PREFIX = 'twofold-';
const CACHE_NAME = `${CACHE_PREFIX}${SITE_VERSION}`;
const START_PAGE = 'index.html';

/** @param {ArrayBuffer} buffer */
function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// A file that does not match its recorded hash was changed on the server while this version was
// being cached: caching it would mix two builds, so the install fails and is tried again later.
/**
 * @param {Cache} cache
 * @param {[string, string]} entry
 */
async function cacheFile(cache, [file, sha256]) {
  const response = await fetch(new Request(file, { cache: 'reload' }));
  if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
  const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (digest !== sha256) throw new Error(`${file} does not belong to site version ${SITE_VERSION}`);
  await cache.put(file, response);
}

async function install() {
  const cache = await caches.open(CACHE_NAME);
  try {
    await Promise.all(SITE_FILES.map((entry) => cacheFile(cache, entry)));
  } catch (error) {
    await caches.delete(CACHE_NAME);
    throw error;
  }
}

async function dropOtherVersions() {
  const names = await caches.keys();
  await Promise.all(names.filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE_NAME).map((name) => caches.delete(name)));
}

// The start page answers for the scope itself ("/" and "/?seed=3"); query strings select nothing
// on a static site, so they are ignored when looking a file up.
/** @param {Request} request */
async function respond(request) {
  const url = new URL(request.url);
  const scope = new URL(worker.registration.scope);
  const cache = await caches.open(CACHE_NAME);
  const key = url.pathname === scope.pathname ? new URL(START_PAGE, scope).href : request;
  const cached = await cache.match(key, { ignoreSearch: true });
  return cached ?? fetch(request);
}

worker.addEventListener('install', (/** @type {ExtendableEvent} */ event) => event.waitUntil(install()));
// Claiming the pages already open matters on the first visit only: that page was loaded from the
// network, and from now on it too gets its files from this version, even when the network goes.
worker.addEventListener('activate', (/** @type {ExtendableEvent} */ event) => event.waitUntil(dropOtherVersions().then(() => worker.clients.claim())));
worker.addEventListener('fetch', (/** @type {FetchEvent} */ event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== worker.location.origin) return;
  event.respondWith(respond(request));
});
