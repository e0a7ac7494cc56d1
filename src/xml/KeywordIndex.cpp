#include "xml/KeywordIndex.h"

#include <cstring>

namespace {

// The slot hash of a name of `length` characters: its length and three of its characters are
// enough to spread the few names of a table; equal hashes are told apart by comparison.
uint32_t hashOf(const char* name, size_t length)
{
    if (length == 0)
        return 0;
    const auto first = static_cast<uint8_t>(name[0]);
    const auto middle = static_cast<uint8_t>(name[length / 2]);
    const auto last = static_cast<uint8_t>(name[length - 1]);
    const uint32_t h = (static_cast<uint32_t>(length) << 24) ^ (first << 16) ^ (middle << 8) ^ last;
    return (h * 0x9E3779B1u) >> 16;
}

} // namespace

KeywordIndex::KeywordIndex(const char* const* table, int count) : table_(table)
{
    const size_t entries = count > 0 ? static_cast<size_t>(count) : 0;
    size_t size = 8;
    while (size < 2 * entries)
        size *= 2;
    slots_.assign(size, -1);
    lengths_.assign(entries, 0);
    for (size_t i = 0; i < entries; ++i) {
        if (table[i] == nullptr)
            continue;
        const size_t length = std::strlen(table[i]);
        for (size_t slot = hashOf(table[i], length) & (size - 1);; slot = (slot + 1) & (size - 1)) {
            const int32_t held = slots_[slot];
            if (held < 0) {
                slots_[slot] = static_cast<int32_t>(i);
                lengths_[i] = static_cast<uint32_t>(length);
                break;
            }
            if (std::strcmp(table[held], table[i]) == 0)
                break; // a repeated entry: the first one is the one found
        }
    }
}

int KeywordIndex::find(const char* text) const
{
    return find(text, std::strlen(text));
}

int KeywordIndex::find(const char* text, size_t length) const
{
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hashOf(text, length) & mask;; slot = (slot + 1) & mask) {
        const int32_t held = slots_[slot];
        if (held < 0)
            return -1;
        if (lengths_[static_cast<size_t>(held)] == length && std::memcmp(table_[held], text, length) == 0)
            return held;
    }
}
