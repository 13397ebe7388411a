// A button as the canvas draws it, and points near its edges for a finger: the tests of the
// buttons' edges use them.
import assert from 'node:assert/strict';
import { board, runsOfColour, untilQuiet } from './game.mjs';

// How far inside an edge the finger lands, in CSS pixels.
const INSET = 4;

// The drawn face of the button the game taps at `point`, in CSS pixels: across a row below its
// caption, and down its middle above and below the caption.
export async function faceOf(page, [x, y], colour) {
  const containing = (runs, at) => runs.find(([from, to]) => from <= at && at <= to);
  const row = containing(await runsOfColour(page, { y: y + 17 }, colour), x);
  assert.ok(row, `no face of colour ${colour} across (${x}, ${y + 17})`);
  const column = await runsOfColour(page, { x }, colour);
  const above = containing(column, y - 17);
  const below = containing(column, y + 17);
  assert.ok(above && below, `no face of colour ${colour} down x ${x} around ${y}`);
  return { left: row[0], right: row[1], top: above[0], bottom: below[1] };
}

// Points just inside the face's left, right, top and bottom edges, level with its middle.
export function edges(face) {
  const x = (face.left + face.right) / 2;
  const y = (face.top + face.bottom) / 2;
  return [
    ['left', face.left + INSET, y],
    ['right', face.right - INSET, y],
    ['top', x, face.top + INSET],
    ['bottom', x, face.bottom - INSET],
  ];
}

export async function tapAt(page, touch, x, y) {
  await touch.tap(x, y);
  await untilQuiet(page);
}

export async function edgesOfButton(page, operation, colour) {
  const point = (await board(page)).buttons[operation];
  assert.ok(point, `no ${operation} on the picture`);
  const face = await faceOf(page, point, colour);
  assert.ok(face.right - face.left >= 48 && face.bottom - face.top >= 48, `${operation} is ${JSON.stringify(face)}`);
  return edges(face);
}

