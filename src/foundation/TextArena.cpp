#include "foundation/TextArena.h"

#include <cstdlib>
#include <cstring>

namespace {

// Blocks grow from small (a settings file needs little) to this size, at which a block is a
// negligible share of a large document and its release is a single call.
constexpr size_t MaxBlockSize = 64 * 1024;
// Objects above this size get a block of their own, so a long text does not waste the rest of
// the block being filled.
constexpr size_t MaxSharedObject = 16 * 1024;

} // namespace

TextArena::~TextArena()
{
    if (current_ != nullptr && --current_->live == 0)
        freeBlock(current_);
}

void* TextArena::allocateSlowly(size_t bytes, uint32_t& offset)
{
    const size_t header = sizeof(Block);
    if (bytes > MaxSharedObject) {
        if (bytes > UINT32_MAX - header)
            reportOutOfMemory();
        auto* own = static_cast<Block*>(std::malloc(header + bytes));
        if (own == nullptr)
            reportOutOfMemory();
        own->live = 1;
        own->size = header + bytes;
        offset = static_cast<uint32_t>(header);
        return reinterpret_cast<char*>(own) + header;
    }
    if (current_ != nullptr && --current_->live == 0)
        freeBlock(current_);
    // The arena's hold on the block is given up: should the next block not be had (the loader
    // unwinds then), the arena must not count off or fill the old one again.
    current_ = nullptr;
    next_ = nullptr;
    end_ = nullptr;
    const size_t size = nextBlockSize_;
    if (nextBlockSize_ < MaxBlockSize)
        nextBlockSize_ *= 2;
    auto* block = static_cast<Block*>(std::malloc(size));
    if (block == nullptr)
        reportOutOfMemory();
    block->live = 1; // the arena's own hold while it fills the block
    block->size = size;
    current_ = block;
    next_ = reinterpret_cast<char*>(block) + header;
    end_ = reinterpret_cast<char*>(block) + size;
    return allocate(bytes, offset);
}

void TextArena::freeBlock(Block* block) { std::free(block); }

void TextArena::assign(Text& out, const char* s, size_t n)
{
    if (n > static_cast<size_t>(INT32_MAX) - 1)
        reportOutOfMemory();
    uint32_t offset = 0;
    auto* body = static_cast<TextBody*>(allocate(sizeof(TextBody) + n + 1, offset));
    body->data = reinterpret_cast<char*>(body + 1);
    if (n > 0)
        std::memcpy(body->data, s, n);
    body->data[n] = '\0';
    body->end = body->data + n;
    body->capacity = static_cast<int32_t>(n + 1);
    body->length = static_cast<int32_t>(n);
    body->refs = 1;
    body->blockOffset = offset;
    out.release();
    out.body_ = body;
}

void TextArena::share(Text& out, const Text& from)
{
    if (out.body_ == from.body_)
        return;
    TextBody* old = out.body_;
    out.body_ = from.body_;
    if (out.body_ != nullptr)
        ++out.body_->refs;
    if (old != nullptr && --old->refs == 0)
        Text::freeBody(old);
}
