// The cues as OpenAL Soft mixes them, caught by its wave-file writer: where they start, how loud
// they are, where the pan puts them, how fast they play and how they loop.

#include "platform/sound/OpenAlSoundService.h"

#include "foundation/InstallDir.h"
#include "media/SoundEngine.h"
#include "media_wave/WaveBytes.h"
#include "platform_sound_openal/CapturedOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr double Rate = 44100.0;
constexpr size_t Npos = std::string::npos;

size_t frames(double seconds) { return static_cast<size_t>(seconds * Rate); }
double gainOf(int hundredths) { return std::pow(10.0, hundredths / 2000.0); }

// One folder per test process, handed to the re-executed copies through the environment.
fs::path scratch()
{
    if (const char* dir = std::getenv("ASTRAVA_SOUND_CAPTURE_DIR"))
        return dir;
    fs::path dir = fs::temp_directory_path() / ("astrava-capture-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("ASTRAVA_SOUND_CAPTURE_DIR", dir.c_str(), 1);
    return dir;
}

// The scenario side, in the fresh process: the service over the configured output and an
// engine over the install folder as it ships.
class Session {
public:
    Session()
    {
        InstallDir = ASTRAVA_SOURCE_DIR "/data";
        service_ = createOpenAlSoundService();
        opened_ = std::chrono::steady_clock::now();
        if (!service_->usable()) {
            std::fputs("OpenAL did not open the wave-file output\n", stderr);
            std::_Exit(3);
        }
        engine_ = std::make_unique<SoundEngine>(*service_, 1.0f);
    }
    SoundEngine& engine() { return *engine_; }
    int cue(const char* name, float baseVolume)
    {
        int i = engine_->addSound(name, baseVolume);
        if (!engine_->sound(i)->available()) {
            std::fprintf(stderr, "cue %s not found\n", name);
            std::_Exit(4);
        }
        return i;
    }
    void play(int cue, bool loop)
    {
        playCalled_ = sinceOpened();
        if (!engine_->play(cue, loop)) {
            std::fputs("the cue did not play\n", stderr);
            std::_Exit(5);
        }
        playReturned_ = sinceOpened();
    }
    // Finds the cue and plays it.
    int start(const char* name, float baseVolume, bool loop)
    {
        int i = cue(name, baseVolume);
        play(i, loop);
        return i;
    }
    static void wait(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
    // Stops the cue and lets the output run on a little, so its end is in the file.
    void stop(int cue)
    {
        engine_->stop(cue);
        wait(50);
    }
    // Closes the output, which completes the file, and ends the process.
    [[noreturn]] void end(const fs::path& notes)
    {
        engine_.reset();
        service_.reset();
        std::ofstream(notes) << playCalled_ << ' ' << playReturned_;
        std::_Exit(0);
    }

private:
    double sinceOpened() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - opened_).count();
    }

    std::unique_ptr<SoundService> service_;
    std::unique_ptr<SoundEngine> engine_;
    std::chrono::steady_clock::time_point opened_;
    double playCalled_ = 0;
    double playReturned_ = 0;
};

// Where a cue is heard in one channel of the output.
struct Heard {
    size_t first = Npos; // first audible frame
    size_t start = 0;    // the frame that holds cue sample 0 (silent under the silent start)
    size_t last = Npos;  // last audible frame
};

// The cue's start is looked for up to 0.2 s before the first audible frame, by the stretch of the
// cue from `from` seconds on.
Heard hear(const std::vector<float>& channel, const std::vector<float>& cue, double from)
{
    Heard h;
    h.first = firstAudible(channel);
    if (h.first == Npos)
        return h;
    h.start = cueStart(channel, cue, h.first > frames(0.2) ? h.first - frames(0.2) : 0, h.first, frames(from));
    h.last = lastAudible(channel);
    return h;
}

struct Capture {
    CapturedOutput output;
    // Seconds from the opening of the output to the last play call and to its return.
    double playCalled = 0;
    double playReturned = 0;
};

class OpenAlCaptureTest : public ::testing::Test {
protected:
    // A fresh process for every capture, not a fork of this one.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    // Only this process gets here; the copies end inside their scenario.
    static void TearDownTestSuite() { fs::remove_all(scratch()); }

