// The page's draw-list reader against lists the WebAssembly build's writer made of known frames,
// read in place at an offset in a memory as the page reads them; and the checks that catch a list
// that disagrees with the reader's layout.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { isDeepStrictEqual } from 'node:util';
import { Change, DrawList } from '../../../web/host/draw_list.js';
import { HostMisuse, setHostChecks } from '../../../web/host/host_check.js';
import { packed, sampleList } from '../support/draw_list_samples.mjs';

// A command of the written frame as the reader gives it: floats as 32-bit floats.
function expected(command) {
  const colour = packed(command.colour);
  if (command.kind === 'rect') {
    return { kind: 'rect', x: Math.fround(command.x), y: Math.fround(command.y), w: Math.fround(command.w), h: Math.fround(command.h), radius: Math.fround(command.radius), colour };
  }
  return { kind: 'text', x: Math.fround(command.x), y: Math.fround(command.y), size: command.size, text: command.text, align: command.align, colour };
}

describe('a list of the whole picture', () => {
  test('holds the frame: its size, clear colour and every command in drawing order', async () => {
    const { sample, list } = await sampleList('whole');
    assert.equal(list.change, Change.EVERYTHING);
    assert.deepEqual([list.width, list.height], [sample.next.width, sample.next.height]);
    assert.equal(list.clearColour, packed(sample.next.clear));
    assert.deepEqual(list.area, { x: 0, y: 0, w: sample.next.width, h: sample.next.height });
    assert.equal(list.clearFirst, true, 'no opaque rectangle covers the picture');
    assert.deepEqual([...list.commands()], sample.next.commands.map(expected));
  });

  test('texts of several bytes a character, the same text twice and an empty text read back whole', async () => {
    const { list } = await sampleList('whole');
    const texts = [...list.commands()].filter((command) => command.kind === 'text').map((command) => command.text);
    assert.deepEqual(texts, ['2048', 'Best', 'Score \u00d72 \u20ac', '2048', '']);
  });

  test('a picture an opaque rectangle covers is not cleared first', async () => {
    const { list } = await sampleList('covered');
    assert.equal(list.change, Change.EVERYTHING);
    assert.equal(list.clearFirst, false);
  });

  test('a picture of nothing is only its clear colour', async () => {
    const { sample, list } = await sampleList('empty');
    assert.equal(list.change, Change.EVERYTHING);
    assert.equal(list.count, 0);
    assert.equal(list.clearFirst, true);
    assert.equal(list.clearColour, packed(sample.next.clear));
  });
});

describe('a list of a change', () => {
  test('one recoloured rectangle: an area of whole pixels around it, inside the picture, with its new colour', async () => {
    const { sample, list } = await sampleList('one-rect-recoloured');
    assert.equal(list.change, Change.AREA);
    const changed = sample.next.commands[0];
    const { x, y, w, h } = list.area;
    for (const edge of [x, y, w, h]) assert.ok(Number.isInteger(edge), `area ${JSON.stringify(list.area)} is in whole pixels`);
    assert.ok(x <= changed.x && y <= changed.y && x + w >= changed.x + changed.w && y + h >= changed.y + changed.h, 'the area covers the change');
    assert.ok(x >= 0 && y >= 0 && x + w <= list.width && y + h <= list.height, 'the area lies inside the picture');
    const commands = [...list.commands()];
    assert.deepEqual(commands[0], expected(changed));
    assert.ok(commands.length < sample.next.commands.length, 'commands far from the area are left out');
    for (const command of commands) assert.ok(sample.next.commands.map(expected).some((one) => isDeepStrictEqual(one, command)), `${JSON.stringify(command)} is one of the frame's commands`);
  });

  test('the same picture again: nothing to draw', async () => {
    const { list } = await sampleList('unchanged');
    assert.equal(list.change, Change.NONE);
    assert.equal(list.count, 0);
    assert.deepEqual([...list.commands()], []);
  });
});

describe('a list that disagrees with the layout', () => {
  // A header of `words` (the rest zero) at an offset in a memory.
  function listOf(header, { bytes = 48, pointer = 16 } = {}) {
    const memory = new ArrayBuffer(256);
    new Uint32Array(memory, 16, 12).set(header);
    return () => new DrawList(memory, pointer, bytes);
  }
  const cases = [
    { name: 'a list that starts between words', make: listOf([], { pointer: 18 }), message: /not whole words/ },
    { name: 'a list shorter than its header', make: listOf([], { bytes: 40 }), message: /not whole words with a header/ },
    { name: 'an unknown change', make: listOf([3]), message: /change 3/ },
    { name: 'commands that run into the text', make: listOf([2, 10, 10, 0, 0, 0, 0, 0, 1, 2, 48, 0], { bytes: 104 }), message: /2 commands run into its text/ },
    { name: 'text past the end of the list', make: listOf([2, 10, 10, 0, 0, 0, 0, 0, 1, 0, 48, 8]), message: /runs past its 48 bytes/ },
  ];

  test('is refused with what is wrong while the host checks are on', () => {
    for (const { name, make, message } of cases) assert.throws(make, (error) => error instanceof HostMisuse && message.test(error.message), name);
  });

  test('is read as it is, without a check, on a player\'s page', (t) => {
    setHostChecks(false);
    t.after(() => setHostChecks(true));
    for (const { name, make } of cases.filter((one) => one.name !== 'a list that starts between words')) assert.doesNotThrow(make, name);
  });

  test('a command of an unknown kind or alignment is refused', () => {
    const memory = new ArrayBuffer(128);
    const words = new Uint32Array(memory);
    words.set([2, 10, 10, 0, 0, 0, 10, 10, 1, 1, 76, 0]);
    words[12] = 7;
    assert.throws(() => [...new DrawList(memory, 0, 76).commands()], /draw command 0 is of kind 7/);
    words[12] = 1 | (5 << 8);
    assert.throws(() => [...new DrawList(memory, 0, 76).commands()], /draw command 0 has alignment 5/);
  });
});
