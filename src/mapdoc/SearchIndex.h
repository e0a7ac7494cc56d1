#pragma once

// SearchIndex: the name list of the search display for one initial letter. Objects of the map
// register their names with a caption ("System", "Sonne", ...); the index keeps the first
// registration of each name text. Entries point into the map's objects, so an index is only
// valid while its map is shown.

#include "foundation/Text.h"
#include "xml/NameList.h"

#include <string_view>
#include <unordered_set>
#include <vector>

class StellarObject;

class SearchIndex {
public:
    struct Entry {
        const char* name;    // the object's own text, not a copy
        const char* caption; // a fixed category text
        StellarObject* object;
    };

    SearchIndex() = default;
    SearchIndex(const SearchIndex&) = delete;
    SearchIndex& operator=(const SearchIndex&) = delete;

    void clear();
    // A letter becomes its collation folding ('a' and 'A' give 'A'); anything else gives 0,
    // the filter for names that do not begin with a letter.
    void setFilter(char c);
    char filter() const { return filter_; }

    // Takes the text if it is not empty and its first character folds to the filter letter
    // (with filter 0: is not a letter).
    void addSearchName(const char* text, const char* caption, StellarObject* object);
    void addSearchName(const Text& text, const char* caption, StellarObject* object)
    {
        addSearchName(text.c_str(), caption, object);
    }
    // Takes each item whose upper-cased copy begins with the filter letter (with filter 0:
    // does not begin with one of 'A' to 'Z').
    void addSearchNames(const NameList& list, const char* caption, StellarObject* object);
    // As addSearchNames, but items beginning with a digit (counts) are never taken.
    void addSearchNamesSkippingCounts(const NameList& list, const char* caption, StellarObject* object);

    // By name in German dictionary order (compareCollated).
    void sortEntries();

    int count() const { return static_cast<int>(entries_.size()); }
    const Entry& entry(int i) const { return entries_[static_cast<size_t>(i)]; }
    // The entry's object, or null when i is out of range.
    StellarObject* objectAt(int i) const;

private:
    void take(const char* name, const char* caption, StellarObject* object);
    void addNames(const NameList& list, const char* caption, StellarObject* object, bool skipCounts);

    std::vector<Entry> entries_;
    std::unordered_set<std::string_view> taken_;
    char filter_ = 0;
};
