// The painter on a canvas whose 2D context records its calls, painting lists the WebAssembly
// build's writer made: what it clips to, clears, fills and writes, at the backing store's scale.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { Painter } from '../../../web/host/painter.js';
import { sampleList } from '../support/draw_list_samples.mjs';
import { recordingCanvas } from '../support/host_fakes.mjs';

const style = ({ r, g, b, a }) => `rgba(${r}, ${g}, ${b}, ${a / 255})`;

// The calls between the clip and the restore, each drawing call with the fill style it was made in.
function drawing(calls) {
  let fill = null;
  const drawn = [];
  for (const [name, ...args] of calls) {
    if (name === 'set' && args[0] === 'fillStyle') fill = args[1];
    if (['fillRect', 'roundRect', 'fillText'].includes(name)) drawn.push([name, fill, ...args]);
  }
  return drawn;
}

async function painted(name, { width, height, ascent = 12, descent = 4 } = {}) {
  const { sample, list } = await sampleList(name);
  const { canvas, context } = recordingCanvas(width ?? list.width * 3, height ?? list.height * 3, { ascent, descent });
  new Painter(canvas).paint(list);
  // A canvas takes -0 (an edge rounded up from just below 0) as 0.
  const calls = context.calls.map((call) => call.map((value) => (Object.is(value, -0) ? 0 : value)));
  return { sample, list, canvas, calls };
}

describe('painting the whole picture at three backing pixels an output pixel', () => {
  test('clears, then draws every command in order in its colour, scaled to the backing store', async () => {
    const { sample, calls } = await painted('whole');
    const [clear, ...commands] = drawing(calls);
    assert.deepEqual(clear, ['fillRect', style(sample.next.clear), 0, 0, 540 * 3, 960 * 3]);
    const scale = calls.find(([name, a]) => name === 'setTransform' && a === 3);
    assert.deepEqual(scale, ['setTransform', 3, 0, 0, 3, 0, 0], 'the commands are drawn in output pixels');
    const baseline = (12 - 4) / 2;
    assert.deepEqual(commands, [
      ['fillRect', style({ r: 10, g: 20, b: 30, a: 255 }), 20, 30, 200, 100],
      ['roundRect', style({ r: 200, g: 100, b: 50, a: 128 }), 240, 30, 100, 60, 12.5],
      // A radius larger than half the rectangle's side is half the side.
      ['roundRect', style({ r: 1, g: 2, b: 3, a: 4 }), 360, 30, 40, 20, 10],
      ['fillText', style({ r: 255, g: 255, b: 255, a: 255 }), '2048', 270, 400 + baseline],
      ['fillText', style({ r: 119, g: 110, b: 101, a: 255 }), 'Best', 40.5, 600.25 + baseline],
      ['fillText', style({ r: 0, g: 0, b: 0, a: 255 }), 'Score \u00d72 \u20ac', 500, 600 + baseline],
      ['fillText', style({ r: 9, g: 8, b: 7, a: 255 }), '2048', 270, 700 + baseline],
      ['fillText', style({ r: 0, g: 0, b: 0, a: 255 }), '', 100, 800 + baseline],
    ]);
  });

  test('each text in its alignment and size, the font set only when the size changes', async () => {
    const { calls } = await painted('whole');
    const textState = calls.filter(([name, property]) => name === 'set' && (property === 'font' || property === 'textAlign')).map(([, property, value]) => `${property}=${value}`);
    assert.deepEqual(textState, [
      'font=700 48px "Twofold Sans", sans-serif', 'textAlign=center',
      'font=700 24px "Twofold Sans", sans-serif', 'textAlign=left',
      'textAlign=right',
      'font=700 32px "Twofold Sans", sans-serif', 'textAlign=center',
      'font=700 20px "Twofold Sans", sans-serif', 'textAlign=center',
    ]);
  });

  test('the picture is clipped to the list\'s area and the context left as it was found', async () => {
    const { calls } = await painted('whole');
    const names = calls.map(([name]) => name);
    assert.equal(names[0], 'save');
    assert.equal(names.at(-1), 'restore');
    assert.deepEqual(calls.find(([name]) => name === 'rect'), ['rect', 0, 0, 540 * 3, 960 * 3]);
    assert.ok(names.indexOf('clip') < names.indexOf('fillRect'), 'clipped before anything is drawn');
  });

  test('a picture covered by an opaque rectangle is not cleared first', async () => {
    const { calls } = await painted('covered');
    const [first] = drawing(calls);
    assert.deepEqual(first, ['fillRect', style({ r: 30, g: 60, b: 90, a: 255 }), 0, 0, 100, 50]);
  });
});

describe('painting a change', () => {
  test('at any scale the clip holds only whole backing pixels inside the area, and every one of them', async () => {
    for (const [width, height] of [[540, 960], [1000, 1778], [1170, 2532], [810, 1440]]) {
      const { list, calls } = await painted('one-rect-recoloured', { width, height });
      const [, x0, y0, w, h] = calls.find(([name]) => name === 'rect');
      const [sx, sy] = [width / list.width, height / list.height];
      const { x, y, w: aw, h: ah } = list.area;
      const slack = 1e-3;
      assert.ok(Number.isInteger(x0) && Number.isInteger(y0) && Number.isInteger(w) && Number.isInteger(h), `${width}x${height}: whole pixels`);
      assert.ok(x0 >= x * sx - slack && y0 >= y * sy - slack && x0 + w <= (x + aw) * sx + slack && y0 + h <= (y + ah) * sy + slack, `${width}x${height}: inside the area`);
      assert.ok(x0 < x * sx + 1 && y0 < y * sy + 1 && x0 + w > (x + aw) * sx - 1 && y0 + h > (y + ah) * sy - 1, `${width}x${height}: every whole pixel of the area`);
    }
  });

  test('only the changed rectangle is drawn, in its new colour', async () => {
    const { calls } = await painted('one-rect-recoloured');
    const [clear, ...commands] = drawing(calls);
    assert.equal(clear[0], 'fillRect', 'the area is cleared first');
    assert.deepEqual(commands, [['fillRect', style({ r: 90, g: 180, b: 45, a: 255 }), 20, 30, 200, 100]]);
  });

  test('an unchanged picture is not touched at all', async () => {
    const { calls } = await painted('unchanged');
    assert.deepEqual(calls, []);
  });
});

test('the canvas is asked for an opaque 2D context', () => {
  const { canvas } = recordingCanvas(10, 10);
  new Painter(canvas);
  assert.deepEqual(canvas.contextOptions, { alpha: false });
});
