/*
 * Implements a reference-counted text and the tables for classifying, folding and sorting its
 * characters. A text holds either no body or a pointer to one whose refs counts the texts sharing
 * it; no body and a body of length 0 both count as empty. An edit in place first calls makeUnique,
 * then growFor if it needs room, and only then writes, because both calls can change where the
 * characters lie. Length, end pointer and final zero are kept in step, except that appendRaw
 * leaves the zero to a later terminate.
 */
#include "foundation/Text.h"

#include "foundation/TextArena.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const Text EmptyText;

// ---------------------------------------------------------------------------------------------
// Memory

namespace {

OutOfMemoryHandler outOfMemoryHandler = nullptr;

// Capacity for a text of n characters: the smallest multiple of 4 above n.
int64_t capacityFor(int64_t n) { return (n + 4) & ~int64_t{3}; }

// Narrows a 64-bit size to the 32 bits a body stores. Sizes are computed in 64 bits beforehand so
// that an overflow is noticed here instead of wrapping.
int32_t checkedCapacity(int64_t capacity)
{
    if (capacity > INT32_MAX)
        reportOutOfMemory();
    return static_cast<int32_t>(capacity);
}

// A body and its characters share one heap block: the characters follow the header. That halves
// the allocations of a document's many small texts.
TextBody* newBody(int32_t capacity)
{
    // The capacity counts the final zero too, so a body of capacity 16 holds at most 15
    // characters.
    auto* body = static_cast<TextBody*>(std::malloc(sizeof(TextBody) + static_cast<size_t>(capacity)));
    if (body == nullptr)
        reportOutOfMemory();
    body->data = reinterpret_cast<char*>(body + 1);
    body->end = body->data;
    body->capacity = capacity;
    body->length = 0;
    body->refs = 1;
    // Offset 0 marks a heap block; any other value means that the body lies in an arena block and
    // must go back through TextArena.
    body->blockOffset = 0;
    body->data[0] = '\0';
    return body;
}

TextBody* newBodyWith(const char* s, int32_t n)
{
    // capacityFor leaves room for the zero even at a multiple of 4: 3 characters get 4 bytes, 4
    // characters get 8.
    TextBody* body = newBody(checkedCapacity(capacityFor(n)));
    if (n > 0)
        std::memcpy(body->data, s, static_cast<size_t>(n));
    body->length = n;
    body->end = body->data + n;
    *body->end = '\0';
    return body;
}

// Only an unshared body is resized, so the one handle that points at it is the one updated. A
// body in an arena block moves into a heap block of its own.
void resizeBuffer(TextBody*& body, int32_t capacity)
{
    if (body->blockOffset != 0) {
        TextBody* own = newBody(capacity);
        // The extra byte carries the final zero along. The new capacity must therefore exceed the
        // length, also when shrinking.
        std::memcpy(own->data, body->data, static_cast<size_t>(body->length) + 1);
        own->length = body->length;
        own->end = own->data + own->length;
        TextArena::release(body, body->blockOffset);
        body = own;
        return;
    }
    auto* moved = static_cast<TextBody*>(std::realloc(body, sizeof(TextBody) + static_cast<size_t>(capacity)));
    if (moved == nullptr)
        reportOutOfMemory();
    // realloc keeps the header's contents but may move the block, so data and end, which point
    // into it, are derived again.
    body = moved;
    body->data = reinterpret_cast<char*>(body + 1);
    body->capacity = capacity;
    body->end = body->data + body->length;
}

// Room for n characters: small buffers double, large ones grow by a quarter.
void growFor(TextBody*& body, int64_t n)
{
    // Strictly less, because one byte stays reserved for the final zero.
    if (n < body->capacity)
        return;
    // Growing in proportion keeps repeated appends cheap. Capacity 16 with n = 16 gives 36;
    // capacity 1024 with n = 1024 gives 1284.
    int64_t c = body->capacity <= 256 ? body->capacity : body->capacity / 4;
    resizeBuffer(body, checkedCapacity((n + c + 4) & ~int64_t{3}));
}

// Tells whether a source lies in the text's own buffer, where growing or shifting would pull it
// away. Callers then copy it first or remember its offset.
bool pointsInto(const TextBody* body, const char* s)
{
    return body != nullptr && s >= body->data && s < body->data + body->capacity;
}

} // namespace

