#include "xml/KeywordIndex.h"

#include <cstring>

namespace {

// Hashes the NUL-terminated text and measures it in one pass.
uint32_t hashAndLength(const char* text, size_t& length)
{
    uint32_t h = 2166136261u;
    const char* p = text;
    for (; *p != '\0'; ++p)
        h = (h ^ static_cast<uint8_t>(*p)) * 16777619u;
    length = static_cast<size_t>(p - text);
    return h;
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
        size_t length = 0;
        for (size_t slot = hashAndLength(table[i], length) & (size - 1);; slot = (slot + 1) & (size - 1)) {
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
    size_t length = 0;
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hashAndLength(text, length) & mask;; slot = (slot + 1) & mask) {
        const int32_t held = slots_[slot];
        if (held < 0)
            return -1;
        if (lengths_[static_cast<size_t>(held)] == length && std::memcmp(table_[held], text, length) == 0)
            return held;
    }
}
