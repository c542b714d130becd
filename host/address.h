#pragma once
// The address of a page or of something a page loads, as a browser keeps it: a local file
// ("file:" with an absolute path) or an HTTP(S) address, split into the parts script sees
// through `location`, and resolution of a relative reference against it.

#include <string>

namespace kavo::host {

struct Address {
    std::string scheme;   // "file", "http" or "https", lower case
    std::string host;     // "host" or "host:port"; empty for files
    std::string path;     // from the first '/', never empty
    std::string query;    // "?..." or empty
    std::string fragment; // "#..." or empty

    bool isFile() const { return scheme == "file"; }
    bool isHttp() const { return scheme == "http" || scheme == "https"; }
    // "file:///folder/page.html", "http://host:8080/lec/page.asp?x=1#top".
    std::string href() const;
    // "http://host:8080"; empty for files.
    std::string origin() const;
    // The file's path (files only): `path` with %XX sequences decoded.
    std::string filePath() const;
};

// A command-line page: an http:, https: or file: address, or a file path (made absolute
// against the current folder). False with `error` for another scheme or an address without
// a host.
bool parseAddress(const std::string& text, Address& address, std::string& error);
// `reference` (absolute, "//host/...", "/path", "name", "?query", "#fragment", with "." and
// ".." segments) resolved against `base`. False when it names a scheme that is not supported.
bool resolveAddress(const Address& base, const std::string& reference, Address& resolved,
                    std::string& error);

} // namespace kavo::host