// Handing back the previous handler lets a caller install one for a while and restore the old one
// afterwards.
OutOfMemoryHandler setOutOfMemoryHandler(OutOfMemoryHandler handler)
{
    const OutOfMemoryHandler previous = outOfMemoryHandler;
    outOfMemoryHandler = handler;
    return previous;
}

// Does not return to its caller: if the handler comes back, the program aborts. The allocating
// functions rely on this and use their pointers without a further test.
void reportOutOfMemory()
{
    if (outOfMemoryHandler != nullptr)
        outOfMemoryHandler();
    std::fputs("Speichermangel\n", stderr);
    std::abort();
}

// ---------------------------------------------------------------------------------------------
// Construction and lifetime

Text::Text(int capacityHint)
{
    // A hint of 0 or less still allocates a body, of 16 bytes; a hint of 10 gives 12.
    body_ = newBody(checkedCapacity(capacityHint > 0 ? capacityFor(capacityHint) : 16));
}

Text::Text(const char* s)
{
    // Null and "" both need no body.
    if (s != nullptr && *s != '\0')
        body_ = newBodyWith(s, checkedCapacity(static_cast<int64_t>(std::strlen(s))));
}

Text& Text::operator=(const char* s)
{
    // assign measures its argument with strlen, so null has to be caught here.
    if (s == nullptr)
        clear();
    else
        assign(s);
    return *this;
}

void Text::freeArenaBody(TextBody* body) { TextArena::release(body, body->blockOffset); }

// The copy is a heap block with a count of 1, wherever the original lies.
TextBody* Text::ownCopy(const TextBody* body) { return newBodyWith(body->data, body->length); }

void Text::makeUnique()
{
    if (body_ == nullptr || body_->refs < 2)
        return;
    TextBody* shared = body_;
    body_ = newBodyWith(shared->data, shared->length);
    // The count was at least 2, so another text still owns the old body and nothing has to be
    // freed.
    --shared->refs;
}

// ---------------------------------------------------------------------------------------------
// Queries

bool Text::equals(const Text& other) const
{
    // Past this test both texts have a body and may be dereferenced.
    if (isEmpty() || other.isEmpty())
        return isEmpty() && other.isEmpty();
    return body_->length == other.body_->length
        && std::memcmp(body_->data, other.body_->data, static_cast<size_t>(body_->length)) == 0;
}

bool Text::equals(const char* s) const
{
    if (isEmpty())
        return s == nullptr || *s == '\0';
    // strcmp stops at the first zero, so text built with appendRaw must be terminated before it is
    // compared this way.
    return s != nullptr && std::strcmp(body_->data, s) == 0;
}

bool Text::equalsNoCase(const Text& other) const
{
    if (isEmpty() || other.isEmpty())
        return isEmpty() && other.isEmpty();
    return compareNoCase(body_->data, other.body_->data) == 0;
}

bool Text::equalsNoCase(const char* s) const
{
    if (isEmpty())
        return s == nullptr || *s == '\0';
    return s != nullptr && compareNoCase(body_->data, s) == 0;
}

bool Text::startsWith(const char* s) const
{
    // The empty prefix fits every text, the empty one included, so it is tested first.
    if (s == nullptr || *s == '\0')
        return true;
    if (isEmpty())
        return false;
    size_t n = std::strlen(s);
    return static_cast<size_t>(body_->length) >= n && std::memcmp(body_->data, s, n) == 0;
}

int Text::find(char c, int from) const
{
    // A start at the very end is allowed and finds nothing, so loops may go on from the last hit
    // plus one.
    if (from < 0 || from >= length())
        return -1;
    const void* hit = std::memchr(body_->data + from, c, static_cast<size_t>(body_->length - from));
    return hit ? static_cast<int>(static_cast<const char*>(hit) - body_->data) : -1;
}

