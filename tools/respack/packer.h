#pragma once
// Collects the resources of res/ folders and extra files and writes them as a C++ source.

#include "platform/base/types.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kavo::respack {

struct PackedResource {
    std::string typeName; // empty when the type is a number
    WORD typeId = 0;
    std::string name; // empty when the name is a number
    WORD id = 0;
    std::vector<BYTE> data;
    std::string origin; // the file it came from, for messages
};

class Packer {
public:
    // Reads every resource file of `dir`; throws SourceError on a fault.
    void addFolder(const std::filesystem::path& dir);
    // One file packed unchanged under `type` ("TYPELIB", or a number) and `name`.
    void addRaw(const std::string& type, const std::string& name,
                const std::filesystem::path& file);
    // The C++ source that holds and registers everything added.
    std::string source() const;

private:
    void add(PackedResource resource);
    void addStrings(const std::filesystem::path& file);
    void addIcon(const std::filesystem::path& file);
    std::vector<PackedResource> m_resources;
    std::vector<std::pair<WORD, std::u16string>> m_strings;
    WORD m_lastIconId = 0;
};

} // namespace kavo::respack
