// How every store reads a stored text as a best, and the one rule of a raise.
#include "engine/stored_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace twofold {
namespace {

struct Spelling {
  const char* text;
  // No value means the text must be refused; that differs from 0, which ".5" and "-0" give.
  std::optional<int32_t> floor;
};

// Rounding goes towards minus infinity, so "-12.5" gives -13, not -12. The range applies to the
// rounded value: "2147483647.999" still fits, while "-2147483648.5" would round to -2147483649 and
// is refused. Huge exponents are not refused as such: "1e-999999999999" and "0e999999999999" both
// give 0.
TEST(StoredFloorTest, ANumberInAnySpellingIsItsValueRoundedDownAndOnlyInside32Bits) {
  const Spelling spellings[] = {
      {"2048", 2048},
      {" 2048", 2048},
      {"2048\n", 2048},
      {"\t2048 \r\n", 2048},
      {"+2048", 2048},
      {"2048.0", 2048},
      {"2048.", 2048},
      {".5", 0},
      {"2.048e3", 2048},
      {"2048E0", 2048},
      {"20480e-1", 2048},
      {"2.0489e+3", 2048},
      {"12.5", 12},
      {"-12.5", -13},
      {"-0.5", -1},
      {"-0", 0},
      {"2147483647", 2147483647},
      {"2147483647.999", 2147483647},
      {"-2147483648", INT32_MIN},
      {"-2147483647.5", INT32_MIN},
      {"-2147483648.5", std::nullopt},
      {"2147483648", std::nullopt},
      {"2.147483648e9", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"1e999999999999", std::nullopt},
      {"1e-999999999999", 0},
      {"0e999999999999", 0},
      {"000000000000000000000042", 42},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"+", std::nullopt},
      {".", std::nullopt},
      {"0x10", std::nullopt},
      {"Infinity", std::nullopt},
      {"inf", std::nullopt},
      {"NaN", std::nullopt},
      {"12 points", std::nullopt},
      {"1 2", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"--1", std::nullopt},
      {"1.2.3", std::nullopt},
      {"twelve", std::nullopt},
  };
  for (const Spelling& spelling : spellings) {
    // The quotes make blank spellings such as " " visible in a failure.
    EXPECT_EQ(StoredFloor(spelling.text), spelling.floor) << '"' << spelling.text << '"';
  }
}

// An unreadable value gives way even to INT32_MIN, the lowest number there is. An equal value does
// not replace, so raising 10 to 10 leaves the stored one alone.
TEST(RaiseReplacesTest, OnlyALargerValueOrAnUnreadableOneIsReplaced) {
  EXPECT_TRUE(RaiseReplaces(std::nullopt, INT32_MIN));
  EXPECT_TRUE(RaiseReplaces(10, 11));
  EXPECT_FALSE(RaiseReplaces(10, 10));
  EXPECT_FALSE(RaiseReplaces(10, 9));
}

}  // namespace
}  // namespace twofold
