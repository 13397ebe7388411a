#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/key_value_store.h"
#include "engine/services/preferences.h"
#include "engine/store_reporter.h"

namespace twofold {

// The store rule every backend shares: no frame waits for the store, and no best is lost.
//   - A write the store cannot take now (another program holds it) is held, and tried again once
//     per frame (RetryHeldWrites) and whenever the same key is written again.
//   - Reads return the larger of the stored and the held value of a raise, and the held value of a
//     set, so a best shown never drops while its write waits.
//   - Every value read or raised is a floor for its key for the rest of the run: a read returns at
//     least the floor, and a store found below it (another program or tab lowered, removed or
//     cleared it) is raised back to it. A set replaces the floor.
//   - At exit (destruction) held writes get one bounded wait; what still cannot land is said in one
//     message.
// A backend supplies only the KeyValueStore: one attempt to write, and reads.
class HeldWritePreferences final : public Preferences {
 public:
  // Longest total wait for another program at exit.
  static constexpr int kExitWaitMs = 2000;

  HeldWritePreferences(std::unique_ptr<KeyValueStore> store, StoreSink say);
  ~HeldWritePreferences() override;
  HeldWritePreferences(const HeldWritePreferences&) = delete;
  HeldWritePreferences& operator=(const HeldWritePreferences&) = delete;

  bool HasKey(std::string_view key) override;
  std::optional<int32_t> GetInt(std::string_view key) override;
  bool SetInt(std::string_view key, int32_t value) override;
  bool RaiseInt(std::string_view key, int32_t value) override;
  bool HasHeldWrites() const override { return !held_.empty(); }
  void RetryHeldWrites() override;
  uint64_t WritesAsked() const override { return writesAsked_; }
  StoreTrouble Trouble() const override { return store_->Trouble(); }

  // Reads every key this run has a floor for, raising back each one found lower: for when another
  // program changed the store.
  void RaiseToFloors();
  KeyValueStore& Store() { return *store_; }

 private:
  struct Held {
    WriteKind kind;
    int32_t value;
  };

  bool Write(WriteKind kind, std::string_view key, int32_t value);
  void FlushAtExit();
  void RaiseFloor(std::string_view key, int32_t value);

  std::unique_ptr<KeyValueStore> store_;
  StoreSink say_;
  std::map<std::string, Held, std::less<>> held_;
  std::map<std::string, int32_t, std::less<>> floors_;
  uint64_t writesAsked_ = 0;
};

}  // namespace twofold
