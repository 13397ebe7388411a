#pragma once

// What the browser backend asks of the page it runs in. In the module the page's imports answer
// (page_imports.h, imported_page.cpp); tests give their own.

#include <cstdint>
#include <string>
#include <string_view>

#include "backends/web/page_interface.h"

namespace twofold {

enum class StoredRead { Found, Missing, Unavailable };
// Refused: the browser keeps the storage closed to the site.
enum class StoredWrite { Stored, Full, Refused };

class Page {
 public:
  virtual ~Page() = default;

  // The site's lasting storage: text under text keys. Unavailable: it cannot be read at all (the
  // browser has turned storage off for the site).
  virtual StoredRead ReadStored(std::string_view key, std::string& value) = 0;
  virtual StoredWrite WriteStored(std::string_view key, std::string_view value) = 0;

  // Sound on one channel. A clip is handed over once under `id` and played by its id from then
  // on; playing replaces whatever plays. Muting neither stops nor starts playback.
  virtual void KeepClip(int id, const int16_t* samples, int count, int sampleRate) = 0;
  virtual void PlayClip(int id, bool muted) = 0;
  virtual void SetMuted(bool muted) = 0;

  enum class LogLevel : int32_t { Developer = page::log_level::kDeveloper, Warning = page::log_level::kWarning };
  virtual void Log(LogLevel level, std::string_view line) = 0;

  // Milliseconds on the page's monotonic clock, the one its frame times come from.
  virtual double NowMs() = 0;

  // A short vibration, where the browser offers one.
  virtual void Buzz(int milliseconds) = 0;
};

}  // namespace twofold
