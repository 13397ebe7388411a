// @ts-check
// The module's C interface (app/web/page_module.cpp) for the page: start, queued input, frames,
// and the rest as their events come. Free of the DOM, so node's tests drive the same code.
// A trap in the module stops the game for good: `onTrap` hears of it once, and every call after
// it does nothing.
import { DrawList } from './draw_list.js';
import { hostCheck, isFiniteNumber } from './host_check.js';
import { pageImports } from './imports.js';

export const Input = Object.freeze({ DOWN: 0, MOVE: 1, UP: 2, CANCEL: 3, ESCAPE: 4, BACK: 5 });
export const Wake = Object.freeze({ NEXT_FRAME: 0, AFTER: 1, ON_INPUT: 2 });
const INPUT_RECORD_BYTES = 16;
const FRAME_RESULT_BYTES = 24;
const START_OFFLINE = 1;
const START_REDUCED_MOTION = 2;
const START_TEST_QUERIES = 4;
const LARGEST_SEED = (1n << 64n) - 1n;

/**
 * The screen as screen.js measures it, in CSS pixels.
 * @typedef {{ top: number, right: number, bottom: number, left: number }} Insets
 * @typedef {{ width: number, height: number, density: number, left: number, top: number, insets: Insets }} Screen
 * @typedef {{ seed: bigint, offline: boolean, reducedMotion: boolean, testQueries: boolean }} StartOptions
 * @typedef {{ wake: number, quit: boolean, waitMs: number, list: DrawList | null }} FrameResult
 */

/**
 * What app/web/page_module.cpp exports.
 * @typedef {object} ModuleExports
 * @property {WebAssembly.Memory} memory
 * @property {() => void} _initialize
 * @property {(seedHigh: number, seedLow: number, flags: number, width: number, height: number, density: number) => void} start
 * @property {() => number} input_buffer
 * @property {() => number} input_capacity
 * @property {(count: number) => void} input
 * @property {(now: number, inputCount: number) => number} frame
 * @property {(width: number, height: number, density: number, top: number, right: number, bottom: number, left: number) => void} resize
 * @property {(inputCount: number) => void} hidden
 * @property {() => void} storage_changed
 * @property {(online: number) => void} set_online
 * @property {() => void} redraw
 * @property {() => number} board_report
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
 * @param {BufferSource | Response} source the module's bytes, or a fetch Response for it
 *   (compiled while it downloads)
 * @param {import('./imports.js').PageParts} parts
 * @param {(error: unknown) => void} onTrap
 */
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
    result = await WebAssembly.instantiate(/** @type {BufferSource} */ (source), imports);
  }
  attach(result.instance);
  const exports = /** @type {ModuleExports} */ (/** @type {unknown} */ (result.instance.exports));
  exports._initialize();
  return new Reactor(exports, onTrap);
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
   * @param {StartOptions} options `seed` a BigInt from 0 to 2^64 - 1
   * @param {Screen} screen as measured by screen.js
   */
  start({ seed, offline, reducedMotion, testQueries }, screen) {
    hostCheck(!this.#started, () => 'the game was started twice');
    hostCheck(typeof seed === 'bigint' && seed >= 0n && seed <= LARGEST_SEED, () => `the seed ${String(seed)} is no whole number from 0 to 2^64 - 1`);
    hostCheck(isScreen(screen), () => `the screen ${JSON.stringify(screen)} has a size or inset below zero or no density`);
    this.#started = true;
    const flags = (offline ? START_OFFLINE : 0) | (reducedMotion ? START_REDUCED_MOTION : 0) | (testQueries ? START_TEST_QUERIES : 0);
    this.#call((e) => {
      e.start(Number(seed >> 32n), Number(seed & 0xffffffffn), flags, screen.width, screen.height, screen.density);
      e.resize(screen.width, screen.height, screen.density, screen.insets.top, screen.insets.right, screen.insets.bottom, screen.insets.left);
    });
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
      const view = new DataView(e.memory.buffer, this.#input + this.#queued * INPUT_RECORD_BYTES, INPUT_RECORD_BYTES);
      view.setUint32(0, kind, true);
      view.setInt32(4, pointer, true);
      view.setFloat32(8, x, true);
      view.setFloat32(12, y, true);
      this.#queued += 1;
    });
  }

  /**
   * Runs a frame at `now` (performance.now()): `list` is the DrawList to paint, or null when the
   * picture on the page stays as it is; undefined once the module has stopped.
   * @param {number} now
   * @returns {FrameResult | undefined}
   */
  frame(now) {
    this.#checkStarted('a frame');
    hostCheck(isFiniteNumber(now), () => `a frame at ${now}`);
    return this.#call((e) => {
      const pointer = e.frame(now, this.#queued);
      this.#queued = 0;
      const view = new DataView(e.memory.buffer, pointer, FRAME_RESULT_BYTES);
      const bytes = view.getUint32(20, true);
      return {
        wake: view.getUint32(0, true),
        quit: view.getUint32(4, true) === 1,
        waitMs: view.getFloat64(8, true),
        list: bytes > 0 ? new DrawList(e.memory.buffer, view.getUint32(16, true), bytes) : null,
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

  /**
   * The board report of a game started with test queries (app/web/board_report.h), else null.
   * @returns {any}
   */
  boardReport() {
    return this.#call((e) => {
      const pointer = e.board_report();
      const bytes = new Uint8Array(e.memory.buffer, pointer);
      const text = new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
      return text === '' ? null : JSON.parse(text);
    }) ?? null;
  }
}
