/*
 * Drives the sound engine against a fake sound service that records each call and keeps the state
 * of each buffer, so the tests check exactly what would reach the output. A test adds a cue by
 * file name, gets an index back and uses it for play, volume, pan and frequency. The first play
 * loads the file into a buffer, and later plays reuse that buffer but read the file again. Cues
 * come from a scratch install folder named by the global InstallDir, which has to be set before a
 * sound is added because the file is looked up at that point.
 */
#include "media/SoundEngine.h"

#include "foundation/InstallDir.h"
#include "media_wave/WaveBytes.h"
#include "platform/sound/FakeSoundService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using K = FakeSoundCallKind;

namespace {

// NaN fails every ordered comparison, so a plain pair of limit checks can let it through. Infinity
// has to end up at a limit or be refused. Both are fed to the setters below.
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

std::string fileBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An install folder with the shipped cues in "Audio" and a few broken sound files beside them.
class SoundEngineTest : public ::testing::Test {
protected:
    // Builds the folder before InstallDir is pointed at it. The shipped cues are copied and not
    // used in place, because one test cuts a cue short and writes it back.
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("astrava-sound-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Audio");
        for (const char* cue : {"display", "select", "move", "engine", "hyper"})
            fs::copy_file(fs::path(ASTRAVA_SOURCE_DIR) / "data/Audio" / (std::string(cue) + ".wav"),
                          root / "Audio" / (std::string(cue) + ".wav"));
        using namespace wavebytes;
        const std::string data = samples(4000);
        // This file and the next are well-formed but not plain PCM: their format tags are 3 and 2,
        // where PCM has 1.
        write("float", riff(fmtChunk(3, 1, 44100, 32) + chunk("data", data)));
        write("adpcm", riff(fmtChunk(2, 1, 44100, 4) + chunk("data", data)));
        // The header still promises the full data chunk, but the file ends after 3000 bytes.
        write("truncated", riff(fmtChunk(1, 1, 44100, 16) + chunk("data", data)).substr(0, 3000));
        write("noise", samples(5000));
        write("empty", "");
        // A valid PCM header with a data chunk of no bytes, so it is the missing content and not
        // the format that makes it unusable.
        write("silent", riff(fmtChunk(1, 1, 44100, 16) + chunk("data", "")));
        saved = InstallDir;
        InstallDir = Text(root.string().c_str());
    }
    void TearDown() override
    {
        InstallDir = saved;
        fs::remove_all(root);
    }

    // Replaces an existing cue of that name. The stream is a temporary that closes at the end of
    // the statement, so the bytes are in the file when this returns.
    void write(const char* cue, const std::string& bytes)
    {
        std::ofstream(root / "Audio" / (std::string(cue) + ".wav"), std::ios::binary) << bytes;
    }
    fs::path cuePath(const char* cue) const { return root / "Audio" / (std::string(cue) + ".wav"); }

    // The calls from the n-th on.
    std::vector<FakeSoundCall> callsFrom(size_t n) const
    {
        // The limit on n keeps the range valid if fewer calls were recorded. The result is a copy,
        // so calls made later do not change it.
        return {service.calls.begin() + static_cast<std::ptrdiff_t>(std::min(n, service.calls.size())),
                service.calls.end()};
    }
    int32_t lastVolume() const { return static_cast<int32_t>(service.callsOf(K::Volume).back().value); }

    fs::path root;
    Text saved;
    // A test's engine is a local variable and is destroyed before this member, so the buffers can
    // still be examined after the engine has gone.
    FakeSoundService service;
};

} // namespace

