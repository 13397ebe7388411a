#include "engine/stable_order.h"

#include <algorithm>

namespace twofold {

// Bottom-up merge sort: runs of 1, 2, 4, ... merged from one buffer into the other.
std::vector<size_t> StableOrder(size_t count, IndexLess less, const void* context) {
  std::vector<size_t> order(count);
  for (size_t i = 0; i < count; ++i) order[i] = i;
  std::vector<size_t> merged(count);
  for (size_t width = 1; width < count; width *= 2) {
    for (size_t start = 0; start < count; start += 2 * width) {
      const size_t middle = std::min(start + width, count);
      const size_t end = std::min(start + 2 * width, count);
      size_t left = start;
      size_t right = middle;
      for (size_t out = start; out < end; ++out) {
        // The left run's item goes first unless the right one is strictly less: that keeps ties in order.
        const bool takeRight = right < end && (left == middle || less(context, order[right], order[left]));
        merged[out] = takeRight ? order[right++] : order[left++];
      }
    }
    order.swap(merged);
  }
  return order;
}

}  // namespace twofold
