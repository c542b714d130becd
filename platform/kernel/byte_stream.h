#pragma once
// Little-endian writing and bounds-checked reading of the packed resource layouts.

#include "platform/base/types.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kavo::kernel {

class ByteWriter {
public:
    void word(WORD v);
    void dword(DWORD v);
    void bytes(std::span<const BYTE> data);
    // The units and a terminating zero unit.
    void string(const std::u16string& s);
    // Zero bytes up to the next multiple of `n` of the size.
    void align(std::size_t n);
    void patchWord(std::size_t at, WORD v);
    std::size_t size() const { return m_bytes.size(); }
    std::vector<BYTE> take() { return std::move(m_bytes); }

private:
    std::vector<BYTE> m_bytes;
};

// Every read fails (std::nullopt) instead of passing the end; a failed read leaves the
// position where it was.
class ByteReader {
public:
    explicit ByteReader(std::span<const BYTE> bytes) : m_bytes(bytes) {}
    std::optional<WORD> word();
    std::optional<DWORD> dword();
    std::optional<std::u16string> string();
    std::optional<std::span<const BYTE>> bytes(std::size_t n);
    bool align(std::size_t n);
    bool seek(std::size_t at);
    std::size_t position() const { return m_pos; }
    std::size_t remaining() const { return m_bytes.size() - m_pos; }

private:
    std::span<const BYTE> m_bytes;
    std::size_t m_pos = 0;
};

} // namespace kavo::kernel
