// The values the page shares with the module, as the host's readers and writers rely on them: no
// host module can change one, the codes of a kind tell its cases apart, and the layouts the host
// reads in place hold each field whole and on its own. That the file is the header's copy is
// tests/web/page_interface.test.mjs's to check; these catch a header that is read right but wrong.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { ALIGNS } from '../../../web/host/draw_list.js';
import * as shared from '../../../web/host/page_interface.js';

const { CommandKind, DrawCommand, DrawHeader, FrameResult, InputKind, InputRecord, Interface, LogLevel, PictureChange, StartFlag, StorageAnswer, TextAlign, Wake } = shared;

// Byte ranges [offset, offset + size) that must lie inside `bytes`, each aligned to its size and
// none overlapping another.
function assertLayout(name, bytes, fields) {
  const taken = new Array(bytes).fill(null);
  for (const [field, offset, size] of fields) {
    assert.ok(Number.isInteger(offset) && offset >= 0 && offset + size <= bytes, `${name}.${field} at ${offset} lies inside its ${bytes} bytes`);
    assert.equal(offset % size, 0, `${name}.${field} at ${offset} is aligned to its ${size} bytes`);
    for (let at = offset; at < offset + size; at += 1) {
      assert.equal(taken[at], null, `${name}.${field} shares byte ${at} with ${taken[at]}`);
      taken[at] = field;
    }
  }
}

// Word numbers laid out as four-byte fields.
const words = (name, count, fields) => assertLayout(name, count * 4, fields.map(([field, word]) => [field, word * 4, 4]));

const distinct = (values) => new Set(values).size === values.length;

test('every group is frozen, so no host module can change a value the module also holds', () => {
  const groups = Object.entries(shared);
  assert.ok(groups.length > 0);
  for (const [name, group] of groups) {
    assert.ok(Object.isFrozen(group), `${name} is frozen`);
    assert.throws(() => {
      group.ADDED = 1;
    }, TypeError, name);
  }
  assert.ok(Number.isInteger(Interface.VERSION) && Interface.VERSION > 0);
});

test('the codes of each kind are distinct whole numbers, the start flags bits of their own', () => {
  for (const [name, group] of Object.entries({ InputKind, Wake, PictureChange, CommandKind, TextAlign, StorageAnswer, LogLevel })) {
    const values = Object.values(group);
    assert.ok(values.every(Number.isInteger), `${name}: whole numbers`);
    assert.ok(distinct(values), `${name}: ${JSON.stringify(group)} has no code twice`);
  }
  const flags = Object.values(StartFlag);
  assert.ok(flags.every((flag) => flag > 0 && (flag & (flag - 1)) === 0), 'each start flag is one bit');
  assert.ok(distinct(flags), 'no two start flags share a bit');
  // A stored text's length is zero or more; the answers that are no length are below zero.
  assert.ok(StorageAnswer.MISSING < 0 && StorageAnswer.UNAVAILABLE < 0);
  // The draw list's change word orders its cases from least to most drawn.
  assert.ok(PictureChange.NONE < PictureChange.AREA && PictureChange.AREA < PictureChange.EVERYTHING);
});

test('an input record and a frame\'s result hold each field whole and apart, as the host writes and reads them', () => {
  assertLayout('InputRecord', InputRecord.BYTES, [
    ['kind', InputRecord.KIND_OFFSET, 4], ['pointer', InputRecord.POINTER_OFFSET, 4], ['x', InputRecord.X_OFFSET, 4], ['y', InputRecord.Y_OFFSET, 4],
  ]);
  assert.ok(Number.isInteger(InputRecord.CAPACITY) && InputRecord.CAPACITY > 0);
  assertLayout('FrameResult', FrameResult.BYTES, [
    ['wake', FrameResult.WAKE_OFFSET, 4], ['quit', FrameResult.QUIT_OFFSET, 4], ['waitMs', FrameResult.WAIT_MS_OFFSET, 8],
    ['drawList', FrameResult.DRAW_LIST_OFFSET, 4], ['drawListBytes', FrameResult.DRAW_LIST_BYTES_OFFSET, 4],
  ]);
});

test('the draw list\'s header and each kind of command hold their words apart, within their size', () => {
  const { WORDS: headerWords, ...header } = DrawHeader;
  words('DrawHeader', headerWords, Object.entries(header));
  const { WORDS: commandWords, ALIGN_SHIFT: shift, KIND_AND_ALIGN, X, Y, COLOUR, WIDTH, HEIGHT, RADIUS, SIZE, TEXT_OFFSET, TEXT_LENGTH } = DrawCommand;
  const common = [['kind', KIND_AND_ALIGN], ['x', X], ['y', Y], ['colour', COLOUR]];
  words('a rectangle', commandWords, [...common, ['width', WIDTH], ['height', HEIGHT], ['radius', RADIUS]]);
  words('a line of text', commandWords, [...common, ['size', SIZE], ['textOffset', TEXT_OFFSET], ['textLength', TEXT_LENGTH]]);
  // The reader takes the kind from the word's low byte and the alignment from above the shift.
  assert.ok(shift >= 8 && shift < 32, `ALIGN_SHIFT ${shift} leaves the low byte to the kind`);
  assert.ok(Object.values(CommandKind).every((kind) => kind >= 0 && kind <= 0xff), 'every kind fits the low byte');
  assert.ok(Object.values(TextAlign).every((align) => align >= 0 && (align << shift) >>> shift === align), 'every alignment fits above the shift');
});

test('the host\'s readers know every code the module can send', () => {
  assert.deepEqual([...ALIGNS.keys()].sort(), Object.values(TextAlign).sort(), 'the painter has a canvas alignment for each of the module\'s');
  assert.deepEqual(Object.keys(Wake).sort(), ['AFTER', 'NEXT_FRAME', 'ON_INPUT'], 'the frame loop handles each wake');
});
