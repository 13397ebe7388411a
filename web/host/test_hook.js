// @ts-check
// Only with ?test: what the page's tests may ask of the game. `board()` is the game's board report
// (tests/app/web/board_report.h); `frames()` counts the frames run and `frameDue()` says whether
// the next one is asked for; `sound()` is the state of the sound channel ('none' before the first
// touch, 'unavailable' when it could not start, else the audio context's) and the clips it has
// played; `faces(on)` turns the painter's face cache on or off, `faceCopies()` counts the faces it
// copied, and `redraw()` paints the whole picture again; `queueUnknownInput()` hands the game an
// input record of no known kind, which the game refuses by stopping (the page then shows its fatal
// message).
/**
 * @param {import('./reactor.js').Reactor} reactor
 * @param {import('./frame_loop.js').FrameLoop} loop
 * @param {{ frames: number }} counts
 * @param {import('./speaker.js').Speaker} speaker
 * @param {import('./painter.js').Painter} painter
 */
export function exposeTestHook(reactor, loop, counts, speaker, painter) {
  /** @type {any} */ (globalThis).twofoldTest = {
    board: () => reactor.boardReport(),
    frames: () => counts.frames,
    frameDue: () => loop.frameDue(),
    sound: () => ({ state: speaker.unavailable ? 'unavailable' : (speaker.context?.state ?? 'none'), plays: speaker.plays, muted: speaker.muted }),
    faces: (/** @type {boolean} */ on) => painter.faces.enable(on),
    faceCopies: () => painter.faces.copies,
    redraw() {
      reactor.redraw();
      loop.wake();
    },
    queueUnknownInput() {
      reactor.queue(255);
      loop.wake();
    },
  };
}
