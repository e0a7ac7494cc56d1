// The install folder as it ships: every document reads cleanly, the settings file changes
// nothing, the demo map puts real stars where the catalogues have them, the sound cues have the
// format the sound engine asks for (and the loops join without a click), and the sky box fits
// the sky mesh.

#include "config/Settings.h"
#include "xml/XmlNode.h"
#include "xml/XmlReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path DataDir = fs::path(ASTRAVA_SOURCE_DIR) / "data";

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::vector<fs::path> mapFolderDocuments()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(DataDir / "Maps")) {
        std::string ext = lower(entry.path().extension().string());
        if (ext == ".sxmap" || ext == ".sxlib" || ext == ".sxsys")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads a document; fails the test with the reader's messages when it does not read cleanly.
std::unique_ptr<XmlElement> readClean(const fs::path& path)
{
    XmlFileReader reader(Text(path.string().c_str()));
    std::unique_ptr<XmlNode> node;
    if (!reader.failed())
        node = reader.readNode();
    EXPECT_STREQ(reader.messages().c_str(), "") << path;
    if (!node || !node->isElement()) {
        ADD_FAILURE() << path << ": no root element";
        return nullptr;
    }
    return std::unique_ptr<XmlElement>(static_cast<XmlElement*>(node.release()));
}

// Depth-first walk over all elements below (and including) `e`.
template <typename F>
void forEachElement(const XmlElement& e, F&& f)
{
    f(e);
    for (const auto& child : e.children)
        if (child->isElement())
            forEachElement(static_cast<const XmlElement&>(*child), f);
}

bool existsIgnoringCase(const fs::path& folder, const std::string& name)
{
    for (const auto& entry : fs::directory_iterator(folder))
        if (lower(entry.path().filename().string()) == lower(name))
            return true;
    return false;
}

TEST(ShippedDocuments, EveryDocumentReadsWithoutMessageAndHasTheRootOfItsKind)
{
    const std::map<std::string, std::string> rootOf = {
        {".sxmap", "sxmap"}, {".sxlib", "library"}, {".sxsys", "system"}};
    const std::string head = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n";
    auto files = mapFolderDocuments();
    ASSERT_GE(files.size(), 6u);
    files.push_back(DataDir / "astrava.sxcfg");
    for (const fs::path& file : files) {
        std::string bytes = readBytes(file);
        EXPECT_EQ(bytes.compare(0, head.size(), head), 0) << file << " must declare ISO-8859-1";
        // ISO-8859-1 has no characters in 0x80..0x9F; such bytes would come from a Windows-1252
        // or UTF-8 editor.
        EXPECT_EQ(std::count_if(bytes.begin(), bytes.end(),
                                [](char c) { auto b = static_cast<unsigned char>(c);
                                             return b >= 0x80 && b <= 0x9F; }), 0) << file;
        auto root = readClean(file);
        std::string ext = lower(file.extension().string());
        std::string expected = ext == ".sxcfg" ? "config" : rootOf.at(ext);
        if (root) {
            EXPECT_STREQ(root->name.c_str(), expected.c_str()) << file;
        }
    }
}

// The load-map display takes a map's description from the second line of the comment that
// directly follows the XML declaration.
TEST(ShippedDocuments, EveryMapCarriesADescriptionForTheLoadMapDisplay)
{
    for (const fs::path& file : mapFolderDocuments()) {
        if (lower(file.extension().string()) != ".sxmap")
            continue;
        std::string s = readBytes(file);
        ASSERT_EQ(s.compare(0, 6, "<?xml "), 0) << file;
        size_t p = s.find('>');
        p = s.find('<', p);
        ASSERT_NE(p, std::string::npos) << file;
        ASSERT_EQ(s.compare(p + 1, 3, "!--"), 0) << file << ": no comment after the declaration";
        p = s.find_first_of("\n\r", p);
        p = s.find_first_not_of(" \t\r\n", p);
        size_t end = s.find_first_of("\n\r", p);
        std::string description = s.substr(p, end - p);
        EXPECT_GE(description.size(), 20u) << file << ": '" << description << "'";
        EXPECT_EQ(description.find("--"), std::string::npos) << file;
    }
}

// System files and libraries are found in Maps, pictures in Pix; a name that points nowhere
// would make the viewer refuse the map or drop a picture.
TEST(ShippedDocuments, EveryNamedFileAndPictureIsShipped)
{
    int references = 0;
    for (const fs::path& file : mapFolderDocuments()) {
        auto root = readClean(file);
        if (!root)
            continue;
        forEachElement(*root, [&](const XmlElement& e) {
            std::string tag = e.name.c_str();
            if ((tag == "system" || tag == "library") && e.hasAttribute("file")) {
                ++references;
                EXPECT_TRUE(existsIgnoringCase(DataDir / "Maps", e.attribute("file").c_str()))
                    << file << " line " << e.line << ": " << e.attribute("file").c_str();
            }
            if (e.hasAttribute("image")) {
                ++references;
                std::string name = e.attribute("image").c_str();
                EXPECT_TRUE(existsIgnoringCase(DataDir / "Pix", name) ||
                            existsIgnoringCase(DataDir / "Pix", name + ".jpg"))
                    << file << " line " << e.line << ": " << name;
            }
        });
    }
    EXPECT_GE(references, 10);
}

TEST(ShippedSettings, TheSettingsFileReadsCleanlyAndKeepsEveryDefault)
{
    Settings loaded;
    const Settings defaults;
    Text messages;
    ASSERT_TRUE(loaded.loadFile(Text((DataDir / "astrava.sxcfg").string().c_str()), messages))
        << messages.c_str();
    EXPECT_STREQ(messages.c_str(), "");
    for (int i = 0; i < BoolSettingCount; ++i)
        EXPECT_EQ(loaded.bools[i], defaults.bools[i]) << BoolKeys[i].name;
    for (int i = 0; i < IntSettingCount; ++i)
        EXPECT_EQ(loaded.ints[i], defaults.ints[i]) << IntKeys[i].name;
    for (int i = 0; i < FloatSettingCount; ++i)
        EXPECT_EQ(loaded.floats[i], defaults.floats[i]) << FloatKeys[i].name;
    for (int i = 0; i < TextSettingCount; ++i)
        EXPECT_STREQ(loaded.texts[i].c_str(), defaults.texts[i].c_str()) << TextKeys[i].name;
}

// Every key of the settings tables is named in the shipped file, so a user finds them all.
TEST(ShippedSettings, TheSettingsFileNamesEveryKey)
{
    std::string s = readBytes(DataDir / "astrava.sxcfg");
    auto named = [&](const char* key) {
        return s.find(std::string("name=\"") + key + "\"") != std::string::npos;
    };
    for (const auto& k : BoolKeys)
        EXPECT_TRUE(named(k.name)) << k.name;
    for (const auto& k : IntKeys)
        EXPECT_TRUE(named(k.name)) << k.name;
    for (const auto& k : FloatKeys)
        EXPECT_TRUE(named(k.name)) << k.name;
    for (const auto& k : TextKeys)
        EXPECT_TRUE(named(k.name)) << k.name;
}

// Ten stars of the neighbourhood map against their catalogue distance and galactic
// coordinates. The map's frame is heliocentric galactic (x to the galactic centre, y to
// longitude 90 degrees, z to the north galactic pole), in light years.
TEST(NeighbourhoodMap, StarPositionsMatchTheCatalogues)
{
    struct Star {
        const char* name;
        double distance, longitude, latitude; // ly, degrees
    };
    const Star stars[] = {
        {"Alpha Centauri", 4.37, 315.73, -0.68}, {"Barnards Pfeilstern", 5.96, 31.01, 14.06},
        {"Wolf 359", 7.86, 244.05, 56.12},       {"Lalande 21185", 8.31, 185.13, 65.43},
        {"Sirius", 8.60, 227.23, -8.89},         {"Ross 154", 9.70, 11.31, -10.28},
        {"Procyon", 11.46, 213.70, 13.02},       {"61 Cygni", 11.40, 82.32, -5.82},
        {"Epsilon Indi", 11.87, 336.19, -48.05}, {"Altair", 16.73, 47.74, -8.91},
    };
    auto root = readClean(DataDir / "Maps" / "Sonnenumgebung.sxmap");
    ASSERT_TRUE(root);
    std::map<std::string, std::string> positionOf;
    for (const auto& child : root->children) {
        if (!child->isElement())
            continue;
        const auto& e = static_cast<const XmlElement&>(*child);
        std::string name = e.attribute("name").c_str();
        if (std::string(e.name.c_str()) == "system" && !name.empty())
            positionOf[name.substr(0, name.find(','))] = e.attribute("position").c_str();
    }
    const double deg = 180.0 / std::numbers::pi;
    for (const Star& star : stars) {
        ASSERT_TRUE(positionOf.count(star.name)) << star.name;
        double x, y, z;
        ASSERT_EQ(std::sscanf(positionOf[star.name].c_str(), "%lf,%lf,%lf", &x, &y, &z), 3)
            << star.name;
        double d = std::sqrt(x * x + y * y + z * z);
        double l = std::atan2(y, x) * deg;
        if (l < 0)
            l += 360.0;
        double b = std::asin(z / d) * deg;
        EXPECT_NEAR(d, star.distance, 0.01 * star.distance) << star.name;
        EXPECT_NEAR(l, star.longitude, 0.2) << star.name;
        EXPECT_NEAR(b, star.latitude, 0.2) << star.name;
    }
}

struct Wave {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

uint32_t le32(const std::string& s, size_t p)
{
    return static_cast<uint8_t>(s[p]) | static_cast<uint8_t>(s[p + 1]) << 8 |
           static_cast<uint8_t>(s[p + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(s[p + 3])) << 24;
}

uint16_t le16(const std::string& s, size_t p)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(s[p]) | static_cast<uint8_t>(s[p + 1]) << 8);
}

// The chunks the sound engine looks for: RIFF/WAVE, "fmt " and "data".
bool readWave(const fs::path& path, Wave& w)
{
    std::string s = readBytes(path);
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0)
        return false;
    bool haveFormat = false;
    for (size_t p = 12; p + 8 <= s.size();) {
        std::string id = s.substr(p, 4);
        uint32_t size = le32(s, p + 4);
        if (p + 8 + size > s.size())
            return false;
        if (id == "fmt " && size >= 16) {
            w.format = le16(s, p + 8);
            w.channels = le16(s, p + 10);
            w.rate = le32(s, p + 12);
            w.bits = le16(s, p + 22);
            haveFormat = true;
        } else if (id == "data" && haveFormat && w.bits == 16) {
            for (size_t i = 0; i + 1 < size; i += 2)
                w.samples.push_back(static_cast<int16_t>(le16(s, p + 8 + i)));
            return true;
        }
        p += 8 + size + (size & 1);
    }
    return false;
}

