// @ts-check
// Checks of the host's own use of its parts and of the module's interface: an argument of the
// wrong kind, a call before its part is ready, a draw list that disagrees with the reader's layout.
// They are on in node (the host's tests) and on a page opened with ?test on the module's test
// variant, where a misuse throws at once and says what was wrong; on a player's page (and against
// the player's module, which ignores ?test) they do nothing, so no check ever stops a game.

export class HostMisuse extends Error {
  /** @param {string} message */
  constructor(message) {
    super(message);
    this.name = 'HostMisuse';
  }
}

let active = typeof globalThis.process?.versions?.node === 'string';

/** @param {boolean} on */
export function setHostChecks(on) {
  active = on;
}

export function hostChecksOn() {
  return active;
}

/**
 * Throws HostMisuse when the checks are on and `holds` is false.
 * @param {boolean} holds
 * @param {() => string} message made only when the check fails
 */
export function hostCheck(holds, message) {
  if (active && !holds) throw new HostMisuse(message());
}

/**
 * @param {unknown} value
 * @returns {value is number}
 */
export function isFiniteNumber(value) {
  return typeof value === 'number' && Number.isFinite(value);
}
