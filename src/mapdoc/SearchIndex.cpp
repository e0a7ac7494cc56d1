/*
 * Collects the names that match one initial filter, without duplicates, and sorts them for
 * display. setFilter has to come before the names are added, since each add call tests the first
 * character at once; take then drops a text already registered, and sortEntries orders the rest.
 * Entries and the duplicate set point into the callers' strings, so neither may be used once those
 * are gone.
 */
#include "mapdoc/SearchIndex.h"

#include <algorithm>

namespace {

// The collation folding of a character: the letter it sorts as in German dictionary order
// ('a' and 'A' fold to 'A', accented capitals and small letters to their plain capital, the
// umlauts to their capital umlaut). Asked of compareCollated, so the folding has one home.
char collationFold(char c)
{
    const char single[2] = {c, '\0'};
    static const char umlauts[] = "\xC4\xD6\xDC";
    char candidate[2] = {'\0', '\0'};
    for (char f = 'A'; f <= 'Z'; ++f) {
        // Plain capitals are tried before umlauts; a character that compares equal to no candidate
        // is returned unchanged.
        candidate[0] = f;
        if (compareCollated(single, candidate) == 0)
            return f;
    }
    for (const char* u = umlauts; *u != '\0'; ++u) {
        candidate[0] = *u;
        if (compareCollated(single, candidate) == 0)
            return *u;
    }
    return c;
}

bool isLetter(char c)
{
    return CharClass::has(c, CharClass::Letter);
}

} // namespace

void SearchIndex::clear()
{
    entries_.clear();
    taken_.clear();
}

void SearchIndex::setFilter(char c)
{
    filter_ = isLetter(c) ? collationFold(c) : '\0';
}

void SearchIndex::take(const char* name, const char* caption, StellarObject* object)
{
    // The set compares exact bytes, so the first caption and object win for a text, while "Sol"
    // and "SOL" are two entries.
    if (!taken_.insert(std::string_view(name)).second)
        return;
    entries_.push_back({name, caption, object});
}

void SearchIndex::addSearchName(const char* text, const char* caption, StellarObject* object)
{
    if (text == nullptr || *text == '\0')
        return;
    bool wanted = filter_ != '\0' ? collationFold(*text) == filter_ : !isLetter(*text);
    if (wanted)
        take(text, caption, object);
}

void SearchIndex::addNames(const NameList& list, const char* caption, StellarObject* object,
                           bool skipCounts)
{
    for (int i = 0; i < list.count(); ++i) {
        const char* upper = list.upperAt(i);
        char first = upper[0];
        if (first == '\0')
            continue;
        // This matters only with filter 0, since a letter filter rejects digits anyway.
        if (skipCounts && first >= '0' && first <= '9')
            continue;
        bool wanted = filter_ != '\0' ? first == filter_ : !(first >= 'A' && first <= 'Z');
        if (wanted)
            take(list.at(i), caption, object);
    }
}

void SearchIndex::addSearchNames(const NameList& list, const char* caption, StellarObject* object)
{
    addNames(list, caption, object, false);
}

void SearchIndex::addSearchNamesSkippingCounts(const NameList& list, const char* caption,
                                               StellarObject* object)
{
    addNames(list, caption, object, true);
}

void SearchIndex::sortEntries()
{
    // Stable, so names that collate as equal keep the order in which they were registered.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return compareCollated(a.name, b.name) < 0;
    });
}

StellarObject* SearchIndex::objectAt(int i) const
{
    if (i < 0 || i >= count())
        return nullptr;
    return entries_[static_cast<size_t>(i)].object;
}
