// Only with ?test: what the page's tests may ask of the game. `board()` is the game's board report
// (app/web/board_report.h); `frames()` counts the frames run; `queueUnknownInput()` hands the game
// an input record of no known kind, which the game refuses by stopping (the page then shows its
// fatal message).
export function exposeTestHook(reactor, loop, counts) {
  globalThis.twofoldTest = {
    board: () => reactor.boardReport(),
    frames: () => counts.frames,
    queueUnknownInput() {
      reactor.queue(255);
      loop.wake();
    },
  };
}
