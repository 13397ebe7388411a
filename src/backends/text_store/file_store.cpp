#include "backends/text_store/file_store.h"

#include <charconv>

#include "backends/text_store/text_file.h"

namespace twofold {

namespace {

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

PrefsLine* Find(std::vector<PrefsLine>& lines, std::string_view key) {
  for (PrefsLine& line : lines) {
    if (line.key == key) return &line;
  }
  return nullptr;
}

std::optional<int32_t> AsInt32(std::string_view value) {
  int32_t number = 0;
  const char* end = value.data() + value.size();
  auto [stop, ec] = std::from_chars(value.data(), end, number);
  if (value.empty() || ec != std::errc() || stop != end) return std::nullopt;
  return number;
}

// Whether a stored value is a whole number at least `value`: one too large for 64 bits counts
// by its sign.
bool HoldsAtLeast(std::string_view stored, int32_t value) {
  int64_t number = 0;
  const char* end = stored.data() + stored.size();
  auto [stop, ec] = std::from_chars(stored.data(), end, number);
  if (stored.empty() || stop != end) return false;
  if (ec == std::errc::result_out_of_range) return stored.front() != '-';
  return ec == std::errc() && number >= value;
}

// The file's lines (none when it does not exist yet); empty with `problem` set when it cannot be
// read or is no longer a store file.
std::optional<std::vector<PrefsLine>> ReadLines(const std::string& path, std::string& problem) {
  std::string text;
  switch (ReadWholeFile(path, text, problem)) {
    case FileRead::Read:
      if (std::optional<std::vector<PrefsLine>> lines = ParsePrefsText(text, problem)) return lines;
      problem = "it is no longer a preferences file: " + problem;
      return std::nullopt;
    case FileRead::Missing:
      return std::vector<PrefsLine>();
    case FileRead::Failed:
      break;
  }
  return std::nullopt;
}

}  // namespace

FileStore::FileStore(std::string path, FileStoreSink sink) : path_(std::move(path)), sink_(std::move(sink)) {}

std::optional<std::vector<PrefsLine>> FileStore::Load(std::string_view key) {
  std::string problem;
  std::optional<std::vector<PrefsLine>> lines = ReadLines(path_, problem);
  if (lines) {
    readsFailing_ = false;
  } else if (!readsFailing_) {
    readsFailing_ = true;
    sink_("Could not read " + Quoted(key) + " from the preferences store " + Quoted(path_) + " (" + problem +
          "); it reads as missing.");
  }
  return lines;
}

bool FileStore::Has(std::string_view key) {
  std::optional<std::vector<PrefsLine>> lines = Load(key);
  return !lines || Find(*lines, key) != nullptr;
}

std::optional<int32_t> FileStore::Read(std::string_view key) {
  std::optional<std::vector<PrefsLine>> lines = Load(key);
  if (!lines) return std::nullopt;
  const PrefsLine* line = Find(*lines, key);
  if (line == nullptr) return std::nullopt;
  std::optional<int32_t> value = AsInt32(line->value);
  if (!value && badValueKeys_.find(key) == badValueKeys_.end()) {
    badValueKeys_.emplace(key);
    sink_("The preferences store " + Quoted(path_) + " holds " + Quoted(line->value) + " under " + Quoted(key) +
          ", which is not a 32-bit integer; it reads as missing.");
  }
  return value;
}

WriteOutcome FileStore::TryWrite(WriteKind kind, std::string_view key, int32_t value, int /*waitMs*/) {
  if (!IsStorableKey(key)) {
    WriteFailed(key, "a key must be printable and have no spaces");
    return WriteOutcome::Failed;
  }
  std::string problem;
  std::optional<std::vector<PrefsLine>> lines = ReadLines(path_, problem);
  if (!lines) {
    WriteFailed(key, problem);
    return WriteOutcome::Failed;
  }
  PrefsLine* line = Find(*lines, key);
  if (line != nullptr && kind == WriteKind::Raise && HoldsAtLeast(line->value, value)) {
    writesFailing_ = false;
    return WriteOutcome::Landed;
  }
  if (line == nullptr) line = &lines->emplace_back(PrefsLine{std::string(key), {}});
  line->value = std::to_string(value);
  if (!ReplaceWholeFile(path_, FormatPrefsText(*lines), problem)) {
    WriteFailed(key, problem);
    return WriteOutcome::Failed;
  }
  writesFailing_ = false;
  return WriteOutcome::Landed;
}

void FileStore::WriteFailed(std::string_view key, const std::string& reason) {
  if (writesFailing_) return;
  writesFailing_ = true;
  sink_("Could not save " + Quoted(key) + " in the preferences store " + Quoted(path_) + " (" + reason +
        "); values saved from now on may be lost.");
}

}  // namespace twofold
