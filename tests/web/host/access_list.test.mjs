// The access list read out of the module's memory as src/backends/web/access_list.h lays it out,
// and lists that disagree with that layout refused while the host's checks are on.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { readAccessList } from '../../../web/host/access_list.js';
import { HostMisuse } from '../../../web/host/host_check.js';
import { AccessButton, AccessHeader } from '../../../web/host/page_interface.js';

// A list of `captions` (each button 10 CSS pixels apart), the texts after them.
function list(captions, { focused = -1, said = '', readOut = '', dialog = '' } = {}) {
  const texts = [...captions, said, readOut, dialog];
  const encoded = texts.map((text) => new TextEncoder().encode(text));
  const textStart = (AccessHeader.WORDS + captions.length * AccessButton.WORDS) * 4;
  const textBytes = encoded.reduce((sum, bytes) => sum + bytes.length, 0);
  const buffer = new ArrayBuffer(64 + textStart + Math.ceil(textBytes / 4) * 4);
  const pointer = 64;
  const words = new Uint32Array(buffer, pointer);
  const floats = new Float32Array(buffer, pointer);
  const offsets = [];
  let at = 0;
  for (const bytes of encoded) {
    new Uint8Array(buffer, pointer + textStart + at).set(bytes);
    offsets.push([at, bytes.length]);
    at += bytes.length;
  }
  words[AccessHeader.BUTTONS] = captions.length;
  words[AccessHeader.FOCUSED] = focused >>> 0;
  [[AccessHeader.SAID_OFFSET, AccessHeader.SAID_LENGTH], [AccessHeader.READ_OUT_OFFSET, AccessHeader.READ_OUT_LENGTH], [AccessHeader.DIALOG_OFFSET, AccessHeader.DIALOG_LENGTH]].forEach(([offset, length], i) => {
    [words[offset], words[length]] = offsets[captions.length + i];
  });
  words[AccessHeader.TEXT_START] = textStart;
  captions.forEach((_, i) => {
    const base = AccessHeader.WORDS + i * AccessButton.WORDS;
    floats.set([i * 10, 5, 8, 4], base);
    [words[base + AccessButton.CAPTION_OFFSET], words[base + AccessButton.CAPTION_LENGTH]] = offsets[i];
  });
  return { buffer, pointer, bytes: buffer.byteLength - pointer, words };
}

test('buttons, focus, said text, read-out and dialog, UTF-8 and all', () => {
  const { buffer, pointer, bytes } = list(['3 x 3', 'Mute'], { focused: 1, said: 'A 2 appeared — row 1.', readOut: 'Row 1: 2.', dialog: '' });
  assert.deepEqual(readAccessList(buffer, pointer, bytes), {
    buttons: [{ x: 0, y: 5, w: 8, h: 4, caption: '3 x 3' }, { x: 10, y: 5, w: 8, h: 4, caption: 'Mute' }],
    focused: 1,
    said: 'A 2 appeared — row 1.',
    readOut: 'Row 1: 2.',
    dialog: '',
  });
  const none = list([], { dialog: 'Advertisement' });
  assert.deepEqual(readAccessList(none.buffer, none.pointer, none.bytes), { buttons: [], focused: -1, said: '', readOut: '', dialog: 'Advertisement' });
});

test('a list that disagrees with the layout is refused, naming what is wrong', () => {
  const cases = [
    ['not whole words', (l) => [l.buffer, l.pointer, l.bytes - 1], /not whole words/],
    ['shorter than its header', (l) => [l.buffer, l.pointer, 8], /not whole words with a header/],
    ['buttons running into the text', (l) => ((l.words[AccessHeader.BUTTONS] = 40), [l.buffer, l.pointer, l.bytes]), /run into its text/],
    ['a focus past the buttons', (l) => ((l.words[AccessHeader.FOCUSED] = 2), [l.buffer, l.pointer, l.bytes]), /focuses button 2 of 2/],
    ['a text past the end', (l) => ((l.words[AccessHeader.SAID_LENGTH] = 400), [l.buffer, l.pointer, l.bytes]), /runs past its end/],
  ];
  for (const [name, spoil, message] of cases) {
    assert.throws(() => readAccessList(...spoil(list(['Home', 'Mute']))), (error) => error instanceof HostMisuse && message.test(error.message), name);
  }
});
