// @ts-check
// Whether this browser can run the game. When it cannot, the page says so in one sentence instead
// of failing halfway; the host calls this before starting anything.
export function browserSupported() {
  // A scratch canvas: asking the game's own canvas for a context would fix its attributes before
  // the host chooses them.
  const probe = document.createElement('canvas');
  const supported =
    typeof WebAssembly === 'object' &&
    typeof WebAssembly.instantiate === 'function' &&
    typeof probe.getContext === 'function' &&
    probe.getContext('2d') !== null;
  if (!supported) {
    document.getElementById('game')?.setAttribute('hidden', '');
    document.getElementById('unsupported')?.removeAttribute('hidden');
  }
  return supported;
}
