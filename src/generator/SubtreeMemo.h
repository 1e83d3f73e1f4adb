#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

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
        // Each word is mixed on its own, so the multiplications do not wait for each other.
        uint64_t hash() const {
            uint64_t h = static_cast<uint64_t>(size);
            for (int i = 0; i < size; ++i)
                h += mix(words[static_cast<std::size_t>(i)] + 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(i + 1));
            return mix(h);
        }

    private:
        static uint64_t mix(uint64_t x) {
            x = (x ^ (x >> 31)) * 0xBF58476D1CE4E5B9ull;
            return x ^ (x >> 29);
        }
    };

    struct Counts {
        long long nodes = 0;
        long long solutions = 0;
    };

    explicit SubtreeMemo(int slotBits) : mask_((uint64_t{1} << slotBits) - 1), slots_(allocate(mask_ + 1)) {}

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

    // Four times the slots, keeping the entries (where two land in one slot, the later one).
    void grow() {
        const uint64_t oldCount = mask_ + 1;
        std::unique_ptr<Slot[], Free> old = std::move(slots_);
        mask_ = (mask_ << 2) | 3;
        slots_ = allocate(mask_ + 1);
        for (uint64_t i = 0; i < oldCount; ++i)
            if (old[i].size != 0) slots_[old[i].hash & mask_] = old[i];
    }

private:
    struct Slot {
        std::array<uint64_t, MAX_WORDS> words;
        uint64_t hash;
        int size;  // 0: an empty slot, which matches no key (keys are never empty)
        Counts counts;
    };
    struct Free {
        void operator()(Slot* p) const { std::free(p); }
    };

    // Zeroed memory: all slots empty. A big table comes straight from the system's zeroed
    // pages instead of being cleared slot by slot, and only the pages the search touches
    // ever cost anything.
    static std::unique_ptr<Slot[], Free> allocate(uint64_t count) {
        static_assert(std::is_trivially_copyable_v<Slot>);
        void* p = std::calloc(count, sizeof(Slot));
        if (!p) throw std::bad_alloc();
        return std::unique_ptr<Slot[], Free>(static_cast<Slot*>(p));
    }

    uint64_t mask_;
    std::unique_ptr<Slot[], Free> slots_;
};

}  // namespace tangrelle
