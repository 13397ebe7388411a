// The preferences in the page's storage, through the engine's store rule as the game uses them.
#include "backends/web/browser_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "backends/web/fake_page.h"
#include "engine/held_write_preferences.h"

namespace twofold::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The page is a fake whose stored texts, counters and failure switches the tests handle directly.
// It belongs to the fixture and so outlives the stores opened on it.
class BrowserStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<HeldWritePreferences> Open() {
    // Two layers are stacked as in the game: the inner store talks to the page, and the outer one
    // holds writes that the inner one could not make. The inner store's messages become page
    // warnings, which is where the tests look for them, while the outer layer's go to said.
    return std::make_unique<HeldWritePreferences>(
        std::make_unique<BrowserStore>(
            page, [this](std::string_view message) { page.Log(Page::LogLevel::Warning, message); }),
        [this](std::string_view message) { said.emplace_back(message); });
  }
  FakePage page;
  std::vector<std::string> said;
};

struct StoredText {
  const char* name;
  const char* text;
  std::optional<int32_t> reads;
  // GoogleTest finds this function through the type of its argument and uses it to print a case as
  // its quoted text.
  friend void PrintTo(const StoredText& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class StoredTextTest : public BrowserStoreTest, public ::testing::WithParamInterface<StoredText> {};

TEST_P(StoredTextTest, OnlyAWholeDecimalNumberIn32BitsReadsAndAnyOtherTextIsSaidOnceAndReplacedByARaise) {
  // Put straight into the page's storage, as text left there before this store was opened.
  page.stored["HighScore4x4"] = GetParam().text;
  auto prefs = Open();
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), GetParam().reads);
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), GetParam().reads);
  // The key counts as present whatever its text is, even when GetInt finds no number in it.
  EXPECT_TRUE(prefs->HasKey("HighScore4x4"));
  if (GetParam().reads) {
    EXPECT_THAT(page.warnings, IsEmpty());
    return;
  }
  ASSERT_THAT(page.warnings, SizeIs(1)) << "one message for the key, however often it is read";
  EXPECT_THAT(page.warnings[0], HasSubstr("\"HighScore4x4\""));
  // Text that does not read as a value sets no floor, so even 4 replaces 99999999999999999999.
  EXPECT_TRUE(prefs->RaiseInt("HighScore4x4", 4));
  EXPECT_EQ(page.stored["HighScore4x4"], "4");
}

