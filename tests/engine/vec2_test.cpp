/*
 * Pins down the arithmetic of Vec2: tolerant equality, length, normalizing and interpolation.
 * Equality and Lerp run over tables of cases, each row becoming a test of its own name, while the
 * rest are single tests with hand-worked numbers. Exact comparison is used where floats hold the
 * results exactly, and EXPECT_FLOAT_EQ where rounding may enter.
 */
#include "engine/vec2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace twofold {
namespace {

struct EqualCase {
  const char* name;
  Vec2 a;
  Vec2 b;
  bool equal;
  friend void PrintTo(const EqualCase& c, std::ostream* os) {
    *os << "(" << c.a.x << ", " << c.a.y << ") vs (" << c.b.x << ", " << c.b.y << ")";
  }
};

// The threshold is a squared distance of 9.99999944e-11, a distance of just under 0.00001.
const EqualCase kEqualCases[] = {
    {"Same", {1.0f, 2.0f}, {1.0f, 2.0f}, true},
    {"CloserThanTheThresholdOnX", {0.0f, 0.0f}, {0.000009f, 0.0f}, true},
    {"CloserThanTheThresholdDiagonally", {5.0f, 5.0f}, {5.000006f, 5.000006f}, true},
    {"AtTheThresholdOnX", {0.0f, 0.0f}, {0.00001f, 0.0f}, false},
    {"FartherOnY", {0.0f, 0.0f}, {0.0f, 0.00002f}, false},
    {"DiagonalBeyondTheThreshold", {0.0f, 0.0f}, {0.000008f, 0.000008f}, false},
    {"OneCellApart", {2.0f, 3.0f}, {3.0f, 3.0f}, false},
};

class Vec2EqualTest : public ::testing::TestWithParam<EqualCase> {};

// The diagonal cases show that the axes count together: 0.000008 is under 0.00001 on each axis,
// but the squares add up to 1.28e-10, above the threshold.
TEST_P(Vec2EqualTest, EqualWhenTheSquaredDistanceIsBelowTheThreshold) {
  EXPECT_EQ(GetParam().a == GetParam().b, GetParam().equal);
  // Swapping the operands flips the sign of the difference, which squaring must cancel.
  EXPECT_EQ(GetParam().b == GetParam().a, GetParam().equal) << "symmetric";
}

INSTANTIATE_TEST_SUITE_P(Cases, Vec2EqualTest, ::testing::ValuesIn(kEqualCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Vec2Test, ArithmeticAndLength) {
  const Vec2 a{3.0f, -4.0f};
  const Vec2 b{1.0f, 2.0f};
  EXPECT_EQ((a + b).x, 4.0f);
  EXPECT_EQ((a + b).y, -2.0f);
  EXPECT_EQ((a - b).x, 2.0f);
  EXPECT_EQ((a - b).y, -6.0f);
  EXPECT_EQ((a * 0.5f).x, 1.5f);
  EXPECT_EQ((a * 0.5f).y, -2.0f);
  // 9 + 16 is exactly 25 and its root exactly 5, so no tolerance is needed here.
  EXPECT_EQ(a.SquaredLength(), 25.0f);
  EXPECT_EQ(a.Length(), 5.0f);
}

TEST(Vec2Test, NormalizedHasUnitLengthOrIsZeroWhenTooShort) {
  const Vec2 unit = Vec2{3.0f, -4.0f}.Normalized();
  EXPECT_FLOAT_EQ(unit.x, 0.6f);
  EXPECT_FLOAT_EQ(unit.y, -0.8f);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ((Vec2{0.0f, 0.0f}.Normalized().x), 0.0f);
  // A length of 0.000001 is not zero, yet it is too short to divide by, so the result is the zero
  // vector and not (1, 0).
  const Vec2 tiny = Vec2{0.000001f, 0.0f}.Normalized();
  EXPECT_EQ(tiny.x, 0.0f) << "no direction below 1e-5";
  EXPECT_EQ(tiny.y, 0.0f);
  EXPECT_FLOAT_EQ((Vec2{0.0f, 0.5f}.Normalized().y), 1.0f);
}

struct LerpCase {
  const char* name;
  float t;
  Vec2 expected;
  friend void PrintTo(const LerpCase& c, std::ostream* os) { *os << "t = " << c.t; }
};

// From (2, -1) to (6, 3).
const LerpCase kLerpCases[] = {
    {"Start", 0.0f, {2.0f, -1.0f}},
    {"Quarter", 0.25f, {3.0f, 0.0f}},
    {"Half", 0.5f, {4.0f, 1.0f}},
    {"End", 1.0f, {6.0f, 3.0f}},
    {"BelowZeroStaysAtTheStart", -0.5f, {2.0f, -1.0f}},
    {"AboveOneStaysAtTheEnd", 1.75f, {6.0f, 3.0f}},
    {"FarAboveOne", 1000.0f, {6.0f, 3.0f}},
};

class LerpTest : public ::testing::TestWithParam<LerpCase> {};

// Both axes span 4, so t = 0.25 adds 1 to each and gives (3, 0). Without the limit, t = 1.75 would
// run on to (9, 6) instead of stopping at (6, 3).
TEST_P(LerpTest, InterpolatesWithTLimitedToZeroThroughOne) {
  const Vec2 at = Lerp({2.0f, -1.0f}, {6.0f, 3.0f}, GetParam().t);
  EXPECT_FLOAT_EQ(at.x, GetParam().expected.x);
  EXPECT_FLOAT_EQ(at.y, GetParam().expected.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, LerpTest, ::testing::ValuesIn(kLerpCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With a negative span each axis loses a quarter of 4: 6 becomes 5 and 3 becomes 2.
TEST(LerpDirectionTest, BackwardsFromEndToStart) {
  const Vec2 at = Lerp({6.0f, 3.0f}, {2.0f, -1.0f}, 0.25f);
  EXPECT_FLOAT_EQ(at.x, 5.0f);
  EXPECT_FLOAT_EQ(at.y, 2.0f);
}

}  // namespace
}  // namespace twofold
