// Floats as the run's snapshot spells them.
//   DecimalTextTest  - the "%.9g" spelling: chosen values, then a sweep of bit patterns against the
//                      C library's formatter, each read back to the very same float
//   ReadDecimalTest  - the nearest float to any accepted spelling, the halfway cases, and the
//                      texts refused

#include "engine/decimal_float.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace twofold {
namespace {

uint32_t Bits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float FromBits(uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The spelling the snapshot writer used before it had its own: every stored run has it.
std::string PrintfText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

// The C library's reading, with nothing for an infinite result as the snapshot reader refuses it.
std::optional<uint32_t> ScannedBits(const std::string& text) {
  const float value = std::strtof(text.c_str(), nullptr);
  if (std::isinf(value)) return std::nullopt;
  return Bits(value);
}

std::optional<uint32_t> ReadBits(const std::string& text) {
  const std::optional<float> value = ReadDecimal(text);
  if (!value) return std::nullopt;
  return Bits(*value);
}

struct Spelling {
  float value;
  const char* text;
};

TEST(DecimalTextTest, SpellsChosenValuesAsTheSnapshotAlwaysHas) {
  const Spelling cases[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {1.0f, "1"},
      {0.25f, "0.25"},
      {-2.5f, "-2.5"},
      {0.1f, "0.100000001"},
      {100.0f, "100"},
      {123456789.0f, "123456792"},  // the nearest float
      {100000000.0f, "100000000"},
      {1e9f, "1e+09"},
      {1e10f, "1e+10"},
      {0.0001f, "9.99999975e-05"},
      {0.001f, "0.00100000005"},
      {8388607.5f, "8388607.5"},
      {16777215.0f, "16777215"},
      {FLT_MAX, "3.40282347e+38"},
      {-FLT_MAX, "-3.40282347e+38"},
      {FLT_MIN, "1.17549435e-38"},
      {std::numeric_limits<float>::denorm_min(), "1.40129846e-45"},
      {FromBits(0x007fffffu), "1.17549421e-38"},  // the largest denormal
      {0.999999940f, "0.99999994"},
  };
  for (const Spelling& spelling : cases) {
    EXPECT_EQ(DecimalText(spelling.value), spelling.text) << spelling.text;
    EXPECT_EQ(ReadBits(spelling.text), Bits(spelling.value)) << spelling.text;
  }
}

// Random bit patterns over the whole range, and runs of neighbours where the spelling changes
// length or form: around 0, 1, the largest denormal, 1e-5 (fixed to exponent form) and 1e9.
TEST(DecimalTextTest, MatchesTheFormatterAndReadsBackForEveryFiniteFloat) {
  std::mt19937 random(20240611u);
  std::vector<uint32_t> patterns;
  for (int i = 0; i < 200000; ++i) patterns.push_back(random());
  for (uint32_t edge : {0x00000000u, 0x3f800000u, 0x00800000u, Bits(1e-5f), Bits(1e9f), 0x7f7fffffu}) {
    for (uint32_t step = 0; step < 200; ++step) {
      patterns.push_back(edge + step);
      patterns.push_back(edge - step);
    }
  }
  int mismatches = 0;
  for (uint32_t pattern : patterns) {
    for (uint32_t bits : {pattern, pattern ^ 0x80000000u}) {
      const float value = FromBits(bits);
      if (!std::isfinite(value)) continue;
      const std::string text = DecimalText(value);
      if (text != PrintfText(value) || ReadBits(text) != bits) {
        ADD_FAILURE() << "bits " << std::hex << bits << ": wrote " << text << ", the formatter " << PrintfText(value);
        if (++mismatches == 10) return;
      }
    }
  }
}

// Halfway between neighbouring floats the even one is taken; a hair above, the upper one. Each
// midpoint is exact in a double, and "%.120e" spells it exactly.
TEST(ReadDecimalTest, TakesTheEvenFloatHalfwayAndTheNearerOtherwise) {
  std::mt19937 random(7u);
  std::vector<uint32_t> lows = {0x00000000u, 0x00000001u, 0x007fffffu, 0x00800000u, 0x3f800000u, 0x3f7fffffu};
  for (int i = 0; i < 3000; ++i) lows.push_back(random() % 0x7f7fffffu);
  for (uint32_t low : lows) {
    const double middle = (static_cast<double>(FromBits(low)) + static_cast<double>(FromBits(low + 1))) / 2.0;
    char text[160];
    std::snprintf(text, sizeof text, "%.120e", middle);
    const std::string exact = text;
    const uint32_t even = (low & 1u) == 0 ? low : low + 1;
    EXPECT_EQ(ReadBits(exact), even) << exact;
    // Just above and below: one more digit past the exact expansion, or the last nonzero digit one
    // less and nines after it.
    const size_t e = exact.find('e');
    const std::string above = exact.substr(0, e) + "1" + exact.substr(e);
    EXPECT_EQ(ReadBits(above), low + 1) << above;
    std::string below = exact;
    const size_t last = exact.find_last_not_of('0', e - 1);
    below[last] = static_cast<char>(below[last] - 1);
    for (size_t at = last + 1; at < e; ++at) below[at] = '9';
    EXPECT_EQ(ReadBits(below), low) << below;
    EXPECT_EQ(ReadBits("-" + exact), even | 0x80000000u) << exact;
  }
}

// Decimals of every length and scale, read as the C library reads them.
TEST(ReadDecimalTest, ReadsAnyDecimalAsTheScannerDoes) {
  std::mt19937 random(99u);
  for (int i = 0; i < 100000; ++i) {
    std::string text = random() % 4 == 0 ? "-" : "";
    const int whole = 1 + static_cast<int>(random() % 20);
    for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + random() % 10);
    if (random() % 2 == 0) {
      text += '.';
      const int fraction = 1 + static_cast<int>(random() % 30);
      for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + random() % 10);
    }
    if (random() % 3 != 0) {
      const int power = static_cast<int>(random() % 110) - 70;
      text += "e" + std::string(power >= 0 && random() % 2 == 0 ? "+" : "") + std::to_string(power);
    }
    ASSERT_EQ(ReadBits(text), ScannedBits(text)) << text;
  }
}

