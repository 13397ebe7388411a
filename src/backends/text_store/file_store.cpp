/*
 * Keeps integers in a text file without a cache or a lock. Reads go through Load, which parses the
 * file afresh and tells the reporter how that went. TryWrite runs a cycle of read, change, merge,
 * replace and read back, and reports a value as landed only once Holds has found it in the file.
 * Raises landed by writing are remembered in raised_; the destructor looks for them again and
 * sends lost ones back through TryWrite.
 */
#include "backends/text_store/file_store.h"

#include <time.h>

#include <algorithm>

#include "backends/text_store/text_file.h"
#include "engine/quoted.h"
#include "engine/stored_number.h"

namespace twofold {

namespace {

// The first line with the key wins, so a later duplicate in the file is kept but not read.
const PrefsLine* Find(const std::vector<PrefsLine>& lines, std::string_view key) {
  for (const PrefsLine& line : lines) {
    if (line.key == key) return &line;
  }
  return nullptr;
}

PrefsLine* Find(std::vector<PrefsLine>& lines, std::string_view key) {
  for (PrefsLine& line : lines) {
    if (line.key == key) return &line;
  }
  return nullptr;
}

// The file's lines (none when it does not exist yet) and its text; empty with `problem` set when
// it cannot be read or is no longer a store file.
std::optional<std::vector<PrefsLine>> ReadLines(const std::string& path, std::string& text, std::string& problem) {
  switch (ReadWholeFile(path, text, problem)) {
    case FileRead::Read:
      if (std::optional<std::vector<PrefsLine>> lines = ParsePrefsText(text, problem)) return lines;
      problem = "it is no longer a preferences file: " + problem;
      return std::nullopt;
    // A store not yet written counts as one with no lines, which lets the first write create the
    // file.
    case FileRead::Missing:
      text.clear();
      return std::vector<PrefsLine>();
    case FileRead::TooLarge:
      problem = "it is no longer a preferences file: " + problem;
      return std::nullopt;
    case FileRead::Failed:
      break;
  }
  return std::nullopt;
}

// `lines` with every key of `other` that it lacks or holds lower: what two runs wrote, merged.
void TakeLarger(std::vector<PrefsLine>& lines, const std::vector<PrefsLine>& other) {
  for (const PrefsLine& theirs : other) {
    PrefsLine* ours = Find(lines, theirs.key);
    if (ours == nullptr) {
      lines.push_back(theirs);
    } else if (const std::optional<int32_t> value = StoredFloor(theirs.value);
               value && RaiseReplaces(StoredFloor(ours->value), *value)) {
      // The text is copied as it stands, not reformatted. With ours at 40 and theirs at 55, ours
      // becomes 55; an unreadable value of theirs changes nothing.
      ours->value = theirs.value;
    }
  }
}

// Whether the file already satisfies a write. A Set needs exactly its value, whereas a Raise to 50
// is also satisfied by a stored 70. An unreadable value never satisfies a Set, since an empty
// optional equals no number.
bool Holds(const std::vector<PrefsLine>& lines, WriteKind kind, std::string_view key, int32_t value) {
  const PrefsLine* line = Find(lines, key);
  if (line == nullptr) return false;
  const std::optional<int32_t> stored = StoredFloor(line->value);
  return kind == WriteKind::Set ? stored == value : !RaiseReplaces(stored, value);
}

}  // namespace

// `path` goes to the reporter for messages only; reads and writes use `file_`.
FileStore::FileStore(std::string path, std::string file, StoreSink sink)
    : file_(std::move(file)), reporter_(std::move(path), std::move(sink)) {}

// Longer than any other run needs from its read to its rename.
constexpr long kSettleNs = 20 * 1000 * 1000;

FileStore::~FileStore() {
  // A run that landed no raise by writing leaves without the pause; otherwise there are at most
  // three rounds, with a pause of 20 ms before each look.
  for (int round = 0; round < kWriteRounds && !raised_.empty(); ++round) {
    const struct timespec pause = {0, kSettleNs};
    nanosleep(&pause, nullptr);
    std::string text;
    std::string problem;
    const std::optional<std::vector<PrefsLine>> lines = ReadLines(file_, text, problem);
    if (!lines) return;
    bool lost = false;
    for (const auto& [key, value] : raised_) {
      // TryWrite may touch raised_ during this walk, but the key is already there, so no element
      // is added and the iterator stays valid. A write that landed or was busy asks for another
      // round to check it; a failed one does not.
      if (!Holds(*lines, WriteKind::Raise, key, value))
        lost = TryWrite(WriteKind::Raise, key, value, 0) != WriteOutcome::Failed || lost;
    }
    if (!lost) return;
  }
}

std::optional<std::vector<PrefsLine>> FileStore::Load(std::string_view key) {
  std::string text;
  std::string problem;
  std::optional<std::vector<PrefsLine>> lines = ReadLines(file_, text, problem);
  if (lines) {
    reporter_.ReadWorked();
  } else {
    reporter_.ReadFailed(key, problem);
  }
  return lines;
}

bool FileStore::Has(std::string_view key) {
  std::optional<std::vector<PrefsLine>> lines = Load(key);
  // A failed load answers true, so a caller does not take an unreadable file for a missing key.
  return !lines || Find(*lines, key) != nullptr;
}

std::optional<int32_t> FileStore::Read(std::string_view key) {
  std::optional<std::vector<PrefsLine>> lines = Load(key);
  if (!lines) return std::nullopt;
  const PrefsLine* line = Find(*lines, key);
  if (line == nullptr) return std::nullopt;
  const std::optional<int32_t> value = StoredFloor(line->value);
  // The line exists but holds no usable number: the reporter gets its text, and the caller sees a
  // missing value.
  if (!value) reporter_.Unreadable(key, Quoted(line->value));
  return value;
}

WriteOutcome FileStore::TryWrite(WriteKind kind, std::string_view key, int32_t value, int /*waitMs*/) {
  // Checked before the file is touched, because a bad key would change meaning on disk: key "a b"
  // with value 5 would read back as key "a" with value "b 5".
  if (!IsStorableKey(key)) {
    reporter_.WriteFailed(key, "a key must be printable and have no spaces", false, StoreTrouble::NotSaved);
    return WriteOutcome::Failed;
  }
  std::string problem;
  for (int round = 0; round < kWriteRounds; ++round) {
    // Text left from an earlier round would turn a Busy result into a failure below.
    problem.clear();
    std::string text;
    std::optional<std::vector<PrefsLine>> lines = ReadLines(file_, text, problem);
    if (!lines) break;
    // A raise that is already met rewrites nothing and is not added to raised_, which holds only
    // what this run wrote.
    if (kind == WriteKind::Raise && Holds(*lines, kind, key, value)) {
      reporter_.WriteWorked();
      return WriteOutcome::Landed;
    }
    PrefsLine* line = Find(*lines, key);
    // A new key goes to the end, which keeps the file in order of first writing. `line` points
    // into the vector, so it must not be used after the merge below, which can grow the vector and
    // move its elements.
    if (line == nullptr) line = &lines->emplace_back(PrefsLine{std::string(key), {}});
    line->value = std::to_string(value);
    // What another run renamed in since the read above is merged in, not written over.
    std::string now;
    std::string unused;
    if (std::optional<std::vector<PrefsLine>> since = ReadLines(file_, now, unused); since && now != text) {
      TakeLarger(*lines, *since);
      // The merge prefers larger values, which is wrong for a Set: setting 10 over 50 could bring
      // the 50 back. The key is looked up again because the merge may have moved the lines.
      if (kind == WriteKind::Set) Find(*lines, key)->value = std::to_string(value);
    }
    if (!ReplaceWholeFile(file_, FormatPrefsText(*lines), problem)) break;
    std::string after;
    const std::optional<std::vector<PrefsLine>> check = ReadLines(file_, after, problem);
    if (!check) break;
    // The read back decides: another run may have renamed its own copy over ours, and then the
    // next round starts from that run's file.
    if (Holds(*check, kind, key, value)) {
      reporter_.WriteWorked();
      if (kind == WriteKind::Raise) {
        auto [raised, added] = raised_.try_emplace(std::string(key), value);
        // The larger value stays, so the destructor checks for the highest raise landed under this
        // key.
        if (!added) raised->second = std::max(raised->second, value);
      }
      return WriteOutcome::Landed;
    }
  }
  if (problem.empty()) return WriteOutcome::Busy;  // another run kept replacing the file
  reporter_.WriteFailed(key, problem, false, StoreTrouble::NotSaved);
  return WriteOutcome::Failed;
}

}  // namespace twofold
