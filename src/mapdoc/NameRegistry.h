#pragma once

// NameRegistry: the name lists of the objects of one list (the suns of a system, the planets of
// a system, the moons of a planet) that were accepted so far, each with its object's position,
// so that a new object is compared with all earlier ones. The few lists of an ordinary object
// are compared one by one without any allocation; from more than a handful on, the names go into
// a hash map, so a list of any length is checked in linear time. The registered lists must stay
// alive and unchanged while the registry is used.

#include "xml/NameList.h"

#include <cstddef>
#include <string>
#include <unordered_map>

class NameRegistry {
public:
    // The earliest registered object sharing a name with `names`, and the first of `names` (in
    // their order) that it has; false when none shares one.
    bool findShared(const NameList& names, size_t& position, int& nameIndex) const;
    // Registers the names of the object at `position`; positions are added in increasing order.
    void add(const NameList& names, size_t position);

private:
    static constexpr size_t DirectLimit = 8;
    struct Entry {
        const NameList* names;
        size_t position;
    };
    Entry few_[DirectLimit] = {};
    size_t fewCount_ = 0;
    bool hashed_ = false;
    std::unordered_map<std::string, size_t> earliest_; // upper-cased name -> position, once hashed_
};
