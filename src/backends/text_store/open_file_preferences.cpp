#include "backends/text_store/open_file_preferences.h"

#include "backends/text_store/file_store.h"
#include "backends/text_store/prefs_text.h"
#include "backends/text_store/text_file.h"
#include "engine/check.h"
#include "engine/held_write_preferences.h"
#include "engine/memory_store.h"
#include "engine/quoted.h"
#include "engine/stored_number.h"

namespace twofold {

namespace {

constexpr char kNotSaved[] = "nothing is saved this run.";

std::unique_ptr<Preferences> OnFile(const std::string& path, const std::string& file, const StoreSink& sink) {
  return std::make_unique<HeldWritePreferences>(std::make_unique<FileStore>(path, file, sink), sink);
}

// The values of `lines` that a reader would see, for this run only.
std::unique_ptr<Preferences> InMemory(const std::string& path, const StoreSink& sink,
                                      const std::vector<PrefsLine>& lines = {}) {
  auto memory = std::make_unique<MemoryStore>(path + " (in memory)");
  for (const PrefsLine& line : lines) {
    const std::optional<int32_t> value = StoredFloor(line.value);
    if (value && !memory->Has(line.key)) memory->TryWrite(WriteKind::Set, line.key, *value, 0);
  }
  return std::make_unique<HeldWritePreferences>(std::move(memory), sink);
}

std::unique_ptr<Preferences> ReplaceDamaged(const std::string& path, const std::string& file, const std::string& why,
                                            const StoreSink& sink) {
  const std::string start = "The preferences file " + Quoted(path) + " is not usable (" + why + ")";
  std::string problem;
  const std::optional<std::string> aside = MoveAside(file, problem);
  if (!aside) {
    sink(start + "; it could not be set aside (" + problem + "), so " + kNotSaved);
    return InMemory(path, sink);
  }
  if (!FolderTakesFiles(file, problem)) {
    sink(start + "; it was kept as " + Quoted(*aside) + ", but a fresh store could not be created (" + problem +
         "), so " + kNotSaved);
    return InMemory(path, sink);
  }
  sink(start + "; it was kept as " + Quoted(*aside) + " and a fresh store was started.");
  return OnFile(path, file, sink);
}

std::unique_ptr<Preferences> Unusable(const std::string& path, const std::string& problem, const StoreSink& sink) {
  sink("The preferences file " + Quoted(path) + " cannot be opened (" + problem + "), so " + kNotSaved);
  return InMemory(path, sink);
}

}  // namespace

std::unique_ptr<Preferences> OpenFilePreferences(const std::string& path, const StoreSink& sink) {
  TWOFOLD_CHECK(sink != nullptr, "a store needs somewhere to say what went wrong");
  if (path.empty() || path == ":memory:") return InMemory(":memory:", sink);

  std::string problem;
  if (!CreateFoldersFor(path, problem)) return Unusable(path, problem, sink);
  const std::optional<std::string> file = FollowLinks(path, problem);
  if (!file) return Unusable(path, problem, sink);
  if (std::optional<std::string> kind = OtherThanAFile(*file)) return Unusable(path, NotRegularProblem(*kind), sink);
  RemoveOldTemporaryFiles(*file);

  std::string text;
  const FileRead read = ReadWholeFile(*file, text, problem);
  if (read == FileRead::Failed) return Unusable(path, problem, sink);
  if (read == FileRead::TooLarge) return ReplaceDamaged(path, *file, problem, sink);
  const std::optional<std::vector<PrefsLine>> lines = ParsePrefsText(text, problem);
  if (!lines) return ReplaceDamaged(path, *file, problem, sink);

  // A write renames a new file over the store, so what must be writable is the folder.
  if (!FolderTakesFiles(*file, problem)) {
    if (read == FileRead::Missing) return Unusable(path, problem, sink);
    sink("The preferences file " + Quoted(path) + " cannot be written (" + problem +
         "); its saved values are shown, but " + kNotSaved);
    return InMemory(path, sink, *lines);
  }
  return OnFile(path, *file, sink);
}

}  // namespace twofold
