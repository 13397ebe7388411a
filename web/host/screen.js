// @ts-check
// The screen as the game sees it: the canvas's size in CSS pixels, the device pixels per CSS
// pixel, and the safe-area insets (the computed padding of #safe-area). The canvas's backing
// store follows at CSS size times the density; `onChange` hears of every change, after the
// backing store (and so the picture) has been reset.
/** @typedef {import('./reactor.js').Screen} Screen */

export class ScreenWatch {
  /**
   * @param {HTMLCanvasElement} canvas
   * @param {HTMLElement} safeArea
   * @param {(screen: Screen) => void} onChange
   */
  constructor(canvas, safeArea, onChange) {
    this.canvas = canvas;
    this.safeArea = safeArea;
    this.onChange = onChange;
    this.current = this.measure();
    this.applyBackingStore();
    const check = () => this.check();
    window.addEventListener('resize', check);
    screen.orientation?.addEventListener('change', check);
    new ResizeObserver(check).observe(canvas);
    this.watchDensity();
  }

  /** @returns {Screen} */
  measure() {
    const box = this.canvas.getBoundingClientRect();
    const padding = getComputedStyle(this.safeArea);
    /** @param {'Top' | 'Right' | 'Bottom' | 'Left'} side */
    const inset = (side) => parseFloat(padding[`padding${side}`]) || 0;
    return {
      width: box.width,
      height: box.height,
      left: box.left,
      top: box.top,
      density: window.devicePixelRatio || 1,
      insets: { top: inset('Top'), right: inset('Right'), bottom: inset('Bottom'), left: inset('Left') },
    };
  }

  // A density change (another monitor, a zoom) fires no resize on some browsers: a media query
  // for the present density tells, and is made anew for each density.
  watchDensity() {
    const query = matchMedia(`(resolution: ${this.current.density}dppx)`);
    query.addEventListener('change', () => {
      this.check();
      this.watchDensity();
    }, { once: true });
  }

  applyBackingStore() {
    const { width, height, density } = this.current;
    this.canvas.width = Math.max(1, Math.round(width * density));
    this.canvas.height = Math.max(1, Math.round(height * density));
  }

  check() {
    const next = this.measure();
    if (JSON.stringify(next) === JSON.stringify(this.current)) return;
    this.current = next;
    this.applyBackingStore();
    this.onChange(next);
  }
}
