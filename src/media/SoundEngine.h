#pragma once

// The sounds of one viewer, played through the process's sound service. A sound is addressed
// by the index addSound gave it; an index the engine never gave is ignored.
//
// While the engine is muted, play and the volume, pan and frequency controls do nothing;
// stopping and asking whether a sound plays work as always. An engine over an unusable service
// is silent: nothing plays and the controls have nothing to act on.

#include "foundation/Text.h"
#include "media/Sound.h"
#include "platform/sound/SoundService.h"

#include <memory>
#include <vector>

class SoundEngine {
public:
    // The service must outlive the engine. The master volume scales every level.
    SoundEngine(SoundService& service, float masterVolume);
    // Every sound is unloaded and destroyed.
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // Appends a sound for "<name>.wav" in the "audio" folder; its index.
    int addSound(const Text& name, float baseVolume);

    // False when the sound did not start and does not play.
    bool play(int index, bool loop);
    void setVolume(int index, float factor);
    void setPan(int index, float pan);
    void setFrequency(int index, float factor);
    void stop(int index);
    void stopAll();
    bool isPlaying(int index) const;
    // Muting stops every sound; unmuting starts none.
    void setMuted(bool flag);

    bool muted() const { return muted_; }
    bool usable() const { return usable_; }
    float masterVolume() const { return masterVolume_; }
    SoundService& service() const { return service_; }
    int soundCount() const { return static_cast<int>(sounds_.size()); }
    // The sound at that index, or null.
    Sound* sound(int index) const;

private:
    // The sound the controls act on: a known index while not muted.
    Sound* controlled(int index) const { return muted_ ? nullptr : sound(index); }

    SoundService& service_;
    bool usable_;
    bool muted_ = false;
    float masterVolume_;
    std::vector<std::unique_ptr<Sound>> sounds_;
};
