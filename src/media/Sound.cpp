/*
 * Loads a wave file into a service buffer on demand and turns factors into the service's integer
 * levels. The buffer is created by load() and dropped by unload(), and the volume, pan and
 * frequency setters do nothing while there is none. A play() that starts the sound sets the volume
 * itself, so a level set before it is lost and has to be set again afterwards.
 */
#include "media/Sound.h"

#include "foundation/InstallDir.h"
#include "media/SoundEngine.h"

#include <cmath>
#include <vector>

namespace {

// Long enough for the mixer to take the silent level before the sound is heard.
constexpr int SilentStartMilliseconds = 17;

float limited(float x, float lowest, float highest, float forNaN)
{
    // NaN fails both comparisons below and would otherwise reach the integer casts.
    if (std::isnan(x))
        return forNaN;
    return x < lowest ? lowest : (x > highest ? highest : x);
}

} // namespace

Sound::Sound(SoundEngine& engine, const Text& name, float baseVolume)
    : engine_(engine),
      baseVolume_(limited(baseVolume, 0.0f, 1.0f, 0.0f))
{
    Text file = name;
    file.append(".wav");
    path_ = findDataFile(file, "audio");
    available_ = !path_.isEmpty();
}

Sound::~Sound()
{
    unload();
}

bool Sound::load()
{
    reader_ = std::make_unique<WaveReader>(path_);
    if (!reader_->ok()) {
        reader_.reset();
        return false;
    }
    size_ = reader_->dataSize();
    const WaveFormat& w = reader_->format();
    SoundFormat format;
    format.channels = w.channels;
    format.samplesPerSecond = w.samplesPerSecond;
    format.bitsPerSample = w.bitsPerSample;
    format.blockAlign = w.blockAlign;
    buffer_ = engine_.service().createBuffer(format, size_);
    if (!buffer_ || !fill()) {
        buffer_.reset();
        reader_.reset();
        return false;
    }
    baseFrequency_ = buffer_->frequency();
    buffer_->rewind();
    loaded_ = true;
    return true;
}

bool Sound::fill()
{
    // Bounded by the file's own size: the reader refuses a data chunk longer than the file.
    std::vector<uint8_t> content(size_, 0);
    // A read of 0 bytes is a failure, so a file with an empty data chunk does not load.
    if (!reader_->rewind() || reader_->read(content.data(), size_) == 0)
        return false;
    return buffer_->write(content.data(), size_);
}

bool Sound::play(bool loop)
{
    if (isPlaying())
        return true;
    if (!available_)
        return false;
    if (!loaded_ && !load()) {
        // Later plays stop at the check above without touching the file again, until unload() sets
        // the flag back.
        available_ = false;
        return false;
    }
    buffer_->setVolume(SoundVolumeSilent);
    if (!fill() || !buffer_->play(loop))
        return false;
    engine_.service().wait(SilentStartMilliseconds);
    setVolume(baseVolume_);
    return true;
}

void Sound::stop()
{
    if (buffer_ && buffer_->isPlaying())
        buffer_->stop();
}

bool Sound::isPlaying() const
{
    return buffer_ && buffer_->isPlaying();
}

void Sound::setVolume(float factor)
{
    if (!buffer_)
        return;
    // With master 1, base 0.5 and factor 0.5 the product 0.25 becomes -7500.
    float x = limited(engine_.masterVolume() * baseVolume_ * factor, 0.0f, 1.0f, 0.0f);
    buffer_->setVolume(static_cast<int32_t>(std::trunc(x * 10000.0f - 10000.0f)));
}

void Sound::setPan(float pan)
{
    if (!buffer_)
        return;
    float p = limited(pan, -1.0f, 1.0f, 0.0f);
    buffer_->setPan(static_cast<int32_t>(std::trunc(p * 10000.0f)));
}

void Sound::setFrequency(float factor)
{
    if (!buffer_)
        return;
    // Written as a negation so that NaN is caught too; exactly 10 is still accepted.
    if (!(factor > 0.0f) || factor > 10.0f)
        factor = 1.0f;
    buffer_->setFrequency(static_cast<uint32_t>(std::trunc(static_cast<double>(baseFrequency_) * factor)));
}

void Sound::unload()
{
    reader_.reset();
    buffer_.reset();
    loaded_ = false;
    // A failed load is forgotten here, but a sound whose path was not found stays unavailable.
    available_ = !path_.isEmpty();
}
