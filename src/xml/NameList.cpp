/*
 * Keeps an ordered list of names in one malloc'd block and finds them regardless of case. Each
 * item is stored as its original spelling followed by an upper-case copy, and searches compare the
 * copies. Adding runs in a fixed order: reserve makes room, stage writes the item past the used
 * part, and commit makes it part of the list. Once a list outgrows direct search, commit also
 * maintains a hash index of item numbers, which findUpper uses for every lookup.
 */
#include "xml/NameList.h"

#include "foundation/NumberFormat.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Lists up to this many items are searched directly; longer ones get the hash index.
constexpr int DirectSearchLimit = 16;

// Trims whitespace at both ends of [begin, end).
void trimRange(const char*& begin, const char*& end)
{
    // Text that is all whitespace leaves begin equal to end, which the callers treat as no name.
    while (begin < end && isWhitespace(*begin))
        ++begin;
    while (end > begin && isWhitespace(end[-1]))
        --end;
}

// 32-bit FNV-1a. The cast keeps characters above 127 from being sign-extended before the xor.
uint32_t hashBytes(const char* s, size_t n)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        h ^= static_cast<uint8_t>(s[i]);
        h *= 16777619u;
    }
    return h;
}

// Block sizes are 32-bit; a list beyond that is memory that cannot be had.
uint32_t checkedSize(size_t n)
{
    if (n > UINT32_MAX)
        reportOutOfMemory();
    return static_cast<uint32_t>(n);
}

} // namespace

// The index holds item numbers, not pointers, so a plain copy fits the new block. That block has
// no spare room; the next addition to the copy allocates.
NameList::NameList(const NameList& other)
    : index_(other.index_ != nullptr ? std::make_unique<std::vector<int32_t>>(*other.index_) : nullptr)
{
    if (other.isEmpty())
        return;
    const Block& from = *other.block_;
    block_ = static_cast<Block*>(std::malloc(sizeof(Block) + from.count * sizeof(uint32_t) + from.used));
    if (block_ == nullptr)
        reportOutOfMemory();
    *block_ = {from.count, from.count, from.used, from.used};
    // Offsets count from chars(), so they stay correct wherever the block lies.
    std::memcpy(block_->offsets(), from.offsets(), from.count * sizeof(uint32_t));
    std::memcpy(block_->chars(), from.chars(), from.used);
}

NameList::NameList(NameList&& other) noexcept : block_(other.block_), index_(std::move(other.index_))
{
    other.block_ = nullptr;
}

NameList& NameList::operator=(const NameList& other)
{
    // The copy is complete before the move assignment frees the old block.
    if (this != &other)
        *this = NameList(other);
    return *this;
}

NameList& NameList::operator=(NameList&& other) noexcept
{
    // Without this test a self-move would free the block and then keep using it.
    if (this != &other) {
        std::free(block_);
        block_ = other.block_;
        index_ = std::move(other.index_);
        other.block_ = nullptr;
    }
    return *this;
}

NameList::~NameList() { std::free(block_); }

void NameList::clear()
{
    // The block is kept for reuse, but the index must go: findUpper consults it whenever it
    // exists, and its item numbers would now be stale.
    if (block_ != nullptr) {
        block_->count = 0;
        block_->used = 0;
    }
    index_.reset();
}

// `items` and `bytes` are needed on top of what the list already holds. Growing frees the old
// block, so pointers obtained from at or upperAt are then no longer valid.
void NameList::reserve(size_t items, size_t bytes)
{
    const size_t slots = (block_ != nullptr ? block_->count : 0) + items;
    const size_t room = (block_ != nullptr ? block_->used : 0) + bytes;
    if (block_ != nullptr && slots <= block_->slots && room <= block_->room)
        return;
    // At least doubling keeps repeated additions cheap: 4 full slots and one more item give max(5,
    // 8) = 8. A first block gets exactly what was asked for.
    const uint32_t newSlots = checkedSize(block_ != nullptr ? std::max<size_t>(slots, 2 * size_t{block_->slots}) : slots);
    const uint32_t newRoom = checkedSize(block_ != nullptr ? std::max<size_t>(room, 2 * size_t{block_->room}) : room);
    auto* grown = static_cast<Block*>(std::malloc(sizeof(Block) + newSlots * sizeof(uint32_t) + newRoom));
    if (grown == nullptr)
        reportOutOfMemory();
    *grown = {0, newSlots, 0, newRoom};
    if (block_ != nullptr) {
        grown->count = block_->count;
        grown->used = block_->used;
        // Offsets and characters are copied separately because a larger slot count moves the place
        // where the characters begin.
        std::memcpy(grown->offsets(), block_->offsets(), block_->count * sizeof(uint32_t));
        std::memcpy(grown->chars(), block_->chars(), block_->used);
        std::free(block_);
    }
    block_ = grown;
}

