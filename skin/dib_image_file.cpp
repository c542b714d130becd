// CDibImage: reading and writing BMP files.
//
// The reader takes a BMP with a 40-byte BITMAPINFOHEADER at the file's current position and
// refuses, before it allocates anything from them, sizes that do not fit the file: rows that
// lie outside it or are fewer than the image needs, a colour table larger than the 256
// entries the info block holds (after the masks of a bit-field image), dimensions that are
// zero, negative or over 65535, and bit counts the draw calls do not know. The compression
// field is kept as read: compressed rows go to the draw calls, which check the stream
// themselves; a compressed image without its stream's length takes the rows' length.

#include "skin/dib_image.h"

#include "platform/base/regular_file.h"
#include "skin/dib_error.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {

using kavo::skin::DibError;

constexpr WORD kBmpType = 0x4D42; // "BM"
constexpr std::size_t kFileHeaderBytes = sizeof(BITMAPFILEHEADER);
constexpr std::size_t kInfoHeaderBytes = sizeof(BITMAPINFOHEADER);
// A file's info block has room for 256 colour-table entries, and for the three bit-field
// masks before them in a bit-field image.
constexpr std::size_t kColorTableBytes = 256 * sizeof(RGBQUAD);
constexpr std::size_t kMaskBytes = 3 * sizeof(DWORD);
constexpr std::int64_t kMaxDimension = 0xFFFF;
constexpr std::uint64_t kMaxFileOffset = 0x7FFFFFFF;

bool isRle(const BITMAPINFOHEADER& h) {
    return h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
}

// The bytes the draw calls read after the header: the bit-field masks and the colour table.
std::size_t maskBytes(const BITMAPINFOHEADER& h) {
    return h.biCompression == BI_BITFIELDS ? kMaskBytes : 0;
}

std::uint64_t bytesAfterHeader(const BITMAPINFOHEADER& h) {
    std::uint64_t entries = h.biClrUsed;
    if (entries == 0 && h.biBitCount <= 8)
        entries = std::uint64_t(1) << h.biBitCount;
    return entries * sizeof(RGBQUAD) + maskBytes(h);
}

void checkInfoHeader(const BITMAPINFOHEADER& h) {
    const std::int64_t width = h.biWidth, height = h.biHeight;
    if (width <= 0 || width > kMaxDimension || height == 0 || height > kMaxDimension ||
        height < -kMaxDimension)
        throw DibError{kavo::skin::kBadSize};
    switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        throw DibError{kavo::skin::kBadBitCount};
    }
    if (bytesAfterHeader(h) > kColorTableBytes + maskBytes(h))
        throw DibError{kavo::skin::kBigColorTable};
}

template <class Block> void allocate(Block& block, std::size_t bytes, const char* failure) {
    try {
        block = {};
        block.resize(bytes);
    } catch (const std::bad_alloc&) {
        throw DibError{failure};
    }
}

} // namespace

BOOL CDibImage::Load(LPCSTR lpszFileName) {
    // Only a regular file is read: a pipe or a device would block the reader or feed it
    // without end, and counts as a file that cannot be opened.
    const kavo::RegularFile opened = kavo::RegularFile::open(lpszFileName ? lpszFileName : "");
    if (opened.kind() != kavo::RegularFile::Kind::Regular)
        return FALSE;
    CFile file(opened.fd());
    return ReadFrom(file);
}

