// yrel_stored_colour <native file> <channel>: the colour the file stores for
// a channel of its main image, printed as "red,green,blue" (the form
// yrel_shown_frame takes). Exit code 1 when the file stores no colours.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

uint32_t Le32(const Bytes& b, size_t at) {
  return at + 4 <= b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                                  uint32_t(b[at + 3]) << 24
                            : 0;
}
uint16_t Le16(const Bytes& b, size_t at) { return at + 2 <= b.size() ? uint16_t(b[at] | b[at + 1] << 8) : 0; }

// The first directory's private tag points at the 512-byte information
// block; its word at 108 is the offset of the colour table: its length,
// the number of colours, of names, the offset of the colours in it, ...
constexpr uint16_t kInfoTag = 34412;
constexpr size_t kInfoSize = 512, kColoursField = 108;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: yrel_stored_colour <native file> <channel>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const uint32_t channel = uint32_t(std::atoi(argv[2]));
  if (file.size() < 8 || Le16(file, 0) != 0x4949 || Le16(file, 2) != 42) {
    std::printf("%s is not a little-endian TIFF file\n", argv[1]);
    return 1;
  }
  const size_t ifd = Le32(file, 4);
  size_t info = 0;
  for (uint16_t e = 0, n = Le16(file, ifd); e < n; ++e) {
    const size_t at = ifd + 2 + 12 * size_t(e);
    if (Le16(file, at) == kInfoTag && Le32(file, at + 4) >= kInfoSize) info = Le32(file, at + 8);
  }
  const size_t table = info ? Le32(file, info + kColoursField) : 0;
  const uint32_t length = Le32(file, table), colours = Le32(file, table + 4), first = Le32(file, table + 12);
  if (!table || table + length > file.size() || channel >= colours || first + 4 * (channel + 1) > length) {
    std::printf("%s stores no colour of channel %u\n", argv[1], channel);
    return 1;
  }
  const uint32_t colour = Le32(file, table + first + 4 * channel);  // 0x00bbggrr
  std::printf("%u,%u,%u\n", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return 0;
}
