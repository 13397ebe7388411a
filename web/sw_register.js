// @ts-check
// Registers the service worker that keeps the site for offline play. Browsers allow workers only
// in a secure context (HTTPS or loopback); elsewhere the game plays without offline play.
function register() {
  navigator.serviceWorker.register('sw.js').catch((error) => {
    console.warn(`twofold: offline play is unavailable: ${error.message}`);
  });
}

if (window.isSecureContext && 'serviceWorker' in navigator) {
  // After the page has loaded, so caching the site never competes with the first start.
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
}
