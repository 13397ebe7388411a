// @ts-check
// WASI's error number for a system error that node reports by name, and the guard that answers
// a call with it.
import { Errno } from './wasi_abi.js';

/** @type {Record<string, number>} */
const byName = {
  EACCES: Errno.acces,
  EAGAIN: Errno.again,
  EBADF: Errno.badf,
  EBUSY: Errno.busy,
  EEXIST: Errno.exist,
  EFBIG: Errno.fbig,
  EINVAL: Errno.inval,
  EIO: Errno.io,
  EISDIR: Errno.isdir,
  ELOOP: Errno.loop,
  EMFILE: Errno.mfile,
  ENAMETOOLONG: Errno.nametoolong,
  ENFILE: Errno.nfile,
  ENOENT: Errno.noent,
  ENOMEM: Errno.nomem,
  ENOSPC: Errno.nospc,
  ENOSYS: Errno.nosys,
  ENOTDIR: Errno.notdir,
  ENOTEMPTY: Errno.notempty,
  ENOTSUP: Errno.notsup,
  EOPNOTSUPP: Errno.notsup,
  EPERM: Errno.perm,
  EROFS: Errno.rofs,
  ESPIPE: Errno.spipe,
  EXDEV: Errno.xdev,
};

/**
 * The errno for a node system error; undefined for anything else.
 * @param {unknown} error
 * @returns {number | undefined}
 */
export function errnoOf(error) {
  if (!(error instanceof Error) || !('code' in error) || typeof error.code !== 'string') return undefined;
  return byName[error.code] ?? ('syscall' in error && error.syscall ? Errno.io : undefined);
}

/**
 * Runs a call's body and turns a node system error it throws into its errno; anything else thrown
 * is a fault of this host and goes on up.
 * @param {() => number | void} body
 * @returns {number}
 */
export function errnoGuard(body) {
  try {
    return body() ?? Errno.success;
  } catch (error) {
    const errno = errnoOf(error);
    if (errno === undefined) throw error;
    return errno;
  }
}
