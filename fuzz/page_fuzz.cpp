// Fuzzes the page reader: the input's bytes are decoded as a page is (byte-order mark, the
// <meta> charset, the UTF-8 / code page 949 rule), parsed and read; the part after the first
// NUL byte, if any, is then parsed as markup written by each of the page's scripts, in the
// context of the element the script lies in, and as an element's content.
#include "host/page.h"
#include "host/page_charset.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t nul = input.find('\0');
    std::string_view pageBytes = input.substr(0, nul);
    kavo::host::DecodedText text = kavo::host::decodePage(pageBytes, "", "");
    kavo::host::Page page;
    std::string error;
    kavo::host::scanPage(text.utf8, "fuzz.html", page, error);
    if (nul == std::string_view::npos)
        return 0;
    std::string written = kavo::host::decodeScript(input.substr(nul + 1), text.charset).utf8;
    for (const kavo::host::PageScript& script : page.scripts) {
        kavo::host::Page fragment;
        kavo::host::scanFragment(written, script.parentTag, "fuzz.html", fragment, error,
                                 script.line);
    }
    for (const char* context : {"div", "table", "select", "textarea", "html"}) {
        kavo::host::Page fragment;
        kavo::host::scanFragment(written, context, "fuzz.html", fragment, error);
    }
    return 0;
}
