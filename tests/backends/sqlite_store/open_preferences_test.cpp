// Opening a store: in-memory paths, new and empty files, files that are no store or are damaged,
// and places that cannot be written.
//   MemoryPathTest, StoreOpenTest  - the paths that simply work
//   DamagedFileTest                - set aside untouched, fresh store in its place
//   UnreachablePathTest            - in memory, one message
//   ReadOnlyTest                   - readable but not writable, checked in a child without root
#include "backends/sqlite_store/open_preferences.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

#include "prefs_test_support.h"

namespace twofold::prefs_test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct PathCase {
  std::string name;
  friend void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }
  std::string path;
};

class MemoryPathTest : public PrefsTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(MemoryPathTest, GivesAStoreForThisRunOnly) {
  auto first = Open(GetParam().path);
  // Both stores are open at once on the same path, so a key set in one and missing from the other
  // shows that each has its own data.
  auto second = Open(GetParam().path);
  ASSERT_TRUE(first->SetInt("HighScore4x4", 8));
  EXPECT_EQ(first->GetInt("HighScore4x4"), 8);
  EXPECT_FALSE(second->HasKey("HighScore4x4"));
  EXPECT_FALSE(fs::exists(GetParam().path));
  EXPECT_THAT(messages_, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Paths, MemoryPathTest,
                         ::testing::Values(PathCase{"Empty", ""}, PathCase{"Memory", ":memory:"}), CaseName());

class StoreOpenTest : public PrefsTest {};

TEST_F(StoreOpenTest, ZeroByteFileIsAnEmptyStore) {
  const std::string path = File("prefs.db");
  // SQLite takes a file of zero bytes for an empty database, so this must not be treated like
  // damage: no message and no .corrupt-1 file.
  WriteBytes(path, "");
  {
    auto prefs = Open(path);
    EXPECT_FALSE(prefs->HasKey("HighScore3x3"));
    ASSERT_TRUE(prefs->SetInt("HighScore3x3", 32));
  }
  EXPECT_EQ(Open(path)->GetInt("HighScore3x3"), 32);
  EXPECT_THAT(messages_, IsEmpty());
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

TEST_F(StoreOpenTest, MissingFoldersAreCreated) {
  const std::string path = File("a/b/prefs.db");
  ASSERT_TRUE(Open(path)->SetInt("HighScore4x3", 4));
  EXPECT_EQ(Open(path)->GetInt("HighScore4x3"), 4);
  EXPECT_THAT(messages_, IsEmpty());
}

// A real store with enough rows to span several pages.
void MakeStore(const std::string& path) {
  // Any message fails the test, since a store that fell back to memory would leave no file for the
  // damage cases to spoil.
  auto prefs = OpenPreferences(path, [](std::string_view message) { ADD_FAILURE() << message; });
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(prefs->SetInt("key" + std::to_string(i), i));
}

// Puts count bytes of 0x5a over the file from offset on, keeping its length. The size check
// matters because replace would clip the range at the end and still insert count bytes, so the
// file would grow instead of being damaged in place.
void Overwrite(const std::string& path, size_t offset, size_t count) {
  std::string bytes = ReadBytes(path);
  ASSERT_GE(bytes.size(), offset + count);
  bytes.replace(offset, count, std::string(count, '\x5a'));
  WriteBytes(path, bytes);
}

// Leaves the write in the file's WAL, as a killed game does.
void WriteKeepingLog(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The last connection to close normally copies the WAL into the database and deletes it.
  // Switching that off keeps the -wal file, with the write still only in it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
  ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

struct DamageCase {
  std::string name;
  friend void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }
  std::function<void(const std::string& path)> make;
};

class DamagedFileTest : public PrefsTest, public ::testing::WithParamInterface<DamageCase> {
 protected:
  std::string path_ = File("prefs.db");
};

TEST_P(DamagedFileTest, IsKeptAsideUntouchedAndAFreshStoreStarts) {
  GetParam().make(path_);
  // Both files are read before the store is opened, since opening moves them away.
  const std::string original = ReadBytes(path_);
  const std::string originalLog = fs::exists(path_ + "-wal") ? ReadBytes(path_ + "-wal") : "";
  const std::string aside = path_ + ".corrupt-1";
  {
    auto prefs = Open(path_);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_THAT(messages_[0], HasSubstr("\"" + path_ + "\""));
    EXPECT_THAT(messages_[0], HasSubstr("\"" + aside + "\""));
    EXPECT_THAT(messages_[0], ::testing::Not(HasSubstr("\n")));
    EXPECT_FALSE(prefs->HasKey("key1"));
    ASSERT_TRUE(prefs->SetInt("HighScore4x4", 128));
  }
  EXPECT_EQ(ReadBytes(aside), original);
  if (!originalLog.empty()) {
    EXPECT_EQ(ReadBytes(aside + "-wal"), originalLog);
  }
  EXPECT_EQ(Open(path_)->GetInt("HighScore4x4"), 128);
  EXPECT_EQ(messages_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(DamageCase{"TextFile",
                                 [](const std::string& path) {
                                   WriteBytes(path, "HighScore4x4 = 2048\nHighScore3x3 = 512\n");
                                 }},
                      DamageCase{"DamagedTablePage",
                                 [](const std::string& path) {
                                   MakeStore(path);
                                   // With 4096-byte pages this wipes the whole second page, bytes
                                   // 4096 to 8191, and leaves page 1 with the header and schema
                                   // intact.
                                   Overwrite(path, 4096, 4096);
                                 }},
                      DamageCase{"DamagedCells",
                                 [](const std::string& path) {
                                   MakeStore(path);
                                   // Bytes 12488 to 12987, which lie inside page 4 and past the
                                   // page header at its start, so only part of the page is
                                   // spoiled.
                                   Overwrite(path, 3 * 4096 + 200, 500);
                                 }},
                      DamageCase{"DamagedWithUnsavedLog",
                                 [](const std::string& path) {
                                   MakeStore(path);
                                   // key0 lives on page 4, the other table leaf is page 5.
                                   WriteKeepingLog(path, "UPDATE prefs SET value = -1 WHERE key = 'key0'");
                                   // Spoils the first 100 bytes of page 5, from 16384 on. The
                                   // update above is on page 4, so the logged write and the damage
                                   // do not overlap, and the test asks for both files back
                                   // unchanged.
                                   Overwrite(path, 4 * 4096, 100);
                                 }},
                      DamageCase{"DamagedSchemaPage",
                                 [](const std::string& path) {
                                   MakeStore(path);
                                   // The first 100 bytes are the SQLite file header. Sparing them
                                   // and wiping the rest of page 1, up to byte 4095, leaves a file
                                   // that still looks like a database but has no readable schema.
                                   Overwrite(path, 100, 3996);
                                 }},
                      DamageCase{"Truncated",
                                 [](const std::string& path) {
                                   MakeStore(path);
                                   // The cut falls inside page 2, which runs from 4096 to 8191, so
                                   // the header promises more pages than the file has.
                                   fs::resize_file(path, 6000);
                                 }},
                      DamageCase{"OtherProgramsTable",
                                 [](const std::string& path) {
                                   // A sound SQLite file, but its prefs table has columns a and b
                                   // rather than key and value, so it is set aside like a damaged
                                   // one.
                                   RawExec(path, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2)");
                                 }}),
    CaseName());

TEST_F(DamagedFileTest, AsideNameNeverReplacesAnExistingFile) {
  WriteBytes(path_ + ".corrupt-1", "earlier bad file");
  // No .corrupt-2 exists, yet its log name is taken. A number is usable only if the -wal name that
  // goes with it is free too, so 1 and 2 are both passed over and the file lands at 3.
  WriteBytes(path_ + ".corrupt-2-wal", "earlier bad file's log");
  WriteBytes(path_, "not a database");
  Open(path_);
  EXPECT_EQ(ReadBytes(path_ + ".corrupt-1"), "earlier bad file");
  EXPECT_EQ(ReadBytes(path_ + ".corrupt-2-wal"), "earlier bad file's log");
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-2"));
  EXPECT_EQ(ReadBytes(path_ + ".corrupt-3"), "not a database");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_THAT(messages_[0], HasSubstr(".corrupt-3"));
}

// A leftover log beside a fresh store would be replayed into it.
TEST_F(DamagedFileTest, ItsLogFilesMoveWithIt) {
  WriteBytes(path_, "not a database");
  WriteBytes(path_ + "-wal", "old write-ahead log");
  WriteBytes(path_ + "-journal", "old rollback journal");
  ASSERT_TRUE(Open(path_)->SetInt("HighScore4x4", 1));
  EXPECT_EQ(ReadBytes(path_ + ".corrupt-1-wal"), "old write-ahead log");
  EXPECT_EQ(ReadBytes(path_ + ".corrupt-1-journal"), "old rollback journal");
  EXPECT_FALSE(fs::exists(path_ + "-journal"));
  EXPECT_EQ(Open(path_)->GetInt("HighScore4x4"), 1);
  EXPECT_EQ(messages_.size(), 1u);
}

struct UnreachableCase {
  std::string name;
  friend void PrintTo(const UnreachableCase& c, std::ostream* out) { *out << c.name; }
  std::string path;  // inside the test folder, which also holds "notes.txt" and "folder/"
};

class UnreachablePathTest : public PrefsTest, public ::testing::WithParamInterface<UnreachableCase> {};

// A regular file where a folder should be stops root too, unlike permissions.
TEST_P(UnreachablePathTest, GivesAnInMemoryStoreWithOneMessage) {
  WriteBytes(File("notes.txt"), "keep me");
  fs::create_directory(File("folder"));
  const std::string path = File(GetParam().path);
  auto prefs = Open(path);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_THAT(messages_[0], HasSubstr("\"" + path + "\""));
  ASSERT_TRUE(prefs->SetInt("HighScore4x4", 16));
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 16);
  EXPECT_EQ(ReadBytes(File("notes.txt")), "keep me");
  EXPECT_TRUE(fs::is_directory(File("folder")));
  // The store must not have put a file inside the folder that stands at its path.
  EXPECT_TRUE(fs::is_empty(File("folder")));
  EXPECT_EQ(messages_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Paths, UnreachablePathTest,
                         ::testing::Values(UnreachableCase{"ParentIsAFile", "notes.txt/prefs.db"},
                                           UnreachableCase{"AncestorIsAFile", "notes.txt/a/b/prefs.db"},
                                           UnreachableCase{"PathIsAFolder", "folder"}),
                         CaseName());

// What a child process saw through its store, one field per line.
struct Outcome {
  int messageCount = 0;
  std::string message;
  std::string before;
  bool saved = false;
  std::string after;
};

std::string Show(std::optional<int32_t> value) { return value ? std::to_string(*value) : "missing"; }

// Runs in the forked child, whose memory the test cannot see, so the results go back as five lines
// of text: message count, first message, value before, whether SetInt succeeded, value after. A
// store that shows 2048 and takes the write gives 1, the message, 2048, 1 and 4096.
std::string OpenAsChild(const std::string& path) {
  std::vector<std::string> messages;
  auto prefs = OpenPreferences(path, [&messages](std::string_view m) { messages.emplace_back(m); });
  std::ostringstream out;
  out << messages.size() << '\n' << (messages.empty() ? "" : messages[0]) << '\n';
  out << Show(prefs->GetInt("HighScore4x4")) << '\n';
  out << prefs->SetInt("HighScore4x4", 4096) << '\n';
  out << Show(prefs->GetInt("HighScore4x4")) << '\n';
  return out.str();
}

Outcome Parse(const std::string& text) {
  std::istringstream in(text);
  Outcome outcome;
  std::string line;
  std::getline(in, line);
  outcome.messageCount = std::atoi(line.c_str());
  std::getline(in, outcome.message);
  std::getline(in, outcome.before);
  std::getline(in, line);
  outcome.saved = line == "1";
  std::getline(in, outcome.after);
  return outcome;
}

struct ReadOnlyCase {
  std::string name;
  friend void PrintTo(const ReadOnlyCase& c, std::ostream* out) { *out << c.name; }
  bool folderWritable;
  // Makes the file holding HighScore4x4 = 2048, or none.
  std::function<void(const std::string& path)> make;
  bool fileWritable;  // by the child, through its permissions
  std::string before;
  // Left empty it matches any message, as HasSubstr finds the empty string everywhere.
  std::string said = {};  // in the message, when the case pins the reason
};

void MakeWalStore(const std::string& path) {
  auto prefs = OpenPreferences(path, [](std::string_view message) { ADD_FAILURE() << message; });
  ASSERT_TRUE(prefs->SetInt("HighScore4x4", 2048));
}

// Built with plain SQLite, which starts new files in rollback-journal mode; the query at the end
// makes sure of it. A WAL file is harder to read in a folder that cannot be written, since SQLite
// wants a -shm file beside it, so the two kinds are separate cases.
void MakeRollbackStore(const std::string& path) {
  RawExec(path,
          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER);"
          "INSERT INTO prefs VALUES('HighScore4x4', 2048)");
  ASSERT_EQ(RawQuery(path, "PRAGMA journal_mode"), "delete");
}

class ReadOnlyTest : public PrefsTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyTest, ShowsWhatCanBeReadAndSavesNothing) {
  const ReadOnlyCase& c = GetParam();
  const fs::path folder = folder_.Path() / "store";
  fs::create_directory(folder);
  const std::string path = (folder / "prefs.db").string();
  if (c.make) c.make(path);
  const std::string original = c.make ? ReadBytes(path) : "";
  if (c.make) {
    // The child must own the file, so that the owner bits set next decide what it may do. Passing
    // -1 leaves the group alone.
    ASSERT_EQ(chown(path.c_str(), ChildUserId(), static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(chmod(path.c_str(), c.fileWritable ? 0644 : 0444), 0);
  }
  // mkdtemp makes the folder open to its owner alone; the child, as another user, has to pass
  // through it to reach store.
  ASSERT_EQ(chmod(folder_.Path().c_str(), 0755), 0);
  // Done after the file is made, since 0555 stops new entries in the folder, and with them a
  // journal or log beside the file.
  ASSERT_EQ(chmod(folder.c_str(), c.folderWritable ? 0777 : 0555), 0);

  std::string whyNot;
  const std::optional<std::string> text = RunWithoutRoot([&path] { return OpenAsChild(path); }, &whyNot);
  if (!text) GTEST_SKIP() << whyNot;
  const Outcome outcome = Parse(*text);

  EXPECT_EQ(outcome.messageCount, 1) << outcome.message;
  EXPECT_THAT(outcome.message, HasSubstr("\"" + path + "\""));
  EXPECT_THAT(outcome.message, HasSubstr(c.said));
  EXPECT_EQ(outcome.before, c.before) << outcome.message;
  // SetInt succeeds in memory: the child reads back 4096 while the file keeps its 2048.
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.after, "4096");
  if (c.make) {
    EXPECT_EQ(ReadBytes(path), original);
    // The permissions are widened again so that this process, when it is not root, can open the
    // store normally and show that 2048 survived.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(Open(path)->GetInt("HighScore4x4"), 2048);
  } else {
    EXPECT_FALSE(fs::exists(path));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadOnlyTest,
    ::testing::Values(ReadOnlyCase{"ReadOnlyFile", true, MakeWalStore, false, "2048"},
                      ReadOnlyCase{"ReadOnlyFolderRollbackFile", false, MakeRollbackStore, true, "2048"},
                      ReadOnlyCase{"ReadOnlyFolderWalFile", false, MakeWalStore, true, "2048"},
                      ReadOnlyCase{"ReadOnlyFolderReadOnlyWalFile", false, MakeWalStore, false, "2048"},
                      ReadOnlyCase{"ReadOnlyFolderNoFile", false, nullptr, false, "missing",
                                   "/store\" cannot be written: Permission denied"}),
    CaseName());

}  // namespace
}  // namespace twofold::prefs_test