int Text::find(const char* s, int from) const
{
    if (s == nullptr || *s == '\0' || isEmpty() || from < 0)
        return -1;
    int64_t n = static_cast<int64_t>(std::strlen(s));
    // Leaves early when the rest is shorter than s: with 5 characters and a 3-character s, the
    // last possible start is 2.
    if (body_->length - n < from)
        return -1;
    const char* hit = std::strstr(body_->data + from, s);
    return hit ? static_cast<int>(hit - body_->data) : -1;
}

int Text::count(char c) const
{
    int n = 0;
    for (int i = 0; i < length(); ++i)
        n += body_->data[i] == c;
    return n;
}

uint32_t Text::hash() const
{
    uint32_t a = 0;
    uint32_t b = 0;
    for (int i = 0; i < length(); ++i) {
        // Sign extension makes the hash the same whether char is signed or not; byte 0xE4 counts
        // as -28, wrapping in unsigned arithmetic.
        auto c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(body_->data[i])));
        a += c;
        // The doubling makes the order count: "ab" gives 195 ^ 292 = 487, "ba" gives 195 ^ 293 =
        // 486.
        b = 2 * b + c;
    }
    return a ^ b;
}

// ---------------------------------------------------------------------------------------------
// Changing operations

void Text::assign(const char* s, int n)
{
    if (n < 0)
        n = 0;
    // Reuses the buffer only if no other text shares it and the final zero fits as well. memmove
    // is needed because s may be a part of this very buffer.
    if (body_ != nullptr && body_->refs == 1 && body_->capacity > n) {
        if (n > 0)
            std::memmove(body_->data, s, static_cast<size_t>(n));
        body_->length = n;
        body_->end = body_->data + n;
        *body_->end = '\0';
        return;
    }
    // The source may lie inside the old buffer: copy before letting go of it.
    TextBody* fresh = newBodyWith(s, n);
    release();
    body_ = fresh;
}

void Text::assign(const char* s) { assign(s, static_cast<int>(std::strlen(s))); }

void Text::assign(char c)
{
    static char scratch[2];
    scratch[0] = c;
    scratch[1] = '\0';
    // Going through the C string means that '\0' yields an empty text, not one of length 1.
    assign(scratch);
}

void Text::clear()
{
    if (body_ == nullptr)
        return;
    // A shared body is merely let go, since emptying it would empty the other texts too. An
    // unshared one keeps its buffer for reuse.
    if (body_->refs > 1) {
        release();
        return;
    }
    body_->length = 0;
    body_->end = body_->data;
    *body_->end = '\0';
}

// Checks nothing: the caller must have made the body unique and keep n between 0 and capacity - 1.
void Text::setLength(int n)
{
    body_->length = n;
    body_->end = body_->data + n;
    *body_->end = '\0';
}

bool Text::truncate(int n)
{
    if (body_ == nullptr)
        return n == 0;
    // Answered before makeUnique, so a text that already has this length keeps its shared body.
    if (n == body_->length)
        return true;
    if (n > body_->length || n < 0)
        return false;
    makeUnique();
    setLength(n);
    return true;
}

bool Text::removeFirst(int n)
{
    if (isEmpty() || n < 0)
        return false;
    // Asking for more than there is empties the text but reports false: on "abc", 3 returns true
    // and 5 returns false, and both leave it empty.
    if (n >= body_->length) {
        bool exact = n == body_->length;
        clear();
        return exact;
    }
    makeUnique();
    // The extra byte moves the final zero: removing 2 of 5 characters shifts 4 bytes.
    std::memmove(body_->data, body_->data + n, static_cast<size_t>(body_->length - n) + 1);
    body_->length -= n;
    body_->end = body_->data + body_->length;
    return true;
}

bool Text::removeLast(int n)
{
    if (isEmpty() || n < 0)
        return false;
    // The same contract as removeFirst, but nothing has to be shifted.
    if (n < body_->length) {
        makeUnique();
        setLength(body_->length - n);
        return true;
    }
    bool exact = n == body_->length;
    clear();
    return exact;
}

