/*
 * Maps name hashes to positions with linear probing in a table whose size is a power of two. add
 * only queues an entry; find and count call settle first, which grows the table once and inserts
 * the queue in order. These const calls can therefore modify the table.
 */
#include "mapdoc/ObjectNameIndex.h"

#include "foundation/Text.h"

namespace {

constexpr uint64_t HashStart = 14695981039346656037ull;
constexpr uint64_t HashFactor = 1099511628211ull;

// The slot to start probing from: the hash's high bits mixed down (FNV's low bits are weak).
size_t slotOf(uint64_t hash, size_t mask)
{
    return static_cast<size_t>((hash ^ (hash >> 29) ^ (hash >> 47)) & mask);
}

} // namespace

uint64_t ObjectNameIndex::hashUpper(const char* upper)
{
    uint64_t h = HashStart;
    for (; *upper != '\0'; ++upper)
        h = (h ^ static_cast<uint8_t>(*upper)) * HashFactor;
    return h;
}

uint64_t ObjectNameIndex::hashName(const char* name)
{
    while (isWhitespace(*name))
        ++name;
    // end stays one past the last non-blank character, so inner blanks are hashed and trailing
    // ones are not; a blank name yields HashStart.
    const char* end = name;
    for (const char* p = name; *p != '\0'; ++p) {
        if (!isWhitespace(*p))
            end = p + 1;
    }
    uint64_t h = HashStart;
    for (; name != end; ++name)
        h = (h ^ static_cast<uint8_t>(upperChar(*name))) * HashFactor;
    return h;
}

int64_t ObjectNameIndex::find(uint64_t hash) const
{
    settle();
    if (slots_.empty())
        return -1;
    const size_t mask = slots_.size() - 1;
    // The loop ends because settle leaves at least half the slots empty.
    for (size_t i = slotOf(hash, mask);; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.position == Empty)
            return -1;
        if (slot.hash == hash)
            return slot.position;
    }
}

int ObjectNameIndex::count() const
{
    settle();
    return static_cast<int>(used_);
}

void ObjectNameIndex::insert(const Slot& entry) const
{
    const size_t mask = slots_.size() - 1;
    for (size_t i = slotOf(entry.hash, mask);; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.position == Empty) {
            slot = entry;
            ++used_;
            return;
        }
        // The first registration of a hash stays, which is why the queue order matters.
        if (slot.hash == entry.hash)
            return;
    }
}

void ObjectNameIndex::settle() const
{
    if (pending_.empty())
        return;
    // At most half the slots in use, whatever the waiting registrations turn out to add.
    size_t size = slots_.empty() ? 64 : slots_.size();
    // With nothing stored and 100 entries waiting, 64 doubles to 128 and then 256, as 200 must
    // fit. Doubling keeps size - 1 usable as a mask.
    while ((used_ + pending_.size()) * 2 > size)
        size *= 2;
    if (size != slots_.size()) {
        std::vector<Slot> old(size);
        old.swap(slots_);
        used_ = 0;
        // Slots depend on the mask, so old entries are probed again, before the waiting ones, to
        // keep their precedence.
        for (const Slot& slot : old) {
            if (slot.position != Empty)
                insert(slot);
        }
    }
    for (const Slot& entry : pending_)
        insert(entry);
    pending_.clear();
    pending_.shrink_to_fit();
}
