// The whole-word number parser of the command line and the scripts: the same words give the same
// numbers, or the same refusal, on the native and the WebAssembly build.

#include "scenario/script_args.h"

#include <gtest/gtest.h>

#include <cstring>

namespace twofold {
namespace {

uint32_t Bits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

uint64_t Bits(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

struct FloatCase {
  const char* word;
  std::optional<float> value;
};

class DecimalFloatTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(DecimalFloatTest, ReadsTheNearestFloatOrRefuses) {
  const std::optional<float> got = ParseWholeWord<float>(GetParam().word);
  ASSERT_EQ(got.has_value(), GetParam().value.has_value()) << GetParam().word;
  if (got) {
    EXPECT_EQ(Bits(*got), Bits(*GetParam().value)) << GetParam().word << " read as " << *got;
  }
}

const FloatCase kFloats[] = {
    {"0", 0.0f},
    {"-0", -0.0f},
    {"400", 400.0f},
    {"-12.5", -12.5f},
    {".5", 0.5f},
    {"-.25", -0.25f},
    {"3.", 3.0f},
    {"1e3", 1000.0f},
    {"1E+3", 1000.0f},
    {"25e-1", 2.5f},
    {"0.1", 0.1f},
    {"0.016666668", 0.016666668f},
    {"340282346638528859811704183484516925440", 3.40282346638528859811704183484516925440e38f},
    {"1e-45", 1e-45f},  // the smallest subnormal
    {"0e99999", 0.0f},
    // Halfway between 1 and the next float: ties go to the even one, just above goes up.
    {"1.000000059604644775390625", 1.0f},
    {"1.000000059604644775390626", 1.00000011920928955078125f},
    {"1.0000000596046447753906249", 1.0f},
    // What strtof would take but a whole decimal word is not.
    {"+1", std::nullopt},
    {" 1", std::nullopt},
    {"1 ", std::nullopt},
    {"0x10", std::nullopt},
    {"0x1p3", std::nullopt},
    {"inf", std::nullopt},
    {"-infinity", std::nullopt},
    {"nan", std::nullopt},
    {"", std::nullopt},
    {"-", std::nullopt},
    {".", std::nullopt},
    {"-.", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"e5", std::nullopt},
    {"1.2.3", std::nullopt},
    {"1,5", std::nullopt},
    {"12x", std::nullopt},
    {"--1", std::nullopt},
    // Beyond what a float holds: too large, or so small it would read as zero.
    {"1e39", std::nullopt},
    {"-1e39", std::nullopt},
    {"1e-50", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Words, DecimalFloatTest, ::testing::ValuesIn(kFloats));

TEST(DecimalDoubleTest, ReadsTheNearestDoubleOrRefuses) {
  ASSERT_EQ(ParseWholeWord<double>("0.1"), 0.1);
  EXPECT_EQ(Bits(*ParseWholeWord<double>("0.1")), Bits(0.1));
  EXPECT_EQ(Bits(*ParseWholeWord<double>("2.2250738585072014e-308")), Bits(2.2250738585072014e-308));
  EXPECT_EQ(ParseWholeWord<double>("1e39"), 1e39) << "fits in a double";
  EXPECT_EQ(ParseWholeWord<double>("1e309"), std::nullopt);
  EXPECT_EQ(ParseWholeWord<double>("1e-400"), std::nullopt);
  EXPECT_EQ(ParseWholeWord<double>("+0.5"), std::nullopt);
}

TEST(WholeNumberTest, ReadsBaseTenWithinTheType) {
  EXPECT_EQ(ParseWholeWord<int64_t>("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(ParseWholeWord<int64_t>("9223372036854775808"), std::nullopt);
  EXPECT_EQ(ParseWholeWord<uint64_t>("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(ParseWholeWord<uint64_t>("-1"), std::nullopt);
  EXPECT_EQ(ParseWholeWord<int>("+1"), std::nullopt);
  EXPECT_EQ(ParseWholeWord<int>(" 1"), std::nullopt);
  EXPECT_EQ(ParseWholeWord<int>("1.0"), std::nullopt);
  EXPECT_EQ(ParseWholeWord<int>(""), std::nullopt);
  EXPECT_EQ(ParseWholeWord<int>("0x10"), std::nullopt);
  EXPECT_EQ(ParseWholeWord<int>("007"), 7);
}

}  // namespace
}  // namespace twofold
