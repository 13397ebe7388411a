// The WASI calls a command module of the game makes, on node's synchronous file calls. Node's own
// node:wasi prints an "experimental" warning on stderr, which would make the runner's stderr differ
// from the native program's. Paths are the host's: one folder, "/", is handed to the module.

import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';
import { errnoOf, Errno } from './wasi_errno.mjs';

const FileType = {
  unknown: 0,
  blockDevice: 1,
  characterDevice: 2,
  directory: 3,
  regularFile: 4,
  socketStream: 6,
  symbolicLink: 7,
};
const OpenFlags = { create: 1, directory: 2, exclusive: 4, truncate: 8 };
const FdFlags = { append: 1, nonblock: 4 };
const Rights = { read: 1n << 1n, write: 1n << 6n };
const allRights = (1n << 64n) - 1n;
const Whence = { set: 0, current: 1, end: 2 };

// Thrown by proc_exit to leave the module; the runner turns it into the process's exit code.
export class ModuleExit extends Error {
  constructor(code) {
    super(`exit ${code}`);
    this.code = code;
  }
}

function fileTypeOf(stats) {
  if (stats.isFile()) return FileType.regularFile;
  if (stats.isDirectory()) return FileType.directory;
  if (stats.isSymbolicLink()) return FileType.symbolicLink;
  if (stats.isCharacterDevice()) return FileType.characterDevice;
  if (stats.isBlockDevice()) return FileType.blockDevice;
  if (stats.isSocket()) return FileType.socketStream;
  // A FIFO has no type of its own in WASI.
  return FileType.unknown;
}

function nodeOpenFlags(oflags, rightsBase, fdflags) {
  const c = fs.constants;
  const reads = (rightsBase & Rights.read) !== 0n;
  const writes = (rightsBase & Rights.write) !== 0n;
  let flags = writes ? (reads ? c.O_RDWR : c.O_WRONLY) : c.O_RDONLY;
  if (oflags & OpenFlags.create) flags |= c.O_CREAT;
  if (oflags & OpenFlags.exclusive) flags |= c.O_EXCL;
  if (oflags & OpenFlags.truncate) flags |= c.O_TRUNC;
  if (oflags & OpenFlags.directory) flags |= c.O_DIRECTORY;
  if (fdflags & FdFlags.append) flags |= c.O_APPEND;
  if (fdflags & FdFlags.nonblock) flags |= c.O_NONBLOCK;
  return flags;
}

export class WasiHost {
  // args: the module's argv, its first entry the program's name. env: name to value.
  constructor({ args, env }) {
    this.args = args.map((arg) => Buffer.from(`${arg}\0`));
    this.env = Object.entries(env).map(([name, value]) => Buffer.from(`${name}=${value}\0`));
    this.preopenName = Buffer.from('/');
    // fd -> { hostFd, path, kind: 'stdio' | 'file' | 'dir', position, append }
    this.fds = new Map([
      [0, { hostFd: 0, kind: 'stdio' }],
      [1, { hostFd: 1, kind: 'stdio' }],
      [2, { hostFd: 2, kind: 'stdio' }],
      [3, { path: '/', kind: 'dir', preopen: true }],
    ]);
    this.nextFd = 4;
    this.memory = null;
  }

