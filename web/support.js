// Whether this browser can run the game, checked before any module loads. A classic script in
// the oldest JavaScript, so an engine too old for the game's modules still runs it and says in
// one sentence why nothing plays instead of showing a blank page. The host starts only when
// `twofoldSupported` is true. A module that does not parse is an engine too old for it: the same
// sentence. A file of the game that does not load at all gets the fatal message, whose Reload
// repairs the offline copy.
(function () {
  function has2dCanvas() {
    // A scratch canvas: asking the game's own canvas for a context would fix its attributes
    // before the host chooses them.
    var probe = document.createElement('canvas');
    return typeof probe.getContext === 'function' && probe.getContext('2d') !== null;
  }

  var needs = [
    function () { return typeof WebAssembly === 'object' && typeof WebAssembly.instantiate === 'function'; },
    has2dCanvas,
    function () { return 'noModule' in document.createElement('script'); },
    function () { return typeof BigInt === 'function' && typeof DataView.prototype.setBigUint64 === 'function'; },
    function () { return typeof TextDecoder === 'function' && typeof TextEncoder === 'function'; },
    function () { return typeof PointerEvent === 'function'; },
    function () { return typeof ResizeObserver === 'function'; },
    function () { return typeof requestAnimationFrame === 'function' && typeof matchMedia === 'function'; },
    function () { return typeof crypto === 'object' && typeof crypto.getRandomValues === 'function'; },
    function () { return typeof URLSearchParams === 'function' && typeof Promise === 'function'; },
  ];

  var started = false;
  function say() {
    var canvas = document.getElementById('game');
    if (canvas) canvas.setAttribute('hidden', '');
    var notice = document.getElementById('unsupported');
    if (notice) notice.removeAttribute('hidden');
  }

  var supported = true;
  for (var i = 0; i < needs.length && supported; i += 1) {
    try {
      supported = needs[i]() === true;
    } catch (error) {
      supported = false;
    }
  }
  window.twofoldSupported = supported;
  if (!supported) {
    say();
    return;
  }

  // The host tells when it has started; what fails after that is its own to report.
  window.twofoldStarted = function () {
    started = true;
  };
  window.addEventListener(
    'error',
    function (event) {
      if (started) return;
      var target = event.target;
      if (target && target.tagName === 'SCRIPT') {
        window.twofoldShowFatal('a file of the game did not load: ' + target.src);
      } else if (event.error instanceof SyntaxError) {
        started = true;
        console.warn('twofold: this browser cannot read the game\'s scripts: ' + event.message);
        say();
      }
    },
    true,
  );
})();
