// The module's C interface (app/web/page_module.cpp) for the page: start, queued input, frames,
// and the rest as their events come. Free of the DOM, so node's tests drive the same code.
// A trap in the module stops the game for good: `onTrap` hears of it once, and every call after
// it does nothing. Every value both sides share comes from page_interface.js, written from the
// module's header; a module that speaks another version of it is refused at load.
import { DrawList } from './draw_list.js';
import { pageImports } from './imports.js';
import { FrameResult, InputKind, InputRecord, Interface, StartFlag, Wake } from './page_interface.js';

export { InputKind as Input, Wake };

// `source`: the module's bytes, or a fetch Response for it (compiled while it downloads).
export async function loadReactor(source, parts, onTrap) {
  const { imports, attach } = pageImports(parts);
  let result;
  if (source instanceof Response) {
    try {
      result = await WebAssembly.instantiateStreaming(source.clone(), imports);
    } catch {
      // A host that serves the module under another type: compile it from its bytes instead.
      result = await WebAssembly.instantiate(await source.arrayBuffer(), imports);
    }
  } else {
    result = await WebAssembly.instantiate(source, imports);
  }
  attach(result.instance);
  checkInterface(result.instance.exports);
  result.instance.exports._initialize();
  return new Reactor(result.instance.exports, onTrap);
}

// A page and a module from different builds (a stale cache, a half-updated site) would misread
// each other's memory: refused before anything runs, naming both versions.
export function checkInterface(exports) {
  const version = typeof exports.interface_version === 'function' ? exports.interface_version() : 'none';
  if (version !== Interface.VERSION) {
    throw new Error(`the game's module speaks page interface ${version} and this page ${Interface.VERSION}; reload to get matching ones`);
  }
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

  // The test variant of the module (tests/app/web/) answers the tests' queries; the player's has
  // no such export, so nothing on the page can ask it.
  get testVariant() {
    return typeof this.#exports.board_report === 'function';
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

  // `seed` a BigInt; `screen` as measured by screen.js, insets and all.
  start({ seed, offline, reducedMotion }, screen) {
    const flags = (offline ? StartFlag.OFFLINE : 0) | (reducedMotion ? StartFlag.REDUCED_MOTION : 0);
    const { width, height, density, insets } = screen;
    this.#call((e) =>
      e.start(Number(seed >> 32n), Number(seed & 0xffffffffn), flags, width, height, density, insets.top, insets.right, insets.bottom, insets.left),
    );
  }

  // One event for the next frame, in CSS pixels; a full queue goes over to the module early.
  queue(kind, pointer = 0, x = 0, y = 0) {
    this.#call((e) => {
      if (this.#queued === this.#capacity) {
        e.input(this.#queued);
        this.#queued = 0;
      }
      const view = new DataView(e.memory.buffer, this.#input + this.#queued * InputRecord.BYTES, InputRecord.BYTES);
      view.setUint32(InputRecord.KIND_OFFSET, kind, true);
      view.setInt32(InputRecord.POINTER_OFFSET, pointer, true);
      view.setFloat32(InputRecord.X_OFFSET, x, true);
      view.setFloat32(InputRecord.Y_OFFSET, y, true);
      this.#queued += 1;
    });
  }

  // Runs a frame at `now` (performance.now()): { wake, waitMs, quit, list } with `list` the
  // DrawList to paint, or null when the picture on the page stays as it is.
  frame(now) {
    return this.#call((e) => {
      const pointer = e.frame(now, this.#queued);
      this.#queued = 0;
      const view = new DataView(e.memory.buffer, pointer, FrameResult.BYTES);
      const bytes = view.getUint32(FrameResult.DRAW_LIST_BYTES_OFFSET, true);
      return {
        wake: view.getUint32(FrameResult.WAKE_OFFSET, true),
        quit: view.getUint32(FrameResult.QUIT_OFFSET, true) === 1,
        waitMs: view.getFloat64(FrameResult.WAIT_MS_OFFSET, true),
        list: bytes > 0 ? new DrawList(e.memory.buffer, view.getUint32(FrameResult.DRAW_LIST_OFFSET, true), bytes) : null,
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

  // The board report of the test variant (tests/app/web/board_report.h); null from the player's.
  boardReport() {
    if (!this.testVariant) return null;
    return this.#call((e) => {
      const pointer = e.board_report();
      const bytes = new Uint8Array(e.memory.buffer, pointer);
      const text = new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
      return text === '' ? null : JSON.parse(text);
    }) ?? null;
  }
}
