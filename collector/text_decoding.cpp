#include "collector/text_decoding.h"

#include <iconv.h>

#include <cerrno>

namespace kavo::collector {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool hasControlCharacter(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F)
            return true;
        // U+0080..U+009F, which a terminal would act on.
        if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

// One converter for the calling thread.
class Cp949Converter {
public:
    Cp949Converter() : m_handle(iconv_open("UTF-8", "CP949")) {}
    ~Cp949Converter() {
        if (m_handle != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_handle);
    }
    Cp949Converter(const Cp949Converter&) = delete;
    Cp949Converter& operator=(const Cp949Converter&) = delete;

    std::optional<std::string> convert(std::string_view bytes) {
        if (m_handle == reinterpret_cast<iconv_t>(-1))
            return std::nullopt;
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        std::string in(bytes);
        std::string out(bytes.size() * 3 / 2 + 4, '\0');
        char* inPointer = in.data();
        std::size_t inLeft = in.size();
        char* outPointer = out.data();
        std::size_t outLeft = out.size();
        if (iconv(m_handle, &inPointer, &inLeft, &outPointer, &outLeft) == std::size_t(-1))
            return std::nullopt; // EILSEQ or EINVAL: not code page 949
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t m_handle;
};

} // namespace

std::optional<std::string> TextDecoding::percentDecode(std::string_view encoded) {
    std::string out;
    out.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+') {
            out += ' ';
        } else if (c != '%') {
            out += c;
        } else {
            if (i + 2 >= encoded.size())
                return std::nullopt;
            const int high = hexValue(encoded[i + 1]);
            const int low = hexValue(encoded[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return out;
}

bool TextDecoding::isUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        int follow = 0;
        unsigned minimum = 0;
        unsigned value = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            follow = 1, minimum = 0x80, value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2, minimum = 0x800, value = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3, minimum = 0x10000, value = c & 0x07;
        } else {
            return false;
        }
        if (i + std::size_t(follow) >= bytes.size())
            return false;
        for (int k = 1; k <= follow; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += std::size_t(follow) + 1;
    }
    return true;
}

std::optional<std::string> TextDecoding::cp949ToUtf8(std::string_view bytes) {
    thread_local Cp949Converter converter;
    return converter.convert(bytes);
}

DecodedText TextDecoding::decodeValue(std::string_view encoded) {
    const std::optional<std::string> bytes = percentDecode(encoded);
    if (!bytes)
        return {std::nullopt, "a broken percent escape"};
    std::optional<std::string> utf8 = isUtf8(*bytes) ? bytes : cp949ToUtf8(*bytes);
    if (!utf8)
        return {std::nullopt, "text that is neither code page 949 nor UTF-8"};
    if (hasControlCharacter(*utf8))
        return {std::nullopt, "a control character"};
    return {std::move(utf8), {}};
}

} // namespace kavo::collector
