// @ts-check
// The process's WASI calls: its arguments and environment, the clocks, random bytes, exit.
import crypto from 'node:crypto';
import { ClockId, Errno } from './wasi_abi.js';

/** @typedef {import('./wasi_host.mjs').WasiHost} WasiHost */

/** Thrown by proc_exit to leave the module; the runner turns it into the process's exit code. */
export class ModuleExit extends Error {
  /** @param {number} code */
  constructor(code) {
    super(`exit ${code}`);
    this.code = code;
  }
}

/**
 * The two calls that hand over a list of NUL-terminated strings: their count and total size, then
 * the strings and a pointer to each.
 * @param {WasiHost} host
 * @param {Buffer[]} list
 */
function stringList(host, list) {
  return {
    /**
     * @param {number} countPointer
     * @param {number} sizePointer
     */
    sizes(countPointer, sizePointer) {
      const view = host.view();
      view.setUint32(countPointer, list.length, true);
      view.setUint32(sizePointer, list.reduce((sum, item) => sum + item.length, 0), true);
      return Errno.success;
    },
    /**
     * @param {number} pointers
     * @param {number} buffer
     */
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
  };
}

/** @param {WasiHost} host */
export function processCalls(host) {
  const args = stringList(host, host.args);
  const env = stringList(host, host.env);
  return {
    args_sizes_get: args.sizes,
    args_get: args.get,
    environ_sizes_get: env.sizes,
    environ_get: env.get,

    /**
     * @param {number} _id
     * @param {number} resultPointer
     */
    clock_res_get(_id, resultPointer) {
      host.view().setBigUint64(resultPointer, 1000n, true);
      return Errno.success;
    },
    /**
     * @param {number} id
     * @param {bigint} _precision
     * @param {number} resultPointer
     */
    clock_time_get(id, _precision, resultPointer) {
      const now = id === ClockId.realtime ? BigInt(Date.now()) * 1000000n : process.hrtime.bigint();
      host.view().setBigUint64(resultPointer, now, true);
      return Errno.success;
    },
    /**
     * @param {number} pointer
     * @param {number} length
     */
    random_get(pointer, length) {
      crypto.randomFillSync(host.bytes(pointer, length));
      return Errno.success;
    },
    /** @param {number} code */
    proc_exit(code) {
      throw new ModuleExit(code);
    },
    sched_yield() {
      return Errno.success;
    },
    /**
     * Only clock subscriptions, which is all a sleep asks for: the module waits for the shortest.
     * @param {number} subscriptions
     * @param {number} events
     * @param {number} count
     * @param {number} resultPointer
     */
    poll_oneoff(subscriptions, events, count, resultPointer) {
      const view = host.view();
      /** @type {bigint | null} */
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
  };
}
