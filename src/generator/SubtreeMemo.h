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

    explicit SubtreeMemo(int slotBits)
        : mask_((uint64_t{1} << slotBits) - 1),
          tags_(allocate<uint32_t>(mask_ + 1)),
          entries_(allocate<Entry>(mask_ + 1)) {}

    // The counts stored under key, or null.
    const Counts* find(const Key& key, uint64_t hash) const {
        const uint64_t slot = hash & mask_;
        if (tags_[slot] != tagOf(hash)) return nullptr;
        const Entry& e = entries_[slot];
        if (e.size != key.size) return nullptr;
        for (int i = 0; i < key.size; ++i)
            if (e.words[static_cast<std::size_t>(i)] != key.words[static_cast<std::size_t>(i)]) return nullptr;
        return &e.counts;
    }

    void store(const Key& key, uint64_t hash, Counts counts) {
        const uint64_t slot = hash & mask_;
        tags_[slot] = tagOf(hash);
        Entry& e = entries_[slot];
        e.hash = hash;
        e.words = key.words;
        e.size = key.size;
        e.counts = counts;
    }

    // Four times the slots, keeping the entries (where two land in one slot, the later one).
    void grow() {
        const uint64_t oldCount = mask_ + 1;
        const Table<uint32_t> oldTags = std::move(tags_);
        const Table<Entry> oldEntries = std::move(entries_);
        mask_ = (mask_ << 2) | 3;
        tags_ = allocate<uint32_t>(mask_ + 1);
        entries_ = allocate<Entry>(mask_ + 1);
        for (uint64_t i = 0; i < oldCount; ++i) {
            if (oldTags[i] == 0) continue;
            const uint64_t slot = oldEntries[i].hash & mask_;
            tags_[slot] = oldTags[i];
            entries_[slot] = oldEntries[i];
        }
    }

private:
    // Most lookups find nothing: they read only the tag of their slot (the top of its
    // key's hash), sixteen tags to a cache line, and the entry only when the tags match.
    struct Entry {
        uint64_t hash;
        std::array<uint64_t, MAX_WORDS> words;
        int size;
        Counts counts;
    };
    struct Free {
        void operator()(void* p) const { std::free(p); }
    };
    template <typename T>
    using Table = std::unique_ptr<T[], Free>;

    // The top half of the hash (the slots take bits of the bottom half), never 0.
    static uint32_t tagOf(uint64_t hash) { return static_cast<uint32_t>(hash >> 32) | 1u; }

    // Zeroed memory: all tags empty. A big table comes straight from the system's zeroed
    // pages instead of being cleared slot by slot, and only the pages the search touches
    // ever cost anything.
    template <typename T>
    static Table<T> allocate(uint64_t count) {
        static_assert(std::is_trivially_copyable_v<T>);
        void* p = std::calloc(count, sizeof(T));
        if (!p) throw std::bad_alloc();
        return Table<T>(static_cast<T*>(p));
    }

    uint64_t mask_;
    Table<uint32_t> tags_;  // per slot: tagOf the hash of its key, 0 for an empty slot
    Table<Entry> entries_;
};

}  // namespace tangrelle