// Writes [begin, end) and its upper-case copy behind the used part and returns the copy. The
// caller must have reserved 2 * (n + 1) bytes, as nothing is checked here. Until commit the item
// does not count, and the next stage overwrites it.
const char* NameList::stage(const char* begin, const char* end)
{
    const auto n = static_cast<size_t>(end - begin);
    char* item = block_->chars() + block_->used;
    std::memcpy(item, begin, n);
    item[n] = '\0';
    char* upper = item + n + 1;
    for (size_t i = 0; i < n; ++i)
        upper[i] = upperChar(item[i]);
    upper[n] = '\0';
    return upper;
}

// `length` must be that of the item just staged. Its two copies with their NULs take 2 * (length +
// 1) bytes.
void NameList::commit(size_t length)
{
    block_->offsets()[block_->count] = block_->used;
    block_->used += static_cast<uint32_t>(2 * (length + 1));
    ++block_->count;
    int i = count() - 1;
    if (count() > DirectSearchLimit) {
        // Keeps the index at most half full, so probing always reaches an empty slot. The 17th
        // item builds it with 128 slots; the 65th makes 130 > 128 and rebuilds it with 512.
        if (index_ == nullptr || static_cast<size_t>(count()) * 2 > index_->size())
            rebuildIndex();
        else
            indexItem(i);
    }
}

size_t NameList::lengthAt(int i) const
{
    const uint32_t* offsets = block_->offsets();
    const uint32_t end = i + 1 < count() ? offsets[i + 1] : block_->used;
    // "Ab" takes 6 bytes with both copies and NULs, and 6 / 2 - 1 = 2.
    return (end - offsets[i]) / 2 - 1;
}

void NameList::indexItem(int i)
{
    const char* upper = upperAt(i);
    size_t length = lengthAt(i);
    std::vector<int32_t>& index = *index_;
    size_t mask = index.size() - 1;
    for (size_t slot = hashBytes(upper, length) & mask;; slot = (slot + 1) & mask) {
        int32_t held = index[slot];
        if (held < 0) {
            index[slot] = i;
            return;
        }
        if (lengthAt(held) == length && std::memcmp(upperAt(held), upper, length) == 0)
            return; // the first occurrence stays the one found
    }
}

void NameList::rebuildIndex()
{
    // The size stays a power of two, because lookups use size - 1 as a bit mask.
    size_t size = 64;
    while (size < static_cast<size_t>(count()) * 4)
        size *= 2;
    if (index_ == nullptr)
        index_ = std::make_unique<std::vector<int32_t>>();
    index_->assign(size, -1);
    // Ascending order makes the first of several equal items the one that is indexed.
    for (int i = 0; i < count(); ++i)
        indexItem(i);
}

// `upper` must already be in upper case; it needs no NUL, since only `length` bytes are compared.
// Both the direct search and the index give the first matching item.
int NameList::findUpper(const char* upper, size_t length) const
{
    if (length == 0)
        return -1; // items are never empty
    if (index_ == nullptr) {
        for (int i = 0; i < count(); ++i) {
            if (lengthAt(i) == length && std::memcmp(upperAt(i), upper, length) == 0)
                return i;
        }
        return -1;
    }
    const std::vector<int32_t>& index = *index_;
    size_t mask = index.size() - 1;
    for (size_t slot = hashBytes(upper, length) & mask;; slot = (slot + 1) & mask) {
        int32_t held = index[slot];
        if (held < 0)
            return -1;
        if (lengthAt(held) == length && std::memcmp(upperAt(held), upper, length) == 0)
            return held;
    }
}

// Adds the trimmed text as one item: commas are not split and duplicates are not looked for,
// unlike in addNames.
void NameList::addName(const char* text)
{
    if (text == nullptr)
        return;
    const char* begin = text;
    const char* end = text + std::strlen(text);
    trimRange(begin, end);
    if (begin < end) {
        const auto n = static_cast<size_t>(end - begin);
        reserve(1, 2 * (n + 1));
        stage(begin, end);
        commit(n);
    }
}

// Splits at commas, trims each piece and skips empty ones and names already present in any case:
// "Ab, ,AB,Cd" adds Ab and Cd to an empty list.
void NameList::addNames(const char* text)
{
    if (text == nullptr)
        return;
    bool reserved = false;
    const char* p = text;
    for (;;) {
        const char* comma = std::strchr(p, ',');
        const char* pieceEnd = comma != nullptr ? comma : p + std::strlen(p);
        const char* begin = p;
        const char* end = pieceEnd;
        trimRange(begin, end);
        if (begin < end) {
            if (!reserved) {
                // Room for all the pieces still to come, so that one text takes one allocation.
                const char* textEnd = pieceEnd + std::strlen(pieceEnd);
                const auto pieces = 1 + static_cast<size_t>(std::count(pieceEnd, textEnd, ','));
                // For "Ab,Cde" this asks for 2 slots and 2 * (6 + 1) = 14 bytes, just what 6 for
                // the first name and 8 for the second need. Later pieces are staged without
                // another reserve, so the estimate must never be too small.
                reserve(pieces, 2 * (static_cast<size_t>(textEnd - begin) + 1));
                reserved = true;
            }
            const auto n = static_cast<size_t>(end - begin);
            // A duplicate is simply not committed; its bytes are overwritten by the next piece.
            if (findUpper(stage(begin, end), n) < 0)
                commit(n);
        }
        if (comma == nullptr)
            break;
        p = comma + 1;
    }
}

