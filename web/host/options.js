// @ts-check
// How the page starts the game, from its address: ?offline is --offline, ?seed=N is --seed N
// (a whole number from 0 to 2^64 - 1), ?test lets tests ask for the board (on the module's test variant only). Without ?seed the
// seed is random. A browser that is offline at start starts the ad network offline too.
const LARGEST_SEED = (1n << 64n) - 1n;

function randomSeed() {
  const [high, low] = crypto.getRandomValues(new Uint32Array(2));
  return (BigInt(high) << 32n) | BigInt(low);
}

/**
 * @param {string} search the page address's query (`location.search`)
 * @param {{ online: boolean, reducedMotion: boolean }} browser
 * @returns {import('./reactor.js').StartOptions}
 */
export function readOptions(search, { online, reducedMotion }) {
  const query = new URLSearchParams(search);
  let seed = randomSeed();
  if (query.has('seed')) {
    const text = query.get('seed') ?? '';
    if (/^[0-9]{1,20}$/.test(text) && BigInt(text) <= LARGEST_SEED) {
      seed = BigInt(text);
    } else {
      console.warn(`twofold: ?seed=${text} is not a whole number from 0 to ${LARGEST_SEED}; the game plays with a random seed`);
    }
  }
  return { seed, offline: query.has('offline') || !online, reducedMotion, testQueries: query.has('test') };
}
