#pragma once
// CDibImage: a device-independent bitmap held in memory (a BITMAPINFOHEADER with its colour
// table, and the pixel rows bottom-up with each row padded to 4 bytes), read from a bitmap
// resource or a BMP file, written back as a BMP file, and drawn with a logical palette when
// it has 8 or fewer bits per pixel.
//
// Loads report failure as FALSE and leave the reason in GetLoadError(). A failed load from a
// file or a bitmap leaves the image empty; a resource that cannot be found leaves the image
// as it was. The file reader refuses every header whose sizes do not fit the bytes it holds,
// so the draw calls never read outside the rows.
//
// A top-down file (negative biHeight) loads and keeps its header and rows as read; the
// dimensions report the number of rows and the draw calls show it upright, as a top-down DIB
// is shown.
//
// Ownership: the image owns its info block, its rows and its palette. User-interface thread.

#include "platform/afx.h"

#include <memory>
#include <string>
#include <vector>

class CDibPalette;

class CDibImage {
public:
    CDibImage();
    virtual ~CDibImage();
    CDibImage(const CDibImage&) = delete;
    CDibImage& operator=(const CDibImage&) = delete;

    // Copies part of the image unscaled: the source rectangle is given top-down, of which its
    // left, top and height are used. The number of scan lines set, 0 without an image.
    virtual int DrawRect(CDC* pDC, const RECT& rcDest, const RECT& rcSrc);
    // The whole image scaled into (x, y, cx, cy). The number of scan lines drawn, 0 without
    // an image.
    virtual int StretchDraw(CDC* pDC, int x, int y, int cx, int cy);
    // The whole image at its own size.
    virtual int Draw(CDC* pDC, int x, int y);
    virtual BOOL Load(LPCSTR lpszFileName);
    // Reads a BMP file at the file's current position (it may sit inside a larger file).
    virtual BOOL ReadFrom(CFile& file);
    virtual BOOL Save(LPCSTR lpszFileName);
    // Writes the image as a BMP file at the file's current position; FALSE without an image.
    virtual BOOL WriteTo(CFile& file);

    // A bitmap resource of the module (a name or MAKEINTRESOURCE id).
    BOOL LoadFromResource(LPCSTR lpszResourceName);
    // Copies the bitmap's pixels, at 8 bits per pixel for bitmaps of 8 or fewer, else at 24.
    BOOL CreateFromBitmap(CDC* pDC, CBitmap* pBitmap);
    // Makes the palette anew from the colour table; TRUE when the image has one.
    BOOL BuildPalette();

    BITMAPINFO* GetInfo() const;
    BYTE* GetBits() const;
    RGBQUAD* GetColorTable() const;
    int GetWidth() const;
    // The number of rows (|biHeight|).
    int GetHeight() const;
    int GetBitCount() const;
    // 2, 16 or 256 for 1, 4 and 8 bits per pixel, 0 for any other bit count.
    int GetColorCount() const;
    // biClrUsed, or 1 << biBitCount when it is 0; 0 without an image.
    int GetPaletteSize() const;
    // The palette, or nullptr for an image of more than 8 bits per pixel or without one.
    CDibPalette* GetPalette() const { return m_pPalette.get(); }
    // Why the last load failed, in the loader's own words; empty after a successful one.
    const std::string& GetLoadError() const { return m_strLoadError; }

    // The bytes of the info block and of the rows, for size checks (0 when empty).
    std::size_t GetInfoSize() const { return m_info.size(); }
    std::size_t GetBitsSize() const { return m_bits.size(); }

private:
    const BITMAPINFOHEADER* header() const;
    void Free();
    void readBmp(CFile& file);
    void copyBitmap(CDC* pDC, CBitmap* pBitmap);
    // The bytes of the rows as the header describes them (uncompressed).
    std::size_t imageBytes() const;

    std::vector<BYTE> m_info;
    std::vector<BYTE> m_bits;
    std::unique_ptr<CDibPalette> m_pPalette;
    std::string m_strLoadError;
};
