/*
 * Builds and reads little-endian byte sequences for the template encoders and parsers. The writer
 * appends to a growing buffer, while the reader moves a position over bytes it does not own, so
 * those must outlive it and the spans it returns.
 */
#include "platform/kernel/byte_stream.h"

namespace kavo::kernel {

// Low byte first: 0x1234 is stored as 34 12.
void ByteWriter::word(WORD v) {
    m_bytes.push_back(static_cast<BYTE>(v & 0xFF));
    m_bytes.push_back(static_cast<BYTE>(v >> 8));
}

void ByteWriter::dword(DWORD v) {
    word(static_cast<WORD>(v & 0xFFFF));
    word(static_cast<WORD>(v >> 16));
}

void ByteWriter::bytes(std::span<const BYTE> data) {
    m_bytes.insert(m_bytes.end(), data.begin(), data.end());
}

void ByteWriter::string(const std::u16string& s) {
    for (char16_t unit : s)
        word(static_cast<WORD>(unit));
    word(0);
}

void ByteWriter::align(std::size_t n) {
    while (m_bytes.size() % n != 0)
        m_bytes.push_back(0);
}

// Overwrites two bytes already written; at() throws if either lies beyond the end.
void ByteWriter::patchWord(std::size_t at, WORD v) {
    m_bytes.at(at) = static_cast<BYTE>(v & 0xFF);
    m_bytes.at(at + 1) = static_cast<BYTE>(v >> 8);
}

std::optional<WORD> ByteReader::word() {
    if (remaining() < 2)
        return std::nullopt;
    WORD v = static_cast<WORD>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    m_pos += 2;
    return v;
}

std::optional<DWORD> ByteReader::dword() {
    if (remaining() < 4)
        return std::nullopt;
    DWORD v = 0;
    // Starts with the highest byte, so earlier ones shift up as lower ones follow.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | m_bytes[m_pos + i];
    m_pos += 4;
    return v;
}

std::optional<std::u16string> ByteReader::string() {
    std::size_t start = m_pos;
    std::u16string s;
    while (auto unit = word()) {
        if (*unit == 0)
            return s;
        s.push_back(static_cast<char16_t>(*unit));
    }
    // The units read so far have moved the position, so it is put back before failing.
    m_pos = start;
    return std::nullopt;
}

std::optional<std::span<const BYTE>> ByteReader::bytes(std::size_t n) {
    if (remaining() < n)
        return std::nullopt;
    auto part = m_bytes.subspan(m_pos, n);
    m_pos += n;
    return part;
}

bool ByteReader::align(std::size_t n) {
    // Rounds up from the start of the span: position 5 with n 4 gives 8, and 8 stays 8. n must not
    // be 0.
    std::size_t target = (m_pos + n - 1) / n * n;
    if (target > m_bytes.size())
        return false;
    m_pos = target;
    return true;
}

bool ByteReader::seek(std::size_t at) {
    if (at > m_bytes.size())
        return false;
    m_pos = at;
    return true;
}

} // namespace kavo::kernel
