#pragma once

// KeywordIndex: the position of a text in a fixed table of names (attribute names, tags), found
// through a small hash table instead of by comparing with every entry. It answers exactly what
// lookupKeyword answers: the first entry equal to the text (case-sensitive), -1 for none; null
// entries are never found. The table must outlive the index; a class builds its index once, from
// the table whose order gives its attributes their numbers.

#include <cstddef>
#include <cstdint>
#include <vector>

class KeywordIndex {
public:
    KeywordIndex(const char* const* table, int count);
    template <size_t N>
    explicit KeywordIndex(const char* const (&table)[N]) : KeywordIndex(table, static_cast<int>(N))
    {
    }

    int find(const char* text) const;

private:
    const char* const* table_;
    std::vector<uint32_t> lengths_;
    std::vector<int32_t> slots_; // entry index, -1 for an empty slot
};
