#pragma once

// Another program's write lock on a store file, and a look at whether the game waits for it.
//   WriteLockHolder   - a second connection inside BEGIN IMMEDIATE until released
//   SleepCountingVfs  - SQLite's default file system for its life, counting the sleeps SQLite asks
//                       for (its busy wait is made of them) without sleeping

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

namespace twofold::prefs_test {

class WriteLockHolder {
 public:
  explicit WriteLockHolder(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK) << path;
    Exec("BEGIN IMMEDIATE");
  }
  ~WriteLockHolder() {
    Release();
    sqlite3_close(db_);
  }
  WriteLockHolder(const WriteLockHolder&) = delete;
  WriteLockHolder& operator=(const WriteLockHolder&) = delete;

  // Runs `sql` inside the held transaction.
  void Exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error != nullptr ? error : "");
    sqlite3_free(error);
  }
  // Commits what it wrote and lets go.
  void Release() {
    if (!held_) return;
    held_ = false;
    Exec("COMMIT");
  }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = true;
};

class SleepCountingVfs {
 public:
  SleepCountingVfs() {
    vfs_ = *sqlite3_vfs_find(nullptr);
    vfs_.zName = "twofold-sleep-counting";
    vfs_.xSleep = &Sleep;
    current_ = this;
    EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
  }
  // Every connection opened meanwhile must be closed first.
  ~SleepCountingVfs() {
    sqlite3_vfs_unregister(&vfs_);
    current_ = nullptr;
  }
  SleepCountingVfs(const SleepCountingVfs&) = delete;
  SleepCountingVfs& operator=(const SleepCountingVfs&) = delete;

  int Sleeps() const { return sleeps_; }
  // What the sleeps asked for, in milliseconds.
  long long AskedMs() const { return askedUs_ / 1000; }
  // Runs at every sleep, after counting it; a test lets the lock go from here.
  std::function<void()> onSleep;

 private:
  static int Sleep(sqlite3_vfs*, int microseconds) {
    SleepCountingVfs& self = *current_;
    ++self.sleeps_;
    self.askedUs_ += microseconds;
    if (self.onSleep) self.onSleep();
    return microseconds;
  }

  static inline SleepCountingVfs* current_ = nullptr;
  sqlite3_vfs vfs_{};
  int sleeps_ = 0;
  long long askedUs_ = 0;
};

}  // namespace twofold::prefs_test
