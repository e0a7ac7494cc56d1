#pragma once

// Text: the one string type of the program. Single-byte characters (Windows-1252), always
// NUL-terminated, copy-on-write: copies share a reference-counted body, and a body is
// duplicated only when a sharer changes it. The empty text owns no memory.
//
// A body is normally a heap block of its own. The document reader carves the bodies of a tree
// from a TextArena instead; a copy of such a text gets a body of its own (a copy of the
// characters), so that what outlives the tree does not keep the tree's blocks.

#include <cstdint>
#include <cstdlib>

struct TextBody {
    char* data;       // heap block of `capacity` bytes
    char* end;        // data + length, where the terminating NUL stands
    int32_t capacity; // buffer size, terminator included
    int32_t length;   // characters, terminator excluded
    int32_t refs;     // handles sharing this body
    uint32_t blockOffset; // distance from the start of its TextArena block; 0: a heap block of its own
};

class Text {
public:
    Text() = default;
    explicit Text(int capacityHint);
    Text(const char* s); // NOLINT(google-explicit-constructor): texts come from literals everywhere
    Text(const Text& other) : body_(other.body_)
    {
        if (body_ != nullptr) {
            if (body_->blockOffset != 0)
                body_ = ownCopy(body_);
            else
                ++body_->refs;
        }
    }
    Text(Text&& other) noexcept : body_(other.body_) { other.body_ = nullptr; }
    ~Text() { release(); }

    Text& operator=(const Text& other) { assign(other); return *this; }
    Text& operator=(Text&& other) noexcept
    {
        if (this != &other) {
            release();
            body_ = other.body_;
            other.body_ = nullptr;
        }
        return *this;
    }
    Text& operator=(const char* s);

    // Queries.
    bool isEmpty() const { return body_ == nullptr || body_->length == 0; }
    int length() const { return body_ ? body_->length : 0; }
    int capacity() const { return body_ ? body_->capacity : 0; }
    const char* c_str() const { return body_ ? body_->data : emptyChars_; }
    char first() const { return isEmpty() ? '\0' : body_->data[0]; }
    char last() const { return isEmpty() ? '\0' : body_->end[-1]; }
    char at(int i) const { return (i >= 0 && i < length()) ? body_->data[i] : '\0'; }
    bool equals(const Text& other) const;
    bool equals(const char* s) const;
    bool equalsNoCase(const Text& other) const;
    bool equalsNoCase(const char* s) const;
    bool startsWith(const char* s) const;
    int find(char c, int from = 0) const;
    int find(const char* s, int from = 0) const;
    int count(char c) const;
    uint32_t hash() const;
    bool sharesBodyWith(const Text& other) const { return body_ != nullptr && body_ == other.body_; }

    bool operator==(const Text& other) const { return equals(other); }
    bool operator==(const char* s) const { return equals(s); }

    // Changing operations.
    void assign(const Text& other)
    {
        if (body_ == other.body_)
            return;
        TextBody* old = body_;
        body_ = other.body_;
        if (body_ != nullptr) {
            if (body_->blockOffset != 0)
                body_ = ownCopy(body_);
            else
                ++body_->refs;
        }
        if (old != nullptr && --old->refs == 0)
            freeBody(old);
    }
    void assign(const char* s, int n);
    void assign(const char* s);
    void assign(char c);
    void clear();
    bool truncate(int n);
    bool removeFirst(int n);
    bool removeLast(int n);
    void trimLeft();
    void trimRight();
    void trim();
    void collapseBlanks();
    void toUpper();
    void swapChars(char a, char b);
    void replace(int pos, int n, const char* s);
    void reserve(int n);
    void reserveExtra(int n) { reserve(length() + n); }
    void shrinkToFit();

    // Appending and prepending.
    void appendRaw(char c);
    void terminate() { if (body_) *body_->end = '\0'; }
    void append(char c);
    void appendNewline() { append('\n'); }
    void appendTab() { append('\t'); }
    void appendSpace() { append(' '); }
    void append(const char* s, int limit = 0);
    void append(const Text& other);
    // Appends n bytes that need not be NUL-terminated (and may contain none).
    void appendRange(const char* s, int n);
    void prepend(const char* s);
    void prepend(const Text& other);

private:
    friend class TextArena;
    void setLength(int n);

    // Bodies are single blocks: header and characters.
    void release()
    {
        if (body_ != nullptr && --body_->refs == 0)
            freeBody(body_);
        body_ = nullptr;
    }
    static void freeBody(TextBody* body)
    {
        if (body->blockOffset == 0)
            std::free(body);
        else
            freeArenaBody(body);
    }
    static void freeArenaBody(TextBody* body);
    // A heap body with a copy of the characters of `body`.
    static TextBody* ownCopy(const TextBody* body);
    void makeUnique();

    static constexpr char emptyChars_[1] = {'\0'};
    TextBody* body_ = nullptr;
};

// The process-wide "no text".
extern const Text EmptyText;

// Character classes.
namespace CharClass {
enum : uint8_t {
    Printable = 0x01,
    Blank = 0x02,
    LineEnd = 0x04,
    Letter = 0x08,
    Digit = 0x10,
    HexLetter = 0x20,
    NameMark = 0x40,
    NameStartMark = 0x80,
};
extern const uint8_t table[256];
// The Latin-1 capital of each byte (the byte itself where there is none).
extern const uint8_t upper[256];
inline bool has(char c, uint8_t flags) { return (table[static_cast<uint8_t>(c)] & flags) != 0; }
inline bool has(int c, uint8_t flags) { return c >= 0 && c < 256 && (table[c] & flags) != 0; }
} // namespace CharClass

inline bool isWhitespace(char c) { return CharClass::has(c, CharClass::Blank | CharClass::LineEnd); }

// Free functions on NUL-terminated texts and characters.
inline char upperChar(char c) { return static_cast<char>(CharClass::upper[static_cast<uint8_t>(c)]); }
void upperCopy(char* dst, const char* src);
int compareNoCase(const char* a, const char* b);
int compareCollated(const char* a, const char* b);
int digitValue(char c);
int hexDigitValue(char c);

// What happens when memory for a body cannot be had: the program installs a handler that reports
// "Speichermangel" and ends the process. The default writes to stderr and aborts. A handler may
// also throw std::bad_alloc, as the document loader's does while it reads: every text operation
// leaves its text as it was when its memory cannot be had. Returns the handler it replaces.
using OutOfMemoryHandler = void (*)();
OutOfMemoryHandler setOutOfMemoryHandler(OutOfMemoryHandler handler);
[[noreturn]] void reportOutOfMemory();
