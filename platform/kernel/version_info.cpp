/*
 * Converts version blocks and string blocks between plain structures and bytes. A version block is
 * a tree of nodes, each with a length, a value length, a type and a key, followed by its value and
 * children. The encoder opens a node, writes its contents and then patches the length, so nested
 * nodes are finished innermost first. The parser walks the same tree, keeps each child within its
 * parent's end and gives up on the first malformed node.
 */
#include "platform/kernel/byte_stream.h"
#include "platform/kernel/templates.h"

#include <cstdio>
#include <cstring>

namespace kavo::kernel {

namespace {

constexpr WORD kBinary = 0;
constexpr WORD kText = 1;

// Writes one node header (length patched by `finish`), its key and the padding after it.
std::size_t beginNode(ByteWriter& out, WORD valueLength, WORD type, const std::u16string& key) {
    // Aligning before taking `start` leaves the padding out of this node's length; it counts
    // towards the parent's instead.
    out.align(4);
    std::size_t start = out.size();
    out.word(0);
    out.word(valueLength);
    out.word(type);
    out.string(key);
    out.align(4);
    return start;
}

void finishNode(ByteWriter& out, std::size_t start) {
    // The length covers the header, key, value and children. Translation takes 6 + 24 bytes,
    // padded to 32, plus a 4-byte value: 36.
    out.patchWord(start, static_cast<WORD>(out.size() - start));
}

std::u16string translationKey(WORD language, WORD codePage) {
    // Two WORDs give four hex digits each, plus the terminator: 0x0409 and 1200 become "040904B0".
    char text[9];
    std::snprintf(text, sizeof text, "%04X%04X", language, codePage);
    return std::u16string(text, text + 8);
}

struct Node {
    std::size_t end = 0;
    WORD valueLength = 0;
    WORD type = 0;
    std::u16string key;
};

// Reads a node header and key and skips to its value; the node must end within `limit`.
std::optional<Node> readNode(ByteReader& in, std::size_t limit) {
    if (!in.align(4))
        return std::nullopt;
    std::size_t start = in.position();
    auto length = in.word();
    auto valueLength = in.word();
    auto type = in.word();
    auto key = type ? in.string() : std::nullopt;
    // A length of at least 6, the three header words, also guarantees that seeking to a node's end
    // moves forward, so the loops over siblings finish.
    if (!key || *length < 6 || start + *length > limit || !in.align(4))
        return std::nullopt;
    return Node{start + *length, *valueLength, *type, *key};
}

bool readStrings(ByteReader& in, std::size_t end, VersionInfo& info) {
    auto table = readNode(in, end);
    if (!table)
        return false;
    // Fewer than 6 bytes cannot hold another header, so trailing padding ends the loop instead of
    // failing the parse.
    while (in.position() + 6 <= table->end) {
        auto entry = readNode(in, table->end);
        if (!entry)
            return false;
        std::u16string value;
        // An empty value is stored as length 0 with no string behind it, so nothing may be read
        // here. Otherwise the length only signals presence; the string's own end decides the text.
        if (entry->valueLength > 0) {
            auto text = in.string();
            if (!text || in.position() > entry->end)
                return false;
            value = *text;
        }
        info.strings.emplace_back(entry->key, value);
        in.seek(entry->end);
    }
    return true;
}

} // namespace

std::vector<BYTE> encodeVersionInfo(const VersionInfo& version) {
    ByteWriter out;
    std::size_t root = beginNode(out, sizeof(VS_FIXEDFILEINFO), kBinary, u"VS_VERSION_INFO");
    const VS_FIXEDFILEINFO& f = version.fixed;
    for (DWORD v : {f.dwSignature, f.dwStrucVersion, f.dwFileVersionMS, f.dwFileVersionLS,
                    f.dwProductVersionMS, f.dwProductVersionLS, f.dwFileFlagsMask, f.dwFileFlags,
                    f.dwFileOS, f.dwFileType, f.dwFileSubtype, f.dwFileDateMS, f.dwFileDateLS})
        out.dword(v);

    std::size_t fileInfo = beginNode(out, 0, kText, u"StringFileInfo");
    std::size_t table =
        beginNode(out, 0, kText, translationKey(version.language, version.codePage));
    for (const auto& [key, value] : version.strings) {
        // Text values are measured in UTF-16 units including the terminator, so "1.0" gives 4;
        // binary values, such as the fixed part, are measured in bytes.
        WORD valueLength = value.empty() ? 0 : static_cast<WORD>(value.size() + 1);
        std::size_t entry = beginNode(out, valueLength, kText, key);
        if (!value.empty())
            out.string(value);
        finishNode(out, entry);
    }
    finishNode(out, table);
    finishNode(out, fileInfo);

    std::size_t varInfo = beginNode(out, 0, kText, u"VarFileInfo");
    std::size_t translation = beginNode(out, 4, kBinary, u"Translation");
    out.word(version.language);
    out.word(version.codePage);
    finishNode(out, translation);
    finishNode(out, varInfo);
    finishNode(out, root);
    return out.take();
}

std::optional<VersionInfo> parseVersionInfo(std::span<const BYTE> bytes) {
    ByteReader in(bytes);
    auto root = readNode(in, bytes.size());
    if (!root || root->key != u"VS_VERSION_INFO" || root->valueLength != sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    auto fixed = in.bytes(sizeof(VS_FIXEDFILEINFO));
    if (!fixed)
        return std::nullopt;
    VersionInfo info;
    std::memcpy(&info.fixed, fixed->data(), sizeof info.fixed);
    if (info.fixed.dwSignature != VS_FFI_SIGNATURE)
        return std::nullopt;
    while (in.position() + 6 <= root->end) {
        auto child = readNode(in, root->end);
        if (!child)
            return std::nullopt;
        if (child->key == u"StringFileInfo" && !readStrings(in, child->end, info))
            return std::nullopt;
        // Language and code page come from the first node in here, not from the string table's
        // key. Without this child the defaults of VersionInfo stay.
        if (child->key == u"VarFileInfo") {
            auto var = readNode(in, child->end);
            auto language = var ? in.word() : std::nullopt;
            auto codePage = language ? in.word() : std::nullopt;
            if (!codePage)
                return std::nullopt;
            info.language = *language;
            info.codePage = *codePage;
        }
        // Skips whatever was not read, such as further string tables or children with unknown
        // keys.
        in.seek(child->end);
    }
    return info;
}

std::vector<BYTE> encodeStringBlock(const std::u16string (&strings)[16]) {
    ByteWriter out;
    for (const std::u16string& s : strings) {
        // The count replaces a terminator, so an empty string is a single zero word and still
        // keeps its place among the 16.
        out.word(static_cast<WORD>(s.size()));
        for (char16_t unit : s)
            out.word(static_cast<WORD>(unit));
    }
    return out.take();
}

} // namespace kavo::kernel
