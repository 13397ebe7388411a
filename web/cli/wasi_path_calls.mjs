// @ts-check
// The paths' WASI calls: opening a file or folder, its filestat, making and removing folders,
// unlinking, renaming, links and file times. Each path is relative to a folder the module holds open.
import fs from 'node:fs';
import { Errno, FdFlags, LookupFlags, OpenFlags, Rights } from './wasi_abi.js';
import { writeFilestat } from './wasi_descriptor_calls.mjs';
import { errnoGuard as guard } from './wasi_errno.mjs';

/** @typedef {import('./wasi_host.mjs').WasiHost} WasiHost */

/**
 * @param {number} oflags
 * @param {bigint} rightsBase
 * @param {number} fdflags
 */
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

/** @param {WasiHost} host */
export function pathCalls(host) {
  /**
   * A call on one path: badf when `dirFd` is no folder, else the body's answer for the host path.
   * @param {number} dirFd
   * @param {number} pointer
   * @param {number} length
   * @param {(target: string) => number | void} body
   */
  const onPath = (dirFd, pointer, length, body) => {
    const target = host.resolve(dirFd, pointer, length);
    if (target === null) return Errno.badf;
    return guard(() => body(target));
  };
  return {
    /**
     * @param {number} dirFd
     * @param {number} _lookupFlags
     * @param {number} pathPointer
     * @param {number} pathLength
     * @param {number} oflags
     * @param {bigint} rightsBase
     * @param {bigint} _rightsInheriting
     * @param {number} fdflags
     * @param {number} fdPointer
     */
    path_open(dirFd, _lookupFlags, pathPointer, pathLength, oflags, rightsBase, _rightsInheriting, fdflags, fdPointer) {
      return onPath(dirFd, pathPointer, pathLength, (target) => {
        const flags = nodeOpenFlags(oflags, rightsBase, fdflags);
        const hostFd = fs.openSync(target, flags);
        const isDir = fs.fstatSync(hostFd).isDirectory();
        if (isDir && (flags & (fs.constants.O_WRONLY | fs.constants.O_RDWR)) !== 0) {
          fs.closeSync(hostFd);
          return Errno.isdir;
        }
        /** @type {import('./wasi_host.mjs').FdEntry} */
        const entry = isDir
          ? { hostFd, path: target, kind: 'dir' }
          : { hostFd, path: target, kind: 'file', position: 0, append: (fdflags & FdFlags.append) !== 0 };
        host.view().setUint32(fdPointer, host.addFd(entry), true);
        return Errno.success;
      });
    },
    /**
     * @param {number} dirFd
     * @param {number} lookupFlags
     * @param {number} pathPointer
     * @param {number} pathLength
     * @param {number} resultPointer
     */
    path_filestat_get(dirFd, lookupFlags, pathPointer, pathLength, resultPointer) {
      return onPath(dirFd, pathPointer, pathLength, (target) => {
        const followLinks = (lookupFlags & LookupFlags.followLinks) !== 0;
        writeFilestat(host, resultPointer, followLinks ? fs.statSync(target) : fs.lstatSync(target));
      });
    },
    /**
     * @param {number} dirFd
     * @param {number} pathPointer
     * @param {number} pathLength
     */
    path_create_directory(dirFd, pathPointer, pathLength) {
      return onPath(dirFd, pathPointer, pathLength, (target) => {
        fs.mkdirSync(target);
      });
    },
    /**
     * @param {number} dirFd
     * @param {number} pathPointer
     * @param {number} pathLength
     */
    path_remove_directory(dirFd, pathPointer, pathLength) {
      return onPath(dirFd, pathPointer, pathLength, (target) => fs.rmdirSync(target));
    },
    /**
     * @param {number} dirFd
     * @param {number} pathPointer
     * @param {number} pathLength
     */
    path_unlink_file(dirFd, pathPointer, pathLength) {
      return onPath(dirFd, pathPointer, pathLength, (target) => fs.unlinkSync(target));
    },
    /**
     * @param {number} dirFd
     * @param {number} lookupFlags
     * @param {number} pathPointer
     * @param {number} pathLength
     * @param {bigint} atimeNs
     * @param {bigint} mtimeNs
     * @param {number} fstFlags
     */
    path_filestat_set_times(dirFd, lookupFlags, pathPointer, pathLength, atimeNs, mtimeNs, fstFlags) {
      return onPath(dirFd, pathPointer, pathLength, (target) => {
        const stats = fs.statSync(target);
        const nowSeconds = Date.now() / 1000;
        /**
         * @param {number} given
         * @param {number} now
         * @param {bigint} ns
         * @param {number} oldMs
         */
        const pick = (given, now, ns, oldMs) => (given ? Number(ns) / 1e9 : now ? nowSeconds : oldMs / 1000);
        const atime = pick(fstFlags & 1, fstFlags & 2, atimeNs, stats.atimeMs);
        const mtime = pick(fstFlags & 4, fstFlags & 8, mtimeNs, stats.mtimeMs);
        if (lookupFlags & LookupFlags.followLinks) fs.utimesSync(target, atime, mtime);
        else fs.lutimesSync(target, atime, mtime);
      });
    },
    /**
     * @param {number} oldPointer
     * @param {number} oldLength
     * @param {number} dirFd
     * @param {number} newPointer
     * @param {number} newLength
     */
    path_symlink(oldPointer, oldLength, dirFd, newPointer, newLength) {
      return onPath(dirFd, newPointer, newLength, (link) => fs.symlinkSync(host.text(oldPointer, oldLength), link));
    },
    /**
     * @param {number} dirFd
     * @param {number} pathPointer
     * @param {number} pathLength
     * @param {number} bufferPointer
     * @param {number} bufferLength
     * @param {number} resultPointer
     */
    path_readlink(dirFd, pathPointer, pathLength, bufferPointer, bufferLength, resultPointer) {
      return onPath(dirFd, pathPointer, pathLength, (target) => {
        const link = Buffer.from(fs.readlinkSync(target));
        const count = Math.min(link.length, bufferLength);
        host.bytes(bufferPointer, count).set(link.subarray(0, count));
        host.view().setUint32(resultPointer, count, true);
      });
    },
    /**
     * @param {number} fromDirFd
     * @param {number} fromPointer
     * @param {number} fromLength
     * @param {number} toDirFd
     * @param {number} toPointer
     * @param {number} toLength
     */
    path_rename(fromDirFd, fromPointer, fromLength, toDirFd, toPointer, toLength) {
      const from = host.resolve(fromDirFd, fromPointer, fromLength);
      const to = host.resolve(toDirFd, toPointer, toLength);
      if (from === null || to === null) return Errno.badf;
      return guard(() => fs.renameSync(from, to));
    },
  };
}
