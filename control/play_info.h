#pragma once
// The viewer's and lecture's identity and the report address, in fields of fixed capacity
// (bytes of code page 949 including the terminating zero). Filled by InitPlayInfo and
// FileOpen, read by the viewing report.

#include <cstddef>
#include <string_view>

struct PlayInfo {
    char szUserId[21] = {};
    char szReportUrl[100] = {};
    char szLecReqNum[11] = {};
    char szLecCode[7] = {};
    char szUnitCode[11] = {};
    char szServerIp[16] = {};
    int nLecHisFlag = 0;
    char szTime[20] = {};
};

namespace kavo::control {

// Copies `text` into `field`, cut to its capacity without splitting a two-byte character
// (a lead byte 0x81..0xFE with its trail byte), always terminated.
void copyField(char* field, std::size_t capacity, std::string_view text);

template <std::size_t N> void copyField(char (&field)[N], std::string_view text) {
    copyField(field, N, text);
}

} // namespace kavo::control
