#include "overlays/text/SearchListEntries.h"

#include "mapdoc/MapDocument.h"
#include "mapdoc/StellarObject.h"
#include "overlays/text/SearchLetterBar.h"

bool SearchListEntries::choose(int slot, const MapDocument& map)
{
    const char character = SearchLetterBar::slotCharacter(slot);
    // The index starts with filter 0, the filter of '+'; only a filled list can already show it.
    const char filter = character == '+' ? '\0' : character;
    if (filled_ && filter == index_.filter())
        return false;
    index_.setFilter(character);
    index_.clear();
    map.collectSearchEntries(index_);
    index_.sortEntries();
    filled_ = true;
    return true;
}

StellarObject* SearchListEntries::travelTarget(StellarObject* object)
{
    if (object == nullptr || !object->isUnplaced())
        return object;
    return object->gotoTarget;
}
