/*
 * Declares the Page that forwards to the imported functions and keeps no state of its own.
 */
#pragma once

#include "backends/web/page.h"

namespace twofold {

// The page as the module's imports reach it.
class ImportedPage final : public Page {
 public:
  // `value` serves as the read buffer, so its content counts only when the answer is Found.
  StoredRead ReadStored(std::string_view key, std::string& value) override;
  StoredWrite WriteStored(std::string_view key, std::string_view value) override;
  void KeepClip(int id, const int16_t* samples, int count, int sampleRate) override;
  void PlayClip(int id, bool muted) override;
  void SetMuted(bool muted) override;
  void Log(LogLevel level, std::string_view line) override;
  double NowMs() override;
  void Buzz(int milliseconds) override;
};

}  // namespace twofold
