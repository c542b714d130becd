// The raster hot paths beside the physical floor: the panel background (a 536 × 132 4-bit
// DIB stretched onto 800 × 163 with COLORONCOLOR, as every erase of the panel does it), a
// 640 × 480 SRCCOPY BitBlt, a 640 × 480 I420 frame converted into a DC as the player draws it,
// a 640 × 480 frame of 32-bit pixels copied (SetDIBitsToDevice: its stored rows) and stretched
// onto 800 × 600 (StretchDIBits) as the player draws frames that are not YUV, and memcpy of
// the same bytes.

#include "platform/gdi/yuv_image.h"
#include "platform/win32.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Times four loops over in-memory pixels and reports each one's throughput, so that a GDI call can
// be read against a plain copy of equal size. The GDI loops draw into a Target; their memcpy
// partners copy as many 32-bit pixels as that destination holds. Setup stays outside the timed
// loops, and each loop counts width × height × 4 bytes per iteration.
constexpr int kPanelImageWidth = 536, kPanelImageHeight = 132;
constexpr int kPanelWidth = 800, kPanelHeight = 163;
constexpr int kBlitWidth = 640, kBlitHeight = 480;

// A memory DC with a 32-bit bitmap of its own.
struct Target {
    // Initialisation follows declaration order (dc, bitmap, old), so `old` receives the bitmap
    // that the new one displaces.
    Target(int w, int h)
        : dc(CreateCompatibleDC(nullptr)), bitmap(CreateCompatibleBitmap(nullptr, w, h)),
          old(SelectObject(dc, bitmap)) {}
    // GDI does not delete a bitmap properly while a DC holds it, so the old one goes back first.
    ~Target() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// The info block takes 40 + 16 × 4 = 104 bytes. Rows pad to 4 bytes: (536 × 4 + 31) / 32 × 4 =
// 268, times 132 rows = 35,376.
struct FourBitDib {
    FourBitDib()
        : info(40 + 16 * 4),
          bits(std::size_t((kPanelImageWidth * 4 + 31) / 32 * 4) * kPanelImageHeight) {
        BITMAPINFOHEADER h{40, kPanelImageWidth, kPanelImageHeight, 1, 4, BI_RGB, 0, 0, 0, 16, 0};
        std::memcpy(info.data(), &h, sizeof h);
        for (int i = 0; i < 16; ++i) {
            // RGBQUAD stores blue first: entry 0 is red 178, green 180, blue 165.
            RGBQUAD q{BYTE(165 - i), BYTE(180 - i), BYTE(178 - i), 0};
            std::memcpy(info.data() + 40 + 4 * i, &q, 4);
        }
        for (std::size_t i = 0; i < bits.size(); ++i)
            bits[i] = BYTE(i * 37);
    }
    const BITMAPINFO* bmi() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
    std::vector<BYTE> info;
    std::vector<BYTE> bits;
};

void StretchDIBitsPanel(benchmark::State& state) {
    FourBitDib dib;
    Target panel(kPanelWidth, kPanelHeight);
    SetStretchBltMode(panel.dc, COLORONCOLOR);
    for (auto _ : state) {
        StretchDIBits(panel.dc, 0, 0, kPanelWidth, kPanelHeight, 0, 0, kPanelImageWidth,
                      kPanelImageHeight, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS, SRCCOPY);
        benchmark::ClobberMemory();
    }
    // Counts destination bytes, 800 × 163 × 4 = 521,600, not the smaller 4-bit source.
    state.SetBytesProcessed(state.iterations() * kPanelWidth * kPanelHeight * 4);
}
BENCHMARK(StretchDIBitsPanel);

void MemcpyPanel(benchmark::State& state) {
    // Both vectors are written here, which keeps first-touch page costs out of the loop.
    std::vector<std::uint32_t> a(kPanelWidth * kPanelHeight, 1), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPanelWidth * kPanelHeight * 4);
}
BENCHMARK(MemcpyPanel);

