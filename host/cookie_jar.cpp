#include "host/cookie_jar.h"

#include "host/ascii_text.h"
#include "host/bounded_file.h"
#include "host/cookie_date.h"
#include "host/page_time.h"
#include "platform/afx/win_app.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace kavo::host {

namespace {

constexpr char kJarName[] = "kavo-host.cookies";
constexpr char kJarHeader[] = "# kavo-host cookies 1";

std::string trimmed(std::string_view text) {
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    std::size_t end = text.find_last_not_of(" \t");
    return std::string(text.substr(start, end - start + 1));
}

bool hasControl(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// The host of an address as cookies know it: lower case, without the port.
std::string cookieHost(const Address& address) {
    if (!address.isHttp())
        return {};
    std::string host = asciiLower(address.host);
    if (!host.empty() && host.front() == '[') // [v6]:port
        return host.substr(0, host.find(']') + 1);
    return host.substr(0, host.rfind(':') == std::string::npos ? host.size() : host.rfind(':'));
}

std::string requestPath(const Address& address) {
    return address.isFile() ? address.filePath() : address.path;
}

// The folder part of a path, as the default path of a cookie (RFC 6265, 5.1.4).
std::string defaultPath(const std::string& path) {
    if (path.empty() || path.front() != '/')
        return "/";
    std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool pathMatches(const std::string& requested, const std::string& cookiePath) {
    if (requested == cookiePath)
        return true;
    if (requested.compare(0, cookiePath.size(), cookiePath) != 0)
        return false;
    return cookiePath.back() == '/' || requested[cookiePath.size()] == '/';
}

bool isAddressLiteral(const std::string& host) {
    return !host.empty() &&
           (host.front() == '[' || host.find_first_not_of("0123456789.") == std::string::npos);
}

bool domainMatches(const std::string& host, const std::string& domain) {
    if (host == domain)
        return true;
    return !isAddressLiteral(host) && host.size() > domain.size() &&
           host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
           host[host.size() - domain.size() - 1] == '.';
}

} // namespace

CookieJar::CookieJar(std::string file, Trace* trace) : m_file(std::move(file)), m_trace(trace) {}

std::string CookieJar::defaultFile() {
    return afx::profileFolder() + "/" + kJarName;
}

void CookieJar::skip(const std::string& why) {
    if (m_trace)
        m_trace->line("skip cookie " + why);
}

bool CookieJar::load(std::string& error) {
    std::lock_guard lock(m_mutex);
    if (m_file.empty() || !std::filesystem::exists(m_file))
        return true;
    std::string bytes;
    if (!readBoundedFile(m_file, kMaxFileBytes, bytes, error))
        return false;
    std::istringstream lines(bytes);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f;
        std::size_t start = 0;
        for (std::size_t tab; f.size() < 8 && (tab = line.find('\t', start)) != std::string::npos;
             start = tab + 1)
            f.push_back(line.substr(start, tab - start));
        f.push_back(line.substr(start));
        if (f.size() != 9 || f[7].empty() || f[2].empty() || f[2][0] != '/' ||
            f[7].size() + f[8].size() > kMaxCookieBytes)
            continue; // a damaged line is left out
        Cookie c;
        c.host = f[0];
        c.hostOnly = f[1] == "1";
        c.path = f[2];
        c.secure = f[3] == "1";
        c.httpOnly = f[4] == "1";
        c.expiresMs = std::strtoll(f[5].c_str(), nullptr, 10);
        c.name = f[7];
        c.value = f[8];
        c.order = m_next++;
        m_cookies.push_back(std::move(c));
    }
    dropExpired();
    std::vector<std::string> hosts;
    for (const Cookie& c : m_cookies)
        if (std::find(hosts.begin(), hosts.end(), c.host) == hosts.end())
            hosts.push_back(c.host);
    for (const std::string& host : hosts)
        enforceBounds(host);
    return true;
}

std::size_t CookieJar::size() {
    std::lock_guard lock(m_mutex);
    dropExpired();
    return m_cookies.size();
}

void CookieJar::dropExpired() {
    std::int64_t now = pageTimeMs();
    std::erase_if(m_cookies, [now](const Cookie& c) { return c.expiresMs && *c.expiresMs <= now; });
}

void CookieJar::enforceBounds(const std::string& host) {
    auto oldestOf = [this](const std::string* only) {
        auto oldest = m_cookies.end();
        for (auto it = m_cookies.begin(); it != m_cookies.end(); ++it)
            if ((!only || it->host == *only) &&
                (oldest == m_cookies.end() || it->order < oldest->order))
                oldest = it;
        return oldest;
    };
    for (;;) {
        std::size_t count = std::count_if(m_cookies.begin(), m_cookies.end(),
                                          [&](const Cookie& c) { return c.host == host; });
        if (count <= kMaxCookiesPerHost)
            break;
        auto oldest = oldestOf(&host);
        skip(oldest->name + " of " + (host.empty() ? "local files" : host) + ": more than " +
             std::to_string(kMaxCookiesPerHost) + " cookies for one host; the oldest goes");
        m_cookies.erase(oldest);
    }
    while (m_cookies.size() > kMaxCookies) {
        auto oldest = oldestOf(nullptr);
        skip(oldest->name + ": more than " + std::to_string(kMaxCookies) +
             " cookies; the oldest goes");
        m_cookies.erase(oldest);
    }
}

void CookieJar::set(const Address& origin, const std::string& text, bool fromHttp) {
    std::size_t semicolon = text.find(';');
    std::string pair = text.substr(0, semicolon);
    std::size_t equals = pair.find('=');
    Cookie c;
    if (equals == std::string::npos) {
        c.value = trimmed(pair); // "value" alone: a cookie without a name, as browsers keep it
    } else {
        c.name = trimmed(std::string_view(pair).substr(0, equals));
        c.value = trimmed(std::string_view(pair).substr(equals + 1));
    }
    if (c.name.empty() && c.value.empty())
        return;
    if (c.name.size() + c.value.size() > kMaxCookieBytes) {
        skip((c.name.empty() ? std::string("(no name)") : c.name.substr(0, 64)) + ": more than " +
             std::to_string(kMaxCookieBytes) + " bytes");
        return;
    }
    if (hasControl(c.name) || hasControl(c.value)) {
        skip(c.name.substr(0, 64) + ": control characters");
        return;
    }
    c.host = cookieHost(origin);
    c.path = defaultPath(requestPath(origin));
    std::optional<std::int64_t> maxAge;
    std::int64_t now = pageTimeMs();
    std::string attributes = semicolon == std::string::npos ? "" : text.substr(semicolon + 1);
    std::istringstream parts(attributes);
    for (std::string part; std::getline(parts, part, ';');) {
        std::size_t eq = part.find('=');
        std::string key = asciiLower(trimmed(std::string_view(part).substr(0, eq)));
        std::string value =
            eq == std::string::npos ? "" : trimmed(std::string_view(part).substr(eq + 1));
        if (key == "expires") {
            if (auto when = parseCookieDate(value))
                c.expiresMs = *when;
        } else if (key == "max-age") {
            char* end = nullptr;
            long long seconds = std::strtoll(value.c_str(), &end, 10);
            if (!value.empty() && end && !*end)
                maxAge = seconds <= 0
                             ? now - 1
                             : now + std::min<long long>(seconds, 100LL * 365 * 86400) * 1000;
        } else if (key == "path") {
            if (!value.empty() && value[0] == '/' && value.size() <= kMaxCookiePathBytes &&
                !hasControl(value))
                c.path = value; // else the default path
        } else if (key == "domain") {
            std::string domain = asciiLower(value);
            if (!domain.empty() && domain[0] == '.')
                domain.erase(0, 1);
            if (domain.empty())
                continue;
            if (c.host.empty() || !domainMatches(c.host, domain)) {
                skip(c.name.substr(0, 64) + ": the domain " + domain + " is not the page's");
                return;
            }
            c.host = domain;
            c.hostOnly = domain == cookieHost(origin);
        } else if (key == "secure") {
            c.secure = true;
        } else if (key == "httponly") {
            c.httpOnly = fromHttp;
        }
    }
    if (maxAge)
        c.expiresMs = maxAge;
    std::lock_guard lock(m_mutex);
    auto same = std::find_if(m_cookies.begin(), m_cookies.end(), [&](const Cookie& o) {
        return o.name == c.name && o.host == c.host && o.path == c.path;
    });
    if (same != m_cookies.end()) {
        if (same->httpOnly && !fromHttp)
            return; // script cannot replace what only HTTP may see
        c.order = same->order;
        bool persistent = same->expiresMs.has_value() || c.expiresMs.has_value();
        *same = std::move(c);
        dropExpired(); // a cookie set to expire is deleted
        if (persistent)
            save();
        return;
    }
    if (c.expiresMs && *c.expiresMs <= now)
        return; // deleting a cookie that is not there
    c.order = m_next++;
    bool persistent = c.expiresMs.has_value();
    std::string host = c.host;
    m_cookies.push_back(std::move(c));
    dropExpired();
    enforceBounds(host);
    if (persistent)
        save();
}

void CookieJar::setFromDocument(const Address& page, const std::string& text) {
    set(page, text, false);
}

void CookieJar::setFromHeader(const Address& from, const std::string& text) {
    set(from, text, true);
}

std::vector<const CookieJar::Cookie*> CookieJar::matching(const Address& target, bool forScript) {
    dropExpired();
    std::string host = cookieHost(target);
    std::string path = requestPath(target);
    if (path.empty())
        path = "/";
    std::vector<const Cookie*> found;
    for (const Cookie& c : m_cookies) {
        bool hostOk = c.hostOnly ? c.host == host : domainMatches(host, c.host);
        if (!hostOk || !pathMatches(path, c.path) || (c.secure && target.scheme != "https") ||
            (forScript && c.httpOnly))
            continue;
        found.push_back(&c);
    }
    std::stable_sort(found.begin(), found.end(), [](const Cookie* a, const Cookie* b) {
        return a->path.size() != b->path.size() ? a->path.size() > b->path.size()
                                                : a->order < b->order;
    });
    return found;
}

std::string CookieJar::listed(const Address& target, bool forScript) {
    std::lock_guard lock(m_mutex);
    std::string text;
    for (const Cookie* c : matching(target, forScript))
        text +=
            (text.empty() ? "" : "; ") + (c->name.empty() ? c->value : c->name + "=" + c->value);
    return text;
}

std::string CookieJar::documentCookie(const Address& page) {
    return listed(page, true);
}

std::string CookieJar::requestHeader(const Address& target) {
    return listed(target, false);
}

void CookieJar::save() {
    if (m_file.empty())
        return;
    std::string text = std::string(kJarHeader) + "\n";
    for (const Cookie& c : m_cookies) {
        if (!c.expiresMs)
            continue;
        text += c.host + "\t" + (c.hostOnly ? "1" : "0") + "\t" + c.path + "\t" +
                (c.secure ? "1" : "0") + "\t" + (c.httpOnly ? "1" : "0") + "\t" +
                std::to_string(*c.expiresMs) + "\t0\t" + c.name + "\t" + c.value + "\n";
    }
    std::filesystem::path file(m_file);
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::string temporary = m_file + ".new";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? std::size_t(n) : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), m_file.c_str()) == 0;
    if (ok) {
        int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        return;
    }
    std::string reason = std::strerror(errno);
    ::unlink(temporary.c_str());
    std::fprintf(stderr, "kavo-host: the cookie jar %s cannot be written: %s\n", m_file.c_str(),
                 reason.c_str());
    if (m_trace)
        m_trace->line("error cookie jar: cannot be written: " + reason);
}

} // namespace kavo::host
