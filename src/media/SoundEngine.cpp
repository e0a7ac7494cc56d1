/*
 * Keeps the sounds in the order they were added and passes calls on by index; none is removed
 * before the engine goes, so an index stays valid.
 */
#include "media/SoundEngine.h"

SoundEngine::SoundEngine(SoundService& service, float masterVolume)
    : service_(service), usable_(service.usable()), masterVolume_(masterVolume)
{
}

SoundEngine::~SoundEngine()
{
    for (std::unique_ptr<Sound>& s : sounds_)
        s->unload();
    sounds_.clear();
}

int SoundEngine::addSound(const Text& name, float baseVolume)
{
    // The sound keeps a reference to this engine for the service and the master volume, so it must
    // not be used after the engine is gone.
    sounds_.push_back(std::make_unique<Sound>(*this, name, baseVolume));
    return static_cast<int>(sounds_.size()) - 1;
}

Sound* SoundEngine::sound(int index) const
{
    if (index < 0 || index >= static_cast<int>(sounds_.size()))
        return nullptr;
    return sounds_[static_cast<size_t>(index)].get();
}

bool SoundEngine::play(int index, bool loop)
{
    // Without a usable output the files are not even read.
    Sound* s = controlled(index);
    return usable_ && s != nullptr && s->play(loop);
}

void SoundEngine::setVolume(int index, float factor)
{
    if (Sound* s = controlled(index))
        s->setVolume(factor);
}

void SoundEngine::setPan(int index, float pan)
{
    if (Sound* s = controlled(index))
        s->setPan(pan);
}

void SoundEngine::setFrequency(int index, float factor)
{
    if (Sound* s = controlled(index))
        s->setFrequency(factor);
}

void SoundEngine::stop(int index)
{
    // Goes through sound() and not controlled(), so it works while muted.
    if (Sound* s = sound(index))
        s->stop();
}

void SoundEngine::stopAll()
{
    for (std::unique_ptr<Sound>& s : sounds_)
        s->stop();
}

bool SoundEngine::isPlaying(int index) const
{
    Sound* s = sound(index);
    return s != nullptr && s->isPlaying();
}

void SoundEngine::setMuted(bool flag)
{
    // stopAll() walks the list directly, so the flag set before it does not get in the way.
    muted_ = flag;
    if (flag)
        stopAll();
}
