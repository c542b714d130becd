/*
 * Turns a surface into a PNG file through libpng and reports the outcome as text. Rows go out
 * top-down, each repacked from 32-bit pixels into one reused buffer of three bytes a pixel, so the
 * fourth byte is dropped. Success is reported only after the flush and the close have both gone
 * through.
 */
#include "platform/gdi/png.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <png.h>
#include <vector>

namespace kavo::gdi {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

std::string writePng(const Surface& surface, const std::string& path) {
    if (surface.width() <= 0 || surface.height() <= 0)
        return "the surface is empty";
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return "cannot open " + path + " for writing";

    // If the first call fails, both pointers are null, so the single test of `info` covers either
    // failure; libpng's destroy call accepts a null struct.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "out of memory";
    }
    // Allocated before setjmp, so a jump back skips no constructor and the buffer is freed on
    // return.
    std::vector<png_byte> row(std::size_t(surface.width()) * 3);
    // libpng reports errors by longjmp; nothing here owns resources across it but `file`,
    // which is closed by its holder after we return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "libpng failed to write " + path;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, surface.width(), surface.height(), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface.height(); ++y) {
        const Pixel* src = surface.row(y);
        for (int x = 0; x < surface.width(); ++x) {
            // The casts keep the low eight bits: 0x00123456 becomes 0x12, 0x34, 0x56.
            row[x * 3 + 0] = png_byte(src[x] >> 16);
            row[x * 3 + 1] = png_byte(src[x] >> 8);
            row[x * 3 + 2] = png_byte(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The last buffered bytes reach the file only now: a full disk shows here.
    if (std::fflush(file.get()) != 0 || std::ferror(file.get()))
        return "cannot write " + path + ": " + std::strerror(errno);
    // release() gives up ownership first, otherwise the holder would close the file a second time.
    if (std::fclose(file.release()) != 0)
        return "cannot write " + path + ": " + std::strerror(errno);
    return {};
}

} // namespace kavo::gdi
