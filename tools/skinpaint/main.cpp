// kavo-skinpaint OUTDIR    paints every bitmap resource of the control and writes each as
//                          OUTDIR/NNN.bmp (the folder must exist);
// kavo-skinpaint --icons OUTDIR   paints the control's icon and writes it as OUTDIR/NNN.ico;
// kavo-skinpaint --list    prints the table of bitmaps: number, size, depth and look.
// Exit status 0 on success, 1 when a bitmap could not be written, 2 for a wrong command line.

#include "bmp_writer.h"
#include "colours.h"
#include "skin_bitmaps.h"
#include "skin_icon.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace kavo::skinpaint;

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

void listBitmaps() {
    for (const SkinBitmap& bitmap : skinBitmaps()) {
        std::printf("%3d  %3d x %-3d  %2d bpp  %s\n", bitmap.id, bitmap.width, bitmap.height,
                    bitmap.bitsPerPixel, bitmap.look.c_str());
    }
}

bool isFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return true;
    std::fprintf(stderr, "kavo-skinpaint: %s is not a folder\n", folder.c_str());
    return false;
}

int paintIcons(const std::filesystem::path& folder) {
    if (!isFolder(folder))
        return 1;
    const EncodedBmp encoded = encodeIco(paintSkinIcon(), 4, kSkinPalette);
    const std::filesystem::path path = folder / skinIconFileName(kIconId);
    if (!encoded.error.empty()) {
        std::fprintf(stderr, "kavo-skinpaint: icon %d: %s\n", kIconId, encoded.error.c_str());
        return 1;
    }
    if (!writeFile(path, encoded.bytes)) {
        std::fprintf(stderr, "kavo-skinpaint: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int paintAll(const std::filesystem::path& folder) {
    if (!isFolder(folder))
        return 1;
    int failures = 0;
    for (const SkinBitmap& bitmap : skinBitmaps()) {
        const EncodedBmp encoded =
            encodeBmp(paintSkinBitmap(bitmap), bitmap.bitsPerPixel, bitmap.palette);
        const std::filesystem::path path = folder / skinBitmapFileName(bitmap.id);
        if (!encoded.error.empty()) {
            std::fprintf(stderr, "kavo-skinpaint: bitmap %d: %s\n", bitmap.id,
                         encoded.error.c_str());
            ++failures;
        } else if (!writeFile(path, encoded.bytes)) {
            std::fprintf(stderr, "kavo-skinpaint: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--icons")
        return paintIcons(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavo-skinpaint OUTDIR | --icons OUTDIR | --list\n");
        return 2;
    }
    const std::string argument = argv[1];
    if (argument == "--list") {
        listBitmaps();
        return 0;
    }
    return paintAll(argument);
}
