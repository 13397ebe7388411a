// @ts-check
// Replaces the game with a short message and a reload button, so a fault in the WebAssembly module
// never leaves a frozen canvas. The details go to the console, not to the player.
/** @param {string} message */
export function showFatal(message) {
  console.error(`twofold: the game stopped: ${message}`);
  if (document.getElementById('fatal')) return;
  document.getElementById('game')?.setAttribute('hidden', '');

  const box = document.createElement('div');
  box.id = 'fatal';
  box.className = 'notice';
  box.setAttribute('role', 'alert');
  const text = document.createElement('p');
  text.textContent = 'Something went wrong and the game stopped.';
  const reload = document.createElement('button');
  reload.type = 'button';
  reload.textContent = 'Reload';
  reload.addEventListener('click', () => location.reload());
  box.append(text, reload);
  document.body.append(box);
  reload.focus();
}
