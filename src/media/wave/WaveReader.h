#pragma once

// Reads the samples of a RIFF WAVE file: uncompressed PCM, 8 or 16 bits, one or two channels.
//
// Construction opens the file, checks the "RIFF" chunk with form type "WAVE", takes the first
// 16 bytes of its "fmt " chunk (which must be at least that long) as the format, and positions
// at the start of the "data" chunk. Chunks are found anywhere inside the RIFF chunk, in any order,
// each padded to an even size. The reader is not ok when the file is missing or unreadable, is
// not such a file, has another format, or when its data chunk claims more bytes than the file
// holds (a truncated file). Nothing is ever read past the end of the file, and nothing is
// allocated in proportion to what the file claims.

#include "foundation/Text.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The format chunk as the file has it, with an extra size of 0.
struct WaveFormat {
    uint16_t formatTag = 0; // 1: PCM
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

class WaveReader {
public:
    // The file at `path` (program code page), kept open until the reader is destroyed.
    explicit WaveReader(const Text& path);
    // The bytes of a file in memory, which must outlive the reader.
    WaveReader(const uint8_t* bytes, size_t size);
    ~WaveReader();
    WaveReader(const WaveReader&) = delete;
    WaveReader& operator=(const WaveReader&) = delete;

    bool ok() const { return ok_; }
    const WaveFormat& format() const { return format_; }
    // Bytes of the data chunk.
    uint32_t dataSize() const { return dataSize_; }

    // Positions at the start of the data chunk again; false when it is no longer there whole.
    bool rewind();
    // Copies up to `length` bytes of the data not yet read; the number copied, 0 at the end or
    // on failure.
    uint32_t read(uint8_t* buffer, uint32_t length);

private:
    struct Chunk {
        uint64_t start = 0; // first byte after the chunk header
        uint32_t size = 0;
    };

    void open();
    uint64_t sourceSize() const;
    bool readAt(uint64_t offset, void* to, size_t length);
    bool findChunk(const char id[4], Chunk& chunk);
    bool findData();

    std::FILE* file_ = nullptr;
    const uint8_t* bytes_ = nullptr;
    size_t byteCount_ = 0;
    bool ok_ = false;
    WaveFormat format_;
    uint32_t dataSize_ = 0;
    uint64_t riffEnd_ = 0; // end of the RIFF chunk's content, never past the end of the file
    uint64_t position_ = 0;
    uint32_t remaining_ = 0;
};
