// The one stable sort the game's short lists share.

#include "engine/stable_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace twofold {
namespace {

struct Item {
  int key;
  int arrival;  // position before sorting, to see that ties keep their order
  bool operator==(const Item&) const = default;
};

// Lists of every length up to a few runs of the merge and past a power of two, with few keys (many
// ties), many keys, and already sorted or reversed input: as the standard stable sort gives them.
TEST(StableOrderTest, SortsAsTheStandardStableSortForEveryShapeOfList) {
  std::mt19937 random(5u);
  for (int size = 0; size <= 70; ++size) {
    for (int shape = 0; shape < 4; ++shape) {
      std::vector<Item> items;
      for (int i = 0; i < size; ++i) {
        const int key = shape == 0   ? static_cast<int>(random() % 3)
                        : shape == 1 ? static_cast<int>(random() % 1000)
                        : shape == 2 ? i / 2
                                     : size - i / 2;
        items.push_back({key, i});
      }
      std::vector<Item> expected = items;
      auto less = [](const Item& a, const Item& b) { return a.key < b.key; };
      std::stable_sort(expected.begin(), expected.end(), less);
      SortStably(items, less);
      EXPECT_EQ(items, expected) << "size " << size << ", shape " << shape;
    }
  }
}

TEST(StableOrderTest, GivesTheOrderOfIndexesWithoutMovingAnything) {
  const std::vector<int> keys = {3, 1, 2, 1, 0};
  EXPECT_EQ(StableOrder(keys.size(), [&](size_t a, size_t b) { return keys[a] < keys[b]; }),
            (std::vector<size_t>{4, 1, 3, 2, 0}));
  EXPECT_TRUE(StableOrder(0, [](size_t, size_t) { return false; }).empty());
}

// Items holding strings, as draw commands do, arrive whole.
TEST(StableOrderTest, SortsItemsHoldingStrings) {
  std::vector<std::pair<int, std::string>> items = {{2, "two"}, {1, "one"}, {2, "second two"}, {0, "zero"}};
  SortStably(items, [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::vector<std::pair<int, std::string>> expected = {{0, "zero"}, {1, "one"}, {2, "two"}, {2, "second two"}};
  EXPECT_EQ(items, expected);
}

}  // namespace
}  // namespace twofold
