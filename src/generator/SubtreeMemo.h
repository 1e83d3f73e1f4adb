#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tangrelle {

// Search-node and solution counts of subtrees already searched, under the search state that
// decides everything below them (the key). The same state reached again by another path
// has the same subtree, so its counts can be added instead of searching it once more.
// A fixed number of slots, one entry each: a new entry replaces the one in its slot. Keys
// are compared word for word, never by hash alone.
class SubtreeMemo {
public:
    static constexpr int MAX_WORDS = 12;

    struct Key {
        std::array<uint64_t, MAX_WORDS> words{};
        int size = 0;

        void push(uint64_t w) { words[static_cast<std::size_t>(size++)] = w; }
        uint64_t hash() const {
            uint64_t h = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(size + 1);
            for (int i = 0; i < size; ++i) {
                h ^= words[static_cast<std::size_t>(i)] + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
                h *= 0xBF58476D1CE4E5B9ull;
            }
            return h ^ (h >> 31);
        }
    };

    struct Counts {
        long long nodes = 0;
        long long solutions = 0;
    };

    explicit SubtreeMemo(int slotBits) : mask_((uint64_t{1} << slotBits) - 1), slots_(mask_ + 1) {}

    // The counts stored under key, or null.
    const Counts* find(const Key& key, uint64_t hash) const {
        const Slot& s = slots_[hash & mask_];
        if (s.size != key.size || s.hash != hash) return nullptr;
        for (int i = 0; i < key.size; ++i)
            if (s.words[static_cast<std::size_t>(i)] != key.words[static_cast<std::size_t>(i)]) return nullptr;
        return &s.counts;
    }

    void store(const Key& key, uint64_t hash, Counts counts) {
        Slot& s = slots_[hash & mask_];
        s.words = key.words;
        s.size = key.size;
        s.hash = hash;
        s.counts = counts;
    }

private:
    struct Slot {
        std::array<uint64_t, MAX_WORDS> words{};
        uint64_t hash = 0;
        int size = -1;  // empty slot: matches no key
        Counts counts;
    };

    uint64_t mask_;
    std::vector<Slot> slots_;
};

}  // namespace tangrelle
