// yrel_stack_view <grab.ppm> <native file> <plane> [crossed]: whether a grab
// of an image window shows plane <plane> (1-based) of a saved stack: every
// channel's 8-bit samples through the display's lookup in the colour the
// file stores for it (sample v of a channel of colour c gives v * c / 255 of
// each component, the channels added and limited to 255). The picture is
// searched for at every place in the grab, drawn one pixel per sample or, at a
// display zoom n of 2 to 4, as squares of n x n pixels (the zoom at which the
// named plane is shown), for every plane of the file; the
// best place of each plane is printed, and the exit code is 0 only when the
// named plane is shown there pixel for pixel. With "crossed" the picture is
// the XY section of the orthogonal sections: the pixels of one row and one
// column (the section lines) may differ, and their place is printed as
// "lines at x <column>, y <row>" (1-based samples and lines). With
// "overlaid" the pixels of the overlay's red (255, 0, 0), a colour no plane
// of a green or blue channel has, are the overlay drawn over the plane: they
// do not count as differing and their number is printed as "overlay pixels".
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "main/tests/SavedFrame.h"
#include "platform/testing/PpmPicture.h"

namespace {

using yrel::frames::Stack;

using Picture = yrel::testing::PpmPicture;
using yrel::testing::ReadPpm;

// Plane z as the display shows it.
Picture Shown(const Stack& stack, int z) {
  Picture p;
  p.width = stack.width, p.height = stack.height;
  p.rgb.assign(size_t(p.width) * p.height * 3, 0);
  for (size_t i = 0; i < size_t(p.width) * p.height; ++i)
    for (int k = 0; k < 3; ++k) {
      int sum = 0;
      for (int c = 0; c < stack.channels; ++c)
        sum += stack.Sample(z, c, i) * stack.colours[size_t(c)][size_t(k)] / 255;
      p.rgb[3 * i + size_t(k)] = static_cast<unsigned char>(std::min(sum, 255));
    }
  return p;
}

// Overlay pixels are left out of the comparison (see "overlaid").
bool g_overlaid = false;
bool IsOverlay(const unsigned char* p) { return g_overlaid && p[0] == 255 && p[1] == 0 && p[2] == 0; }

struct Match {
  long differing = std::numeric_limits<long>::max();
  int left = 0, top = 0;
};

// Differing pixels at a place; with crossed, the pixels of the row and the
// column where most differ are not counted.
long Differences(const Picture& grab, const Picture& plane, int left, int top, bool crossed, long enough, int* row,
                 int* column) {
  std::vector<int> rows(size_t(plane.height), 0), columns(size_t(plane.width), 0);
  long differing = 0;
  const int rowsShown = std::min(plane.height, grab.height - top), columnsShown = std::min(plane.width, grab.width - left);
  for (int y = 0; y < rowsShown && differing < enough; ++y)
    for (int x = 0; x < columnsShown; ++x) {
      const unsigned char* shown = &grab.rgb[(size_t(top + y) * grab.width + left + x) * 3];
      const unsigned char* wanted = &plane.rgb[(size_t(y) * plane.width + x) * 3];
      if (std::equal(shown, shown + 3, wanted) || IsOverlay(shown)) continue;
      ++differing, ++rows[size_t(y)], ++columns[size_t(x)];
    }
  if (!crossed || differing >= enough) return differing;
  const int r = int(std::max_element(rows.begin(), rows.end()) - rows.begin());
  const int c = int(std::max_element(columns.begin(), columns.end()) - columns.begin());
  if (row) *row = r;
  if (column) *column = c;
  long off = 0;
  for (int y = 0; y < rowsShown; ++y)
    for (int x = 0; x < columnsShown; ++x) {
      if (y == r || x == c) continue;
      const unsigned char* shown = &grab.rgb[(size_t(top + y) * grab.width + left + x) * 3];
      if (!std::equal(shown, shown + 3, &plane.rgb[(size_t(y) * plane.width + x) * 3]) && !IsOverlay(shown)) ++off;
    }
  return off;
}

}  // namespace