TEST_F(SoundEngineTest, ACueStartsSilentAndRisesToMasterTimesBaseSquaredAfter17Milliseconds)
{
    SoundEngine engine(service, 1.0f);
    int select = engine.addSound("select", 0.95f);
    ASSERT_TRUE(engine.play(select, false));

    ASSERT_EQ(service.buffers.size(), 1u);
    const FakeSoundBufferState& b = service.buffers[0];
    EXPECT_EQ(b.format.channels, 1);
    EXPECT_EQ(b.format.samplesPerSecond, 44100u);
    EXPECT_EQ(b.format.bitsPerSample, 16);
    EXPECT_EQ(b.format.blockAlign, 2);
    std::string file = fileBytes(cuePath("select"));
    // The sample data of this cue starts at byte 44, after the RIFF, format and data headers.
    EXPECT_EQ(b.size, file.size() - 44);
    EXPECT_EQ(std::string(b.content.begin(), b.content.end()), file.substr(44)) << "the data chunk, byte for byte";
    EXPECT_TRUE(b.playing);
    EXPECT_FALSE(b.looping);

    // From the silent start on: silence, fresh content, start, the pause, then 0.95 * 0.95.
    std::vector<FakeSoundCall> calls = service.calls;
    // Loading makes calls of its own first, so the comparison begins at the first call that sets
    // silence.
    auto silent = std::find(calls.begin(), calls.end(), FakeSoundCall{K::Volume, 0, -10000});
    ASSERT_NE(silent, calls.end());
    std::vector<FakeSoundCall> start(silent, calls.end());
    // The wait belongs to no buffer, hence -1. The final level is (1.0 * 0.95 * 0.95 - 1) * 10000
    // = -975: play uses the base volume as the factor too. Raising the level before the wait would
    // break the silent start.
    std::vector<FakeSoundCall> expected = {
        {K::Volume, 0, -10000}, {K::Write, 0, b.size}, {K::Play, 0, 0}, {K::Wait, -1, 17}, {K::Volume, 0, -975}};
    EXPECT_EQ(start, expected);
    EXPECT_EQ(b.rewinds, 1) << "the load put the position at the start";
}

// The level is (master * base * factor - 1) * 10000, cut toward zero and held within -10000 to 0.
// So 0.33333 gives -6666.7 and becomes -6666.
TEST_F(SoundEngineTest, VolumeIsLinearInHundredthsOfADecibelAndLimitedToTheRange)
{
    struct Case {
        float master;
        float base;
        float factor;
        int32_t expected;
    };
    // The order of limiting shows in two rows. Master 2.0 is not cut first: 2.0 * 0.9 * 0.5 = 0.9
    // gives -1000. Base 1.5 is cut to 1 first, so a factor of 0.5 gives -5000 and not -2500.
    const Case cases[] = {
        {1.0f, 0.9f, 0.5f, -5500},  {1.0f, 1.0f, 1.0f, 0},      {1.0f, 1.0f, 0.0f, -10000},
        {1.0f, 0.95f, 1.0f, -500},  {0.5f, 1.0f, 1.0f, -5000},  {2.0f, 0.9f, 0.5f, -1000},
        {1.0f, 1.0f, 2.0f, 0},      {1.0f, 1.0f, -1.0f, -10000}, {1.0f, 1.0f, NaN, -10000},
        {1.0f, 1.0f, Inf, 0},       {1.0f, 1.0f, 0.33333f, -6666},
        // The base volume is limited when the sound is made: negative and NaN are 0, above 1 is 1.
        {1.0f, -0.5f, 1.0f, -10000}, {1.0f, NaN, 1.0f, -10000}, {1.0f, 1.5f, 0.5f, -5000},
        {NaN, 1.0f, 1.0f, -10000},
    };
    for (const Case& c : cases) {
        FakeSoundService fake;
        SoundEngine engine(fake, c.master);
        int i = engine.addSound("display", c.base);
        // The sound has to be loaded before a level can reach its buffer. The play sets a level
        // itself, so the check looks at the last volume call.
        ASSERT_TRUE(engine.play(i, true));
        engine.setVolume(i, c.factor);
        EXPECT_EQ(fake.callsOf(K::Volume).back().value, c.expected)
            << "master " << c.master << " base " << c.base << " factor " << c.factor;
    }
}

TEST_F(SoundEngineTest, PanIsLimitedToBothEnds)
{
    struct Case {
        float pan;
        int32_t expected;
    };
    // Pan is scaled by 10000 and its fraction dropped, so -0.00005 becomes 0. NaN goes to the
    // centre, while infinity goes to the end like any value that is too large.
    const Case cases[] = {{0.0f, 0},      {0.5f, 5000},   {-0.25f, -2500}, {1.0f, 10000}, {2.0f, 10000},
                          {-3.0f, -10000}, {NaN, 0},       {Inf, 10000},    {0.33333f, 3333}, {-0.00005f, 0}};
    SoundEngine engine(service, 1.0f);
    int hyper = engine.addSound("hyper", 1.0f);
    ASSERT_TRUE(engine.play(hyper, true));
    for (const Case& c : cases) {
        engine.setPan(hyper, c.pan);
        EXPECT_EQ(service.callsOf(K::Pan).back().value, c.expected) << "pan " << c.pan;
        EXPECT_EQ(service.buffers[0].pan, c.expected);
    }
}

