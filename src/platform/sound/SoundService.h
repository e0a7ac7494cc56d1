#pragma once

// The sound output the program's logic plays its cues through: one service per process, and
// one buffer per sound. The units are the ones the logic computes in:
// - volume in hundredths of a decibel, 0 full level down to -10000, which is silence;
// - pan in the same unit, -10000 (right channel silent) to 10000 (left channel silent); 0
//   leaves both channels at full level, and a pan only ever attenuates the far channel;
// - frequency in samples per second; the buffer plays faster or slower than its own rate.
// A buffer keeps its play position while it is stopped; one that played to its end without
// looping starts from the beginning next time.

#include <cstdint>
#include <memory>

// Uncompressed PCM, 8 bits unsigned or 16 bits signed little-endian, one or two channels.
struct SoundFormat {
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint16_t bitsPerSample = 0;
    uint16_t blockAlign = 0; // bytes per frame: channels * bitsPerSample / 8
};

constexpr int32_t SoundVolumeSilent = -10000;
constexpr int32_t SoundPanLeft = -10000;
constexpr int32_t SoundPanRight = 10000;

class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;
    // Replaces the whole content; `size` is the buffer's own size. False when it cannot.
    virtual bool write(const uint8_t* data, uint32_t size) = 0;
    // Starts from the current position; looping repeats the whole buffer without a gap.
    virtual bool play(bool loop) = 0;
    // Stops and keeps the position.
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // Play position back to the start.
    virtual void rewind() = 0;
    virtual void setVolume(int32_t hundredthsOfDecibel) = 0;
    virtual void setPan(int32_t pan) = 0;
    virtual void setFrequency(uint32_t samplesPerSecond) = 0;
    virtual uint32_t frequency() const = 0;
};

class SoundService {
public:
    virtual ~SoundService() = default;
    // False when there is no sound output (no device, or it could not be opened). An unusable
    // service is silent: it creates no buffers, and nothing about it is worth telling the user.
    virtual bool usable() const = 0;
    // A silent, stopped buffer of `size` bytes in `format`, at the format's rate, volume 0,
    // pan 0; null when the service is not usable or the buffer cannot be made.
    virtual std::unique_ptr<SoundBuffer> createBuffer(const SoundFormat& format, uint32_t size) = 0;
    // Blocks the caller for a moment, giving the mixer time to apply what it was told.
    virtual void wait(int milliseconds) = 0;
};
