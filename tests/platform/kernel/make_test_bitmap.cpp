// Writes the test module's bitmap: 16 x 15 pixels, 4 bits per pixel, 16-entry colour table,
// pixel (x, y) from the top has colour index (x + y) % 16.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

void put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}

void put32(std::vector<std::uint8_t>& b, unsigned v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const int width = 16, height = 15, stride = 8;
    std::vector<std::uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    put32(b, 14 + 40 + 64 + stride * height);
    put32(b, 0);
    put32(b, 14 + 40 + 64);
    put32(b, 40);
    put32(b, width);
    put32(b, height);
    put16(b, 1);
    put16(b, 4);
    for (int i = 0; i < 6; ++i)
        put32(b, 0);
    for (int i = 0; i < 16; ++i) { // blue, green, red, reserved
        b.push_back(static_cast<std::uint8_t>(i * 16));
        b.push_back(192);
        b.push_back(static_cast<std::uint8_t>(255 - i * 16));
        b.push_back(0);
    }
    for (int row = height - 1; row >= 0; --row)
        for (int x = 0; x < width; x += 2)
            b.push_back(static_cast<std::uint8_t>((((x + row) % 16) << 4) | ((x + 1 + row) % 16)));
    std::filesystem::path out(argv[1]);
    std::filesystem::create_directories(out.parent_path());
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return 0;
}
