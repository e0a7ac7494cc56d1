/*
 * Plays PCM sounds through OpenAL with separate left and right levels. The service opens the
 * device and context once, and createBuffer checks the format and size before it builds a buffer.
 * The buffer turns its PCM into two stereo copies, one per source, so volume and pan become two
 * source gains and playing speed becomes a pitch. The vector calls start and halt both sources
 * together, and the first source answers for the state of the pair.
 */
#include "platform/sound/OpenAlSoundService.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// The largest buffer a sound may have, as on the system the cues were made for.
constexpr uint32_t MaxBufferBytes = 0x0FFFFFFF;
// The output format the cues are mixed into.
constexpr ALCint OutputRate = 44100;

// Level of an attenuation in hundredths of a decibel; the bottom of the range is silence.
float gainOf(int32_t hundredths)
{
    if (hundredths <= SoundVolumeSilent)
        return 0.0f;
    if (hundredths >= 0)
        return 1.0f;
    // The divisor is 20 for amplitude decibels times 100 for hundredths: -2000 gives 10^-1 = 0.1,
    // and -600 gives about 0.5.
    return std::pow(10.0f, static_cast<float>(hundredths) / 2000.0f);
}

// blockAlign must agree with the other fields, as in 2 * 16 / 8 = 4 for 16-bit stereo. The buffer
// divides by blockAlign and by the rate, so neither may be zero.
bool formatSupported(const SoundFormat& f)
{
    return (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
           f.blockAlign == f.channels * f.bitsPerSample / 8 && f.samplesPerSecond > 0;
}

class OpenAlBuffer final : public SoundBuffer {
public:
    // Failure is reported through ok(), and the have flags tell the destructor what was created
    // before an early return. A partial last frame is dropped: 1001 bytes of 16-bit stereo make
    // 1001 / 4 = 250 frames.
    OpenAlBuffer(const SoundFormat& format, uint32_t size, bool directChannels)
        : format_(format), frames_(size / format.blockAlign), rate_(format.samplesPerSecond)
    {
        // OpenAL holds an error until it is read, so an old one is cleared here or it would count
        // as a failure of alGenBuffers.
        alGetError();
        alGenBuffers(2, buffers_);
        if (alGetError() != AL_NO_ERROR)
            return;
        haveBuffers_ = true;
        alGenSources(2, sources_);
        if (alGetError() != AL_NO_ERROR)
            return;
        haveSources_ = true;
        for (ALuint s : sources_) {
            // Without the extension this attribute is an invalid enum, and the error check further
            // down would reject the buffer.
            if (directChannels)
                alSourcei(s, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        }
        applyGains();
        if (alGetError() != AL_NO_ERROR)
            return;
        ok_ = upload(nullptr);
    }

    ~OpenAlBuffer() override
    {
        // Sources go first, since OpenAL refuses to delete a buffer that is still attached to one.
        if (haveSources_) {
            alSourceStopv(2, sources_);
            alDeleteSources(2, sources_);
        }
        if (haveBuffers_)
            alDeleteBuffers(2, buffers_);
    }

    bool ok() const { return ok_; }

    bool write(const uint8_t* data, uint32_t size) override
    {
        if (data == nullptr || size / format_.blockAlign != frames_)
            return false;
        // The sources must let go of their buffers while the content is replaced; where they
        // were is kept and taken up again at the next start.
        ALint state = sourceState();
        // A second write while stopped keeps the position too, because it begins from what the
        // first one left in resumeAt_.
        ALint offset = resumeAt_;
        if (state == AL_PLAYING || state == AL_PAUSED)
            alGetSourcei(sources_[0], AL_SAMPLE_OFFSET, &offset);
        alSourceStopv(2, sources_);
        bool done = upload(data);
        resumeAt_ = offset;
        if (offset > 0) {
            for (ALuint s : sources_)
                alSourcei(s, AL_SAMPLE_OFFSET, offset);
        }
        // A paused pair ends up stopped with its offset pending, so the next play resumes there.
        if (state == AL_PLAYING)
            start();
        return done;
    }

    bool play(bool loop) override
    {
        // Looping is set before the early return, so a pair already playing takes the new mode
        // without restarting.
        for (ALuint s : sources_)
            alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        if (sourceState() == AL_PLAYING)
            return true; // playing again would start over
        alGetError();
        start();
        return alGetError() == AL_NO_ERROR;
    }

    void stop() override
    {
        if (sourceState() == AL_PLAYING)
            alSourcePausev(2, sources_);
    }

    bool isPlaying() const override { return sourceState() == AL_PLAYING; }

    void rewind() override
    {
        if (sourceState() == AL_PLAYING) {
            // Both sources move while neither plays, or one would run a mix ahead.
            alSourcePausev(2, sources_);
            for (ALuint s : sources_)
                alSourcei(s, AL_SAMPLE_OFFSET, 0);
            alSourcePlayv(2, sources_);
        } else {
            // A pair that is not playing stays silent; clearing resumeAt_ keeps a later write from
            // restoring the old position.
            alSourceRewindv(2, sources_);
            resumeAt_ = 0;
        }
    }

    void setVolume(int32_t hundredths) override
    {
        volume_ = std::clamp(hundredths, SoundVolumeSilent, 0);
        applyGains();
    }

    void setPan(int32_t pan) override
    {
        pan_ = std::clamp(pan, SoundPanLeft, SoundPanRight);
        applyGains();
    }

    // 0 stands for the buffer's own rate.
    void setFrequency(uint32_t samplesPerSecond) override
    {
        rate_ = samplesPerSecond == 0 ? format_.samplesPerSecond : samplesPerSecond;
        // The uploaded samples stay as they are: 11025 asked of a 22050 buffer gives pitch 0.5,
        // half speed.
        float pitch = static_cast<float>(static_cast<double>(rate_) / format_.samplesPerSecond);
        for (ALuint s : sources_)
            alSourcef(s, AL_PITCH, pitch);
    }

    uint32_t frequency() const override { return rate_; }

private:
    ALint sourceState() const
    {
        ALint state = AL_INITIAL;
        alGetSourcei(sources_[0], AL_SOURCE_STATE, &state);
        return state;
    }

    void start()
    {
        alSourcePlayv(2, sources_);
        resumeAt_ = 0;
    }

    // Both gains are recomputed from the stored volume and pan, so the setters may come in either
    // order. Volume -600 with pan 1000 gives left 0.501 * 0.316 = 0.158 and right 0.501.
    void applyGains()
    {
        float level = gainOf(volume_);
        float left = level * gainOf(pan_ > 0 ? -pan_ : 0);
        float right = level * gainOf(pan_ < 0 ? pan_ : 0);
        alSourcef(sources_[0], AL_GAIN, left);
        alSourcef(sources_[1], AL_GAIN, right);
    }

    // Builds the two stereo copies (one with only the left channel, one with only the right)
    // from `data`, or silence when it is null, and hands them to OpenAL.
    bool upload(const uint8_t* data)
    {
        const uint32_t bytesPerSample = format_.bitsPerSample / 8u;
        const uint8_t silence = format_.bitsPerSample == 8 ? 0x80 : 0x00;
        const ALenum alFormat = format_.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
        // Mono data doubles in size here, so the largest result is 2 * MaxBufferBytes = 536870910,
        // which still fits the ALsizei it is cast to.
        const size_t stereoBytes = static_cast<size_t>(frames_) * 2 * bytesPerSample;
        std::vector<uint8_t> copy(stereoBytes);
        for (int side = 0; side < 2; ++side) {
            // Refilled for each side, or the second copy would still carry the left samples.
            std::fill(copy.begin(), copy.end(), silence);
            if (data != nullptr) {
                const uint32_t channel = format_.channels == 2 ? static_cast<uint32_t>(side) : 0;
                for (uint32_t f = 0; f < frames_; ++f) {
                    // For frame 3 of 16-bit mono on side 1, the read offset is 3 * 2 + 0 = 6 and
                    // the write offset (3 * 2 + 1) * 2 = 14.
                    const uint8_t* from = data + static_cast<size_t>(f) * format_.blockAlign + channel * bytesPerSample;
                    uint8_t* to = copy.data() + (static_cast<size_t>(f) * 2 + side) * bytesPerSample;
                    std::copy(from, from + bytesPerSample, to);
                }
            }
            alGetError();
            // A buffer cannot be refilled while a source holds it, and a source gives it up only
            // when neither playing nor paused, so callers stop the pair first.
            alSourcei(sources_[side], AL_BUFFER, 0);
            alBufferData(buffers_[side], alFormat, copy.data(), static_cast<ALsizei>(stereoBytes),
                         static_cast<ALsizei>(format_.samplesPerSecond));
            alSourcei(sources_[side], AL_BUFFER, static_cast<ALint>(buffers_[side]));
            if (alGetError() != AL_NO_ERROR)
                return false;
        }
        return true;
    }

    SoundFormat format_;
    uint32_t frames_;
    uint32_t rate_;
    int32_t volume_ = 0;
    int32_t pan_ = 0;
    // Where a stopped pair starts next: a stopped source takes an offset only for its next
    // start and does not report it back.
    ALint resumeAt_ = 0;
    ALuint buffers_[2] = {};
    ALuint sources_[2] = {}; // left, right
    bool haveBuffers_ = false;
    bool haveSources_ = false;
    bool ok_ = false;
};

class OpenAlSoundService final : public SoundService {
public:
    OpenAlSoundService()
    {
        device_ = alcOpenDevice(nullptr);
        if (device_ == nullptr)
            return;
        std::vector<ALCint> attributes = {ALC_FREQUENCY, OutputRate};
        // Head-related filtering would colour the cues; they are meant for plain stereo.
        if (alcIsExtensionPresent(device_, "ALC_SOFT_HRTF") == ALC_TRUE)
            attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
        attributes.push_back(0);
        context_ = alcCreateContext(device_, attributes.data());
        if (context_ == nullptr || alcMakeContextCurrent(context_) != ALC_TRUE)
            return;
        directChannels_ = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
        usable_ = true;
    }

    ~OpenAlSoundService() override
    {
        if (context_ != nullptr) {
            // A current context cannot be destroyed, and the device can be closed only after its
            // context is gone.
            if (alcGetCurrentContext() == context_)
                alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_ != nullptr)
            alcCloseDevice(device_);
    }

    bool usable() const override { return usable_; }

    std::unique_ptr<SoundBuffer> createBuffer(const SoundFormat& format, uint32_t size) override
    {
        if (!usable_ || !formatSupported(format) || size < format.blockAlign || size > MaxBufferBytes)
            return nullptr;
        auto buffer = std::make_unique<OpenAlBuffer>(format, size, directChannels_);
        if (!buffer->ok())
            return nullptr;
        return buffer;
    }

    void wait(int milliseconds) override
    {
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

private:
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool directChannels_ = false;
    bool usable_ = false;
};

} // namespace

std::unique_ptr<SoundService> createOpenAlSoundService()
{
    return std::make_unique<OpenAlSoundService>();
}
