/*
 * Wraps AdClock::now in the callable that StandinAdNetwork reads its time through.
 */
#include "backends/standin_ads/standin_ad_network.h"

namespace twofold {

StandinAdNetwork::Clock StandinAdNetwork::SteadyClock() {
  return [] { return AdClock::now(); };
}

}  // namespace twofold
