// What a bad script line's error says about the word at fault: a short excerpt, escaped, so one
// error stays one short line whatever bytes the script holds.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "scenario/board_commands.h"
#include "scenario/script.h"

namespace twofold {
namespace {

struct ErrorCase {
  std::string name;
  std::string line;
  std::string message;
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class ScriptErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// The valid "print" line before the bad one makes the expected line number 2, so a parser that
// reported the first line regardless would fail.
TEST_P(ScriptErrorTest, QuotesAShortEscapedExcerptOfTheWord) {
  CommandTable commands;
  AddBoardCommands(commands);
  ScriptError error;
  const std::optional<Script> script = ParseScript("s.txt", "print\n" + GetParam().line + "\n", commands, {}, error);
  // The script must be refused as a whole, although its first line is fine.
  ASSERT_FALSE(script.has_value());
  EXPECT_EQ(error.line, 2);
  EXPECT_EQ(error.message, GetParam().message);
}

// One megabyte, so an uncut word would make the message just as long.
const std::string kLong(1024 * 1024, 'w');
// An excerpt holds at most 40 bytes of the word; the "..." after the closing quote marks a cut.
const std::string kExcerpt(40, 'w');

// CutBeforeEscaping fixes the order of the two steps: 39 letters and \x01 make 40 bytes, \x02 is
// dropped, and then \x01 is written as four characters, leaving 43 between the quotes. Escaping
// first would cut through the escape itself.
INSTANTIATE_TEST_SUITE_P(
    Words, ScriptErrorTest,
    ::testing::Values(
        ErrorCase{"ShortWordWhole", "swipr", "unknown command \"swipr\""},
        ErrorCase{"MegabyteCommandCut", kLong, "unknown command \"" + kExcerpt + "\"..."},
        ErrorCase{"ControlBytesEscaped", "sw\x01\x1b[2J\x7f", "unknown command \"sw\\x01\\x1b[2J\\x7f\""},
        ErrorCase{"QuotesAndBackslashesEscaped", "a\"b\\c", "unknown command \"a\\\"b\\\\c\""},
        ErrorCase{"NonAsciiAsBytes", "\xc3\xa9t\xc3\xa9", "unknown command \"\\xc3\\xa9t\\xc3\\xa9\""},
        ErrorCase{"MegabyteArgumentCut", "swipe " + kLong,
                  "swipe: expected left, right, up, down or two numbers DX DY, not \"" + kExcerpt + "\"..."},
        ErrorCase{"CutBeforeEscaping", "key " + std::string(39, 'k') + "\x01\x02",
                  "key: expected escape, left, right, up, down, undo, sound, board, tab, backtab or enter, not \"" +
                      std::string(39, 'k') + "\\x01\"..."}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

}  // namespace
}  // namespace twofold
