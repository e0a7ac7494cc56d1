/*
 * Runs the screenshot code against a scratch install folder and a fake device, then reads the
 * written BMP files back byte by byte. A picture test builds a device of a chosen frame size,
 * paints and presents a frame, and calls shoot(), which hands takeScreenshot() a callback that
 * collects the shown messages. The results are judged by the return value, the reported path, the
 * collected messages and the folder's contents. InstallDir is a global that the fixture redirects
 * before each test and puts back afterwards, so these tests must not run in parallel threads of
 * one process.
 */
#include "media/Screenshot.h"

#include "foundation/InstallDir.h"
#include "media/BmpFile.h"
#include "platform/device/FakeDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string, so a
// missing picture shows up as a wrong size or content.
std::string fileBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The casts to uint8_t matter where char is signed: a byte such as 0x99 would otherwise widen to a
// negative number and set all the upper bits of the result.
uint32_t le16(const std::string& b, size_t at) { return uint8_t(b[at]) | uint32_t(uint8_t(b[at + 1])) << 8; }
uint32_t le32(const std::string& b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

// Starts from the fake's default parameters and changes just the size, so a test states nothing
// but the dimensions it depends on.
PresentParameters frameOf(uint32_t width, uint32_t height)
{
    PresentParameters p = FakeDevice::defaultParameters();
    p.backBufferWidth = width;
    p.backBufferHeight = height;
    return p;
}

// An install folder with an empty "ScreenShots", a fake device whose presented frame the test
// paints, and the messages the screenshot shows.
class ScreenshotTest : public ::testing::Test {
protected:
    // The process id keeps simultaneous runs apart. The folder is removed before it is made
    // because an aborted run with the same id may have left pictures behind, and those would shift
    // the numbering.
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("astrava-screenshot-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "ScreenShots");
        shots = root / "ScreenShots";
        saved = InstallDir;
        InstallDir = Text(root.string().c_str());
    }
    // Restores the global before the folder goes, so InstallDir does not name a deleted folder
    // once the test is over.
    void TearDown() override
    {
        InstallDir = saved;
        fs::remove_all(root);
    }

    // Paints every pixel of the back buffer with colour(x, y) and presents it.
    static void present(FakeDevice& device, const std::function<uint32_t(uint32_t x, uint32_t y)>& colour)
    {
        Surface* back = nullptr;
        ASSERT_EQ(device.getRenderTarget(&back), D3D_OK);
        SurfaceDesc d;
        back->getDesc(d);
        LockedRect locked;
        ASSERT_EQ(back->lockRect(locked, nullptr, 0), D3D_OK);
        // Rows are found by the pitch in bytes, since a locked row may be longer than width * 4.
        // Only within a row is the address treated as an array of 32-bit pixels.
        for (uint32_t y = 0; y < d.height; ++y)
            for (uint32_t x = 0; x < d.width; ++x)
                reinterpret_cast<uint32_t*>(static_cast<char*>(locked.bits) + size_t(y) * locked.pitch)[x] = colour(x, y);
        // The lock is given back before present(), so the frame is complete when it is shown.
        back->unlockRect();
        ASSERT_EQ(device.present(), D3D_OK);
    }

    // Messages are appended and not cleared here, so a test that shoots several times either
    // expects none at all or clears the list between shots.
    bool shoot(ClientSize client, Device& device, Text* path = nullptr)
    {
        return takeScreenshot(
            client, device, [this](const Text& m) { messages.emplace_back(m.c_str()); }, path);
    }

    void touch(const fs::path& p) { std::ofstream(p, std::ios::binary) << "x"; }

    // The sort is needed because directory iteration has no defined order. Folders and links are
    // listed as well, and a missing folder throws instead of giving an empty list.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(shots))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root;
    fs::path shots;
    Text saved;
    std::vector<std::string> messages;
};

} // namespace

// Fifteen characters are the eight of "astrava_", three digits and the four of ".bmp".
TEST(ScreenshotNameTest, ThreeDigitsWithLeadingZeros)
{
    EXPECT_STREQ(screenshotName(1).c_str(), "astrava_001.bmp");
    EXPECT_STREQ(screenshotName(42).c_str(), "astrava_042.bmp");
    EXPECT_STREQ(screenshotName(999).c_str(), "astrava_999.bmp");
    EXPECT_EQ(screenshotName(7).length(), 15);
}

