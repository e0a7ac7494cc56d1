#pragma once

// ObjectNameIndex: hash of a name -> position of the first object registered under it. An open
// addressing table in one flat array, so a map of 100 000 systems with a million names costs a
// few allocations instead of one per name. Hashes may collide; callers confirm a hit and fall
// back to a search in order when it is not the name they meant.
//
// Registrations wait in a list until the next lookup and then enter the table together, so the
// table is sized once for all of them instead of growing (and being rehashed) step by step.

#include <cstddef>
#include <cstdint>
#include <vector>

class ObjectNameIndex {
public:
    // The hash of an upper-cased name (NameList's form: trimmed, Latin-1 capitals).
    static uint64_t hashUpper(const char* upper);
    // The hash of a name as a user writes it: trimmed and upper-cased first.
    static uint64_t hashName(const char* name);

    // Registers `position` under `hash` unless the hash is already registered (first wins).
    void add(uint64_t hash, uint32_t position) { pending_.push_back({hash, position}); }
    // The position registered under `hash`, or -1.
    int64_t find(uint64_t hash) const;
    // The number of distinct hashes registered.
    int count() const;

private:
    // A slot is empty when its position is Empty.
    static constexpr uint32_t Empty = 0xFFFFFFFFu;
    struct Slot {
        uint64_t hash = 0;
        uint32_t position = Empty;
    };

    // Moves the waiting registrations into the table, in the order they were made.
    void settle() const;
    void insert(const Slot& entry) const;

    mutable std::vector<Slot> pending_;
    mutable std::vector<Slot> slots_;
    mutable size_t used_ = 0;
};
