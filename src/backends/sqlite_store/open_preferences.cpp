/*
 * Opens the preferences kept in a SQLite file by giving OpenKeptStore the file operations it works
 * with. SqliteFileAccess carries the connection between those calls in file_: opening fills it,
 * setting aside drops it, and OnFile or ReadableCopy moves it out. OnFile therefore needs an open
 * before it.
 */
#include "backends/sqlite_store/open_preferences.h"

#include "backends/sqlite_store/readable_copy.h"
#include "backends/sqlite_store/sqlite_store.h"
#include "backends/sqlite_store/store_file.h"
#include "backends/store_files/set_aside.h"
#include "engine/check.h"
#include "engine/store_opening.h"

namespace twofold {

namespace {

// A leftover WAL or journal beside a fresh store would be replayed into it, so they move too.
constexpr std::string_view kJournals[] = {"-wal", "-shm", "-journal"};

class SqliteFileAccess final : public StoreFileAccess {
 public:
  SqliteFileAccess(std::string path, StoreSink sink) : path_(std::move(path)), sink_(std::move(sink)) {}

  StoreFileState Open(std::string& problem) override {
    file_ = OpenStoreFile(path_);
    problem = file_.problem;
    return file_.state;
  }

  // The layout was checked while opening, so failing here means SQLite ran out of memory.
  std::unique_ptr<KeyValueStore> OnFile(std::string& problem) override {
    return SqliteStore::Create(std::move(file_.db), path_, true, sink_, &problem);
  }

  std::optional<std::string> SetAside(std::string& problem) override {
    // Drops the connection first, so that SQLite no longer has the files open when they are moved.
    file_.db = nullptr;
    return SetAsideStoreFile(path_, kJournals, problem);
  }

  bool OpenFresh(std::string& problem) override {
    file_ = OpenStoreFile(path_);
    problem = file_.problem;
    return file_.state == StoreFileState::Ready;
  }

  std::unique_ptr<KeyValueStore> ReadableCopy(const std::string& name, std::string& problem) override {
    // Uses the connection left from opening if there is one, else opens the path for reading. The
    // source is released on return, so the new store rests on the memory copy alone.
    Connection source = std::move(file_.db);
    if (!source) source = OpenForReading(path_, &problem);
    Connection memory = OpenMemoryConnection();
    if (!source || !CopyRows(source.get(), memory.get(), &problem)) return nullptr;
    return InMemory(std::move(memory), name);
  }

  std::unique_ptr<KeyValueStore> Empty(const std::string& name) override {
    return InMemory(OpenMemoryConnection(), name);
  }

 private:
  std::unique_ptr<KeyValueStore> InMemory(Connection db, const std::string& name) {
    std::string problem;
    std::unique_ptr<SqliteStore> store = SqliteStore::Create(std::move(db), name, false, sink_, &problem);
    // No user file is involved at this point, so a failure is treated as a broken program and not
    // reported through the caller's `problem`.
    TWOFOLD_CHECK(store != nullptr, "the in-memory preferences statements do not compile");
    return store;
  }

  std::string path_;
  StoreSink sink_;
  StoreFile file_;
};

}  // namespace

std::unique_ptr<Preferences> OpenPreferences(const std::string& path, StoreSink sink) {
  // Calling an empty std::function throws, so the default is put in before the sink is passed on.
  if (!sink) sink = WriteMessageToStderr;
  SqliteFileAccess file(path, sink);
  return OpenKeptStore(path, file, sink);
}

}  // namespace twofold
