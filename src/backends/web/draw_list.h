#pragma once

// The frame's picture as the page draws it: only what changed since the picture on the page, in
// one block of 32-bit little-endian words that the page reads in place (web/host/draw_list.js).
// The word numbers and codes below are declared once in page_interface.h.
//
//   header, kHeaderWords words:
//     0      what to draw: 0 nothing, 1 an area, 2 the whole output
//     1, 2   output width and height, in output pixels
//     3      clear colour, r | g << 8 | b << 16 | a << 24
//     4..7   the area (x, y, w, h as floats, whole pixels): the page redraws the whole pixels inside
//            it and keeps every other pixel as it is
//     8      1 when the area is first filled with the clear colour (no opaque rectangle covers it)
//     9      the number of commands
//     10, 11 where the text bytes start (in bytes from the block's start) and how many there are
//   commands, kCommandWords words each, in drawing order, only those that reach into the area:
//     rectangle  0: 0   1..4: x, y, w, h (floats)   5: corner radius (float)   6: colour
//     text       0: 1 | align << 8 (0 centred, 1 left, 2 right)   1, 2: anchor x, y (floats)
//                3: font size in output pixels   4, 5: offset and length of its UTF-8 text in the
//                text bytes   6: colour
//   text bytes: each distinct text of the list once.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "backends/web/page_interface.h"
#include "engine/draw/damage.h"
#include "engine/draw/draw_frame.h"

namespace twofold {

enum class PictureChange : uint32_t {
  None = page::picture_change::kNone,
  Area = page::picture_change::kArea,
  Everything = page::picture_change::kEverything,
};

inline constexpr size_t kHeaderWords = page::draw_header::kWords;
inline constexpr size_t kCommandWords = page::draw_command::kWords;

// Where a command can put pixels, without the page's font at hand: a rectangle's own area; for a
// line of text, room for glyphs wider than any the font has, and one and a half lines of height.
PixelRect CommandReach(const DrawCommand& command);

class DrawListWriter {
 public:
  // What the page draws to go from the picture on the page to that of `next`, which differs
  // from it where `change` says (Everything: the page's pixels are unknown, all of `next` is drawn).
  PictureChange Write(const DrawFrame& next, const Damage& change);
  std::span<const uint32_t> Words() const { return words_; }

 private:
  void Command(const DrawCommand& command);
  uint32_t TextOffset(const std::string& text);

  std::vector<uint32_t> words_;
  std::string text_;
  std::vector<PixelRect> bounds_;
};

}  // namespace twofold
