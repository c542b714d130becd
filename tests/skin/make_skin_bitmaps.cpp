// Writes the skin tests' bitmaps into <folder>/bitmaps with the bitmap loader itself:
//   901.bmp  536 x 132, 4 bits per pixel: the panel colour (index 0) with a red 2 x 2 mark
//            at the top left (index 1) and a blue one at the bottom right (index 2);
//   902.bmp  700 x 200, 24 bits per pixel: pixel (x, y) from the top is
//            RGB(x % 256, y, x / 256 * 64).
#include "skin/dib_image.h"
#include "tests/skin/skin_test_bitmaps.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_skin_bitmaps FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "bitmaps";
    std::filesystem::create_directories(folder);
    using namespace kavo::skin::test;
    bool ok = saveBitmap(makeMarkedTile(), (folder / "901.bmp").string()) &&
              saveBitmap(makeGradient(), (folder / "902.bmp").string());
    return ok ? 0 : 1;
}
