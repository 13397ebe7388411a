#include "backends/sqlite_store/open_preferences.h"

#include "backends/sqlite_store/readable_copy.h"
#include "backends/sqlite_store/set_aside.h"
#include "backends/sqlite_store/sqlite_store.h"
#include "backends/sqlite_store/store_file.h"
#include "engine/check.h"
#include "engine/held_write_preferences.h"
#include "engine/quoted.h"

namespace twofold {

namespace {

constexpr char kNotSaved[] = "nothing is saved this run.";

std::unique_ptr<Preferences> Holding(std::unique_ptr<SqliteStore> store, const MessageSink& sink) {
  return std::make_unique<HeldWritePreferences>(std::move(store), sink);
}

std::unique_ptr<Preferences> InMemory(Connection db, const std::string& label, const MessageSink& sink) {
  std::string problem;
  std::unique_ptr<SqliteStore> store = SqliteStore::Create(std::move(db), label, false, sink, &problem);
  TWOFOLD_CHECK(store != nullptr, "the in-memory preferences statements do not compile");
  return Holding(std::move(store), sink);
}

std::unique_ptr<Preferences> InMemory(const std::string& label, const MessageSink& sink) {
  return InMemory(OpenMemoryConnection(), label, sink);
}

// The layout was checked while opening, so failing here means SQLite ran out of memory.
std::unique_ptr<Preferences> OnDisk(StoreFile& file, const std::string& path, const MessageSink& sink,
                                    std::string* problem) {
  std::unique_ptr<SqliteStore> store = SqliteStore::Create(std::move(file.db), path, true, sink, problem);
  if (!store) return nullptr;
  return Holding(std::move(store), sink);
}

std::unique_ptr<Preferences> ReplaceDamaged(const std::string& path, const std::string& why, const MessageSink& sink) {
  const std::string start = "The preferences file " + Quoted(path) + " is not usable (" + why + ")";
  std::string problem;
  const std::optional<std::string> aside = SetAside(path, &problem);
  if (!aside) {
    sink(start + "; it could not be set aside (" + problem + "), so " + kNotSaved);
    return InMemory(path + " (in memory)", sink);
  }
  StoreFile fresh = OpenStoreFile(path);
  problem = fresh.problem;
  if (fresh.state == StoreFileState::Ready) {
    if (std::unique_ptr<Preferences> store = OnDisk(fresh, path, sink, &problem)) {
      sink(start + "; it was kept as " + Quoted(*aside) + " and a fresh store was started.");
      return store;
    }
  }
  sink(start + "; it was kept as " + Quoted(*aside) + ", but a fresh store could not be created (" + problem +
       "), so " + kNotSaved);
  return InMemory(path + " (in memory)", sink);
}

std::unique_ptr<Preferences> CopyIntoMemory(const std::string& path, StoreFile& file, const MessageSink& sink) {
  std::string problem;
  Connection source = std::move(file.db);
  if (!source) source = OpenForReading(path, &problem);
  Connection memory = OpenMemoryConnection();
  if (source && CopyRows(source.get(), memory.get(), &problem)) {
    sink("The preferences file " + Quoted(path) + " cannot be written (" + file.problem +
         "); its saved values are shown, but " + kNotSaved);
  } else {
    sink("The preferences file " + Quoted(path) + " cannot be written (" + file.problem + ") nor read (" + problem +
         "), so " + kNotSaved);
    memory = OpenMemoryConnection();
  }
  return InMemory(std::move(memory), path + " (in memory)", sink);
}

}  // namespace

std::unique_ptr<Preferences> OpenPreferences(const std::string& path, MessageSink sink) {
  if (!sink) sink = WriteMessageToStderr;
  if (path.empty() || path == ":memory:") return InMemory(":memory:", sink);

  StoreFile file = OpenStoreFile(path);
  switch (file.state) {
    case StoreFileState::Ready: {
      if (std::unique_ptr<Preferences> store = OnDisk(file, path, sink, &file.problem)) {
        return store;
      }
      break;
    }
    case StoreFileState::Damaged:
      return ReplaceDamaged(path, file.problem, sink);
    case StoreFileState::ReadOnly:
      return CopyIntoMemory(path, file, sink);
    case StoreFileState::Unusable:
      break;
  }
  sink("The preferences file " + Quoted(path) + " cannot be opened (" + file.problem + "), so " + kNotSaved);
  return InMemory(path + " (in memory)", sink);
}

}  // namespace twofold
