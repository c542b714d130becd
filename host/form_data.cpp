/*
 * Builds the body of a form submission. encodeFormData takes the fields in order; each name and
 * value goes through inCharset, which picks the conversion, and then through appendEncoded, which
 * escapes the bytes. The charset step has to come first, since the %XX escapes stand for bytes in
 * the page's charset.
 */
#include "host/form_data.h"

#include "host/ascii_text.h"
#include "host/page_charset.h"
#include "platform/base/codepage.h"

#include <iconv.h>

#include <cctype>
#include <memory>

namespace kavo::host {

namespace {

// UTF-8 text in `charset` (an iconv name); the text as it is when iconv cannot convert it.
std::string convert(const std::string& utf8, const std::string& charset) {
    iconv_t cd = iconv_open((charset + "//TRANSLIT").c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return utf8;
    // Leaves room for text that grows in conversion: 3 bytes of UTF-8 get 3 * 4 + 16 = 28.
    std::string out(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == std::size_t(-1))
        return utf8;
    out.resize(out.size() - outLeft);
    return out;
}

std::string inCharset(const std::string& utf8, const std::string& charset) {
    std::string name = asciiUpper(charset);
    if (name == "CP949")
        return utf8ToCp949(utf8);
    if (name.empty() || name == "UTF-8" || name.rfind("UTF-16", 0) == 0)
        return utf8;
    return convert(utf8, charset);
}

void appendEncoded(std::string& out, const std::string& bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : bytes) {
        // isalnum depends on the locale, so the range test keeps bytes from 0x80 up escaped: 0xB0
        // becomes %B0.
        if ((c < 0x80 && std::isalnum(c)) || c == '*' || c == '-' || c == '.' || c == '_') {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
}

} // namespace

std::string encodeFormData(const std::vector<std::pair<std::string, std::string>>& fields,
                           const std::string& charset) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Even an empty name and value leave '=' in out, so the next field still gets its
        // separator.
        if (!out.empty())
            out += '&';
        appendEncoded(out, inCharset(name, charset));
        out += '=';
        appendEncoded(out, inCharset(value, charset));
    }
    return out;
}

} // namespace kavo::host
