/*
 * Writes a failed check to stderr piece by piece, then aborts, so control never returns to the
 * caller.
 */
#include "engine/check.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace twofold {

void FailCheck(const char* place, const char* message, const char* condition) {
  for (const char* part : {place, ": ", message, " (failed: ", condition, ")\n"}) std::fputs(part, stderr);
  std::abort();
}

}  // namespace twofold
