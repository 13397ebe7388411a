// Runs frames only while something can change: at the display's own rate while the game says a
// frame is wanted now, once after a wait it names (an ad load falling due), and otherwise not at
// all until `wake` (input, a resize) asks for one. `runFrame(now)` returns the frame's result.
// An error out of a frame stops the loop for good and goes to `onError`: thrown from an animation
// frame callback it would only reach the console, and the next frame would throw again.
import { Wake } from './reactor.js';

export class FrameLoop {
  constructor(runFrame, onError) {
    this.runFrame = runFrame;
    this.onError = onError;
    this.failed = false;
    this.requested = 0;
    this.timer = 0;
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
    if (result.wake === Wake.NEXT_FRAME) this.wake();
    else if (result.wake === Wake.AFTER) this.timer = setTimeout(() => this.wake(), result.waitMs);
  }
}
