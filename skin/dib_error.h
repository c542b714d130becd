#pragma once
// The texts with which the bitmap loader names a failure. A load step throws a DibError with
// one of them; the load that ran the step catches it, empties the image and returns FALSE.

namespace kavo::skin {

struct DibError {
    const char* text;
};

inline constexpr char kNoStorage[] = "could not allocate data storage\n";
inline constexpr char kNoInfoBlock[] = "could not allocate BITMAPINFO struct\n";
inline constexpr char kShortScan[] =
    "call to GetDIBits did not return full number of requested scan lines\n";
inline constexpr char kNotADib[] = "Error:Unexpected file type, not a DIB\n";
inline constexpr char kNotInfoHeader[] = "Error:OS2 PM BMP Format not supported\n";
inline constexpr char kNotABitmap[] = "Error:Not a bitmap\n";
inline constexpr char kShortFile[] = "Error:File is shorter than its header says\n";
inline constexpr char kSizeNotPastOffset[] =
    "Error:File size (bfSize) is not larger than the bitmap data offset (bfOffBits)\n";
inline constexpr char kShortRows[] = "Error:Bitmap data is shorter than the image needs\n";
inline constexpr char kBadSize[] = "Error:Bitmap width or height out of range\n";
inline constexpr char kBadBitCount[] = "Error:Unsupported number of bits per pixel\n";
inline constexpr char kBigColorTable[] = "Error:Colour table has more than 256 entries\n";
inline constexpr char kReadFailed[] = "Error:Could not read the file\n";

} // namespace kavo::skin
