/*
 * Walks the chunks of a RIFF file and hands out its sample bytes, from an open file or from
 * memory. open() makes its checks in order and sets ok_ last, so a reader that stopped early stays
 * not ok and gives no data. The bytes are fetched through readAt(), which asks for the source's
 * size each time, so a file that has shrunk while open is noticed.
 */
#include "media/wave/WaveReader.h"

#include "foundation/Encoding.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr uint64_t ChunkHeaderBytes = 8;
constexpr uint64_t RiffHeaderBytes = 12; // "RIFF", size, "WAVE"
constexpr uint32_t FormatBytes = 16;
constexpr uint16_t FormatPcm = 1;

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The casts come before the shifts because a byte of 128 or more shifted by 24 would not fit a
// signed int.
uint32_t le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

bool formatPlayable(const WaveFormat& f)
{
    // Two channels of 16 bits need a block of 2 * 16 / 8 = 4 bytes.
    return f.formatTag == FormatPcm && (f.channels == 1 || f.channels == 2) &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.blockAlign == f.channels * f.bitsPerSample / 8 &&
           f.samplesPerSecond > 0;
}

} // namespace

WaveReader::WaveReader(const Text& path)
{
    file_ = std::fopen(cp1252ToUtf8(path.c_str()).c_str(), "rb");
    if (file_ != nullptr)
        open();
}

WaveReader::WaveReader(const uint8_t* bytes, size_t size) : bytes_(bytes), byteCount_(bytes ? size : 0)
{
    open();
}

WaveReader::~WaveReader()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

uint64_t WaveReader::sourceSize() const
{
    if (file_ == nullptr)
        return byteCount_;
    struct stat st {};
    if (::fstat(::fileno(file_), &st) != 0 || st.st_size < 0)
        return 0;
    return static_cast<uint64_t>(st.st_size);
}

bool WaveReader::readAt(uint64_t offset, void* to, size_t length)
{
    uint64_t size = sourceSize();
    // The subtraction is reached only when offset is within the size, so it cannot wrap, as offset
    // + length could.
    if (offset > size || length > size - offset)
        return false;
    if (file_ == nullptr) {
        std::memcpy(to, bytes_ + offset, length);
        return true;
    }
    if (::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    return std::fread(to, 1, length, file_) == length;
}

// The first chunk with that id inside the RIFF chunk.
bool WaveReader::findChunk(const char id[4], Chunk& chunk)
{
    uint64_t at = RiffHeaderBytes;
    while (at + ChunkHeaderBytes <= riffEnd_) {
        uint8_t header[ChunkHeaderBytes];
        if (!readAt(at, header, sizeof header))
            return false;
        uint32_t size = le32(header + 4);
        if (std::memcmp(header, id, 4) == 0) {
            chunk.start = at + ChunkHeaderBytes;
            chunk.size = size;
            return true;
        }
        // An odd chunk has a pad byte its size does not count: size 5 moves on by 8 + 5 + 1 = 14.
        // The sum is 64 bits wide, so a huge size ends the loop instead of wrapping.
        at += ChunkHeaderBytes + size + (size & 1u);
    }
    return false;
}

void WaveReader::open()
{
    uint8_t riff[RiffHeaderBytes];
    if (!readAt(0, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return;
    // A RIFF size beyond the end of the file is taken as far as the file goes; the data chunk
    // itself must be whole.
    riffEnd_ = std::min<uint64_t>(ChunkHeaderBytes + le32(riff + 4), sourceSize());

    Chunk fmt;
    uint8_t f[FormatBytes];
    if (!findChunk("fmt ", fmt) || fmt.size < FormatBytes || !readAt(fmt.start, f, sizeof f))
        return;
    format_.formatTag = le16(f);
    format_.channels = le16(f + 2);
    format_.samplesPerSecond = le32(f + 4);
    format_.averageBytesPerSecond = le32(f + 8);
    format_.blockAlign = le16(f + 12);
    format_.bitsPerSample = le16(f + 14);
    format_.extraSize = 0;
    if (!formatPlayable(format_))
        return;
    ok_ = findData();
}

bool WaveReader::rewind()
{
    return ok_ && findData();
}

bool WaveReader::findData()
{
    // Cleared first, so that after a failed rewind read() gives 0 and no stale bytes.
    remaining_ = 0;
    Chunk data;
    if (!findChunk("data", data))
        return false;
    uint64_t size = sourceSize();
    if (data.start > size || data.size > size - data.start)
        return false;
    dataSize_ = data.size;
    position_ = data.start;
    remaining_ = data.size;
    return true;
}

uint32_t WaveReader::read(uint8_t* buffer, uint32_t length)
{
    uint32_t n = std::min(length, remaining_);
    if (!ok_ || buffer == nullptr || n == 0 || !readAt(position_, buffer, n))
        return 0;
    position_ += n;
    remaining_ -= n;
    return n;
}
