// @ts-check
// Generated from src/backends/web/page_interface.h by web/tools/page_interface.mjs: do not edit. Run
// `node web/tools/page_interface.mjs` after changing the header; the tests fail while this is stale.

export const Interface = Object.freeze({
  VERSION: 3,
});

export const InputKind = Object.freeze({
  DOWN: 0,
  MOVE: 1,
  UP: 2,
  CANCEL: 3,
  ESCAPE: 4,
  BACK: 5,
});

export const InputRecord = Object.freeze({
  BYTES: 16,
  KIND_OFFSET: 0,
  POINTER_OFFSET: 4,
  X_OFFSET: 8,
  Y_OFFSET: 12,
  CAPACITY: 64,
});

export const Wake = Object.freeze({
  NEXT_FRAME: 0,
  AFTER: 1,
  ON_INPUT: 2,
});

export const StartFlag = Object.freeze({
  OFFLINE: 1,
  REDUCED_MOTION: 2,
  TEST_QUERIES: 4,
});

export const FrameResult = Object.freeze({
  BYTES: 32,
  WAKE_OFFSET: 0,
  QUIT_OFFSET: 4,
  WAIT_MS_OFFSET: 8,
  DRAW_LIST_OFFSET: 16,
  DRAW_LIST_BYTES_OFFSET: 20,
  SETTLED_OFFSET: 24,
});

export const DrawHeader = Object.freeze({
  WORDS: 12,
  CHANGE: 0,
  WIDTH: 1,
  HEIGHT: 2,
  CLEAR_COLOUR: 3,
  AREA_X: 4,
  AREA_Y: 5,
  AREA_W: 6,
  AREA_H: 7,
  CLEAR_FIRST: 8,
  COUNT: 9,
  TEXT_START: 10,
  TEXT_BYTES: 11,
});

export const PictureChange = Object.freeze({
  NONE: 0,
  AREA: 1,
  EVERYTHING: 2,
});

export const DrawCommand = Object.freeze({
  WORDS: 7,
  KIND_AND_ALIGN: 0,
  ALIGN_SHIFT: 8,
  X: 1,
  Y: 2,
  COLOUR: 6,
  WIDTH: 3,
  HEIGHT: 4,
  RADIUS: 5,
  SIZE: 3,
  TEXT_OFFSET: 4,
  TEXT_LENGTH: 5,
});

export const CommandKind = Object.freeze({
  RECT: 0,
  TEXT: 1,
});

export const TextAlign = Object.freeze({
  CENTRE: 0,
  LEFT: 1,
  RIGHT: 2,
});

export const StorageAnswer = Object.freeze({
  MISSING: -1,
  UNAVAILABLE: -2,
  REFUSED: 0,
  STORED: 1,
  FULL: 2,
});

export const RunText = Object.freeze({
  CAPACITY: 4097,
  NONE: -1,
});

export const RunStart = Object.freeze({
  AT_MENU: 0,
  RESTORED: 1,
  REFUSED: 2,
});

export const LogLevel = Object.freeze({
  DEVELOPER: 0,
  WARNING: 1,
});

export const Buzz = Object.freeze({
  LONGEST_MS: 50,
});
