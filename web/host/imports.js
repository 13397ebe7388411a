// @ts-check
// What the module imports from the page (src/backends/web/page_imports.h), built from the page's
// parts so that tests can hand in their own: `storage` (read, write), `speaker` (keep, play,
// mute), `log` (developer, warning), `clock` (milliseconds, monotonic) and, where the page can
// vibrate, `buzz` (milliseconds).
import { hostCheck } from './host_check.js';
import { Buzz, LogLevel, StorageAnswer } from './page_interface.js';
import { wasiCalls } from './wasi_calls.js';

/**
 * @typedef {object} Storage
 * @property {(key: string) => string | null | undefined} read the text under `key`, null when
 *   there is none, undefined when the storage cannot be read
 * @property {(key: string, value: string) => 'stored' | 'full' | 'refused'} write whether it was stored, or why not
 * @typedef {object} Channel
 * @property {(id: number, samples: Int16Array, sampleRate: number) => void} keep
 * @property {(id: number, muted: boolean) => void} play
 * @property {(muted: boolean) => void} mute
 * @typedef {{ developer: (line: string) => void, warning: (line: string) => void }} Log
 * @typedef {{ storage: Storage, speaker: Channel, log: Log, clock: () => number, buzz?: (milliseconds: number) => void }} PageParts
 */

/** What storage_write answers for each of the storage's. */
const WRITE_ANSWERS = Object.freeze({ stored: StorageAnswer.STORED, full: StorageAnswer.FULL, refused: StorageAnswer.REFUSED });

/** @param {PageParts} parts */
export function pageImports({ storage, speaker, log, clock, buzz }) {
  /** @type {WebAssembly.Memory | null} */
  let memory = null;
  const decoder = new TextDecoder();
  const encoder = new TextEncoder();
  // The module's memory exists only once it is instantiated, and it calls no import before.
  const buffer = () => {
    hostCheck(memory !== null, () => 'the module called an import before its memory was attached');
    return /** @type {WebAssembly.Memory} */ (memory).buffer;
  };
  /**
   * @param {number} pointer
   * @param {number} length
   */
  const text = (pointer, length) => decoder.decode(new Uint8Array(buffer(), pointer, length));
  const imports = {
    twofold: {
      /**
       * @param {number} key
       * @param {number} keyLength
       * @param {number} out
       * @param {number} capacity
       */
      storage_read(key, keyLength, out, capacity) {
        const value = storage.read(text(key, keyLength));
        if (value === null) return StorageAnswer.MISSING;
        if (value === undefined) return StorageAnswer.UNAVAILABLE;
        const bytes = encoder.encode(value);
        new Uint8Array(buffer(), out, capacity).set(bytes.subarray(0, capacity));
        return bytes.length;
      },
      /**
       * @param {number} key
       * @param {number} keyLength
       * @param {number} value
       * @param {number} valueLength
       */
      storage_write(key, keyLength, value, valueLength) {
        const said = storage.write(text(key, keyLength), text(value, valueLength));
        hostCheck(Object.prototype.hasOwnProperty.call(WRITE_ANSWERS, said), () => `the storage answered a write with ${JSON.stringify(said)}`);
        return WRITE_ANSWERS[/** @type {keyof typeof WRITE_ANSWERS} */ (said)];
      },
      /**
       * @param {number} id
       * @param {number} samples
       * @param {number} count
       * @param {number} sampleRate
       */
      audio_keep(id, samples, count, sampleRate) {
        speaker.keep(id, new Int16Array(buffer(), samples, count).slice(), sampleRate);
      },
      /**
       * @param {number} id
       * @param {number} muted
       */
      audio_play: (id, muted) => speaker.play(id, muted !== 0),
      /** @param {number} muted */
      audio_mute: (muted) => speaker.mute(muted !== 0),
      /**
       * @param {number} level
       * @param {number} pointer
       * @param {number} length
       */
      log(level, pointer, length) {
        const line = `twofold: ${text(pointer, length)}`;
        if (level === LogLevel.WARNING) log.warning(line);
        else log.developer(line);
      },
      now_ms: () => clock(),
      /** @param {number} milliseconds */
      buzz(milliseconds) {
        hostCheck(Number.isInteger(milliseconds) && milliseconds > 0 && milliseconds <= Buzz.LONGEST_MS, () => `a buzz of ${milliseconds} ms`);
        buzz?.(milliseconds);
      },
    },
    wasi_snapshot_preview1: wasiCalls(buffer, clock),
  };
  /** @param {WebAssembly.Instance} instance */
  const attach = (instance) => {
    memory = /** @type {WebAssembly.Memory} */ (instance.exports.memory);
  };
  return { imports, attach };
}
