// Behaviour of an open store: lasting values, no caching, raising, keys, stored values that do not
// fit, and writes that fail after opening.
#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

#include "prefs_test_support.h"

namespace twofold::prefs_test {
namespace {

using ::testing::HasSubstr;

// The base class is built first, so its folder_ already exists when File() is called here. Each
// test gets a fresh folder, and no test can see another's store.
class StoreTest : public PrefsTest {
 protected:
  std::string path_ = File("prefs.db");
};

// The inner block destroys the first store before the second one opens, so 2048 can only come from
// the file. The 3x3 key was never written and must read as absent through both HasKey and GetInt,
// without a message.
TEST_F(StoreTest, ValueSurvivesClosingAndReopening) {
  {
    auto prefs = Open(path_);
    ASSERT_TRUE(prefs->SetInt("HighScore4x4", 2048));
  }
  auto prefs = Open(path_);
  EXPECT_TRUE(prefs->HasKey("HighScore4x4"));
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 2048);
  EXPECT_FALSE(prefs->HasKey("HighScore3x3"));
  EXPECT_EQ(prefs->GetInt("HighScore3x3"), std::nullopt);
  EXPECT_THAT(messages_, ::testing::IsEmpty());
}

// Both stores stay open throughout, so a value remembered from an earlier read would show up as
// stale. The second store has already read 5 and the first has written it when 7 replaces it; the
// first must then return 7.
TEST_F(StoreTest, TwoStoresOnOneFileSeeEachOthersWrites) {
  auto first = Open(path_);
  auto second = Open(path_);
  ASSERT_TRUE(first->SetInt("HighScore3x4", 5));
  EXPECT_EQ(second->GetInt("HighScore3x4"), 5);
  ASSERT_TRUE(second->SetInt("HighScore3x4", 7));
  EXPECT_EQ(first->GetInt("HighScore3x4"), 7);
  ASSERT_TRUE(second->RaiseInt("HighScore4x3", 9));
  EXPECT_TRUE(first->HasKey("HighScore4x3"));
  EXPECT_EQ(first->GetInt("HighScore4x3"), 9);
  EXPECT_THAT(messages_, ::testing::IsEmpty());
}

TEST_F(StoreTest, IntegerLimitsRoundTrip) {
  auto prefs = Open(path_);
  ASSERT_TRUE(prefs->SetInt("max", std::numeric_limits<int32_t>::max()));
  ASSERT_TRUE(prefs->SetInt("min", std::numeric_limits<int32_t>::min()));
  EXPECT_EQ(prefs->GetInt("max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(prefs->GetInt("min"), std::numeric_limits<int32_t>::min());
}

// One row of the raise table. GoogleTest finds PrintTo through the argument's type and prints the
// name instead of the raw bytes of the struct.
struct RaiseCase {
  std::string name;
  friend void PrintTo(const RaiseCase& c, std::ostream* out) { *out << c.name; }
  std::string stored;  // SQL literal already under the key, empty for a missing key
  int32_t raise;
  std::string expected;  // typeof(value) || ':' || value afterwards
};

class RaiseTest : public StoreTest, public ::testing::WithParamInterface<RaiseCase> {};

// The row is inserted behind the store's back after Open, which has made the table, and before the
// store has looked at the key. RaiseInt therefore has to judge the value as it lies in the file.
// It returns true also when the higher stored value is kept.
TEST_P(RaiseTest, NeverLowersABestTheGameCanReadAndReplacesAnyOtherValue) {
  const RaiseCase& c = GetParam();
  auto prefs = Open(path_);
  if (!c.stored.empty()) RawExec(path_, "INSERT INTO prefs VALUES('best', " + c.stored + ")");
  EXPECT_TRUE(prefs->RaiseInt("best", c.raise));
  // The storage class is part of the result because the number alone would not show whether the
  // original row was kept: a kept 2.5 gives "real:2.5", a replaced one "integer:3".
  EXPECT_EQ(RawQuery(path_, "SELECT typeof(value) || ':' || value FROM prefs WHERE key = 'best'"), c.expected);
}

// A stored 2.5 counts as 2, so raising to 2 leaves it alone and raising to 3 replaces it.
// 1099511627776 is larger than 7 but does not fit an int32_t, so 7 replaces it. The text '2048.5 '
// is turned into a real by the column's integer affinity as it is inserted, and then beats 2000.
INSTANTIATE_TEST_SUITE_P(
    Stored, RaiseTest,
    ::testing::Values(RaiseCase{"Missing", "", 5, "integer:5"}, RaiseCase{"Lower", "100", 200, "integer:200"},
                      RaiseCase{"Higher", "500", 496, "integer:500"}, RaiseCase{"Equal", "500", 500, "integer:500"},
                      RaiseCase{"Negative", "-4", 0, "integer:0"},
                      RaiseCase{"BeyondInt32", "1099511627776", 7, "integer:7"},
                      RaiseCase{"Fraction", "2.5", 2, "real:2.5"}, RaiseCase{"FractionBeaten", "2.5", 3, "integer:3"},
                      RaiseCase{"FractionBeyondInt32", "2147483648.5", 7, "integer:7"},
                      RaiseCase{"SpelledText", "'2048.5 '", 2000, "real:2048.5"},
                      RaiseCase{"Text", "'abc'", 7, "integer:7"}, RaiseCase{"Blob", "x'00ff'", 7, "integer:7"},
                      RaiseCase{"Null", "NULL", 7, "integer:7"}),
    CaseName());

struct KeyCase {
  std::string name;
  friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }
  std::string key;
};

class KeyTest : public StoreTest, public ::testing::WithParamInterface<KeyCase> {};

// The second row, HighScore4x4, shows that the odd key neither matches nor disturbs another one.
// Reopening makes the read use the key as it was stored.
TEST_P(KeyTest, IsStoredAndReadBackUnchanged) {
  const std::string& key = GetParam().key;
  {
    auto prefs = Open(path_);
    ASSERT_TRUE(prefs->SetInt("HighScore4x4", 1));
    ASSERT_TRUE(prefs->SetInt(key, 77));
  }
  auto prefs = Open(path_);
  EXPECT_EQ(prefs->GetInt(key), 77);
  EXPECT_TRUE(prefs->HasKey(key));
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 1);
  // Looks the row up by its value, 77, so the odd key needs no quoting here. RawQuery also returns
  // "" when there is no row, so for the empty key it is the count of 2 on the next line that
  // proves the row exists.
  EXPECT_EQ(RawQuery(path_, "SELECT key FROM prefs WHERE value = 77"), key);
  EXPECT_EQ(RawQuery(path_, "SELECT count(*) FROM prefs"), "2");
  EXPECT_THAT(messages_, ::testing::IsEmpty());
}

// A key pasted into the SQL text would end its literal at the first single quote, which the Quote
// and Injection rows would show. In the Emoji row the space after \xB2 is needed: a hex escape
// takes in every hex digit that follows, and the b and e of "best" are hex digits.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTest,
                         ::testing::Values(KeyCase{"Quote", "it's"}, KeyCase{"DoubleQuote", "say \"hi\""},
                                           KeyCase{"Semicolon", "a;b"},
                                           KeyCase{"Injection", "x', 1); DROP TABLE prefs; --"},
                                           KeyCase{"Wildcards", "50%_?*"}, KeyCase{"Empty", ""},
                                           KeyCase{"Cyrillic", "рекорд"}, KeyCase{"Emoji", "\xF0\x9F\x8E\xB2 best"},
                                           KeyCase{"Long", std::string(5000, 'k')}),
                         CaseName());

