// The game in Gecko, the engine of Firefox for Android: Debian's Firefox ESR played with touches,
// the cases every engine must pass.
import { test } from 'node:test';
import { CORE_CASES } from './support/core_cases.mjs';
import { serveGame } from './support/game.mjs';
import { launchGecko, openGeckoPhone } from './support/gecko.mjs';
import { checkPhone } from './support/problems.mjs';

const game = serveGame('gecko', { launch: launchGecko, recorder: true });

for (const [name, play] of CORE_CASES) {
  test(name, { timeout: 120000 }, async () => checkPhone(await openGeckoPhone(game.browser, game.server.origin), (phone) => play(phone, game)));
}