// Unlike volume and pan, a factor out of range is not moved to the nearest limit but replaced by
// 1: 10.0 still gives 441000, while 11.0 falls back to 44100.
TEST_F(SoundEngineTest, FrequencyIsAFactorOfTheFileRateAndOutOfRangeFactorsCountAsOne)
{
    struct Case {
        float factor;
        uint32_t expected;
    };
    // Fractions of a hertz are dropped: 1.49831 * 44100 = 66075.47 is set as 66075, and 0.0001
    // gives 4.
    const Case cases[] = {{0.5f, 22050},   {1.0f, 44100},  {0.7937f, 35002}, {1.49831f, 66075}, {1.782f, 78586},
                          {10.0f, 441000}, {0.0f, 44100},  {11.0f, 44100},   {-1.0f, 44100},    {NaN, 44100},
                          {Inf, 44100},    {0.0001f, 4}};
    SoundEngine engine(service, 1.0f);
    int move = engine.addSound("move", 0.9f);
    ASSERT_TRUE(engine.play(move, true));
    EXPECT_EQ(engine.sound(move)->baseFrequency(), 44100u);
    for (const Case& c : cases) {
        engine.setFrequency(move, 0.25f); // something else first, so every case is seen to set its own
        engine.setFrequency(move, c.factor);
        EXPECT_EQ(service.callsOf(K::Frequency).back().value, c.expected) << "factor " << c.factor;
        // Compared with the whole-number rate and not with the factor asked for, since the dropped
        // fraction would exceed this tolerance.
        EXPECT_NEAR(service.buffers[0].frequencyFactor(), c.expected / 44100.0, 1e-9);
    }
}

TEST_F(SoundEngineTest, MutedEnginePlaysNothingAndUnmutingRestartsNothing)
{
    SoundEngine engine(service, 1.0f);
    int hyper = engine.addSound("hyper", 1.0f);
    int select = engine.addSound("select", 0.95f);
    ASSERT_TRUE(engine.play(hyper, true));
    ASSERT_TRUE(engine.isPlaying(hyper));

    engine.setMuted(true);
    EXPECT_TRUE(engine.muted());
    EXPECT_FALSE(engine.isPlaying(hyper)) << "muting stops every sound";
    // Counted after muting, because stopping the sounds makes calls too. The same mark serves
    // after unmuting, so the empty list there covers the whole muted time.
    size_t before = service.calls.size();
    EXPECT_FALSE(engine.play(select, false));
    EXPECT_FALSE(engine.play(hyper, true));
    engine.setVolume(hyper, 0.5f);
    engine.setPan(hyper, 0.5f);
    engine.setFrequency(hyper, 0.5f);
    EXPECT_EQ(callsFrom(before), std::vector<FakeSoundCall>{}) << "nothing reaches the output while muted";
    EXPECT_EQ(service.buffers.size(), 1u) << "the muted play loaded nothing";

    engine.setMuted(false);
    EXPECT_FALSE(engine.isPlaying(hyper));
    EXPECT_EQ(callsFrom(before), std::vector<FakeSoundCall>{});
    // The cue refused while muted was not marked unavailable and now loads normally.
    EXPECT_TRUE(engine.play(select, false));
    EXPECT_TRUE(engine.isPlaying(select));
}

// Muting is a rule of the engine, not of the single sound: sound() gives direct access that goes
// round it. Stopping and asking must therefore look at the real state instead of assuming silence.
TEST_F(SoundEngineTest, StopAndIsPlayingWorkWhileMuted)
{
    SoundEngine engine(service, 1.0f);
    int engineCue = engine.addSound("engine", 0.9f);
    ASSERT_TRUE(engine.play(engineCue, true));
    engine.setMuted(true);
    EXPECT_FALSE(engine.isPlaying(engineCue));
    // The sound itself plays while the engine is muted; the engine still sees and stops it.
    ASSERT_TRUE(engine.sound(engineCue)->play(true));
    EXPECT_TRUE(engine.isPlaying(engineCue));
    engine.stop(engineCue);
    EXPECT_FALSE(engine.isPlaying(engineCue));
    ASSERT_TRUE(engine.sound(engineCue)->play(true));
    engine.stopAll();
    EXPECT_FALSE(engine.isPlaying(engineCue));
}

