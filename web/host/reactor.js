// The module's C interface (app/web/page_module.cpp) for the page: start, queued input, frames,
// and the rest as their events come. Free of the DOM, so node's tests drive the same code.
// A trap in the module stops the game for good: `onTrap` hears of it once, and every call after
// it does nothing.
import { DrawList } from './draw_list.js';
import { pageImports } from './imports.js';

export const Input = Object.freeze({ DOWN: 0, MOVE: 1, UP: 2, CANCEL: 3, ESCAPE: 4, BACK: 5 });
export const Wake = Object.freeze({ NEXT_FRAME: 0, AFTER: 1, ON_INPUT: 2 });
const INPUT_RECORD_BYTES = 16;
const START_OFFLINE = 1;
const START_REDUCED_MOTION = 2;
const START_TEST_QUERIES = 4;

function isWasmType(response) {
  return (response.headers.get('Content-Type') ?? '').split(';')[0].trim().toLowerCase() === 'application/wasm';
}

// `source`: the module's bytes, or a fetch Response for it (compiled while it downloads).
export async function loadReactor(source, parts, onTrap) {
  const { imports, attach } = pageImports(parts);
  let result;
  if (source instanceof Response && typeof WebAssembly.instantiateStreaming !== 'function') {
    result = await WebAssembly.instantiate(await source.arrayBuffer(), imports);
  } else if (source instanceof Response) {
    try {
      result = await WebAssembly.instantiateStreaming(source.clone(), imports);
    } catch (error) {
      // A host that serves the module under another type: compile it from its bytes instead. Any
      // other failure (a policy refusal, a damaged module) would only fail again.
      if (!(error instanceof TypeError) || isWasmType(source)) throw error;
      result = await WebAssembly.instantiate(await source.arrayBuffer(), imports);
    }
  } else {
    result = await WebAssembly.instantiate(source, imports);
  }
  attach(result.instance);
  result.instance.exports._initialize();
  return new Reactor(result.instance.exports, onTrap);
}

export class Reactor {
  #exports;
  #onTrap;
  #stopped = false;
  #input;
  #capacity;
  #queued = 0;

  constructor(exports, onTrap = () => {}) {
    this.#exports = exports;
    this.#onTrap = onTrap;
    this.#input = exports.input_buffer();
    this.#capacity = exports.input_capacity();
  }

  get stopped() {
    return this.#stopped;
  }

  #call(body) {
    if (this.#stopped) return undefined;
    try {
      return body(this.#exports);
    } catch (error) {
      this.#stopped = true;
      this.#onTrap(error);
      return undefined;
    }
  }

  // `seed` a BigInt; `screen` as measured by screen.js.
  start({ seed, offline, reducedMotion, testQueries }, screen) {
    const flags = (offline ? START_OFFLINE : 0) | (reducedMotion ? START_REDUCED_MOTION : 0) | (testQueries ? START_TEST_QUERIES : 0);
    this.#call((e) => {
      e.start(Number(seed >> 32n), Number(seed & 0xffffffffn), flags, screen.width, screen.height, screen.density);
      e.resize(screen.width, screen.height, screen.density, screen.insets.top, screen.insets.right, screen.insets.bottom, screen.insets.left);
    });
  }

  // One event for the next frame, in CSS pixels; a full queue goes over to the module early.
  queue(kind, pointer = 0, x = 0, y = 0) {
    this.#call((e) => {
      if (this.#queued === this.#capacity) {
        e.input(this.#queued);
        this.#queued = 0;
      }
      const view = new DataView(e.memory.buffer, this.#input + this.#queued * INPUT_RECORD_BYTES, INPUT_RECORD_BYTES);
      view.setUint32(0, kind, true);
      view.setInt32(4, pointer, true);
      view.setFloat32(8, x, true);
      view.setFloat32(12, y, true);
      this.#queued += 1;
    });
  }

  // Runs a frame at `now` (performance.now()): { wake, waitMs, quit, list } with `list` the
  // DrawList to paint, or null when the picture on the page stays as it is.
  frame(now) {
    return this.#call((e) => {
      const pointer = e.frame(now, this.#queued);
      this.#queued = 0;
      const view = new DataView(e.memory.buffer, pointer, 24);
      const bytes = view.getUint32(20, true);
      return {
        wake: view.getUint32(0, true),
        quit: view.getUint32(4, true) === 1,
        waitMs: view.getFloat64(8, true),
        list: bytes > 0 ? new DrawList(e.memory.buffer, view.getUint32(16, true), bytes) : null,
      };
    });
  }

  resize(screen) {
    const { width, height, density, insets } = screen;
    this.#call((e) => e.resize(width, height, density, insets.top, insets.right, insets.bottom, insets.left));
  }

  // The page went out of sight: the events queued so far go first, then the touch ends.
  hidden() {
    this.#call((e) => {
      e.hidden(this.#queued);
      this.#queued = 0;
    });
  }

  storageChanged() {
    this.#call((e) => e.storage_changed());
  }

  setOnline(online) {
    this.#call((e) => e.set_online(online ? 1 : 0));
  }

  redraw() {
    this.#call((e) => e.redraw());
  }

  // The board report of a game started with test queries (app/web/board_report.h), else null.
  boardReport() {
    return this.#call((e) => {
      const pointer = e.board_report();
      const bytes = new Uint8Array(e.memory.buffer, pointer);
      const text = new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
      return text === '' ? null : JSON.parse(text);
    }) ?? null;
  }
}
