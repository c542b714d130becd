/*
 * Converts text between code page 949 and Unicode through iconv. Each public function first tests
 * for plain ASCII, which it copies or widens directly; other text goes to a Converter that
 * converter() keeps in a per-thread cache. Converter::run works on bytes, so UTF-16 input is
 * viewed as bytes and unitsFrom rebuilds 16- and 32-bit results from them. Descriptors are reused
 * and carry state, so run resets its descriptor before each text.
 */
#include "platform/base/codepage.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

namespace kavo {

namespace {

// One iconv descriptor per (from, to) pair and thread.
class Converter {
public:
    Converter(const char* from, const char* to) : m_cd(iconv_open(to, from)) {
        // Throwing from the constructor keeps the destructor from running, so iconv_close never
        // sees the failed descriptor.
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`; on a unit that cannot be converted, appends `replacement` and skips
    // `unit` bytes of input.
    std::string run(std::string_view in, std::string_view replacement, size_t unit) {
        std::string out;
        out.reserve(in.size() * 2 + 8);
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[1024];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, dst - buffer);
            if (rc != static_cast<size_t>(-1))
                continue;
            // The buffer is full: its bytes are already appended and src has advanced, so the next
            // pass goes on from there.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (an incomplete sequence at the end): replace and move on.
            out.append(replacement);
            // The skip is capped at what is left, so a tail shorter than one unit cannot make
            // srcLeft wrap around.
            size_t skip = std::min(unit, srcLeft);
            src += skip;
            srcLeft -= skip;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        // With no input given, iconv writes out whatever it still holds for the end of the text.
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        iconv(m_cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        return out;
    }

private:
    iconv_t m_cd;
};

Converter& converter(const char* from, const char* to) {
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<Converter>> cache;
    // A new pair gets an empty slot first; if construction throws, the slot stays empty and the
    // next call tries again.
    auto& slot = cache[{from, to}];
    if (!slot)
        slot = std::make_unique<Converter>(from, to);
    return *slot;
}

constexpr char kReplacement16[] = {'\xFD', '\xFF'}; // U+FFFD, little endian
constexpr char kReplacement32[] = {'\xFD', '\xFF', '\0', '\0'};
constexpr char kReplacement8[] = "\xEF\xBF\xBD";

template <typename Unit> std::basic_string<Unit> unitsFrom(const std::string& bytes) {
    // Six bytes make three char16_t. The copy takes the bytes in host order, which must be little
    // endian to match the converters' output.
    std::basic_string<Unit> text(bytes.size() / sizeof(Unit), Unit{});
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(Unit));
    return text;
}

// ASCII reads the same in every encoding here; it is most of what passes (times, numbers,
// addresses), so it is copied unit by unit without the converter.
template <typename Unit> bool isAscii(std::basic_string_view<Unit> text) {
    // Where char is signed, byte 0xB0 is -80 and would pass as below 0x80; the unsigned cast makes
    // it 176.
    for (Unit u : text)
        if (static_cast<std::make_unsigned_t<Unit>>(u) >= 0x80)
            return false;
    return true;
}

template <typename To, typename From>
std::basic_string<To> widened(std::basic_string_view<From> text) {
    return std::basic_string<To>(text.begin(), text.end());
}

} // namespace

std::u16string cp949ToUtf16(std::string_view text) {
    if (isAscii(text))
        return widened<char16_t>(text);
    return unitsFrom<char16_t>(converter("CP949", "UTF-16LE").run(text, {kReplacement16, 2}, 1));
}

std::u32string cp949ToUtf32(std::string_view text) {
    if (isAscii(text))
        return widened<char32_t>(text);
    return unitsFrom<char32_t>(converter("CP949", "UTF-32LE").run(text, {kReplacement32, 4}, 1));
}

std::string utf16ToCp949(std::u16string_view text) {
    if (isAscii(text))
        return widened<char>(text);
    std::string_view bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    return converter("UTF-16LE", "CP949").run(bytes, "?", 2);
}

std::string cp949ToUtf8(std::string_view text) {
    if (isAscii(text))
        return std::string(text);
    return converter("CP949", "UTF-8").run(text, kReplacement8, 1);
}

std::string utf8ToCp949(std::string_view text) {
    if (isAscii(text))
        return std::string(text);
    // Skipping one byte at a time turns a three-byte character that code page 949 lacks into three
    // '?'.
    return converter("UTF-8", "CP949").run(text, "?", 1);
}

} // namespace kavo
