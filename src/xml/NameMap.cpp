/*
 * Picks a bucket by hashing a key's upper-cased bytes modulo the bucket count, then walks that
 * bucket's linked chain with compareNoCase. The table is never resized, so the size given to the
 * constructor decides how long chains grow. A single cursor kept in the map drives first and next,
 * so two enumerations of one map cannot overlap; clear and removeFirst drop it.
 */
#include "xml/NameMap.h"

#include <climits>

namespace {

bool isPrime(int n)
{
    if (n < 2)
        return false;
    if (n % 2 == 0)
        return n == 2;
    // Comparing d with n / d instead of d * d with n avoids overflow near INT_MAX.
    for (int d = 3; d <= n / d; d += 2)
        if (n % d == 0)
            return false;
    return true;
}

} // namespace

int NameMapCore::bucketCountFor(int requestedSize)
{
    if (requestedSize <= 13)
        return 13;
    // For 20 this gives 21, which 3 divides, so the loop settles on 23.
    int n = requestedSize | 1;
    while (!isPrime(n)) {
        if (n > INT_MAX - 2)
            return n; // no larger odd int to try; an odd count serves as well
        n += 2;
    }
    return n;
}

uint32_t NameMapCore::foldedHash(const char* key)
{
    // FNV-1a over the upper-cased bytes: keys equal under compareNoCase have equal upper-cased
    // forms, so they hash alike.
    uint32_t h = 2166136261u;
    for (; *key != '\0'; ++key) {
        h ^= static_cast<uint8_t>(upperChar(*key));
        h *= 16777619u;
    }
    return h;
}

NameMapCore::NameMapCore(int requestedSize) : buckets_(static_cast<size_t>(bucketCountFor(requestedSize))) {}

NameMapCore::~NameMapCore() { clear(); }

void NameMapCore::clear()
{
    // Chains are unlinked one entry at a time, so a long chain never recurses.
    for (auto& head : buckets_) {
        // The assignment detaches next before the old head is deleted, so the deleted entry has no
        // successor left to destroy.
        while (head)
            head = std::move(head->next);
    }
    count_ = 0;
    cursorBucket_ = 0;
    cursorEntry_ = nullptr;
}

size_t NameMapCore::bucketOf(const char* key) const { return foldedHash(key) % buckets_.size(); }

// An equal key already present is not looked for: the new entry goes in front and hides the older
// one from find.
int NameMapCore::insert(const Text& key, void* value)
{
    auto& head = buckets_[bucketOf(key.c_str())];
    auto entry = std::make_unique<Entry>(Entry{key, value, std::move(head)});
    head = std::move(entry);
    return ++count_;
}

void* NameMapCore::findOrInsert(const Text& key, void* value, bool replace)
{
    size_t b = bucketOf(key.c_str());
    for (Entry* e = buckets_[b].get(); e != nullptr; e = e->next.get()) {
        if (compareNoCase(e->key.c_str(), key.c_str()) == 0) {
            // On replacement only the value changes; the stored key keeps its first spelling.
            void* old = e->value;
            if (replace)
                e->value = value;
            return old;
        }
    }
    insert(key, value);
    return nullptr;
}

void* NameMapCore::find(const char* key) const
{
    if (key == nullptr)
        key = "";
    for (const Entry* e = buckets_[bucketOf(key)].get(); e != nullptr; e = e->next.get())
        if (compareNoCase(e->key.c_str(), key) == 0)
            return e->value;
    return nullptr;
}

void* NameMapCore::advanceFrom(size_t bucket, Entry* entry, Text* key)
{
    // A null entry means the current chain is exhausted, so the search moves on to the next
    // non-empty bucket.
    while (entry == nullptr) {
        if (++bucket >= buckets_.size()) {
            cursorBucket_ = buckets_.size();
            cursorEntry_ = nullptr;
            return nullptr;
        }
        entry = buckets_[bucket].get();
    }
    cursorBucket_ = bucket;
    cursorEntry_ = entry;
    if (key != nullptr)
        *key = entry->key;
    return entry->value;
}

void* NameMapCore::first(Text* key)
{
    return advanceFrom(0, buckets_[0].get(), key);
}

void* NameMapCore::next(Text* key)
{
    if (cursorEntry_ == nullptr)
        return nullptr;
    return advanceFrom(cursorBucket_, cursorEntry_->next.get(), key);
}

void* NameMapCore::removeFirst(bool (*predicate)(const void* value, void* context), void* context)
{
    for (auto& head : buckets_) {
        // link addresses the owning pointer, either the bucket head or the previous entry's next,
        // so both unlink the same way.
        for (std::unique_ptr<Entry>* link = &head; *link; link = &(*link)->next) {
            if (predicate((*link)->value, context)) {
                // gone keeps the entry alive while its successor is moved into the link and its
                // value is read.
                std::unique_ptr<Entry> gone = std::move(*link);
                *link = std::move(gone->next);
                --count_;
                cursorEntry_ = nullptr; // an enumeration does not survive a change
                return gone->value;
            }
        }
    }
    return nullptr;
}
