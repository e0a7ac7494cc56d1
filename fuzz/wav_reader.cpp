// deps: media_wave foundation
// Any bytes as a sound file: the reader must refuse them or deliver exactly the data chunk it
// found, never read outside the input and never allocate what the file merely claims.

#include "media/wave/WaveReader.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly `size` bytes, so the address sanitizer sees any read past the end.
    std::vector<uint8_t> bytes(data, data + size);
    WaveReader reader(bytes.data(), bytes.size());
    if (!reader.ok())
        return 0;
    if (reader.dataSize() > size)
        std::abort();
    for (int pass = 0; pass < 2; ++pass) {
        uint64_t total = 0;
        uint8_t piece[97];
        while (uint32_t n = reader.read(piece, sizeof piece))
            total += n;
        if (total != reader.dataSize())
            std::abort();
        if (!reader.rewind())
            std::abort();
    }
    return 0;
}
