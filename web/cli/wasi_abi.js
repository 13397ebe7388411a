// @ts-check
// WASI's numbers and memory layouts (preview 1), for both hosts of the game's modules: the page's
// few calls (web/host/wasi_calls.js) and the command-line runner's full set (wasi_host.mjs). The one
// file of this folder that the site ships, beside the runner in an install.

/** Error numbers; `success` is no error. */
export const Errno = Object.freeze({
  success: 0,
  acces: 2,
  again: 6,
  badf: 8,
  busy: 10,
  exist: 20,
  fbig: 22,
  inval: 28,
  io: 29,
  isdir: 31,
  loop: 32,
  mfile: 33,
  nametoolong: 37,
  nfile: 41,
  noent: 44,
  nomem: 48,
  nospc: 51,
  nosys: 52,
  notdir: 54,
  notempty: 55,
  notsup: 58,
  perm: 63,
  rofs: 69,
  spipe: 70,
  xdev: 75,
});

export const FileType = Object.freeze({
  unknown: 0,
  blockDevice: 1,
  characterDevice: 2,
  directory: 3,
  regularFile: 4,
  socketStream: 6,
  symbolicLink: 7,
});
export const OpenFlags = Object.freeze({ create: 1, directory: 2, exclusive: 4, truncate: 8 });
export const FdFlags = Object.freeze({ append: 1, nonblock: 4 });
export const LookupFlags = Object.freeze({ followLinks: 1 });
/** The rights bits a host checks; a file descriptor without seek and tell is a stream (a terminal). */
export const Rights = Object.freeze({ read: 1n << 1n, seek: 1n << 2n, tell: 1n << 5n, write: 1n << 6n, all: (1n << 64n) - 1n });
export const Whence = Object.freeze({ set: 0, current: 1, end: 2 });
export const ClockId = Object.freeze({ realtime: 0, monotonic: 1 });
export const Stdio = Object.freeze({ input: 0, output: 1, error: 2 });

/** One I/O vector: a 32-bit pointer and a 32-bit length. */
export const IOVEC_BYTES = 8;

/**
 * The I/O vectors of fd_read and fd_write, as views into the module's memory.
 * @param {ArrayBufferLike} buffer the module's memory
 * @param {number} pointer where the vectors start
 * @param {number} count how many there are
 * @returns {Uint8Array[]}
 */
export function ioVectors(buffer, pointer, count) {
  const view = new DataView(buffer);
  const list = [];
  for (let i = 0; i < count; i += 1) {
    const start = view.getUint32(pointer + i * IOVEC_BYTES, true);
    const length = view.getUint32(pointer + i * IOVEC_BYTES + 4, true);
    list.push(new Uint8Array(buffer, start, length));
  }
  return list;
}

/**
 * A time in nanoseconds from milliseconds, as clock_time_get hands it over.
 * @param {number} ms
 */
export function nanoseconds(ms) {
  return BigInt(Math.round(ms * 1e6));
}
