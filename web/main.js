// @ts-check
// The game's host on the page: loads the module, draws each frame's draw list, and passes in
// touches, keys, the screen, sound, storage and the network. No rule of the game is here; the
// module holds them all.
import { showFatal } from './fatal.js';
import { BackButton } from './host/back_button.js';
import { FrameLoop } from './host/frame_loop.js';
import { setHostChecks } from './host/host_check.js';
import { watchNetwork } from './host/network.js';
import { readOptions } from './host/options.js';
import { Painter } from './host/painter.js';
import { watchPointers } from './host/pointer_input.js';
import { loadReactor } from './host/reactor.js';
import { ScreenWatch } from './host/screen.js';
import { Speaker } from './host/speaker.js';
import { askToKeepStorage, siteStorage, watchStorage } from './host/storage.js';
import { exposeTestHook } from './host/test_hook.js';
import { browserSupported } from './support.js';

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

async function start() {
  const options = readOptions(location.search, {
    online: navigator.onLine,
    reducedMotion: matchMedia('(prefers-reduced-motion: reduce)').matches,
  });
  // Under ?test a misuse of the host's parts stops the game at once and says what it was.
  if (options.testQueries) setHostChecks(true);
  const speaker = new Speaker();
  const parts = {
    storage: siteStorage(),
    speaker,
    log: { developer: (/** @type {string} */ line) => console.debug(line), warning: (/** @type {string} */ line) => console.warn(line) },
    clock: () => performance.now(),
  };
  const response = await fetch('twofold.wasm');
  if (!response.ok) throw new Error(`twofold.wasm: HTTP ${response.status}`);
  const [reactor] = await Promise.all([loadReactor(response, parts, stopped), document.fonts.load(FONT)]);

  const canvas = /** @type {HTMLCanvasElement} */ (element('game'));
  const counts = { frames: 0 };
  const painter = new Painter(canvas);
  /** @type {BackButton | null} */
  let back = null;
  let firstFrame = true;
  const loop = new FrameLoop((now) => {
    const result = reactor.frame(now);
    if (!result) return null;
    counts.frames += 1;
    if (result.list) painter.paint(result.list);
    if (result.list && firstFrame) {
      firstFrame = false;
      performance.mark(FIRST_FRAME);
    }
    back?.afterFrame(result.quit);
    return result;
  });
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

  reactor.start(options, screenWatch.current);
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
  watchNetwork(reactor);
  watchStorage(reactor);
  if (options.testQueries) exposeTestHook(reactor, loop, counts, speaker);
  wake();
  askToKeepStorage();
}

if (browserSupported()) start().catch(stopped);
