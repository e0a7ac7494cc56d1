#pragma once

// The entries of the search display for the chosen letter: every name of the map that begins
// with it, with its category, sorted in German dictionary order. `SearchListPanel` shows them
// and `SearchDisplay` opens the chosen one. The entries point into the map's objects, so they
// live no longer than the map is shown.

#include "mapdoc/SearchIndex.h"

class MapDocument;
class StellarObject;

class SearchListEntries {
public:
    // Fills the list for a letter-bar slot (SearchLetterBar): the slot's character becomes the
    // index's filter, the map's search entries are collected and sorted. The list is kept as it
    // is when it already holds that letter's entries; the result tells whether it was refilled
    // (the panel then starts again at the first row). Before the first choice nothing counts as
    // chosen, so '+' as the first choice fills the list too.
    bool choose(int slot, const MapDocument& map);

    bool filled() const { return filled_; }
    // The filter character of the list: 'A' ... 'Z', or '+' for names without a letter.
    char letter() const { return index_.filter() == '\0' ? '+' : index_.filter(); }
    int count() const { return index_.count(); }
    const SearchIndex::Entry& entry(int i) const { return index_.entry(i); }
    const SearchIndex& index() const { return index_; }

    // Where opening an entry travels: the entry's object, or for an unplaced object the placed
    // object its goto names; null for an unplaced object without one (nothing to travel to).
    static StellarObject* travelTarget(StellarObject* object);

private:
    SearchIndex index_;
    bool filled_ = false;
};
