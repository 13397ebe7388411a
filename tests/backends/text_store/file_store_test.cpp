// The plain-file store at work: what a reader sees, what a write keeps and what it never lowers,
// and a file that stops being a store file while the game runs.
//   FileStoreTest          - values across a reopen, missing keys, the file's other lines
//   FileStoreValueTest     - stored values that are or are not 32-bit integers
//   FileStoreRaiseTest     - RaiseInt against every kind of stored value
//   FileStoreSpoiledTest   - the file spoiled or unreadable after opening

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "backends/text_store/open_file_preferences.h"
#include "scratch_folder.h"

namespace twofold::file_prefs_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Each test works in a folder of its own, and what the store says is collected in messages, so a
// test can also prove that nothing was said. A store opened here is a local of the test body and
// so dies before the fixture that its message callback points to.
class FileStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<Preferences> Open() {
    // The message arrives as a view, so it is copied into a string that outlives the call.
    return OpenFilePreferences(path, [this](std::string_view message) { messages.emplace_back(message); });
  }

  ScratchFolder folder;
  // Members are initialised in declaration order, so folder has to stay above path.
  std::string path = folder.File("prefs.txt");
  std::vector<std::string> messages;
};

TEST_F(FileStoreTest, ValuesSurviveAReopenAndMissingKeysStayMissing) {
  {
    // The inner scope ends this store before the next one opens, so the later reads can only come
    // from the file.
    auto prefs = Open();
    EXPECT_FALSE(prefs->HasKey("HighScore4x4"));
    EXPECT_EQ(prefs->GetInt("HighScore4x4"), std::nullopt);
    ASSERT_TRUE(prefs->SetInt("HighScore4x4", 512));
    ASSERT_TRUE(prefs->SetInt("Sound", 0));
    // The second write of a key replaces its line where it stands: the file ends with 1024 on the
    // first line and Sound still below it, not with a third line.
    ASSERT_TRUE(prefs->SetInt("HighScore4x4", 1024));
  }
  auto prefs = Open();
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 1024);
  EXPECT_EQ(prefs->GetInt("Sound"), 0);
  EXPECT_TRUE(prefs->HasKey("Sound"));
  EXPECT_FALSE(prefs->HasKey("HighScore3x3"));
  EXPECT_EQ(ReadBytes(path), "HighScore4x4 1024\nSound 0\n");
  EXPECT_THAT(messages, IsEmpty());
}

TEST_F(FileStoreTest, EveryCallSeesWhatAnotherGameWrote) {
  auto first = Open();
  auto second = Open();
  ASSERT_TRUE(first->SetInt("HighScore3x3", 64));
  // This store was opened before the value was written, so 64 can only show if GetInt looks at the
  // file again and not at a copy made on opening.
  EXPECT_EQ(second->GetInt("HighScore3x3"), 64);
  ASSERT_TRUE(second->SetInt("Sound", 1));
  // Sound was written by the other store in between. Both lines are expected afterwards, so a
  // write has to start from the file as it is now; writing back an older copy would drop Sound.
  ASSERT_TRUE(first->RaiseInt("HighScore3x3", 128));
  EXPECT_EQ(ReadBytes(path), "HighScore3x3 128\nSound 1\n");
}

TEST_F(FileStoreTest, AWriteKeepsTheOtherLinesAsTheyWere) {
  // Neither Odd nor Huge reads as a 32-bit integer. Their text must still come through two writes
  // unchanged, and without a message, because no call here asks for those keys.
  WriteBytes(path, "Odd not a number\nHighScore5x5 12\nHuge 99999999999999999999\n");
  auto prefs = Open();
  ASSERT_TRUE(prefs->SetInt("HighScore5x5", 16));
  ASSERT_TRUE(prefs->SetInt("Sound", 1));
  EXPECT_EQ(ReadBytes(path), "Odd not a number\nHighScore5x5 16\nHuge 99999999999999999999\nSound 1\n");
  EXPECT_THAT(messages, IsEmpty());
}

TEST_F(FileStoreTest, AWriteLeavesNoTemporaryFileBehindAndIgnoresOneAKilledRunLeft) {
  // The value 999 would show in the next read if the store took up such a leftover. The file has
  // only just been made, so the tidying of leftovers older than a minute, tested in
  // shared_file_test.cpp, does not touch it.
  WriteBytes(path + ".new-0123456789abcdef", "HighScore3x3 999\n");
  auto prefs = Open();
  EXPECT_EQ(prefs->GetInt("HighScore3x3"), std::nullopt);
  ASSERT_TRUE(prefs->SetInt("HighScore3x3", 4));
  EXPECT_EQ(ReadBytes(path), "HighScore3x3 4\n");
  EXPECT_EQ(ReadBytes(path + ".new-0123456789abcdef"), "HighScore3x3 999\n") << "another run's, maybe still at work";
}

