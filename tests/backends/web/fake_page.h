/*
 * Stands in for the browser page in tests by keeping what the backend sends in plain public
 * fields. Tests set the storage switches, the stored values and the clock before a call, and read
 * the recorded calls after it.
 */
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "backends/web/page.h"

namespace twofold::testing {

// A page whose storage, sound, console and clock the test holds and can spoil.
class FakePage final : public Page {
 public:
  // Counts the attempt before looking at the switch, so failed reads count too. The caller's value
  // is left untouched unless the key is found.
  StoredRead ReadStored(std::string_view key, std::string& value) override {
    ++reads;
    if (!storageReadable) return StoredRead::Unavailable;
    const auto found = stored.find(std::string(key));
    if (found == stored.end()) return StoredRead::Missing;
    value = found->second;
    return StoredRead::Found;
  }
  // A refused write is counted as well, and leaves the stored value as it was.
  StoredWrite WriteStored(std::string_view key, std::string_view value) override {
    ++writes;
    if (!storageWritable) return refusal;
    stored[std::string(key)] = std::string(value);
    return StoredWrite::Stored;
  }
  // The samples themselves are dropped; just their count and rate are kept.
  void KeepClip(int id, const int16_t*, int count, int sampleRate) override { kept.push_back({id, count, sampleRate}); }
  void PlayClip(int id, bool muted) override { plays.emplace_back(id, muted); }
  void SetMuted(bool muted) override { mutes.push_back(muted); }
  void Log(LogLevel level, std::string_view line) override {
    (level == LogLevel::Warning ? warnings : developerLines).emplace_back(line);
  }
  double NowMs() override { return nowMs; }
  void Buzz(int milliseconds) override { buzzes.push_back(milliseconds); }

  struct Kept {
    int id;
    int count;
    int sampleRate;
  };
  std::map<std::string, std::string> stored;
  bool storageReadable = true;
  bool storageWritable = true;
  // What a write answers while the storage is not writable.
  StoredWrite refusal = StoredWrite::Full;
  int reads = 0;
  int writes = 0;
  std::vector<Kept> kept;
  std::vector<std::pair<int, bool>> plays;
  std::vector<bool> mutes;
  std::vector<std::string> warnings;
  std::vector<std::string> developerLines;
  // Stands still until a test moves it.
  double nowMs = 1000.0;
  std::vector<int> buzzes;
};

}  // namespace twofold::testing