void NameList::addNamesFrom(const NameList& other, int n)
{
    if (&other == this) {
        NameList copy = other; // adding to itself must not read the buffers it grows
        addNamesFrom(copy, n);
        return;
    }
    // A negative `n` adds nothing, and one beyond the other list's end takes all of it.
    int limit = n < other.count() ? n : other.count();
    for (int i = 0; i < limit; ++i)
        addNames(other.at(i));
}

int NameList::findName(const char* text) const
{
    if (text == nullptr || isEmpty())
        return -1;
    const char* begin = text;
    const char* end = text + std::strlen(text);
    trimRange(begin, end);
    if (begin == end)
        return -1; // items are never empty
    const auto n = static_cast<size_t>(end - begin);
    // Holds the upper-case text without a NUL, so 256 characters still fit; longer text goes to
    // the vector.
    char small[256];
    std::vector<char> large;
    char* upper = small;
    if (n > sizeof small) {
        large.resize(n);
        upper = large.data();
    }
    for (size_t i = 0; i < n; ++i)
        upper[i] = upperChar(begin[i]);
    return findUpper(upper, n);
}

const char* NameList::at(int i) const
{
    if (i < 0 || i >= count())
        return nullptr;
    return block_->chars() + block_->offsets()[i];
}

const char* NameList::upperAt(int i) const
{
    if (i < 0 || i >= count())
        return nullptr;
    // Steps over the original spelling and its NUL to the upper-case copy.
    return at(i) + lengthAt(i) + 1;
}

// `out` is left unchanged when there is no item `i`.
bool NameList::copyAt(int i, Text& out) const
{
    const char* item = at(i);
    if (item == nullptr)
        return false;
    out = item;
    return true;
}

// Returns the lowest position in this list whose name also occurs in `other`, ignoring case. The
// stored upper-case copies are passed straight to findUpper, so nothing is converted again.
int NameList::firstCommon(const NameList& other) const
{
    for (int i = 0; i < count(); ++i) {
        if (other.findUpper(upperAt(i), lengthAt(i)) >= 0)
            return i;
    }
    return -1;
}

// Like firstCommon, but also gives the position in `other`, the first one if the name is repeated
// there. `i` and `j` are unchanged when the result is false.
bool NameList::commonPair(const NameList& other, int& i, int& j) const
{
    for (int a = 0; a < count(); ++a) {
        int b = other.findUpper(upperAt(a), lengthAt(a));
        if (b >= 0) {
            i = a;
            j = b;
            return true;
        }
    }
    return false;
}

// `first` and `last` are both included. A negative or too large `last` means the final item, so 1
// and -1 join everything but item 0; a `first` beyond `last` appends nothing.
void NameList::joinNames(Text& out, int first, int last, const char* separator) const
{
    if (isEmpty())
        return;
    if (first < 0)
        first = 0;
    if (last < 0 || last >= count())
        last = count() - 1;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            out.append(separator);
        out.append(at(i));
    }
}

// A first item that starts with a digit is read as a count. "5", "Ab", "Cd" with showCount gives "
// (5):", a tab and "Ab, Cd".
void NameList::formatNames(Text& out, bool showCount, int perLine) const
{
    if (isEmpty())
        return;
    int start = 0;
    const char* head = at(0);
    if (CharClass::has(*head, CharClass::Digit)) {
        // A count is a 32-bit number; larger ones saturate, as the conversion does with them.
        long wide = std::strtol(head, nullptr, 10);
        auto c = static_cast<int32_t>(wide > INT32_MAX ? INT32_MAX : wide);
        if (c > 0) {
            // A positive count is not listed among the names; "0" fails the test above and is
            // listed like any other item.
            start = 1;
            // A count smaller than the number of names after it is not shown.
            if (c >= count() - 1) {
                // With nothing but the count in the list, the output is the count alone, or
                // nothing at all without showCount.
                if (count() == 1) {
                    if (showCount) {
                        out.append(":\t");
                        appendInt(out, c);
                        out.appendNewline();
                    }
                    return;
                }
                if (showCount) {
                    out.append(" (");
                    appendInt(out, c);
                    out.append(")");
                }
            }
        }
    }
    out.append(":\t");
    int onLine = 0;
    for (int i = start; i < count(); ++i) {
        if (onLine == 0 && i > start)
            out.appendTab();
        else if (onLine > 0)
            out.append(", ");
        out.append(at(i));
        ++onLine;
        // Three names with perLine 2 put two on the first line and the third on a new line after a
        // tab. Zero or a negative perLine keeps everything on one line.
        if (perLine > 0 && onLine == perLine) {
            out.appendNewline();
            onLine = 0;
        }
    }
}
