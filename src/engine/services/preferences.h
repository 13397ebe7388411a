#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace twofold {

// What the player is told while the store cannot keep a best (the on-screen notice); None while
// every write lands.
enum class StoreTrouble { None, Full, Blocked, Unreadable, NotSaved };

// Lasting key/value store of 32-bit integers. Every call goes to the backing store: two running
// games never lose each other's writes. No call waits for another program.
class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual bool HasKey(std::string_view key) = 0;
  // Empty when the key is missing, when the stored value is not an integer that fits in 32 bits,
  // or when the store cannot be read.
  virtual std::optional<int32_t> GetInt(std::string_view key) = 0;
  // False when the write cannot be committed, now or later.
  virtual bool SetInt(std::string_view key, int32_t value) = 0;
  // Stores `value` unless the stored value is already equal or greater, in one statement, so two
  // games raising the same key at once never lower it. False when the write cannot be committed,
  // now or later.
  virtual bool RaiseInt(std::string_view key, int32_t value) = 0;

  // Writes that could not land at once (another program held the store) and wait for a retry.
  virtual bool HasHeldWrites() const { return false; }
  // One cheap attempt at the held writes; the engine makes it at the start of every frame.
  virtual void RetryHeldWrites() {}
  // The writes asked for so far, counted, so the loop tells a new write from the retries of held ones.
  virtual uint64_t WritesAsked() const { return 0; }
  // Why bests cannot be kept now, for the engine's notice; the game never needs it.
  virtual StoreTrouble Trouble() const { return StoreTrouble::None; }
};

}  // namespace twofold
