#pragma once

#include <string>

#include "backends/sqlite_store/sqlite_connection.h"
#include "engine/store_opening.h"

namespace twofold {

// `db` is set when Ready: a writable store with its table, journal and sync settings in place;
// when ReadOnly it may be set, and can still be read.
struct StoreFile {
  StoreFileState state = StoreFileState::Unusable;
  Connection db;
  std::string problem;  // why the state is not Ready
};

// Opens or creates the store file at `path`, creating missing folders.
StoreFile OpenStoreFile(const std::string& path);

}  // namespace twofold
