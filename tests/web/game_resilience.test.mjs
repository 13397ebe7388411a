// The game on browsers that lack an API a current one has (removed here from an init script, as
// older engines lack it), and with a file of the site missing: it still draws, plays and sounds,
// or says in one message what it does without.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { withPhone } from './support/browser.mjs';
import { board, near, openGame, pixel, serveGame, sourceColour, tapButton, untilQuiet, whenStarted } from './support/game.mjs';
import { touchScreen } from './support/touch.mjs';

const game = serveGame('old-engines');

const play = (body, initScripts = []) =>
  withPhone(game.browser, game.server.origin, async (phone) => body(phone, await touchScreen(phone)), { initScripts });

// Every fillText of the page, as [text, x, y], in globalThis.textDrawn.
function recordText() {
  const fill = CanvasRenderingContext2D.prototype.fillText;
  globalThis.textDrawn = [];
  CanvasRenderingContext2D.prototype.fillText = function (text, x, y, ...rest) {
    globalThis.textDrawn.push([text, x, y]);
    return fill.call(this, text, x, y, ...rest);
  };
}

// An init script that runs `body(argument)`.
const withArgument = (body, argument) => `(${body})(${JSON.stringify(argument)})`;

// Console lines of one kind the page wrote, collected from the moment this is called.
function consoleLines(page, type) {
  const lines = [];
  page.on('console', (message) => {
    if (message.type() === type) lines.push(message.text());
  });
  return lines;
}

async function menuTextAndOpenBoard(page, touch) {
  await openGame(page, `${game.server.origin}/?seed=5&offline&test`);
  await untilQuiet(page);
  const text = await page.evaluate(() => globalThis.textDrawn);
  await tapButton(page, touch, 'GamePlayer3x4');
  assert.equal((await board(page)).scene, 'Grid3x4', 'a tap reaches the game');
  return text;
}

test('without roundRect the buttons are drawn (our own rounded path), and a tap opens a board', () =>
  play(
    async ({ page }, touch) => {
      await openGame(page, `${game.server.origin}/?seed=5&offline&test`);
      await untilQuiet(page);
      const menu = await board(page);
      const face = sourceColour('assets/theme.h', 'kConfirmButton');
      const [x, y] = menu.buttons.GamePlayer4x4;
      assert.ok(near(await pixel(page, x - 100, y), face), 'the button face is drawn');
      await tapButton(page, touch, 'GamePlayer4x4');
      assert.equal((await board(page)).scene, 'Grid4x4');
    },
    [() => delete CanvasRenderingContext2D.prototype.roundRect],
  ));

test('an error that escapes a frame stops the game with the fatal message', () =>
  play(
    async (phone) => {
      const { page } = phone;
      phone.expectProblem(/the game stopped: .*the canvas refused/);
      await page.goto(`${game.server.origin}/?seed=5&offline&test`);
      await page.waitForSelector('#fatal button');
      assert.equal(await page.isHidden('#game'), true);
      assert.equal(await page.textContent('#fatal p'), 'Something went wrong and the game stopped.');
    },
    [
      () => {
        CanvasRenderingContext2D.prototype.fillText = () => {
          throw new Error('the canvas refused');
        };
      },
    ],
  ));

test('without the font box metrics text is drawn where the font box would put it', async () => {
  const measured = await new Promise((resolve, reject) => {
    play(async ({ page }, touch) => resolve(await menuTextAndOpenBoard(page, touch)), [recordText]).catch(reject);
  });
  await play(
    async ({ page }, touch) => {
      const fallback = await menuTextAndOpenBoard(page, touch);
      assert.ok(measured.length > 3, 'the menu draws text');
      assert.equal(fallback.length, measured.length);
      fallback.forEach(([text, x, y], i) => {
        assert.equal(text, measured[i][0]);
        assert.equal(x, measured[i][1]);
        assert.ok(Number.isFinite(y) && Math.abs(y - measured[i][2]) < 0.75, `"${text}" at y ${y}, with the metrics ${measured[i][2]}`);
      });
    },
    [
      recordText,
      () => {
        delete TextMetrics.prototype.fontBoundingBoxAscent;
        delete TextMetrics.prototype.fontBoundingBoxDescent;
      },
    ],
  );
});

