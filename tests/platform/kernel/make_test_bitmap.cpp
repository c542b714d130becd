// Writes the test module's bitmap and icon:
//   bitmap: 16 x 15 pixels, 4 bits per pixel, 16-entry colour table, pixel (x, y) from the
//           top has colour index (x + y) % 16;
//   icon:   two 16-colour images, 16 x 16 and 32 x 32, every pixel colour 9, mask clear.
#include <cstdint>
#include <filesystem>
#include <fstream>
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

void putInfoHeader(Bytes& b, int width, int height) {
    put32(b, 40);
    put32(b, static_cast<unsigned>(width));
    put32(b, static_cast<unsigned>(height));
    put16(b, 1);
    put16(b, 4);
    for (int i = 0; i < 6; ++i)
        put32(b, 0);
}

Bytes bitmap() {
    const int width = 16, height = 15, stride = 8;
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    put32(b, 14 + 40 + 64 + stride * height);
    put32(b, 0);
    put32(b, 14 + 40 + 64);
    putInfoHeader(b, width, height);
    for (int i = 0; i < 16; ++i) { // blue, green, red, reserved
        b.push_back(static_cast<std::uint8_t>(i * 16));
        b.push_back(192);
        b.push_back(static_cast<std::uint8_t>(255 - i * 16));
        b.push_back(0);
    }
    for (int row = height - 1; row >= 0; --row)
        for (int x = 0; x < width; x += 2)
            b.push_back(static_cast<std::uint8_t>((((x + row) % 16) << 4) | ((x + 1 + row) % 16)));
    return b;
}

// One icon image: the header (twice the height: colour rows, then mask rows), the colour
// table, the 4-bit colour rows and the 1-bit mask rows.
Bytes iconImage(int size) {
    Bytes b;
    putInfoHeader(b, size, size * 2);
    for (int i = 0; i < 16; ++i)
        put32(b, i == 9 ? 0x000000FF : 0);
    int colourStride = (size / 2 + 3) / 4 * 4;
    int maskStride = (size / 8 + 3) / 4 * 4;
    b.insert(b.end(), static_cast<std::size_t>(colourStride * size), 0x99);
    b.insert(b.end(), static_cast<std::size_t>(maskStride * size), 0x00);
    return b;
}

Bytes icon() {
    const Bytes images[] = {iconImage(16), iconImage(32)};
    Bytes b;
    put16(b, 0);
    put16(b, 1); // an icon
    put16(b, 2);
    unsigned offset = 6 + 2 * 16;
    for (int i = 0; i < 2; ++i) {
        auto size = static_cast<std::uint8_t>(i == 0 ? 16 : 32);
        b.insert(b.end(), {size, size, 16, 0});
        put16(b, 1);
        put16(b, 4);
        put32(b, static_cast<unsigned>(images[i].size()));
        put32(b, offset);
        offset += static_cast<unsigned>(images[i].size());
    }
    for (const Bytes& image : images)
        b.insert(b.end(), image.begin(), image.end());
    return b;
}

void save(const std::filesystem::path& out, const Bytes& b) {
    std::filesystem::create_directories(out.parent_path());
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    save(argv[1], bitmap());
    save(argv[2], icon());
    return 0;
}
