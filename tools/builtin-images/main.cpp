// Writes the program's own images as TGA files, to look at them outside the program:
//   astrava-builtin-images FOLDER [RAYS [SEED]]
// RAYS is the halo's ray count (21 when not given), SEED the random seed of the cloud.

#include "foundation/Random.h"
#include "graphics/BuiltinImages.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool write(const std::string& folder, const char* name, const BuiltinImage& image)
{
    const std::string path = folder + "/" + name + ".tga";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(image.buffer.get(), 1, size_t(image.byteSize), file) == size_t(image.byteSize);
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [RAYS [SEED]]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const int rays = argc > 2 ? std::atoi(argv[2]) : 21;
    seedRandom(argc > 3 ? uint32_t(std::strtoul(argv[3], nullptr, 10)) : 1u);
    BuiltinImages images;
    images.prepare(rays);
    const bool ok = write(folder, "halo", images.haloImage) && write(folder, "rayedHalo", images.rayedHaloImage) &&
                    write(folder, "iconSheetA", images.iconImageA) && write(folder, "iconSheetB", images.iconImageB) &&
                    write(folder, "cloud", images.cloudImage);
    return ok ? 0 : 1;
}
