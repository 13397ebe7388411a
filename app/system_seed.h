#pragma once

#include <cstdint>

namespace twofold {

// A seed for the shared generator when the command line names none: the engine takes its
// randomness from the program, never from the system itself.
uint64_t SystemSeed();

}  // namespace twofold
