// @ts-check
// Escape on a keyboard and the phone's Back button, which act alike: the game decides what they
// do (close an interstitial, open a board's home panel, quit from the menu). Back reaches the page
// through one guard entry in the history, pushed once the player has touched the page (an entry
// pushed before is one the browser may skip) and again after each Back. When the game quits, the
// page leaves as a browser would: back past the guard.
import { InputKind as Input } from './page_interface.js';

const GUARD = 'twofold-guard';

/** @typedef {import('./reactor.js').Reactor} Reactor */

export class BackButton {
  /** @param {{ reactor: Reactor, wake: () => void }} parts */
  constructor({ reactor, wake }) {
    this.reactor = reactor;
    this.wake = wake;
    this.guarded = history.state?.[GUARD] === true;
    this.backPending = false;
    this.leaving = false;
    window.addEventListener('keydown', (event) => {
      if (event.key !== 'Escape' || event.repeat) return;
      this.activated();
      reactor.queue(Input.ESCAPE);
      wake();
    });
    window.addEventListener('popstate', () => this.onPopState());
    window.addEventListener('pageshow', () => {
      this.guarded = history.state?.[GUARD] === true;
      this.leaving = false;
    });
  }

  // The player touched the page or pressed a key.
  activated() {
    if (!this.guarded && !this.leaving) this.pushGuard();
  }

  pushGuard() {
    history.pushState({ [GUARD]: true }, '');
    this.guarded = true;
  }

  onPopState() {
    this.guarded = history.state?.[GUARD] === true;
    if (this.leaving || this.guarded) return;
    this.backPending = true;
    this.reactor.queue(Input.BACK);
    this.wake();
  }

  /**
   * After every frame: whether the game quit in it.
   * @param {boolean} quit
   */
  afterFrame(quit) {
    if (quit) {
      this.leaving = true;
      this.backPending = false;
      history.go(this.guarded ? -2 : -1);
      // Still here a moment later: this page is the first in its history, so there is nowhere to
      // go back to; Back works as before.
      setTimeout(() => {
        this.leaving = false;
      }, 1000);
      return;
    }
    if (this.backPending) {
      this.backPending = false;
      this.pushGuard();
    }
  }
}
