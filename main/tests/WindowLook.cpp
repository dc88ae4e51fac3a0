// yrel_window_look stop <grab.ppm> | ink <grab.ppm>: what a grab of a window
// shows, as a user reads it.
//   stop: the stop-macro window (82 x 36 dialog units): its "Stop" button
//         (8,4, 65 x 20) is drawn, mostly in the face colour with the dark
//         caption in its middle, and the line "or Press CTRL+Break" below
//         it is drawn whole (dark text from its left to near the window's
//         right edge, not cut after a word).
//   ink:  a message: at least two lines of dark text.
// Prints what it found; exit code 0 only when the grab shows it.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  int Grey(int x, int y) const {
    const unsigned char* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    return (p[0] + p[1] + p[2]) / 3;
  }
};

bool Read(const char* path, Picture& picture) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maximum = 0;
  if (!(in >> magic >> picture.width >> picture.height >> maximum) || magic != "P6" || maximum != 255 ||
      picture.width <= 0 || picture.height <= 0)
    return false;
  in.get();
  picture.rgb.resize(size_t(picture.width) * size_t(picture.height) * 3);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(picture.rgb.data()), std::streamsize(picture.rgb.size())));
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

}  // namespace

int main(int argc, char** argv) {
  Picture picture;
  if (argc != 3 || !Read(argv[2], picture)) {
    std::fprintf(stderr, "usage: yrel_window_look stop|ink <grab.ppm>\n");
    return 2;
  }
  const std::string what = argv[1];
  if (what == "stop") return Stop(picture);
  if (what == "ink") return Ink(picture);
  std::fprintf(stderr, "yrel_window_look: no look %s\n", argv[1]);
  return 2;
}