TEST_F(SoundEngineTest, APlayingSoundIsNotRestarted)
{
    SoundEngine engine(service, 1.0f);
    int move = engine.addSound("move", 0.9f);
    ASSERT_TRUE(engine.play(move, true));
    engine.setVolume(move, 0.3f);
    size_t before = service.calls.size();
    // The play reports success because the cue is already sounding. Its loop argument is ignored
    // as well, so the buffer keeps looping although this call asks for a single pass.
    EXPECT_TRUE(engine.play(move, false));
    EXPECT_EQ(callsFrom(before), std::vector<FakeSoundCall>{}) << "no refill, no silent start, no new level";
    EXPECT_EQ(service.buffers[0].starts, 1);
    EXPECT_TRUE(service.buffers[0].looping);
}

// The first play writes twice, once while loading and once before the start. The second play adds
// the third write.
TEST_F(SoundEngineTest, EveryPlayRefillsFromTheFileAndStopKeepsThePosition)
{
    SoundEngine engine(service, 1.0f);
    int select = engine.addSound("select", 0.95f);
    ASSERT_TRUE(engine.play(select, false));
    // Lets the fake reach the end of the sound. Without it the next play would find the cue still
    // sounding and return early.
    service.finish(0);
    EXPECT_FALSE(engine.isPlaying(select));
    ASSERT_TRUE(engine.play(select, false));
    EXPECT_EQ(service.buffers[0].writes, 3) << "filled at the load and at each of the two plays";
    EXPECT_EQ(service.buffers.size(), 1u) << "loaded once";

    engine.stop(select);
    EXPECT_FALSE(engine.isPlaying(select));
    ASSERT_TRUE(engine.play(select, true));
    EXPECT_EQ(service.buffers[0].rewinds, 1) << "only the load rewinds; a play goes on where the sound stopped";
    EXPECT_EQ(service.buffers[0].starts, 3);
}

// A failed read while loading makes a sound unavailable for good, but a failure on a later refill
// costs only that play. The loaded buffer stays, so the cue works again once its file does.
TEST_F(SoundEngineTest, AFileThatCannotBeReadAgainFailsThatPlayOnly)
{
    SoundEngine engine(service, 1.0f);
    int display = engine.addSound("display", 1.0f);
    ASSERT_TRUE(engine.play(display, false));
    service.finish(0);
    // Kept before the file is cut, as it is needed to restore the cue.
    std::string file = fileBytes(cuePath("display"));
    fs::resize_file(cuePath("display"), 1000);
    EXPECT_FALSE(engine.play(display, false));
    EXPECT_FALSE(engine.isPlaying(display));
    write("display", file);
    EXPECT_TRUE(engine.play(display, false)) << "the sound stayed available";
}

TEST_F(SoundEngineTest, BrokenOrMissingFilesMakeOnlyTheirSoundUnavailable)
{
    for (const char* cue : {"float", "adpcm", "truncated", "noise", "empty", "silent", "nonexistent"}) {
        // A service of its own for each cue keeps buffers and calls of earlier rounds out of the
        // counts.
        FakeSoundService fake;
        SoundEngine engine(fake, 1.0f);
        int bad = engine.addSound(cue, 1.0f);
        int good = engine.addSound("select", 0.95f);
        EXPECT_FALSE(engine.play(bad, false)) << cue;
        EXPECT_FALSE(engine.sound(bad)->available()) << cue;
        EXPECT_FALSE(engine.play(bad, true)) << cue << ": never played, also not later";
        EXPECT_FALSE(engine.isPlaying(bad)) << cue;
        // Once a sound is unavailable its setters and stop must make no calls, as there is no
        // buffer left to receive them.
        size_t before = fake.calls.size();
        engine.setVolume(bad, 1.0f);
        engine.setPan(bad, 1.0f);
        engine.setFrequency(bad, 2.0f);
        engine.stop(bad);
        EXPECT_EQ(fake.calls.size(), before) << cue;
        // Checked before the good cue is played, so any buffer found here belongs to the broken
        // one. The loop also passes when the file was refused before a buffer was made.
        for (const FakeSoundBufferState& b : fake.buffers)
            EXPECT_TRUE(b.destroyed) << cue << ": a buffer made for it is gone again";
        EXPECT_TRUE(engine.play(good, false)) << cue << ": the other sounds play";
    }
}

