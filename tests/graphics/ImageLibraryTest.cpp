/*
 * Tests the path of a picture from its file to a texture: reading a JPEG's size from its header,
 * fitting the size into limits, caching entries in the library and filling textures from memory.
 * The file tests work in a temporary directory of their own, with copies of real pictures or bytes
 * written by hand. The library looks entries up by file name and makes their textures on its
 * current device, here a fake that decodes through the Qt reader. The loader tests at the end call
 * the texture functions directly, without a library.
 */
#include "graphics/ImageLibrary.h"
#include "platform/device/FakeDevice.h"
#include "platform/device/QtTextureFiles.h"
#include "platform/device/TextureLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Real pictures are decoded as the desktop decodes them.
const QtTextureFiles pictures;

// Gives a test its own directory, created before it and removed with all its contents afterwards.
class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so two tests of this fixture do not see each
        // other's files.
        dir = fs::temp_directory_path() /
              ("astrava_images_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Copies a test picture under a new name, which lets one picture stand for many library
    // entries. A file left from an aborted run is overwritten instead of making the copy throw.
    Text copyOf(const char* dataFile, const std::string& name)
    {
        fs::path to = dir / name;
        fs::copy_file(fs::path(ASTRAVA_TEST_DATA) / dataFile, to, fs::copy_options::overwrite_existing);
        return Text(to.string().c_str());
    }
    Text write(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        fs::path to = dir / name;
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete when its name is returned. Binary mode keeps bytes such as 10
        // unchanged, which matters where offsets are tested.
        std::ofstream(to, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return Text(to.string().c_str());
    }

    fs::path dir;
};

} // namespace

TEST_F(ImageFiles, JpegSizeIsReadFromTheHeaderLayouts)
{
    int w = 0, h = 0;
    // Two quantisation tables, baseline and progressive: the frame follows after offset 144.
    ASSERT_TRUE(readJpegSize(copyOf("baseline.jpg", "a.jpg"), w, h));
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
    ASSERT_TRUE(readJpegSize(copyOf("progressive.jpg", "b.jpg"), w, h));
    EXPECT_EQ(w, 100);
    // One table (a grey picture): the frame segment at offset 89.
    ASSERT_TRUE(readJpegSize(copyOf("grey.jpg", "c.jpg"), w, h));
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
}

TEST_F(ImageFiles, JpegSizeFromCraftedHeaders)
{
    // A file is described by its length and the few bytes that are not zero.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> bytes; // offset, value
        int fileSize;
        bool ok;
        int width, height;
    };
    // Height comes before width, high byte first: 1, 2, 3, 4 from offset 94 give height 0x0102 and
    // width 0x0304. Counted from the 0xFF of the marker, the height starts five bytes on, so a
    // marker at 147 puts it at 152 and the width at 154. The 96-byte file ends just before its
    // width, and a width of zero is refused.
    const Case cases[] = {
        {"progressive marker at 90", {{90, 0xC2}, {94, 0x01}, {95, 0x02}, {96, 0x03}, {97, 0x04}}, 200, true, 0x0304,
         0x0102},
        {"frame length 11 at 92", {{92, 11}, {94, 0}, {95, 7}, {96, 0}, {97, 9}}, 200, true, 9, 7},
        {"marker right at 144", {{144, 0xFF}, {145, 0xC0}, {149, 0}, {150, 20}, {151, 0}, {152, 30}}, 300, true, 30,
         20},
        {"run of table bytes before the marker",
         {{144, 5}, {145, 5}, {146, 5}, {147, 0xFF}, {148, 0xC0}, {152, 0}, {153, 40}, {154, 0}, {155, 60}},
         300, true, 60, 40},
        {"run reaching past position 92", {}, 400, false, 0, 0},
        {"file too short for either layout", {{90, 0xC2}}, 96, false, 0, 0},
        {"zero width", {{90, 0xC2}, {95, 5}}, 200, false, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes(size_t(c.fileSize), 0);
        for (auto [at, v] : c.bytes)
            bytes[size_t(at)] = static_cast<unsigned char>(v);
        // Starts with impossible sizes, so a result left unset cannot pass for a right one.
        int w = -1, h = -1;
        bool ok = readJpegSize(write("x.jpg", bytes), w, h);
        EXPECT_EQ(ok, c.ok) << c.what;
        // Sizes are compared only after a success; what a refused file leaves in them is not laid
        // down here.
        if (c.ok && ok) {
            EXPECT_EQ(w, c.width) << c.what;
            EXPECT_EQ(h, c.height) << c.what;
        }
    }
    int w = 0, h = 0;
    EXPECT_FALSE(readJpegSize(Text((dir / "missing.jpg").string().c_str()), w, h));
}

