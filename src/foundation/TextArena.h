#pragma once

// TextArena: large blocks from which many small objects that are made together (the text bodies
// and nodes of one document tree) are carved one after another. Making an object is a pointer
// step; freeing one only counts it off in its block, and a block goes back to the heap in one
// piece once every object carved from it is freed and the arena has moved on to another block.
// So a tree torn down as a whole frees a few hundred blocks instead of millions of small chunks,
// and an object that outlives the others (a detached subtree, a text moved out of the tree)
// stays valid: it merely keeps its block.
//
// An object finds its block again by its distance from the block's start, which it keeps itself
// (a text body in its `blockOffset`, a tree node in a word in front of it). Distance 0 never
// occurs inside a block and marks an object in a heap block of its own.
//
// Text bodies made here follow one rule that keeps a long-lived copy from holding a whole block:
// copying such a text into another Text copies its characters into a body of its own (see
// Text). Within the arena's tree, bodies are shared with `share`.
//
// Like Text, an arena and its blocks are used by one thread only.

#include "foundation/Text.h"

#include <cstddef>
#include <cstdint>

class TextArena {
public:
    TextArena() = default;
    // Lets go of the block being filled; objects still alive keep their blocks.
    ~TextArena();
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // Storage of `bytes` (rounded up to 8, 8-byte aligned) for one object; `offset` receives
    // the distance that release() needs. Never fails (out of memory is fatal).
    void* allocate(size_t bytes, uint32_t& offset)
    {
        bytes = (bytes + 7) & ~size_t{7};
        if (static_cast<size_t>(end_ - next_) < bytes)
            return allocateSlowly(bytes, offset);
        char* p = next_;
        next_ += bytes;
        ++current_->live;
        offset = static_cast<uint32_t>(p - reinterpret_cast<char*>(current_));
        return p;
    }
    // Frees one object made by allocate(): `object` and the offset allocate() gave for it.
    static void release(void* object, uint32_t offset)
    {
        auto* block = reinterpret_cast<Block*>(static_cast<char*>(object) - offset);
        if (--block->live == 0)
            freeBlock(block);
    }

    // `out` becomes a text of the n bytes at s, its body carved from this arena (capacity n + 1).
    void assign(Text& out, const char* s, size_t n);
    // `out` shares the body of `from` even when that body lives in an arena: for texts inside one
    // tree, whose bodies all die with it.
    static void share(Text& out, const Text& from);

private:
    struct Block {
        size_t live; // objects carved from it that are not freed, plus 1 while being filled
        size_t size;
    };
    void* allocateSlowly(size_t bytes, uint32_t& offset);
    static void freeBlock(Block* block);

    Block* current_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
    size_t nextBlockSize_ = 16 * 1024;
};
