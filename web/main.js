// @ts-check
// The game's host on the page: loads the module, draws each frame's draw list, and passes in
// touches, keys, the screen, sound, storage and the network, and keeps the run in the tab. No rule
// of the game is here; the module holds them all.
import { AccessLayer } from './host/access_layer.js';
import { BackButton } from './host/back_button.js';
import { deviceBuzz } from './host/buzz.js';
import { FrameLoop } from './host/frame_loop.js';
import { setHostChecks } from './host/host_check.js';
import { watchKeys } from './host/keyboard.js';
import { watchNetwork } from './host/network.js';
import { readOptions } from './host/options.js';
import { Painter } from './host/painter.js';
import { watchPointers } from './host/pointer_input.js';
import { loadReactor, RunStart } from './host/reactor.js';
import { keepRunWhenLeaving, runAddress, RunKeeper } from './host/run_keeper.js';
import { ScreenWatch } from './host/screen.js';
import { Speaker } from './host/speaker.js';
import { askToKeepStorage, siteStorage, watchStorage } from './host/storage.js';
import { exposeTestHook } from './host/test_hook.js';
import { gameModule } from './module_start.js';

// fatal.js and support.js are classic scripts that run before this module.
const showFatal = twofoldShowFatal;

const FONT = '700 16px "Twofold Sans"';
const FIRST_FRAME = 'twofold-first-frame';

/** @param {unknown} error */
function stopped(error) {
  if (error instanceof WebAssembly.RuntimeError) showFatal(`the game's module trapped: ${error.message}`);
  else showFatal(error instanceof Error ? error.message : String(error));
}

/**
 * @param {string} id
 * @returns {HTMLElement}
 */
function element(id) {
  const found = document.getElementById(id);
  if (!found) throw new Error(`the page has no #${id}`);
  return found;
}

// The game's font, or the system's sans-serif (the painter names it second) when it cannot load:
// a missing font is no reason to stop the game.
async function loadFont() {
  /** @type {FontFace[]} */
  let faces = [];
  try {
    faces = await document.fonts.load(FONT);
  } catch {
    // Reported below, as a font that loaded nothing.
  }
  if (faces.length === 0 || faces.some((face) => face.status === 'error')) {
    console.warn("twofold: the game's font did not load; the game plays in the system sans-serif");
  }
}

async function start() {
  const options = readOptions(location.search, {
    online: navigator.onLine,
    reducedMotion: matchMedia('(prefers-reduced-motion: reduce)').matches,
  });
  const darkScheme = matchMedia('(prefers-color-scheme: dark)');
  const speaker = new Speaker();
  const log = { developer: (/** @type {string} */ line) => console.debug(line), warning: (/** @type {string} */ line) => console.warn(line) };
  const parts = { storage: siteStorage(), speaker, log, clock: () => performance.now(), buzz: deviceBuzz(navigator) };
  const keeper = new RunKeeper(() => sessionStorage, runAddress(location.search), log);
  /** @param {unknown} error */
  const trapped = (error) => {
    // A run the module trapped in is not one to reload into.
    keeper.stop();
    stopped(error);
  };
  if (!gameModule) throw new Error('this browser has no WebAssembly');
  const [reactor] = await Promise.all([gameModule.then((module) => loadReactor(module, parts, trapped)), loadFont()]);
  // Under ?test on the module's test variant a misuse of the host's parts stops the game at once
  // and says what it was; the player's module ignores ?test, so nothing in the address can.
  const testing = options.testQueries && reactor.testVariant;
  if (testing) setHostChecks(true);

  const canvas = /** @type {HTMLCanvasElement} */ (element('game'));
  const counts = { frames: 0 };
  const painter = new Painter(canvas);
  /** @type {BackButton | null} */
  let back = null;
  /** @type {AccessLayer | null} */
  let access = null;
  let firstFrame = true;
  const loop = new FrameLoop((now) => {
    const result = reactor.frame(now);
    if (!result) return null;
    counts.frames += 1;
    if (result.list) painter.paint(result.list);
    if (result.access) access?.apply(result.access);
    if (result.list && firstFrame) {
      firstFrame = false;
      performance.mark(FIRST_FRAME);
    }
    back?.afterFrame(result.quit);
    // Kept once the frame is drawn, so keeping it delays no picture.
    if (result.settled) keeper.keep(reactor.runSnapshot());
    return result;
  }, stopped);
  const wake = () => loop.wake();
  const screenWatch = new ScreenWatch(canvas, element('safe-area'), (screen) => {
    reactor.resize(screen);
    wake();
  });
  canvas.addEventListener('contextlost', () => reactor.redraw());
  canvas.addEventListener('contextrestored', () => {
    reactor.redraw();
    wake();
  });

  if (reactor.start({ ...options, dark: darkScheme.matches }, screenWatch.current, keeper.take()) === RunStart.REFUSED) keeper.forget();
  keepRunWhenLeaving(keeper, reactor);
  // The system's colour scheme changes the game's colours at once, mid-game as well.
  darkScheme.addEventListener('change', () => {
    reactor.setTheme(darkScheme.matches);
    wake();
  });
  access = new AccessLayer({
    layer: element('controls'),
    said: element('said'),
    readOut: element('board-text'),
    reactor,
    wake,
    origin: () => screenWatch.current,
  });
  const backButton = new BackButton({ reactor, wake });
  back = backButton;
  watchPointers(canvas, {
    reactor,
    screenWatch,
    wake,
    onActivation: () => {
      speaker.unlock();
      backButton.activated();
    },
  });
  window.addEventListener('keydown', () => speaker.unlock());
  watchKeys(window, {
    reactor,
    wake: () => {
      backButton.activated();
      wake();
    },
    onButton: () => access?.engaged ?? false,
  });
  watchNetwork(reactor);
  watchStorage(reactor);
  // Only the test variant of the module has a hook to install.
  if (testing) exposeTestHook(reactor, loop, counts, speaker, painter);
  wake();
  askToKeepStorage();
}

if (twofoldSupported) {
  twofoldStarted();
  start().catch(stopped);
}
