#pragma once

// NameMap: a chained hash map from names to borrowed pointers. Keys compare ignoring letter case
// (compareNoCase); the bucket is chosen from a hash of the case-folded key, so keys that differ
// only in case meet in the same chain. The map owns copies of its keys, never the values.
//
// Bucket count: the requested size, at least 13; above 13 it is made odd and raised by 2 until it
// is a prime. New entries go to the head of their chain. Values must not be null: null is the
// "none" of find, findOrInsert, first and next.

#include "foundation/Text.h"

#include <memory>
#include <vector>

// The untyped core; NameMap<T> below is the interface to use.
class NameMapCore {
public:
    explicit NameMapCore(int requestedSize);
    ~NameMapCore();
    NameMapCore(const NameMapCore&) = delete;
    NameMapCore& operator=(const NameMapCore&) = delete;

    void clear();
    int insert(const Text& key, void* value);
    void* findOrInsert(const Text& key, void* value, bool replace);
    void* find(const char* key) const;
    void* first(Text* key);
    void* next(Text* key);
    void* removeFirst(bool (*predicate)(const void* value, void* context), void* context);

    int count() const { return count_; }
    int bucketCount() const { return static_cast<int>(buckets_.size()); }

    // The bucket count for a requested size (see above).
    static int bucketCountFor(int requestedSize);
    // Hash of the case-folded form of a key.
    static uint32_t foldedHash(const char* key);

private:
    struct Entry {
        Text key;
        void* value;
        std::unique_ptr<Entry> next;
    };
    size_t bucketOf(const char* key) const;
    void* advanceFrom(size_t bucket, Entry* entry, Text* key);

    std::vector<std::unique_ptr<Entry>> buckets_;
    int count_ = 0;
    // Enumeration cursor of first/next: the entry returned last and its bucket.
    size_t cursorBucket_ = 0;
    Entry* cursorEntry_ = nullptr;
};

template <class T>
class NameMap {
public:
    struct Pair {
        const char* name; // an empty name (or null) ends a pair list
        T* value;
    };

    explicit NameMap(int requestedSize) : core_(requestedSize) {}

    // Removes all entries.
    void clear() { core_.clear(); }
    // Adds an entry without looking for an existing one; returns the new count.
    int insert(const Text& key, T* value) { return core_.insert(key, untyped(value)); }
    // With an entry of an equal key: returns its value, replacing it by `value` when `replace`
    // is set. Otherwise adds a new entry and returns null.
    T* findOrInsert(const Text& key, T* value, bool replace)
    {
        return static_cast<T*>(core_.findOrInsert(key, untyped(value), replace));
    }
    // The value of the first entry with an equal key, or null.
    T* find(const char* key) const { return static_cast<T*>(core_.find(key)); }
    T* find(const Text& key) const { return find(key.c_str()); }
    // Enumeration bucket by bucket, each chain from its head; `key` (optional) receives the
    // entry's key. next returns null at the end. Changing the map ends an enumeration.
    T* first(Text* key = nullptr) { return static_cast<T*>(core_.first(key)); }
    T* next(Text* key = nullptr) { return static_cast<T*>(core_.next(key)); }
    // Removes and returns the first entry, in enumeration order, whose value satisfies
    // `predicate` (a callable taking const T*); null when none does.
    template <class Predicate>
    T* removeFirst(Predicate predicate)
    {
        return static_cast<T*>(core_.removeFirst(
            [](const void* value, void* context) {
                return (*static_cast<Predicate*>(context))(static_cast<const T*>(value));
            },
            &predicate));
    }
    // insert for each pair up to the one with an empty name.
    void loadPairs(const Pair* pairs)
    {
        for (; pairs->name != nullptr && *pairs->name != '\0'; ++pairs)
            insert(Text(pairs->name), pairs->value);
    }

    int count() const { return core_.count(); }
    int bucketCount() const { return core_.bucketCount(); }

private:
    static void* untyped(T* value) { return const_cast<void*>(static_cast<const void*>(value)); }

    NameMapCore core_;
};
