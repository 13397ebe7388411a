// The SQLite store keeps what every store keeps to (store_contract.h).
#include "engine/store_contract.h"

#include "backends/sqlite_store/open_preferences.h"
#include "prefs_test_support.h"
#include "store_lock.h"

namespace twofold::prefs_test {
namespace {

// Quotes text as an SQL literal by doubling each single quote: it's becomes 'it''s'.
std::string SqlText(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'";
}

class SqliteMaker {
 public:
  static constexpr bool kCanLock = true;
  // Opens a store and drops it at once, so the table exists before PutText or Remove runs plain
  // SQL on it.
  SqliteMaker() {
    OpenPreferences(path_, [](std::string_view) {});
  }
  std::unique_ptr<Preferences> Open(StoreSink sink) { return OpenPreferences(path_, sink); }
  // As another program would: text into the integer column, which takes what reads as a number.
  void PutText(const std::string& key, const std::string& text) {
    RawExec(path_, "INSERT OR REPLACE INTO prefs VALUES(" + SqlText(key) + ", " + SqlText(text) + ")");
  }
  void Remove(const std::string& key) { RawExec(path_, "DELETE FROM prefs WHERE key = " + SqlText(key)); }
  void Lock(bool locked) {
    if (locked) {
      // The new holder is built before an old one is dropped, so calls must alternate between true
      // and false.
      lock_ = std::make_unique<WriteLockHolder>(path_);
    } else {
      lock_.reset();
    }
  }
  std::optional<std::string> Text(const std::string& key) {
    // RawQuery gives "" both for no row and for empty text, so the count decides first.
    if (RawQuery(path_, "SELECT count(*) FROM prefs WHERE key = " + SqlText(key)) == "0") return std::nullopt;
    return RawQuery(path_, "SELECT value FROM prefs WHERE key = " + SqlText(key));
  }

 private:
  // Members are destroyed in reverse order: the lock's connection closes before the folder is
  // deleted.
  TempFolder folder_;
  std::string path_ = folder_.File("prefs.db");
  std::unique_ptr<WriteLockHolder> lock_;
};

}  // namespace
}  // namespace twofold::prefs_test

namespace twofold::store_contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Sqlite, StoreContract, twofold::prefs_test::SqliteMaker);
}  // namespace twofold::store_contract
