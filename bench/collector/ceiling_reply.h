#pragma once

#include <string_view>

// The collector's answer to a stored report: its status, body and header lines, served by the
// HTTP ceiling servers exactly as kavo-collect sends it.
namespace ceiling {

constexpr unsigned kStatus = 200;
constexpr std::string_view kBody = "stored\n";
constexpr std::string_view kContentType = "text/plain; charset=utf-8";
constexpr std::string_view kNoSniffHeader = "X-Content-Type-Options";
constexpr std::string_view kNoSniff = "nosniff";
constexpr std::string_view kNoStore = "no-store";

// Serves on 127.0.0.1:port with the given threads until the process is stopped, printing
// "listening" once connections are accepted; false when the server cannot start.
bool serveMhd(unsigned short port, unsigned threads);
bool serveBeast(unsigned short port, unsigned threads);

// Tells the benchmark script that the server accepts connections.
void announceListening();

} // namespace ceiling