struct Reading {
  const char* text;
  std::optional<float> value;
};

TEST(ReadDecimalTest, ReadsTheSnapshotsSpellingAndRefusesEveryOther) {
  const Reading cases[] = {
      {"0", 0.0f},
      {"-0", -0.0f},
      {"007.50", 7.5f},
      {"1e+10", 1e10f},
      {"1E5", std::nullopt},
      {"2.5e-1", 0.25f},
      {"3.40282347e+38", FLT_MAX},
      {"3.4028235677973365e+38", FLT_MAX},                        // just under halfway to the next power of two
      {"340282356779733661637539395458142568447", FLT_MAX},       // one below halfway to 2^128
      {"340282356779733661637539395458142568448", std::nullopt},  // halfway: to even, which is infinity
      {"1e39", std::nullopt},
      {"1e99999999999999999999", std::nullopt},
      {"7.1e-46", std::numeric_limits<float>::denorm_min()},  // over half the smallest denormal
      {"7e-46", 0.0f},
      {"1e-99999999999999999999", 0.0f},
      {"-1e-50", -0.0f},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {".5", std::nullopt},
      {"5.", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"1e-", std::nullopt},
      {"1.5.2", std::nullopt},
      {"1e5.5", std::nullopt},
      {"--1", std::nullopt},
      {"1,5", std::nullopt},
      {"0x1p3", std::nullopt},
      {"inf", std::nullopt},
      {"-inf", std::nullopt},
      {"nan", std::nullopt},
      {"infinity", std::nullopt},
  };
  for (const Reading& reading : cases) {
    const std::optional<uint32_t> expected = reading.value ? std::optional(Bits(*reading.value)) : std::nullopt;
    EXPECT_EQ(ReadBits(reading.text), expected) << reading.text;
  }
}

TEST(ReadDecimalTest, ReadsTheLongestValueASnapshotHoldsExactly) {
  // 160 characters, every digit of which counts toward the rounding; one more is no snapshot value.
  const std::string longest = "0." + std::string(157, '1') + "9";
  ASSERT_EQ(longest.size(), 160u);
  EXPECT_EQ(ReadBits(longest), ScannedBits(longest));
  EXPECT_EQ(ReadDecimal(longest + "1"), std::nullopt);
}

}  // namespace
}  // namespace twofold
