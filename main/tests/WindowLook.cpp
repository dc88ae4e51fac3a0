// yrel_window_look stop <grab.ppm> | ink <grab.ppm> | picture <grab.ppm> <bitmap.bmp>:
// what a grab of a window shows, as a user reads it.
//   stop: the stop-macro window (82 x 36 dialog units): its "Stop" button
//         (8,4, 65 x 20) is drawn, mostly in the face colour with the dark
//         caption in its middle, and the line "or Press CTRL+Break" below
//         it is drawn whole (dark text from its left to near the window's
//         right edge, not cut after a word).
//   ink:  a message: at least two lines of dark text.
//   picture: a button's picture, the 24-bit bitmap file drawn one to one:
//         somewhere in the grab every pixel of the bitmap that is not its
//         light-grey see-through colour (192,192,192) is shown as it stands.
// Prints what it found; exit code 0 only when the grab shows it.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/PpmPicture.h"

namespace {

using yrel::testing::ReadPpm;

struct Picture : yrel::testing::PpmPicture {
  int Grey(int x, int y) const {
    const unsigned char* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    return (p[0] + p[1] + p[2]) / 3;
  }
};

// A bitmap file of 24 bits a pixel, uncompressed, as the toolbars' pictures are.
bool ReadBitmap(const char* path, Picture& picture) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto word = [&](size_t at) {
    if (at + 4 > bytes.size()) return 0;
    return int(unsigned(bytes[at]) | unsigned(bytes[at + 1]) << 8 | unsigned(bytes[at + 2]) << 16 |
               unsigned(bytes[at + 3]) << 24);
  };
  auto half = [&](size_t at) { return at + 2 <= bytes.size() ? int(bytes[at] | bytes[at + 1] << 8) : 0; };
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || half(28) != 24 || word(30) != 0) return false;
  const int offset = word(10), width = word(18), height = word(22);
  if (width <= 0 || width > 1024 || height == 0 || height > 1024 || height < -1024) return false;
  const int rows = height < 0 ? -height : height;
  const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
  if (offset < 54 || size_t(offset) + stride * size_t(rows) > bytes.size()) return false;
  picture.width = width, picture.height = rows;
  picture.rgb.resize(size_t(width) * size_t(rows) * 3);
  for (int y = 0; y < rows; ++y) {
    const unsigned char* line = &bytes[size_t(offset) + stride * size_t(height < 0 ? y : rows - 1 - y)];
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c)
        picture.rgb[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)] = line[x * 3 + 2 - c];  // BGR
  }
  return true;
}

constexpr int kDark = 90;    // text
constexpr int kFace = 170;   // the light face of a button or dialog

int Stop(const Picture& p) {
  auto x = [&](double dlu) { return static_cast<int>(dlu / 82.0 * p.width); };
  auto y = [&](double dlu) { return static_cast<int>(dlu / 36.0 * p.height); };
  // Inside the button's edges.
  int face = 0, dark = 0, area = 0;
  for (int row = y(4) + 3; row < y(24) - 3; ++row)
    for (int col = x(8) + 3; col < x(73) - 3; ++col, ++area) {
      const int g = p.Grey(col, row);
      face += g >= kFace;
      dark += g < kDark;
    }
  // The line below the button: its dark pixels' extent.
  int left = p.width, right = -1;
  for (int row = y(25); row < p.height; ++row)
    for (int col = 0; col < p.width; ++col)
      if (p.Grey(col, row) < kDark) left = std::min(left, col), right = std::max(right, col);
  std::printf("button: %d of %d pixels face, %d dark; line below: dark from %d to %d of %d\n", face, area, dark, left,
              right, p.width);
  const bool button = area > 0 && face * 10 >= area * 7 && dark >= 20;
  const bool line = right >= 0 && left < p.width / 8 && right >= p.width * 8 / 10;
  return button && line ? 0 : 1;
}

int Ink(const Picture& p) {
  // Bands of rows holding dark pixels: the lines of text.
  int lines = 0;
  bool inLine = false;
  for (int row = 0; row < p.height; ++row) {
    int dark = 0;
    for (int col = 0; col < p.width; ++col) dark += p.Grey(col, row) < kDark;
    const bool text = dark >= 3;
    if (text && !inLine) ++lines;
    inLine = text;
  }
  std::printf("%d lines of dark text\n", lines);
  return lines >= 2 ? 0 : 1;
}

int Shows(const Picture& grab, const Picture& bitmap) {
  auto at = [](const Picture& p, int x, int y) { return &p.rgb[(size_t(y) * size_t(p.width) + size_t(x)) * 3]; };
  // The bitmap's own pixels, without its see-through colour.
  std::vector<std::pair<int, int>> inked;
  for (int y = 0; y < bitmap.height; ++y)
    for (int x = 0; x < bitmap.width; ++x) {
      const unsigned char* b = at(bitmap, x, y);
      if (!(b[0] == 192 && b[1] == 192 && b[2] == 192)) inked.emplace_back(x, y);
    }
  if (inked.size() < 8) {
    std::printf("the bitmap has only %zu pixels of its own\n", inked.size());
    return 1;
  }
  size_t best = 0;
  for (int top = 0; top + bitmap.height <= grab.height; ++top)
    for (int left = 0; left + bitmap.width <= grab.width; ++left) {
      size_t same = 0;
      for (const auto& [x, y] : inked) {
        const unsigned char *g = at(grab, left + x, top + y), *b = at(bitmap, x, y);
        if (g[0] != b[0] || g[1] != b[1] || g[2] != b[2]) break;
        ++same;
      }
      if (same == inked.size()) {
        std::printf("the %d x %d picture is shown at %d,%d\n", bitmap.width, bitmap.height, left, top);
        return 0;
      }
      best = std::max(best, same);
    }
  std::printf("the picture is not shown: at best %zu of its %zu pixels in order\n", best, inked.size());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Picture picture;
  const std::string what = argc > 1 ? argv[1] : "";
  if (argc != (what == "picture" ? 4 : 3) || !ReadPpm(argv[2], picture)) {
    std::fprintf(stderr, "usage: yrel_window_look stop|ink <grab.ppm> | picture <grab.ppm> <bitmap.bmp>\n");
    return 2;
  }
  if (what == "picture") {
    Picture bitmap;
    if (!ReadBitmap(argv[3], bitmap)) {
      std::fprintf(stderr, "yrel_window_look: %s is not a 24-bit bitmap file\n", argv[3]);
      return 2;
    }
    return Shows(picture, bitmap);
  }
  if (what == "stop") return Stop(picture);
  if (what == "ink") return Ink(picture);
  std::fprintf(stderr, "yrel_window_look: no look %s\n", argv[1]);
  return 2;
}
