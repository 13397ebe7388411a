// @ts-check
// Runs only in browsers that cannot load JavaScript modules, so they say why nothing plays.
(function () {
  var notice = document.getElementById('unsupported');
  if (notice) notice.removeAttribute('hidden');
  var canvas = document.getElementById('game');
  if (canvas) canvas.setAttribute('hidden', '');
})();