void BitBltCopy(benchmark::State& state) {
    Target src(kBlitWidth, kBlitHeight), dst(kBlitWidth, kBlitHeight);
    for (auto _ : state) {
        BitBlt(dst.dc, 0, 0, kBlitWidth, kBlitHeight, src.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBlitWidth * kBlitHeight * 4);
}
BENCHMARK(BitBltCopy);

void MemcpyBlit(benchmark::State& state) {
    std::vector<std::uint32_t> a(kBlitWidth * kBlitHeight, 1), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBlitWidth * kBlitHeight * 4);
}
BENCHMARK(MemcpyBlit);

// A top-down 32-bit frame as a decoder leaves it, its padding bytes set.
std::vector<std::uint32_t> thirtyTwoBitFrame(BITMAPINFO& info) {
    info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kBlitWidth;
    info.bmiHeader.biHeight = -kBlitHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(std::size_t(kBlitWidth) * kBlitHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
    return pixels;
}

void SetDIBitsToDeviceFrame(benchmark::State& state) {
    BITMAPINFO info;
    const auto pixels = thirtyTwoBitFrame(info);
    Target dst(kBlitWidth, kBlitHeight);
    for (auto _ : state) {
        SetDIBitsToDevice(dst.dc, 0, 0, kBlitWidth, kBlitHeight, 0, 0, 0, kBlitHeight,
                          pixels.data(), &info, DIB_RGB_COLORS);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBlitWidth * kBlitHeight * 4);
}
BENCHMARK(SetDIBitsToDeviceFrame);

void StretchDIBitsFrame(benchmark::State& state) {
    constexpr int kWidth = 800, kHeight = 600;
    BITMAPINFO info;
    const auto pixels = thirtyTwoBitFrame(info);
    Target dst(kWidth, kHeight);
    SetStretchBltMode(dst.dc, COLORONCOLOR);
    for (auto _ : state) {
        StretchDIBits(dst.dc, 0, 0, kWidth, kHeight, 0, 0, kBlitWidth, kBlitHeight, pixels.data(),
                      &info, DIB_RGB_COLORS, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(StretchDIBitsFrame);

// A frame as a decoder leaves it: three planes of varied bytes, BT.601 limited range.
struct YuvFrame {
    YuvFrame(int width, int height) : luma(std::size_t(width) * height), chroma(luma.size() / 2) {
        for (std::size_t i = 0; i < luma.size(); ++i)
            luma[i] = std::uint8_t(16 + i * 7 % 220);
        for (std::size_t i = 0; i < chroma.size(); ++i)
            chroma[i] = std::uint8_t(16 + i * 13 % 225);
        image.planes = {luma.data(), chroma.data(), chroma.data() + chroma.size() / 2};
        image.strides = {width, width / 2, width / 2};
        image.width = width;
        image.height = height;
        image.coefficients = kavo::gdi::yuvCoefficients(0.299, 0.114, false);
    }
    std::vector<std::uint8_t> luma, chroma;
    kavo::gdi::YuvImage image;
};

void YuvFrameToDC(benchmark::State& state) {
    YuvFrame frame(kBlitWidth, kBlitHeight);
    Target dst(kBlitWidth, kBlitHeight);
    for (auto _ : state) {
        kavo::gdi::drawYuvImage(dst.dc, 0, 0, frame.image);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBlitWidth * kBlitHeight * 4);
}
BENCHMARK(YuvFrameToDC);

// A 1280 × 720 or 1920 × 1080 frame stretched into the 640 × 480 page, as a lecture is shown.
// Each frame reaches the player fresh from the decoder, not in the cache: the benchmark goes
// round frames that together are larger than the caches.
void YuvFrameScaledToDC(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    constexpr std::size_t kCacheBytes = 64u << 20;
    std::vector<YuvFrame> frames;
    for (std::size_t bytes = 0; bytes < kCacheBytes; bytes += std::size_t(width) * height * 3 / 2)
        frames.emplace_back(width, height);
    Target dst(kBlitWidth, kBlitHeight);
    const RECT dest{0, 0, kBlitWidth, kBlitHeight};
    std::size_t next = 0;
    for (auto _ : state) {
        kavo::gdi::drawYuvImage(dst.dc, dest, frames[next].image);
        next = (next + 1) % frames.size();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBlitWidth * kBlitHeight * 4);
}
BENCHMARK(YuvFrameScaledToDC)->Args({1280, 720})->Args({1920, 1080});

} // namespace

BENCHMARK_MAIN();
