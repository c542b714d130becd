// kavo-bmp: BMP skin images through the control's own bitmap loader (CDibImage), for skin
// makers and tests.
//   kavo-bmp info FILE.bmp                 header fields and whether the loader accepts it
//   kavo-bmp render FILE.bmp OUT.png [WxH] the image drawn with StretchDraw, at its own size
//                                          or the given one
//   kavo-bmp copy IN.bmp OUT.bmp           read by the loader, written again with WriteTo
// Exit status 0 on success (for info: only when the loader accepts the file), 1 when the
// loader refuses the file or an output cannot be written, 2 for a wrong command line.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/object.h"
#include "platform/gdi/png.h"
#include "skin/dib_image.h"
#include "tools/bmp/header_dump.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kUsage = 2;
constexpr int kRefused = 1;
constexpr int kMaxRenderSide = 16384;
// The file header and the 40-byte info header.
constexpr std::size_t kHeaderBytes = 14 + 40;

int usage() {
    std::cerr << "usage: kavo-bmp info FILE.bmp\n"
                 "       kavo-bmp render FILE.bmp OUT.png [WIDTHxHEIGHT]\n"
                 "       kavo-bmp copy IN.bmp OUT.bmp\n";
    return kUsage;
}

// The loader's error texts end in a newline of their own.
void reportRefusal(const char* path, const CDibImage& image) {
    std::cerr << "kavo-bmp: " << path << " is refused: " << image.GetLoadError();
}

// Loads `path`; false (after saying why) when the file cannot be opened or is refused.
bool load(const char* path, CDibImage& image) {
    if (image.Load(path))
        return true;
    if (image.GetLoadError().empty())
        std::cerr << "kavo-bmp: " << path << " cannot be opened\n";
    else
        reportRefusal(path, image);
    return false;
}

int info(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "kavo-bmp: " << path << " cannot be opened\n";
        return kRefused;
    }
    // Only the two headers are shown: their bytes are read, never the whole file.
    std::vector<unsigned char> headers(kHeaderBytes);
    in.read(reinterpret_cast<char*>(headers.data()), std::streamsize(headers.size()));
    headers.resize(std::size_t(in.gcount()));
    in.clear();
    in.seekg(0, std::ios::end);
    std::cout << path << ": " << std::streamoff(in.tellg()) << " bytes\n";
    kavo::bmp::dumpHeaders(headers, std::cout);
    CDibImage image;
    if (!image.Load(path)) {
        std::cout << "loader: refused: " << image.GetLoadError();
        return kRefused;
    }
    std::cout << "loader: accepted, " << image.GetWidth() << " x " << image.GetHeight() << ", "
              << image.GetBitCount() << " bits per pixel, ";
    if (image.GetPalette())
        std::cout << "palette of " << image.GetPaletteSize() << " entries\n";
    else
        std::cout << "no palette\n";
    return 0;
}

std::optional<SIZE> parseSize(const char* text) {
    int width = 0, height = 0;
    char end = 0;
    if (std::sscanf(text, "%dx%d%c", &width, &height, &end) != 2 || width <= 0 || height <= 0 ||
        width > kMaxRenderSide || height > kMaxRenderSide)
        return std::nullopt;
    return SIZE{width, height};
}

int render(const char* path, const char* png, const char* sizeText) {
    std::optional<SIZE> size;
    if (sizeText && !(size = parseSize(sizeText))) {
        std::cerr << "kavo-bmp: the size must be WIDTHxHEIGHT, each 1 to " << kMaxRenderSide
                  << "\n";
        return kUsage;
    }
    CDibImage image;
    if (!load(path, image))
        return kRefused;
    if (!size)
        size = SIZE{image.GetWidth(), image.GetHeight()};
    if (size->cx > kMaxRenderSide || size->cy > kMaxRenderSide) {
        std::cerr << "kavo-bmp: " << path << " is larger than " << kMaxRenderSide
                  << " pixels: give a smaller size\n";
        return kUsage;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(size->cx, size->cy, 1, 32, nullptr);
    if (!dc || !bitmap) {
        std::cerr << "kavo-bmp: no room for a " << size->cx << " x " << size->cy << " picture\n";
        DeleteObject(bitmap);
        DeleteDC(dc);
        return kRefused;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    image.StretchDraw(CDC::FromHandle(dc), 0, 0, size->cx, size->cy);
    SelectObject(dc, old);
    std::string error =
        kavo::gdi::writePng(kavo::gdi::lookup<kavo::gdi::Bitmap>(bitmap)->surface(), png);
    DeleteObject(bitmap);
    DeleteDC(dc);
    if (!error.empty()) {
        std::cerr << "kavo-bmp: " << png << " cannot be written: " << error << "\n";
        return kRefused;
    }
    return 0;
}

int copy(const char* from, const char* to) {
    CDibImage image;
    if (!load(from, image))
        return kRefused;
    if (!image.Save(to)) {
        std::cerr << "kavo-bmp: " << to << " cannot be written\n";
        return kRefused;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    const std::string verb = argv[1];
    if (verb == "info" && argc == 3)
        return info(argv[2]);
    if (verb == "render" && (argc == 4 || argc == 5))
        return render(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    if (verb == "copy" && argc == 4)
        return copy(argv[2], argv[3]);
    return usage();
}
