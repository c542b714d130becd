/*
 * Carries out the info, render and copy verbs on top of loadImage(), which takes the file path or
 * the resource path as the caller chose. Render and copy load the image first and stop with a
 * message before any output is written if that fails; info instead tries both paths and reports
 * each result. Render draws into a memory bitmap and encodes that as PNG, while copy lets the
 * image save itself. Failures of the input, the drawing or the output give kRefused, and an image
 * too large to render at its own size gives kUsage.
 */
#include "tools/bmp/verbs.h"

#include "platform/base/regular_file.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/object.h"
#include "platform/gdi/png.h"
#include "tools/bmp/header_dump.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace kavo::bmp {

namespace {

// The file header and the 40-byte info header.
constexpr std::size_t kHeaderBytes = 14 + 40;

// Both sides are bounded before they are multiplied, so the product is at most 16384 * 16384 =
// 268435456 and cannot overflow, whatever numbers were typed.
bool fitsRender(long long width, long long height) {
    return width >= 1 && height >= 1 && width <= kMaxRenderSide && height <= kMaxRenderSide &&
           width * height <= kMaxRenderPixels;
}

std::string limitsText() {
    return "each side 1 to " + std::to_string(kMaxRenderSide) + " and at most " +
           std::to_string(kMaxRenderPixels) + " pixels in all";
}

// Loads into an image of its own, so the result of one path cannot carry over into the other's
// verdict.
void verdict(ImagePath how, const std::string& path, std::ostream& out, bool& accepted) {
    CDibImage image;
    const LoadOutcome outcome = loadImage(path, how, image);
    accepted = outcome.loaded;
    out << pathName(how) << ": ";
    if (!accepted) {
        // The prefix is left out when the file could not be read at all, since nothing has judged
        // its contents then.
        out << (outcome.refused ? "refused: " : "") << outcome.text << "\n";
        return;
    }
    out << "accepted, " << image.GetWidth() << " x " << image.GetHeight() << ", "
        << image.GetBitCount() << " bits per pixel, ";
    if (image.GetPalette())
        out << "palette of " << image.GetPaletteSize() << " entries\n";
    else
        out << "no palette\n";
}

// Why the draw calls take no such image, in the DIB parser's words when it names it.
std::string drawRefusal(const CDibImage& image) {
    std::string why;
    const BITMAPINFO* info = image.GetInfo();
    // Without header data, or when the parser accepts the header, there is no specific reason to
    // give and the general text below is returned.
    if (info && !kavo::gdi::DibView::parse(
                    {reinterpret_cast<const BYTE*>(info), image.GetInfoSize()}, {}, &why))
        return why;
    return "the image cannot be drawn";
}

} // namespace

std::optional<RenderSize> parseRenderSize(const char* text) {
    long long width = 0, height = 0;
    char end = 0;
    // The trailing %c is there to catch leftovers: "64x48" converts 2 fields and passes, "64x48px"
    // converts 3 and "64" only 1, so both fail. Zero and negative sides convert but are turned
    // down by fitsRender().
    if (std::sscanf(text, "%lldx%lld%c", &width, &height, &end) != 2 || !fitsRender(width, height))
        return std::nullopt;
    return RenderSize{int(width), int(height)};
}

// Both verdicts are printed whichever path was asked for; `how` only selects the one that decides
// the exit status.
int info(const char* path, ImagePath how) {
    const RegularFile file = RegularFile::open(path);
    if (file.kind() != RegularFile::Kind::Regular) {
        std::cerr << "kavo-bmp: " << path
                  << (file.kind() == RegularFile::Kind::Missing ? " cannot be opened\n"
                                                                : " is not a regular file\n");
        return kRefused;
    }
    // Only the two headers are shown: their bytes are read, never the whole file.
    std::vector<unsigned char> headers(kHeaderBytes);
    // A failed read or an empty file leaves no header bytes, and a short file leaves just those it
    // has, so dumpHeaders() never sees the zero filling of the buffer.
    ssize_t got = ::pread(file.fd(), headers.data(), headers.size(), 0);
    headers.resize(got > 0 ? std::size_t(got) : 0);
    std::cout << path << ": " << file.size() << " bytes\n";
    dumpHeaders(headers, std::cout);
    bool fileAccepted = false, resourceAccepted = false;
    verdict(ImagePath::File, path, std::cout, fileAccepted);
    verdict(ImagePath::Resource, path, std::cout, resourceAccepted);
    const bool accepted = how == ImagePath::File ? fileAccepted : resourceAccepted;
    return accepted ? kDone : kRefused;
}

int render(const char* path, ImagePath how, const char* png, std::optional<RenderSize> size) {
    CDibImage image;
    if (const LoadOutcome outcome = loadImage(path, how, image); !outcome.loaded) {
        std::cerr << "kavo-bmp: " << describeFailure(path, outcome) << "\n";
        return kRefused;
    }
    // A size from the command line has been checked by parseRenderSize(), but the image's own has
    // not: a loaded image 20000 pixels wide exceeds the 16384 limit and needs an explicit smaller
    // size.
    if (!size) {
        if (!fitsRender(image.GetWidth(), image.GetHeight())) {
            std::cerr << "kavo-bmp: " << path << " is " << image.GetWidth() << " x "
                      << image.GetHeight() << ", more than a render takes (" << limitsText()
                      << "): give a smaller size\n";
            return kUsage;
        }
        size = RenderSize{image.GetWidth(), image.GetHeight()};
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(size->width, size->height, 1, 32, nullptr);
    if (!dc || !bitmap) {
        std::cerr << "kavo-bmp: no room for a " << size->width << " x " << size->height
                  << " picture\n";
        DeleteObject(bitmap);
        DeleteDC(dc);
        return kRefused;
    }
    // The previous object is put back after drawing, because a bitmap must not be deleted while it
    // is selected into a device context.
    HGDIOBJ old = SelectObject(dc, bitmap);
    const int lines = image.StretchDraw(CDC::FromHandle(dc), 0, 0, size->width, size->height);
    SelectObject(dc, old);
    std::string error;
    // The PNG is encoded from the bitmap's own surface, so this has to come before DeleteObject().
    // When nothing was drawn, no output file is written.
    if (lines != 0)
        error = kavo::gdi::writePng(kavo::gdi::lookup<kavo::gdi::Bitmap>(bitmap)->surface(), png);
    DeleteObject(bitmap);
    DeleteDC(dc);
    // Tested before `error`, which is still empty in this case and would let the failure pass as
    // success.
    if (lines == 0) {
        std::cerr << "kavo-bmp: " << path
                  << " is refused by the draw call (StretchDIBits drew nothing): "
                  << drawRefusal(image) << "\n";
        return kRefused;
    }
    if (!error.empty()) {
        std::cerr << "kavo-bmp: " << png << " cannot be written: " << error << "\n";
        return kRefused;
    }
    return kDone;
}

// Save() is reached only after a successful load, so a refused input leaves the output path
// untouched.
int copy(const char* from, ImagePath how, const char* to) {
    CDibImage image;
    if (const LoadOutcome outcome = loadImage(from, how, image); !outcome.loaded) {
        std::cerr << "kavo-bmp: " << describeFailure(from, outcome) << "\n";
        return kRefused;
    }
    if (!image.Save(to)) {
        std::cerr << "kavo-bmp: " << to << " cannot be written\n";
        return kRefused;
    }
    return kDone;
}

} // namespace kavo::bmp
