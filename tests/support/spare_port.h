#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>

namespace kavo::test {

// A port on 127.0.0.1 where nothing listens now, for a test to connect to in vain or to listen
// on later. It lies below the kernel's ephemeral range (32768 and up by default), so no other
// test's listener on port 0 and no outgoing connection is given it in the meantime.
inline int sparePort() {
    static std::mt19937 pick{std::random_device{}()};
    std::uniform_int_distribution<int> below(20000, 32767);
    for (int tries = 0; tries < 200; ++tries) {
        const int port = below(pick);
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool free = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(s);
        if (free)
            return port;
    }
    return 0;
}

} // namespace kavo::test
