/*
 * Checks WaveReader against WAV images put together in memory by the wavebytes helpers, so that a
 * case can make a header claim something its bytes do not bear out. The table-driven tests open
 * the same bytes from memory and through a file in the fixture's folder, and put one set of checks
 * to both readers. Accepted files are read to the end, rewound and read again; refused ones must
 * stay harmless to call. The remaining tests cover partial reads, a file that shrinks while in
 * use, and the cue files that ship with the program.
 */
#include "media/wave/WaveReader.h"

#include "media_wave/WaveBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace wavebytes;

namespace {

// Every file is read twice: from memory and from a file on disk, which must agree.
class WaveReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folders; tests within one process reuse the name, one after the other.
        folder = fs::temp_directory_path() / ("astrava-wave-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    Text onDisk(const std::string& bytes)
    {
        // The counter belongs to the fixture object, which gtest creates anew for each test, so
        // names start again at f1.wav in a folder that TearDown has emptied.
        fs::path p = folder / ("f" + std::to_string(++files) + ".wav");
        // The temporary stream is closed at the end of this statement, so the bytes are written
        // out before a reader opens the path. Binary mode keeps a 0x0A among the samples from
        // being translated.
        std::ofstream(p, std::ios::binary) << bytes;
        return Text(p.string().c_str());
    }

    // The whole data chunk, read in small pieces; empty when the reader is not ok.
    static std::string readAll(WaveReader& r)
    {
        std::string all;
        // Seven bytes divide neither a 16-bit sample nor the data sizes used here: 1000 bytes take
        // 142 full pieces and one of 6, so the short last read is exercised too.
        uint8_t piece[7];
        while (uint32_t n = r.read(piece, sizeof piece))
            all.append(reinterpret_cast<const char*>(piece), n);
        return all;
    }

    fs::path folder;
    int files = 0;
};

} // namespace

// Chunk order, extra chunks and a wrong RIFF size must not matter as long as a format chunk and a
// whole data chunk can be found.
TEST_F(WaveReaderTest, ReadsPcmFilesWhereverTheirChunksLie)
{
    const std::string data16 = samples(1000);
    const std::string data8 = samples(333); // odd: the chunk gets a pad byte
    struct Case {
        const char* what;
        std::string file;
        uint16_t channels;
        uint16_t bits;
        uint32_t rate;
        std::string data;
    };
    // The 3-byte LIST chunk starts at byte 12 and takes 8 + 3 + 1 bytes, so the format chunk is
    // only found at 24 if the pad byte is skipped. The longer format chunk has 20 bytes: the usual
    // 16, an extra size of 0 and two more that must be passed over.
    const Case cases[] = {
        {"mono 16 bit", riff(fmtChunk(1, 1, 44100, 16) + chunk("data", data16)), 1, 16, 44100, data16},
        {"stereo 8 bit", riff(fmtChunk(1, 2, 22050, 8) + chunk("data", data8.substr(0, 332))), 2, 8, 22050,
         data8.substr(0, 332)},
        {"mono 8 bit, odd data", riff(fmtChunk(1, 1, 8000, 8) + chunk("data", data8)), 1, 8, 8000, data8},
        {"stereo 16 bit, data first", riff(chunk("data", data16) + fmtChunk(1, 2, 48000, 16)), 2, 16, 48000, data16},
        {"longer format chunk with extra bytes",
         riff(chunk("fmt ", format(1, 1, 44100, 16) + le16(0) + "xy") + chunk("data", data16)), 1, 16, 44100, data16},
        {"odd chunk with pad byte before the format",
         riff(chunk("LIST", "abc") + fmtChunk(1, 1, 11025, 16) + chunk("fact", "1234") + chunk("data", data16)), 1, 16,
         11025, data16},
        {"RIFF size beyond the end of the file",
         riff(fmtChunk(1, 1, 44100, 16) + chunk("data", data16), 0x7FFFFFF0), 1, 16, 44100, data16},
        {"trailing bytes after the RIFF chunk",
         riff(fmtChunk(1, 1, 44100, 16) + chunk("data", data16)) + "junk", 1, 16, 44100, data16},
    };
    for (const Case& c : cases) {
        // The reader gets a pointer into the case's string, which lives in the table until the
        // test ends.
        WaveReader inMemory(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size());
        WaveReader fromFile(onDisk(c.file));
        for (WaveReader* r : {&inMemory, &fromFile}) {
            ASSERT_TRUE(r->ok()) << c.what;
            EXPECT_EQ(r->format().formatTag, 1) << c.what;
            EXPECT_EQ(r->format().channels, c.channels) << c.what;
            EXPECT_EQ(r->format().bitsPerSample, c.bits) << c.what;
            EXPECT_EQ(r->format().samplesPerSecond, c.rate) << c.what;
            EXPECT_EQ(r->format().blockAlign, c.channels * c.bits / 8) << c.what;
            // A 16-byte format chunk has no field for this, so the reader has to supply the 0
            // itself.
            EXPECT_EQ(r->format().extraSize, 0) << c.what;
            EXPECT_EQ(r->dataSize(), c.data.size()) << c.what;
            EXPECT_EQ(readAll(*r), c.data) << c.what;
            // Once through, the data is over until it is rewound.
            uint8_t one;
            EXPECT_EQ(r->read(&one, 1), 0u) << c.what;
            ASSERT_TRUE(r->rewind()) << c.what;
            EXPECT_EQ(readAll(*r), c.data) << c.what << " after rewind";
        }
    }
}

