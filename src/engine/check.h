#pragma once

#include <cstdio>
#include <cstdlib>

// Programming errors: the message names the caller's mistake. Always on, also in release builds,
// because a broken invariant here would otherwise show up frames later as a corrupted board.
#define TWOFOLD_CHECK(condition, message)                                                        \
  do {                                                                                           \
    if (!(condition)) {                                                                          \
      std::fprintf(stderr, "%s:%d: %s (failed: %s)\n", __FILE__, __LINE__, message, #condition); \
      std::abort();                                                                              \
    }                                                                                            \
  } while (false)
