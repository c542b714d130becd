#pragma once
// Fonts and text of GDI: logical fonts, text output, formatted text and text measurement,
// with Windows' names, constants and structure layouts. Text is code-page-949 bytes; a
// two-byte character is never split when text is measured, broken or drawn.
//
// Fonts are GDI objects: SelectObject puts one into a device context and DeleteObject frees
// it. A device context without a font draws with the default GUI font (8-point
// "MS Sans Serif" at 96 dots per inch). Faces that do not exist here are replaced by a
// Hangul-capable face, so Korean text always shows as Hangul.

#include "platform/base/types.h"

constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTA;
using PLOGFONTA = LOGFONTA*;
using LPLOGFONTA = LOGFONTA*;
using LPLOGFONT = LOGFONTA*;

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICA;
using LPTEXTMETRICA = TEXTMETRICA*;
using LPTEXTMETRIC = TEXTMETRICA*;

// Weights.
constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_EXTRALIGHT = 200;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_EXTRABOLD = 800;
constexpr int FW_HEAVY = 900;

// Character sets.
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE HANGUL_CHARSET = 129;
constexpr BYTE HANGEUL_CHARSET = HANGUL_CHARSET;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE CHINESEBIG5_CHARSET = 136;
constexpr BYTE OEM_CHARSET = 255;

// Precision, quality, pitch and family.
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

// TEXTMETRIC tmPitchAndFamily bits (TMPF_FIXED_PITCH set means a variable-pitch font).
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;
constexpr BYTE TMPF_DEVICE = 0x08;

// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// DrawText formats.
constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
constexpr UINT DT_TABSTOP = 0x00000080;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_EXTERNALLEADING = 0x00000200;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_INTERNAL = 0x00001000;
constexpr UINT DT_EDITCONTROL = 0x00002000;
constexpr UINT DT_NOFULLWIDTHCHARBREAK = 0x00080000;
constexpr UINT DT_HIDEPREFIX = 0x00100000;
constexpr UINT DT_PREFIXONLY = 0x00200000;

// Creates a logical font. Height < 0 is the character (em) height in pixels, > 0 the cell
// height, 0 the default size; width 0 keeps the face's proportions, otherwise it is the
// average character width. Escapement and orientation are ignored. The face name is
// code-page-949 bytes. The caller frees the font with DeleteObject.
HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                  DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                  DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                  LPCSTR pszFaceName);
HFONT CreateFontIndirectA(const LOGFONTA* lplf);

// Draws c bytes at (x, y), the top left of the text's cell. In OPAQUE background mode the
// cell is filled with the background colour first.
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);

// As TextOutA; ETO_OPAQUE fills *lprc with the background colour, ETO_CLIPPED clips the text
// to *lprc. lpDx, when given, holds one advance per byte (a two-byte character advances by
// the sum of its two entries). A null string with c 0 only fills.
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprc, LPCSTR lpString, UINT c,
                 const INT* lpDx);

// Draws formatted text in *lprc; a count of -1 means a NUL-terminated string. Returns the
// height of the text (with DT_VCENTER or DT_BOTTOM, the offset from lprc->top to the bottom
// of the text), 0 on failure. DT_VCENTER and DT_BOTTOM act only together with
// DT_SINGLELINE. DT_CALCRECT sets right and bottom to bound the text and draws nothing.
int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);

// Measures c bytes. When lpnFit is given it receives the number of bytes of the whole
// characters that fit in nMaxExtent pixels. lpnDx, when given, must hold c entries: entry i
// is the extent from the start to the end of the character that byte i belongs to (both
// bytes of a two-byte character hold the same extent).
BOOL GetTextExtentExPointA(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent, INT* lpnFit,
                           INT* lpnDx, LPSIZE lpSize);

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm);

// Copies the face name of the DC's font (the name the font was created with, else the name
// of the face that stands in) into lpName, cut to c bytes with its NUL. Returns the bytes
// copied with the NUL, or the length the name needs when lpName is null; 0 on failure.
int GetTextFaceA(HDC hdc, int c, LPSTR lpName);

// The ANSI names without their suffix, as a program built without UNICODE sees them.
inline HFONT CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                        DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                        DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                        DWORD iPitchAndFamily, LPCSTR pszFaceName) {
    return CreateFontA(cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic, bUnderline,
                       bStrikeOut, iCharSet, iOutPrecision, iClipPrecision, iQuality,
                       iPitchAndFamily, pszFaceName);
}
inline HFONT CreateFontIndirect(const LOGFONTA* lplf) {
    return CreateFontIndirectA(lplf);
}
inline BOOL TextOut(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    return TextOutA(hdc, x, y, lpString, c);
}
inline BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* lprc, LPCSTR lpString,
                       UINT c, const INT* lpDx) {
    return ExtTextOutA(hdc, x, y, options, lprc, lpString, c, lpDx);
}
inline int DrawText(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    return DrawTextA(hdc, lpchText, cchText, lprc, format);
}
inline BOOL GetTextExtentPoint32(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
    return GetTextExtentPoint32A(hdc, lpString, c, psizl);
}
inline BOOL GetTextExtentExPoint(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent,
                                 INT* lpnFit, INT* lpnDx, LPSIZE lpSize) {
    return GetTextExtentExPointA(hdc, lpszString, cchString, nMaxExtent, lpnFit, lpnDx, lpSize);
}
inline BOOL GetTextMetrics(HDC hdc, LPTEXTMETRICA lptm) {
    return GetTextMetricsA(hdc, lptm);
}
inline int GetTextFace(HDC hdc, int c, LPSTR lpName) {
    return GetTextFaceA(hdc, c, lpName);
}
