// Small stand-ins for the browser's parts that the host modules reach for, so each module runs in
// node as the page runs it: globals put in place for one test and taken away after it, events as
// the browser dispatches them, animation frames and timers that run when the test says, a history
// of entries, a 2D context that records what it was asked to do, storage that can be closed or full.

/**
 * Puts `values` on globalThis for the test `t` and takes them away (or back) after it.
 * @param {import('node:test').TestContext} t
 * @param {Record<string, unknown>} values
 */
export function withGlobals(t, values) {
  for (const [name, value] of Object.entries(values)) {
    const before = Object.getOwnPropertyDescriptor(globalThis, name);
    Object.defineProperty(globalThis, name, { value, configurable: true, writable: true });
    t.after(() => {
      if (before) Object.defineProperty(globalThis, name, before);
      else delete globalThis[name];
    });
  }
}

/** An event of `type` with the given fields, as the browser would hand it to listeners. */
export function event(type, fields = {}) {
  const made = new Event(type, { cancelable: true });
  for (const [name, value] of Object.entries(fields)) Object.defineProperty(made, name, { value, enumerable: true });
  return made;
}

/** An EventTarget that also holds `fields` (a window, a document, a canvas). */
export function target(fields = {}) {
  return Object.assign(new EventTarget(), fields);
}

/** requestAnimationFrame and cancelAnimationFrame; `run(now)` runs the frames asked for so far. */
export function animationFrames() {
  let next = 1;
  const pending = new Map();
  return {
    requestAnimationFrame(callback) {
      pending.set(next, callback);
      return next++;
    },
    cancelAnimationFrame(id) {
      pending.delete(id);
    },
    get pending() {
      return pending.size;
    },
    run(now) {
      const due = [...pending.values()];
      pending.clear();
      for (const callback of due) callback(now);
      return due.length;
    },
  };
}

/** setTimeout and clearTimeout on a clock that moves only by `advance(ms)`. */
export function timers() {
  let now = 0;
  let next = 1;
  const pending = new Map();
  return {
    setTimeout(callback, ms = 0) {
      pending.set(next, { callback, at: now + ms });
      return next++;
    },
    clearTimeout(id) {
      pending.delete(id);
    },
    get pending() {
      return [...pending.values()].map((timer) => timer.at - now);
    },
    advance(ms) {
      now += ms;
      for (const [id, timer] of [...pending].sort((a, b) => a[1].at - b[1].at)) {
        if (timer.at > now) continue;
        pending.delete(id);
        timer.callback();
      }
    },
  };
}

/**
 * A session history for `window`: pushState adds an entry after the present one, and `back()`
 * is the browser's Back (a popstate on the window, or leaving the page before the first entry).
 * `go` is recorded, and acted on as the browser would.
 */
export function sessionHistory(window) {
  const entries = [{ state: null }];
  let index = 0;
  const history = {
    gone: [],
    left: false,
    get state() {
      return entries[index].state;
    },
    get length() {
      return entries.length;
    },
    pushState(state) {
      entries.splice(index + 1, Infinity, { state: structuredClone(state) });
      index += 1;
    },
    go(delta) {
      history.gone.push(delta);
      history.move(delta);
    },
    back() {
      history.move(-1);
    },
    move(delta) {
      if (index + delta < 0) {
        history.left = true;
        return;
      }
      index += delta;
      window.dispatchEvent(event('popstate', { state: entries[index].state }));
    },
  };
  return history;
}

/**
 * A 2D context that records every call and every property set, in order, as [name, ...arguments]
 * (a set as ['set', property, value]). Text measures as `ascent` up and `descent` down.
 */
export function recordingContext({ ascent = 12, descent = 4 } = {}) {
  const calls = [];
  const state = {};
  return new Proxy(state, {
    get(_target, name) {
      if (name === 'calls') return calls;
      if (name in state) return state[name];
      if (name === 'measureText') {
        return (text) => {
          calls.push(['measureText', text]);
          return { fontBoundingBoxAscent: ascent, fontBoundingBoxDescent: descent };
        };
      }
      return (...args) => calls.push([name, ...args]);
    },
    set(_target, name, value) {
      calls.push(['set', name, value]);
      state[name] = value;
      return true;
    },
  });
}

/** A canvas of the given backing size whose 2D context records its calls. */
export function recordingCanvas(width, height, metrics) {
  const context = recordingContext(metrics);
  const canvas = target({
    width,
    height,
    contextOptions: null,
    getContext(kind, options) {
      canvas.contextOptions = options;
      return kind === '2d' ? context : null;
    },
  });
  return { canvas, context };
}

/**
 * localStorage as a browser may have it: `open`, `closed` (every call throws, as with storage
 * turned off) or `full` (writes throw the quota error).
 */
export function webStorage(mode = 'open', entries = {}) {
  const stored = new Map(Object.entries(entries));
  const refuse = () => {
    throw new DOMException('The operation is insecure.', 'SecurityError');
  };
  return {
    stored,
    mode,
    getItem(key) {
      if (this.mode === 'closed') refuse();
      return stored.has(key) ? stored.get(key) : null;
    },
    setItem(key, value) {
      if (this.mode === 'closed') refuse();
      if (this.mode === 'full') throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      stored.set(key, String(value));
    },
    removeItem(key) {
      if (this.mode === 'closed') refuse();
      stored.delete(key);
    },
  };
}

/** A reactor that records what the host asks of it, in order, as [method, ...arguments]. */
export function recordingReactor() {
  const calls = [];
  const reactor = new Proxy({}, {
    get(_target, name) {
      if (name === 'calls') return calls;
      return (...args) => calls.push([name, ...args]);
    },
  });
  return reactor;
}