BOOL CDibImage::Save(LPCSTR lpszFileName) {
    CFile file;
    if (!file.Open(lpszFileName, CFile::modeCreate | CFile::modeWrite))
        return FALSE;
    if (!WriteTo(file))
        return FALSE;
    // The last of the data may only fail to reach the disk when the file is closed.
    try {
        file.Close();
    } catch (CException* error) {
        error->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CDibImage::ReadFrom(CFile& file) {
    Free();
    m_strLoadError.clear();
    try {
        readBmp(file);
    } catch (const DibError& error) {
        m_strLoadError = error.text;
    } catch (CException* error) {
        error->Delete();
        m_strLoadError = kavo::skin::kReadFailed;
    }
    if (!m_strLoadError.empty())
        Free();
    BuildPalette();
    return m_strLoadError.empty();
}

void CDibImage::readBmp(CFile& file) {
    const std::uint64_t start = file.GetPosition();

    BYTE fileHeaderBytes[kFileHeaderBytes];
    UINT got = file.Read(fileHeaderBytes, kFileHeaderBytes);
    BITMAPFILEHEADER fileHeader{};
    std::memcpy(&fileHeader, fileHeaderBytes, got);
    if (got < sizeof(WORD) || fileHeader.bfType != kBmpType)
        throw DibError{kavo::skin::kNotADib};
    if (got < kFileHeaderBytes)
        throw DibError{kavo::skin::kShortFile};

    BITMAPINFOHEADER infoHeader{};
    got = file.Read(&infoHeader, kInfoHeaderBytes);
    if (got >= sizeof(DWORD) && infoHeader.biSize != kInfoHeaderBytes)
        throw DibError{kavo::skin::kNotInfoHeader};
    if (got < kInfoHeaderBytes)
        throw DibError{kavo::skin::kShortFile};
    checkInfoHeader(infoHeader);

    // The colour-table area takes the next 1024 bytes whatever the number of colours; for an
    // image without a table they are pixel bytes and never used as colours.
    const std::size_t after = kColorTableBytes + maskBytes(infoHeader);
    allocate(m_info, kInfoHeaderBytes + after, kavo::skin::kNoInfoBlock);
    std::memcpy(m_info.data(), &infoHeader, kInfoHeaderBytes);
    file.Read(m_info.data() + kInfoHeaderBytes, UINT(after));

    if (fileHeader.bfSize <= fileHeader.bfOffBits)
        throw DibError{kavo::skin::kSizeNotPastOffset};
    const std::uint64_t end = start + fileHeader.bfSize;
    if (end > file.GetLength() || end > kMaxFileOffset)
        throw DibError{kavo::skin::kShortFile};
    const std::size_t rows = fileHeader.bfSize - fileHeader.bfOffBits;
    // A compressed image that does not give its stream's length (biSizeImage 0) takes all the
    // rows as its stream, so that the draw calls read it and a copy writes it.
    if (isRle(infoHeader) && infoHeader.biSizeImage == 0) {
        infoHeader.biSizeImage = DWORD(rows);
        std::memcpy(m_info.data(), &infoHeader, kInfoHeaderBytes);
    }
    const std::size_t needed = isRle(infoHeader) ? infoHeader.biSizeImage : imageBytes();
    if (rows < needed)
        throw DibError{kavo::skin::kShortRows};

    allocate(m_bits, rows, kavo::skin::kNoStorage);
    file.Seek(LONG(start + fileHeader.bfOffBits), CFile::begin);
    if (file.Read(m_bits.data(), UINT(rows)) != rows)
        throw DibError{kavo::skin::kShortFile};
}

BOOL CDibImage::WriteTo(CFile& file) {
    if (m_info.size() < kInfoHeaderBytes || m_bits.empty())
        return FALSE;
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(m_info.data());
    // The masks of a bit-field image travel with it, or the copy would read them from its
    // pixels.
    std::size_t table = GetColorCount() * sizeof(RGBQUAD) + maskBytes(*h);
    table = std::min(table, m_info.size() - kInfoHeaderBytes);
    // A compressed image keeps the length of its stream; its rows are that long, not
    // height × stride.
    std::size_t image = isRle(*h) ? h->biSizeImage : imageBytes();
    if (image > m_bits.size())
        return FALSE;
    if (!isRle(*h))
        h->biSizeImage = 0;

    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = kBmpType;
    fileHeader.bfOffBits = DWORD(kFileHeaderBytes + kInfoHeaderBytes + table);
    fileHeader.bfSize = DWORD(fileHeader.bfOffBits + image);
    try {
        file.Write(&fileHeader, kFileHeaderBytes);
        file.Write(m_info.data(), UINT(kInfoHeaderBytes + table));
        file.Write(m_bits.data(), UINT(image));
    } catch (CException* error) {
        error->Delete();
        return FALSE;
    }
    return TRUE;
}