TEST(ImageEntryFit, ScalesIntoTheLimits)
{
    struct Case {
        int w, h;
        float minSize, maxSize;
        int shownW, shownH;
    };
    // Both sides take the same factor. 2000 x 1000 is divided by 4 to bring the longer side to
    // 500; 100 x 50 is multiplied by 4 to bring the shorter side to 200. 333 x 100 grows by 1.5,
    // and 499.5 is rounded to 500.
    for (Case c : {Case{2000, 1000, 10, 500, 500, 250}, Case{100, 50, 200, 1000, 400, 200},
                   Case{300, 200, 100, 500, 300, 200}, Case{333, 100, 150, 1000, 500, 150}}) {
        ImageEntry e;
        e.imageWidth = c.w;
        e.imageHeight = c.h;
        e.textureWidth = 512;
        e.textureHeight = 256;
        e.fit(c.minSize, c.maxSize);
        EXPECT_EQ(e.shownWidth, c.shownW) << c.w << "x" << c.h;
        EXPECT_EQ(e.shownHeight, c.shownH) << c.w << "x" << c.h;
        // The scale is the shown size over the texture size, not over the image size: 500 shown
        // pixels on a 512 texture give about 0.977.
        EXPECT_FLOAT_EQ(e.scaleX, float(c.shownW) / 512.0f);
        EXPECT_FLOAT_EQ(e.scaleY, float(c.shownH) / 256.0f);
    }
}

TEST_F(ImageFiles, LibraryLoadsPicturesWithTheirTextureAndImageSizes)
{
    // Declared before the library, so the device outlives the textures the library made on it.
    FakeDevice device;
    device.setTextureFiles(&pictures);
    ImageLibrary library(&device);
    ImageEntry* e = library.get(copyOf("baseline.jpg", "star.jpg"));
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->loaded);
    EXPECT_EQ(e->imageWidth, 100);
    EXPECT_EQ(e->imageHeight, 50);
    EXPECT_EQ(e->textureWidth, 128); // rounded up to powers of two
    EXPECT_EQ(e->textureHeight, 64);
    // Until fit is called, a picture is shown in its own size. The scale of 100/128 then leaves
    // out the padding that the rounding to 128 added.
    EXPECT_EQ(e->shownWidth, 100);
    EXPECT_FLOAT_EQ(e->scaleX, 100.0f / 128.0f);
    EXPECT_EQ(library.get(Text((dir / "star.jpg").string().c_str())), e); // the same entry again
    EXPECT_EQ(library.count, 1);

    // An empty name, a missing file and undecodable data all give null and leave no entry behind,
    // so the count stays at 1.
    EXPECT_EQ(library.get(""), nullptr);
    EXPECT_EQ(library.get(Text((dir / "missing.jpg").string().c_str())), nullptr);
    EXPECT_EQ(library.get(write("flat.jpg", std::vector<unsigned char>(300, 0))), nullptr); // no picture
    EXPECT_EQ(library.count, 1);
    // Without a device even a good picture gives null, since there is nothing to make its texture
    // on.
    ImageLibrary noDevice(nullptr);
    EXPECT_EQ(noDevice.get(Text((dir / "star.jpg").string().c_str())), nullptr);
}

TEST_F(ImageFiles, SeventeenthPictureEvictsTheFirstInsertedEvenIfUsedSince)
{
    FakeDevice device;
    device.setTextureFiles(&pictures);
    ImageLibrary library(&device);
    std::vector<Text> names;
    for (int i = 0; i < 20; ++i)
        names.push_back(copyOf("baseline.jpg", "p" + std::to_string(i) + ".jpg"));
    // Sixteen pictures fill the library without pushing one out.
    for (int i = 0; i < 16; ++i)
        ASSERT_NE(library.get(names[size_t(i)]), nullptr);
    int texturesBefore = device.liveResources();
    ASSERT_NE(library.get(names[0]), nullptr); // used again: no effect on the order
    ASSERT_NE(library.get(names[16]), nullptr);
    EXPECT_EQ(library.count, 16);
    EXPECT_FALSE(library.holds(names[0]));
    EXPECT_TRUE(library.holds(names[1]));
    EXPECT_EQ(device.liveResources(), texturesBefore); // one texture released, one made
    // The evicted name loads anew and pushes out the next oldest.
    ASSERT_NE(library.get(names[0]), nullptr);
    EXPECT_TRUE(library.holds(names[0]));
    EXPECT_FALSE(library.holds(names[1]));
    EXPECT_EQ(library.count, 16);
    // Eighteen insertions in all: the first sixteen, then names[16], then names[0] again. Two of
    // them were evicted, so names[2] is the next to go.
    EXPECT_EQ(library.nextId, 18);
    EXPECT_EQ(library.evictId, 2);
}

TEST_F(ImageFiles, LibraryDropsItsTexturesWhenTheDeviceChanges)
{
    FakeDevice first;
    FakeDevice second;
    first.setTextureFiles(&pictures);
    second.setTextureFiles(&pictures);
    ImageLibrary library(&first);
    Text name = copyOf("baseline.jpg", "a.jpg");
    ASSERT_NE(library.get(name), nullptr);
    EXPECT_EQ(first.liveResources(), 1);
    // A texture belongs to the device that made it, so the change releases the old ones and
    // empties the library. The picture is loaded anew on the next request.
    library.setDevice(&second);
    EXPECT_EQ(first.liveResources(), 0);
    EXPECT_EQ(library.count, 0);
    ASSERT_NE(library.get(name), nullptr);
    EXPECT_EQ(second.liveResources(), 1);
}

