/*
 * Finds the earliest registered object that shares a name with a new one: up to eight lists are
 * compared directly, and adding a ninth moves them all into a hash map used from then on.
 */
#include "mapdoc/NameRegistry.h"

bool NameRegistry::findShared(const NameList& names, size_t& position, int& nameIndex) const
{
    if (!hashed_) {
        // In registration order, the first list with a common name is the earliest object.
        for (size_t k = 0; k < fewCount_; ++k) {
            for (int i = 0; i < names.count(); ++i) {
                if (few_[k].names->findName(names.at(i)) >= 0) {
                    position = few_[k].position;
                    nameIndex = i;
                    return true;
                }
            }
        }
        return false;
    }
    bool found = false;
    for (int i = 0; i < names.count(); ++i) {
        auto it = earliest_.find(names.upperAt(i));
        // Names are looked up in the caller's order, so the lowest position must be tracked; the
        // strict comparison keeps the first name when two belong to the same object.
        if (it != earliest_.end() && (!found || it->second < position)) {
            position = it->second;
            nameIndex = i;
            found = true;
        }
    }
    return found;
}

void NameRegistry::add(const NameList& names, size_t position)
{
    if (!hashed_ && fewCount_ < DirectLimit) {
        few_[fewCount_++] = {&names, position};
        return;
    }
    if (!hashed_) {
        // emplace leaves an existing key alone, so going in registration order keeps the earliest
        // position.
        for (size_t k = 0; k < fewCount_; ++k)
            for (int i = 0; i < few_[k].names->count(); ++i)
                earliest_.emplace(few_[k].names->upperAt(i), few_[k].position);
        hashed_ = true;
    }
    for (int i = 0; i < names.count(); ++i)
        earliest_.emplace(names.upperAt(i), position);
}
