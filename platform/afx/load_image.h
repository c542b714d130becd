#pragma once
// LoadBitmap and LoadImage for bitmaps: a bitmap resource of a module (found with
// FindResource under RT_BITMAP; the packed resource is the BMP without its 14-byte file
// header) or, with LR_LOADFROMFILE, a BMP file. They live with the class library because
// it is their only caller; they are ordinary Win32 calls.
//
// LoadBitmapA gives a device bitmap (the screen's format, or monochrome for a black-and-
// white 1-bit image); LoadImageA gives the same, or with LR_CREATEDIBSECTION a DIB section
// of the image's own format. Only IMAGE_BITMAP is loaded, at the image's own size (cx and cy
// 0, or equal to it). NULL with the last error set on failure: ERROR_RESOURCE_NAME_NOT_FOUND
// (or the type) for a missing resource, ERROR_FILE_NOT_FOUND for a missing file,
// ERROR_INVALID_PARAMETER for another image type or size and for a damaged image. A BMP file's
// pixels are where its file header's bfOffBits says (right after the colour table when it is
// 0); only regular files are read, up to the size of the largest image a bitmap can hold.
// User-interface thread.

#include "platform/win32.h"

HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName);
HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
#define LoadBitmap LoadBitmapA
#define LoadImage LoadImageA
