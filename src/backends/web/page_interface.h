#pragma once

// Every value the page module and the page share, declared once. web/tools/page_interface.mjs
// writes web/host/page_interface.js from this file, and the tests fail while the committed copy
// differs. Keep to the form it reads: each group a namespace of
//   inline constexpr int32_t kName = <decimal integer>;  // optional comment
// lines, groups one level deep. A group becomes a frozen object (input_kind: InputKind), a name
// its upper-case words (kNextFrame: NEXT_FRAME). New groups (vibration, the run snapshot's imports,
// a store notice) go in the same form; a change to a value, a layout or the imports of
// page_imports.h raises kVersion, which the page compares with the module's at load.

#include <cstdint>

namespace twofold::page {

namespace interface {
inline constexpr int32_t kVersion = 4;
}  // namespace interface

// The kind of one queued event. Positions are the page's CSS pixels from the canvas's top-left.
namespace input_kind {
inline constexpr int32_t kDown = 0;
inline constexpr int32_t kMove = 1;
inline constexpr int32_t kUp = 2;
inline constexpr int32_t kCancel = 3;
inline constexpr int32_t kEscape = 4;
inline constexpr int32_t kBack = 5;
// A key the game reads; the pointer field holds its game_key.
inline constexpr int32_t kKey = 6;
// The page's copy of a button took the focus, or was pressed (a screen reader's activation):
// the pointer field holds the button's index in the latest access list.
inline constexpr int32_t kFocus = 7;
inline constexpr int32_t kPress = 8;
}  // namespace input_kind

// What a key record asks of the game (the page reads the keyboard; the game says what each does).
namespace game_key {
inline constexpr int32_t kSwipeLeft = 0;
inline constexpr int32_t kSwipeRight = 1;
inline constexpr int32_t kSwipeUp = 2;
inline constexpr int32_t kSwipeDown = 3;
inline constexpr int32_t kUndo = 4;
inline constexpr int32_t kSound = 5;
inline constexpr int32_t kReadBoard = 6;
inline constexpr int32_t kFocusNext = 7;
inline constexpr int32_t kFocusPrevious = 8;
inline constexpr int32_t kPressFocused = 9;
}  // namespace game_key

// One queued event in the module's input buffer: kind (u32), pointer id (i32), x, y (f32).
namespace input_record {
inline constexpr int32_t kBytes = 16;
inline constexpr int32_t kKindOffset = 0;
inline constexpr int32_t kPointerOffset = 4;
inline constexpr int32_t kXOffset = 8;
inline constexpr int32_t kYOffset = 12;
// Events the page queues between two frames; more are handed over early.
inline constexpr int32_t kCapacity = 64;
}  // namespace input_record

// When the page runs the next frame: at its next display frame, after the result's wait, or only
// once input or a resize comes.
namespace wake {
inline constexpr int32_t kNextFrame = 0;
inline constexpr int32_t kAfter = 1;
inline constexpr int32_t kOnInput = 2;
}  // namespace wake

// Bits of start's flags.
namespace start_flag {
inline constexpr int32_t kOffline = 1;
inline constexpr int32_t kReducedMotion = 2;
// The page is in dark colours (prefers-color-scheme: dark).
inline constexpr int32_t kDarkTheme = 8;
}  // namespace start_flag

// What a frame returns: wake (u32), quit (u32, 1: the game asked to quit), wait in ms (f64), the
// draw list's address (u32), its length in bytes (u32, 0: nothing to draw), settled (u32, 1: the
// run came to a settled point, so the page keeps the run's snapshot once it has drawn), the access
// list's address (u32) and its length in bytes (u32, 0: what the page mirrors stays as it is).
namespace frame_result {
inline constexpr int32_t kBytes = 40;
inline constexpr int32_t kWakeOffset = 0;
inline constexpr int32_t kQuitOffset = 4;
inline constexpr int32_t kWaitMsOffset = 8;
inline constexpr int32_t kDrawListOffset = 16;
inline constexpr int32_t kDrawListBytesOffset = 20;
inline constexpr int32_t kSettledOffset = 24;
inline constexpr int32_t kAccessListOffset = 28;
inline constexpr int32_t kAccessListBytesOffset = 32;
}  // namespace frame_result

// The access list (src/backends/web/access_list.h): what the page mirrors for assistive
// technology. Its header, by word; text offsets count from the start of its text bytes.
namespace access_header {
inline constexpr int32_t kWords = 9;
inline constexpr int32_t kButtons = 0;     // how many buttons follow
inline constexpr int32_t kFocused = 1;     // the index of the focused one, -1: none
inline constexpr int32_t kSaidOffset = 2;  // what to announce (empty: nothing new)
inline constexpr int32_t kSaidLength = 3;
inline constexpr int32_t kReadOutOffset = 4;  // the board row by row (empty: no board)
inline constexpr int32_t kReadOutLength = 5;
inline constexpr int32_t kDialogOffset = 6;  // the title of what covers the screen (an ad), or empty
inline constexpr int32_t kDialogLength = 7;
inline constexpr int32_t kTextStart = 8;  // where the text bytes start, in bytes from the list's start
}  // namespace access_header

// One button of the access list, by word, in reading order: its area in the page's CSS pixels
// (floats) and its caption.
namespace access_button {
inline constexpr int32_t kWords = 6;
inline constexpr int32_t kX = 0;
inline constexpr int32_t kY = 1;
inline constexpr int32_t kWidth = 2;
inline constexpr int32_t kHeight = 3;
inline constexpr int32_t kCaptionOffset = 4;
inline constexpr int32_t kCaptionLength = 5;
}  // namespace access_button

// The draw list's header, by word (src/backends/web/draw_list.h has the whole layout).
namespace draw_header {
inline constexpr int32_t kWords = 12;
inline constexpr int32_t kChange = 0;
inline constexpr int32_t kWidth = 1;
inline constexpr int32_t kHeight = 2;
inline constexpr int32_t kClearColour = 3;
inline constexpr int32_t kAreaX = 4;
inline constexpr int32_t kAreaY = 5;
inline constexpr int32_t kAreaW = 6;
inline constexpr int32_t kAreaH = 7;
inline constexpr int32_t kClearFirst = 8;
inline constexpr int32_t kCount = 9;
inline constexpr int32_t kTextStart = 10;
inline constexpr int32_t kTextBytes = 11;
}  // namespace draw_header

// What the list draws.
namespace picture_change {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kArea = 1;
inline constexpr int32_t kEverything = 2;
}  // namespace picture_change

// One draw command, by word. Word 0 holds the kind in its low byte and a text's alignment above.
namespace draw_command {
inline constexpr int32_t kWords = 7;
inline constexpr int32_t kKindAndAlign = 0;
inline constexpr int32_t kAlignShift = 8;
inline constexpr int32_t kX = 1;
inline constexpr int32_t kY = 2;
inline constexpr int32_t kColour = 6;
// A rectangle: its size and corner radius (floats).
inline constexpr int32_t kWidth = 3;
inline constexpr int32_t kHeight = 4;
inline constexpr int32_t kRadius = 5;
// A line of text: the font size in output pixels, where its UTF-8 bytes lie in the text bytes.
inline constexpr int32_t kSize = 3;
inline constexpr int32_t kTextOffset = 4;
inline constexpr int32_t kTextLength = 5;
}  // namespace draw_command

namespace command_kind {
inline constexpr int32_t kRect = 0;
inline constexpr int32_t kText = 1;
}  // namespace command_kind

namespace text_align {
inline constexpr int32_t kCentre = 0;
inline constexpr int32_t kLeft = 1;
inline constexpr int32_t kRight = 2;
}  // namespace text_align

// storage_read's answer besides a value's length, and storage_write's: refused is storage turned
// off (every access throws), full is the quota error.
namespace storage_answer {
inline constexpr int32_t kMissing = -1;
inline constexpr int32_t kUnavailable = -2;
inline constexpr int32_t kRefused = 0;
inline constexpr int32_t kStored = 1;
inline constexpr int32_t kFull = 2;
}  // namespace storage_answer

// The run's snapshot goes both ways through one buffer of the module (run_text): the page writes a
// kept one there before start, and run_snapshot writes the run's there for the page to keep. It
// holds one byte more than the longest snapshot, so a longer text arrives too long to be one.
namespace run_text {
inline constexpr int32_t kCapacity = 4097;
// start's runLength when the page has no snapshot to hand over.
inline constexpr int32_t kNone = -1;
}  // namespace run_text

// What start did with the snapshot it was handed.
namespace run_start {
inline constexpr int32_t kAtMenu = 0;
inline constexpr int32_t kRestored = 1;
// Unreadable: the game said why (a warning) and started at the menu.
inline constexpr int32_t kRefused = 2;
}  // namespace run_start

namespace log_level {
inline constexpr int32_t kDeveloper = 0;
inline constexpr int32_t kWarning = 1;
}  // namespace log_level

// The buzz import: the longest buzz the module asks for and the page passes on, in milliseconds.
namespace buzz {
inline constexpr int32_t kLongestMs = 50;
}  // namespace buzz

}  // namespace twofold::page
