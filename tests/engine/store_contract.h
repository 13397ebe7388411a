#pragma once

// What every store keeps to, as the game sees it through the store rule: one typed suite that each
// store's tests instantiate with a `Maker` of their own:
//   static constexpr bool kCanLock;            - whether another program can keep writes out
//   std::unique_ptr<Preferences> Open(StoreSink sink);    - a run on the store (a second call: another run)
//   void PutText(key, text);                   - another program stores this text under the key
//   void Remove(key);                          - another program removes the key
//   void Lock(bool locked);                    - another program keeps writes out, or lets go
//   std::optional<std::string> Text(key);      - the stored text, as another program reads it

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/preferences.h"
#include "engine/store_reporter.h"

namespace twofold::store_contract {

template <typename Maker>
class StoreContract : public ::testing::Test {
 protected:
  std::unique_ptr<Preferences> Open() {
    return maker.Open([this](std::string_view message) { said.emplace_back(message); });
  }
  // What a fresh run reads.
  std::optional<int32_t> Fresh(std::string_view key) {
    std::vector<std::string> ignored;
    return maker.Open([&ignored](std::string_view message) { ignored.emplace_back(message); })->GetInt(key);
  }

  Maker maker;
  std::vector<std::string> said;
};

TYPED_TEST_SUITE_P(StoreContract);

TYPED_TEST_P(StoreContract, AMissingKeyIsMissing) {
  auto prefs = this->Open();
  EXPECT_FALSE(prefs->HasKey("HighScore4x4"));
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), std::nullopt);
  EXPECT_THAT(this->said, ::testing::IsEmpty());
}

TYPED_TEST_P(StoreContract, ARaiseNeverLowers) {
  auto prefs = this->Open();
  ASSERT_TRUE(prefs->RaiseInt("HighScore4x4", 500));
  ASSERT_TRUE(prefs->RaiseInt("HighScore4x4", 300));
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 500);
  EXPECT_EQ(this->Fresh("HighScore4x4"), 500);
  ASSERT_TRUE(prefs->RaiseInt("HighScore4x4", 600));
  EXPECT_EQ(this->Fresh("HighScore4x4"), 600);
  ASSERT_TRUE(this->Open()->RaiseInt("HighScore4x4", -5));
  EXPECT_EQ(this->Fresh("HighScore4x4"), 600);
  EXPECT_THAT(this->said, ::testing::IsEmpty());
}

// A best in another spelling is the floor the next best must beat, and is written plainly then.
TYPED_TEST_P(StoreContract, ANumberInAnotherSpellingIsItsFloor) {
  for (const char* spelling : {"2048.0", " 2048", "2048\n", "+2048", "2.048e3", "2048.75"}) {
    this->maker.PutText("HighScore4x4", spelling);
    auto prefs = this->Open();
    EXPECT_EQ(prefs->GetInt("HighScore4x4"), 2048) << '"' << spelling << '"';
    ASSERT_TRUE(prefs->RaiseInt("HighScore4x4", 12));
    EXPECT_EQ(this->Fresh("HighScore4x4"), 2048) << '"' << spelling << "\" was lowered";
    ASSERT_TRUE(prefs->RaiseInt("HighScore4x4", 2049));
    EXPECT_EQ(this->maker.Text("HighScore4x4"), "2049") << '"' << spelling << '"';
  }
  EXPECT_THAT(this->said, ::testing::IsEmpty());
}

// No number, or a number outside 32 bits: said once, and the next best replaces it.
TYPED_TEST_P(StoreContract, AnUnreadableValueIsSaidOnceAndReplacedByTheNextBest) {
  for (const char* text : {"twelve", "2147483648", "-2147483649", "0x10", "Infinity", "2147483648.5"}) {
    this->said.clear();
    this->maker.PutText("HighScore4x4", text);
    auto prefs = this->Open();
    EXPECT_EQ(prefs->GetInt("HighScore4x4"), std::nullopt) << text;
    EXPECT_EQ(prefs->GetInt("HighScore4x4"), std::nullopt) << text;
    EXPECT_TRUE(prefs->HasKey("HighScore4x4"));
    ASSERT_THAT(this->said, ::testing::SizeIs(1)) << text;
    EXPECT_THAT(this->said[0], ::testing::HasSubstr("\"HighScore4x4\""));
    ASSERT_TRUE(prefs->RaiseInt("HighScore4x4", 4));
    EXPECT_EQ(this->maker.Text("HighScore4x4"), "4") << text;
  }
}

TYPED_TEST_P(StoreContract, AWriteKeptOutIsHeldShownAndLandsLater) {
  if constexpr (!TypeParam::kCanLock) {
    GTEST_SKIP() << "nothing keeps this store's writes out";
  } else {
    this->maker.PutText("HighScore4x4", "100");
    auto prefs = this->Open();
    this->maker.Lock(true);
    EXPECT_TRUE(prefs->RaiseInt("HighScore4x4", 700));
    EXPECT_TRUE(prefs->HasHeldWrites());
    EXPECT_EQ(prefs->GetInt("HighScore4x4"), 700);
    prefs->RetryHeldWrites();
    EXPECT_TRUE(prefs->HasHeldWrites());
    this->maker.Lock(false);
    prefs->RetryHeldWrites();
    EXPECT_FALSE(prefs->HasHeldWrites());
    EXPECT_EQ(this->maker.Text("HighScore4x4"), "700");
  }
}

// Another program lowers or removes a best this run has only read: it is raised back.
TYPED_TEST_P(StoreContract, AValueReadIsAFloorTheStoreIsRaisedBackTo) {
  for (const bool remove : {false, true}) {
    this->maker.PutText("HighScore4x4", "1000");
    auto prefs = this->Open();
    ASSERT_EQ(prefs->GetInt("HighScore4x4"), 1000);
    if (remove) {
      this->maker.Remove("HighScore4x4");
    } else {
      this->maker.PutText("HighScore4x4", "10");
    }
    EXPECT_EQ(prefs->GetInt("HighScore4x4"), 1000) << (remove ? "removed" : "lowered");
    EXPECT_EQ(this->maker.Text("HighScore4x4"), "1000") << (remove ? "removed" : "lowered");
    ASSERT_TRUE(prefs->RaiseInt("HighScore4x4", 16));
    EXPECT_EQ(this->Fresh("HighScore4x4"), 1000);
  }
  EXPECT_THAT(this->said, ::testing::IsEmpty());
}

REGISTER_TYPED_TEST_SUITE_P(StoreContract, AMissingKeyIsMissing, ARaiseNeverLowers, ANumberInAnotherSpellingIsItsFloor,
                            AnUnreadableValueIsSaidOnceAndReplacedByTheNextBest, AWriteKeptOutIsHeldShownAndLandsLater,
                            AValueReadIsAFloorTheStoreIsRaisedBackTo);

}  // namespace twofold::store_contract
