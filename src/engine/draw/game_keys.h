#pragma once

#include <cstdint>

namespace twofold {

// What a key asks of the game, whichever platform read it. Each backend turns its own key codes
// into these; what each one does is the touch router's (TouchRouter::Key), so it is the same on
// every platform.
enum class GameKey : uint8_t {
  SwipeLeft,
  SwipeRight,
  SwipeUp,
  SwipeDown,
  Undo,           // U, Z, Ctrl+Z
  Sound,          // M
  ReadBoard,      // B
  FocusNext,      // Tab
  FocusPrevious,  // Shift+Tab
  PressFocused,   // Enter, Space
};

// What a key did, for the backend: draw again (the focus ring moved), or say the board aloud.
enum class KeyResult : uint8_t { Nothing, Redraw, ReadBoard };

}  // namespace twofold