// The search takes its folder as an argument, so this test does without a device. Only a regular
// file with exactly three digits occupies a number: "astrava_0001.bmp" leaves 1 free.
TEST_F(ScreenshotTest, TheNextNumberIsTheLowestNotTakenByAFile)
{
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::vector<std::string> folders;
        int next;
    };
    const Case cases[] = {
        {"empty folder", {}, {}, 1},
        {"two taken", {"astrava_001.bmp", "astrava_002.bmp"}, {}, 3},
        {"a gap is filled", {"astrava_001.bmp", "astrava_003.bmp"}, {}, 2},
        {"letter case ignored", {"ASTRAVA_001.BMP"}, {}, 2},
        {"other names do not count", {"astrava_1.bmp", "astrava_001.png", "astrava_0001.bmp"}, {}, 1},
        {"a folder is not a file", {}, {"astrava_001.bmp"}, 1},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder, as names left by the case before would count as
        // taken.
        fs::remove_all(shots);
        fs::create_directories(shots);
        for (const auto& f : c.files)
            touch(shots / f);
        for (const auto& f : c.folders)
            fs::create_directory(shots / f);
        EXPECT_EQ(nextScreenshotNumber(Text(shots.string().c_str())), c.next) << c.what;
    }
}

TEST_F(ScreenshotTest, PicturesFillGapsThenContinueTheSeries)
{
    touch(shots / "astrava_001.bmp");
    touch(shots / "astrava_003.bmp");
    FakeDevice device(frameOf(4, 4));
    present(device, [](uint32_t, uint32_t) { return 0xFF336699u; });

    Text path;
    // With 1 and 3 taken the first shot gets 2. The second then finds 1 to 3 taken and gets 4, so
    // the search is repeated for each picture.
    ASSERT_TRUE(shoot({4, 4}, device, &path));
    EXPECT_EQ(fs::path(path.c_str()), shots / "astrava_002.bmp");
    ASSERT_TRUE(shoot({4, 4}, device, &path));
    EXPECT_EQ(fs::path(path.c_str()), shots / "astrava_004.bmp");
    EXPECT_EQ(files(), (std::vector<std::string>{"astrava_001.bmp", "astrava_002.bmp", "astrava_003.bmp",
                                                 "astrava_004.bmp"}));
    EXPECT_EQ(fileBytes(shots / "astrava_001.bmp"), "x") << "a taken name is never overwritten";
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScreenshotTest, AllNineHundredNinetyNineNamesTakenIsRefusedWithAMessage)
{
    // Fills the whole range of three-digit numbers, leaving the search no result. The folder must
    // come out unchanged, with neither a fourth digit nor a return to 000.
    for (int n = 1; n <= 999; ++n)
        touch(shots / screenshotName(n).c_str());
    FakeDevice device(frameOf(4, 4));
    present(device, [](uint32_t, uint32_t) { return 0u; });

    EXPECT_FALSE(shoot({4, 4}, device));
    EXPECT_EQ(messages, std::vector<std::string>{"Zu viele Screenshots im Verzeichnis!"});
    EXPECT_EQ(files().size(), 999u);
    EXPECT_FALSE(fs::exists(shots / "astrava_1000.bmp"));
    EXPECT_FALSE(fs::exists(shots / "astrava_000.bmp"));
}

