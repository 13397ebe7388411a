// Small reads of the page under test.
export const CSP =
  "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; object-src 'none'; base-uri 'none'; form-action 'none'";

// Opens `url` and waits until the stand-in host has drawn its first frame.
export async function openStandIn(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => globalThis.standInHost?.firstFrame === true);
}

export function pointerLog(page) {
  return page.evaluate(() => globalThis.standInHost.pointer);
}
