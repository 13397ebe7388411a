// @ts-check
// Generated from src/backends/web/page_interface.h by web/tools/page_interface.mjs: do not edit. Run
// `node web/tools/page_interface.mjs` after changing the header; the tests fail while this is stale.

export const Interface = Object.freeze({
  VERSION: 4,
});

export const InputKind = Object.freeze({
  DOWN: 0,
  MOVE: 1,
  UP: 2,
  CANCEL: 3,
  ESCAPE: 4,
  BACK: 5,
  KEY: 6,
  FOCUS: 7,
  PRESS: 8,
});

export const GameKey = Object.freeze({
  SWIPE_LEFT: 0,
  SWIPE_RIGHT: 1,
  SWIPE_UP: 2,
  SWIPE_DOWN: 3,
  UNDO: 4,
  SOUND: 5,
  READ_BOARD: 6,
  FOCUS_NEXT: 7,
  FOCUS_PREVIOUS: 8,
  PRESS_FOCUSED: 9,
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
  DARK_THEME: 8,
});

export const FrameResult = Object.freeze({
  BYTES: 40,
  WAKE_OFFSET: 0,
  QUIT_OFFSET: 4,
  WAIT_MS_OFFSET: 8,
  DRAW_LIST_OFFSET: 16,
  DRAW_LIST_BYTES_OFFSET: 20,
  SETTLED_OFFSET: 24,
  ACCESS_LIST_OFFSET: 28,
  ACCESS_LIST_BYTES_OFFSET: 32,
});

export const AccessHeader = Object.freeze({
  WORDS: 9,
  BUTTONS: 0,
  FOCUSED: 1,
  SAID_OFFSET: 2,
  SAID_LENGTH: 3,
  READ_OUT_OFFSET: 4,
  READ_OUT_LENGTH: 5,
  DIALOG_OFFSET: 6,
  DIALOG_LENGTH: 7,
  TEXT_START: 8,
});

export const AccessButton = Object.freeze({
  WORDS: 6,
  X: 0,
  Y: 1,
  WIDTH: 2,
  HEIGHT: 3,
  CAPTION_OFFSET: 4,
  CAPTION_LENGTH: 5,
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
