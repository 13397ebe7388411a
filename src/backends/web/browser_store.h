#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "backends/web/page.h"
#include "engine/key_value_store.h"
#include "engine/store_reporter.h"

namespace twofold {

// The preferences in the page's lasting storage (localStorage): the desktop's keys, each value a
// decimal integer as text. A stored text reads as every store reads one (stored_number.h); a text
// that is no number reads as missing, said once for that key, and the next raise replaces it. A
// write the storage refuses is Busy, so the engine's store rule holds it and tries again: the
// storage may have room again later, and nothing the player reached is dropped.
//
// Every read goes to the storage. A raise compares with what the last read of its key found (the
// board reads the best just before it raises it), so a new best costs one read and one write.
class BrowserStore final : public KeyValueStore {
 public:
  BrowserStore(Page& page, StoreSink sink);

  bool Has(std::string_view key) override;
  std::optional<int32_t> Read(std::string_view key) override;
  WriteOutcome TryWrite(WriteKind kind, std::string_view key, int32_t value, int waitMs) override;
  std::string Name() const override { return reporter_.Name(); }
  StoreTrouble Trouble() const override { return reporter_.Trouble(); }

  // Another page of the site changed the storage: what the last reads found is no longer known.
  void Forget() { lastRead_.clear(); }
  const StoreReporter& Reporter() const { return reporter_; }

 private:
  enum class Stored { Number, Missing, Unreadable, Unavailable };
  Stored Load(std::string_view key, int32_t& number);

  Page& page_;
  StoreReporter reporter_;
  // What the last read of each key found: its floor, or empty for missing or unreadable.
  std::map<std::string, std::optional<int32_t>, std::less<>> lastRead_;
};

}  // namespace twofold
