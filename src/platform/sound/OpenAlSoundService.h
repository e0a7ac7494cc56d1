#pragma once

// The sound output over OpenAL Soft: the default output device with one context, which is made
// the process's current context. Create one service per process and keep it longer than every
// buffer it made. Without a device, or when the device cannot be opened, the service is
// unusable and silent; that is no error.
//
// Each buffer is two sources playing two stereo copies of the sound, one carrying only the left
// channel and one only the right (a mono sound is carried by both), with OpenAL's direct
// channels, so nothing is spatialised: each source's gain is that channel's level, volume times
// pan. The pair is started, stopped and moved together, so the channels stay sample-aligned.

#include "platform/sound/SoundService.h"

#include <memory>

std::unique_ptr<SoundService> createOpenAlSoundService();