// The picture as a display zoom of n draws it: each pixel a square of n x n.
Picture Zoomed(const Picture& picture, int n) {
  if (n == 1) return picture;
  Picture zoomed;
  zoomed.width = picture.width * n, zoomed.height = picture.height * n;
  zoomed.rgb.resize(size_t(zoomed.width) * size_t(zoomed.height) * 3);
  for (int y = 0; y < zoomed.height; ++y)
    for (int x = 0; x < zoomed.width; ++x)
      for (int c = 0; c < 3; ++c)
        zoomed.rgb[(size_t(y) * size_t(zoomed.width) + size_t(x)) * 3 + size_t(c)] =
            picture.rgb[(size_t(y / n) * size_t(picture.width) + size_t(x / n)) * 3 + size_t(c)];
  return zoomed;
}

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: yrel_stack_view <grab.ppm> <native file> <plane> [crossed|overlaid]\n");
    return 2;
  }
  const bool crossed = argc == 5 && std::string(argv[4]) == "crossed";
  g_overlaid = argc == 5 && std::string(argv[4]) == "overlaid";
  const int wanted = std::atoi(argv[3]) - 1;
  Picture grab;
  Stack stack;
  std::string why;
  if (!ReadPpm(argv[1], grab)) return std::printf("the grab %s is not a colour picture\n", argv[1]), 2;
  if (!yrel::frames::ReadStack(argv[2], stack, why)) return std::printf("%s: %s\n", argv[2], why.c_str()), 2;
  if (wanted < 0 || wanted >= stack.planes) return std::printf("the stack has no plane %s\n", argv[3]), 2;
  int best = -1;
  Match found;
  // Within the quick search the section lines count: at most one row and
  // one column of them.
  int zoom = 1;
  long allowed = crossed ? stack.width + stack.height : 0;
  // cap: only a place with fewer differing pixels counts (the search stops
  // comparing a place once it has that many).
  auto search = [&](const Picture& plane, long cap = std::numeric_limits<long>::max()) {
    Match m;
    m.differing = cap;
    // A window smaller than the picture shows its top-left part (at least
    // seven eighths of each side).
    for (int top = 0; top + plane.height * 7 / 8 <= grab.height && m.differing > allowed; ++top)
      for (int left = 0; left + plane.width * 7 / 8 <= grab.width && m.differing > allowed; ++left)
        if (const long n = Differences(grab, plane, left, top, false, m.differing, nullptr, nullptr); n < m.differing)
          m = Match{n, left, top};
    return m;
  };
  // The named plane's place, when it is shown, is where every plane is
  // compared; else the place of another plane shown; else each plane is
  // searched for on its own. A plane is matched at each zoom with no place
  // compared past the allowed differences.
  const long allowedAtOne = allowed;
  auto match = [&](int z, Match& m, int& n) {
    for (n = 1; n <= 4 && stack.width * n * 7 / 8 <= grab.width && stack.height * n * 7 / 8 <= grab.height; ++n) {
      allowed = crossed ? (stack.width + stack.height) * n : 0;  // section lines as wide as a zoomed sample
      m = search(Zoomed(Shown(stack, z), n), allowed + 1);
      if (m.differing <= allowed) return true;
    }
    allowed = allowedAtOne, n = 1;
    return false;
  };
  Match place;
  bool placed = match(wanted, place, zoom);
  for (int z = 0; z < stack.planes && !placed; ++z)
    if (z != wanted) placed = match(z, place, zoom);
  if (!placed) place = search(Shown(stack, wanted));
  if (zoom > 1) std::printf("display zoom %d\n", zoom);
  if (g_overlaid && placed) {
    long overlay = 0;
    const int w = stack.width * zoom, h = stack.height * zoom;
    for (int y = place.top; y < std::min(grab.height, place.top + h); ++y)
      for (int x = place.left; x < std::min(grab.width, place.left + w); ++x)
        overlay += IsOverlay(&grab.rgb[(size_t(y) * grab.width + x) * 3]);
    std::printf("overlay pixels %ld\n", overlay);
  }
  for (int z = 0; z < stack.planes; ++z) {
    const Picture plane = Zoomed(Shown(stack, z), zoom);
    Match m = placed ? Match{Differences(grab, plane, place.left, place.top, false, std::numeric_limits<long>::max(),
                                         nullptr, nullptr),
                             place.left, place.top}
                     : search(plane);
    int row = -1, column = -1;
    if (crossed) m.differing = Differences(grab, plane, m.left, m.top, true, std::numeric_limits<long>::max(), &row,
                                           &column);
    std::printf("plane %d at %d,%d of the grab: %ld pixels differ", z + 1, m.left, m.top, m.differing);
    if (crossed) std::printf(", lines at x %d, y %d", column / zoom + 1, row / zoom + 1);
    std::printf("\n");
    // Planes alike where they are shown are each the one shown.
    if (m.differing < found.differing || (m.differing == 0 && z == wanted)) found = m, best = z;
  }
  std::printf("shown: plane %d\n", best + 1);
  return best == wanted && found.differing == 0 ? 0 : 1;
}
