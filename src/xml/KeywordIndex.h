#pragma once

// KeywordIndex: the one way a text is looked up in a fixed table of names: attribute names, child
// tags and the keywords of enumerated values. The answer is the position of the first entry equal
// to the text (exact, case-sensitive), -1 for none; null entries are never found. The entries are
// found through a small hash table instead of by comparing with every entry. The table must
// outlive the index; each table gets its index once (a static beside the table, or the attribute
// table's own).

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
    // The same for a text whose length is known.
    int find(const char* text, size_t length) const;

private:
    const char* const* table_;
    std::vector<uint32_t> lengths_;
    std::vector<int32_t> slots_; // entry index, -1 for an empty slot
};

// The index of `text` in the keyword table, or -1.
inline int lookupKeyword(const char* text, const KeywordIndex& table)
{
    return table.find(text);
}