    // Runs the scenario in a fresh process that mixes into a file and returns what was mixed.
    Capture capture(const char* name, void (*scenario)(Session&))
    {
        fs::path dir = scratch();
        fs::path file = dir / (std::string(name) + ".wav");
        fs::path config = dir / (std::string(name) + ".conf");
        fs::path notes = dir / (std::string(name) + ".txt");
        std::ofstream(config) << "drivers = wave\n"
                                 "frequency = 44100\n"
                                 "channels = stereo\n"
                                 "sample-type = float32\n"
                                 "period_size = 256\n"
                                 "periods = 4\n"
                                 "hrtf = false\n"
                                 "output-limiter = false\n"
                                 "dither = false\n"
                                 "resampler = linear\n"
                                 "rt-prio = 1\n"
                                 "[wave]\n"
                                 "file = "
                              << file.string() << "\n";
        ::setenv("ALSOFT_CONF", config.c_str(), 1);
        EXPECT_EXIT(
            {
                Session session;
                scenario(session);
                session.end(notes);
            },
            ::testing::ExitedWithCode(0), "");
        Capture c;
        c.output = readCapture(file.string());
        std::ifstream(notes) >> c.playCalled >> c.playReturned;
        return c;
    }
};

} // namespace

TEST_F(OpenAlCaptureTest, SelectCueStartsAtOnceSilentlyThenAtBaseSquaredInBothChannels)
{
    auto scenario = [](Session& s) {
        int select = s.cue("select", 0.95f);
        s.wait(100);
        s.play(select, false);
        s.wait(300);
    };
    std::vector<float> cue = cueSamples("select");
    // A mixer thread that is held up catches up with whatever level is set by then, and can so
    // swallow the silent start; that is the machine, not the engine, so it gets three tries.
    Capture c;
    Heard h;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        c = capture(("onset-" + std::to_string(attempt)).c_str(), scenario);
        h = hear(c.output.left, cue, 0.03);
        if (h.first != Npos && h.first - h.start > frames(0.005))
            break;
    }
    const CapturedOutput& o = c.output;
    ASSERT_GT(o.frames(), frames(0.3));
    ASSERT_NE(h.first, Npos) << "the cue was heard";
    const size_t audible = h.first;
    const size_t start = h.start;

    // Nothing before the cue, and it starts while it is played: the mixer runs in real time, a
    // block of 256 samples at a time, and may fall a little behind under load.
    EXPECT_EQ(firstAudible(o.right), audible) << "both channels start together";
    EXPECT_GT(start / Rate, c.playCalled - 0.05);
    EXPECT_LT(start / Rate, c.playReturned + 0.05);
    // Its first moments are silent: the level comes only after the pause.
    double silentStart = (audible - start) / Rate;
    EXPECT_GT(silentStart, 0.005);
    EXPECT_LT(silentStart, 0.15);
    // Then the cue itself, unpanned, at -975 hundredths of a decibel (0.95 * 0.95).
    size_t from = audible - start + frames(0.01);
    EXPECT_NEAR(fittedGain(o.left, cue, start, from, cue.size()), gainOf(-975), 0.003);
    EXPECT_NEAR(fittedGain(o.right, cue, start, from, cue.size()), gainOf(-975), 0.003);
    double worst = 0;
    for (size_t k = from; k < cue.size(); ++k)
        worst = std::max(worst, std::fabs(o.left[start + k] - gainOf(-975) * cue[k]));
    EXPECT_LT(worst, 1e-3) << "the samples are the cue's";
    EXPECT_LE(h.last, start + cue.size()) << "a single play, not a loop";
}

TEST_F(OpenAlCaptureTest, VolumeStepsAreTheirRatioInDecibels)
{
    Capture c = capture("volume", [](Session& s) {
        int hyper = s.start("hyper", 1.0f, true);
        s.wait(250);
        s.engine().setVolume(hyper, 0.9f); // -1000: a tenth of the power
        s.wait(250);
        s.stop(hyper);
    });
    const CapturedOutput& o = c.output;
    std::vector<float> cue = cueSamples("hyper");
    Heard h = hear(o.left, cue, 0.1);
    ASSERT_NE(h.first, Npos);
    ASSERT_GT(h.last, h.first + frames(0.45));
    const size_t start = h.start;
    // A stretch at the full level right after the start, one at the lower level before the stop.
    double loud = fittedGain(o.left, cue, start, h.first - start + frames(0.02), h.first - start + frames(0.15));
    double soft = fittedGain(o.left, cue, start, h.last - start - frames(0.15), h.last - start - frames(0.02));
    EXPECT_NEAR(loud, 1.0, 0.01);
    EXPECT_NEAR(soft, gainOf(-1000), 0.005);
    EXPECT_NEAR(20 * std::log10(soft / loud), -10.0, 0.1) << "decibels between the two levels";
}