// The expected file size is the row size times the height plus 100 bytes before the pixels: 14 of
// file header, 40 of picture header and 46 of notice. For 101 x 3 a row of 303 bytes is rounded up
// to 304, giving 304 * 3 + 100 = 1012.
TEST_F(ScreenshotTest, HeaderFieldsAndSizesFollowTheClientArea)
{
    struct Case {
        int width, height;
        uint32_t rowSize, fileSize;
    };
    const Case cases[] = {
        {640, 480, 1920, 921700}, // 640 x 3 x 480 + 100
        {101, 3, 304, 1012},      // 303 bytes of pixels and one fill byte
        {1, 1, 4, 104},
        {2, 5, 8, 140},
        {3, 2, 12, 124},
        {4, 1, 12, 112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Emptying the folder makes each case write astrava_001.bmp again, the name read back
        // below.
        fs::remove_all(shots);
        fs::create_directories(shots);
        FakeDevice device(frameOf(uint32_t(c.width), uint32_t(c.height)));
        present(device, [](uint32_t x, uint32_t y) { return 0xFF000000u | (x * 7 + y * 13) * 0x10101u; });
        ASSERT_TRUE(shoot({c.width, c.height}, device));
        EXPECT_EQ(BmpFile::rowSize(uint32_t(c.width)), c.rowSize);

        const std::string b = fileBytes(shots / "astrava_001.bmp");
        // An assertion and not an expectation, because the fixed offsets below may only be read
        // once the file is known to be long enough.
        ASSERT_EQ(b.size(), c.fileSize);
        EXPECT_EQ(b.substr(0, 2), "BM");
        EXPECT_EQ(le32(b, 2), c.fileSize);
        EXPECT_EQ(le32(b, 6), 0u);
        EXPECT_EQ(le32(b, 10), 100u) << "pixels after the notice";
        EXPECT_EQ(le32(b, 14), 40u);
        EXPECT_EQ(le32(b, 18), uint32_t(c.width));
        EXPECT_EQ(le32(b, 22), uint32_t(c.height)) << "positive: rows bottom-up";
        EXPECT_EQ(le16(b, 26), 1u);
        EXPECT_EQ(le16(b, 28), 24u);
        EXPECT_EQ(le32(b, 30), 0u);
        // The picture size field leaves out the 100 leading bytes but includes the fill bytes, 4 *
        // 1 for the 1 x 1 picture.
        EXPECT_EQ(le32(b, 34), c.rowSize * uint32_t(c.height));
        EXPECT_EQ(le32(b, 38), 3248u);
        EXPECT_EQ(le32(b, 42), 3248u);
        EXPECT_EQ(le32(b, 46), 0u);
        EXPECT_EQ(le32(b, 50), 0u);
        // The notice begins at 54, so its 45 characters end at 98, the terminator is byte 99 and
        // the pixels start at 100.
        EXPECT_EQ(std::strlen(b.data() + 54), 45u) << "a notice of 45 characters";
        EXPECT_EQ(b[99], '\0');
        EXPECT_EQ(b.substr(54, 7), "Astrava");
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScreenshotTest, RowsGoBottomUpAsBlueGreenRedWithZeroFill)
{
    // The client is the top-left 3 x 2 of a 5 x 4 frame; every pixel has a colour of its own,
    // and the alpha byte is set so that a copied alpha would show.
    const uint32_t colours[2][3] = {{0x80112233, 0x80445566, 0x80778899}, {0x80AABBCC, 0x80DDEEFF, 0x80102030}};
    // The frame is larger than the client both ways and white outside it, so a copy that used the
    // frame's width or started at its bottom row would bring 0xFF bytes into the picture.
    FakeDevice device(frameOf(5, 4));
    present(device, [&](uint32_t x, uint32_t y) { return x < 3 && y < 2 ? colours[y][x] : 0xFFFFFFFFu; });

    ASSERT_TRUE(shoot({3, 2}, device));
    const std::string b = fileBytes(shots / "astrava_001.bmp");
    // Three pixels take 9 bytes, filled to 12. The lower row lies first at 100 and the upper one
    // at 112, and a pixel 0x80AABBCC is stored as CC BB AA without its alpha.
    ASSERT_EQ(b.size(), 100u + 2 * 12);
    const std::string bottom = "\xCC\xBB\xAA" "\xFF\xEE\xDD" "\x30\x20\x10" "\0\0\0";
    const std::string top = "\x33\x22\x11" "\x66\x55\x44" "\x99\x88\x77" "\0\0\0";
    EXPECT_EQ(b.substr(100, 12), std::string(bottom.data(), 12));
    EXPECT_EQ(b.substr(112, 12), std::string(top.data(), 12));
}

TEST_F(ScreenshotTest, AFolderNamedLikeTheNextPictureCannotBeOpened)
{
    // A folder does not occupy a number, so 1 is still chosen and the failure comes when that name
    // is opened for writing.
    fs::create_directory(shots / "astrava_001.bmp");
    FakeDevice device(frameOf(8, 8));
    present(device, [](uint32_t, uint32_t) { return 0xFF00FF00u; });

    EXPECT_FALSE(shoot({8, 8}, device));
    // The literal is split after \xF6 because a hex escape takes in every hex digit that follows,
    // and the two letters f would become part of it.
    EXPECT_EQ(messages, std::vector<std::string>{"Ausgabedatei kann nicht ge\xF6" "ffnet werden!"});
    EXPECT_TRUE(fs::is_directory(shots / "astrava_001.bmp"));
    EXPECT_EQ(files(), std::vector<std::string>{"astrava_001.bmp"});
}

TEST_F(ScreenshotTest, AWriteErrorIsAFailureWithItsMessage)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this machine";
    // The next name leads to a device that takes no bytes: a small picture fails when the buffered
    // bytes are flushed at the close, a large one while the rows are written.
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{2, 2}, Case{640, 480}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        messages.clear();
        // Removes the link of the previous round but not the device it leads to, since remove_all
        // does not follow symbolic links.
        fs::remove_all(shots);
        fs::create_directories(shots);
        fs::create_symlink("/dev/full", shots / "astrava_001.bmp");
        FakeDevice device(frameOf(uint32_t(c.width), uint32_t(c.height)));
        present(device, [](uint32_t, uint32_t) { return 0xFF0000FFu; });

        EXPECT_FALSE(shoot({c.width, c.height}, device)) << "a picture that is not there is not a success";
        EXPECT_EQ(messages, std::vector<std::string>{"Schreibfehler!"});
    }
}

