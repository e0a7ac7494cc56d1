/*
 * Loads pictures as textures and keeps them by file name for one device. A request to get returns
 * the held entry or runs load, which creates the texture and then reads the picture's own size
 * from the file with readJpegSize, so a file whose header that function refuses is not held. Ids
 * are handed out in rising order and the held ones run from evictId to nextId - 1, which is how
 * the oldest entry is found.
 */
#include "graphics/ImageLibrary.h"

#include "foundation/Encoding.h"
#include "platform/device/TextureLoader.h"

#include <cmath>
#include <fstream>

// Both sides share one factor, so the proportions are kept. With maxSize 400, 800 x 600 takes
// min(0.5, 0.67) and becomes 400 x 300; with minSize 200, 50 x 100 takes max(4, 2) and becomes 200
// x 400, so that both sides reach the minimum. The image and texture sizes must not be 0, which
// load ensures.
void ImageEntry::fit(float minSize, float maxSize)
{
    float w = static_cast<float>(imageWidth);
    float h = static_cast<float>(imageHeight);
    float k;
    if (w > maxSize || h > maxSize)
        k = std::min(maxSize / w, maxSize / h);
    else if (w >= minSize && h >= minSize)
        k = 1.0f;
    else
        k = std::max(minSize / w, minSize / h);
    shownWidth = static_cast<int>(std::floor(w * k + 0.5f));
    shownHeight = static_cast<int>(std::floor(h * k + 0.5f));
    // Relates the shown size to the texture, whose size can differ from the picture's: 400 shown
    // from a 512 wide texture gives 0.78125.
    scaleX = static_cast<float>(shownWidth) / static_cast<float>(textureWidth);
    scaleY = static_cast<float>(shownHeight) / static_cast<float>(textureHeight);
}

ImageLibrary::ImageLibrary(Device* device) : device_(device) {}

ImageLibrary::~ImageLibrary() = default;

void ImageLibrary::setDevice(Device* device)
{
    if (device == device_)
        return;
    entries_.clear();
    count = 0;
    // Ids are not restarted, so the oldest entry of the new device will be the one that gets
    // nextId.
    evictId = nextId;
    device_ = device;
}

bool ImageLibrary::holds(const Text& fileName) const { return entries_.count(fileName.c_str()) != 0; }

// The returned pointer is owned by the library and dies when its entry is evicted or the device
// changes. Eviction goes by insertion, so asking for a picture again does not keep it longer.
ImageEntry* ImageLibrary::get(const Text& fileName)
{
    if (device_ == nullptr || fileName.isEmpty())
        return nullptr;
    auto found = entries_.find(fileName.c_str());
    if (found != entries_.end())
        return found->second.get();
    // A failure is not remembered, so the next request tries the file again. Loading comes before
    // eviction, so a failed load costs no held picture.
    std::unique_ptr<ImageEntry> entry = load(fileName);
    if (!entry || !entry->loaded)
        return nullptr;
    count += 1;
    // The 17th picture raises count to 17; the entry with evictId goes, count returns to 16 and
    // evictId moves to the next oldest.
    if (count > Capacity) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->second->id == evictId) {
                entries_.erase(it);
                count -= 1;
                break;
            }
        }
        evictId += 1;
    }
    entry->id = nextId++;
    // Taken before the move, which leaves entry empty.
    ImageEntry* result = entry.get();
    entries_[fileName.c_str()] = std::move(entry);
    return result;
}

std::unique_ptr<ImageEntry> ImageLibrary::load(const Text& fileName)
{
    auto entry = std::make_unique<ImageEntry>();
    if (failed(createTextureFromFileEx(*device_, fileName, D3DX_DEFAULT, D3DX_DEFAULT, 0, 0, D3DFMT_UNKNOWN,
                                       D3DPOOL_MANAGED, D3DX_FILTER_LINEAR | D3DX_FILTER_DITHER, D3DX_FILTER_BOX, 0,
                                       nullptr, entry->texture)) ||
        !entry->texture)
        return nullptr;
    SurfaceDesc desc;
    if (failed(entry->texture->getLevelDesc(0, desc)) || desc.width == 0 || desc.height == 0)
        return nullptr;
    entry->textureWidth = static_cast<int>(desc.width);
    entry->textureHeight = static_cast<int>(desc.height);
    if (!readJpegSize(fileName, entry->imageWidth, entry->imageHeight))
        return nullptr;
    entry->shownWidth = entry->imageWidth;
    entry->shownHeight = entry->imageHeight;
    entry->scaleX = static_cast<float>(entry->shownWidth) / static_cast<float>(entry->textureWidth);
    entry->scaleY = static_cast<float>(entry->shownHeight) / static_cast<float>(entry->textureHeight);
    entry->loaded = true;
    return entry;
}

namespace {

int readAt(std::ifstream& file, std::streamoff offset, unsigned char* buffer, int size)
{
    // A short read leaves the fail state set, and seekg would then not move.
    file.clear();
    file.seekg(offset);
    if (!file)
        return 0;
    file.read(reinterpret_cast<char*>(buffer), size);
    return static_cast<int>(file.gcount());
}

int bigEndian16(const unsigned char* p) { return (p[0] << 8) | p[1]; }

} // namespace

bool readJpegSize(const Text& fileName, int& width, int& height)
{
    std::ifstream file(cp1252ToUtf8(fileName.c_str()), std::ios::binary);
    if (!file)
        return false;
    unsigned char b[108] = {};
    int n = readAt(file, 0, b, 100);
    int h = 0, w = 0;
    // Height is at bytes 94 and 95 and width at 96 and 97, hence at least 98 bytes; 0x02 0x58
    // reads as 600.
    if (n >= 98 && (b[90] == 0xC2 || b[92] == 11)) {
        h = bigEndian16(b + 94);
        w = bigEndian16(b + 96);
    } else {
        // The marker of the segment after the quantisation tables; its length bytes follow the
        // code, so the size can lie just past a 100-byte window: read a little more.
        n = readAt(file, 144, b, 108);
        if (n < 1)
            return false;
        unsigned char c = b[0];
        int m;
        // m is the index of the marker code. A first byte of 0x80 or more puts it at 1; otherwise
        // a run of equal bytes is skipped and the code follows the first different byte: a run of
        // 5 gives q = 5 and m = 6, with the height at 10 and the width at 12.
        if (c >= 0x80) {
            m = 1;
        } else {
            int q = 1;
            while (q <= 92 && q < n && b[q] == c)
                ++q;
            if (q > 92 || q >= n)
                return false;
            m = q + 1;
        }
        // The last width byte is at m + 7. The longest accepted run gives m = 93 and so index 100,
        // which the 108-byte read still covers.
        if (m + 7 >= n)
            return false;
        h = bigEndian16(b + m + 4);
        w = bigEndian16(b + m + 6);
    }
    // A size of 0 is no picture; it would make every later scale factor infinite.
    if (w == 0 || h == 0)
        return false;
    width = w;
    height = h;
    return true;
}
