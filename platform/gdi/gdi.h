/*
 * Offers Windows-style drawing as free functions over handles. A caller makes a device context and
 * objects, selects the objects into it, draws, selects the earlier objects back and then deletes
 * what it made; the order matters because DeleteObject refuses an object that is still selected.
 * Pixels travel either by blits between two contexts or through DIB calls, which take a memory
 * buffer and a BITMAPINFO that describes it.
 */
#pragma once
// GDI: device contexts, bitmaps and DIBs, raster operations, stretching, palettes, brushes,
// fonts and text, with Windows' names, constants and structure layouts.
//
// The screen is a true-colour device of 32 bits per pixel. Device-dependent bitmaps are of
// that format or monochrome (1 bit per pixel). All calls belong to the user-interface thread.

#include "platform/base/types.h"
#include "platform/gdi/gdi_defs.h"

// Objects.
HGDIOBJ GetStockObject(int index);
// Returns FALSE for an unknown handle, a device context or an object that is still selected. A
// stock object gives TRUE but stays usable.
BOOL DeleteObject(HGDIOBJ object);
// Returns 0 for an unknown handle, a device context or a negative size. For kinds that answer
// through describe(), a null buffer asks for the size needed.
int GetObject(HGDIOBJ object, int size, LPVOID buffer);
// Forwards to GetObject unchanged, so both calls fill the buffer with the same layout.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
// Returns 0, a value no OBJ_ constant has, when the handle is not registered.
DWORD GetObjectType(HGDIOBJ object);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);

// Device contexts.
HDC CreateCompatibleDC(HDC hdc);
// Device contexts need this call of their own, since DeleteObject returns FALSE for them.
BOOL DeleteDC(HDC hdc);
int GetDeviceCaps(HDC hdc, int index);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin);
int GetClipBox(HDC hdc, LPRECT rect);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);

// Bitmaps.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// Here `info` is writable, unlike in SetDIBits, because under Windows' contract the call can fill
// in the header for the caller.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
              UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT usage);
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);

// Blits and DIB drawing.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int widthSrc, int heightSrc, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xSrc, int ySrc, int widthSrc,
                  int heightSrc, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
// One width and height serve both source and destination, so nothing is scaled. `startScan` and
// `lines` say which band of the DIB `bits` holds.
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info,
                      UINT usage);

// Lines and rectangles (1-pixel solid pens; PS_NULL draws nothing).
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL LineTo(HDC hdc, int x, int y);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
COLORREF GetNearestColor(HDC hdc, COLORREF color);

// Brushes, pens and fills.
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HPEN CreatePen(int style, int width, COLORREF color);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// Palettes.
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC hdc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);

#if __has_include("platform/gdi/text/text.h")
#include "platform/gdi/text/text.h"
#endif