// A missing picture is a quiet failure, unlike the file errors, which have messages. A client one
// pixel beyond the frame is refused rather than cut to fit.
TEST_F(ScreenshotTest, WithoutAPictureNothingIsWrittenAndNothingShown)
{
    struct Case {
        const char* what;
        ClientSize client;
        bool presented;
    };
    const Case cases[] = {
        {"zero width", {0, 480}, true},
        {"zero height", {640, 0}, true},
        {"negative size", {-5, -5}, true},
        {"no frame presented yet", {640, 480}, false},
        {"client wider than the frame", {641, 480}, true},
        {"client taller than the frame", {640, 481}, true},
    };
    for (const Case& c : cases) {
        FakeDevice device(frameOf(640, 480));
        if (c.presented)
            present(device, [](uint32_t, uint32_t) { return 0xFF123456u; });
        EXPECT_FALSE(shoot(c.client, device)) << c.what;
        EXPECT_TRUE(messages.empty()) << c.what;
        EXPECT_TRUE(files().empty()) << c.what;
    }
}

TEST_F(ScreenshotTest, AMissingPictureFolderSendsPicturesToTheInstallFolder)
{
    FakeDevice device(frameOf(4, 4));
    present(device, [](uint32_t, uint32_t) { return 0xFF654321u; });

    // Must go before the lower-case folder is made, so that the latter is the one match when the
    // lookup ignores case.
    fs::remove_all(shots);
    fs::create_directory(root / "screenshots");
    Text path;
    ASSERT_TRUE(shoot({4, 4}, device, &path));
    EXPECT_EQ(fs::path(path.c_str()), root / "screenshots" / "astrava_001.bmp") << "the folder's letter case ignored";

    // With no picture folder left under either spelling, the picture lands directly in the install
    // folder, and numbering starts at 1 there.
    fs::remove_all(root / "screenshots");
    ASSERT_TRUE(shoot({4, 4}, device, &path));
    EXPECT_EQ(fs::path(path.c_str()), root / "astrava_001.bmp");
    EXPECT_EQ(fileBytes(root / "astrava_001.bmp").size(), 100u + 4 * 12);
}

// Guards against reaching the picture folder by changing into it, which would break relative paths
// elsewhere in the process.
TEST_F(ScreenshotTest, TheCurrentDirectoryStaysWhereItWas)
{
    const fs::path before = fs::current_path();
    FakeDevice device(frameOf(4, 4));
    present(device, [](uint32_t, uint32_t) { return 0xFF000000u; });
    ASSERT_TRUE(shoot({4, 4}, device));
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_TRUE(fs::exists(shots / "astrava_001.bmp"));
}