void Text::trimLeft()
{
    int n = 0;
    while (n < length() && isWhitespace(body_->data[n]))
        ++n;
    if (n > 0)
        removeFirst(n);
}

void Text::trimRight()
{
    int n = 0;
    // end[-1 - n] is the last character not yet counted; the length test keeps the index inside
    // the text.
    while (n < length() && isWhitespace(body_->end[-1 - n]))
        ++n;
    if (n > 0)
        removeLast(n);
}

void Text::trim()
{
    // Right side first, so that trimLeft has fewer characters to shift.
    trimRight();
    trimLeft();
}

void Text::collapseBlanks()
{
    if (isEmpty())
        return;
    // Most texts have nothing to collapse; they keep (and go on sharing) their body.
    bool changes = false;
    // A change is due at whitespace other than ' ' or at a blank with more whitespace behind it.
    // "a b" passes untouched; "a\tb" and a double blank do not.
    for (const char* in = body_->data; !changes && in != body_->end; ++in)
        changes = isWhitespace(*in) && (*in != ' ' || (in + 1 != body_->end && isWhitespace(in[1])));
    if (!changes)
        return;
    makeUnique();
    char* out = body_->data;
    bool inRun = false;
    // Each character read writes at most one, so out never overtakes in and the work can be done
    // in place. Runs at either end shrink to one blank; they are not removed.
    for (const char* in = body_->data; in != body_->end; ++in) {
        if (isWhitespace(*in)) {
            if (!inRun)
                *out++ = ' ';
            inRun = true;
        } else {
            *out++ = *in;
            inRun = false;
        }
    }
    setLength(static_cast<int>(out - body_->data));
}

void Text::toUpper()
{
    if (isEmpty())
        return;
    makeUnique();
    for (char* p = body_->data; p != body_->end; ++p)
        *p = upperChar(*p);
}

void Text::swapChars(char a, char b)
{
    if (isEmpty())
        return;
    makeUnique();
    // Both exchanges happen in one pass, since two replacements in a row would merge the
    // characters. With '.' and ',' the text "1.5,2" becomes "1,5.2".
    for (char* p = body_->data; p != body_->end; ++p) {
        if (*p == a)
            *p = b;
        else if (*p == b)
            *p = a;
    }
}

void Text::replace(int pos, int n, const char* s)
{
    if (isEmpty() || pos < 0 || pos > body_->length)
        return;
    // Summed in 64 bits so that a very large n, meaning "to the end", cannot overflow before it is
    // cut.
    if (pos + static_cast<int64_t>(n) > body_->length)
        n = body_->length - pos;
    // Nothing is inserted when nothing is taken out, which includes a pos at the very end.
    if (n < 1)
        return;
    Text copy;
    // A source in the own buffer is copied first: growFor may free it and the shifting below would
    // overwrite it.
    if (pointsInto(body_, s)) {
        copy.assign(s);
        s = copy.c_str();
    }
    int inserted = static_cast<int>(std::strlen(s));
    makeUnique();
    int64_t newLength = static_cast<int64_t>(body_->length) - n + inserted;
    growFor(body_, newLength);
    char* data = body_->data;
    // The tail goes first, final zero included, or the new characters would overwrite it. With
    // length 5, pos 1, n 2 and 3 characters inserted, 3 bytes move from index 3 to index 4.
    std::memmove(data + pos + inserted, data + pos + n, static_cast<size_t>(body_->length - pos - n) + 1);
    std::memcpy(data + pos, s, static_cast<size_t>(inserted));
    body_->length = static_cast<int32_t>(newLength);
    body_->end = data + newLength;
}

void Text::reserve(int n)
{
    if (body_ == nullptr) {
        body_ = newBody(checkedCapacity(n > 0 ? capacityFor(n) : 16));
        return;
    }
    makeUnique();
    // Never shrinks, and when it does grow it adds the usual slack beyond n.
    growFor(body_, n);
}

void Text::shrinkToFit()
{
    if (body_ == nullptr || body_->length + 1 >= body_->capacity)
        return;
    makeUnique();
    // One byte more than the length, for the final zero. A shared body has been copied just
    // before, so the other texts keep theirs.
    resizeBuffer(body_, body_->length + 1);
}

