// @ts-check
// The site's lasting storage for the game's preferences: localStorage, which a browser may keep
// closed (a read or write then throws) or full. The game keeps every rule of what is stored;
// this only moves text. Another tab's change is passed on, and the browser is asked to keep the
// storage through storage pressure.
/**
 * The quota error under its names across browsers.
 * @param {unknown} error
 */
function isQuotaError(error) {
  if (typeof error !== 'object' || error === null) return false;
  const { name, code } = /** @type {{ name?: unknown, code?: unknown }} */ (error);
  return name === 'QuotaExceededError' || name === 'NS_ERROR_DOM_QUOTA_REACHED' || code === 22 || code === 1014;
}

/** @returns {import('./imports.js').Storage} */
export function siteStorage() {
  return {
    // The text under `key`, null when there is none, undefined when the storage cannot be read.
    read(key) {
      try {
        return localStorage.getItem(key);
      } catch {
        return undefined;
      }
    },
    // Whether the storage took it: 'stored', 'full' (the quota error) or 'refused' (turned off).
    write(key, value) {
      try {
        localStorage.setItem(key, value);
        return 'stored';
      } catch (error) {
        return isQuotaError(error) ? 'full' : 'refused';
      }
    },
  };
}

/** @param {import('./reactor.js').Reactor} reactor */
export function watchStorage(reactor) {
  window.addEventListener('storage', (event) => {
    if (event.storageArea === null || event.storageArea === window.localStorage) reactor.storageChanged();
  });
}

// Asked only while the storage is not kept yet and the player has not refused: some browsers
// ask the player each time, and leave the request pending until they answer.
export async function askToKeepStorage() {
  if (!navigator.storage?.persist || !navigator.storage.persisted) return;
  try {
    if (await navigator.storage.persisted()) return;
    const permission = await navigator.permissions?.query({ name: 'persistent-storage' }).catch(() => null);
    if (permission?.state === 'denied') return;
    await navigator.storage.persist();
  } catch (error) {
    console.warn(`twofold: the browser may clear saved bests under storage pressure: ${error instanceof Error ? error.message : error}`);
  }
}
