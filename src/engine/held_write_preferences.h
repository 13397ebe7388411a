#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/key_value_store.h"
#include "engine/services/preferences.h"

namespace twofold {

// The store rule every backend shares: no frame waits for the store, and no best is lost.
//   - A write the store cannot take now (another program holds it) is held, and tried again once
//     per frame (RetryHeldWrites) and whenever the same key is written again.
//   - Reads return the larger of the stored and the held value of a raise, and the held value of a
//     set, so a best shown never drops while its write waits.
//   - At exit (destruction) held writes get one bounded wait; what still cannot land is said in one
//     message.
// A backend supplies only the KeyValueStore: one attempt to write, and reads.
class HeldWritePreferences final : public Preferences {
 public:
  using Say = std::function<void(std::string_view message)>;

  // Longest total wait for another program at exit.
  static constexpr int kExitWaitMs = 2000;

  HeldWritePreferences(std::unique_ptr<KeyValueStore> store, Say say);
  ~HeldWritePreferences() override;
  HeldWritePreferences(const HeldWritePreferences&) = delete;
  HeldWritePreferences& operator=(const HeldWritePreferences&) = delete;

  bool HasKey(std::string_view key) override;
  std::optional<int32_t> GetInt(std::string_view key) override;
  bool SetInt(std::string_view key, int32_t value) override;
  bool RaiseInt(std::string_view key, int32_t value) override;
  bool HasHeldWrites() const override { return !held_.empty(); }
  void RetryHeldWrites() override;

 private:
  struct Held {
    WriteKind kind;
    int32_t value;
  };

  bool Write(WriteKind kind, std::string_view key, int32_t value);
  void FlushAtExit();

  std::unique_ptr<KeyValueStore> store_;
  Say say_;
  std::map<std::string, Held, std::less<>> held_;
};

}  // namespace twofold
