// kavo-respack: packs res/ folders into a C++ source (see README.md).
//   kavo-respack --res DIR [--res DIR ...] [--raw TYPE NAME FILE ...] --out FILE.cpp

#include "tools/respack/packer.h"
#include "tools/respack/source_line.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

int usage() {
    std::fputs(
        "usage: kavo-respack --res DIR [--res DIR ...] [--raw TYPE NAME FILE ...] --out FILE.cpp\n",
        stderr);
    return 2;
}

// Writes beside the target and renames, so that a failed run leaves no half-written source.
bool writeAtomically(const std::filesystem::path& target, const std::string& text) {
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    return !error;
}

} // namespace

int main(int argc, char** argv) {
    kavo::respack::Packer packer;
    std::string out;
    try {
        for (int i = 1; i < argc; ++i) {
            if (!std::strcmp(argv[i], "--res") && i + 1 < argc)
                packer.addFolder(argv[++i]);
            else if (!std::strcmp(argv[i], "--raw") && i + 3 < argc) {
                packer.addRaw(argv[i + 1], argv[i + 2], argv[i + 3]);
                i += 3;
            } else if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
                out = argv[++i];
            else
                return usage();
        }
        if (out.empty())
            return usage();
        if (!writeAtomically(out, packer.source())) {
            std::fprintf(stderr, "kavo-respack: cannot write %s\n", out.c_str());
            return 1;
        }
    } catch (const kavo::respack::SourceError& e) {
        std::fprintf(stderr, "kavo-respack: %s\n", e.what());
        return 1;
    }
    return 0;
}
