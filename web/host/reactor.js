// @ts-check
// The module's C interface (app/web/page_module.cpp) for the page: start, queued input, frames,
// and the rest as their events come. Free of the DOM, so node's tests drive the same code.
// A trap in the module stops the game for good: `onTrap` hears of it once, and every call after
// it does nothing. Every value both sides share comes from page_interface.js, written from the
// module's header; a module that speaks another version of it is refused at load.
import { readAccessList } from './access_list.js';
import { DrawList } from './draw_list.js';
import { compileGameModule } from './game_module.js';
import { hostCheck, isFiniteNumber } from './host_check.js';
import { pageImports } from './imports.js';
import { FrameResult, InputKind, InputRecord, Interface, RunStart, RunText, StartFlag, Wake } from './page_interface.js';

export { InputKind as Input, RunStart, Wake };
const LARGEST_SEED = (1n << 64n) - 1n;

/**
 * The screen as screen.js measures it, in CSS pixels.
 * @typedef {{ top: number, right: number, bottom: number, left: number }} Insets
 * @typedef {{ width: number, height: number, density: number, left: number, top: number, insets: Insets }} Screen
 * @typedef {{ seed: bigint, offline: boolean, reducedMotion: boolean, dark?: boolean, testQueries?: boolean }} StartOptions
 *   testQueries (?test) is the page's to act on, against the test variant only; the module gets no flag for it
 * @typedef {{ wake: number, quit: boolean, waitMs: number, list: DrawList | null, settled: boolean, access: import('./access_list.js').Access | null }} FrameOutcome
 *   settled: the run came to a settled point in this frame, to be kept once the frame is drawn
 */

/**
 * What app/web/page_module.cpp exports.
 * @typedef {object} ModuleExports
 * @property {WebAssembly.Memory} memory
 * @property {() => void} _initialize
 * @property {() => number} [interface_version] missing from a module older than the interface
 * @property {(seedHigh: number, seedLow: number, flags: number, width: number, height: number, density: number, insetTop: number, insetRight: number, insetBottom: number, insetLeft: number, runLength: number) => number} start
 * @property {() => number} run_text
 * @property {() => number} run_snapshot
 * @property {() => number} input_buffer
 * @property {() => number} input_capacity
 * @property {(count: number) => void} input
 * @property {(now: number, inputCount: number) => number} frame
 * @property {(width: number, height: number, density: number, top: number, right: number, bottom: number, left: number) => void} resize
 * @property {(inputCount: number) => void} hidden
 * @property {() => void} shown
 * @property {() => void} storage_changed
 * @property {(online: number) => void} set_online
 * @property {() => void} redraw
 * @property {(dark: number) => void} set_theme
 * @property {() => number} [board_report] the test variant's only
 */

/**
 * A screen the game can take: a size of zero is one (a hidden canvas has it), a density of zero
 * is not.
 * @param {Screen} screen
 * @returns {boolean}
 */
function isScreen(screen) {
  const { width, height, density, insets } = screen ?? {};
  return isFiniteNumber(density) && density > 0
    && [width, height, insets?.top, insets?.right, insets?.bottom, insets?.left].every((value) => isFiniteNumber(value) && value >= 0);
}

/**
 * @param {BufferSource | Response | WebAssembly.Module} source the module's bytes, a fetch
 *   Response for it (compiled while it downloads), or the module compiled already
 * @param {import('./imports.js').PageParts} parts
 * @param {(error: unknown) => void} onTrap
 */
export async function loadReactor(source, parts, onTrap) {
  const { imports, attach } = pageImports(parts);
  const module = source instanceof WebAssembly.Module ? source : source instanceof Response ? await compileGameModule(source) : await WebAssembly.compile(source);
  const instance = await WebAssembly.instantiate(module, imports);
  attach(instance);
  const exports = /** @type {ModuleExports} */ (/** @type {unknown} */ (instance.exports));
  checkInterface(exports);
  exports._initialize();
  return new Reactor(exports, onTrap);
}

