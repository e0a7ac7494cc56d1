#pragma once

// The element tree the document reader builds: elements with ordered attribute pairs and ordered
// children, and text blocks. An element owns its whole subtree; a node is freed with delete
// (a std::unique_ptr), however it was made.
//
// Nodes made with new (by a test, by clone(), by any code that builds a tree) live in heap blocks
// of their own. The reader carves its nodes and their texts from the blocks of a TextArena and
// stores an element's attributes and children right behind it; freeing such a node only counts
// it off in its block, and the block is released once all it holds is freed. A subtree taken out
// of a read tree (moved out of `children`) therefore stays valid after the rest is gone and is
// freed on its own like any other. Copies of a read tree's texts get bodies of their own (Text).

#include "foundation/Text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

class TextArena;
class XmlReader;

class XmlNode {
public:
    virtual ~XmlNode() = default;
    virtual bool isElement() const = 0;

    static void* operator new(size_t size);
    // In `arena`; with `extra` bytes behind the object for what it stores in place.
    static void* operator new(size_t size, TextArena& arena) { return operator new(size, arena, 0); }
    static void* operator new(size_t size, TextArena& arena, size_t extra);
    static void operator delete(void* p);
    static void operator delete(void* p, TextArena&) { operator delete(p); }
    static void operator delete(void* p, TextArena&, size_t) { operator delete(p); }
};

// A sequence with the operations of std::vector that the tree's users need. Its storage is a
// heap block it owns or, in a read tree, the room behind its element, which it does not own;
// growing moves the elements into a heap block.
template <class T> class XmlSequence {
public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<T*>;
    using const_reverse_iterator = std::reverse_iterator<const T*>;

    XmlSequence() = default;
    XmlSequence(const XmlSequence& other) { *this = other; }
    XmlSequence(XmlSequence&& other) noexcept { swap(other); }
    XmlSequence& operator=(const XmlSequence& other)
    {
        if (this == &other)
            return *this;
        clear();
        reserve(other.size_);
        for (const T& item : other)
            new (data_ + size_++) T(item);
        return *this;
    }
    XmlSequence& operator=(XmlSequence&& other) noexcept
    {
        if (this != &other) {
            XmlSequence gone(std::move(*this));
            swap(other);
        }
        return *this;
    }
    ~XmlSequence()
    {
        destroyItems();
        if (capacity_ != 0)
            std::free(data_);
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T& front() { return data_[0]; }
    const T& front() const { return data_[0]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    const T* cbegin() const { return data_; }
    const T* cend() const { return data_ + size_; }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    void reserve(size_t n)
    {
        if (n > capacity_ || (capacity_ == 0 && n > 0))
            moveTo(n > size_ ? n : size_);
    }
    void push_back(const T& item) { emplace_back(item); }
    void push_back(T&& item) { emplace_back(std::move(item)); }
    template <class... Args> T& emplace_back(Args&&... args)
    {
        if (size_ >= capacity_) {
            // The argument may be an element of this sequence: build the item before moving.
            T item(std::forward<Args>(args)...);
            moveTo(size_ < 4 ? 4 : 2 * size_);
            return *new (data_ + size_++) T(std::move(item));
        }
        return *new (data_ + size_++) T(std::forward<Args>(args)...);
    }
    void pop_back() { data_[--size_].~T(); }
    void clear()
    {
        destroyItems();
        size_ = 0;
    }
    T* insert(const T* position, T item)
    {
        const size_t at = static_cast<size_t>(position - data_);
        emplace_back(std::move(item));
        for (size_t i = size_ - 1; i > at; --i)
            std::swap(data_[i], data_[i - 1]);
        return data_ + at;
    }
    T* erase(const T* position) { return erase(position, position + 1); }
    T* erase(const T* first, const T* last)
    {
        T* to = data_ + (first - data_);
        T* from = data_ + (last - data_);
        T* stop = data_ + size_;
        while (from != stop)
            *to++ = std::move(*from++);
        const size_t removed = static_cast<size_t>(last - first);
        for (size_t i = 0; i < removed; ++i)
            data_[--size_].~T();
        return data_ + (first - data_);
    }
    void swap(XmlSequence& other) noexcept
    {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    friend class XmlReader;
    // Takes the n items already constructed at `items`, storage that stays the caller's.
    void adopt(T* items, size_t n)
    {
        data_ = items;
        size_ = static_cast<uint32_t>(n);
        capacity_ = 0;
    }
    void destroyItems()
    {
        for (uint32_t i = 0; i < size_; ++i)
            data_[i].~T();
    }
    void moveTo(size_t capacity)
    {
        if (capacity > UINT32_MAX / 2)
            reportOutOfMemory();
        T* fresh = static_cast<T*>(std::malloc(capacity * sizeof(T)));
        if (fresh == nullptr)
            reportOutOfMemory();
        for (uint32_t i = 0; i < size_; ++i) {
            new (fresh + i) T(std::move(data_[i]));
            data_[i].~T();
        }
        if (capacity_ != 0)
            std::free(data_);
        data_ = fresh;
        capacity_ = static_cast<uint32_t>(capacity);
    }

    T* data_ = nullptr;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0; // 0: the storage, if any, is not this sequence's own
};

class XmlText final : public XmlNode {
public:
    XmlText() = default;
    explicit XmlText(Text t) : text(std::move(t)) {}
    bool isElement() const override { return false; }

    Text text;
};

struct XmlAttribute {
    Text name;
    Text value;
};

using XmlAttributeList = XmlSequence<XmlAttribute>;
using XmlNodeList = XmlSequence<std::unique_ptr<XmlNode>>;

class XmlElement final : public XmlNode {
public:
    XmlElement() = default;
    XmlElement(Text elementName, int elementLine) : line(elementLine), name(std::move(elementName)) {}
    // Deep trees are torn down without recursion, so no nesting depth can overflow the stack.
    ~XmlElement() override;
    XmlElement(const XmlElement&) = delete;
    XmlElement& operator=(const XmlElement&) = delete;

    bool isElement() const override { return true; }

    void rewind()
    {
        attributeCursor = 0;
        childCursor = 0;
    }
    bool hasAttribute(const char* attributeName) const;
    // The value of the first attribute of that name, or EmptyText.
    const Text& attribute(const char* attributeName) const;
    bool hasMoreAttributes() const { return attributeCursor < attributes.size(); }
    void nextAttribute(Text& attributeName, Text& value);
    // The attribute at the cursor, which moves on; only while hasMoreAttributes(). The reference
    // stays valid until the element's attributes change.
    const XmlAttribute& takeNextAttribute() { return attributes[attributeCursor++]; }
    XmlNode* nextChild();
    bool addAttribute(const Text& attributeName, const Text& value);
    // Deep copy into heap blocks, built without recursion; the copy's cursors start at the
    // beginning.
    std::unique_ptr<XmlElement> clone() const;

    int line = 0;
    Text name;
    XmlAttributeList attributes;
    XmlNodeList children;
    size_t attributeCursor = 0;
    size_t childCursor = 0;
};
