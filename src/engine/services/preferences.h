#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace twofold {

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
};

}  // namespace twofold
