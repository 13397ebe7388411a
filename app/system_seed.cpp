#include "system_seed.h"

#include <chrono>
#include <random>

namespace twofold {

uint64_t SystemSeed() {
  std::random_device device;
  // The clock covers a random_device that is deterministic on some platforms.
  return (static_cast<uint64_t>(device()) << 32) ^ device() ^
         static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace twofold
