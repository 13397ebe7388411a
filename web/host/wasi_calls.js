// @ts-check
// The few WASI calls the module's C library makes: standard output and error (a failed check says
// why before the module stops), the clock, and file calls that have no file to act on. Each
// finished line goes to the console.
import { Errno, ioVectors, nanoseconds, Stdio } from '../cli/wasi_abi.js';

/**
 * @param {() => ArrayBufferLike} buffer the module's memory, once it has one
 * @param {() => number} clock milliseconds, monotonic
 */
export function wasiCalls(buffer, clock) {
  // A character may be split between two writes: each stream decodes on from where it stopped.
  const decoders = { [Stdio.output]: new TextDecoder(), [Stdio.error]: new TextDecoder() };
  const pending = { [Stdio.output]: '', [Stdio.error]: '' };
  /**
   * @param {1 | 2} fd
   * @param {Uint8Array} bytes
   */
  const emit = (fd, bytes) => {
    const lines = (pending[fd] + decoders[fd].decode(bytes, { stream: true })).split('\n');
    pending[fd] = lines.pop() ?? '';
    for (const line of lines) (fd === Stdio.error ? console.error : console.log)(`twofold: ${line}`);
  };
  return {
    /**
     * @param {number} fd
     * @param {number} iovs
     * @param {number} iovsLength
     * @param {number} writtenOut
     */
    fd_write(fd, iovs, iovsLength, writtenOut) {
      if (fd !== Stdio.output && fd !== Stdio.error) return Errno.badf;
      let written = 0;
      for (const chunk of ioVectors(buffer(), iovs, iovsLength)) {
        emit(fd, chunk);
        written += chunk.length;
      }
      new DataView(buffer()).setUint32(writtenOut, written, true);
      return Errno.success;
    },
    fd_seek: () => Errno.spipe,
    fd_close: () => Errno.badf,
    /**
     * @param {number} _id
     * @param {bigint} _precision
     * @param {number} timeOut
     */
    clock_time_get(_id, _precision, timeOut) {
      new DataView(buffer()).setBigUint64(timeOut, nanoseconds(clock()), true);
      return Errno.success;
    },
  };
}
