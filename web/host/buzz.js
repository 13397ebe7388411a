// @ts-check
// The device's buzz for the module's `buzz` import: navigator.vibrate where the browser has it
// (phones' browsers mostly; not every one), nothing where it has not.
/**
 * @param {{ vibrate?: unknown }} navigatorLike the page's navigator
 * @returns {((milliseconds: number) => void) | undefined}
 */
export function deviceBuzz(navigatorLike) {
  const vibrate = navigatorLike.vibrate;
  if (typeof vibrate !== 'function') return undefined;
  // The browser may refuse (no touch yet, a hidden page, vibration turned off): no fault of ours.
  return (milliseconds) => {
    vibrate.call(navigatorLike, milliseconds);
  };
}
