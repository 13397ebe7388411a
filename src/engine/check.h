#pragma once

// Programming errors: the message names the caller's mistake. Always on, also in release builds,
// because a broken invariant here would otherwise show up frames later as a corrupted board.
#define TWOFOLD_CHECK(condition, message)                                                                   \
  do {                                                                                                      \
    if (!(condition)) ::twofold::FailCheck(__FILE__ ":" TWOFOLD_CHECK_LINE(__LINE__), message, #condition); \
  } while (false)

// The line number as text, so that "file:line" is one literal made by the compiler.
#define TWOFOLD_CHECK_LINE(line) TWOFOLD_CHECK_TEXT(line)
#define TWOFOLD_CHECK_TEXT(line) #line

namespace twofold {

// Writes "place: message (failed: condition)" to stderr and aborts. Out of line, and without
// printf, so a check costs its caller one call and the module no formatter.
[[noreturn]] void FailCheck(const char* place, const char* message, const char* condition);

}  // namespace twofold
