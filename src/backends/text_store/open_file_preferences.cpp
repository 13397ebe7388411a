#include "backends/text_store/open_file_preferences.h"

#include <charconv>

#include "backends/headless/memory_preferences.h"
#include "backends/text_store/file_store.h"
#include "backends/text_store/prefs_text.h"
#include "backends/text_store/text_file.h"
#include "engine/check.h"
#include "engine/held_write_preferences.h"

namespace twofold {

namespace {

constexpr char kNotSaved[] = "nothing is saved this run.";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::unique_ptr<Preferences> OnFile(const std::string& path, const FileStoreSink& sink) {
  return std::make_unique<HeldWritePreferences>(std::make_unique<FileStore>(path, sink), sink);
}

// The values of `lines` that a reader would see.
std::unique_ptr<Preferences> CopyIntoMemory(const std::vector<PrefsLine>& lines) {
  auto memory = std::make_unique<MemoryPreferences>();
  for (const PrefsLine& line : lines) {
    int32_t value = 0;
    const char* end = line.value.data() + line.value.size();
    auto [stop, ec] = std::from_chars(line.value.data(), end, value);
    if (!line.value.empty() && ec == std::errc() && stop == end && !memory->HasKey(line.key)) {
      memory->SetInt(line.key, value);
    }
  }
  return memory;
}

std::unique_ptr<Preferences> ReplaceDamaged(const std::string& path, const std::string& why,
                                            const FileStoreSink& sink) {
  const std::string start = "The preferences file " + Quoted(path) + " is not usable (" + why + ")";
  std::string problem;
  const std::optional<std::string> aside = MoveAside(path, problem);
  if (!aside) {
    sink(start + "; it could not be set aside (" + problem + "), so " + kNotSaved);
    return std::make_unique<MemoryPreferences>();
  }
  if (!ReplaceWholeFile(path, "", problem)) {
    sink(start + "; it was kept as " + Quoted(*aside) + ", but a fresh store could not be created (" + problem +
         "), so " + kNotSaved);
    return std::make_unique<MemoryPreferences>();
  }
  sink(start + "; it was kept as " + Quoted(*aside) + " and a fresh store was started.");
  return OnFile(path, sink);
}

std::unique_ptr<Preferences> Unusable(const std::string& path, const std::string& problem, const FileStoreSink& sink) {
  sink("The preferences file " + Quoted(path) + " cannot be opened (" + problem + "), so " + kNotSaved);
  return std::make_unique<MemoryPreferences>();
}

}  // namespace

std::unique_ptr<Preferences> OpenFilePreferences(const std::string& path, const FileStoreSink& sink) {
  TWOFOLD_CHECK(sink != nullptr, "a store needs somewhere to say what went wrong");
  if (path.empty() || path == ":memory:") return std::make_unique<MemoryPreferences>();

  std::string problem;
  if (!CreateFoldersFor(path, problem)) return Unusable(path, problem, sink);
  std::string text;
  const FileRead read = ReadWholeFile(path, text, problem);
  if (read == FileRead::Failed) return Unusable(path, problem, sink);
  const std::optional<std::vector<PrefsLine>> lines = ParsePrefsText(text, problem);
  if (!lines) return ReplaceDamaged(path, problem, sink);

  // Writing the file back as it is proves that both it and its folder can be written, before
  // the game counts on a best being kept.
  if (!ReplaceWholeFile(path, text, problem)) {
    if (read == FileRead::Missing) return Unusable(path, problem, sink);
    sink("The preferences file " + Quoted(path) + " cannot be written (" + problem +
         "); its saved values are shown, but " + kNotSaved);
    return CopyIntoMemory(*lines);
  }
  return OnFile(path, sink);
}

}  // namespace twofold
