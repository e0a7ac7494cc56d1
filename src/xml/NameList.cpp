#include "xml/NameList.h"

#include "foundation/NumberFormat.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Lists up to this many items are searched directly; longer ones get the hash index.
constexpr int DirectSearchLimit = 16;

// Trims whitespace at both ends of [begin, end).
void trimRange(const char*& begin, const char*& end)
{
    while (begin < end && isWhitespace(*begin))
        ++begin;
    while (end > begin && isWhitespace(end[-1]))
        --end;
}

uint32_t hashBytes(const char* s, size_t n)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        h ^= static_cast<uint8_t>(s[i]);
        h *= 16777619u;
    }
    return h;
}

} // namespace

void NameList::clear()
{
    items_.clear();
    upper_.clear();
    offsets_.clear();
    index_.clear();
}

void NameList::append(const char* begin, const char* end)
{
    size_t offset = items_.size();
    items_.insert(items_.end(), begin, end);
    items_.push_back('\0');
    upper_.resize(items_.size());
    for (size_t i = offset; i < items_.size(); ++i)
        upper_[i] = upperChar(items_[i]);
    offsets_.push_back(offset);
    int i = count() - 1;
    if (count() > DirectSearchLimit) {
        if (index_.empty() || static_cast<size_t>(count()) * 2 > index_.size())
            rebuildIndex();
        else
            indexItem(i);
    }
}

void NameList::indexItem(int i)
{
    const char* upper = upper_.data() + offsets_[static_cast<size_t>(i)];
    size_t length = std::strlen(upper);
    size_t mask = index_.size() - 1;
    for (size_t slot = hashBytes(upper, length) & mask;; slot = (slot + 1) & mask) {
        int32_t held = index_[slot];
        if (held < 0) {
            index_[slot] = i;
            return;
        }
        if (std::strcmp(upper_.data() + offsets_[static_cast<size_t>(held)], upper) == 0)
            return; // the first occurrence stays the one found
    }
}

void NameList::rebuildIndex()
{
    size_t size = 64;
    while (size < static_cast<size_t>(count()) * 4)
        size *= 2;
    index_.assign(size, -1);
    for (int i = 0; i < count(); ++i)
        indexItem(i);
}

int NameList::findUpper(const char* upper, size_t length) const
{
    if (length == 0)
        return -1; // items are never empty
    if (index_.empty()) {
        for (int i = 0; i < count(); ++i) {
            const char* item = upper_.data() + offsets_[static_cast<size_t>(i)];
            if (std::strncmp(item, upper, length) == 0 && item[length] == '\0')
                return i;
        }
        return -1;
    }
    size_t mask = index_.size() - 1;
    for (size_t slot = hashBytes(upper, length) & mask;; slot = (slot + 1) & mask) {
        int32_t held = index_[slot];
        if (held < 0)
            return -1;
        const char* item = upper_.data() + offsets_[static_cast<size_t>(held)];
        if (std::strncmp(item, upper, length) == 0 && item[length] == '\0')
            return held;
    }
}

void NameList::addName(const char* text)
{
    if (text == nullptr)
        return;
    const char* begin = text;
    const char* end = text + std::strlen(text);
    trimRange(begin, end);
    if (begin < end)
        append(begin, end);
}

void NameList::addNames(const char* text)
{
    if (text == nullptr)
        return;
    std::vector<char> upper;
    const char* p = text;
    for (;;) {
        const char* comma = std::strchr(p, ',');
        const char* pieceEnd = comma != nullptr ? comma : p + std::strlen(p);
        const char* begin = p;
        const char* end = pieceEnd;
        trimRange(begin, end);
        if (begin < end) {
            upper.resize(static_cast<size_t>(end - begin));
            for (size_t i = 0; i < upper.size(); ++i)
                upper[i] = upperChar(begin[i]);
            if (findUpper(upper.data(), upper.size()) < 0)
                append(begin, end);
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
    std::vector<char> upper(static_cast<size_t>(end - begin));
    for (size_t i = 0; i < upper.size(); ++i)
        upper[i] = upperChar(begin[i]);
    return findUpper(upper.data(), upper.size());
}

const char* NameList::at(int i) const
{
    if (i < 0 || i >= count())
        return nullptr;
    return items_.data() + offsets_[static_cast<size_t>(i)];
}

const char* NameList::upperAt(int i) const
{
    if (i < 0 || i >= count())
        return nullptr;
    return upper_.data() + offsets_[static_cast<size_t>(i)];
}

bool NameList::copyAt(int i, Text& out) const
{
    const char* item = at(i);
    if (item == nullptr)
        return false;
    out = item;
    return true;
}

int NameList::firstCommon(const NameList& other) const
{
    for (int i = 0; i < count(); ++i) {
        const char* upper = upperAt(i);
        if (other.findUpper(upper, std::strlen(upper)) >= 0)
            return i;
    }
    return -1;
}

bool NameList::commonPair(const NameList& other, int& i, int& j) const
{
    for (int a = 0; a < count(); ++a) {
        const char* upper = upperAt(a);
        int b = other.findUpper(upper, std::strlen(upper));
        if (b >= 0) {
            i = a;
            j = b;
            return true;
        }
    }
    return false;
}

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
            start = 1;
            if (c >= count() - 1) {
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
        if (perLine > 0 && onLine == perLine) {
            out.appendNewline();
            onLine = 0;
        }
    }
}
