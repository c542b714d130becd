/*
 * Turns a res/ folder into one generated C++ source. addFolder finds each kind of file, passes it
 * through its reader and encoder and hands the bytes to add, which refuses duplicates. Strings
 * take another path: they wait in m_strings, because Windows stores them in blocks of sixteen that
 * can be built only once all are known. source() therefore comes last; it builds those blocks,
 * sorts everything and writes the arrays, the entry table and the registering object. Faults leave
 * as SourceError carrying the file's path.
 */
#include "tools/respack/packer.h"
#include "platform/kernel/byte_stream.h"
#include "tools/respack/source_line.h"
#include "tools/respack/sources.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace kavo::respack {

namespace fs = std::filesystem;

namespace {

constexpr WORD kBitmap = 2;
constexpr WORD kIcon = 3;
constexpr WORD kGroupIcon = 14;
constexpr WORD kMenu = 4;
constexpr WORD kDialog = 5;
constexpr WORD kString = 6;
constexpr WORD kVersion = 16;

std::vector<BYTE> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw SourceError(file.string() + ": cannot be read");
    // Stream buffer iterators copy every byte, white space included; an empty file gives an empty
    // vector.
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string readText(const fs::path& file) {
    std::vector<BYTE> bytes = readFile(file);
    std::string text(bytes.begin(), bytes.end());
    // A byte order mark left in place would reach the line scanner as an unexpected character in
    // the first line.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    return text;
}

// A number ("211") or a name (upper-cased, as Windows keeps resource names).
void setName(const std::string& text, std::string& name, WORD& id, const std::string& origin) {
    if (!text.empty() &&
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        // The length is checked before std::stoul so that a long run of digits cannot throw
        // std::out_of_range; 0x10000 stands in for it and fails the range test below.
        unsigned long v = text.size() <= 5 ? std::stoul(text) : 0x10000;
        if (v < 1 || v > 0xFFFF)
            throw SourceError(origin + ": a resource number must be 1 to 65535");
        id = static_cast<WORD>(v);
        return;
    }
    if (text.empty())
        throw SourceError(origin + ": a resource needs a number or a name");
    name = text;
    // Folding the case here lets add compare names exactly: logo.bmp and LOGO.bmp count as the
    // same bitmap.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}

// The regular files of `dir` with extension `ext` (any when empty), sorted by name.
std::vector<fs::path> filesIn(const fs::path& dir, const std::string& ext) {
    // A missing folder gives an empty list, which makes each subfolder of res/ optional. The
    // extension is compared with its case, and subfolders are not entered.
    std::vector<fs::path> files;
    if (!fs::is_directory(dir))
        return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file() && (ext.empty() || entry.path().extension() == ext))
            files.push_back(entry.path());
    // Directory iteration has no defined order; sorting keeps the icon numbers the same from run
    // to run.
    std::sort(files.begin(), files.end());
    return files;
}

// The file name without its extension becomes the resource's name or number: 211.menu is menu 211,
// about.dlg is dialog ABOUT. The origin is set first because setName puts it in its messages.
PackedResource resource(WORD type, const fs::path& file, std::vector<BYTE> data) {
    PackedResource r;
    r.typeId = type;
    r.origin = file.string();
    setName(file.stem().string(), r.name, r.id, r.origin);
    r.data = std::move(data);
    return r;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

void Packer::add(PackedResource resource) {
    // Type and name each count as a pair of text and number, so all four fields must match for a
    // duplicate.
    for (const PackedResource& other : m_resources)
        if (other.typeName == resource.typeName && other.typeId == resource.typeId &&
            other.name == resource.name && other.id == resource.id)
            throw SourceError(resource.origin + ": the same resource is already given by " +
                              other.origin);
    m_resources.push_back(std::move(resource));
}

void Packer::addStrings(const fs::path& file) {
    for (auto& [id, text] : readStrings(readText(file), file.string())) {
        // readStrings already refuses a repeat within one file; this search finds one between
        // files, or between folders added one after the other.
        for (const auto& [other, unused] : m_strings)
            if (other == id)
                throw SourceError(file.string() + ": string " + std::to_string(id) +
                                  " is defined twice");
        m_strings.emplace_back(id, std::move(text));
    }
}

void Packer::addFolder(const fs::path& dir) {
    if (!fs::is_directory(dir))
        throw SourceError(dir.string() + ": not a folder");
    for (const fs::path& file : filesIn(dir / "dialogs", ".dlg"))
        add(resource(kDialog, file,
                     kernel::encodeDialogTemplate(readDialog(readText(file), file.string()))));
    for (const fs::path& file : filesIn(dir / "menus", ".menu"))
        add(resource(kMenu, file,
                     kernel::encodeMenuTemplate(readMenu(readText(file), file.string()))));
    for (const fs::path& file : filesIn(dir / "bitmaps", ".bmp"))
        add(resource(kBitmap, file, readBitmap(readFile(file), file.string())));
    for (const fs::path& file : filesIn(dir / "icons", ".ico"))
        addIcon(file);
    if (fs::is_regular_file(dir / "strings.txt"))
        addStrings(dir / "strings.txt");
    for (const fs::path& file : filesIn(dir / "strings", ".txt"))
        addStrings(file);
    if (fs::is_regular_file(dir / "version.txt")) {
        fs::path file = dir / "version.txt";
        // Built by hand because the stem "version" would become a name, while the version resource
        // has to be number 1.
        PackedResource r;
        r.typeId = kVersion;
        r.id = 1;
        r.origin = file.string();
        r.data = kernel::encodeVersionInfo(readVersion(readText(file), file.string()));
        add(std::move(r));
    }
    for (const fs::path& file : filesIn(dir / "typelib", ""))
        addRaw("TYPELIB", file.stem().string(), file);
    // The subfolder gives the type and the file's stem the name: raw/10/5.bin is packed as type
    // 10, number 5.
    if (fs::is_directory(dir / "raw"))
        for (const fs::directory_entry& type : fs::directory_iterator(dir / "raw"))
            if (type.is_directory())
                for (const fs::path& file : filesIn(type.path(), ""))
                    addRaw(type.path().filename().string(), file.stem().string(), file);
}

// An icon file becomes one RT_ICON per image, numbered on from the module's last, and an
// RT_GROUP_ICON directory (GRPICONDIR) that names them, as Windows keeps icons.
void Packer::addIcon(const fs::path& file) {
    std::vector<IconImage> images = readIcon(readFile(file), file.string());
    kernel::ByteWriter group;
    group.word(0);
    group.word(1);
    group.word(static_cast<WORD>(images.size()));
    for (IconImage& image : images) {
        // The counter runs on across icon files, so a first file with three images takes 1 to 3
        // and the next file starts at 4.
        WORD id = ++m_lastIconId;
        // Each group entry takes 14 bytes. It ends in the image's resource number, where an .ico
        // file has a file offset.
        group.bytes(std::vector<BYTE>{image.width, image.height, image.colorCount, 0});
        group.word(image.planes);
        group.word(image.bitCount);
        group.dword(static_cast<DWORD>(image.data.size()));
        group.word(id);
        PackedResource r;
        r.typeId = kIcon;
        r.id = id;
        r.origin = file.string();
        // The move empties image.data, so its size has to be written to the group before this.
        r.data = std::move(image.data);
        add(std::move(r));
    }
    add(resource(kGroupIcon, file, group.take()));
}

void Packer::addRaw(const std::string& type, const std::string& name, const fs::path& file) {
    PackedResource r;
    r.origin = file.string();
    setName(type, r.typeName, r.typeId, r.origin);
    setName(name, r.name, r.id, r.origin);
    r.data = readFile(file);
    add(std::move(r));
}

std::string Packer::source() const {
    std::vector<PackedResource> all = m_resources;
    std::map<WORD, std::u16string[16]> blocks;
    // String 211 goes to block 211 / 16 + 1 = 14, slot 211 % 16 = 3. Slots without a string stay
    // empty.
    for (const auto& [id, text] : m_strings)
        blocks[static_cast<WORD>(id / 16 + 1)][id % 16] = text;
    for (const auto& [block, strings] : blocks) {
        PackedResource r;
        r.typeId = kString;
        r.id = block;
        r.data = kernel::encodeStringBlock(strings);
        all.push_back(std::move(r));
    }
    // Sorting makes the output independent of the order of adding. Numbered types come first,
    // since their typeName is empty.
    std::sort(all.begin(), all.end(), [](const PackedResource& a, const PackedResource& b) {
        return std::tie(a.typeName, a.typeId, a.name, a.id) <
               std::tie(b.typeName, b.typeId, b.name, b.id);
    });

    std::ostringstream out;
    out << "// Written by kavo-respack; the resources of this module as constant data.\n"
        << "#include \"platform/kernel/kernel.h\"\n\n#include <iterator>\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < all.size(); ++i) {
        out << "alignas(8) const BYTE kData" << i << "[] = {";
        const std::vector<BYTE>& data = all[i].data;
        for (std::size_t k = 0; k < data.size(); ++k) {
            if (k % 20 == 0)
                out << "\n   ";
            char hex[8];
            std::snprintf(hex, sizeof hex, " 0x%02X,", data[k]);
            out << hex;
        }
        // C++ has no arrays of length zero, so empty data gets one filler byte; the entry table
        // still gives its size as 0.
        if (data.empty())
            out << "0";
        out << "\n};\n";
    }
    // An empty kEntries would not compile either, so a module without resources gets no table and
    // no registration.
    if (all.empty())
        return out.str() + "} // namespace\n";
    out << "\nconst kavo::kernel::ResourceEntry kEntries[] = {\n";
    // Must walk `all` in the same order as the loop above, because the index i ties each entry to
    // its kData array.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const PackedResource& r = all[i];
        out << "    {" << (r.typeName.empty() ? "nullptr" : quoted(r.typeName)) << ", " << r.typeId
            << ", " << (r.name.empty() ? "nullptr" : quoted(r.name)) << ", " << r.id << ", kData"
            << i << ", " << r.data.size() << "},\n";
    }
    out << "};\n\n"
        << "// Binds the resources to this module's handle while the module is loaded.\n"
        << "struct Registration {\n"
        << "    Registration() { kavo::kernel::registerResources(kavo::kernel::thisModule(), "
           "kEntries, std::size(kEntries)); }\n"
        << "    ~Registration() { kavo::kernel::unregisterResources(kavo::kernel::thisModule(), "
           "kEntries); }\n"
        << "} g_registration;\n\n} // namespace\n";
    return out.str();
}

} // namespace kavo::respack