TEST_F(OpenAlCaptureTest, PanAttenuatesOnlyTheFarChannelAndAHardPanSilencesIt)
{
    Capture c = capture("pan", [](Session& s) {
        int hyper = s.start("hyper", 1.0f, true);
        s.engine().setPan(hyper, -0.2f); // -2000: towards the left, the right channel at a tenth
        s.wait(250);
        s.engine().setPan(hyper, 1.0f); // all right, the left channel silent
        s.wait(250);
        s.stop(hyper);
    });
    const CapturedOutput& o = c.output;
    std::vector<float> cue = cueSamples("hyper");
    Heard h = hear(o.left, cue, 0.1);
    ASSERT_NE(h.first, Npos);
    const size_t start = h.start;
    const size_t end = lastAudible(o.right);
    ASSERT_GT(end, h.first + frames(0.45));

    // The pan comes just after the play returns; well after that, up to the hard pan.
    size_t a = h.first - start + frames(0.05);
    size_t b = h.first - start + frames(0.2);
    EXPECT_NEAR(fittedGain(o.left, cue, start, a, b), 1.0, 0.01) << "near channel at full level";
    EXPECT_NEAR(fittedGain(o.right, cue, start, a, b), gainOf(-2000), 0.002) << "far channel";

    size_t hardFrom = start + (end - start - frames(0.15));
    size_t hardTo = end - frames(0.02);
    EXPECT_NEAR(fittedGain(o.right, cue, start, hardFrom - start, hardTo - start), 1.0, 0.01);
    float leftPeak = 0;
    for (size_t i = hardFrom; i < hardTo; ++i)
        leftPeak = std::max(leftPeak, std::fabs(o.left[i]));
    EXPECT_EQ(leftPeak, 0.0f) << "the left channel is silent under a hard right pan";
}

TEST_F(OpenAlCaptureTest, FrequencyFactorChangesThePitch)
{
    Capture c = capture("pitch", [](Session& s) {
        int engineCue = s.start("engine", 0.9f, true);
        s.wait(250);
        s.engine().setFrequency(engineCue, 0.5f);
        s.wait(300);
        s.stop(engineCue);
    });
    const CapturedOutput& o = c.output;
    std::vector<float> cue = cueSamples("engine");
    size_t audible = firstAudible(o.left);
    size_t end = lastAudible(o.left);
    ASSERT_NE(audible, Npos);
    ASSERT_GT(end, audible + frames(0.5));
    const size_t length = 2048;
    size_t before = audible + frames(0.05);
    size_t after = end - frames(0.05) - length;
    double normalBefore = bestMatch(o.left, before, length, cue, 1.0).score;
    double halfAfter = bestMatch(o.left, after, length, cue, 0.5).score;
    double normalAfter = bestMatch(o.left, after, length, cue, 1.0).score;
    EXPECT_GT(normalBefore, 0.999) << "at its own rate first";
    EXPECT_GT(halfAfter, 0.999) << "then at half the rate";
    EXPECT_LT(normalAfter, 0.95) << "and no longer at its own rate";
}

TEST_F(OpenAlCaptureTest, ALoopJoinsWithoutAGap)
{
    Capture c = capture("loop", [](Session& s) {
        int select = s.start("select", 1.0f, true);
        s.wait(600);
        s.stop(select);
    });
    const CapturedOutput& o = c.output;
    std::vector<float> cue = cueSamples("select");
    Heard h = hear(o.left, cue, 0.03);
    ASSERT_NE(h.first, Npos);
    const size_t start = h.start;
    ASSERT_GT(h.last, start + 3 * cue.size()) << "at least three rounds";
    // Every sample from the first audible one to shortly before the stop is the cue's, round after
    // round: no gap and no slip at any seam.
    size_t from = h.first - start + frames(0.015); // past the fade to the new level
    size_t to = h.last - start - frames(0.02);
    double worst = 0;
    size_t worstAt = 0;
    for (size_t k = from; k < to; ++k) {
        double e = std::fabs(o.left[start + k] - cue[k % cue.size()]);
        if (e > worst) {
            worst = e;
            worstAt = k;
        }
    }
    EXPECT_LT(worst, 1e-4) << "cue sample " << worstAt % cue.size() << " of round " << worstAt / cue.size();
    EXPECT_EQ(o.left, o.right);
}