// The five cues the viewer loads by name.
TEST(SoundCues, AreMonoPcm16BitAt44100Hertz)
{
    for (const char* cue : {"display.wav", "select.wav", "move.wav", "engine.wav", "hyper.wav"}) {
        Wave w;
        ASSERT_TRUE(readWave(DataDir / "Audio" / cue, w)) << cue;
        EXPECT_EQ(w.format, 1) << cue << " must be PCM";
        EXPECT_EQ(w.channels, 1) << cue;
        EXPECT_EQ(w.rate, 44100u) << cue;
        EXPECT_EQ(w.bits, 16) << cue;
        double seconds = static_cast<double>(w.samples.size()) / 44100.0;
        EXPECT_GT(seconds, 0.05) << cue;
        EXPECT_LT(seconds, 5.0) << cue;
    }
}

// The largest jump between neighbouring samples away from both ends of the sound; a click
// at the seam shows as a jump above it.
int largestInnerStep(const std::vector<int16_t>& s)
{
    int m = 0;
    for (size_t i = 3; i + 3 < s.size(); ++i)
        m = std::max(m, std::abs(s[i] - s[i - 1]));
    return m;
}

TEST(SoundCues, LoopsJoinWithoutAClickAndSingleCuesStartAndEndInSilence)
{
    for (const char* loop : {"move.wav", "engine.wav", "hyper.wav"}) {
        Wave w;
        ASSERT_TRUE(readWave(DataDir / "Audio" / loop, w)) << loop;
        ASSERT_GT(w.samples.size(), 1000u);
        int seam = std::abs(w.samples.front() - w.samples.back());
        EXPECT_LE(seam, largestInnerStep(w.samples)) << loop << ": the end does not run on into the start";
    }
    for (const char* once : {"display.wav", "select.wav"}) {
        Wave w;
        ASSERT_TRUE(readWave(DataDir / "Audio" / once, w)) << once;
        ASSERT_FALSE(w.samples.empty());
        EXPECT_LE(std::abs(w.samples.front()), 300) << once;
        EXPECT_LE(std::abs(w.samples.back()), 300) << once;
    }
}

