/*
 * Decides from the Authorization header whether a request may see the dashboard. admits() trims
 * the header, recognises the Bearer or Basic form, takes the token out and hands it to
 * sameToken(); with no token configured the header is ignored and the kind of listener decides.
 * readTokenFile() trims the file's line as well, so a CR at its end doesn't become part of the
 * token.
 */
#include "collector/admin_access.h"

#include <cctype>
#include <fstream>

namespace kavo::collector {

namespace {

// Each character adds six bits at the low end of value, and a byte leaves once eight are held:
// "YT" is 24 and 19, so value is 1555 with 12 bits, and 1555 >> 4 gives 97, 'a'. Bits already used
// stay in value and are masked off. Reading ends at the first '='; a character outside the
// alphabet, a blank too, gives nothing.
std::optional<std::string> base64Decoded(std::string_view text) {
    std::string out;
    int bits = 0;
    unsigned value = 0;
    for (char c : text) {
        int digit;
        if (c >= 'A' && c <= 'Z')
            digit = c - 'A';
        else if (c >= 'a' && c <= 'z')
            digit = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            digit = c - '0' + 52;
        else if (c == '+')
            digit = 62;
        else if (c == '/')
            digit = 63;
        else if (c == '=')
            break;
        else
            return std::nullopt;
        value = (value << 6) | unsigned(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((value >> bits) & 0xFF);
        }
    }
    return out;
}

// word must be in lower case, since only text is folded. The space after it is required, so
// "Bearer" alone doesn't match and admits() can cut at word.size() + 1.
bool startsWithWord(std::string_view text, std::string_view word) {
    if (text.size() <= word.size() || text[word.size()] != ' ')
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i])
            return false;
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

} // namespace

AdminAccess::AdminAccess(std::optional<std::string> token, bool loopbackListener)
    : m_token(std::move(token)), m_loopbackListener(loopbackListener) {}

bool AdminAccess::readTokenFile(const std::string& file, std::string& token, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    // An empty file ends here too, as getline() then extracts nothing; a first line of blanks gets
    // the second message.
    if (!in || !std::getline(in, line)) {
        error = "cannot read the admin token file " + file;
        return false;
    }
    token = std::string(trimmed(line));
    if (token.empty()) {
        error = "the admin token file " + file + " holds no token on its first line";
        return false;
    }
    return true;
}

bool AdminAccess::isLoopback(std::string_view listenAddress) {
    return listenAddress.starts_with("127.") || listenAddress == "::1" ||
           listenAddress == "[::1]" || listenAddress == "localhost";
}

bool AdminAccess::sameToken(std::string_view given, std::string_view expected) {
    // A length mismatch must count from the start because the index into expected wraps: "abab"
    // given for "ab" agrees in each byte and is refused only by this 1.
    unsigned difference = given.size() == expected.size() ? 0u : 1u;
    for (std::size_t i = 0; i < given.size(); ++i)
        difference |= unsigned(
            static_cast<unsigned char>(given[i]) ^
            static_cast<unsigned char>(expected.empty() ? 0 : expected[i % expected.size()]));
    return difference == 0 && !expected.empty();
}

bool AdminAccess::admits(std::string_view authorization) const {
    if (!m_token)
        return m_loopbackListener;
    authorization = trimmed(authorization);
    if (startsWithWord(authorization, "bearer"))
        return sameToken(trimmed(authorization.substr(7)), *m_token);
    if (startsWithWord(authorization, "basic")) {
        const std::optional<std::string> pair = base64Decoded(trimmed(authorization.substr(6)));
        if (!pair)
            return false;
        // The first colon ends the user name, so the token itself may hold colons: "x:a:b"
        // presents "a:b".
        const std::size_t colon = pair->find(':');
        return colon != std::string::npos &&
               sameToken(std::string_view(*pair).substr(colon + 1), *m_token);
    }
    return false;
}

std::string AdminAccess::refusal() const {
    if (!m_token)
        return "The dashboard is open only on a loopback listener. Start kavo-collect with "
               "--admin-token-file FILE (the token on the file's first line) to open it here, "
               "or reach it through a listener on 127.0.0.1 (for instance over an SSH tunnel).";
    return "The dashboard needs the admin token (the first line of the --admin-token-file): "
           "give it as the password when the browser asks (any user name), or send the header "
           "\"Authorization: Bearer TOKEN\".";
}

std::string AdminAccess::challenge() {
    return "Basic realm=\"kavo dashboard\", charset=\"UTF-8\"";
}

} // namespace kavo::collector
