#pragma once

// One sound cue: a WAV file from the install folder's "audio" folder, loaded into a buffer of
// the sound service on its first play and kept until the sound is destroyed.
//
// Levels are in the service's hundredths of a decibel, linear in the factor: a factor x (the
// engine's master volume times the sound's base volume times the caller's factor, limited to
// 0..1) becomes trunc(x * 10000 - 10000), so 1 is full level and 0 silence. A play starts
// silent and rises to the level of the base volume as factor after 17 ms, which keeps the start
// free of a click; until the caller sets another, the level is master * base * base.

#include "foundation/Text.h"
#include "media/wave/WaveReader.h"
#include "platform/sound/SoundService.h"

#include <cstdint>
#include <memory>

class SoundEngine;

class Sound {
public:
    // Resolves "<name>.wav" in the "audio" folder; a base volume that is negative or not a
    // number counts as 0, one above 1 as 1.
    Sound(SoundEngine& engine, const Text& name, float baseVolume);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Reads the file and makes its buffer; false when the file is not a playable WAV file or the
    // buffer cannot be made.
    bool load();
    // Nothing but true when the sound plays already. A sound whose file is missing or could not
    // be loaded plays never again and answers false.
    bool play(bool loop);
    // Stops and keeps the position; the next play goes on from there.
    void stop();
    bool isPlaying() const;
    void setVolume(float factor);
    // -1 (left) to 1 (right); values beyond count as the nearest end, NaN as the middle.
    void setPan(float pan);
    // Playback rate as a factor of the file's own; a factor not above 0, above 10 or not a number
    // counts as 1.
    void setFrequency(float factor);
    // Releases the buffer and the file; the sound can be loaded again.
    void unload();

    bool available() const { return available_; }
    bool loaded() const { return loaded_; }
    const Text& path() const { return path_; }
    float baseVolume() const { return baseVolume_; }
    uint32_t size() const { return size_; }
    uint32_t baseFrequency() const { return baseFrequency_; }

private:
    // Copies the whole file into the buffer again.
    bool fill();

    SoundEngine& engine_;
    Text path_;
    bool available_ = false;
    bool loaded_ = false;
    std::unique_ptr<WaveReader> reader_;
    std::unique_ptr<SoundBuffer> buffer_;
    uint32_t size_ = 0;
    uint32_t baseFrequency_ = 0;
    float baseVolume_ = 0.0f;
};
