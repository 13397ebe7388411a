// Plain W3C WebDriver over HTTP, as much of it as the browser tests use: a session, navigation,
// Execute Script and pointer actions. `DriverPage` gives a session the calls of a test page that
// tests/web/support/game.mjs makes (goto, evaluate, waitForFunction, viewportSize, ...).
import http from 'node:http';

function request(method, url, body) {
  const data = body === undefined ? undefined : JSON.stringify(body);
  const headers = data === undefined ? {} : { 'content-type': 'application/json; charset=utf-8', 'content-length': Buffer.byteLength(data) };
  return new Promise((resolve, reject) => {
    const sent = http.request(url, { method, headers }, (response) => {
      let text = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => {
        text += chunk;
      });
      response.on('end', () => {
        try {
          resolve({ status: response.statusCode, value: JSON.parse(text || '{"value":null}').value });
        } catch {
          reject(new Error(`${method} ${url}: HTTP ${response.statusCode}, not JSON: ${text.slice(0, 200)}`));
        }
      });
    });
    sent.on('error', reject);
    if (data !== undefined) sent.write(data);
    sent.end();
  });
}

async function command(method, url, body) {
  const { status, value } = await request(method, url, body);
  if (status !== 200) throw new Error(`WebDriver ${method} ${new URL(url).pathname}: ${value?.error ?? status}: ${value?.message ?? ''}`);
  return value;
}

// Waits until a driver listens at `base`, for `timeout` ms.
export async function whenListening(base, timeout = 10000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    try {
      if ((await request('GET', `${base}/status`)).status === 200) return;
    } catch {
      // Not listening yet.
    }
    if (Date.now() > deadline) throw new Error(`no WebDriver answered at ${base} within ${timeout} ms`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

export async function newSession(base, capabilities) {
  const { sessionId } = await command('POST', `${base}/session`, { capabilities: { alwaysMatch: capabilities } });
  const root = `${base}/session/${sessionId}`;
  return {
    send: (method, path, body) => command(method, `${root}${path}`, body),
    close: () => command('DELETE', root),
  };
}

// A finger on the screen as WebDriver pointer actions, in CSS pixels of the viewport.
export function actionTouch(session, pointerType = 'touch') {
  const perform = (actions) => session.send('POST', '/actions', { actions: [{ type: 'pointer', id: 'finger', parameters: { pointerType }, actions }] });
  const move = ({ x, y }, duration = 0) => ({ type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y), duration });
  return {
    tap: (x, y) => perform([move({ x, y }), { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]),
    // A straight stroke from `from` to `to` in `steps` moves of one frame each.
    swipe(from, to, { steps = 8 } = {}) {
      const moves = [];
      for (let step = 1; step <= steps; step += 1) {
        const t = step / steps;
        moves.push(move({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }, 16));
      }
      return perform([move(from), { type: 'pointerDown', button: 0 }, ...moves, { type: 'pointerUp', button: 0 }]);
    },
  };
}

// The page of a session. `beforeLeaving` runs before each navigation away from the document (the
// engine's tests read what the page recorded there before it is gone).
export class DriverPage {
  constructor(session, { beforeLeaving = async () => {} } = {}) {
    this.session = session;
    this.beforeLeaving = beforeLeaving;
    this.viewport = null;
  }

  // Runs `fn(arg)` in the page and returns its JSON value (a promise is awaited).
  evaluate(fn, arg) {
    return this.session.send('POST', '/execute/sync', { script: `return (${fn}).apply(null, arguments);`, args: arg === undefined ? [] : [arg] });
  }

  async waitForFunction(fn, arg, { timeout = 30000 } = {}) {
    const deadline = Date.now() + timeout;
    const check = `(...args) => Boolean((${fn})(...args))`;
    while (!(await this.evaluate(check, arg))) {
      if (Date.now() > deadline) throw new Error(`waited ${timeout} ms for ${fn}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  // As the page measured it the last time it was opened.
  viewportSize() {
    return this.viewport;
  }

  async measure() {
    this.viewport = await this.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  }

  async goto(url) {
    await this.beforeLeaving();
    await this.session.send('POST', '/url', { url });
    await this.measure();
  }

  async reload() {
    await this.beforeLeaving();
    await this.session.send('POST', '/refresh', {});
  }

  // The browser's Back: leaves the document only when the page has no entry of its own to go to.
  async goBack() {
    await this.beforeLeaving();
    await this.session.send('POST', '/back', {});
  }

  url() {
    return this.session.send('GET', '/url');
  }
}