// ---------------------------------------------------------------------------------------------
// Appending and prepending

void Text::appendRaw(char c)
{
    // assign copes with a missing or shared body and writes the final zero itself.
    if (isEmpty()) {
        assign(c);
        return;
    }
    makeUnique();
    // The room for the later final zero is secured here, so terminate needs no growth of its own.
    growFor(body_, static_cast<int64_t>(body_->length) + 1);
    *body_->end++ = c;
    ++body_->length;
}

void Text::append(char c)
{
    // A zero inside would cut the text short for everything that reads it as a C string.
    if (c == '\0')
        return;
    appendRaw(c);
    terminate();
}

void Text::appendRange(const char* s, int n)
{
    if (n <= 0)
        return;
    if (body_ == nullptr) {
        body_ = newBodyWith(s, n);
        return;
    }
    // An offset outlives a move of the buffer, a pointer does not. This is what lets a text be
    // appended to itself: "ab" becomes "abab".
    size_t offset = 0;
    bool inside = pointsInto(body_, s);
    if (inside)
        offset = static_cast<size_t>(s - body_->data);
    makeUnique();
    if (inside)
        s = body_->data + offset; // the private copy holds the same bytes at the same place
    growFor(body_, static_cast<int64_t>(body_->length) + n);
    if (inside)
        s = body_->data + offset; // the buffer may have moved
    std::memcpy(body_->end, s, static_cast<size_t>(n));
    body_->length += n;
    body_->end += n;
    *body_->end = '\0';
}

void Text::append(const char* s, int limit)
{
    if (s == nullptr || *s == '\0')
        return;
    int64_t n64 = static_cast<int64_t>(std::strlen(s));
    // Used here only as a range check, so that the length fits an int.
    int n = checkedCapacity(n64);
    // A limit of 0 or less means no limit; 3 takes "abc" from "abcdef".
    if (limit > 0 && limit < n)
        n = limit;
    if (body_ == nullptr) {
        body_ = newBodyWith(s, n);
        return;
    }
    appendRange(s, n);
}

void Text::append(const Text& other)
{
    if (other.isEmpty())
        return;
    if (body_ == nullptr) {
        body_ = newBodyWith(other.body_->data, other.body_->length);
        return;
    }
    appendRange(other.body_->data, other.body_->length);
}

void Text::prepend(const char* s)
{
    if (s == nullptr || *s == '\0')
        return;
    if (body_ == nullptr) {
        assign(s);
        return;
    }
    Text copy;
    // Shifting the old characters to the right would move the source from under s, so it is copied
    // out first.
    if (pointsInto(body_, s)) {
        copy.assign(s);
        s = copy.c_str();
    }
    int n = checkedCapacity(static_cast<int64_t>(std::strlen(s)));
    makeUnique();
    growFor(body_, static_cast<int64_t>(body_->length) + n);
    // memmove because the ranges overlap; the final zero travels with the characters.
    std::memmove(body_->data + n, body_->data, static_cast<size_t>(body_->length) + 1);
    std::memcpy(body_->data, s, static_cast<size_t>(n));
    body_->length += n;
    body_->end = body_->data + body_->length;
}

void Text::prepend(const Text& other)
{
    if (other.isEmpty())
        return;
    if (body_ == nullptr) {
        assign(other);
        return;
    }
    Text keep(other); // keeps the characters alive even if `other` is this text
    prepend(keep.c_str());
}

// ---------------------------------------------------------------------------------------------
// Character classes and case

