// The game in WebKit, the engine of every browser on an iPhone: Debian's WebKitGTK played with
// a pointer (WebKitGTK turns touch actions into a mouse), the cases every engine must pass.
import { test } from 'node:test';
import { CORE_CASES } from './support/core_cases.mjs';
import { serveGame } from './support/game.mjs';
import { checkPhone } from './support/problems.mjs';
import { launchWebKit } from './support/webkit.mjs';

const game = serveGame('webkit', { launch: launchWebKit, recorder: true });

for (const [name, play] of CORE_CASES) {
  test(name, { timeout: 120000 }, async () => checkPhone(await game.browser.newPhone(game.server.origin), (phone) => play(phone, game)));
}