TEST_F(FileStoreTest, AKeyThatCannotBeALineIsRefusedOnceAndNothingIsWritten) {
  auto prefs = Open();
  EXPECT_FALSE(prefs->SetInt("High Score", 1));
  // A newline inside a key would split the line in two. This second refusal is for another key,
  // yet adds no message: one message covers a run of failed writes until a write succeeds.
  EXPECT_FALSE(prefs->RaiseInt("High\nScore", 1));
  // A key that cannot be stored is known to be missing, unlike a key in a file that cannot be
  // read, where HasKey answers true.
  EXPECT_FALSE(prefs->HasKey("High Score"));
  EXPECT_FALSE(Exists(path));
  ASSERT_THAT(messages, SizeIs(1));
  EXPECT_THAT(messages[0], HasSubstr("Could not save \"High Score\""));
  ASSERT_TRUE(prefs->SetInt("Sound", 1));
  EXPECT_FALSE(prefs->SetInt("", 1));
  EXPECT_THAT(messages, SizeIs(2)) << "a success re-arms the message";
}

struct ValueCase {
  const char* name;
  const char* stored;
  // No value means that GetInt must treat the stored text as missing.
  std::optional<int32_t> read;
};

class FileStoreValueTest : public FileStoreTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(FileStoreValueTest, OnlyA32BitIntegerReadsAsAValue) {
  WriteBytes(path, std::string("HighScore4x4 ") + GetParam().stored + "\n");
  auto prefs = Open();
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), GetParam().read);
  // The same read again shows that the answer is stable and that the message is not repeated.
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), GetParam().read);
  // HasKey asks whether the line is there, not whether its value can be read, so it is true for
  // "twelve" as well.
  EXPECT_TRUE(prefs->HasKey("HighScore4x4"));
  if (GetParam().read) {
    EXPECT_THAT(messages, IsEmpty());
  } else {
    ASSERT_THAT(messages, SizeIs(1)) << "said once per key";
    EXPECT_THAT(messages[0], HasSubstr("under \"HighScore4x4\", which is not a 32-bit integer; it reads as missing"));
    EXPECT_THAT(messages[0], HasSubstr(path));
  }
}

