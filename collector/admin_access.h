#pragma once
// Who may read the dashboard, its API and its CSV. With an admin token (read from a file) only
// whoever presents it, as the password of HTTP Basic authentication (any user name) or as
// "Authorization: Bearer TOKEN", also on a loopback listener (a proxy in front of one would
// otherwise open it to everyone). Without a token, anyone when the collector listens only on a
// loopback address, and no one else. The report address itself is never behind this: controls
// cannot authenticate. Immutable; thread-safe.

#include <optional>
#include <string>
#include <string_view>

namespace kavo::collector {

class AdminAccess {
public:
    AdminAccess(std::optional<std::string> token, bool loopbackListener);

    // The token is the file's first line; false with `error` when it cannot be read or is
    // empty.
    static bool readTokenFile(const std::string& file, std::string& token, std::string& error);
    // 127.0.0.0/8, ::1 and "localhost".
    static bool isLoopback(std::string_view listenAddress);
    // Compares in time that depends only on the lengths, not on where the texts differ.
    static bool sameToken(std::string_view given, std::string_view expected);

    // Whether a request with this Authorization header (empty when none) is let in.
    bool admits(std::string_view authorization) const;
    // What a refused request is told: how to get in.
    std::string refusal() const;
    // The WWW-Authenticate value of a refusal, so that a browser asks for the token.
    static std::string challenge();

private:
    std::optional<std::string> m_token;
    bool m_loopbackListener;
};

} // namespace kavo::collector
