#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/key_value_store.h"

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

}  // namespace twofold
