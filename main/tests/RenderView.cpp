// yrel_render_view <grab.ppm> <native file> <level> [mirrored]: whether a
// grab of an image window in its 3D mode, rendered straight on from the front
// (or, mirrored, from the back), shows the saved stack's structure where the
// stack has it. The structure is the
// stack's maximum over z of every channel: the pixels whose maximum in some
// channel exceeds <level> (the sample value below which the render's
// transparency ramp lets every voxel through), taken as connected spots.
// The grab's spots are the coloured pixels of its rendering, the box of its
// largest white region (the background and the shadows
// on it are grey), taken the same way. Front on, the picture is the stack's
// x-y plane, enlarged and moved (from the back also mirrored left to right,
// its first sample on the right): the spots must be as many, and one scale
// and one shift (fitted) must carry each spot's centre of the stack onto a
// spot's centre of the grab within two of the picture's samples, each grab
// spot coloured as the channel brightest in its stack spot. Prints the
// spots and the fit; exit code 0 when all hold.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "main/tests/SavedFrame.h"
#include "platform/testing/PpmPicture.h"

namespace {

using yrel::frames::Stack;

using Picture = yrel::testing::PpmPicture;
using yrel::testing::ReadPpm;

struct Spot {
  double x = 0, y = 0;  // the centre of its pixels
  long pixels = 0;
  int colour = -1;  // the strongest component (0 red, 1 green, 2 blue)
};

// The 4-connected spots of a mask of width x height; `strongest` gives the
// dominant component of a pixel, the spot's being that of most of its pixels.
template <typename Strongest>
std::vector<Spot> Spots(const std::vector<char>& mask, int width, int height, Strongest strongest) {
  std::vector<int> label(mask.size(), -1);
  std::vector<Spot> spots;
  std::vector<size_t> todo;
  for (size_t start = 0; start < mask.size(); ++start) {
    if (!mask[start] || label[start] >= 0) continue;
    const int id = int(spots.size());
    Spot spot;
    long votes[3] = {0, 0, 0};
    label[start] = id;
    todo.assign(1, start);
    while (!todo.empty()) {
      const size_t i = todo.back();
      todo.pop_back();
      const int x = int(i % size_t(width)), y = int(i / size_t(width));
      spot.x += x, spot.y += y, ++spot.pixels;
      ++votes[strongest(i)];
      const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= width || ny[k] >= height) continue;
        const size_t j = size_t(ny[k]) * size_t(width) + size_t(nx[k]);
        if (mask[j] && label[j] < 0) label[j] = id, todo.push_back(j);
      }
    }
    spot.x /= double(spot.pixels), spot.y /= double(spot.pixels);
    spot.colour = int(std::max_element(votes, votes + 3) - votes);
    spots.push_back(spot);
  }
  return spots;
}

int Strongest(const int rgb[3]) { return int(std::max_element(rgb, rgb + 3) - rgb); }

}  // namespace