// The sky mesh maps the upper hemisphere onto the left half of the picture and the lower one
// onto the right half, so the picture is twice as wide as high; textures are made with
// power-of-two sides.
TEST(SkyBox, DefaultPictureIsAJpegTwiceAsWideAsHigh)
{
    std::string s = readBytes(DataDir / "Pix" / "sky_default.jpg");
    ASSERT_GE(s.size(), 4u);
    ASSERT_EQ(static_cast<uint8_t>(s[0]), 0xFF);
    ASSERT_EQ(static_cast<uint8_t>(s[1]), 0xD8);
    int width = 0, height = 0;
    for (size_t p = 2; p + 9 < s.size();) {
        ASSERT_EQ(static_cast<uint8_t>(s[p]), 0xFF) << "marker expected at " << p;
        uint8_t marker = static_cast<uint8_t>(s[p + 1]);
        size_t length = static_cast<uint8_t>(s[p + 2]) << 8 | static_cast<uint8_t>(s[p + 3]);
        if (marker == 0xC0 || marker == 0xC2) {
            height = static_cast<uint8_t>(s[p + 5]) << 8 | static_cast<uint8_t>(s[p + 6]);
            width = static_cast<uint8_t>(s[p + 7]) << 8 | static_cast<uint8_t>(s[p + 8]);
            break;
        }
        p += 2 + length;
    }
    EXPECT_EQ(width, 2 * height);
    EXPECT_GE(height, 512);
    EXPECT_EQ(height & (height - 1), 0) << "height " << height << " is no power of two";
}

} // namespace
