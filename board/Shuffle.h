#pragma once
// The one list shuffle of the board model: every element draws a float key from the
// engine generator, in element order, and the list is then stably sorted by key (equal
// keys keep their order). Tests script the keys to fix the outcome.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "base/Random.h"

namespace mahjong {

template <typename T>
void Shuffle(std::vector<T>& items, IRandom& random) {
    std::vector<std::pair<float, std::size_t>> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        keys.emplace_back(random.Value(), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> shuffled;
    shuffled.reserve(items.size());
    for (const auto& key : keys)
        shuffled.push_back(std::move(items[key.second]));
    items = std::move(shuffled);
}

}  // namespace mahjong
