/*
 * Turns text into an Address and resolves references the way a browser does. A scheme found by
 * schemeOf sends the text to parseAbsolute; otherwise parseAddress takes it as a local file path,
 * and resolveAddress fills in from the base what the reference leaves out. Absolute addresses and
 * references share splitTail and withoutDotSegments, so joined paths come out rooted and without
 * dot segments.
 */
#include "host/address.h"

#include "host/ascii_text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

namespace kavo::host {

namespace {

// The scheme of an absolute reference ("http" of "http://x"), empty for a relative one.
std::string schemeOf(const std::string& text) {
    std::size_t colon = text.find(':');
    // A scheme needs at least two characters, so the drive of "C:\page.html" is not taken for one.
    if (colon == std::string::npos || colon < 2 ||
        !std::isalpha(static_cast<unsigned char>(text[0])))
        return {};
    for (std::size_t i = 1; i < colon; ++i) {
        char c = text[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
    }
    return asciiLower(text.substr(0, colon));
}

// Splits "path?query#fragment" into the three parts.
void splitTail(const std::string& text, std::string& path, std::string& query,
               std::string& fragment) {
    // The fragment is cut off first because it may hold a '?': "a#b?c" has no query.
    std::size_t hash = text.find('#');
    fragment = hash == std::string::npos ? "" : text.substr(hash);
    std::string rest = text.substr(0, hash);
    std::size_t question = rest.find('?');
    query = question == std::string::npos ? "" : rest.substr(question);
    path = rest.substr(0, question);
}

// "/a/b/../c/./d" -> "/a/c/d"; never climbs above the root.
std::string withoutDotSegments(const std::string& path) {
    std::vector<std::string> parts;
    // Position 0 is taken to be the root slash, so callers pass an absolute path.
    std::size_t start = 1;
    bool trailingSlash = false;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // A final dot segment names a folder: "/a/b/.." becomes "/a/", not "/a".
        trailingSlash = slash == std::string::npos && (part == "." || part == "..");
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (part != ".") {
            parts.push_back(part);
        }
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    if (out.empty() || trailingSlash)
        out += "/";
    return out;
}

bool parseAbsolute(const std::string& text, const std::string& scheme, Address& address,
                   std::string& error) {
    if (scheme != "http" && scheme != "https" && scheme != "file") {
        error = text + ": the address scheme " + scheme + ": is not supported";
        return false;
    }
    address = Address{};
    address.scheme = scheme;
    std::string rest = text.substr(scheme.size() + 1);
    if (rest.compare(0, 2, "//") == 0) {
        std::size_t end = rest.find_first_of("/?#", 2);
        address.host =
            asciiLower(rest.substr(2, end == std::string::npos ? std::string::npos : end - 2));
        rest = end == std::string::npos ? "" : rest.substr(end);
    }
    if (address.isHttp() && address.host.empty()) {
        error = text + ": the address has no host";
        return false;
    }
    if (address.isFile())
        address.host.clear();
    splitTail(rest, address.path, address.query, address.fragment);
    // Done after the split, so backslashes in the query and fragment stay.
    std::replace(address.path.begin(), address.path.end(), '\\', '/');
    if (address.isFile() && (address.path.empty() || address.path[0] != '/'))
        address.path = std::filesystem::absolute(address.path).string(); // "file:page.html"
    address.path = withoutDotSegments(address.path.empty() ? "/" : address.path);
    return true;
}

} // namespace

std::string Address::href() const {
    return scheme + "://" + host + path + query + fragment;
}

std::string Address::origin() const {
    return isFile() ? std::string() : scheme + "://" + host;
}

std::string Address::filePath() const {
    return percentDecoded(path, false);
}

bool parseAddress(const std::string& text, Address& address, std::string& error) {
    std::string scheme = schemeOf(text);
    if (!scheme.empty())
        return parseAbsolute(text, scheme, address, error);
    // A plain path is not split, so '#' and '?' remain part of the file name.
    address = Address{};
    address.scheme = "file";
    address.path =
        std::filesystem::absolute(std::filesystem::path(text)).lexically_normal().string();
    return true;
}

bool resolveAddress(const Address& base, const std::string& reference, Address& resolved,
                    std::string& error) {
    std::string scheme = schemeOf(reference);
    if (!scheme.empty())
        return parseAbsolute(reference, scheme, resolved, error);
    // Borrows only the base's scheme; host and path come from the reference.
    if (reference.compare(0, 2, "//") == 0)
        return parseAbsolute(base.scheme + ":" + reference, base.scheme, resolved, error);
    resolved = base;
    std::string path, query, fragment;
    splitTail(reference, path, query, fragment);
    resolved.fragment = fragment;
    // On base "/p.asp?x=1", "#top" keeps the query, "?y=2" replaces it, and an empty reference
    // only drops the fragment.
    if (path.empty()) {
        if (!query.empty())
            resolved.query = query;
        return true;
    }
    // With a path given, the base's query goes even when the reference has none.
    resolved.query = query;
    std::replace(path.begin(), path.end(), '\\', '/'); // "js\\lib.js", as browsers read it
    // Base "/lec/page.asp" and "a.js" join to "/lec/a.js".
    if (path[0] != '/')
        path = base.path.substr(0, base.path.rfind('/') + 1) + path;
    resolved.path = withoutDotSegments(path);
    return true;
}

} // namespace kavo::host
