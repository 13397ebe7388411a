#pragma once

#include <string>

#include "backends/sqlite_store/sqlite_connection.h"

namespace twofold {

// Opens the store file at `path` for reading only. A WAL file in a folder that cannot be written
// cannot even be read normally (SQLite needs to create its -shm file), so that case reads the
// file as immutable, which sees what was last checkpointed into the main file. Empty with
// `problem` set when the file cannot be read.
Connection OpenForReading(const std::string& path, std::string* problem);

// Copies every row of the store in `from` into the store table of `to`, values as they are.
// A file without the store's table copies nothing. False with `problem` set when `from` cannot
// be read.
bool CopyRows(sqlite3* from, sqlite3* to, std::string* problem);

}  // namespace twofold
