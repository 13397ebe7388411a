// @ts-check
// The file descriptors' WASI calls: what each one is, reading, writing, seeking, closing, and the
// entries of a folder.
import fs from 'node:fs';
import { Errno, FdFlags, FileType, Rights, Whence } from './wasi_abi.js';
import { errnoGuard as guard } from './wasi_errno.mjs';

/** @typedef {import('./wasi_host.mjs').WasiHost} WasiHost */

/**
 * @param {fs.Stats | fs.Dirent} stats
 * @returns {number}
 */
export function fileTypeOf(stats) {
  if (stats.isFile()) return FileType.regularFile;
  if (stats.isDirectory()) return FileType.directory;
  if (stats.isSymbolicLink()) return FileType.symbolicLink;
  if (stats.isCharacterDevice()) return FileType.characterDevice;
  if (stats.isBlockDevice()) return FileType.blockDevice;
  if (stats.isSocket()) return FileType.socketStream;
  // A FIFO has no type of its own in WASI.
  return FileType.unknown;
}

/**
 * A file's filestat record, as fd_filestat_get and path_filestat_get hand it over.
 * @param {WasiHost} host
 * @param {number} pointer
 * @param {fs.Stats} stats
 */
export function writeFilestat(host, pointer, stats) {
  const view = host.view();
  view.setBigUint64(pointer, BigInt(stats.dev), true);
  view.setBigUint64(pointer + 8, BigInt(stats.ino), true);
  view.setUint8(pointer + 16, fileTypeOf(stats));
  view.setBigUint64(pointer + 24, BigInt(stats.nlink), true);
  view.setBigUint64(pointer + 32, BigInt(stats.size), true);
  view.setBigUint64(pointer + 40, BigInt(Math.round(stats.atimeMs * 1e6)), true);
  view.setBigUint64(pointer + 48, BigInt(Math.round(stats.mtimeMs * 1e6)), true);
  view.setBigUint64(pointer + 56, BigInt(Math.round(stats.ctimeMs * 1e6)), true);
}

/** @param {WasiHost} host */
export function descriptorCalls(host) {
  return {
    /**
     * @param {number} fd
     * @param {number} pointer
     */
    fd_prestat_get(fd, pointer) {
      const entry = host.fds.get(fd);
      if (!entry || entry.kind !== 'dir' || !entry.preopen) return Errno.badf;
      const view = host.view();
      view.setUint8(pointer, 0);
      view.setUint32(pointer + 4, host.preopenName.length, true);
      return Errno.success;
    },
    /**
     * @param {number} fd
     * @param {number} pointer
     * @param {number} length
     */
    fd_prestat_dir_name(fd, pointer, length) {
      const entry = host.fds.get(fd);
      if (!entry || entry.kind !== 'dir' || !entry.preopen) return Errno.badf;
      host.bytes(pointer, length).set(host.preopenName.subarray(0, length));
      return Errno.success;
    },
    /**
     * @param {number} fd
     * @param {number} pointer
     */
    fd_fdstat_get(fd, pointer) {
      const entry = host.fds.get(fd);
      if (!entry) return Errno.badf;
      return guard(() => {
        /** @type {number} */
        let type = FileType.directory;
        let rights = Rights.all;
        if (entry.kind === 'stdio') {
          // A terminal has no seek rights: that is how the C library tells it and buffers by line.
          const tty = fs.fstatSync(entry.hostFd).isCharacterDevice();
          type = tty ? FileType.characterDevice : FileType.unknown;
          if (tty) rights &= ~(Rights.seek | Rights.tell);
        } else if (entry.kind === 'file') {
          type = FileType.regularFile;
        }
        const view = host.view();
        view.setUint8(pointer, type);
        view.setUint16(pointer + 2, entry.kind === 'file' && entry.append ? FdFlags.append : 0, true);
        view.setBigUint64(pointer + 8, rights, true);
        view.setBigUint64(pointer + 16, Rights.all, true);
      });
    },
    fd_fdstat_set_flags() {
      return Errno.nosys;
    },
    /**
     * @param {number} fd
     * @param {number} pointer
     */
    fd_filestat_get(fd, pointer) {
      const entry = host.fds.get(fd);
      if (!entry) return Errno.badf;
      return guard(() => {
        // Only the preopened folder has no descriptor of the host's.
        const stats = entry.kind === 'dir' && entry.hostFd === undefined ? fs.statSync(entry.path) : fs.fstatSync(/** @type {number} */ (entry.hostFd));
        writeFilestat(host, pointer, stats);
      });
    },
    /** @param {number} fd */
    fd_close(fd) {
      const entry = host.fds.get(fd);
      if (!entry || (entry.kind === 'dir' && entry.preopen)) return Errno.badf;
      host.fds.delete(fd);
      if (entry.kind === 'stdio') return Errno.success;
      return guard(() => {
        if (entry.hostFd !== undefined) fs.closeSync(entry.hostFd);
      });
    },
    /** @param {number} fd */
    fd_sync(fd) {
      const entry = host.fds.get(fd);
      if (!entry || entry.hostFd === undefined) return Errno.badf;
      const hostFd = entry.hostFd;
      return guard(() => fs.fsyncSync(hostFd));
    },
    /** @param {number} fd */
    fd_datasync(fd) {
      const entry = host.fds.get(fd);
      if (!entry || entry.hostFd === undefined) return Errno.badf;
      const hostFd = entry.hostFd;
      return guard(() => fs.fdatasyncSync(hostFd));
    },
    /**
     * @param {number} fd
     * @param {bigint} offset
     * @param {number} whence
     * @param {number} resultPointer
     */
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
    /**
     * @param {number} fd
     * @param {number} resultPointer
     */
    fd_tell(fd, resultPointer) {
      const entry = host.fds.get(fd);
      if (!entry) return Errno.badf;
      if (entry.kind !== 'file') return Errno.spipe;
      host.view().setBigUint64(resultPointer, BigInt(entry.position), true);
      return Errno.success;
    },
    /**
     * @param {number} fd
     * @param {number} vectorsPointer
     * @param {number} count
     * @param {number} resultPointer
     */
    fd_read(fd, vectorsPointer, count, resultPointer) {
      const entry = host.fds.get(fd);
      if (!entry) return Errno.badf;
      if (entry.kind === 'dir') return Errno.isdir;
      return guard(() => {
        let total = 0;
        for (const target of host.vectors(vectorsPointer, count)) {
          const position = entry.kind === 'file' ? entry.position : null;
          const got = fs.readSync(entry.hostFd, target, 0, target.length, position);
          if (entry.kind === 'file') entry.position += got;
          total += got;
          if (got < target.length) break;
        }
        host.view().setUint32(resultPointer, total, true);
      });
    },
    /**
     * @param {number} fd
     * @param {number} vectorsPointer
     * @param {number} count
     * @param {number} resultPointer
     */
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
    /**
     * @param {number} fd
     * @param {number} pointer
     * @param {number} length
     * @param {bigint} cookie
     * @param {number} resultPointer
     */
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
  };
}