// A default string_view has a null data pointer, unlike "". SQLite binds a null text pointer as
// NULL, and key = NULL matches no row, so the two spellings must be brought together before
// binding.
TEST_F(StoreTest, DefaultConstructedKeyIsTheEmptyKey) {
  auto prefs = Open(path_);
  ASSERT_TRUE(prefs->SetInt(std::string_view(), 3));
  EXPECT_EQ(prefs->GetInt(""), 3);
  EXPECT_TRUE(prefs->RaiseInt(std::string_view(), 4));
  EXPECT_EQ(prefs->GetInt(""), 4);
}

struct BadValueCase {
  std::string name;
  friend void PrintTo(const BadValueCase& c, std::ostream* out) { *out << c.name; }
  std::string literal;
};

class BadValueTest : public StoreTest, public ::testing::WithParamInterface<BadValueCase> {};

// Reading the bad value twice must give one message, not two. HasKey still says true because the
// row exists, although GetInt has no number to return, and the neighbouring key stays readable.
TEST_P(BadValueTest, ReadsAsMissingWithOneMessageNamingTheKey) {
  auto prefs = Open(path_);
  ASSERT_TRUE(prefs->SetInt("HighScore3x3", 64));
  RawExec(path_, "INSERT INTO prefs VALUES('HighScore4x4', " + GetParam().literal + ")");
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), std::nullopt);
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), std::nullopt);
  EXPECT_TRUE(prefs->HasKey("HighScore4x4"));
  EXPECT_EQ(prefs->GetInt("HighScore3x3"), 64);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_THAT(messages_[0], HasSubstr("\"HighScore4x4\""));
}

// The first two rows lie one step outside int32_t, whose range is -2147483648 to 2147483647.
// '12abc' stays text in an integer column, since affinity converts only text that is a number as a
// whole; its leading 12 must not be used.
INSTANTIATE_TEST_SUITE_P(
    Stored, BadValueTest,
    ::testing::Values(BadValueCase{"JustAboveInt32", "2147483648"}, BadValueCase{"JustBelowInt32", "-2147483649"},
                      BadValueCase{"Huge", "1099511627776"}, BadValueCase{"FractionBeyondInt32", "2147483648.5"},
                      BadValueCase{"Text", "'12abc'"}, BadValueCase{"Blob", "x'00ff'"}, BadValueCase{"Null", "NULL"}),
    CaseName());

