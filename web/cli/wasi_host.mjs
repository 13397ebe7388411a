// @ts-check
// The WASI calls a command module of the game makes, on node's synchronous file calls. Node's own
// node:wasi prints an "experimental" warning on stderr, which would make the runner's stderr differ
// from the native program's. Paths are the host's: one folder, "/", is handed to the module. The
// calls themselves are in one file per family: the process's (arguments, environment, clocks,
// exit), the file descriptors' and the paths'.
import fs from 'node:fs';
import path from 'node:path';
import { Errno, ioVectors } from './wasi_abi.js';
import { descriptorCalls } from './wasi_descriptor_calls.mjs';
import { errnoOf } from './wasi_errno.mjs';
import { pathCalls } from './wasi_path_calls.mjs';
import { ModuleExit, processCalls } from './wasi_process_calls.mjs';

export { ModuleExit };

/**
 * What a module's file descriptor stands for: the host's standard streams, a folder (the preopened
 * "/" has no host descriptor) or an open file with its own position.
 * @typedef {{ kind: 'stdio', hostFd: number }} StdioEntry
 * @typedef {{ kind: 'dir', path: string, hostFd?: number, preopen?: boolean }} DirEntry
 * @typedef {{ kind: 'file', path: string, hostFd: number, position: number, append: boolean }} FileEntry
 * @typedef {StdioEntry | DirEntry | FileEntry} FdEntry
 */

export class WasiHost {
  /**
   * @param {{ args: string[], env: Record<string, string | undefined> }} options `args` the module's
   *   argv, its first entry the program's name; `env` name to value
   */
  constructor({ args, env }) {
    this.args = args.map((arg) => Buffer.from(`${arg}\0`));
    this.env = Object.entries(env).map(([name, value]) => Buffer.from(`${name}=${value}\0`));
    this.preopenName = Buffer.from('/');
    /** @type {Map<number, FdEntry>} */
    this.fds = new Map([
      [0, { hostFd: 0, kind: 'stdio' }],
      [1, { hostFd: 1, kind: 'stdio' }],
      [2, { hostFd: 2, kind: 'stdio' }],
      [3, { path: '/', kind: 'dir', preopen: true }],
    ]);
    this.nextFd = 4;
    /** @type {WebAssembly.Memory | null} */
    this.memory = null;
  }

  /**
   * Runs the command module's _start; returns its exit code.
   * @param {WebAssembly.Instance} instance
   * @returns {number}
   */
  start(instance) {
    this.memory = /** @type {WebAssembly.Memory} */ (instance.exports.memory);
    try {
      /** @type {() => void} */ (instance.exports._start)();
      return 0;
    } catch (error) {
      if (error instanceof ModuleExit) return error.code;
      throw error;
    } finally {
      for (const [fd, entry] of this.fds) {
        if (fd > 3 && entry.hostFd !== undefined) fs.closeSync(entry.hostFd);
      }
    }
  }

  /** The module's memory; only a module that has started calls in. */
  buffer() {
    if (this.memory === null) throw new Error('a WASI call before the module started');
    return this.memory.buffer;
  }

  view() {
    return new DataView(this.buffer());
  }

  /**
   * @param {number} pointer
   * @param {number} length
   */
  bytes(pointer, length) {
    return new Uint8Array(this.buffer(), pointer, length);
  }

  /**
   * @param {number} pointer
   * @param {number} length
   */
  text(pointer, length) {
    return Buffer.from(this.bytes(pointer, length)).toString('utf8');
  }

  /**
   * The I/O vectors of fd_read and fd_write as views into memory.
   * @param {number} pointer
   * @param {number} count
   */
  vectors(pointer, count) {
    return ioVectors(this.buffer(), pointer, count);
  }

  /**
   * The host path of a path the module names relative to one of its folders; null when `dirFd` is
   * no folder.
   * @param {number} dirFd
   * @param {number} pointer
   * @param {number} length
   */
  resolve(dirFd, pointer, length) {
    const dir = this.fds.get(dirFd);
    if (!dir || dir.kind !== 'dir') return null;
    return path.resolve(dir.path, this.text(pointer, length));
  }

  /** @param {FdEntry} entry */
  addFd(entry) {
    const fd = this.nextFd++;
    this.fds.set(fd, entry);
    return fd;
  }

  /**
   * @param {StdioEntry | FileEntry} entry
   * @param {Uint8Array} chunk
   */
  writeFd(entry, chunk) {
    let written = 0;
    while (written < chunk.length) {
      try {
        const position = entry.kind === 'file' && !entry.append ? entry.position : null;
        const count = fs.writeSync(entry.hostFd, chunk, written, chunk.length - written, position);
        written += count;
        if (entry.kind === 'file' && position !== null) entry.position += count;
      } catch (error) {
        // A pipe that node made non-blocking: wait for room rather than lose output.
        if (errnoOf(error) !== Errno.again) throw error;
      }
    }
    return written;
  }

  /** The module's wasi_snapshot_preview1 imports. */
  imports() {
    return { ...processCalls(this), ...descriptorCalls(this), ...pathCalls(this) };
  }
}
