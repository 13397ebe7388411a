#include "backends/web/browser_store.h"

#include <algorithm>
#include <charconv>

#include "engine/quoted.h"

namespace twofold {

namespace {

// A whole decimal number in 32 bits, nothing before or after it.
std::optional<int32_t> WholeNumber(std::string_view text) {
  int32_t number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return number;
}

// Enough of a stored text to recognise it in a message.
std::string Excerpt(std::string_view text) {
  constexpr size_t kLongest = 24;
  if (text.size() <= kLongest) return std::string(text);
  return std::string(text.substr(0, kLongest)) + "...";
}

}  // namespace

BrowserStore::Stored BrowserStore::Load(std::string_view key, int32_t& number) {
  std::string text;
  switch (page_.ReadStored(key, text)) {
    case StoredRead::Missing:
      readsFailing_ = false;
      return Stored::Missing;
    case StoredRead::Unavailable:
      if (!readsFailing_) {
        page_.Log(Page::LogLevel::Warning, "Saved bests cannot be read from " + Name() +
                                               " (the browser keeps it closed to this page); " +
                                               "bests reached now are kept while the page stays open.");
      }
      readsFailing_ = true;
      return Stored::Unavailable;
    case StoredRead::Found:
      break;
  }
  readsFailing_ = false;
  if (const std::optional<int32_t> value = WholeNumber(text)) {
    number = *value;
    return Stored::Number;
  }
  if (unreadableKeys_.insert(std::string(key)).second) {
    page_.Log(Page::LogLevel::Warning, "The saved value of " + Quoted(key) + " in " + Name() + " is " +
                                           Quoted(Excerpt(text)) +
                                           ", not a whole number the game can read; the next best replaces it.");
  }
  return Stored::Unreadable;
}

bool BrowserStore::Store(std::string_view key, int32_t value) {
  if (page_.WriteStored(key, std::to_string(value))) {
    writesFailing_ = false;
    return true;
  }
  if (!writesFailing_) {
    page_.Log(Page::LogLevel::Warning, Name() + " refused to save " + Quoted(key) + " = " + std::to_string(value) +
                                           " (full, or turned off); the game keeps the value and tries again.");
  }
  writesFailing_ = true;
  return false;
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
    auto raised = raised_.find(key);
    if (raised == raised_.end()) {
      raised_.emplace(std::string(key), value);
    } else {
      raised->second = std::max(raised->second, value);
    }
    int32_t stored = 0;
    // A storage that cannot be read is not known to hold more: the write is tried.
    if (Load(key, stored) == Stored::Number && stored >= value) return WriteOutcome::Landed;
  }
  return Store(key, value) ? WriteOutcome::Landed : WriteOutcome::Busy;
}

}  // namespace twofold
