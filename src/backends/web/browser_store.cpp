/*
 * Keeps whole numbers as text in the page's storage and tells reporter_ how each access went. Has
 * and Read go through Load, which notes its finding in lastRead_; a raise in TryWrite compares
 * with that note and loads only when there is none.
 */
#include "backends/web/browser_store.h"

#include "engine/quoted.h"
#include "engine/stored_number.h"

namespace twofold {

namespace {

// Enough of a stored text to recognise it in a message.
std::string Excerpt(std::string_view text) {
  constexpr size_t kLongest = 24;
  if (text.size() <= kLongest) return std::string(text);
  return std::string(text.substr(0, kLongest)) + "...";
}

}  // namespace

BrowserStore::BrowserStore(Page& page, StoreSink sink)
    : page_(page), reporter_("the browser's storage for this site", std::move(sink)) {}

// `number` is set only when the result is Stored::Number, so callers test the result first.
BrowserStore::Stored BrowserStore::Load(std::string_view key, int32_t& number) {
  std::string text;
  Stored stored = Stored::Missing;
  switch (page_.ReadStored(key, text)) {
    case StoredRead::Missing:
      reporter_.ReadWorked();
      break;
    case StoredRead::Unavailable:
      reporter_.ReadFailed(
          key, "the browser keeps it closed to this page; bests reached now are kept while the page stays open");
      // With the old finding dropped, the next raise asks the storage again instead of trusting a
      // floor that may be out of date.
      lastRead_.erase(std::string(key));
      return Stored::Unavailable;
    case StoredRead::Found:
      reporter_.ReadWorked();
      if (const std::optional<int32_t> value = StoredFloor(text)) {
        number = *value;
        stored = Stored::Number;
      } else {
        reporter_.Unreadable(key, Quoted(Excerpt(text)));
        stored = Stored::Unreadable;
      }
      break;
  }
  // Missing and unreadable are noted too, as an empty floor, which spares the next raise a second
  // read.
  lastRead_.insert_or_assign(std::string(key),
                             stored == Stored::Number ? std::optional<int32_t>(number) : std::nullopt);
  return stored;
}

bool BrowserStore::Has(std::string_view key) {
  int32_t number = 0;
  // Cannot tell counts as present, so nothing that might be stored is overwritten.
  return Load(key, number) != Stored::Missing;
}

std::optional<int32_t> BrowserStore::Read(std::string_view key) {
  int32_t number = 0;
  if (Load(key, number) != Stored::Number) return std::nullopt;
  return number;
}

WriteOutcome BrowserStore::TryWrite(WriteKind kind, std::string_view key, int32_t value, int) {
  if (kind == WriteKind::Raise) {
    const auto last = lastRead_.find(key);
    std::optional<int32_t> floor;
    int32_t number = 0;
    if (last != lastRead_.end()) {
      floor = last->second;
    } else if (Load(key, number) == Stored::Number) {
      floor = number;
    }
    // A raise that would not replace the floor counts as landed without a write.
    if (!RaiseReplaces(floor, value)) return WriteOutcome::Landed;
  }
  // Both failures return before lastRead_ changes, so a retry does not mistake the refused value
  // for a stored one.
  switch (page_.WriteStored(key, std::to_string(value))) {
    case StoredWrite::Stored:
      break;
    case StoredWrite::Full:
      reporter_.WriteFailed(key, "it is full", true, StoreTrouble::Full);
      return WriteOutcome::Busy;
    case StoredWrite::Refused:
      reporter_.WriteFailed(key, "the browser keeps it closed to this page", true, StoreTrouble::Blocked);
      return WriteOutcome::Busy;
  }
  reporter_.WriteWorked();
  // Storage that takes a write is open again: its reads are no longer in doubt.
  reporter_.ReadWorked();
  // Later raises compare with the value just written, without reading it back.
  lastRead_.insert_or_assign(std::string(key), value);
  return WriteOutcome::Landed;
}

}  // namespace twofold
