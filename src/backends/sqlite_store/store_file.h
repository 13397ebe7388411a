#pragma once

#include <string>

#include "backends/sqlite_store/sqlite_connection.h"

namespace twofold {

enum class StoreFileState {
  Ready,     // `db` is a writable store with its table, journal and sync settings in place
  Damaged,   // not a database, damaged, or some other program's tables; left exactly as found
  ReadOnly,  // cannot be written; `db`, when set, can still be read
  Unusable,  // cannot be reached at all
};

struct StoreFile {
  StoreFileState state = StoreFileState::Unusable;
  Connection db;
  std::string problem;  // why the state is not Ready
};

// Opens or creates the store file at `path`, creating missing folders.
StoreFile OpenStoreFile(const std::string& path);

}  // namespace twofold