namespace {

// In the fresh process: exit status 0 when nothing could be played and nothing went wrong.
[[noreturn]] void playWithoutDevice()
{
    std::unique_ptr<SoundService> service = createOpenAlSoundService();
    SoundFormat mono;
    mono.channels = 1;
    mono.samplesPerSecond = 44100;
    mono.bitsPerSample = 16;
    mono.blockAlign = 2;
    bool silent = !service->usable() && service->createBuffer(mono, 4410) == nullptr;
    InstallDir = ASTRAVA_SOURCE_DIR "/data";
    SoundEngine engine(*service, 1.0f);
    int select = engine.addSound("select", 0.95f);
    bool played = engine.play(select, false);
    engine.setVolume(select, 1.0f);
    engine.setPan(select, 1.0f);
    engine.setFrequency(select, 2.0f);
    std::_Exit(silent && !played && !engine.isPlaying(select) ? 0 : 1);
}

} // namespace

TEST_F(OpenAlCaptureTest, WithoutAnOutputDeviceTheServiceIsSilentlyUnusable)
{
    fs::path config = scratch() / "nodevice.conf";
    std::ofstream(config) << "drivers = nosuchoutput\n";
    ::setenv("ALSOFT_CONF", config.c_str(), 1);
    EXPECT_EXIT(playWithoutDevice(), ::testing::ExitedWithCode(0), "");
}

TEST_F(OpenAlCaptureTest, StoppedCueGoesOnWhereItStopped)
{
    Capture c = capture("resume", [](Session& s) {
        int hyper = s.start("hyper", 1.0f, false);
        s.wait(250);
        s.engine().stop(hyper);
        s.wait(150);
        s.play(hyper, false); // refilled from the file, and on from the same place
        s.wait(250);
        s.stop(hyper);
    });
    const CapturedOutput& o = c.output;
    std::vector<float> cue = cueSamples("hyper");
    Heard h = hear(o.left, cue, 0.1);
    ASSERT_NE(h.first, Npos);
    // The end of the first part: the first stretch of 50 ms silence after the start.
    size_t stopped = h.first;
    while (stopped < o.frames() && firstAudible(o.left, stopped) < stopped + frames(0.05))
        stopped = firstAudible(o.left, stopped) + 1;
    size_t resumed = firstAudible(o.left, stopped);
    ASSERT_NE(resumed, Npos) << "played again";
    ASSERT_GT(resumed, stopped + frames(0.1)) << "silent while stopped";
    size_t position = stopped - h.start; // cue samples heard before the stop

    CueMatch m = bestMatch(o.left, resumed + frames(0.02), 2048, cue, 1.0, position + frames(0.5));
    EXPECT_GT(m.score, 0.999);
    double ahead = (static_cast<double>(m.offset) - static_cast<double>(position)) / Rate;
    // What lies between is the silent start of the second play and the 20 ms skipped here.
    EXPECT_GT(ahead, 0.02) << "seconds of the cue between the stop and what is heard next";
    EXPECT_LT(ahead, 0.02 + 0.15);
}

namespace {

constexpr double Pi = 3.14159265358979323846;

// A sweep over `seconds` from `fromHertz` to `toHertz` at `amplitude` (of full scale), as the
// samples a 16-bit or an 8-bit file holds, read back as -1..1. A sweep, not a steady tone, so that
// it is found in the output at one place only.
std::vector<float> sweep(double fromHertz, double toHertz, double amplitude, double seconds, int bits)
{
    std::vector<float> t(frames(seconds));
    for (size_t i = 0; i < t.size(); ++i) {
        double x = static_cast<double>(i) / Rate;
        double v = amplitude * std::sin(2 * Pi * (fromHertz * x + (toHertz - fromHertz) * x * x / (2 * seconds)));
        t[i] = bits == 16 ? static_cast<float>(std::lround(v * 32767) / 32768.0)
                          : static_cast<float>(std::lround(v * 127) / 128.0);
    }
    return t;
}

std::string sample16(float v)
{
    return wavebytes::le16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32768.0))));
}

