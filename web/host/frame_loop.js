// Runs frames only while something can change: at the display's own rate while the game says a
// frame is wanted now, once after a wait it names (an ad load falling due), and otherwise not at
// all until `wake` (input, a resize) asks for one. `runFrame(now)` returns the frame's result.
import { Wake } from './reactor.js';

export class FrameLoop {
  constructor(runFrame) {
    this.runFrame = runFrame;
    this.requested = 0;
    this.timer = 0;
    this.tick = (now) => this.onFrame(now);
  }

  wake() {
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

  onFrame(now) {
    this.requested = 0;
    const result = this.runFrame(now);
    if (!result) return;
    if (result.wake === Wake.NEXT_FRAME) this.wake();
    else if (result.wake === Wake.AFTER) this.timer = setTimeout(() => this.wake(), result.waitMs);
  }
}