// Of 10 bytes the first call takes 4, so the second gets the remaining 6 although it asks for 64.
TEST_F(WaveReaderTest, ReadCopiesAtMostWhatIsAskedAndWhatIsLeft)
{
    const std::string data = samples(10);
    const std::string file = riff(fmtChunk(1, 1, 44100, 16) + chunk("data", data));
    WaveReader r(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    ASSERT_TRUE(r.ok());
    // 0xEE does not occur in samples(10), so a byte that still holds it was not written.
    std::vector<uint8_t> buffer(64, 0xEE);
    EXPECT_EQ(r.read(buffer.data(), 4), 4u);
    EXPECT_EQ(r.read(buffer.data() + 4, 64), 6u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 10), data);
    EXPECT_EQ(buffer[10], 0xEE) << "nothing written past what the data chunk holds";
    EXPECT_EQ(r.read(buffer.data(), 0), 0u);
}

TEST_F(WaveReaderTest, RefusesWhatIsNotAWholePcmFile)
{
    const std::string data = samples(400);
    const std::string fmt = fmtChunk(1, 1, 44100, 16);
    // 444 bytes: 12 of RIFF header, 24 of format chunk, 8 of data header and 400 of samples. The
    // cuts below are counted from this layout; 12 + 24 + 5, for instance, leaves five of the data
    // header's eight bytes.
    const std::string whole = riff(fmt + chunk("data", data));
    struct Case {
        const char* what;
        std::string file;
    };
    // The sizes of 0xFFFFFFFF also catch 32-bit sums: rounded up to even, such a size wraps to 0
    // and the walk would stay inside the file. In the last case the RIFF size covers only "WAVE"
    // and the format chunk, so the data chunk does not count although its bytes are there.
    const Case cases[] = {
        {"empty file", ""},
        {"shorter than the RIFF header", "RIFF\x10\0\0\0WAV"},
        {"not RIFF", "RIFX" + whole.substr(4)},
        {"RIFF but not WAVE", "RIFF" + le32(4 + fmt.size()) + "AVI " + fmt + chunk("data", data)},
        {"no format chunk", riff(chunk("data", data))},
        {"format chunk shorter than 16 bytes", riff(chunk("fmt ", format(1, 1, 44100, 16).substr(0, 14)) + chunk("data", data))},
        {"format chunk cut off by the end of the file", riff(fmt).substr(0, 30)},
        {"IEEE float samples", riff(fmtChunk(3, 1, 44100, 32) + chunk("data", data))},
        {"ADPCM", riff(fmtChunk(2, 1, 44100, 4) + chunk("data", data))},
        {"extensible format", riff(chunk("fmt ", format(0xFFFE, 2, 44100, 16) + le16(22) + std::string(22, '\0')) +
                                   chunk("data", data))},
        {"no channels", riff(fmtChunk(1, 0, 44100, 16) + chunk("data", data))},
        {"six channels", riff(fmtChunk(1, 6, 44100, 16) + chunk("data", data))},
        {"24 bits", riff(fmtChunk(1, 1, 44100, 24) + chunk("data", data))},
        {"12 bits", riff(fmtChunk(1, 1, 44100, 12) + chunk("data", data))},
        {"block alignment that does not fit the samples", riff(chunk("fmt ", format(1, 2, 44100, 16, 3)) + chunk("data", data))},
        {"sample rate 0", riff(fmtChunk(1, 1, 0, 16) + chunk("data", data))},
        {"no data chunk", riff(fmt + chunk("LIST", "info"))},
        {"data chunk one byte longer than the file", riff(fmt + chunk("data", data, data.size() + 1))},
        {"data chunk claiming 4 GB", riff(fmt + chunk("data", data, 0xFFFFFFFF))},
        {"truncated file", whole.substr(0, whole.size() - 100)},
        {"cut in the data chunk header", whole.substr(0, 12 + fmt.size() + 5)},
        {"chunk before the format claiming 4 GB", riff(chunk("junk", "abcd", 0xFFFFFFFF) + fmt + chunk("data", data))},
        {"chunks outside the RIFF chunk", riff(fmt + chunk("data", data), 4 + fmt.size())},
    };
    for (const Case& c : cases) {
        WaveReader inMemory(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size());
        WaveReader fromFile(onDisk(c.file));
        for (WaveReader* r : {&inMemory, &fromFile}) {
            EXPECT_FALSE(r->ok()) << c.what;
            uint8_t buffer[16];
            // A refused reader may still be called: it hands out nothing and cannot be rewound
            // into a usable state.
            EXPECT_EQ(r->read(buffer, sizeof buffer), 0u) << c.what;
            EXPECT_FALSE(r->rewind()) << c.what;
        }
    }
}