int main(int argc, char** argv) {
  const bool mirrored = argc == 5 && std::string(argv[4]) == "mirrored";
  if (argc != 4 && !mirrored) {
    std::fprintf(stderr, "usage: yrel_render_view <grab.ppm> <native file> <level> [mirrored]\n");
    return 2;
  }
  const int level = std::atoi(argv[3]);
  Picture grab;
  Stack stack;
  std::string why;
  if (!ReadPpm(argv[1], grab)) return std::printf("the grab %s is not a colour picture\n", argv[1]), 2;
  if (!yrel::frames::ReadStack(argv[2], stack, why)) return std::printf("%s: %s\n", argv[2], why.c_str()), 2;

  // The stack's maximum over z, channel by channel.
  const size_t area = size_t(stack.width) * size_t(stack.height);
  std::vector<int> maximum(area * size_t(stack.channels), 0);
  for (int z = 0; z < stack.planes; ++z)
    for (int c = 0; c < stack.channels; ++c)
      for (size_t i = 0; i < area; ++i) maximum[size_t(c) * area + i] = std::max(maximum[size_t(c) * area + i], stack.Sample(z, c, i));
  std::vector<char> structure(area, 0);
  for (size_t i = 0; i < area; ++i)
    for (int c = 0; c < stack.channels; ++c) structure[i] = structure[i] || maximum[size_t(c) * area + i] > level;
  std::vector<Spot> wanted = Spots(structure, stack.width, stack.height, [&](size_t i) {
    int best = 0;
    for (int c = 1; c < stack.channels; ++c)
      if (maximum[size_t(c) * area + i] > maximum[size_t(best) * area + i]) best = c;
    const std::array<int, 3>& colour = stack.colours[size_t(best)];
    const int rgb[3] = {colour[0], colour[1], colour[2]};
    return Strongest(rgb);
  });
  // Seen from the back the stack's x runs from right to left.
  if (mirrored)
    for (Spot& s : wanted) s.x = stack.width - 1 - s.x;

  // The rendering's area: the box of the largest white region (the view's
  // background), so that the pictures on the window's bars do not count.
  const size_t shown = size_t(grab.width) * size_t(grab.height);
  int box[4] = {0, 0, grab.width, grab.height};  // left, top, right, bottom
  {
    std::vector<int> region(shown, -1);
    size_t largest = 0;
    int chosen = -1;
    for (size_t start = 0; start < shown; ++start) {
      auto white = [&](size_t i) { return grab.rgb[3 * i] >= 250 && grab.rgb[3 * i + 1] >= 250 && grab.rgb[3 * i + 2] >= 250; };
      if (region[start] >= 0 || !white(start)) continue;
      std::vector<size_t> todo{start};
      region[start] = int(start);
      size_t count = 0;
      int b[4] = {grab.width, grab.height, 0, 0};
      while (!todo.empty()) {
        const size_t i = todo.back();
        todo.pop_back();
        ++count;
        const int x = int(i % size_t(grab.width)), y = int(i / size_t(grab.width));
        b[0] = std::min(b[0], x), b[1] = std::min(b[1], y), b[2] = std::max(b[2], x + 1), b[3] = std::max(b[3], y + 1);
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next) {
          if (n[0] < 0 || n[1] < 0 || n[0] >= grab.width || n[1] >= grab.height) continue;
          const size_t j = size_t(n[1]) * size_t(grab.width) + size_t(n[0]);
          if (region[j] < 0 && white(j)) region[j] = int(start), todo.push_back(j);
        }
      }
      if (count > largest) largest = count, std::copy(b, b + 4, box), chosen = int(start);
    }
    // Without the region's thin offshoots: the white edges of the buttons on
    // a bar below the rendering touch its background. The box keeps the
    // longest run of rows, and of columns, that are at least half white.
    std::vector<int> rows(size_t(grab.height), 0), columns(size_t(grab.width), 0);
    for (size_t i = 0; i < shown; ++i)
      if (region[i] == chosen) ++rows[i / size_t(grab.width)], ++columns[i % size_t(grab.width)];
    auto longestRun = [](const std::vector<int>& counts, int from, int to, int half, int* first, int* end) {
      for (int i = from, start = from; i <= to; ++i) {
        if (i < to && 2 * counts[size_t(i)] >= half) continue;
        if (i - start > *end - *first) *first = start, *end = i;
        start = i + 1;
      }
    };
    int trimmed[4] = {0, 0, 0, 0};
    longestRun(rows, box[1], box[3], box[2] - box[0], &trimmed[1], &trimmed[3]);
    longestRun(columns, box[0], box[2], box[3] - box[1], &trimmed[0], &trimmed[2]);
    if (trimmed[0] < trimmed[2] && trimmed[1] < trimmed[3]) std::copy(trimmed, trimmed + 4, box);
  }
  // The grab's coloured pixels there: a channel's colour mixed over grey.
  std::vector<char> coloured(shown, 0);
  for (size_t i = 0; i < shown; ++i) {
    const int x = int(i % size_t(grab.width)), y = int(i / size_t(grab.width));
    if (x < box[0] || y < box[1] || x >= box[2] || y >= box[3]) continue;
    const unsigned char* p = &grab.rgb[3 * i];
    coloured[i] = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 48;
  }
  const std::vector<Spot> found = Spots(coloured, grab.width, grab.height, [&](size_t i) {
    const int rgb[3] = {grab.rgb[3 * i], grab.rgb[3 * i + 1], grab.rgb[3 * i + 2]};
    return Strongest(rgb);
  });

  for (const Spot& s : wanted) std::printf("stack spot at %.1f,%.1f (%ld pixels, colour %d)\n", s.x, s.y, s.pixels, s.colour);
  std::printf("the rendering in %d,%d to %d,%d of the grab\n", box[0], box[1], box[2], box[3]);
  for (const Spot& s : found) std::printf("grab spot at %.1f,%.1f (%ld pixels, colour %d)\n", s.x, s.y, s.pixels, s.colour);
  if (wanted.size() < 2) return std::printf("the stack has fewer than two spots above %d\n", level), 2;
  if (found.size() != wanted.size())
    return std::printf("the grab shows %zu spots, the stack has %zu\n", found.size(), wanted.size()), 1;

  // Each stack spot's partner: the grab spots in the same order of rows,
  // then x in a row, as a straight-on picture keeps them; then the
  // least-squares scale and shift of the pairs. A row is the spots within 8
  // pixels below its first (a fixed grid of row bands would split a row whose
  // spots straddle a band's edge).
  auto order = [](std::vector<Spot> spots) {
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.y < b.y; });
    for (size_t first = 0; first < spots.size();) {
      size_t end = first + 1;
      while (end < spots.size() && spots[end].y - spots[first].y < 8) ++end;
      std::sort(spots.begin() + long(first), spots.begin() + long(end),
                [](const Spot& a, const Spot& b) { return a.x < b.x; });
      first = end;
    }
    return spots;
  };
  const std::vector<Spot> from = order(wanted);
  std::vector<Spot> to = order(found);
  const double n = double(from.size());
  double mx = 0, my = 0, gx = 0, gy = 0;
  for (size_t k = 0; k < from.size(); ++k) mx += from[k].x, my += from[k].y, gx += to[k].x, gy += to[k].y;
  mx /= n, my /= n, gx /= n, gy /= n;
  double cross = 0, square = 0;
  for (size_t k = 0; k < from.size(); ++k) {
    cross += (from[k].x - mx) * (to[k].x - gx) + (from[k].y - my) * (to[k].y - gy);
    square += (from[k].x - mx) * (from[k].x - mx) + (from[k].y - my) * (from[k].y - my);
  }
  const double scale = square > 0 ? cross / square : 0;
  // The stack's middle sample (the same one mirrored or not) and the
  // rendering's middle: the view centres the volume, so the two lie within a
  // tenth of the stack's size, which tells a mirrored picture from a shifted
  // one of a symmetric specimen.
  const double centreX = gx + scale * ((stack.width - 1) / 2.0 - mx), centreY = gy + scale * ((stack.height - 1) / 2.0 - my);
  const double middleX = (box[0] + box[2] - 1) / 2.0, middleY = (box[1] + box[3] - 1) / 2.0;
  std::printf("scale %.3f, the stack's centre at %.1f,%.1f of the grab, the rendering's middle at %.1f,%.1f\n", scale,
              centreX, centreY, middleX, middleY);
  if (scale <= 0) return std::printf("the spots are not in the stack's order\n"), 1;
  const double allowed = 2 * std::max(1.0, scale);
  int result = 0;
  if (std::fabs(centreX - middleX) > scale * stack.width / 10 || std::fabs(centreY - middleY) > scale * stack.height / 10) {
    std::printf("the stack's centre lies %.1f,%.1f px off the rendering's middle\n", centreX - middleX, centreY - middleY);
    result = 1;
  }
  for (size_t k = 0; k < from.size(); ++k) {
    const double x = gx + scale * (from[k].x - mx), y = gy + scale * (from[k].y - my);
    const double off = std::hypot(to[k].x - x, to[k].y - y);
    if (off > allowed) {
      std::printf("the stack's spot at %.1f,%.1f belongs at %.1f,%.1f of the grab, the grab's is %.1f px away\n",
                  from[k].x, from[k].y, x, y, off);
      result = 1;
    }
    if (to[k].colour != from[k].colour) {
      std::printf("the grab's spot at %.1f,%.1f has colour %d, the stack's %d\n", to[k].x, to[k].y, to[k].colour,
                  from[k].colour);
      result = 1;
    }
  }
  return result;
}
