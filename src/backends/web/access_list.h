#pragma once

// What the page mirrors over the canvas for assistive technology, in one block of 32-bit
// little-endian words that the page reads in place (web/host/access_list.js). The word numbers are
// declared once in page_interface.h (access_header, access_button).
//
//   header, access_header::kWords words: the number of buttons, the focused one's index (-1:
//     none), then offset and length in the text bytes of what to announce, of the board's read-out
//     and of the title of what covers the screen, then where the text bytes start
//   buttons, access_button::kWords words each, in reading order: x, y, w, h in CSS pixels
//     (floats), and the caption's offset and length in the text bytes
//   text bytes: UTF-8
//
// While an interstitial covers the screen its close button is the only button, and its title the
// dialog's.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/draw/draw_frame.h"
#include "engine/ref.h"

namespace twofold {

struct AccessState {
  const DrawFrame* shown = nullptr;
  Ref<Button> focused;
  // What the game said this frame, in order; the page announces it as one text.
  const std::vector<std::string>* said = nullptr;
  std::string_view readOut;
  // CSS pixels per output pixel.
  float cssPerPixel = 1.0f;
};

class AccessListWriter {
 public:
  // Writes the list for `state`; false when it says what the last one did (the page keeps its
  // copy) and nothing new is to be announced.
  bool Write(const AccessState& state);
  std::span<const uint32_t> Words() const { return words_; }

 private:
  uint32_t Text(std::string_view text);

  std::vector<uint32_t> words_;
  std::vector<uint32_t> last_;
  std::string text_;
};

}  // namespace twofold
