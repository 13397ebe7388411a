#pragma once

// Stable sorting for the game's short lists (draw commands, buttons, due tasks): one merge sort
// of indexes, compiled once, that every list shares through a comparison of two indexes. Each of
// the standard sorts is compiled anew for every element type and comparison, and those copies
// were about an eighth of the browser's module.

#include <cstddef>
#include <utility>
#include <vector>

namespace twofold {

// Whether item a goes before item b; `context` is the caller's comparison.
using IndexLess = bool (*)(const void* context, size_t a, size_t b);

// The indexes 0..count-1 in sorted order; equal items keep their order.
std::vector<size_t> StableOrder(size_t count, IndexLess less, const void* context);

template <typename Less>
std::vector<size_t> StableOrder(size_t count, const Less& less) {
  return StableOrder(
      count, [](const void* context, size_t a, size_t b) { return (*static_cast<const Less*>(context))(a, b); }, &less);
}

// Sorts the items by `less(a, b)` (a goes first); equal items keep their order.
template <typename T, typename Less>
void SortStably(std::vector<T>& items, const Less& less) {
  const std::vector<size_t> order =
      StableOrder(items.size(), [&](size_t a, size_t b) { return static_cast<bool>(less(items[a], items[b])); });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (size_t i : order) sorted.push_back(std::move(items[i]));
  items = std::move(sorted);
}

}  // namespace twofold
