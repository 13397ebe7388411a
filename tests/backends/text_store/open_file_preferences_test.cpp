// Opening the plain-file store: in-memory paths, new files and folders, files that are no store
// file, and paths that cannot be a store.

#include "backends/text_store/open_file_preferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "scratch_folder.h"

namespace twofold::file_prefs_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Unlike the fixture for a working store, this one takes the path on each call, since the path is
// what these tests vary.
class FileStoreOpenTest : public ::testing::Test {
 protected:
  std::unique_ptr<Preferences> Open(const std::string& path) {
    return OpenFilePreferences(path, [this](std::string_view message) { messages.emplace_back(message); });
  }

  ScratchFolder folder;
  std::vector<std::string> messages;
};

TEST_F(FileStoreOpenTest, MemoryPathsLastForThisRunOnly) {
  for (const char* path : {"", ":memory:"}) {
    auto first = Open(path);
    // Two stores on the same in-memory path share nothing: what the first one writes must not show
    // in the second.
    auto second = Open(path);
    ASSERT_TRUE(first->SetInt("HighScore4x4", 8));
    EXPECT_EQ(first->GetInt("HighScore4x4"), 8);
    EXPECT_FALSE(second->HasKey("HighScore4x4")) << path;
  }
  // Taken as a file name, this path would be relative and the file would turn up in the working
  // directory.
  EXPECT_FALSE(Exists(":memory:"));
  EXPECT_THAT(messages, IsEmpty());
}

TEST_F(FileStoreOpenTest, ANewStoreIsCreatedByItsFirstWriteWithItsMissingFolders) {
  const std::string path = folder.File("a/b/prefs.txt");
  auto prefs = Open(path);
  // Opening already makes the missing folders a and b; the file itself waits for the first write.
  EXPECT_TRUE(Exists(folder.File("a/b")));
  EXPECT_FALSE(Exists(path)) << "opening writes nothing";
  ASSERT_TRUE(prefs->SetInt("HighScore6x6", 2));
  // A second store reads the value while the first is still open, so the write must have reached
  // the file by the time SetInt returned.
  EXPECT_EQ(Open(path)->GetInt("HighScore6x6"), 2);
  EXPECT_THAT(messages, IsEmpty());
}

TEST_F(FileStoreOpenTest, OpeningLeavesAStoreFileAsItWas) {
  const std::string path = folder.File("prefs.txt");
  // The text has a Windows line end, a blank line and a value that is no number. Parsing and
  // writing it back would lose the first two, so a rewrite on opening would show in the comparison
  // of the bytes.
  const std::string text = "HighScore3x3 8\r\n\nOdd text\n";
  WriteBytes(path, text);
  auto prefs = Open(path);
  EXPECT_EQ(prefs->GetInt("HighScore3x3"), 8);
  EXPECT_EQ(ReadBytes(path), text);
  EXPECT_THAT(messages, IsEmpty());
}

TEST_F(FileStoreOpenTest, AFileThatIsNoStoreIsSetAsideUntouchedAndAFreshStoreStarts) {
  const std::string path = folder.File("prefs.txt");
  // The length 18 keeps the NUL byte and the two control bytes after it: 15 visible characters,
  // the NUL, then 2 more.
  const std::string first = std::string("SQLite format 3\0\x01\x02", 18);
  const std::string second = "words_without_a_value\n";
  WriteBytes(path, first);
  // The returned store is dropped at once. Opening alone has to move the bad file away, which
  // leaves the path free for the next bad file.
  Open(path);
  WriteBytes(path, second);
  auto prefs = Open(path);

  EXPECT_EQ(ReadBytes(path + ".corrupt-1"), first);
  // The number goes up when a name is taken, so the second bad file does not replace the first one
  // that was kept.
  EXPECT_EQ(ReadBytes(path + ".corrupt-2"), second);
  EXPECT_FALSE(prefs->HasKey("HighScore3x3"));
  ASSERT_TRUE(prefs->SetInt("HighScore3x3", 16));
  EXPECT_EQ(ReadBytes(path), "HighScore3x3 16\n");
  ASSERT_THAT(messages, SizeIs(2));
  EXPECT_THAT(messages[0], HasSubstr("is not usable (line 1 is not KEY VALUE)"));
  EXPECT_THAT(messages[0], HasSubstr("it was kept as \"" + path + ".corrupt-1\" and a fresh store was started"));
  EXPECT_THAT(messages[1], HasSubstr(".corrupt-2\""));
}

struct UnusableCase {
  const char* name;
  const char* path;     // inside the scratch folder
  const char* problem;  // expected part of the message
};

class FileStoreUnusableTest : public FileStoreOpenTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(FileStoreUnusableTest, GivesAStoreForThisRunAndOneMessage) {
  // Both obstacles are made for each case, and the parameter only picks which one the path runs
  // into.
  ASSERT_EQ(mkdir(folder.File("folder").c_str(), 0700), 0);
  WriteBytes(folder.File("file"), "HighScore3x3 4\n");
  const std::string path = folder.File(GetParam().path);
  auto prefs = Open(path);
  // The write succeeds because the store keeps the value in memory for this run; the one message
  // is what tells the player that it will not last.
  ASSERT_TRUE(prefs->SetInt("HighScore3x3", 32));
  EXPECT_EQ(prefs->GetInt("HighScore3x3"), 32);
  ASSERT_THAT(messages, SizeIs(1));
  EXPECT_THAT(messages[0], HasSubstr("The preferences file \"" + path + "\" cannot be opened ("));
  EXPECT_THAT(messages[0], HasSubstr(GetParam().problem));
  EXPECT_THAT(messages[0], HasSubstr("so nothing is saved this run."));
  // In the case below a file, this is the file standing where a folder is needed. It must not be
  // moved aside or changed to make room.
  EXPECT_EQ(ReadBytes(folder.File("file")), "HighScore3x3 4\n");
}

// The second path uses a regular file as if it were a folder, so the expected text is the system's
// own wording for that error.
const UnusableCase kUnusable[] = {
    {"AFolder", "folder", ""},
    {"BelowAFile", "file/prefs.txt", "Not a directory"},
};

INSTANTIATE_TEST_SUITE_P(Paths, FileStoreUnusableTest, ::testing::ValuesIn(kUnusable),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace twofold::file_prefs_test
