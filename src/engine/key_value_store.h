#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/preferences.h"

namespace twofold {

enum class WriteKind {
  Set,    // the value replaces what is stored
  Raise,  // the value replaces what is stored only when it is larger; a stored number is never lowered
};

enum class WriteOutcome {
  Landed,  // committed
  Busy,    // another program holds the store for now; the same write may land later
  Failed,  // cannot land; the store has said why
};

// What a backend keeps its lasting integers in (a database file, the browser's storage). Each call
// makes one attempt and returns: only a write given a wait may wait for another program, and at
// most that long. HeldWritePreferences turns one of these into the game's preferences.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  // True also when it cannot tell, so a caller that creates missing keys never overwrites a value
  // it did not see.
  virtual bool Has(std::string_view key) = 0;
  // Empty when the key is missing, when the stored value is not an integer that fits in 32 bits,
  // or when the store cannot be read.
  virtual std::optional<int32_t> Read(std::string_view key) = 0;
  virtual WriteOutcome TryWrite(WriteKind kind, std::string_view key, int32_t value, int waitMs) = 0;
  // Names the store in messages.
  virtual std::string Name() const = 0;
  // What keeps bests from being kept now, for a store whose trouble the player should see.
  virtual StoreTrouble Trouble() const { return StoreTrouble::None; }
};

}  // namespace twofold
