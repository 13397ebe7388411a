#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/key_value_store.h"
#include "engine/services/preferences.h"

namespace twofold {

// A store that lasts as long as the object: a run that cannot save plays from it, and tests of
// code above the store use it.
class MemoryStore final : public KeyValueStore {
 public:
  explicit MemoryStore(std::string name = ":memory:") : name_(std::move(name)) {}

  bool Has(std::string_view key) override { return values_.find(key) != values_.end(); }
  std::optional<int32_t> Read(std::string_view key) override;
  WriteOutcome TryWrite(WriteKind kind, std::string_view key, int32_t value, int waitMs) override;
  std::string Name() const override { return name_; }

 private:
  std::string name_;
  std::map<std::string, int32_t, std::less<>> values_;
};

// Preferences on a MemoryStore, written at once and never held: the headless runs, the benchmarks
// and the tests of code above the store.
class MemoryPreferences final : public Preferences {
 public:
  bool HasKey(std::string_view key) override { return store_.Has(key); }
  std::optional<int32_t> GetInt(std::string_view key) override { return store_.Read(key); }
  bool SetInt(std::string_view key, int32_t value) override { return Write(WriteKind::Set, key, value); }
  bool RaiseInt(std::string_view key, int32_t value) override { return Write(WriteKind::Raise, key, value); }

 private:
  bool Write(WriteKind kind, std::string_view key, int32_t value) {
    return store_.TryWrite(kind, key, value, 0) == WriteOutcome::Landed;
  }

  MemoryStore store_;
};

}  // namespace twofold
