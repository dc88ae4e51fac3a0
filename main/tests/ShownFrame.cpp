// yrel_shown_frame <grab.ppm> <frame file> <red,green,blue> [scanning]: whether a
// grab of an image window shows a saved frame pixel for pixel. The frame is the first
// picture of the file (8-bit grey samples); each sample v is shown through
// the display's lookup of a channel of that colour at default levels: each
// component c of the colour gives v * c / 255. The frame is searched for at
// every place in the grab, drawn one pixel per sample, or as a square of n x n
// pixels at a display zoom n of 2 to 4 (a window that fits the frame twice
// shows it so); the place with the fewest differing pixels is reported, and the exit code is 0 only when no
// pixel there differs. With "scanning" the grab was taken while the frame was
// being scanned: the exit code is 0 when the frame's first lines, at least
// one and not all of them, are shown pixel for pixel there. With "printed" the
// grab is a rendered page on which the frame was printed at a scale of its
// own: the picture is the page's box of pixels that are not white paper, each
// of its pixels is compared with the frame's sample under it and that
// sample's neighbours,
// and the exit code is 0 when the box has the frame's proportions, at least
// 98 % of its pixels are within 8 grey levels of their sample's colour, and
// at least 80 % of those of bright samples (at least a fifth of a percent of
// all).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "main/tests/SavedFrame.h"
#include "platform/testing/PpmPicture.h"

namespace {

using yrel::frames::Frame;
using yrel::frames::ReadFrame;

using Picture = yrel::testing::PpmPicture;
using yrel::testing::ReadPpm;

// The pixels differing at a place, counting no further than `enough`.
long Differences(const Picture& grab, const Frame& frame, const unsigned char lookup[256][3], int left, int top,
                 long enough) {
  long differing = 0;
  for (int y = 0; y < frame.height && differing < enough; ++y) {
    const unsigned char* shown = &grab.rgb[(size_t(top + y) * grab.width + left) * 3];
    const unsigned char* sample = &frame.samples[size_t(y) * frame.width];
    for (int x = 0; x < frame.width; ++x, shown += 3) {
      const unsigned char* wanted = lookup[sample[x]];
      if (shown[0] != wanted[0] || shown[1] != wanted[1] || shown[2] != wanted[2]) ++differing;
    }
  }
  return differing;
}

// Whether line y of the frame is shown pixel for pixel at a place.
bool LineShown(const Picture& grab, const Frame& frame, const unsigned char lookup[256][3], int left, int top, int y) {
  const unsigned char* shown = &grab.rgb[(size_t(top + y) * grab.width + left) * 3];
  const unsigned char* sample = &frame.samples[size_t(y) * frame.width];
  for (int x = 0; x < frame.width; ++x, shown += 3)
    if (!std::equal(shown, shown + 3, lookup[sample[x]])) return false;
  return true;
}

// The frame printed at its own scale on a page (see above).
int Printed(const Picture& page, const Frame& frame, const unsigned char lookup[256][3]) {
  int left = page.width, top = page.height, right = -1, bottom = -1;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      const unsigned char* p = &page.rgb[(size_t(y) * page.width + x) * 3];
      if (p[0] < 200 || p[1] < 200 || p[2] < 200)
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  if (right < 0) {
    std::printf("the page is blank\n");
    return 1;
  }
  const int width = right - left + 1, height = bottom - top + 1;
  // All pixels, and those of the specimen's bright parts apart (a dark box
  // alone would match most of a mostly dark frame).
  long near = 0, all = 0, brightNear = 0, bright = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x, ++all) {
      const unsigned char* p = &page.rgb[(size_t(top + y) * page.width + left + x) * 3];
      const int sx = x * frame.width / width, sy = y * frame.height / height;
      const unsigned char sample = frame.samples[size_t(sy) * frame.width + size_t(sx)];
      // The printer's scaling may take a neighbour of the sample under the pixel.
      bool close = false;
      for (int dy = -1; dy <= 1 && !close; ++dy)
        for (int dx = -1; dx <= 1 && !close; ++dx) {
          const int nx = std::clamp(sx + dx, 0, frame.width - 1), ny = std::clamp(sy + dy, 0, frame.height - 1);
          const unsigned char* wanted = lookup[frame.samples[size_t(ny) * frame.width + size_t(nx)]];
          close = true;
          for (int c = 0; c < 3; ++c) close = close && std::abs(int(p[c]) - int(wanted[c])) <= 8;
        }
      near += close;
      if (sample >= 64) ++bright, brightNear += close;
    }
  const bool proportions = std::abs(width * frame.height - height * frame.width) <= 2 * std::max(frame.width, frame.height);
  std::printf("the frame printed %d x %d at %d, %d of the page (%d x %d): %ld of %ld pixels show its samples, "
              "%ld of its %ld bright ones\n",
              width, height, left, top, page.width, page.height, near, all, brightNear, bright);
  return proportions && near * 100 >= all * 98 && bright * 500 >= all && brightNear * 10 >= bright * 8 ? 0 : 1;
}

