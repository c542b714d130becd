/*
 * Turns raw page or script bytes into UTF-8 by trying one source of a charset after another until
 * one applies. An attempt either fills the shared DecodedText and returns true, or leaves it
 * untouched and returns false, so decodePage and decodeScript are short-circuit chains that differ
 * in their order. Names pass through canonicalCharset first, because decodeAs compares exact
 * spellings to choose a converter. When the chain yields nothing, decodeUnlabelled guesses from
 * the bytes.
 */
#include "host/page_charset.h"

#include "host/ascii_text.h"
#include "host/js_text.h"
#include "host/page.h"
#include "platform/base/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace kavo::host {

namespace {

constexpr std::size_t kMetaScanBytes = 1024;
constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Converts with iconv, replacing each byte that does not convert.
std::string convertWithIconv(std::string_view bytes, const std::string& charset) {
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(bytes);
    std::string out;
    // iconv advances this pointer and lowers inLeft itself, so each pass resumes where the last
    // one stopped. Its parameter is non-const, though the input is not written to.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, std::size_t(outPtr - buffer));
        // E2BIG means that the buffer is full, and the next pass goes on with an empty one. After
        // another error one byte is passed over and conversion resumes behind it: the UTF-8 input
        // 41 FF 42 gives A, U+FFFD, B.
        if (result == std::size_t(-1) && errno != E2BIG) {
            out += kReplacement; // EILSEQ or a truncated sequence at the end
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

std::string utf16ToUtf8Bytes(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    // An odd last byte is left out. For the little-endian bytes 41 00, hi comes from index 1 and
    // lo from index 0, which gives U+0041.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        units += char16_t(hi << 8 | lo);
    }
    return utf16ToUtf8(units);
}

// Decodes with a known charset (canonical name); false when `charset` is empty.
bool decodeAs(std::string_view bytes, const std::string& charset, DecodedText& text) {
    if (charset.empty())
        return false;
    text.charset = charset;
    text.labelled = true;
    // Invalid UTF-8 is converted from UTF-8 to UTF-8, which copies the good sequences and replaces
    // the bad bytes.
    if (charset == "UTF-8")
        text.utf8 = isValidUtf8(bytes) ? std::string(bytes) : convertWithIconv(bytes, "UTF-8");
    else if (charset == "CP949")
        text.utf8 = cp949ToUtf8(bytes);
    else
        text.utf8 = convertWithIconv(bytes, charset);
    return true;
}

// The mark is cut off before decoding, so it does not become a character of the text. Input
// shorter than a mark fails to match, since substr clamps its length.
bool decodeByteOrderMark(std::string_view bytes, DecodedText& text) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return decodeAs(bytes.substr(3), "UTF-8", text);
    bool little = bytes.substr(0, 2) == "\xFF\xFE";
    if (!little && bytes.substr(0, 2) != "\xFE\xFF")
        return false;
    text.charset = little ? "UTF-16LE" : "UTF-16BE";
    text.labelled = true;
    text.utf8 = utf16ToUtf8Bytes(bytes.substr(2), !little);
    return true;
}

DecodedText decodeUnlabelled(std::string_view bytes) {
    DecodedText text;
    decodeAs(bytes, isValidUtf8(bytes) ? "UTF-8" : "CP949", text);
    // decodeAs has just set this to true. Clearing it tells PageLoader::load that the charset is a
    // guess, which src files must not inherit.
    text.labelled = false;
    return text;
}

} // namespace

std::string charsetOfContentType(const std::string& contentType) {
    std::size_t at = asciiLower(contentType).find("charset=");
    if (at == std::string::npos)
        return {};
    std::string value = contentType.substr(at + 8);
    // Without a closing quote find gives npos, the count stays huge and the rest of the value is
    // kept for the cut below.
    if (!value.empty() && (value[0] == '"' || value[0] == '\''))
        value = value.substr(1, value.find(value[0], 1) - 1);
    return value.substr(0, value.find_first_of("; \t\"'"));
}

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t extra = c < 0x80         ? 0
                            : (c >> 5) == 6  ? 1
                            : (c >> 4) == 14 ? 2
                            : (c >> 3) == 30 ? 3
                                             : 4;
        // An extra of 4 marks a stray continuation byte or a lead from F8 up; C0 and C1 could
        // start only overlong forms. A sequence must also end inside the text: in 4 bytes, a lead
        // at index 2 with 2 extra bytes would reach index 4 and fails.
        if (extra == 4 || (extra == 1 && c < 0xC2) || i + extra >= bytes.size() + (extra ? 0 : 1))
            return false;
        for (std::size_t j = 1; j <= extra; ++j)
            if ((static_cast<unsigned char>(bytes[i + j]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

std::string canonicalCharset(const std::string& name) {
    std::string n = asciiLower(name);
    n.erase(std::remove_if(n.begin(), n.end(),
                           [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
            n.end());
    if (n.empty())
        return {};
    static const char* const korean[] = {
        "euc-kr",        "euckr",       "cp949", "ks_c_5601-1987", "ks_c_5601", "ksc5601",
        "x-windows-949", "windows-949", "uhc",   "ms949",          "korean",    "iso-ir-149",
        "csksc56011987"};
    for (const char* k : korean)
        if (n == k)
            return "CP949";
    if (n == "utf-8" || n == "utf8" || n == "unicode-1-1-utf-8")
        return "UTF-8";
    std::string upper = asciiUpper(n);
    // Opened just to learn whether iconv knows the name. The spelling tested here is the one
    // returned, so convertWithIconv later opens the same name.
    iconv_t cd = iconv_open("UTF-8", upper.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    iconv_close(cd);
    return upper;
}

DecodedText decodePage(std::string_view bytes, const std::string& forced,
                       const std::string& transport) {
    DecodedText text;
    if (decodeAs(bytes, canonicalCharset(forced), text) || decodeByteOrderMark(bytes, text) ||
        decodeAs(bytes, canonicalCharset(metaCharset(bytes.substr(0, kMetaScanBytes))), text) ||
        decodeAs(bytes, canonicalCharset(transport), text))
        return text;
    return decodeUnlabelled(bytes);
}

DecodedText decodeScript(std::string_view bytes, const std::string& declared) {
    DecodedText text;
    if (decodeByteOrderMark(bytes, text) || decodeAs(bytes, canonicalCharset(declared), text))
        return text;
    return decodeUnlabelled(bytes);
}

} // namespace kavo::host