  // Runs the command module's _start; returns its exit code.
  start(instance) {
    this.memory = instance.exports.memory;
    try {
      instance.exports._start();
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

  view() {
    return new DataView(this.memory.buffer);
  }

  bytes(pointer, length) {
    return new Uint8Array(this.memory.buffer, pointer, length);
  }

  text(pointer, length) {
    return Buffer.from(this.bytes(pointer, length)).toString('utf8');
  }

  // The I/O vectors of fd_read and fd_write as views into memory.
  vectors(pointer, count) {
    const view = this.view();
    const list = [];
    for (let i = 0; i < count; i++) {
      const base = view.getUint32(pointer + i * 8, true);
      const length = view.getUint32(pointer + i * 8 + 4, true);
      list.push(this.bytes(base, length));
    }
    return list;
  }

  resolve(dirFd, pointer, length) {
    const dir = this.fds.get(dirFd);
    if (!dir || dir.kind !== 'dir') return null;
    return path.resolve(dir.path, this.text(pointer, length));
  }

  addFd(entry) {
    const fd = this.nextFd++;
    this.fds.set(fd, entry);
    return fd;
  }

  // Turns a thrown node error into a WASI errno; anything that is no system error is a bug here.
  static guard(body) {
    try {
      return body() ?? Errno.success;
    } catch (error) {
      if (error instanceof ModuleExit) throw error;
      const errno = errnoOf(error);
      if (errno === undefined) throw error;
      return errno;
    }
  }

  writeFd(entry, chunk) {
    let written = 0;
    while (written < chunk.length) {
      try {
        const position = entry.kind === 'file' && !entry.append ? entry.position : null;
        const count = fs.writeSync(entry.hostFd, chunk, written, chunk.length - written, position);
        written += count;
        if (position !== null) entry.position += count;
      } catch (error) {
        // A pipe that node made non-blocking: wait for room rather than lose output.
        if (error.code !== 'EAGAIN') throw error;
      }
    }
    return written;
  }

  filestat(pointer, stats) {
    const view = this.view();
    view.setBigUint64(pointer, BigInt(stats.dev), true);
    view.setBigUint64(pointer + 8, BigInt(stats.ino), true);
    view.setUint8(pointer + 16, fileTypeOf(stats));
    view.setBigUint64(pointer + 24, BigInt(stats.nlink), true);
    view.setBigUint64(pointer + 32, BigInt(stats.size), true);
    view.setBigUint64(pointer + 40, BigInt(Math.round(stats.atimeMs * 1e6)), true);
    view.setBigUint64(pointer + 48, BigInt(Math.round(stats.mtimeMs * 1e6)), true);
    view.setBigUint64(pointer + 56, BigInt(Math.round(stats.ctimeMs * 1e6)), true);
  }

  imports() {
    const host = this;
    const guard = WasiHost.guard;
    const strings = (list) => ({
      sizes(countPointer, sizePointer) {
        const view = host.view();
        view.setUint32(countPointer, list.length, true);
        view.setUint32(sizePointer, list.reduce((sum, item) => sum + item.length, 0), true);
        return Errno.success;
      },
      get(pointers, buffer) {
        const view = host.view();
        let at = buffer;
        list.forEach((item, i) => {
          view.setUint32(pointers + i * 4, at, true);
          host.bytes(at, item.length).set(item);
          at += item.length;
        });
        return Errno.success;
      },
    });
    const args = strings(this.args);
    const env = strings(this.env);
    return {
      args_sizes_get: args.sizes,
      args_get: args.get,
      environ_sizes_get: env.sizes,
      environ_get: env.get,

      clock_res_get(_id, resultPointer) {
        host.view().setBigUint64(resultPointer, 1000n, true);
        return Errno.success;
      },
      clock_time_get(id, _precision, resultPointer) {
        const now = id === 0 ? BigInt(Date.now()) * 1000000n : process.hrtime.bigint();
        host.view().setBigUint64(resultPointer, now, true);
        return Errno.success;
      },
      random_get(pointer, length) {
        crypto.randomFillSync(host.bytes(pointer, length));
        return Errno.success;
      },
      proc_exit(code) {
        throw new ModuleExit(code);
      },
      sched_yield() {
        return Errno.success;
      },
      // Only clock subscriptions, which is all a sleep asks for: the module waits the shortest.
      poll_oneoff(subscriptions, events, count, resultPointer) {
        const view = host.view();
        let shortestNs = null;
        for (let i = 0; i < count; i++) {
          const at = subscriptions + i * 48;
          if (view.getUint8(at + 8) !== 0) return Errno.nosys;
          let timeoutNs = view.getBigUint64(at + 24, true);
          if (view.getUint16(at + 40, true) & 1) {
            const now = view.getUint32(at + 16, true) === 0 ? BigInt(Date.now()) * 1000000n : process.hrtime.bigint();
            timeoutNs = timeoutNs > now ? timeoutNs - now : 0n;
          }
          if (shortestNs === null || timeoutNs < shortestNs) shortestNs = timeoutNs;
        }
        if (shortestNs !== null && shortestNs > 0n) {
          Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, Number(shortestNs / 1000000n) || 1);
        }
        for (let i = 0; i < count; i++) {
          const at = events + i * 32;
          view.setBigUint64(at, view.getBigUint64(subscriptions + i * 48, true), true);
          view.setUint16(at + 8, Errno.success, true);
          view.setUint8(at + 10, 0);
        }
        view.setUint32(resultPointer, count, true);
        return Errno.success;
      },

      fd_prestat_get(fd, pointer) {
        const entry = host.fds.get(fd);
        if (!entry || !entry.preopen) return Errno.badf;
        const view = host.view();
        view.setUint8(pointer, 0);
        view.setUint32(pointer + 4, host.preopenName.length, true);
        return Errno.success;
      },
      fd_prestat_dir_name(fd, pointer, length) {
        const entry = host.fds.get(fd);
        if (!entry || !entry.preopen) return Errno.badf;
        host.bytes(pointer, length).set(host.preopenName.subarray(0, length));
        return Errno.success;
      },
      fd_fdstat_get(fd, pointer) {
        const entry = host.fds.get(fd);
        if (!entry) return Errno.badf;
        return guard(() => {
          let type = FileType.directory;
          let rights = allRights;
          if (entry.kind === 'stdio') {
            // A terminal has no seek rights: that is how the C library tells it and buffers by line.
            const tty = fs.fstatSync(entry.hostFd).isCharacterDevice();
            type = tty ? FileType.characterDevice : FileType.unknown;
            if (tty) rights &= ~((1n << 2n) | (1n << 5n));
          } else if (entry.kind === 'file') {
            type = FileType.regularFile;
          }
          const view = host.view();
          view.setUint8(pointer, type);
          view.setUint16(pointer + 2, entry.append ? FdFlags.append : 0, true);
          view.setBigUint64(pointer + 8, rights, true);
          view.setBigUint64(pointer + 16, allRights, true);
        });
      },
      fd_fdstat_set_flags() {
        return Errno.nosys;
      },
      fd_filestat_get(fd, pointer) {
        const entry = host.fds.get(fd);
        if (!entry) return Errno.badf;
        return guard(() => {
          host.filestat(pointer, entry.hostFd !== undefined ? fs.fstatSync(entry.hostFd) : fs.statSync(entry.path));
        });
      },
      fd_close(fd) {
        const entry = host.fds.get(fd);
        if (!entry || entry.preopen) return Errno.badf;
        host.fds.delete(fd);
        if (entry.kind === 'stdio') return Errno.success;
        return guard(() => {
          if (entry.hostFd !== undefined) fs.closeSync(entry.hostFd);
        });
      },
      fd_sync(fd) {
        const entry = host.fds.get(fd);
        if (!entry || entry.hostFd === undefined) return Errno.badf;
        return guard(() => fs.fsyncSync(entry.hostFd));
      },
      fd_datasync(fd) {
        const entry = host.fds.get(fd);
        if (!entry || entry.hostFd === undefined) return Errno.badf;
        return guard(() => fs.fdatasyncSync(entry.hostFd));
      },
      fd_seek(fd, offset, whence, resultPointer) {
        const entry = host.fds.get(fd);
        if (!entry) return Errno.badf;
        if (entry.kind !== 'file') return Errno.spipe;
        return guard(() => {
          let base = 0n;
          if (whence === Whence.current) base = BigInt(entry.position);
          else if (whence === Whence.end) base = BigInt(fs.fstatSync(entry.hostFd).size);
          else if (whence !== Whence.set) return Errno.inval;
          const position = base + offset;
          if (position < 0n) return Errno.inval;
          entry.position = Number(position);
          host.view().setBigUint64(resultPointer, position, true);
          return Errno.success;
        });
      },
      fd_tell(fd, resultPointer) {
        const entry = host.fds.get(fd);
        if (!entry) return Errno.badf;
        if (entry.kind !== 'file') return Errno.spipe;
        host.view().setBigUint64(resultPointer, BigInt(entry.position), true);
        return Errno.success;
      },
      fd_read(fd, vectorsPointer, count, resultPointer) {
        const entry = host.fds.get(fd);
        if (!entry) return Errno.badf;
        if (entry.kind === 'dir') return Errno.isdir;
        return guard(() => {
          let total = 0;
          for (const target of host.vectors(vectorsPointer, count)) {
            const position = entry.kind === 'file' ? entry.position : null;
            const got = fs.readSync(entry.hostFd, target, 0, target.length, position);
            if (position !== null) entry.position += got;
            total += got;
            if (got < target.length) break;
          }
          host.view().setUint32(resultPointer, total, true);
        });
      },
      fd_write(fd, vectorsPointer, count, resultPointer) {
        const entry = host.fds.get(fd);
        if (!entry) return Errno.badf;
        if (entry.kind === 'dir') return Errno.isdir;
        return guard(() => {
          let total = 0;
          for (const chunk of host.vectors(vectorsPointer, count)) total += host.writeFd(entry, chunk);
          host.view().setUint32(resultPointer, total, true);
        });
      },

      fd_readdir(fd, pointer, length, cookie, resultPointer) {
        const entry = host.fds.get(fd);
        if (!entry || entry.kind !== 'dir') return Errno.badf;
        return guard(() => {
          const names = fs.readdirSync(entry.path, { withFileTypes: true });
          const view = host.view();
          let used = 0;
          // Each entry: next cookie (u64), inode (u64), name length (u32), type (u8), then the name;
          // the last one may be cut off, and the C library asks again with a larger buffer.
          for (let index = Number(cookie); index < names.length && used < length; index++) {
            const name = Buffer.from(names[index].name);
            const record = Buffer.alloc(24 + name.length);
            record.writeBigUInt64LE(BigInt(index + 1), 0);
            record.writeUInt32LE(name.length, 16);
            record.writeUInt8(fileTypeOf(names[index]), 20);
            name.copy(record, 24);
            const fits = Math.min(record.length, length - used);
            host.bytes(pointer + used, fits).set(record.subarray(0, fits));
            used += fits;
          }
          view.setUint32(resultPointer, used, true);
        });
      },

      path_open(dirFd, _lookupFlags, pathPointer, pathLength, oflags, rightsBase, _rightsInheriting, fdflags, fdPointer) {
        const target = host.resolve(dirFd, pathPointer, pathLength);
        if (target === null) return Errno.badf;
        return guard(() => {
          const flags = nodeOpenFlags(oflags, rightsBase, fdflags);
          const hostFd = fs.openSync(target, flags);
          const isDir = fs.fstatSync(hostFd).isDirectory();
          if (isDir && (flags & fs.constants.O_ACCMODE) !== fs.constants.O_RDONLY) {
            fs.closeSync(hostFd);
            return Errno.isdir;
          }
          const entry = isDir
            ? { hostFd, path: target, kind: 'dir' }
            : { hostFd, path: target, kind: 'file', position: 0, append: (fdflags & FdFlags.append) !== 0 };
          host.view().setUint32(fdPointer, host.addFd(entry), true);
          return Errno.success;
        });
      },
      path_filestat_get(dirFd, lookupFlags, pathPointer, pathLength, resultPointer) {
        const target = host.resolve(dirFd, pathPointer, pathLength);
        if (target === null) return Errno.badf;
        return guard(() => {
          const followLinks = (lookupFlags & 1) !== 0;
          host.filestat(resultPointer, followLinks ? fs.statSync(target) : fs.lstatSync(target));
        });
      },
      path_filestat_set_times(dirFd, lookupFlags, pathPointer, pathLength, atimeNs, mtimeNs, fstFlags) {
        const target = host.resolve(dirFd, pathPointer, pathLength);
        if (target === null) return Errno.badf;
        return guard(() => {
          const stats = fs.statSync(target);
          const nowSeconds = Date.now() / 1000;
          const pick = (given, now, ns, old) => (given ? Number(ns) / 1e9 : now ? nowSeconds : old / 1000);
          const atime = pick(fstFlags & 1, fstFlags & 2, atimeNs, stats.atimeMs);
          const mtime = pick(fstFlags & 4, fstFlags & 8, mtimeNs, stats.mtimeMs);
          if (lookupFlags & 1) fs.utimesSync(target, atime, mtime);
          else fs.lutimesSync(target, atime, mtime);
        });
      },
      path_create_directory(dirFd, pathPointer, pathLength) {
        const target = host.resolve(dirFd, pathPointer, pathLength);
        if (target === null) return Errno.badf;
        return guard(() => {
          fs.mkdirSync(target);
        });
      },
      path_remove_directory(dirFd, pathPointer, pathLength) {
        const target = host.resolve(dirFd, pathPointer, pathLength);
        if (target === null) return Errno.badf;
        return guard(() => fs.rmdirSync(target));
      },
      path_unlink_file(dirFd, pathPointer, pathLength) {
        const target = host.resolve(dirFd, pathPointer, pathLength);
        if (target === null) return Errno.badf;
        return guard(() => fs.unlinkSync(target));
      },
      path_symlink(oldPointer, oldLength, dirFd, newPointer, newLength) {
        const link = host.resolve(dirFd, newPointer, newLength);
        if (link === null) return Errno.badf;
        return guard(() => fs.symlinkSync(host.text(oldPointer, oldLength), link));
      },
      path_readlink(dirFd, pathPointer, pathLength, bufferPointer, bufferLength, resultPointer) {
        const target = host.resolve(dirFd, pathPointer, pathLength);
        if (target === null) return Errno.badf;
        return guard(() => {
          const link = Buffer.from(fs.readlinkSync(target));
          const count = Math.min(link.length, bufferLength);
          host.bytes(bufferPointer, count).set(link.subarray(0, count));
          host.view().setUint32(resultPointer, count, true);
        });
      },
      path_rename(fromDirFd, fromPointer, fromLength, toDirFd, toPointer, toLength) {
        const from = host.resolve(fromDirFd, fromPointer, fromLength);
        const to = host.resolve(toDirFd, toPointer, toLength);
        if (from === null || to === null) return Errno.badf;
        return guard(() => fs.renameSync(from, to));
      },
    };
  }
}