// A stored fraction inside 32 bits is a best rounded down, kept against a lower raise. The column's
// integer type already turns the usual spellings of a whole number into that number.
TEST_F(StoreTest, AFractionOrAnotherSpellingReadsAsItsFloor) {
  const struct {
    const char* literal;
    int32_t floor;
  } cases[] = {{"1.5", 1},         {"-1.5", -2},      {"2147483647.5", 2147483647}, {"' 2048'", 2048},
               {"'2048.0'", 2048}, {"'+2048'", 2048}, {"'2.048e3'", 2048},          {"2048.0", 2048}};
  // Each pass opens a new store, so nothing an earlier pass read can influence the result. The row
  // stays in the file between passes, which is why the insert has to replace it. -1.5 must give
  // -2: cutting off the fraction would give -1.
  for (const auto& c : cases) {
    auto prefs = Open(path_);
    RawExec(path_, std::string("INSERT OR REPLACE INTO prefs VALUES('HighScore4x4', ") + c.literal + ")");
    EXPECT_EQ(prefs->GetInt("HighScore4x4"), c.floor) << c.literal;
  }
  EXPECT_THAT(messages_, ::testing::IsEmpty());
}

// Another program moving or deleting the file: SQLite in WAL mode would go on "saving" into the
// unlinked file and lose it all at exit.
TEST_F(StoreTest, FileTakenAwayWhileOpenFailsWritesWithOneMessage) {
  const struct {
    const char* name;
    void (*takeAway)(const std::string& path);
  } cases[] = {
      {"deleted", [](const std::string& path) { std::filesystem::remove(path); }},
      {"renamed", [](const std::string& path) { std::filesystem::rename(path, path + ".old"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's message list is shared by both passes. Without clearing it, the second pass
    // would count the first one's message as well.
    messages_.clear();
    const std::string path = File(std::string(c.name) + ".db");
    auto prefs = Open(path);
    ASSERT_TRUE(prefs->SetInt("HighScore4x4", 1));
    c.takeAway(path);
    EXPECT_FALSE(prefs->SetInt("HighScore4x4", 2));
    EXPECT_FALSE(prefs->RaiseInt("HighScore4x4", 3));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_THAT(messages_[0], HasSubstr(path));
    EXPECT_THAT(messages_[0], HasSubstr("\"HighScore4x4\""));
  }
}

// Lowers the largest file this process may write, as a full disk would stop it.
class FileSizeLimit {
 public:
  // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. It is ignored
  // before the limit drops, so that the write returns an error to SQLite instead. Only the soft
  // limit is lowered, because a process without privileges could not raise a lowered hard limit
  // again.
  explicit FileSizeLimit(rlim_t bytes) {
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Undoes the steps in reverse: the limit goes back up before the signal gets its old handler, so
  // no write can meet the low limit with the default action in place.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

TEST_F(StoreTest, WritesFailingForLackOfSpaceSayItOnceAndLoseNothing) {
  auto prefs = Open(path_);
  ASSERT_TRUE(prefs->SetInt("HighScore4x4", 2048));
  // A key of 256 KiB cannot fit in a file capped at 64 KiB, so the row itself forces the failure.
  // The raise below uses a different key and still must not add a second message.
  const std::string bulky(256 * 1024, 'x');
  {
    FileSizeLimit limit(64 * 1024);
    EXPECT_FALSE(prefs->SetInt(bulky, 1));
    EXPECT_FALSE(prefs->RaiseInt(bulky + "2", 1));
  }
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_THAT(messages_[0], HasSubstr(path_));
  // The limit is lifted by now, so the same open store must be able to write again after its
  // failures. The failed key must have left no trace, and the old value must still be there.
  EXPECT_TRUE(prefs->SetInt("HighScore3x3", 16));
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 2048);
  EXPECT_FALSE(prefs->HasKey(bulky));
  // Closes the store first, so that the integrity check and the reopened store see what it left on
  // disk.
  prefs.reset();
  EXPECT_EQ(RawQuery(path_, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(Open(path_)->GetInt("HighScore3x3"), 16);
}

// With the table gone, a read error must not pass for "no such key", or the game would take its
// best as unset. The two failed reads share one message and the failed write adds its own, which
// makes two, in that order.
TEST_F(StoreTest, TableDroppedByAnotherProgramNeverReadsAsAMissingKey) {
  auto prefs = Open(path_);
  ASSERT_TRUE(prefs->SetInt("HighScore4x4", 2048));
  RawExec(path_, "DROP TABLE prefs");
  EXPECT_TRUE(prefs->HasKey("HighScore4x4"));
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 2048) << "what this run saw stays the floor";
  EXPECT_FALSE(prefs->SetInt("HighScore4x4", 0));
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_THAT(messages_[0], HasSubstr("Could not read \"HighScore4x4\""));
  EXPECT_THAT(messages_[1], HasSubstr("Could not save \"HighScore4x4\""));
}

}  // namespace
}  // namespace twofold::prefs_test
