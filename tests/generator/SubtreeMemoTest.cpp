#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "generator/SubtreeMemo.h"

namespace tangrelle {
namespace {

SubtreeMemo::Key key(std::vector<uint64_t> words) {
    SubtreeMemo::Key k;
    for (uint64_t w : words) k.push(w);
    return k;
}

// Far more keys than the 16 slots: later ones replace earlier ones in their slot, and what
// is found must be exactly a key's own counts, before and after the table grows (growing
// spreads one slot's entry over four, so every entry stays).
TEST(SubtreeMemo, FindsOnlyWhatItKeepsAlsoAfterGrowing) {
    SubtreeMemo memo(4);
    std::vector<SubtreeMemo::Key> keys;
    for (uint64_t i = 0; i < 200; ++i) {
        keys.push_back(key({i, i * 7, 1ull << (i % 64), 5}));
        memo.store(keys.back(), keys.back().hash(), {static_cast<long long>(i) + 100, static_cast<long long>(i)});
    }
    auto found = [&] {
        std::map<long long, long long> byIndex;  // key index -> stored solutions
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (const SubtreeMemo::Counts* c = memo.find(keys[i], keys[i].hash())) {
                EXPECT_EQ(c->nodes, static_cast<long long>(i) + 100) << "key " << i;
                byIndex[static_cast<long long>(i)] = c->solutions;
            }
        }
        return byIndex;
    };
    const std::map<long long, long long> before = found();
    EXPECT_GT(before.size(), 4u);
    EXPECT_LE(before.size(), 16u);
    EXPECT_TRUE(before.count(199));  // the last key stored is always kept
    memo.grow();
    EXPECT_EQ(found(), before);
    for (int g = 0; g < 3; ++g) memo.grow();
    EXPECT_EQ(found(), before);
}

// Keys are told apart word for word: one more word, one word changed, or the same words in
// a key of another length are other keys.
TEST(SubtreeMemo, KeysDifferingInOneWordAreOtherKeys) {
    SubtreeMemo memo(10);
    const SubtreeMemo::Key stored = key({1, 2, 3, 4});
    memo.store(stored, stored.hash(), {50, 3});
    ASSERT_NE(memo.find(stored, stored.hash()), nullptr);
    for (const SubtreeMemo::Key& other : {key({1, 2, 3, 4, 0}), key({1, 2, 3, 5}), key({1, 2, 3})}) {
        EXPECT_EQ(memo.find(other, other.hash()), nullptr);
        // Even under the stored key's hash (a collision): the words decide.
        EXPECT_EQ(memo.find(other, stored.hash()), nullptr);
    }
}

}  // namespace
}  // namespace tangrelle
