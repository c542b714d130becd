// kavo-skinpaint OUTDIR: paints every bitmap resource of the control and writes each as
// OUTDIR/NNN.bmp. The folder must exist. Exit status 0 when all were written, 1 otherwise.

#include "bmp_writer.h"
#include "skin_bitmaps.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    using namespace kavo::skinpaint;
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavo-skinpaint OUTDIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    int failures = 0;
    for (const SkinBitmap& bitmap : skinBitmaps()) {
        const EncodedBmp encoded =
            encodeBmp(paintSkinBitmap(bitmap), bitmap.bitsPerPixel, bitmap.palette);
        const std::string path = folder + "/" + skinBitmapFileName(bitmap.id);
        if (!encoded.error.empty()) {
            std::fprintf(stderr, "kavo-skinpaint: bitmap %d: %s\n", bitmap.id, encoded.error.c_str());
            ++failures;
        } else if (!writeFile(path, encoded.bytes)) {
            std::fprintf(stderr, "kavo-skinpaint: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
