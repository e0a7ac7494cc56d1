/*
 * Picks the folder and the lowest free number, fetches the presented frame from the device, and
 * streams a part of it as large as the client area, counted from the first row and column, through
 * BmpWriter. The number, the client size and the frame are checked before the file is created, so
 * a failure there leaves nothing on disk. After that point a failure is reported through
 * showMessage and what was written stays.
 */
#include "media/Screenshot.h"

#include "foundation/Encoding.h"
#include "foundation/InstallDir.h"
#include "media/BmpFile.h"
#include "platform/device/Device.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int LastNumber = 999;

Text joined(const Text& folder, const Text& name)
{
    Text path = folder;
    path.append('/');
    path.append(name);
    return path;
}

// Writes everything or reports that it could not; a flush or close that fails (the disk filled
// while the last bytes were buffered) counts like a short write.
class BmpWriter {
public:
    explicit BmpWriter(const Text& path) : file_(std::fopen(cp1252ToUtf8(path.c_str()).c_str(), "wb")) {}
    // Closes the file when close() was not reached; close() clears file_ so that it is not closed
    // twice.
    ~BmpWriter()
    {
        if (file_)
            std::fclose(file_);
    }
    BmpWriter(const BmpWriter&) = delete;
    BmpWriter& operator=(const BmpWriter&) = delete;

    bool opened() const { return file_ != nullptr; }
    bool write(const void* data, size_t size) { return std::fwrite(data, 1, size, file_) == size; }
    bool close()
    {
        const bool flushed = std::fflush(file_) == 0;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        return flushed && closed;
    }

private:
    std::FILE* file_;
};

bool writeBmp(BmpWriter& out, const std::vector<uint32_t>& frame, uint32_t frameWidth, uint32_t width,
              uint32_t height)
{
    const auto head = BmpFile::head(width, height);
    if (!out.write(head.data(), head.size()))
        return false;
    std::vector<uint8_t> row(BmpFile::rowSize(width));
    // Counts down from height - 1 to 0, testing before the decrement because y is unsigned. Rows
    // are frameWidth apart, not width: in a frame 1920 wide, row 2 starts at pixel 3840 whatever
    // the client width.
    for (uint32_t y = height; y-- > 0;) {
        BmpFile::packRow(frame.data() + size_t(y) * frameWidth, width, row.data());
        if (!out.write(row.data(), row.size()))
            return false;
    }
    return true;
}

} // namespace

Text screenshotName(int number)
{
    // Fifteen characters and the terminator fill it exactly for numbers up to 999.
    char name[16];
    std::snprintf(name, sizeof name, "astrava_%03d.bmp", number);
    return name;
}

Text screenshotFolder()
{
    const Text folder = joined(InstallDir, "ScreenShots");
    if (!pathExists(folder, true))
        return InstallDir;
    return resolvePath(folder);
}

int nextScreenshotNumber(const Text& folder)
{
    // A gap is filled first: with 1, 2 and 4 taken the result is 3.
    for (int n = 1; n <= LastNumber; ++n)
        if (!pathExists(joined(folder, screenshotName(n)), false))
            return n;
    return 0;
}

bool takeScreenshot(ClientSize client, Device& device, const ScreenshotMessage& showMessage, Text* path)
{
    const Text folder = screenshotFolder();
    const int number = nextScreenshotNumber(folder);
    if (number == 0) {
        showMessage("Zu viele Screenshots im Verzeichnis!");
        return false;
    }
    // Without pixels there is no picture to keep; an empty file would only use up a name.
    if (client.width <= 0 || client.height <= 0)
        return false;
    const auto width = uint32_t(client.width);
    const auto height = uint32_t(client.height);

    std::vector<uint32_t> frame;
    uint32_t frameWidth = 0, frameHeight = 0;
    if (device.getFrontBufferData(frame, frameWidth, frameHeight) != D3D_OK || width > frameWidth ||
        height > frameHeight || frame.size() < size_t(frameWidth) * frameHeight)
        return false;

    const Text file = joined(folder, screenshotName(number));
    if (path)
        *path = file;
    BmpWriter out(file);
    if (!out.opened()) {
        // The literal is split because a hex escape takes in the hex digits that follow, and the
        // two f would join F6.
        showMessage("Ausgabedatei kann nicht ge\xF6" "ffnet werden!");
        return false;
    }
    const bool written = writeBmp(out, frame, frameWidth, width, height);
    // close() stands first so that it runs even after a short write.
    if (!out.close() || !written) {
        showMessage("Schreibfehler!");
        return false;
    }
    return true;
}
