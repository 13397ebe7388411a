/*
 * Gives the shared opening rule, OpenKeptStore, its access to a plain text file. Open resolves the
 * path, checks what stands there, parses it and sorts the result into a state; the other methods
 * supply the store or the recovery step for such a state. They rely on what Open left behind:
 * file_ for the file itself and lines_ for its parsed content, so Open has to run first.
 */
#include "backends/text_store/open_file_preferences.h"

#include "backends/store_files/file_kind.h"
#include "backends/store_files/set_aside.h"
#include "backends/text_store/file_store.h"
#include "backends/text_store/prefs_text.h"
#include "backends/text_store/text_file.h"
#include "engine/memory_store.h"
#include "engine/store_opening.h"
#include "engine/stored_number.h"

namespace twofold {

namespace {

// Holds the path in two forms: path_ for naming the store in messages and file_ for file
// operations.
class TextFileAccess final : public StoreFileAccess {
 public:
  TextFileAccess(std::string path, StoreSink sink) : path_(std::move(path)), sink_(std::move(sink)) {}

  StoreFileState Open(std::string& problem) override {
    if (!CreateFoldersFor(path_, problem)) return StoreFileState::Unusable;
    // A write renames a new file over its target. Done on the link's own path, that would replace
    // the link with a regular file and leave the real store behind.
    const std::optional<std::string> file = FollowLinks(path_, problem);
    if (!file) return StoreFileState::Unusable;
    file_ = *file;
    if (std::optional<std::string> notRegular = StoreFilesNotRegular(file_)) {
      problem = *notRegular;
      return StoreFileState::Unusable;
    }
    // Runs only after the path is known to be a regular file or missing, and clears what
    // interrupted writes left beside it.
    RemoveOldTemporaryFiles(file_);

    std::string text;
    const FileRead read = ReadWholeFile(file_, text, problem);
    if (read == FileRead::Failed) return StoreFileState::Unusable;
    if (read == FileRead::TooLarge) return StoreFileState::Damaged;
    // A missing file arrives here with empty text, which parses to no lines and so passes as an
    // empty store.
    std::optional<std::vector<PrefsLine>> lines = ParsePrefsText(text, problem);
    if (!lines) return StoreFileState::Damaged;
    lines_ = std::move(*lines);

    // A write renames a new file over the store, so what must be writable is the folder.
    if (!FolderTakesFiles(file_, problem)) {
      // An existing file still has values to show, so it is read-only; a missing one in such a
      // folder offers nothing to read or save.
      return read == FileRead::Missing ? StoreFileState::Unusable : StoreFileState::ReadOnly;
    }
    return StoreFileState::Ready;
  }

  std::unique_ptr<KeyValueStore> OnFile(std::string& /*problem*/) override {
    return std::make_unique<FileStore>(path_, file_, sink_);
  }

  // The suffix list is empty because this store keeps no files beside its main one.
  std::optional<std::string> SetAside(std::string& problem) override { return SetAsideStoreFile(file_, {}, problem); }

  // Creates no store file: the probe only shows that a later write can, and a missing file reads
  // as empty until then.
  bool OpenFresh(std::string& problem) override { return FolderTakesFiles(file_, problem); }

  // The values of the file that a reader would see.
  std::unique_ptr<KeyValueStore> ReadableCopy(const std::string& name, std::string& /*problem*/) override {
    auto memory = std::make_unique<MemoryStore>(name);
    for (const PrefsLine& line : lines_) {
      const std::optional<int32_t> value = StoredFloor(line.value);
      // Of two readable lines for one key the first wins: "best 5" followed by "best 9" gives 5.
      // Values that are no number are left out.
      if (value && !memory->Has(line.key)) memory->TryWrite(WriteKind::Set, line.key, *value, 0);
    }
    return memory;
  }

  std::unique_ptr<KeyValueStore> Empty(const std::string& name) override { return std::make_unique<MemoryStore>(name); }

 private:
  std::string path_;
  std::string file_;  // `path_` with its links followed: what is read, replaced and set aside
  StoreSink sink_;
  std::vector<PrefsLine> lines_;
};

}  // namespace

// The access object ends with this call, so OnFile gives the store its own copies of both paths
// and the sink.
std::unique_ptr<Preferences> OpenFilePreferences(const std::string& path, const StoreSink& sink) {
  TextFileAccess file(path, sink);
  return OpenKeptStore(path, file, sink);
}

}  // namespace twofold
