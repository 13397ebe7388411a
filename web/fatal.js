// @ts-check
// Replaces the game with a short message and a reload button, so a fault in the WebAssembly module
// never leaves a frozen canvas. The details go to the console, not to the player. A classic script,
// so that it can also tell of a module that did not load (support.js). Offline the message says
// that a start with the network repairs the game; Reload has the service worker repair its
// offline copy of the site first, and drops the run kept in the tab (host/run_keeper.js), so that a
// broken run never reloads into itself.
/* exported twofoldShowFatal */
var TWOFOLD_REPAIR_WAIT_MS = 10000;

function twofoldRepairThenReload() {
  try {
    // The tab's storage holds nothing but the kept run.
    sessionStorage.clear();
  } catch (_unreachable) {
    // A tab's storage that cannot be reached keeps no run to reload into.
  }
  var worker = navigator.serviceWorker && navigator.serviceWorker.controller;
  if (!worker || typeof MessageChannel !== 'function') {
    location.reload();
    return;
  }
  var reloading = false;
  var reload = function () {
    if (reloading) return;
    reloading = true;
    location.reload();
  };
  var channel = new MessageChannel();
  channel.port1.onmessage = reload;
  setTimeout(reload, TWOFOLD_REPAIR_WAIT_MS);
  worker.postMessage({ type: 'twofold-repair' }, [channel.port2]);
}

/** @param {string} message */
function twofoldShowFatal(message) {
  console.error('twofold: the game stopped: ' + message);
  if (document.getElementById('fatal')) return;
  var canvas = document.getElementById('game');
  if (canvas) canvas.setAttribute('hidden', '');

  var box = document.createElement('div');
  box.id = 'fatal';
  box.className = 'notice';
  box.setAttribute('role', 'alert');
  var text = document.createElement('p');
  text.textContent = 'Something went wrong and the game stopped.';
  box.appendChild(text);
  if (navigator.onLine === false) {
    var offline = document.createElement('p');
    offline.className = 'offline';
    offline.textContent = 'Start it once with the network on to repair it.';
    box.appendChild(offline);
  }
  var reload = document.createElement('button');
  reload.type = 'button';
  reload.textContent = 'Reload';
  reload.addEventListener('click', twofoldRepairThenReload);
  box.appendChild(reload);
  document.body.appendChild(box);
  reload.focus();
}
