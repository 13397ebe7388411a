// @ts-check
// The run kept in the tab's own storage (sessionStorage), so that a reload, a discard or a return
// from the back-forward cache of the same tab goes on with it, and a new tab starts at the menu.
// The game writes the snapshot and reads it back; this only keeps it, under the address it was
// played at: a kept run is handed back only when the address's ?seed and ?offline are the same.
// The lasting preferences store (storage.js) never sees it. A tab's storage that throws or is full
// ends the keeping for this page, with one message; play goes on.

const KEY = 'twofold-run';

/**
 * @typedef {{ seed: string | null, offline: boolean }} RunAddress
 * @typedef {{ developer: (line: string) => void, warning: (line: string) => void }} Log
 */

/**
 * What of the page's address a kept run must match: ?seed as written (null without one) and
 * whether ?offline is there. The browser's own network state is not part of it.
 * @param {string} search `location.search`
 * @returns {RunAddress}
 */
export function runAddress(search) {
  const query = new URLSearchParams(search);
  return { seed: query.get('seed'), offline: query.has('offline') };
}

/**
 * @param {unknown} value
 * @returns {value is RunAddress & { run: string }}
 */
function isKeptRun(value) {
  if (typeof value !== 'object' || value === null) return false;
  const { seed, offline, run } = /** @type {Record<string, unknown>} */ (value);
  return (seed === null || typeof seed === 'string') && typeof offline === 'boolean' && typeof run === 'string';
}

/** @param {unknown} error */
const reason = (error) => (error instanceof Error ? `${error.name}: ${error.message}` : String(error));

export class RunKeeper {
  /** @type {() => Storage} */
  #storage;
  /** @type {RunAddress} */
  #address;
  /** @type {Log} */
  #log;
  // The text last kept: the same text is not written twice (hidden, then frozen, then unloaded).
  /** @type {string | null} */
  #kept = null;
  #off = false;

  /**
   * @param {() => Storage} storage the tab's storage (reaching it may throw, as it does where the
   *   browser keeps storage closed)
   * @param {RunAddress} address the page's, from runAddress
   * @param {Log} log
   */
  constructor(storage, address, log) {
    this.#storage = storage;
    this.#address = address;
    this.#log = log;
  }

  // Whether runs are still kept: not once the storage failed or the game stopped.
  get keeping() {
    return !this.#off;
  }

  /**
   * The run kept for this address, or null: none, one of another address, or one that is no kept
   * run at all (dropped, with a warning).
   * @returns {string | null}
   */
  take() {
    if (this.#off) return null;
    let text;
    try {
      text = this.#storage().getItem(KEY);
    } catch (error) {
      this.#fail('cannot be read', error);
      return null;
    }
    if (text === null) return null;
    let kept;
    try {
      kept = JSON.parse(text);
    } catch {
      kept = null;
    }
    if (!isKeptRun(kept)) {
      this.#log.warning('twofold: the run kept in this tab is damaged; the game starts at the menu');
      this.forget();
      return null;
    }
    if (kept.seed !== this.#address.seed || kept.offline !== this.#address.offline) {
      this.#log.developer('twofold: the run kept in this tab was played at another ?seed or ?offline; the game starts at the menu');
      return null;
    }
    this.#kept = kept.run;
    return kept.run;
  }

  /**
   * Keeps `run` (the game's snapshot) in place of the one kept before; null keeps what there is.
   * @param {string | null} run
   */
  keep(run) {
    if (this.#off || run === null || run === this.#kept) return;
    try {
      this.#storage().setItem(KEY, JSON.stringify({ ...this.#address, run }));
      this.#kept = run;
    } catch (error) {
      this.#fail('cannot keep the run', error);
    }
  }

  // The kept run could not be used: gone, and the next settled point keeps the new run.
  forget() {
    this.#kept = null;
    this.#remove();
  }

  // The game stopped: the run it was in goes, so that no reload comes back into a broken run.
  stop() {
    this.#off = true;
    this.#remove();
  }

  /**
   * @param {string} what
   * @param {unknown} error
   */
  #fail(what, error) {
    this.#off = true;
    this.#log.warning(`twofold: this tab's storage ${what} (${reason(error)}); the game goes on, and a reload starts at the menu`);
    // An older run left behind would bring a reload back to a board the player has left.
    this.#remove();
  }

  #remove() {
    try {
      this.#storage().removeItem(KEY);
    } catch {
      // Storage that cannot be reached keeps nothing this page could reload into.
    }
  }
}

/**
 * Keeps the run when the page may go without another frame: hidden (a discard may follow),
 * frozen, or unloaded.
 * @param {RunKeeper} keeper
 * @param {{ runSnapshot: () => string | null }} reactor
 */
export function keepRunWhenLeaving(keeper, reactor) {
  const keep = () => keeper.keep(reactor.runSnapshot());
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') keep();
  });
  document.addEventListener('freeze', keep);
  window.addEventListener('pagehide', keep);
}
