// @ts-check
// Runs frames only while something can change: at the display's own rate while the game says a
// frame is wanted now, once after a wait it names (an ad load falling due), and otherwise not at
// all until `wake` (input, a resize) asks for one. `runFrame(now)` returns the frame's result.
// An error out of a frame stops the loop for good and goes to `onError`: thrown from an animation
// frame callback it would only reach the console, and the next frame would throw again.
import { hostCheck } from './host_check.js';
import { Wake } from './page_interface.js';

/** @typedef {{ wake: number, waitMs: number }} FrameWish */

export class FrameLoop {
  /**
   * @param {(now: number) => FrameWish | null | undefined} runFrame
   * @param {(error: unknown) => void} onError
   */
  constructor(runFrame, onError) {
    this.runFrame = runFrame;
    this.onError = onError;
    this.failed = false;
    this.requested = 0;
    /** @type {ReturnType<typeof setTimeout> | 0} */
    this.timer = 0;
    /** @param {number} now */
    this.tick = (now) => this.onFrame(now);
  }

  wake() {
    if (this.failed) return;
    if (this.timer !== 0) {
      clearTimeout(this.timer);
      this.timer = 0;
    }
    if (this.requested === 0) this.requested = requestAnimationFrame(this.tick);
  }

  // Whether a frame is due: false while the game sleeps until input or a wait.
  frameDue() {
    return this.requested !== 0;
  }

  /** @param {number} now */
  onFrame(now) {
    this.requested = 0;
    let result;
    try {
      result = this.runFrame(now);
    } catch (error) {
      this.failed = true;
      this.onError(error);
      return;
    }
    if (!result) return;
    hostCheck(/** @type {number[]} */ (Object.values(Wake)).includes(result.wake), () => `a frame asked to wake ${result.wake}`);
    hostCheck(result.wake !== Wake.AFTER || (Number.isFinite(result.waitMs) && result.waitMs >= 0), () => `a frame asked to wait ${result.waitMs} ms`);
    if (result.wake === Wake.NEXT_FRAME) this.wake();
    else if (result.wake === Wake.AFTER) this.timer = setTimeout(() => this.wake(), result.waitMs);
  }
}
