/*
 * Carries each Page call over to the module's imports, passing texts as pointer and length and
 * turning storage answers into enums. Reading a stored value may take two calls, as its length is
 * not known beforehand.
 */
#include "backends/web/imported_page.h"

#include <algorithm>

#include "backends/web/page_imports.h"
#include "backends/web/page_interface.h"

namespace twofold {

namespace {

int32_t Length(std::string_view text) { return static_cast<int32_t>(text.size()); }

// A stored value longer than this is no number the game wrote; its start is enough to say so.
constexpr int32_t kLongestRead = 4096;

}  // namespace

StoredRead ImportedPage::ReadStored(std::string_view key, std::string& value) {
  // Room for any 32-bit number as text (11 characters at most), so a usual read needs one call.
  value.resize(64);
  int32_t length = twofold_storage_read(key.data(), Length(key), value.data(), Length(value));
  // The import returns the whole length even when it copied less: 100 asks again with 100 bytes,
  // 10000 with 4096.
  if (length > Length(value)) {
    value.resize(static_cast<size_t>(std::min(length, kLongestRead)));
    length = twofold_storage_read(key.data(), Length(key), value.data(), Length(value));
  }
  // Negative answers must be sorted out before the resize, where the cast would make them huge
  // sizes.
  if (length == page::storage_answer::kMissing) return StoredRead::Missing;
  if (length < 0) return StoredRead::Unavailable;
  // Cuts the buffer to what was copied, and never grows it past that when the value is longer.
  value.resize(static_cast<size_t>(std::min(length, Length(value))));
  return StoredRead::Found;
}

StoredWrite ImportedPage::WriteStored(std::string_view key, std::string_view value) {
  switch (twofold_storage_write(key.data(), Length(key), value.data(), Length(value))) {
    case page::storage_answer::kStored:
      return StoredWrite::Stored;
    case page::storage_answer::kFull:
      return StoredWrite::Full;
    default:
      return StoredWrite::Refused;
  }
}

void ImportedPage::KeepClip(int id, const int16_t* samples, int count, int sampleRate) {
  twofold_audio_keep(id, samples, count, sampleRate);
}

void ImportedPage::PlayClip(int id, bool muted) { twofold_audio_play(id, muted ? 1 : 0); }

void ImportedPage::SetMuted(bool muted) { twofold_audio_mute(muted ? 1 : 0); }

void ImportedPage::Log(LogLevel level, std::string_view line) {
  twofold_log(static_cast<int32_t>(level), line.data(), Length(line));
}

double ImportedPage::NowMs() { return twofold_now_ms(); }

void ImportedPage::Buzz(int milliseconds) {
  // Zero or less asks for nothing; 80 is cut to 50.
  if (milliseconds > 0) twofold_buzz(std::min(milliseconds, page::buzz::kLongestMs));
}

}  // namespace twofold