// A page and a module from different builds (a stale cache, a half-updated site) would misread
// each other's memory: refused before anything runs, naming both versions.
/** @param {{ interface_version?: () => number }} exports */
export function checkInterface(exports) {
  const version = typeof exports.interface_version === 'function' ? exports.interface_version() : 'none';
  if (version !== Interface.VERSION) {
    throw new Error(`the game's module speaks page interface ${version} and this page ${Interface.VERSION}; reload to get matching ones`);
  }
}

export class Reactor {
  /** @type {ModuleExports} */
  #exports;
  /** @type {(error: unknown) => void} */
  #onTrap;
  #stopped = false;
  #started = false;
  /** @type {number} */
  #input;
  /** @type {number} */
  #capacity;
  #queued = 0;

  /**
   * @param {ModuleExports} exports
   * @param {(error: unknown) => void} [onTrap]
   */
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

  /** @param {string} what */
  #checkStarted(what) {
    hostCheck(this.#started, () => `${what} before the game started`);
  }

  /**
   * @template T
   * @param {(exports: ModuleExports) => T} body
   * @returns {T | undefined}
   */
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

  /**
   * Starts the game at the menu, or with the run `keptRun` holds (a snapshot the page kept).
   * Returns what the game did with it (RunStart), undefined once the module has stopped.
   * @param {StartOptions} options `seed` a BigInt from 0 to 2^64 - 1
   * @param {Screen} screen as measured by screen.js, insets and all
   * @param {string | null} [keptRun]
   * @returns {number | undefined}
   */
  start({ seed, offline, reducedMotion, dark = false }, screen, keptRun = null) {
    hostCheck(!this.#started, () => 'the game was started twice');
    hostCheck(typeof seed === 'bigint' && seed >= 0n && seed <= LARGEST_SEED, () => `the seed ${String(seed)} is no whole number from 0 to 2^64 - 1`);
    hostCheck(isScreen(screen), () => `the screen ${JSON.stringify(screen)} has a size or inset below zero or no density`);
    hostCheck(keptRun === null || typeof keptRun === 'string', () => `a kept run of type ${typeof keptRun}`);
    this.#started = true;
    const flags = (offline ? StartFlag.OFFLINE : 0) | (reducedMotion ? StartFlag.REDUCED_MOTION : 0) | (dark ? StartFlag.DARK_THEME : 0);
    const { width, height, density, insets } = screen;
    return this.#call((e) => {
      /** @type {number} */
      let runLength = RunText.NONE;
      if (keptRun !== null) {
        // A text longer than the buffer arrives cut at its capacity, which is longer than any
        // snapshot: the game refuses it as it refuses any other text it did not write.
        const bytes = new TextEncoder().encode(keptRun).subarray(0, RunText.CAPACITY);
        new Uint8Array(e.memory.buffer, e.run_text(), RunText.CAPACITY).set(bytes);
        runLength = bytes.length;
      }
      return e.start(Number(seed >> 32n), Number(seed & 0xffffffffn), flags, width, height, density, insets.top, insets.right, insets.bottom, insets.left, runLength);
    });
  }

  /**
   * The run's snapshot now, between frames; null while there is no run to keep, or once the
   * module has stopped.
   * @returns {string | null}
   */
  runSnapshot() {
    this.#checkStarted('a snapshot of the run');
    return this.#call((e) => {
      const length = e.run_snapshot();
      hostCheck(Number.isInteger(length) && length >= 0 && length <= RunText.CAPACITY, () => `a snapshot of ${length} bytes`);
      return length === 0 ? null : new TextDecoder().decode(new Uint8Array(e.memory.buffer, e.run_text(), length));
    }) ?? null;
  }

  /**
   * One event for the next frame, in CSS pixels; a full queue goes over to the module early.
   * @param {number} kind one of Input (a test hands in others to see the game refuse them)
   * @param {number} [pointer]
   * @param {number} [x]
   * @param {number} [y]
   */
  queue(kind, pointer = 0, x = 0, y = 0) {
    this.#checkStarted('input queued');
    hostCheck(Number.isInteger(kind) && kind >= 0 && kind <= 0xffffffff, () => `the input kind ${kind} is no 32-bit whole number`);
    hostCheck(Number.isInteger(pointer) && isFiniteNumber(x) && isFiniteNumber(y), () => `input at pointer ${pointer}, (${x}, ${y}) is not a whole pointer id at a finite point`);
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

  /**
   * Runs a frame at `now` (performance.now()): `list` is the DrawList to paint, or null when the
   * picture on the page stays as it is; undefined once the module has stopped.
   * @param {number} now
   * @returns {FrameOutcome | undefined}
   */
  frame(now) {
    this.#checkStarted('a frame');
    hostCheck(isFiniteNumber(now), () => `a frame at ${now}`);
    return this.#call((e) => {
      const pointer = e.frame(now, this.#queued);
      this.#queued = 0;
      const view = new DataView(e.memory.buffer, pointer, FrameResult.BYTES);
      const bytes = view.getUint32(FrameResult.DRAW_LIST_BYTES_OFFSET, true);
      const accessBytes = view.getUint32(FrameResult.ACCESS_LIST_BYTES_OFFSET, true);
      return {
        wake: view.getUint32(FrameResult.WAKE_OFFSET, true),
        quit: view.getUint32(FrameResult.QUIT_OFFSET, true) === 1,
        waitMs: view.getFloat64(FrameResult.WAIT_MS_OFFSET, true),
        list: bytes > 0 ? new DrawList(e.memory.buffer, view.getUint32(FrameResult.DRAW_LIST_OFFSET, true), bytes) : null,
        settled: view.getUint32(FrameResult.SETTLED_OFFSET, true) === 1,
        access: accessBytes > 0 ? readAccessList(e.memory.buffer, view.getUint32(FrameResult.ACCESS_LIST_OFFSET, true), accessBytes) : null,
      };
    });
  }

  /** @param {Screen} screen */
  resize(screen) {
    this.#checkStarted('a resize');
    hostCheck(isScreen(screen), () => `the screen ${JSON.stringify(screen)} has a size or inset below zero or no density`);
    const { width, height, density, insets } = screen;
    this.#call((e) => e.resize(width, height, density, insets.top, insets.right, insets.bottom, insets.left));
  }

  // The page went out of sight: the events queued so far go first, then the touch ends.
  hidden() {
    this.#checkStarted('hiding the page');
    this.#call((e) => {
      e.hidden(this.#queued);
      this.#queued = 0;
    });
  }

  // The page is in sight again: the game tries its held store writes quickly again.
  shown() {
    this.#checkStarted('showing the page');
    this.#call((e) => e.shown());
  }

  storageChanged() {
    this.#checkStarted('a storage change');
    this.#call((e) => e.storage_changed());
  }

  /** @param {boolean} online */
  setOnline(online) {
    this.#checkStarted('going online or offline');
    this.#call((e) => e.set_online(online ? 1 : 0));
  }

  redraw() {
    this.#checkStarted('a redraw');
    this.#call((e) => e.redraw());
  }

  // The page's colour scheme changed: the game takes the other theme's colours.
  /** @param {boolean} dark */
  setTheme(dark) {
    this.#checkStarted('a theme change');
    this.#call((e) => e.set_theme(dark ? 1 : 0));
  }

  /**
   * The board report of the test variant (tests/app/web/board_report.h); null from the player's.
   * @returns {any}
   */
  boardReport() {
    if (!this.testVariant) return null;
    return this.#call((e) => {
      const pointer = /** @type {() => number} */ (e.board_report)();
      const bytes = new Uint8Array(e.memory.buffer, pointer);
      const text = new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
      return text === '' ? null : JSON.parse(text);
    }) ?? null;
  }
}