TEST_F(WaveReaderTest, MissingFileAndVanishedDataAreFailures)
{
    WaveReader missing(Text((folder / "nichts.wav").string().c_str()));
    EXPECT_FALSE(missing.ok());

    // A file cut short after it was opened: the next rewind finds the data chunk no longer whole.
    const std::string file = riff(fmtChunk(1, 1, 44100, 16) + chunk("data", samples(400)));
    Text path = onDisk(file);
    WaveReader r(path);
    ASSERT_TRUE(r.ok());
    // Leaves 390 of the 400 bytes the data chunk claims.
    fs::resize_file(fs::path(path.c_str()), file.size() - 10);
    EXPECT_FALSE(r.rewind());
    uint8_t buffer[16];
    // After the failed rewind not even the bytes still in the file are handed out.
    EXPECT_EQ(r.read(buffer, sizeof buffer), 0u);
}

TEST_F(WaveReaderTest, ReadsTheShippedCues)
{
    for (const char* cue : {"display", "select", "move", "engine", "hyper"}) {
        std::string path = std::string(ASTRAVA_SOURCE_DIR) + "/data/Audio/" + cue + ".wav";
        WaveReader r{Text(path.c_str())};
        ASSERT_TRUE(r.ok()) << cue;
        // 44 is 12 + 24 + 8, the headers of a file with a 16-byte format chunk and nothing but the
        // data chunk after it. A cue saved with additional chunks would fail here even if it reads
        // well.
        EXPECT_EQ(r.dataSize() + 44u, fs::file_size(path)) << cue;
    }
}
