#pragma once

// NameList: an ordered list of names (object names and aliases, keywords, races, ...) matched
// ignoring case. All items live in one heap block, each NUL-terminated and followed by its
// Latin-1 upper-cased copy, so lookups are plain byte comparisons of the upper-cased copies. An
// empty list owns no memory; a document has millions of lists, most of them empty or short.
// Items are only ever appended (or the whole list cleared).

#include "foundation/Text.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class NameList {
public:
    NameList() = default;
    NameList(const NameList& other);
    NameList(NameList&& other) noexcept;
    NameList& operator=(const NameList& other);
    NameList& operator=(NameList&& other) noexcept;
    ~NameList();

    int count() const { return block_ != nullptr ? static_cast<int>(block_->count) : 0; }
    bool isEmpty() const { return count() == 0; }
    void clear();

    // Trims whitespace at both ends; appends what remains as one item (commas are not special,
    // duplicates are kept). Nothing is added for an all-blank text.
    void addName(const char* text);
    void addName(const Text& text) { addName(text.c_str()); }
    // Splits at commas; each piece is trimmed, empty pieces are skipped, a piece equal (ignoring
    // case) to an item already in the list is dropped, the others are appended in order.
    void addNames(const char* text);
    void addNames(const Text& text) { addNames(text.c_str()); }
    // Adds the first min(n, other.count()) items of `other`, each through addNames.
    void addNamesFrom(const NameList& other, int n);

    // Index of the first item equal to the trimmed text ignoring case, or -1.
    int findName(const char* text) const;
    int findName(const Text& text) const { return findName(text.c_str()); }

    // Item i, or null when i is out of range.
    const char* at(int i) const;
    // Upper-cased item i, or null when i is out of range.
    const char* upperAt(int i) const;
    // Copies item i into `out`; false (out untouched) when i is out of range.
    bool copyAt(int i, Text& out) const;

    // Index in this list of the first item equal (ignoring case) to any item of `other`, or -1.
    int firstCommon(const NameList& other) const;
    // The first pair (i here, j in other; i-major order) of items equal ignoring case.
    bool commonPair(const NameList& other, int& i, int& j) const;

    // Appends items first..last separated by `separator`. A negative first counts as 0, a
    // negative last means the last item; last is clipped to the last item.
    void joinNames(Text& out, int first, int last, const char* separator) const;
    // Info-text layout: ":\t" and the items separated by ", ", a line break after every
    // `perLine` items (the next line starting with a tab). A leading count item (a number above
    // 0) is not listed; with `showCount` it is shown as " (c)" or, when it is the only item, as
    // ":\tc\n".
    void formatNames(Text& out, bool showCount, int perLine) const;

private:
    // The heap block: this header, `slots` item offsets, then `room` bytes of characters. Item i
    // starts at chars() + offsets()[i]: its characters, NUL, its upper-cased copy, NUL.
    struct Block {
        uint32_t count; // items
        uint32_t slots; // offsets the block has room for
        uint32_t used;  // bytes of characters in use
        uint32_t room;  // bytes of characters the block has room for
        uint32_t* offsets() { return reinterpret_cast<uint32_t*>(this + 1); }
        const uint32_t* offsets() const { return reinterpret_cast<const uint32_t*>(this + 1); }
        char* chars() { return reinterpret_cast<char*>(offsets() + slots); }
        const char* chars() const { return reinterpret_cast<const char*>(offsets() + slots); }
    };

    // Room for `items` more items of `bytes` more bytes (both forms and terminators counted); a
    // block that must grow at least doubles, so appending stays linear.
    void reserve(size_t items, size_t bytes);
    // Writes [begin, end) and its upper-cased copy after the items, without adding it yet;
    // returns the copy. Needs the room reserved.
    const char* stage(const char* begin, const char* end);
    // Adds the item staged last, of `length` characters.
    void commit(size_t length);
    size_t lengthAt(int i) const;
    // Index of the first item whose upper-cased form is upper[0..length), or -1.
    int findUpper(const char* upper, size_t length) const;
    void indexItem(int i);
    void rebuildIndex();

    Block* block_ = nullptr;
    // Long lists also keep an open-addressing table of item indices (first occurrence of each
    // upper-cased form), so adding or finding names stays linear even for huge name texts;
    // short lists are searched directly.
    std::unique_ptr<std::vector<int32_t>> index_;
};
