/*
 * Builds the version resource from a text of one statement per line. readVersion fills in
 * defaults, then lets each line's keyword choose the field to set, with version and flags reading
 * the operands. A repeated statement replaces the earlier value, except "value", which adds
 * another string pair.
 */
#include "tools/respack/source_line.h"
#include "tools/respack/sources.h"
#include "tools/respack/symbols.h"

namespace kavo::respack {

namespace {

// "a, b, c, d" as the two DWORDs of a version.
std::pair<DWORD, DWORD> version(SourceLine& line) {
    DWORD parts[4];
    for (DWORD& part : parts) {
        long long v = line.number();
        if (v < 0 || v > 0xFFFF)
            line.fail("a version part must be 0 to 65535");
        part = static_cast<DWORD>(v);
    }
    // 1, 2, 3, 4 becomes 0x00010002 and 0x00030004, the high and low halves of the version.
    return {(parts[0] << 16) | parts[1], (parts[2] << 16) | parts[3]};
}

DWORD flags(SourceLine& line) {
    // The mask keeps the low 32 bits, so -1 becomes 0xFFFFFFFF.
    return static_cast<DWORD>(line.expression(versionSymbols()) & 0xFFFFFFFF);
}

} // namespace

kernel::VersionInfo readVersion(const std::string& source, const std::string& fileName) {
    kernel::VersionInfo info;
    VS_FIXEDFILEINFO& f = info.fixed;
    // The signature and structure version cannot be set from the text; the values after them hold
    // unless a statement replaces them.
    f.dwSignature = VS_FFI_SIGNATURE;
    f.dwStrucVersion = VS_FFI_STRUCVERSION;
    f.dwFileFlagsMask = 0x3F;
    f.dwFileOS = VOS_NT_WINDOWS32;
    f.dwFileType = VFT_DLL;
    for (SourceLine& line : readSourceLines(source, fileName)) {
        // keyword() lowers the case, so FILEVERSION and fileversion are the same statement.
        std::string key = line.keyword();
        if (key == "fileversion") {
            std::tie(f.dwFileVersionMS, f.dwFileVersionLS) = version(line);
        } else if (key == "productversion") {
            std::tie(f.dwProductVersionMS, f.dwProductVersionLS) = version(line);
        } else if (key == "fileflagsmask") {
            f.dwFileFlagsMask = flags(line);
        } else if (key == "fileflags") {
            f.dwFileFlags = flags(line);
        } else if (key == "fileos") {
            f.dwFileOS = flags(line);
        } else if (key == "filetype") {
            f.dwFileType = flags(line);
        } else if (key == "filesubtype") {
            f.dwFileSubtype = flags(line);
        } else if (key == "translation") {
            long long language = line.number();
            long long codePage = line.number();
            if (language < 0 || language > 0xFFFF || codePage < 0 || codePage > 0xFFFF)
                line.fail("a language and a code page must be 0 to 65535");
            info.language = static_cast<WORD>(language);
            info.codePage = static_cast<WORD>(codePage);
        } else if (key == "value") {
            std::u16string name = utf8ToUtf16(line.string(), fileName);
            std::u16string value = utf8ToUtf16(line.string(), fileName);
            info.strings.emplace_back(std::move(name), std::move(value));
        } else {
            line.fail("unknown statement " + key);
        }
        // Refuses operands left over, such as a fifth version part.
        line.expectEnd();
    }
    return info;
}

} // namespace kavo::respack
