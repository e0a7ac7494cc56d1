#pragma once

// The entries of a list control, shared by the dialog drivers so both order them alike. A
// sorted list keeps its entries in German dictionary order, letter case ignored; an entry that
// sorts equal to others goes after them. An unsorted list keeps the order of adding.

#include "foundation/Text.h"

#include <vector>

class ListEntries {
public:
    explicit ListEntries(bool sorted) : sorted_(sorted) {}

    // Adds the entry; returns its position.
    int add(const Text& entry);
    // Position of the entry equal to `entry` (letter case included), -1 when there is none.
    int findExact(const Text& entry) const;
    const std::vector<Text>& entries() const { return entries_; }

private:
    bool sorted_;
    std::vector<Text> entries_;
};
