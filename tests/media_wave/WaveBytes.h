#pragma once

// WAV files written byte by byte, so a test can state exactly what a file claims.

#include <cstdint>
#include <string>

namespace wavebytes {

inline std::string le16(uint32_t v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

inline std::string le32(uint32_t v)
{
    return le16(v & 0xFFFF) + le16(v >> 16);
}

// A chunk with its header; the size written is the payload's unless one is given, and an odd
// payload gets its pad byte.
inline std::string chunk(const std::string& id, const std::string& payload, int64_t claimedSize = -1)
{
    uint32_t size = claimedSize < 0 ? static_cast<uint32_t>(payload.size()) : static_cast<uint32_t>(claimedSize);
    std::string c = id + le32(size) + payload;
    if (payload.size() % 2 == 1)
        c += '\0';
    return c;
}

// The 16 bytes of a format chunk; block alignment from channels and bits unless given.
inline std::string format(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits, int64_t blockAlign = -1)
{
    uint32_t align = blockAlign < 0 ? channels * bits / 8 : static_cast<uint32_t>(blockAlign);
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}

inline std::string fmtChunk(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits)
{
    return chunk("fmt ", format(tag, channels, rate, bits));
}

// "RIFF", the size (of what follows, unless one is given), "WAVE" and the chunks.
inline std::string riff(const std::string& chunks, int64_t claimedSize = -1)
{
    uint32_t size = claimedSize < 0 ? static_cast<uint32_t>(chunks.size() + 4) : static_cast<uint32_t>(claimedSize);
    return "RIFF" + le32(size) + "WAVE" + chunks;
}

// Some recognisable sample bytes.
inline std::string samples(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    return s;
}

} // namespace wavebytes