// No play is needed here: a cue without a file is known as unavailable as soon as it is added, and
// its path stays empty.
TEST_F(SoundEngineTest, MissingFileIsUnavailableFromTheStart)
{
    SoundEngine engine(service, 1.0f);
    int i = engine.addSound("nonexistent", 1.0f);
    EXPECT_FALSE(engine.sound(i)->available());
    EXPECT_TRUE(engine.sound(i)->path().isEmpty());
    int j = engine.addSound("SELECT", 1.0f);
    EXPECT_TRUE(engine.sound(j)->available()) << "file names are found without regard to case";
}

TEST_F(SoundEngineTest, ABufferThatCannotBeMadeMakesTheSoundUnavailable)
{
    SoundEngine engine(service, 1.0f);
    int move = engine.addSound("move", 0.9f);
    service.failCreate = true;
    EXPECT_FALSE(engine.play(move, true));
    // The service works again, yet the second play still fails, since one failed load is final for
    // that sound.
    service.failCreate = false;
    EXPECT_FALSE(engine.play(move, true));
    EXPECT_TRUE(service.buffers.empty());

    int hyper = engine.addSound("hyper", 1.0f);
    service.failWrite = true;
    EXPECT_FALSE(engine.play(hyper, true));
    service.failWrite = false;
    EXPECT_FALSE(engine.play(hyper, true));
    // The first cue never got a buffer, so the only one is that of the second cue. It was made
    // before its write failed and has to be given back.
    ASSERT_EQ(service.buffers.size(), 1u);
    EXPECT_TRUE(service.buffers[0].destroyed);
}

TEST_F(SoundEngineTest, WithoutUsableOutputNothingIsLoadedOrPlayed)
{
    // The argument makes the fake report an output that cannot be used.
    FakeSoundService silent(false);
    SoundEngine engine(silent, 1.0f);
    EXPECT_FALSE(engine.usable());
    int select = engine.addSound("select", 0.95f);
    EXPECT_FALSE(engine.play(select, false));
    engine.setVolume(select, 1.0f);
    engine.setPan(select, 1.0f);
    engine.setFrequency(select, 1.0f);
    EXPECT_FALSE(engine.isPlaying(select));
    EXPECT_TRUE(silent.calls.empty());
    EXPECT_FALSE(engine.sound(select)->loaded());
    EXPECT_TRUE(engine.sound(select)->available()) << "the file is fine; only the output is missing";
}

// One sound was added, so 0 is the only valid index and 1 lies just past the end. The empty call
// list also shows that adding a sound does not touch the service.
TEST_F(SoundEngineTest, UnknownIndicesAreIgnored)
{
    SoundEngine engine(service, 1.0f);
    int select = engine.addSound("select", 0.95f);
    for (int i : {-1, 1, 1000, std::numeric_limits<int>::min()}) {
        EXPECT_FALSE(engine.play(i, true)) << i;
        engine.setVolume(i, 1.0f);
        engine.setPan(i, 1.0f);
        engine.setFrequency(i, 1.0f);
        engine.stop(i);
        EXPECT_FALSE(engine.isPlaying(i)) << i;
        EXPECT_EQ(engine.sound(i), nullptr);
    }
    EXPECT_TRUE(service.calls.empty());
    EXPECT_TRUE(engine.play(select, false));
}

TEST_F(SoundEngineTest, SoundsAreUnloadedWithTheEngineAndCanBeLoadedAgain)
{
    {
        SoundEngine engine(service, 1.0f);
        int display = engine.addSound("display", 1.0f);
        int hyper = engine.addSound("hyper", 1.0f);
        ASSERT_TRUE(engine.play(display, false));
        ASSERT_TRUE(engine.play(hyper, true));

        // Unloading frees the buffer but keeps the sound available, so the next play loads it
        // anew.
        engine.sound(display)->unload();
        EXPECT_FALSE(engine.sound(display)->loaded());
        EXPECT_TRUE(engine.sound(display)->available());
        EXPECT_TRUE(service.buffers[0].destroyed);
        ASSERT_TRUE(engine.play(display, false));
        // The fake keeps destroyed buffers in its list: 0 is the first load of display, 1 is hyper
        // and 2 is display again.
        EXPECT_EQ(service.buffers.size(), 3u) << "a new buffer for the reloaded sound";
    }
    // The engine has left its scope by now. Hyper was still looping at that moment, so its buffer
    // also had to be stopped.
    for (const FakeSoundBufferState& b : service.buffers)
        EXPECT_TRUE(b.destroyed);
    EXPECT_FALSE(service.buffers[1].playing);
}
