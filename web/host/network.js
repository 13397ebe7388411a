// @ts-check
// Going offline or online tells the stand-in ad network, which then fails or serves the loads
// asked for from then on.
/** @param {import('./reactor.js').Reactor} reactor */
export function watchNetwork(reactor) {
  window.addEventListener('online', () => reactor.setOnline(true));
  window.addEventListener('offline', () => reactor.setOnline(false));
}