// Files the shipped cues do not cover, in the "Audio" folder of an install folder of their own.
const std::vector<float> StereoLeft = sweep(200, 2000, 0.5, 0.3, 16);
const std::vector<float> StereoRight = sweep(1500, 300, 0.25, 0.3, 16);
const std::vector<float> EightBit = sweep(300, 900, 0.75, 0.3, 8);

fs::path writeOtherFormats()
{
    using namespace wavebytes;
    fs::path root = scratch() / "install";
    fs::create_directories(root / "Audio");
    std::string stereo;
    for (size_t i = 0; i < StereoLeft.size(); ++i)
        stereo += sample16(StereoLeft[i]) + sample16(StereoRight[i]);
    std::ofstream(root / "Audio/zwei.wav", std::ios::binary)
        << riff(fmtChunk(1, 2, 44100, 16) + chunk("data", stereo));
    std::string eight;
    for (float v : EightBit)
        eight += static_cast<char>(std::lround(v * 128.0) + 128);
    std::ofstream(root / "Audio/acht.wav", std::ios::binary) << riff(fmtChunk(1, 1, 44100, 8) + chunk("data", eight));
    return root;
}

void playFromOtherFolder(Session& s, const char* cue)
{
    InstallDir = Text((scratch() / "install").c_str());
    int i = s.cue(cue, 1.0f);
    s.play(i, false);
    s.wait(400);
}

} // namespace

TEST_F(OpenAlCaptureTest, StereoFilesKeepTheirChannelsApart)
{
    writeOtherFormats();
    Capture c = capture("stereo", [](Session& s) { playFromOtherFolder(s, "zwei"); });
    const CapturedOutput& o = c.output;
    Heard l = hear(o.left, StereoLeft, 0.03);
    ASSERT_NE(l.first, Npos);
    size_t from = l.first - l.start + frames(0.01);
    size_t to = StereoLeft.size();
    EXPECT_NEAR(fittedGain(o.left, StereoLeft, l.start, from, to), 1.0, 0.001);
    EXPECT_NEAR(fittedGain(o.right, StereoRight, l.start, from, to), 1.0, 0.001);
    // Sample for sample each channel's own, so nothing of the other.
    double worstLeft = 0;
    double worstRight = 0;
    for (size_t k = from; k < to; ++k) {
        worstLeft = std::max(worstLeft, std::fabs(static_cast<double>(o.left[l.start + k]) - StereoLeft[k]));
        worstRight = std::max(worstRight, std::fabs(static_cast<double>(o.right[l.start + k]) - StereoRight[k]));
    }
    EXPECT_LT(worstLeft, 1e-3);
    EXPECT_LT(worstRight, 1e-3);
    EXPECT_LE(lastAudible(o.left), l.start + StereoLeft.size());
}

TEST_F(OpenAlCaptureTest, EightBitFilesPlayAroundSilence)
{
    writeOtherFormats();
    Capture c = capture("eightbit", [](Session& s) { playFromOtherFolder(s, "acht"); });
    const CapturedOutput& o = c.output;
    Heard h = hear(o.left, EightBit, 0.03);
    ASSERT_NE(h.first, Npos);
    size_t from = h.first - h.start + frames(0.01);
    for (const std::vector<float>* channel : {&o.left, &o.right}) {
        EXPECT_NEAR(fittedGain(*channel, EightBit, h.start, from, EightBit.size()), 1.0, 0.001);
        double worst = 0;
        double sum = 0;
        for (size_t k = from; k < EightBit.size(); ++k) {
            worst = std::max(worst, std::fabs(static_cast<double>((*channel)[h.start + k]) - EightBit[k]));
            sum += (*channel)[h.start + k];
        }
        EXPECT_LT(worst, 1e-3) << "the file's samples";
        EXPECT_NEAR(sum / static_cast<double>(EightBit.size() - from), 0.0, 0.01) << "no offset from the middle value";
    }
    EXPECT_EQ(lastAudible(o.left), lastAudible(o.right));
    EXPECT_LE(lastAudible(o.right), h.start + EightBit.size()) << "silence after the end";
}
