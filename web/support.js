// @ts-check
// Whether this browser can run the game, checked before any module loads. A classic script in
// the oldest JavaScript, so an engine too old for the game's modules still runs it and says in
// one sentence why nothing plays instead of showing a blank page. The host starts only when
// `twofoldSupported` is true, and calls `twofoldStarted()` once it runs. A module that does not
// parse is an engine too old for it: the same sentence. A file of the game that does not load at
// all gets the fatal message (fatal.js), whose Reload repairs the offline copy.
/* exported twofoldSupported, twofoldStarted */
var twofoldHostRan = false;

function twofoldStarted() {
  twofoldHostRan = true;
}

function twofoldSayUnsupported() {
  var canvas = document.getElementById('game');
  if (canvas) canvas.setAttribute('hidden', '');
  var notice = document.getElementById('unsupported');
  if (notice) notice.removeAttribute('hidden');
}

// Every API the page cannot do without.
function twofoldCheckSupport() {
  var needs = [
    function () {
      return typeof WebAssembly === 'object' && typeof WebAssembly.instantiate === 'function';
    },
    function () {
      // A scratch canvas: asking the game's own canvas for a context would fix its attributes
      // before the host chooses them.
      var probe = document.createElement('canvas');
      return typeof probe.getContext === 'function' && probe.getContext('2d') !== null;
    },
    function () {
      return 'noModule' in document.createElement('script');
    },
    function () {
      return typeof BigInt === 'function' && typeof window.DataView.prototype.setBigUint64 === 'function';
    },
    function () {
      return typeof TextDecoder === 'function' && typeof TextEncoder === 'function';
    },
    function () {
      return typeof PointerEvent === 'function' && typeof ResizeObserver === 'function';
    },
    function () {
      return typeof requestAnimationFrame === 'function' && typeof matchMedia === 'function';
    },
    function () {
      return typeof crypto === 'object' && typeof crypto.getRandomValues === 'function';
    },
    function () {
      return typeof URLSearchParams === 'function' && typeof Promise === 'function';
    },
  ];
  for (var i = 0; i < needs.length; i += 1) {
    try {
      if (needs[i]() !== true) return false;
    } catch (_error) {
      return false;
    }
  }
  return true;
}

var twofoldSupported = twofoldCheckSupport();
if (!twofoldSupported) twofoldSayUnsupported();

// What fails before the host runs; after that, the host reports its own faults.
window.addEventListener(
  'error',
  function (event) {
    if (!twofoldSupported || twofoldHostRan) return;
    var target = /** @type {any} */ (event.target);
    if (target && target.tagName === 'SCRIPT') {
      twofoldShowFatal('a file of the game did not load: ' + target.src);
    } else if (event.error instanceof SyntaxError) {
      twofoldHostRan = true;
      console.warn("twofold: this browser cannot read the game's scripts: " + event.message);
      twofoldSayUnsupported();
    }
  },
  true
);