namespace {

// Flags add up: 'A' is Printable, Letter and HexLetter. Bytes 0x80 to 0x9F get no flag at all.
constexpr uint8_t classOf(int c)
{
    uint8_t flags = 0;
    if ((c >= 0x20 && c <= 0x7E) || c >= 0xA0)
        flags |= CharClass::Printable;
    if (c == ' ' || c == '\t')
        flags |= CharClass::Blank;
    if (c == '\n' || c == '\r')
        flags |= CharClass::LineEnd;
    // 0xD7 and 0xF7 are the signs × and ÷ in the midst of the accented letters.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7))
        flags |= CharClass::Letter;
    if (c >= '0' && c <= '9')
        flags |= CharClass::Digit;
    if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
        flags |= CharClass::HexLetter;
    if (c == '-' || c == '.')
        flags |= CharClass::NameMark;
    if (c == ':' || c == '_')
        flags |= CharClass::NameStartMark;
    return flags;
}

struct ClassTable {
    uint8_t v[256];
    constexpr ClassTable() : v()
    {
        for (int c = 0; c < 256; ++c)
            v[c] = classOf(c);
    }
};
constexpr ClassTable classTable;

constexpr uint8_t upperOf(int c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<uint8_t>(c - 0x20);
    // ÷ is no letter, and ÿ (0xFF) has its capital outside this block, so both stay. ß at 0xDF
    // lies below the range and stays too.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<uint8_t>(c - 0x20);
    return static_cast<uint8_t>(c);
}

// German dictionary folding: accents vanish, except that Ä, Ö, Ü keep theirs (they sort
// directly after their base letter, see compareCollated).
constexpr uint8_t collateOf(int c)
{
    if (c < 0xC0)
        return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 0x20) : static_cast<uint8_t>(c);
    // Capitals and small letters meet here, so the cases below name only capitals: é (0xE9)
    // becomes 0xC9 and then 'E'.
    int u = (c >= 0xE0 && c != 0xF7 && c != 0xFF) ? c - 0x20 : c; // to capitals
    switch (u) {
    case 0xC4: return 0xC4;                                      // Ä
    case 0xD6: return 0xD6;                                      // Ö
    case 0xDC: return 0xDC;                                      // Ü
    case 0xC7: return 'C';
    case 0xD0: return 'D';
    case 0xD1: return 'N';
    case 0xD8: return 'O';
    case 0xDD: case 0xFF: return 'Y';
    default: break;
    }
    if (u >= 0xC0 && u <= 0xC6) return 'A';
    if (u >= 0xC8 && u <= 0xCB) return 'E';
    if (u >= 0xCC && u <= 0xCF) return 'I';
    if (u >= 0xD2 && u <= 0xD5) return 'O';
    if (u >= 0xD9 && u <= 0xDB) return 'U';
    if (c == 0xFE || c == 0xF7)
        return static_cast<uint8_t>(c); // þ and ÷ stay as they are
    return static_cast<uint8_t>(u);       // ß, ×, Þ
}

struct CaseTables {
    uint8_t upper[256];
    uint8_t collate[256];
    constexpr CaseTables() : upper(), collate()
    {
        for (int c = 0; c < 256; ++c) {
            upper[c] = upperOf(c);
            collate[c] = collateOf(c);
        }
    }
};
constexpr CaseTables caseTables;

// The letter after which a specially sorted letter comes, or 0.
int collationBase(uint8_t folded)
{
    // The input is already folded, so ä arrives as 0xC4. ß has no folding of its own and is placed
    // after S.
    switch (folded) {
    case 0xC4: return 'A';
    case 0xD6: return 'O';
    case 0xDC: return 'U';
    case 0xDF: return 'S';
    default: return 0;
    }
}

} // namespace

// Filled from constant expressions, 32 rows of 8, so the table is ready before any global object's
// constructor runs and may be used there.
const uint8_t CharClass::table[256] = {
#define ROW(i) classTable.v[i], classTable.v[i + 1], classTable.v[i + 2], classTable.v[i + 3], \
               classTable.v[i + 4], classTable.v[i + 5], classTable.v[i + 6], classTable.v[i + 7]
    ROW(0), ROW(8), ROW(16), ROW(24), ROW(32), ROW(40), ROW(48), ROW(56),
    ROW(64), ROW(72), ROW(80), ROW(88), ROW(96), ROW(104), ROW(112), ROW(120),
    ROW(128), ROW(136), ROW(144), ROW(152), ROW(160), ROW(168), ROW(176), ROW(184),
    ROW(192), ROW(200), ROW(208), ROW(216), ROW(224), ROW(232), ROW(240), ROW(248),
#undef ROW
};