const ValueCase kValues[] = {
    {"Zero", "0", 0},
    {"Largest", "2147483647", 2147483647},
    {"Smallest", "-2147483648", -2147483647 - 1},
    {"OneAboveLargest", "2147483648", std::nullopt},
    {"OneBelowSmallest", "-2147483649", std::nullopt},
    {"Beyond64Bits", "99999999999999999999", std::nullopt},
    {"Fraction", "12.5", 12},
    {"NegativeFraction", "-12.5", -13},
    {"Exponent", "2.048e3", 2048},
    {"SpacesAround", " 2048  ", 2048},
    {"Point", "2048.0", 2048},
    {"LargestFraction", "2147483647.9", 2147483647},
    {"Infinity", "Infinity", std::nullopt},
    {"NaN", "NaN", std::nullopt},
    {"Text", "twelve", std::nullopt},
    {"Empty", "", std::nullopt},
    {"PlusSign", "+12", 12},
    {"Hex", "0x10", std::nullopt},
    {"TrailingText", "12 points", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Values, FileStoreValueTest, ::testing::ValuesIn(kValues),
                         [](const auto& info) { return std::string(info.param.name); });

struct RaiseCase {
  const char* name;
  const char* stored;  // nullptr: the key is missing
  int32_t raise;
  const char* after;
};

class FileStoreRaiseTest : public FileStoreTest, public ::testing::WithParamInterface<RaiseCase> {};

TEST_P(FileStoreRaiseTest, NeverLowersAStoredWholeNumber) {
  const RaiseCase& c = GetParam();
  if (c.stored != nullptr) WriteBytes(path, std::string("HighScore4x4 ") + c.stored + "\n");
  auto prefs = Open();
  // The call reports success also when the stored value is already as large and the text stays as
  // it was.
  ASSERT_TRUE(prefs->RaiseInt("HighScore4x4", c.raise));
  EXPECT_EQ(ReadBytes(path), std::string("HighScore4x4 ") + c.after + "\n");
  EXPECT_THAT(messages, IsEmpty());
}

// Only a value that reads as a 32-bit integer holds its ground: 5000000000 gives way to 2147483647
// although it is larger. A kept value keeps its spelling, so 2.048e3 stays when raised to 2000,
// while 2048.0 loses to 2049 and is rewritten as plain digits.
const RaiseCase kRaises[] = {
    {"Missing", nullptr, 8, "8"},
    {"Lower", "512", 256, "512"},
    {"Equal", "512", 512, "512"},
    {"Higher", "512", 1024, "1024"},
    {"Negative", "-4", 0, "0"},
    {"BeyondInt32", "5000000000", 2147483647, "2147483647"},
    {"Beyond64Bits", "99999999999999999999", 2147483647, "2147483647"},
    {"OtherSpellingKept", "2.048e3", 2000, "2.048e3"},
    {"OtherSpellingBeaten", "2048.0", 2049, "2049"},
    {"NegativeBeyond64Bits", "-99999999999999999999", -2147483647, "-2147483647"},
    {"Text", "twelve", 4, "4"},
    {"Empty", "", 4, "4"},
};

INSTANTIATE_TEST_SUITE_P(Raises, FileStoreRaiseTest, ::testing::ValuesIn(kRaises),
                         [](const auto& info) { return std::string(info.param.name); });

class FileStoreSpoiledTest : public FileStoreTest {};

TEST_F(FileStoreSpoiledTest, AFileThatStopsBeingAStoreReadsAsMissingAndIsNeverWrittenOver) {
  auto prefs = Open();
  ASSERT_TRUE(prefs->SetInt("HighScore4x4", 2048));
  // The length is given because the literal holds a NUL byte, at which a string built from the
  // bare pointer would end. The good line behind it shows that the file is refused as a whole and
  // not searched for usable lines.
  const std::string spoiled = std::string("SQLite format 3\0", 16) + "HighScore4x4 2048\n";
  WriteBytes(path, spoiled);

  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 2048) << "what this run saw stays the floor";
  EXPECT_TRUE(prefs->HasKey("HighScore4x4")) << "a key it could not look for might be there";
  EXPECT_FALSE(prefs->SetInt("HighScore4x4", 4));
  // The raise fails, but 4096 is remembered as the least this store will show for the key; the
  // read after the file is restored relies on that.
  EXPECT_FALSE(prefs->RaiseInt("HighScore4x4", 4096));
  EXPECT_EQ(ReadBytes(path), spoiled);
  ASSERT_THAT(messages, SizeIs(2)) << "one for the reads, one for the writes";
  EXPECT_THAT(messages[0], HasSubstr("Could not read \"HighScore4x4\""));
  EXPECT_THAT(messages[0], HasSubstr("no longer a preferences file"));
  EXPECT_THAT(messages[1], HasSubstr("Could not save \"HighScore4x4\""));

  // The same store object carries on once the file is valid again; it needs no reopening.
  WriteBytes(path, "HighScore4x4 2048\n");
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 4096) << "the floor of the raise that could not land";
  // The file still holds 2048 here, so this raise has to succeed although 4096 is already what
  // GetInt shows.
  ASSERT_TRUE(prefs->RaiseInt("HighScore4x4", 4096));
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 4096);
  EXPECT_THAT(messages, SizeIs(2));
}

TEST_F(FileStoreSpoiledTest, AStoreWhosePathBecameAFolderFailsWithOneMessageEach) {
  auto prefs = Open();
  ASSERT_TRUE(prefs->SetInt("Sound", 1));
  ASSERT_EQ(std::remove(path.c_str()), 0);
  // With a folder at the path, reading and replacing the file both fail, which is another way to
  // fail than text that does not parse.
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  EXPECT_EQ(prefs->GetInt("Sound"), 1) << "what this run saw stays the floor";
  EXPECT_EQ(prefs->GetInt("Sound"), 1);
  EXPECT_FALSE(prefs->SetInt("Sound", 0));
  // Reads and writes are each tried twice, and the matcher below allows exactly one message for
  // each kind, the read first.
  EXPECT_FALSE(prefs->SetInt("Sound", 0));
  EXPECT_THAT(messages, ElementsAre(HasSubstr("Could not read \"Sound\""), HasSubstr("Could not save \"Sound\"")));
}

}  // namespace
}  // namespace twofold::file_prefs_test
