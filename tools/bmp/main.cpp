// kavo-bmp: BMP skin images through the control's own bitmap loader (CDibImage), for skin
// makers and tests. `kavo-bmp --help` describes the verbs, the exit status and the limits.

#include "tools/bmp/verbs.h"

#include <cstring>
#include <iostream>
#include <string>

namespace {

using kavo::bmp::ImagePath;

// Shared by usage(), which prints it alone as an error, and help(), which sets it inside the
// longer text, so a change to a verb's operands is made here once for both.
constexpr char kUsageLines[] = "usage: kavo-bmp info [--resource] FILE.bmp\n"
                               "       kavo-bmp render [--resource] FILE.bmp OUT.png "
                               "[WIDTHxHEIGHT]\n"
                               "       kavo-bmp copy [--resource] IN.bmp OUT.bmp\n"
                               "       kavo-bmp --help\n";

// Goes to standard error, so that output piped from a verb never receives it, and hands back
// status 2 for run() to return.
int usage() {
    std::cerr << kUsageLines;
    return kavo::bmp::kUsage;
}

// The render limits come from the constants that parseRenderSize() checks against, so they follow
// a change by themselves. The input limits and the exit status numbers are plain text and have to
// be kept in step by hand.
int help() {
    std::cout
        << "kavo-bmp: BMP skin images through the control's own bitmap loader.\n\n"
        << kUsageLines
        << "\nverbs:\n"
           "  info    the file's length and headers, and whether each way of loading it\n"
           "          accepts it: \"loader\" is the file reader (CDibImage::Load), \"resource\"\n"
           "          the way the panel loads its bitmaps (the resource packer, then LoadImage\n"
           "          and the copy of CDibImage::LoadFromResource)\n"
           "  render  the image drawn with StretchDraw into OUT.png, at its own size or at\n"
           "          WIDTHxHEIGHT\n"
           "  copy    the image written again as a BMP file with Save (WriteTo)\n"
           "  --resource  load the image the resource way instead of with the file reader;\n"
           "              for info, the exit status then follows the resource verdict\n"
           "\nexit status:\n"
           "  0  done (info: the file is accepted)\n"
           "  1  the file cannot be opened, is not a regular file, is refused by the loader\n"
           "     or by the draw call, or an output cannot be written in full\n"
           "  2  a wrong command line, or a render larger than the limits\n"
           "\nlimits:\n"
           "  input   a regular file (not a folder, pipe or device); width 1 to 65535, height\n"
           "          1 to 65535 (bottom-up or top-down), 1, 4, 8, 16, 24 or 32 bits per\n"
           "          pixel, at most 256 colour-table entries; the file reader takes only the\n"
           "          40-byte BITMAPINFOHEADER, the resource way also OS/2 and V4/V5 headers\n"
           "  render  each side 1 to "
        << kavo::bmp::kMaxRenderSide << " pixels and at most " << kavo::bmp::kMaxRenderPixels
        << " pixels in all\n";
    return kavo::bmp::kDone;
}

} // namespace

namespace {

// Picks the verb by its name together with its exact operand count; a known verb with too few or
// too many operands falls through to the usage text at the end, just as an unknown verb does.
int run(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        return help();
    if (argc < 2)
        return usage();
    const std::string verb = argv[1];
    int first = 2;
    ImagePath how = ImagePath::File;
    // The option counts only directly after the verb; anywhere else it is taken as an operand.
    if (argc > 2 && std::strcmp(argv[2], "--resource") == 0) {
        how = ImagePath::Resource;
        first = 3;
    }
    // For `render --resource a.bmp b.png 64x48` argc is 6 and first is 3, which leaves 3 operands,
    // with the size as operand[2].
    const int operands = argc - first;
    char** operand = argv + first;
    if (verb == "info" && operands == 1)
        return kavo::bmp::info(operand[0], how);
    if (verb == "render" && (operands == 2 || operands == 3)) {
        std::optional<kavo::bmp::RenderSize> size;
        // The size is parsed only when a third operand is there. With two operands it stays empty,
        // which tells render() to use the image's own size.
        if (operands == 3 && !(size = kavo::bmp::parseRenderSize(operand[2]))) {
            std::cerr << "kavo-bmp: the size must be WIDTHxHEIGHT, each side 1 to "
                      << kavo::bmp::kMaxRenderSide << " and at most " << kavo::bmp::kMaxRenderPixels
                      << " pixels in all\n";
            return kavo::bmp::kUsage;
        }
        return kavo::bmp::render(operand[0], how, operand[1], size);
    }
    if (verb == "copy" && operands == 2)
        return kavo::bmp::copy(operand[0], how, operand[1]);
    return usage();
}

} // namespace

// A failed flush replaces whatever status run() gave, even success, because buffered output may
// meet its write error only here.
int main(int argc, char** argv) {
    const int status = run(argc, argv);
    // What info and --help print is an output too: a full disk under it is a failure.
    if (!std::cout.flush()) {
        std::cerr << "kavo-bmp: the standard output cannot be written\n";
        return kavo::bmp::kRefused;
    }
    return status;
}
