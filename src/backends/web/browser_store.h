#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "backends/web/page.h"
#include "engine/key_value_store.h"

namespace twofold {

// The preferences in the page's lasting storage (localStorage): the desktop's keys, each value a
// decimal integer as text. A raise never lowers a stored 32-bit integer; any other stored text
// reads as missing, with one warning for that key, and the next raise replaces it. A write the
// storage refuses is Busy, so the engine's store rule holds it and tries again: the storage may
// have room again later, and nothing the player reached is dropped.
class BrowserStore final : public KeyValueStore {
 public:
  explicit BrowserStore(Page& page) : page_(page) {}

  bool Has(std::string_view key) override;
  std::optional<int32_t> Read(std::string_view key) override;
  WriteOutcome TryWrite(WriteKind kind, std::string_view key, int32_t value, int waitMs) override;
  std::string Name() const override { return "the browser's storage for this site"; }

  // The highest value this page raised under each key. When another page of the site changes the
  // storage, maybe from a copy older than what this page raised, raising these again keeps every
  // best from being lowered.
  const std::map<std::string, int32_t, std::less<>>& Raised() const { return raised_; }

 private:
  enum class Stored { Number, Missing, Unreadable, Unavailable };
  Stored Load(std::string_view key, int32_t& number);
  bool Store(std::string_view key, int32_t value);

  Page& page_;
  std::map<std::string, int32_t, std::less<>> raised_;  // the highest value raised per key
  std::set<std::string, std::less<>> unreadableKeys_;   // said once each
  bool readsFailing_ = false;                           // said once per run of failures
  bool writesFailing_ = false;
};

}  // namespace twofold