// Textures made through the utility functions on any device: sizes adjusted to the device, the
// program's own TGA images read without a decoder plugin, every level filled.
TEST(TextureLoader, TgaImagesInMemoryFillEveryLevel)
{
    const int w = 4, h = 2;
    // An 18-byte TGA header followed by four bytes per pixel.
    std::vector<unsigned char> tga(18 + w * h * 4, 0);
    // Uncompressed true colour with 32 bits per pixel. The sizes fit into the low bytes of their
    // fields, and 0x28 stands for eight alpha bits with the top row first; without that the rows
    // would be read from the bottom up.
    tga[2] = 2;
    tga[12] = w;
    tga[14] = h;
    tga[16] = 32;
    tga[17] = 0x28;
    for (int i = 0; i < w * h; ++i) { // top row blue, bottom row half-transparent red
        unsigned char* p = &tga[size_t(18 + 4 * i)];
        bool top = i < w;
        // The bytes of a pixel are in the order blue, green, red, alpha.
        p[0] = top ? 255 : 0;
        p[2] = top ? 0 : 255;
        p[3] = top ? 255 : 128;
    }
    FakeDevice device;
    device.setTextureFiles(&pictures);
    std::unique_ptr<Texture> texture;
    ImageInfo info;
    // The zeros leave size and level count to the function: the size comes from the image and the
    // levels go down to 1x1.
    ASSERT_EQ(createTextureFromFileInMemoryEx(device, tga.data(), uint32_t(tga.size()), 0, 0, 0, 0, D3DFMT_UNKNOWN,
                                              D3DPOOL_MANAGED, D3DX_FILTER_LINEAR | D3DX_FILTER_DITHER,
                                              D3DX_FILTER_BOX, 0, &info, texture),
              D3D_OK);
    EXPECT_EQ(info.width, 4u);
    EXPECT_EQ(info.format, D3DFMT_A8R8G8B8);
    ASSERT_EQ(texture->levelCount(), 3u); // 4x2, 2x1, 1x1
    LockedRect l;
    ASSERT_EQ(texture->lockRect(0, l, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<uint32_t*>(l.bits)[0], 0xFF0000FFu);
    // The pitch is in bytes and a row may be padded, so pitch / 4 is the index of the second row's
    // first pixel. Its alpha of 128 is the 0x80 in front.
    EXPECT_EQ(static_cast<uint32_t*>(l.bits)[l.pitch / 4], 0x80FF0000u);
    texture->unlockRect(0);
    ASSERT_EQ(texture->lockRect(2, l, nullptr, D3DLOCK_READONLY), D3D_OK);
    uint32_t last = static_cast<uint32_t*>(l.bits)[0];
    EXPECT_NE(last, 0u); // a mix of both rows
    texture->unlockRect(2);

    // Truncated or unknown data is refused.
    EXPECT_NE(createTextureFromFileInMemoryEx(device, tga.data(), 30, 0, 0, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                              D3DX_FILTER_LINEAR, D3DX_FILTER_BOX, 0, nullptr, texture),
              D3D_OK);
}

TEST(TextureLoader, RequirementsFollowTheDevice)
{
    FakeDevice device;
    device.setMaxTextureSize(1024);
    uint32_t w = 3000, h = 100, levels = 0;
    D3DFormat f = D3DFMT_R8G8B8;
    ASSERT_EQ(checkTextureRequirements(device, &w, &h, &levels, 0, &f, D3DPOOL_MANAGED), D3D_OK);
    // 3000 becomes 1500 and then 750, the first value within 1024. The height already fits and is
    // not halved along with it.
    EXPECT_EQ(w, 750u); // halved until it fits
    EXPECT_EQ(h, 100u); // the device takes any size
    // Zero asked for the full chain: 750, 375, 187, 93, 46, 23, 11, 5, 2, 1.
    EXPECT_EQ(levels, 10u);
    // The 24-bit format is replaced by a 32-bit one.
    EXPECT_EQ(f, D3DFMT_A8R8G8B8);
    // The default constant and zero both mean that no size was chosen, and both become 256. A
    // level count of 1 is kept as asked.
    w = D3DX_DEFAULT;
    h = 0;
    levels = 1;
    f = D3DFMT_X8R8G8B8;
    ASSERT_EQ(checkTextureRequirements(device, &w, &h, &levels, D3DUSAGE_RENDERTARGET, &f, D3DPOOL_DEFAULT), D3D_OK);
    EXPECT_EQ(w, 256u);
    EXPECT_EQ(h, 256u);
    EXPECT_EQ(levels, 1u);
    EXPECT_EQ(f, D3DFMT_X8R8G8B8);
}