const uint8_t CharClass::upper[256] = {
#define ROW(i) caseTables.upper[i], caseTables.upper[i + 1], caseTables.upper[i + 2], caseTables.upper[i + 3], \
               caseTables.upper[i + 4], caseTables.upper[i + 5], caseTables.upper[i + 6], caseTables.upper[i + 7]
    ROW(0), ROW(8), ROW(16), ROW(24), ROW(32), ROW(40), ROW(48), ROW(56),
    ROW(64), ROW(72), ROW(80), ROW(88), ROW(96), ROW(104), ROW(112), ROW(120),
    ROW(128), ROW(136), ROW(144), ROW(152), ROW(160), ROW(168), ROW(176), ROW(184),
    ROW(192), ROW(200), ROW(208), ROW(216), ROW(224), ROW(232), ROW(240), ROW(248),
#undef ROW
};

// dst needs room for the whole of src and its zero; src itself may serve as dst.
void upperCopy(char* dst, const char* src)
{
    while (*src != '\0')
        *dst++ = upperChar(*src++);
    *dst = '\0';
}

int compareNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        auto ca = static_cast<uint8_t>(*a);
        auto cb = static_cast<uint8_t>(*b);
        // A text that is the beginning of the other comes first: "Sol" before "Solar".
        if (ca == 0)
            return cb == 0 ? 0 : -1;
        if (cb == 0)
            return 1;
        if (ca == cb)
            continue;
        // No letter has its other case across 0xC0, so bytes from different sides cannot be equal
        // and their raw order decides.
        bool highA = ca >= 0xC0;
        bool highB = cb >= 0xC0;
        if (highA != highB)
            return ca - cb;
        int fa, fb;
        if (!highA) {
            fa = (ca >= 'a' && ca <= 'z') ? ca - 0x20 : ca;
            fb = (cb >= 'a' && cb <= 'z') ? cb - 0x20 : cb;
        } else {
            fa = caseTables.upper[ca];
            fb = caseTables.upper[cb];
        }
        // The order is that of the capitals, so '_' (0x5F) comes after both 'Z' and 'z' (folded to
        // 0x5A).
        if (fa != fb)
            return fa - fb;
    }
}

int compareCollated(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        auto ca = static_cast<uint8_t>(*a);
        auto cb = static_cast<uint8_t>(*b);
        if (ca == 0)
            return cb == 0 ? 0 : -1;
        if (cb == 0)
            return 1;
        if (ca == cb)
            continue;
        uint8_t fa = caseTables.collate[ca];
        uint8_t fb = caseTables.collate[cb];
        // Accents folded away count as equal, so "café" and "CAFE" compare as 0 though their bytes
        // differ.
        if (fa == fb)
            continue;
        // Plain subtraction would put Ä (0xC4) behind Z, so special letters are placed by their
        // base letter.
        int baseA = collationBase(fa);
        int baseB = collationBase(fb);
        if (baseA != 0 && baseB != 0)
            return baseA < baseB ? -1 : 1; // two special letters: the order of their bases
        // Ä comes after everything up to A and before everything beyond: 1 against 'A', -1 against
        // 'B'. The next test is its mirror image.
        if (baseA != 0)
            return fb <= baseA ? 1 : -1;
        if (baseB != 0)
            return fa <= baseB ? -1 : 1;
        return fa - fb;
    }
}

int digitValue(char ch)
{
    auto c = static_cast<uint8_t>(ch);
    if (c >= '0' && c <= '9')
        return c - '0';
    // Both cases count on from 10: 'A' is 65 - 55, 'a' is 97 - 87, 'z' gives 35. Accented letters
    // give values above 100, so a caller must check the result against its number base.
    if (CharClass::has(ch, CharClass::Letter))
        return c < 'a' ? c - 55 : c - 87;
    return -1;
}

int hexDigitValue(char c)
{
    int v = digitValue(c);
    // Letters beyond F are turned away here; the -1 for a non-digit passes through.
    return v < 16 ? v : -1;
}
