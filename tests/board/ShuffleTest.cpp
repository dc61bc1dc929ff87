/*
 * Checks the random sort behind Shuffle with scripted keys, so the resulting order is exact.
 */
#include "board/Shuffle.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/board/TestRandom.h"

namespace mahjong {
namespace {

TEST(Shuffle, SortsByKeysDrawnInElementOrderAndKeepsTiesInOrder) {
    ScriptedRandom random;
    // Sorted, the keys run 0.1 (d), 0.2 (b), 0.7 (a, then c), 1.0 (e).
    random.values = {0.7f, 0.2f, 0.7f, 0.1f, 1.0f};
    std::vector<std::string> items = {"a", "b", "c", "d", "e"};
    Shuffle(items, random);
    EXPECT_EQ(items, (std::vector<std::string>{"d", "b", "a", "c", "e"}));
    EXPECT_EQ(random.valueCalls, 5);

    std::vector<int> empty;
    Shuffle(empty, random);
    EXPECT_EQ(random.valueCalls, 5) << "no draws for an empty list";
}

}  // namespace
}  // namespace mahjong
