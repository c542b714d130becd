#pragma once
// Page text to the UTF-8 that the scanner and the script engine read, decoded as a browser
// decodes it: the byte-order mark first, then a `<meta>` charset (the charset attribute, or
// http-equiv="Content-Type" content="...; charset=...") in the first 1024 bytes, then the
// charset of the HTTP response, else UTF-8 when the bytes are valid UTF-8 and the Korean code
// page (949) when they are not. A forced charset (--charset) overrides all of these.
//
// The Korean names (euc-kr, ks_c_5601-1987, cp949, ...) decode as code page 949, the superset
// a browser uses for all of them; other names go to iconv. A name that is not known is
// ignored. Bytes that do not decode become U+FFFD.

#include <string>
#include <string_view>

namespace kavo::host {

struct DecodedText {
    std::string utf8;
    std::string charset;   // what was used: "UTF-8", "CP949", "UTF-16LE", or the iconv name
    bool labelled = false; // the charset came from a mark, a label or the command line
};

DecodedText decodePage(std::string_view bytes, const std::string& forced,
                       const std::string& transport);
// A script file: its byte-order mark, else `declared` (its charset attribute, else the
// page's charset), else UTF-8 with the code-page-949 fallback.
DecodedText decodeScript(std::string_view bytes, const std::string& declared);

// The name iconv knows for a page's charset name ("euc-kr" -> "CP949"); empty when unknown.
std::string canonicalCharset(const std::string& name);
bool isValidUtf8(std::string_view bytes);
// The charset parameter of a Content-Type value ("text/html; charset=euc-kr" -> "euc-kr").
std::string charsetOfContentType(const std::string& contentType);

} // namespace kavo::host
