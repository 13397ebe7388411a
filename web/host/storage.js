// @ts-check
// The site's lasting storage for the game's preferences: localStorage, which a browser may keep
// closed (a read or write then throws) or full. The game keeps every rule of what is stored;
// this only moves text. Another tab's change is passed on, and the browser is asked to keep the
// storage through storage pressure.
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
    write(key, value) {
      try {
        localStorage.setItem(key, value);
        return true;
      } catch {
        return false;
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

export async function askToKeepStorage() {
  if (!navigator.storage?.persist) return;
  try {
    if (!(await navigator.storage.persisted())) await navigator.storage.persist();
  } catch (error) {
    console.warn(`twofold: the browser may clear saved bests under storage pressure: ${error instanceof Error ? error.message : error}`);
  }
}