// White space around the number, a plus sign, a fraction and an exponent are all accepted, so
// 2.048e3 reads as 2048 and 12.5 as 12. Hexadecimal is not, and 2147483648 is one past the largest
// value.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredTextTest,
    ::testing::Values(StoredText{"Zero", "0", 0}, StoredText{"Positive", "2048", 2048},
                      StoredText{"Negative", "-16", -16}, StoredText{"Largest", "2147483647", 2147483647},
                      StoredText{"Smallest", "-2147483648", -2147483647 - 1},
                      StoredText{"TooLarge", "2147483648", std::nullopt},
                      StoredText{"FarTooLarge", "99999999999999999999", std::nullopt},
                      StoredText{"Empty", "", std::nullopt}, StoredText{"Words", "lots", std::nullopt},
                      StoredText{"Fraction", "12.5", 12}, StoredText{"PlusSign", "+12", 12},
                      StoredText{"LeadingSpace", " 12", 12}, StoredText{"TrailingSpace", "12 ", 12},
                      StoredText{"Newline", "2048\n", 2048}, StoredText{"Point", "2048.0", 2048},
                      StoredText{"Exponent", "2.048e3", 2048}, StoredText{"Hexadecimal", "0x10", std::nullopt},
                      StoredText{"Infinity", "Infinity", std::nullopt}, StoredText{"NaN", "NaN", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A best in another spelling is the floor the next best must beat, and is rewritten plainly then.
TEST_F(BrowserStoreTest, ABestInAnotherSpellingIsKeptAgainstASmallerScore) {
  for (const char* spelling : {"2048.0", " 2048", "2048\n", "+2048", "2.048e3"}) {
    page.stored["HighScore4x4"] = spelling;
    // A fresh store for each spelling, so nothing remembered from the 2052 of the round before can
    // stand in for the text just placed.
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("HighScore4x4"), 2048) << spelling;
    // Answers true because the best is at least 12 already; the stored text must not even be
    // respelled.
    EXPECT_TRUE(prefs->RaiseInt("HighScore4x4", 12));
    EXPECT_EQ(page.stored["HighScore4x4"], spelling);
    EXPECT_TRUE(prefs->RaiseInt("HighScore4x4", 2052));
    EXPECT_EQ(page.stored["HighScore4x4"], "2052");
  }
  EXPECT_THAT(page.warnings, IsEmpty());
}

// The board reads the best before it raises it: a new best costs that one read and one write.
TEST_F(BrowserStoreTest, ANewBestReadsTheStorageOnceAndWritesItOnce) {
  page.stored["HighScore4x4"] = "100";
  auto prefs = Open();
  // Only the reads are set back here, so reads made while opening do not count. The writes are
  // not, so a write on opening would break the count below.
  page.reads = 0;
  ASSERT_EQ(prefs->GetInt("HighScore4x4"), 100);
  ASSERT_TRUE(prefs->RaiseInt("HighScore4x4", 120));
  // The raise compares 120 with the 100 that GetInt has just fetched; fetching it again would make
  // this 2.
  EXPECT_EQ(page.reads, 1);
  EXPECT_EQ(page.writes, 1);
  EXPECT_EQ(page.stored["HighScore4x4"], "120");
}

TEST_F(BrowserStoreTest, ARaiseNeverLowersAStoredBestAndWritesDecimalText) {
  page.stored["HighScore3x3"] = "500";
  auto prefs = Open();
  EXPECT_TRUE(prefs->RaiseInt("HighScore3x3", 300));
  EXPECT_EQ(page.stored["HighScore3x3"], "500");
  EXPECT_TRUE(prefs->RaiseInt("HighScore3x3", 600));
  EXPECT_EQ(page.stored["HighScore3x3"], "600");
  // Unlike a raise, a plain set takes any value, and a negative one is stored with its sign.
  EXPECT_TRUE(prefs->SetInt("Sound", -3));
  EXPECT_EQ(page.stored["Sound"], "-3");
  EXPECT_FALSE(prefs->HasKey("HighScore4x3"));
  // A key that was never stored is no fault, so it reads as missing without a warning.
  EXPECT_EQ(prefs->GetInt("HighScore4x3"), std::nullopt);
  EXPECT_THAT(page.warnings, IsEmpty());
}

TEST_F(BrowserStoreTest, AWriteTheStorageRefusesIsHeldReadBackAndLandsWhenItHasRoomAgain) {
  page.stored["HighScore4x4"] = "100";
  auto prefs = Open();
  page.storageWritable = false;
  // True although the page refused the write: the value is held in memory and counts as kept.
  EXPECT_TRUE(prefs->RaiseInt("HighScore4x4", 250));
  // The larger best takes the place of the held 250, so one value is waiting for the key and not
  // two.
  EXPECT_TRUE(prefs->RaiseInt("HighScore4x4", 300));
  EXPECT_TRUE(prefs->HasHeldWrites());
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 300) << "the held best shows, not the stored one";
  // A retry that fails again must neither lose the held value nor add another warning.
  prefs->RetryHeldWrites();
  EXPECT_EQ(page.stored["HighScore4x4"], "100");
  ASSERT_THAT(page.warnings, SizeIs(1)) << "one message for the whole run of refusals";
  EXPECT_THAT(page.warnings[0], HasSubstr("tries again"));

  page.storageWritable = true;
  // Nothing is raised again in between: the retry alone brings the held 300 to the storage.
  prefs->RetryHeldWrites();
  EXPECT_FALSE(prefs->HasHeldWrites());
  EXPECT_EQ(page.stored["HighScore4x4"], "300");
}

TEST_F(BrowserStoreTest, AStorageThatCannotBeReadKeepsBestsReachedWhileThePageIsOpen) {
  page.storageReadable = false;
  page.storageWritable = false;
  auto prefs = Open();
  EXPECT_TRUE(prefs->HasKey("HighScore4x4")) << "cannot tell counts as present, so nothing is overwritten";
  // HasKey says yes but there is no value to give, so a caller must be ready for both answers
  // together.
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), std::nullopt);
  EXPECT_TRUE(prefs->RaiseInt("HighScore4x4", 64));
  // The raise could be neither compared with the storage nor written to it, so 64 comes from what
  // is held in memory.
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 64);
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 64);
  EXPECT_THAT(page.warnings, SizeIs(2)) << "once that reads fail, once that writes do";
}

}  // namespace
}  // namespace twofold::testing
