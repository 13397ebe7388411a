// @ts-check
// Keeps the site for offline play. The site build fills in the three constants below: a version
// made from the content of every file, each file with its SHA-256, and the files the page loads to
// start and play. Those are cached at install; the rest (the icons for installing, the font's
// licence) when first asked for, checked against the same list. A new build therefore brings a
// new worker, which caches the new files beside the old ones and waits: it takes over only once no
// page of the old one is open (the next start of the game), so a game in progress is never
// reloaded or handed files of another build.
const SITE_VERSION = 'unbuilt';
/** @type {[string, string][]} each file and its SHA-256 */
const SITE_FILES = [];
/** @type {string[]} */
const START_FILES = [];

// The type check knows the page's globals, not a worker's: the few this worker uses.
/**
 * @typedef {Event & { waitUntil(promise: Promise<unknown>): void }} ExtendableEvent
 * @typedef {ExtendableEvent & { request: Request, respondWith(response: Promise<Response>): void }} FetchEvent
 * @typedef {ExtendableEvent & { data: any, ports: readonly MessagePort[] }} ExtendableMessageEvent
 * @typedef {object} WorkerScope
 * @property {{ scope: string }} registration
 * @property {{ claim(): Promise<void> }} clients
 * @property {Location} location
 * @property {(type: string, listener: (event: any) => void) => void} addEventListener
 */
const worker = /** @type {WorkerScope} */ (/** @type {unknown} */ (self));

// Builds in other folders of the same origin keep caches of their own: a cache belongs to the
// worker's scope, and a worker drops only its own scope's older ones.
const CACHE_PREFIX = 'twofold-';
const SCOPE_SUFFIX = ` ${worker.registration.scope}`;
const CACHE_NAME = `${CACHE_PREFIX}${SITE_VERSION}${SCOPE_SUFFIX}`;
const START_PAGE = 'index.html';
/** @type {Map<string, string>} each file's address and its SHA-256 */
const HASHES = new Map(SITE_FILES.map(([file, sha256]) => [new URL(file, worker.registration.scope).href, sha256]));
const START = new Set(START_FILES.map((file) => new URL(file, worker.registration.scope).href));
const START_PAGE_URL = new URL(START_PAGE, worker.registration.scope).href;

/** @param {ArrayBuffer} buffer */
function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

/**
 * @param {Response} response
 * @param {string} sha256
 */
async function matches(response, sha256) {
  return hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer())) === sha256;
}

// A file from the server, checked against this build's hash. The HTTP cache is asked first and
// taken as it is, without asking the server, so a file the page has just downloaded costs nothing:
// the hash, not the cache's freshness, is what makes it this build's file. One that does not
// match (a cache may hold another build's) is fetched once more past every cache. One that still
// does not match was changed on the server since this version was built: caching it would mix
// two builds. The start page is asked for at the scope's own address, where a player opens it
// (the manifest's start address too), so the HTTP cache has it from the page's own load.
/**
 * @param {string} url
 * @param {string} sha256
 */
async function fetchChecked(url, sha256) {
  const from = url === START_PAGE_URL ? worker.registration.scope : url;
  for (const mode of /** @type {RequestCache[]} */ (['force-cache', 'reload'])) {
    const response = await fetch(new Request(from, { cache: mode }));
    if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
    if (await matches(response, sha256)) return response;
  }
  throw new Error(`${url} does not belong to site version ${SITE_VERSION}`);
}

// A failed install leaves no cache, so it is tried again later.
async function install() {
  const cache = await caches.open(CACHE_NAME);
  try {
    await Promise.all([...START].map(async (url) => cache.put(url, await fetchChecked(url, /** @type {string} */ (HASHES.get(url))))));
  } catch (error) {
    await caches.delete(CACHE_NAME);
    throw error;
  }
}

async function dropOtherVersions() {
  const names = await caches.keys();
  const older = names.filter((name) => name.startsWith(CACHE_PREFIX) && name.endsWith(SCOPE_SUFFIX) && name !== CACHE_NAME);
  await Promise.all(older.map((name) => caches.delete(name)));
}

// The cached copy of `url` when it is whole. A damaged one (a disk fault, a broken write) is
// dropped and fetched again, so the next start repairs what this one could not; offline the
// request fails, and the page says that a start with the network repairs it.
/**
 * @param {Cache} cache
 * @param {string} url
 * @param {string} sha256
 */
async function wholeCopy(cache, url, sha256) {
  const cached = await cache.match(url);
  if (cached && (await matches(cached, sha256))) return cached;
  if (cached) {
    console.warn(`twofold: ${url} was damaged in the offline copy; fetching it again`);
    await cache.delete(url);
  }
  const fresh = await fetchChecked(url, sha256);
  await cache.put(url, fresh.clone());
  return fresh;
}

// Checks every file of the offline copy, fetching again what is damaged and what the page needs
// to start but is missing; a file cached on first use that never was is not missing.
async function repair() {
  const cache = await caches.open(CACHE_NAME);
  const kept = new Set((await cache.keys()).map((request) => request.url));
  const wanted = [...HASHES].filter(([url]) => START.has(url) || kept.has(url));
  const results = await Promise.allSettled(wanted.map(([url, sha256]) => wholeCopy(cache, url, sha256)));
  return results.every((result) => result.status === 'fulfilled');
}

// The start page answers for the scope itself ("/" and "/?seed=3"); query strings select nothing
// on a static site, so they are ignored when looking a file up.
/** @param {Request} request */
async function respond(request) {
  const url = new URL(request.url);
  const scope = new URL(worker.registration.scope);
  const key = url.pathname === scope.pathname ? START_PAGE_URL : `${url.origin}${url.pathname}`;
  const sha256 = HASHES.get(key);
  if (sha256 === undefined) return fetch(request);
  const cache = await caches.open(CACHE_NAME);
  try {
    return await wholeCopy(cache, key, sha256);
  } catch {
    return Response.error();
  }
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
// The fatal message's Reload: the offline copy is repaired before the page loads again.
worker.addEventListener('message', (/** @type {ExtendableMessageEvent} */ event) => {
  if (event.data?.type !== 'twofold-repair' || !event.ports[0]) return;
  const port = event.ports[0];
  event.waitUntil(repair().then((whole) => port.postMessage({ whole }), () => port.postMessage({ whole: false })));
});
