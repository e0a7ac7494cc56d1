/*
 * Keeps list entries in order by inserting each at its place, so positions returned earlier may
 * shift.
 */
#include "platform/dialog/ListEntries.h"

int ListEntries::add(const Text& entry)
{
    size_t at = entries_.size();
    if (sorted_) {
        at = 0;
        // Stops at the first entry that sorts after the new one; the scan passes equal entries.
        while (at < entries_.size() && compareCollated(entries_[at].c_str(), entry.c_str()) <= 0)
            ++at;
    }
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), entry);
    return static_cast<int>(at);
}

int ListEntries::findExact(const Text& entry) const
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].equals(entry))
            return static_cast<int>(i);
    }
    return -1;
}
