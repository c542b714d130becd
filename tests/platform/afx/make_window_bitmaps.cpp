// Writes the window tests' bitmaps into <folder>/bitmaps:
//   301.bmp  7 x 10, 1 bit per pixel, black (index 0) and white (index 1), a white frame
//            around black;
//   302.bmp  16 x 15, 4 bits per pixel, 16 colours, pixel (x, y) from the top has index
//            (x + y) % 16;
//   303.bmp  72 x 8, 8 bits per pixel, 256 grey levels, pixel (x, y) has index x * 3;
//   304.bmp  42 x 9, 24 bits per pixel, red rising with x, blue with y.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}

void put32(Bytes& b, unsigned v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

struct Rgb {
    std::uint8_t r, g, b;
};

// A bottom-up BMP of the given depth; `index` gives the colour index (or, for 24 bits, the
// packed 0xRRGGBB) of pixel (x, y) counted from the top.
template <class Pixel>
Bytes bmp(int width, int height, int bits, const std::vector<Rgb>& palette, Pixel pixel) {
    int stride = ((width * bits + 31) / 32) * 4;
    unsigned tableBytes = unsigned(palette.size()) * 4;
    unsigned offset = 14 + 40 + tableBytes;
    Bytes b{'B', 'M'};
    put32(b, offset + unsigned(stride * height));
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, unsigned(width));
    put32(b, unsigned(height));
    put16(b, 1);
    put16(b, unsigned(bits));
    for (int i = 0; i < 6; ++i)
        put32(b, 0);
    for (Rgb c : palette) {
        b.push_back(c.b);
        b.push_back(c.g);
        b.push_back(c.r);
        b.push_back(0);
    }
    for (int row = height - 1; row >= 0; --row) {
        Bytes line(std::size_t(stride), 0);
        for (int x = 0; x < width; ++x) {
            unsigned v = pixel(x, row);
            if (bits == 24) {
                line[std::size_t(x * 3)] = std::uint8_t(v & 0xFF);
                line[std::size_t(x * 3 + 1)] = std::uint8_t((v >> 8) & 0xFF);
                line[std::size_t(x * 3 + 2)] = std::uint8_t((v >> 16) & 0xFF);
            } else {
                int bit = x * bits;
                int shift = 8 - bits - (bit % 8);
                line[std::size_t(bit / 8)] |= std::uint8_t(v << shift);
            }
        }
        b.insert(b.end(), line.begin(), line.end());
    }
    return b;
}

void write(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    std::filesystem::path folder = std::filesystem::path(argv[1]) / "bitmaps";
    std::filesystem::create_directories(folder);

    write(folder / "301.bmp", bmp(7, 10, 1, {{0, 0, 0}, {255, 255, 255}}, [](int x, int y) {
              return unsigned(x == 0 || y == 0 || x == 6 || y == 9);
          }));
    std::vector<Rgb> sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back({std::uint8_t(255 - i * 16), 192, std::uint8_t(i * 16)});
    write(folder / "302.bmp",
          bmp(16, 15, 4, sixteen, [](int x, int y) { return unsigned((x + y) % 16); }));
    std::vector<Rgb> grey;
    for (int i = 0; i < 256; ++i)
        grey.push_back({std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
    write(folder / "303.bmp", bmp(72, 8, 8, grey, [](int x, int) { return unsigned(x * 3); }));
    write(folder / "304.bmp",
          bmp(42, 9, 24, {}, [](int x, int y) { return unsigned((x * 6) << 16 | (y * 28)); }));
    return 0;
}
