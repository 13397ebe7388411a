// The plain-file store's format: which texts are store files, and what their lines hold.

#include "backends/text_store/prefs_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace twofold {
namespace {

using ::testing::HasSubstr;

// A case expects either lines or a problem. When problem is set, lines is not looked at.
struct TextCase {
  const char* name;
  std::string text;
  std::vector<std::pair<std::string, std::string>> lines;  // expected when it is a store file
  const char* problem = nullptr;                           // expected part of the problem otherwise
};

class PrefsTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PrefsTextTest, ReadsStoreFilesAndRefusesTheRest) {
  const TextCase& c = GetParam();
  std::string problem;
  const std::optional<std::vector<PrefsLine>> lines = ParsePrefsText(c.text, problem);
  if (c.problem != nullptr) {
    EXPECT_FALSE(lines.has_value());
    EXPECT_THAT(problem, HasSubstr(c.problem));
    return;
  }
  ASSERT_TRUE(lines.has_value()) << problem;
  // The lines are copied into pairs, which GoogleTest can compare and print without any help from
  // PrefsLine.
  std::vector<std::pair<std::string, std::string>> got;
  for (const PrefsLine& line : *lines) got.emplace_back(line.key, line.value);
  EXPECT_EQ(got, c.lines);
}

// The first space ends the key and the rest of the line is the value, so "A  two words " gives the
// key A and a value that begins and ends with a space. A carriage return before the newline
// belongs to the line end, not to the value. The NulByte text is given its length, 4, so that the
// NUL is part of it.
const TextCase kTexts[] = {
    {"Empty", "", {}},
    {"TwoKeys", "HighScore3x3 12\nHighScore4x4 -5\n", {{"HighScore3x3", "12"}, {"HighScore4x4", "-5"}}},
    {"NoFinalNewline", "HighScore3x3 12", {{"HighScore3x3", "12"}}},
    {"WindowsLineEnds", "A 1\r\nB 2\r\n", {{"A", "1"}, {"B", "2"}}},
    {"BlankLinesDropped", "\nA 1\n\n\nB 2\n", {{"A", "1"}, {"B", "2"}}},
    // A value is kept as written, also one that is no number, so it is never rewritten.
    {"ValueKeptAsWritten", "A  two words \n", {{"A", " two words "}}},
    {"EmptyValue", "A \n", {{"A", ""}}},
    {"NoSpace", "A 1\nHighScore3x3\n", {}, "line 2"},
    {"NulByte", std::string("A 1\0", 4), {}, "line 1"},
    {"ControlCharacter", "A 1\x01\n", {}, "line 1"},
    {"TabInKey", "A\tB 1\n", {}, "line 1"},
    {"NoKey", " 1\n", {}, "line 1"},
};

INSTANTIATE_TEST_SUITE_P(Texts, PrefsTextTest, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsTextFormatTest, WritesWhatItReadsBack) {
  const std::vector<PrefsLine> lines = {{"HighScore3x3", "2147483647"}, {"Odd", "not a number"}, {"Empty", ""}};
  const std::string text = FormatPrefsText(lines);
  // The line for an empty value keeps its space, since a line without one would be refused when
  // read back.
  EXPECT_EQ(text, "HighScore3x3 2147483647\nOdd not a number\nEmpty \n");
  std::string problem;
  const std::optional<std::vector<PrefsLine>> back = ParsePrefsText(text, problem);
  ASSERT_TRUE(back.has_value()) << problem;
  // The sizes must match before the loop, which indexes both lists by the same number.
  ASSERT_EQ(back->size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ((*back)[i].key, lines[i].key);
    EXPECT_EQ((*back)[i].value, lines[i].value);
  }
}

TEST(PrefsTextKeyTest, OnlyPrintableKeysWithoutSpacesAreStorable) {
  EXPECT_TRUE(IsStorableKey("HighScore4x4"));
  EXPECT_FALSE(IsStorableKey(""));
  EXPECT_FALSE(IsStorableKey("High Score"));
  EXPECT_FALSE(IsStorableKey("High\nScore"));
  // The length 2 puts the NUL inside the view; built from the bare literal, the key would be just
  // A and pass.
  EXPECT_FALSE(IsStorableKey(std::string_view("A\0", 2)));
}

}  // namespace
}  // namespace twofold