describe('sound that cannot start never keeps a tap from the game', () => {
  test('only the prefixed audio context: taps play and sound', () =>
    play(
      async ({ page }, touch) => {
        await openGame(page, `${game.server.origin}/?seed=5&offline&test`);
        await tapButton(page, touch, 'GamePlayer4x4');
        assert.equal((await board(page)).scene, 'Grid4x4');
        const sound = await page.evaluate(() => globalThis.twofoldTest.sound());
        assert.equal(sound.state, 'running');
        assert.ok(sound.plays >= 1);
      },
      [
        () => {
          globalThis.webkitAudioContext = globalThis.AudioContext;
          delete globalThis.AudioContext;
        },
      ],
    ));

  for (const [name, takeAway] of [
    ['no audio context at all', () => delete globalThis.AudioContext],
    [
      'an audio context whose constructor throws',
      () => {
        globalThis.AudioContext = class {
          constructor() {
            throw new DOMException('blocked by an add-on', 'NotAllowedError');
          }
        };
      },
    ],
  ]) {
    test(`${name}: the game plays silently and says so once`, () =>
      play(
        async ({ page }, touch) => {
          const warnings = consoleLines(page, 'warning');
          await openGame(page, `${game.server.origin}/?seed=5&offline&test`);
          await tapButton(page, touch, 'GamePlayer4x4');
          await tapButton(page, touch, '_SetHome');
          assert.deepEqual((await board(page)).panels, ['home'], 'every tap reached the game');
          assert.equal((await page.evaluate(() => globalThis.twofoldTest.sound())).state, 'unavailable');
          assert.deepEqual(
            warnings.filter((line) => /sound/i.test(line)).map((line) => /the game plays silently/.test(line)),
            [true],
            warnings.join('\n'),
          );
        },
        [takeAway],
      ));
  }

  test('an interrupted audio context (as iOS leaves it after a call) resumes with the next touch', () =>
    play(
      async ({ page }, touch) => {
        await openGame(page, `${game.server.origin}/?seed=5&offline&test`);
        await tapButton(page, touch, 'GamePlayer4x4');
        assert.equal((await page.evaluate(() => globalThis.twofoldTest.sound())).state, 'running');
        await page.evaluate(() => {
          globalThis.audioContexts[0].interrupted = true;
        });
        assert.equal((await page.evaluate(() => globalThis.twofoldTest.sound())).state, 'interrupted');
        await tapButton(page, touch, '_SetHome');
        assert.equal((await page.evaluate(() => globalThis.twofoldTest.sound())).state, 'running');
      },
      [
        () => {
          const Base = globalThis.AudioContext;
          globalThis.audioContexts = [];
          globalThis.AudioContext = class extends Base {
            constructor(...options) {
              super(...options);
              this.interrupted = false;
              globalThis.audioContexts.push(this);
            }
            get state() {
              return this.interrupted ? 'interrupted' : super.state;
            }
            resume() {
              this.interrupted = false;
              return super.resume();
            }
          };
        },
      ],
    ));
});

test("a font that does not load: the game plays in the system's sans-serif and says so once", () =>
  play(async (phone, touch) => {
    const { page } = phone;
    // The browser itself reports the failed preload and font face.
    phone.expectProblem(/console error: Failed to load resource: .*404/);
    const warnings = consoleLines(page, 'warning');
    await page.route('**/font/dejavu-sans-bold.woff2', (route) => route.fulfill({ status: 404, body: 'Not found' }));
    await page.goto(`${game.server.origin}/?seed=5&offline&test`);
    await whenStarted(page);
    await tapButton(page, touch, 'GamePlayer3x3');
    assert.equal((await board(page)).scene, 'Grid3x3');
    assert.deepEqual(
      warnings.filter((line) => /font/i.test(line)).map((line) => /system sans-serif/.test(line)),
      [true],
      warnings.join('\n'),
    );
    assert.equal(await page.$('#fatal'), null);
  }));

describe('the browser is asked to keep the storage only while it does not and the player has not refused', () => {
  const cases = [
    ['kept already', true, 'granted', 0],
    ['not kept, the player refused', false, 'denied', 0],
    ['not kept, never asked', false, 'prompt', 1],
  ];
  for (const [name, persisted, permission, asks] of cases) {
    test(name, () =>
      play(
        async ({ page }) => {
          await openGame(page, `${game.server.origin}/?seed=5&offline&test`);
          await untilQuiet(page);
          assert.equal(await page.evaluate(() => globalThis.persistAsks), asks);
          assert.deepEqual(await page.evaluate(() => Object.keys(localStorage).filter((key) => /persist/i.test(key))), [], 'nothing stored for it');
        },
        [
          withArgument(
            ([persisted, permission]) => {
              globalThis.persistAsks = 0;
              // The blank page a context starts with is no secure context and has no storage manager.
              if (!navigator.storage) return;
              navigator.storage.persisted = async () => persisted;
              navigator.storage.persist = () => {
                globalThis.persistAsks += 1;
                // As Firefox leaves it until the player answers.
                return new Promise(() => {});
              };
              const query = navigator.permissions.query.bind(navigator.permissions);
              navigator.permissions.query = async (descriptor) =>
                descriptor.name === 'persistent-storage' ? { state: permission } : query(descriptor);
            },
            [persisted, permission],
          ),
        ],
      ));
  }
});

test('a module the page policy refuses is reported once, and the game stops with the fatal message', () =>
  play(async (phone) => {
    const { page } = phone;
    phone.expectProblem(/CSP violation: script-src/);
    phone.expectProblem(/the game stopped/);
    const violations = [];
    page.on('console', (message) => /Content Security Policy/.test(message.text()) && violations.push(message.text()));
    await page.route(/\/(\?.*)?$/, async (route) => {
      const response = await route.fetch();
      const html = (await response.text()).replace(" 'wasm-unsafe-eval'", '');
      await route.fulfill({ response, body: html });
    });
    await page.goto(`${game.server.origin}/?seed=5&offline&test`);
    await page.waitForSelector('#fatal button');
    await page.waitForTimeout(300);
    assert.equal(phone.problems().filter((problem) => /CSP violation/.test(problem)).length, 1, phone.problems().join('\n'));
  }));
