// What the module imports from the page (src/backends/web/page_imports.h), built from the page's
// parts so that tests can hand in their own: `storage` (read, write), `speaker` (keep, play,
// mute), `log` (developer, warning) and `clock` (milliseconds, monotonic).
import { LogLevel, StorageAnswer } from './page_interface.js';
import { wasiCalls } from './wasi_calls.js';

export function pageImports({ storage, speaker, log, clock }) {
  let memory = null;
  const decoder = new TextDecoder();
  const encoder = new TextEncoder();
  const text = (pointer, length) => decoder.decode(new Uint8Array(memory.buffer, pointer, length));
  const imports = {
    twofold: {
      storage_read(key, keyLength, out, capacity) {
        const value = storage.read(text(key, keyLength));
        if (value === null) return StorageAnswer.MISSING;
        if (value === undefined) return StorageAnswer.UNAVAILABLE;
        const bytes = encoder.encode(value);
        new Uint8Array(memory.buffer, out, capacity).set(bytes.subarray(0, capacity));
        return bytes.length;
      },
      storage_write: (key, keyLength, value, valueLength) =>
        storage.write(text(key, keyLength), text(value, valueLength)) ? StorageAnswer.STORED : StorageAnswer.REFUSED,
      audio_keep(id, samples, count, sampleRate) {
        speaker.keep(id, new Int16Array(memory.buffer, samples, count).slice(), sampleRate);
      },
      audio_play: (id, muted) => speaker.play(id, muted !== 0),
      audio_mute: (muted) => speaker.mute(muted !== 0),
      log(level, pointer, length) {
        const line = `twofold: ${text(pointer, length)}`;
        if (level === LogLevel.WARNING) log.warning(line);
        else log.developer(line);
      },
      now_ms: () => clock(),
    },
    wasi_snapshot_preview1: wasiCalls(() => memory, clock),
  };
  // The module's memory exists only once it is instantiated.
  const attach = (instance) => {
    memory = instance.exports.memory;
  };
  return { imports, attach };
}