// The frame as a display zoom of n draws it: each sample a square of n x n pixels.
Frame Zoomed(const Frame& frame, int n) {
  if (n == 1) return frame;
  Frame zoomed = frame;
  zoomed.width = frame.width * n, zoomed.height = frame.height * n;
  zoomed.samples.assign(size_t(zoomed.width) * size_t(zoomed.height), 0);
  for (int y = 0; y < zoomed.height; ++y)
    for (int x = 0; x < zoomed.width; ++x)
      zoomed.samples[size_t(y) * size_t(zoomed.width) + size_t(x)] =
          frame.samples[size_t(y / n) * size_t(frame.width) + size_t(x / n)];
  return zoomed;
}

}  // namespace

int main(int argc, char** argv) {
  int colour[3] = {};
  const bool scanning = argc == 5 && std::string(argv[4]) == "scanning";
  const bool printed = argc == 5 && std::string(argv[4]) == "printed";
  if ((argc != 4 && !scanning && !printed) ||
      std::sscanf(argv[3], "%d,%d,%d", &colour[0], &colour[1], &colour[2]) != 3) {
    std::fprintf(stderr, "usage: yrel_shown_frame <grab.ppm> <frame file> <red,green,blue> [scanning|printed]\n");
    return 2;
  }
  Picture grab;
  Frame frame;
  std::string why;
  if (!ReadPpm(argv[1], grab)) {
    std::printf("the grab %s is not a colour picture\n", argv[1]);
    return 2;
  }
  if (!ReadFrame(argv[2], frame, why)) {
    std::printf("the frame %s cannot be read: %s\n", argv[2], why.c_str());
    return 2;
  }
  unsigned char lookup[256][3];
  for (int v = 0; v < 256; ++v)
    for (int c = 0; c < 3; ++c) lookup[v][c] = static_cast<unsigned char>(v * colour[c] / 255);
  if (printed) return Printed(grab, frame, lookup);
  if (frame.width > grab.width || frame.height > grab.height) {
    std::printf("the grab (%d x %d) is smaller than the frame (%d x %d)\n", grab.width, grab.height, frame.width,
                frame.height);
    return 1;
  }

  // At each zoom the place with the fewest differing pixels. Of the zooms: the
  // one whose place differs in the smallest share of its pixels, or while
  // scanning the one that shows the most of the frame's first lines whole.
  long fewest = std::numeric_limits<long>::max();
  int left = 0, top = 0, zoom = 1, most = -1;
  const Frame saved = frame;
  for (int z = 1; z <= 4 && fewest > 0 && saved.width * z <= grab.width && saved.height * z <= grab.height; ++z) {
    Frame shown = Zoomed(saved, z);
    // Not scanning, a zoom counts only where it differs in a smaller share of
    // its pixels than the best so far: no place is compared past that.
    long least = !scanning && z > 1
                     ? static_cast<long>(double(fewest) / (double(frame.width) * frame.height) *
                                         (double(shown.width) * shown.height))
                     : std::numeric_limits<long>::max();
    int x0 = 0, y0 = 0;
    for (int y = 0; y + shown.height <= grab.height && least > 0; ++y)
      for (int x = 0; x + shown.width <= grab.width && least > 0; ++x)
        if (const long n = Differences(grab, shown, lookup, x, y, least); n < least) least = n, x0 = x, y0 = y;
    int lines = 0;  // the frame's lines, each drawn z times
    while (lines < shown.height && LineShown(grab, shown, lookup, x0, y0, lines)) ++lines;
    lines /= z;
    const bool better = scanning ? lines > most
                                 : z == 1 || double(least) / (double(shown.width) * shown.height) <
                                                 double(fewest) / (double(frame.width) * frame.height);
    if (better) fewest = least, left = x0, top = y0, zoom = z, frame = shown, most = lines;
  }

  std::printf("frame %d x %d at %d, %d of the grab (%d x %d), display zoom %d: %ld pixels differ\n", saved.width,
              saved.height, left, top, grab.width, grab.height, zoom, fewest);
  if (scanning) {
    int lines = 0;
    while (lines < frame.height && LineShown(grab, frame, lookup, left, top, lines)) ++lines;
    std::printf("%d of %d lines shown\n", lines, frame.height);
    return lines > 0 && lines < frame.height ? 0 : 1;
  }
  // The lines that differ, as ranges: a band says which lines the window missed.
  std::string bands;
  for (int y = 0; y < frame.height;) {
    if (LineShown(grab, frame, lookup, left, top, y)) {
      ++y;
      continue;
    }
    int last = y;
    while (last + 1 < frame.height && !LineShown(grab, frame, lookup, left, top, last + 1)) ++last;
    bands += (bands.empty() ? "" : ", ") + std::to_string(y) + (last > y ? "-" + std::to_string(last) : "");
    y = last + 1;
  }
  if (!bands.empty()) std::printf("  lines differing: %s\n", bands.c_str());
  int shownLines = 0;
  for (int y = 0; y < frame.height && shownLines < 5; ++y)
    for (int x = 0; x < frame.width && shownLines < 5; ++x) {
      const unsigned char* shown = &grab.rgb[(size_t(top + y) * grab.width + left + x) * 3];
      const unsigned char v = frame.samples[size_t(y) * frame.width + x];
      if (shown[0] == lookup[v][0] && shown[1] == lookup[v][1] && shown[2] == lookup[v][2]) continue;
      std::printf("  sample %d, %d = %d: shown %d,%d,%d, wanted %d,%d,%d\n", x, y, v, shown[0], shown[1], shown[2],
                  lookup[v][0], lookup[v][1], lookup[v][2]);
      ++shownLines;
    }
  return fewest == 0 ? 0 : 1;
}
