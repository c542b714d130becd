#pragma once
// Fetching what a page is made of: the page itself and its script files, from a file
// (through readBoundedFile) or over HTTP with libcurl (bounded like the report request: the
// platform's connect and total timeouts, at most kMaxFileBytes of body, proxy from the
// environment as libcurl reads it, redirects followed within HTTP(S)).
//
// Any thread; one request at a time per call.

#include "host/address.h"

#include <string>

namespace kavo::host {

struct Fetched {
    std::string bytes;
    std::string charset; // the charset parameter of an HTTP response's Content-Type, if any
    Address address;     // where the bytes came from (after redirects)
};

// False with `error` ("cannot connect", "404 Not Found", "is not a regular file", ...) when
// the address gives no content. With `post`, an HTTP address is sent that body as
// application/x-www-form-urlencoded data (a file is read as it is, as a browser reads it).
bool fetchAddress(const Address& address, Fetched& fetched, std::string& error,
                  const std::string* post = nullptr);

// While it lives, HTTP requests send the jar's cookies for their address and store the
// responses' Set-Cookie headers in it (also those of redirects, each for its own address).
class CookieJar;
class CookieFetching {
public:
    explicit CookieFetching(CookieJar* jar);
    ~CookieFetching();
    CookieFetching(const CookieFetching&) = delete;
    CookieFetching& operator=(const CookieFetching&) = delete;
    static CookieJar* jar();
};

} // namespace kavo::host
