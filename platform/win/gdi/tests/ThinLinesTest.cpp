// Solid 1-pixel lines written straight into 32-bit rows, pixel for pixel
// against the collected line pixels set one by one, through Polyline,
// PolylineTo and LineTo, on patterned top-down and bottom-up DIB sections
// under clipping; 24-bit targets and holed clips keep the collected road.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/PixelSurface.h"
#include "platform/win/gdi/ShapeRaster.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/gdi/tests/PatternedCanvas.h"

namespace ThinLinesTests {
namespace {

using yrel::platform::gdi::AppendLinePixels;
using yrel::platform::gdi::CurrentPen;
using yrel::platform::gdi::FindDc;
using yrel::platform::gdi::Painter;

constexpr int kWidth = 64, kHeight = 48;
// The three channels differ, so a road that swapped red and blue would not match the others.
constexpr COLORREF kColor = RGB(0xC3, 0x5A, 0x96);

// Inside lies wholly on the surface, Across reaches over its left and bottom edges, and Holed is
// no rectangle, which makes the direct road refuse it.
enum class Clip { None, Inside, Across, Holed };

// A patterned canvas of the test's size with a solid 1-pixel pen and a clip.
class Canvas : public yrel::platform::gdi::testing::PatternedCanvas {
 public:
  Canvas(int bpp, bool topDown, Clip clip) : PatternedCanvas(kWidth, kHeight, bpp, topDown) {
    pen_ = CreatePen(PS_SOLID, 1, kColor);
    oldPen_ = SelectObject(dc(), pen_);
    HRGN region = nullptr;
    if (clip == Clip::Inside) region = CreateRectRgn(6, 5, 50, 40);
    if (clip == Clip::Across) region = CreateRectRgn(-5, 9, 41, 70);
    // The hole splits rows 14 to 25 into the spans 6 to 17 and 30 to 49. The strip beside the
    // rectangle widens rows 5 to 11 up to column 59 and adds rows 0 to 4 at columns 50 to 59
    // alone.
    if (clip == Clip::Holed) {
      region = CreateRectRgn(6, 5, 50, 40);
      HRGN hole = CreateRectRgn(18, 14, 30, 26), beside = CreateRectRgn(50, 0, 60, 12);
      CombineRgn(region, region, hole, RGN_DIFF);
      CombineRgn(region, region, beside, RGN_OR);
      DeleteObject(hole);
      DeleteObject(beside);
    }
    // The DC clips with its own copy of the region, so the handle can go at once. Without a region
    // the DC stays unclipped.
    if (region) SelectClipRgn(dc(), region), DeleteObject(region);
  }
  ~Canvas() {
    // The pen has to leave the DC before it can be deleted. This body runs before the base class
    // is destroyed, so dc() is still usable.
    SelectObject(dc(), oldPen_);
    DeleteObject(pen_);
  }

 private:
  HPEN pen_;
  HGDIOBJ oldPen_;
};

// A path of lines joined end to end. A line leaves out its last point, which is why a path that
// never leaves its first point draws nothing.
struct Case {
  const char* name;
  std::vector<POINT> points;
  bool draws;  // some pixel of the surface changes without a clip
};

// The ties have slopes of exactly one half or one sixth, so some pixels lie midway between two
// rows or columns: from (10, 10) to (30, 20) the line is at y = 10.5 when x = 11. The whole-range
// paths have differences of up to 4294967294, more than 32 signed bits hold. The column paths turn
// on the missing last point: rows 10, 12, 11, 30 ink 10 to 29, while 10, 30, 10, 10 ink 10 to 30,
// since the way back starts on row 30.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"octant east-south-east", {{32, 24}, {55, 31}}, true},
      {"octant south-south-east", {{32, 24}, {39, 46}}, true},
      {"octant south-south-west", {{32, 24}, {25, 46}}, true},
      {"octant west-south-west", {{32, 24}, {9, 31}}, true},
      {"octant west-north-west", {{32, 24}, {9, 17}}, true},
      {"octant north-north-west", {{32, 24}, {25, 2}}, true},
      {"octant north-north-east", {{32, 24}, {39, 2}}, true},
      {"octant east-north-east", {{32, 24}, {55, 17}}, true},
      {"ties, shallow, right", {{10, 10}, {30, 20}}, true},
      {"ties, shallow, left", {{30, 20}, {10, 10}}, true},
      {"ties, steep, down", {{40, 6}, {46, 42}}, true},
      {"ties, steep, up", {{46, 42}, {40, 6}}, true},
      {"horizontal right", {{3, 12}, {60, 12}}, true},
      {"horizontal left", {{60, 30}, {3, 30}}, true},
      {"vertical down", {{12, 1}, {12, 46}}, true},
      {"vertical up", {{45, 46}, {45, 1}}, true},
      {"diagonal down right", {{2, 2}, {44, 44}}, true},
      {"diagonal up left", {{60, 44}, {16, 0}}, true},
      {"length 0", {{20, 20}, {20, 20}}, false},
      {"length 1 across", {{20, 20}, {21, 20}}, true},
      {"length 1 up", {{20, 20}, {20, 19}}, true},
      {"length 1 diagonal", {{20, 20}, {19, 21}}, true},
      {"length 2", {{20, 20}, {22, 21}}, true},
      {"long, clipped left and right", {{-100000, 20}, {100000, 27}}, true},
      {"long, clipped top and bottom", {{30, -200000}, {37, 200000}}, true},
      {"long, out at the right", {{32, 24}, {1000000, 300000}}, true},
      {"long, out at the left", {{32, 24}, {-1000000, -300011}}, true},
      {"long, out at the bottom", {{32, 24}, {299999, 1000000}}, true},
      {"long, out at the top", {{32, 24}, {-300001, -1000000}}, true},
      {"whole coordinate range", {{-2147483647, 5}, {2147483647, 40}}, true},
      {"whole range, steep", {{7, 2147483647}, {50, -2147483647}}, true},
      {"starts and ends outside", {{-10, -5}, {70, 50}}, true},
      {"starts and ends outside, back", {{70, 10}, {-10, 31}}, true},
      {"wholly outside", {{-30, -30}, {-20, -8}}, false},
      {"reversals", {{5, 20}, {60, 22}, {6, 24}, {58, 15}, {20, 15}, {21, 44}, {21, 2}, {22, 47}}, true},
      {"along the edges", {{0, 0}, {63, 0}, {63, 47}, {0, 47}, {0, 0}}, true},
      {"columns of a thinned graph", {{8, 30}, {8, 10}, {9, 12}, {9, 40}, {10, 39}, {10, 39}, {11, 5}, {12, 47}}, true},
      // Lines in one column in a row, drawn as one run of rows.
      {"a column up, down and back", {{20, 30}, {20, 10}, {20, 40}, {20, 25}}, true},
      {"a column ending below all its points", {{20, 10}, {20, 12}, {20, 11}, {20, 30}}, true},
      {"a column ending above all its points", {{20, 30}, {20, 28}, {20, 29}, {20, 5}}, true},
      {"a column ending on repeats beyond the rest", {{20, 10}, {20, 30}, {20, 30}, {20, 30}}, true},
      {"a column ending on repeats inside", {{20, 10}, {20, 30}, {20, 10}, {20, 10}}, true},
      {"a column starting on repeats", {{15, 20}, {15, 20}, {15, 40}, {15, 10}}, true},
      {"one point repeated", {{20, 20}, {20, 20}, {20, 20}}, false},
      {"repeats, then one step", {{20, 20}, {20, 20}, {20, 21}}, true},
      {"a column across the top and bottom", {{7, -100000}, {7, 3}, {7, 200000}, {7, 44}}, true},
      {"a column beside the clips", {{2, 10}, {2, 40}, {2, 20}, {55, 3}, {55, 30}, {55, 1}}, true},
      {"a column over the whole range", {{30, 2147483647}, {30, -2147483647}, {30, 0}}, true},
      {"columns on the edges", {{0, 47}, {0, 0}, {0, 47}, {63, 0}, {63, 47}, {63, 46}}, true},
      {"columns joined by lines",
       {{8, 30}, {8, 10}, {8, 20}, {9, 12}, {9, 40}, {9, 41}, {10, 39}, {10, 39}, {10, 2}, {11, 5}, {11, 5}, {12, 9}},
       true},
  };
  return cases;
}

// Builds the reference: the pixels of each line in path order, in one list. Writing the bound as i
// + 1 keeps an empty path from wrapping the unsigned size, and a single point yields no line.
std::vector<POINT> Collected(const std::vector<POINT>& points) {
  std::vector<POINT> pixels;
  for (size_t i = 0; i + 1 < points.size(); ++i) AppendLinePixels(points[i], points[i + 1], pixels);
  return pixels;
}

struct Target {
  int bpp;
  bool topDown;
  Clip clip;
};

// The clip is printed as its enum number, so "clip 3" in a failure means Holed.
std::string Describe(const Case& c, const Target& t) {
  return std::string(c.name) + ", " + std::to_string(t.bpp) + " bits" + (t.topDown ? " top-down" : " bottom-up") +
         ", clip " + std::to_string(int(t.clip));
}

// Runs every path over the 16 combinations of depth, row order and clip. The six canvases of a
// round are made with the same arguments, so any difference between them comes from the road that
// drew on them; collected is the one the others are held against.
TEST(ThinLines, SamePixelsAsTheCollectedLinePixels) {
  std::vector<Target> targets;
  for (int bpp : {32, 24})
    for (bool topDown : {true, false})
      for (Clip clip : {Clip::None, Clip::Inside, Clip::Across, Clip::Holed}) targets.push_back({bpp, topDown, clip});
  for (const Target& t : targets)
    for (const Case& c : Cases()) {
      SCOPED_TRACE(Describe(c, t));
      Canvas collected(t.bpp, t.topDown, t.clip), direct(t.bpp, t.topDown, t.clip), polyline(t.bpp, t.topDown, t.clip),
          polylineTo(t.bpp, t.topDown, t.clip), lineTo(t.bpp, t.topDown, t.clip), untouched(t.bpp, t.topDown, t.clip);
      {
        auto dc = FindDc(collected.dc());
        Painter(*dc).PenPixels(Collected(c.points), *CurrentPen(*dc));
      }
      // The straight road is taken exactly where the surface and clip allow it.
      {
        auto dc = FindDc(direct.dc());
        const bool taken = Painter(*dc).ThinLines(c.points.data(), c.points.size(), *CurrentPen(*dc));
        // The answer depends on the target alone, not on the path: even a path that draws nothing,
        // or lies wholly outside, is taken on a 32-bit surface with no clip or a rectangular one.
        EXPECT_EQ(taken, t.bpp == 32 && t.clip != Clip::Holed);
        // A refusal leaves the drawing to the caller, who falls back on the collected pixels; the
        // comparison below then also shows that the refused call left no pixels of its own.
        if (!taken) Painter(*dc).PenPixels(Collected(c.points), *CurrentPen(*dc));
      }
      ASSERT_TRUE(Polyline(polyline.dc(), c.points.data(), int(c.points.size())));
      MoveToEx(polylineTo.dc(), c.points[0].x, c.points[0].y, nullptr);
      // PolylineTo starts at the current position, set by MoveToEx to the first point, so the
      // array passed begins at the second. Every path therefore needs at least two points.
      ASSERT_TRUE(PolylineTo(polylineTo.dc(), c.points.data() + 1, DWORD(c.points.size() - 1)));
      MoveToEx(lineTo.dc(), c.points[0].x, c.points[0].y, nullptr);
      // LineTo moves the current position to its end, which chains the calls into the same path.
      for (size_t i = 1; i < c.points.size(); ++i) ASSERT_TRUE(LineTo(lineTo.dc(), c.points[i].x, c.points[i].y));
      EXPECT_EQ(direct.Differing(collected), 0);
      EXPECT_EQ(polyline.Differing(collected), 0);
      EXPECT_EQ(polylineTo.Differing(collected), 0);
      EXPECT_EQ(lineTo.Differing(collected), 0);
      if (t.clip == Clip::None) {
        // Checked without a clip only, because a clip may hide a whole path: the columns at x = 2
        // and x = 55 both miss Inside, which covers columns 6 to 49.
        EXPECT_EQ(collected.Differing(untouched) > 0, c.draws);
      }
    }
}

// Every pixel a line leaves out or keeps, one line at a time, against the
// collected pixels: lines from one point to every point of a square around
// it, so each slope and tie of a small walk is met in all eight octants.
TEST(ThinLines, EveryShortSlopeInEveryOctant) {
  // The ends reach columns 18 to 42 and rows 10 to 34, all within Inside, so the clip never cuts a
  // pixel here and both rounds compare complete lines. The 625 ends include the start itself, a
  // line of length 0.
  for (Clip clip : {Clip::None, Clip::Inside})
    for (int dx = -12; dx <= 12; ++dx)
      for (int dy = -12; dy <= 12; ++dy) {
        const std::vector<POINT> points = {{30, 22}, {30 + dx, 22 + dy}};
        SCOPED_TRACE("to +(" + std::to_string(dx) + ", " + std::to_string(dy) + "), clip " + std::to_string(int(clip)));
        Canvas collected(32, false, clip), drawn(32, false, clip);
        auto dc = FindDc(collected.dc());
        Painter(*dc).PenPixels(Collected(points), *CurrentPen(*dc));
        ASSERT_TRUE(Polyline(drawn.dc(), points.data(), 2));
        EXPECT_EQ(drawn.Differing(collected), 0);
      }
}

// Polyline and PolylineTo map their points at once: under moved origins
// and a scaled mapping they draw what LineTo draws line by line.
TEST(ThinLines, MappedPathsDrawWhatLinesDraw) {
  // A logical point maps to (point - windowOrg) * viewportExt / windowExt + viewportOrg. The first
  // mapping takes (8, 30) to (8 - 7 - 12, 30 + 3 + 9) = (-11, 42), off the surface; the second
  // takes it to (57.2, 28.2) before rounding, with x mirrored by the negative extent.
  struct Mapping {
    const char* name;
    int mode;
    POINT windowOrg, viewportOrg;
    SIZE windowExt, viewportExt;
  };
  const Mapping mappings[] = {
      {"origins moved", MM_TEXT, {7, -3}, {-12, 9}, {1, 1}, {1, 1}},
      {"scaled and mirrored", MM_ANISOTROPIC, {4, 2}, {60, 3}, {10, 10}, {-7, 9}},
  };
  const std::vector<POINT> points = {{8, 30}, {8, 10}, {8, 20}, {9, 12}, {9, 40}, {30, 41}, {30, 5},
                                     {30, 44}, {52, 20}, {-3, 2}, {-3, 60}, {44, 44}};
  for (const Mapping& m : mappings) {
    SCOPED_TRACE(m.name);
    Canvas lines(32, true, Clip::None), polyline(32, true, Clip::None), polylineTo(32, true, Clip::None),
        untouched(32, true, Clip::None);
    for (Canvas* c : {&lines, &polyline, &polylineTo}) {
      SetMapMode(c->dc(), m.mode);
      // MM_TEXT has fixed extents of one to one, so they are set for the scaled mode alone, and
      // after the mode.
      if (m.mode == MM_ANISOTROPIC) {
        SetWindowExtEx(c->dc(), m.windowExt.cx, m.windowExt.cy, nullptr);
        SetViewportExtEx(c->dc(), m.viewportExt.cx, m.viewportExt.cy, nullptr);
      }
      SetWindowOrgEx(c->dc(), m.windowOrg.x, m.windowOrg.y, nullptr);
      SetViewportOrgEx(c->dc(), m.viewportOrg.x, m.viewportOrg.y, nullptr);
    }
    MoveToEx(lines.dc(), points[0].x, points[0].y, nullptr);
    for (size_t i = 1; i < points.size(); ++i) ASSERT_TRUE(LineTo(lines.dc(), points[i].x, points[i].y));
    ASSERT_TRUE(Polyline(polyline.dc(), points.data(), int(points.size())));
    MoveToEx(polylineTo.dc(), points[0].x, points[0].y, nullptr);
    ASSERT_TRUE(PolylineTo(polylineTo.dc(), points.data() + 1, DWORD(points.size() - 1)));
    // Guards the comparisons below: canvases on which the mapping had moved everything out of
    // sight would agree as well.
    EXPECT_GT(lines.Differing(untouched), 40);
    EXPECT_EQ(polyline.Differing(lines), 0);
    EXPECT_EQ(polylineTo.Differing(lines), 0);
  }
}

// Paths whose columns cross many rows, on a surface tall and wide enough
// that their runs of rows go out a band of rows at a time.
TEST(ThinLines, LongSteepPathsSameAsTheCollectedLinePixels) {
  constexpr int width = 1920, height = 300;
  // Scatters the middle points the same way in every run. The unsigned product wraps at 32 bits
  // and its top 10 bits are kept, giving 0 to 1023; for i = 1 that is 632. The remainder by 100
  // then puts the point on a row from 150 to 249.
  auto hash = [](int i) { return static_cast<int>((static_cast<unsigned>(i) * 2654435761u) >> 22); };
  std::vector<std::pair<const char*, std::vector<POINT>>> paths(4);
  paths[0].first = "columns up and down across all rows";
  // Odd columns run from row 2 to 297 and even ones back, so a column starts on the row where its
  // neighbour ended and the step between them is level.
  for (int x = 10; x < 600; ++x)
    for (int y : {x % 2 ? 2 : 297, 150 + hash(x) % 100, x % 2 ? 297 : 2}) paths[0].second.push_back({x, y});
  paths[1].first = "steep lines beyond the top and bottom";
  // Both ends of each line lie off the surface, at (10, 350), (14, -51), (16, 352) and so on, so
  // every line has to be cut at the top and at the bottom.
  for (int k = 0; k < 400; ++k) paths[1].second.push_back({10 + 3 * k + k % 2, k % 2 ? -50 - k : 350 + k});
  paths[2].first = "a long graph's columns";
  for (int x = 100; x < 1800; ++x) {
    // Here b is the curve's height one column further on. Each column goes one row beyond both a
    // and b before it ends on b, so it turns twice and covers its rows more than once.
    const int a = 150 + static_cast<int>(140 * std::sin(x * 0.05)), b = 150 + static_cast<int>(140 * std::sin(x * 0.05 + 0.05));
    for (int y : {a, std::min(a, b) - 1, std::max(a, b) + 1, b}) paths[2].second.push_back({x, y});
  }
  paths[3].first = "a few short runs among long ones";
  // The rows repeat as 290, 10, 12, so a line of only two rows comes between lines of 280 and 278.
  for (int k = 0; k < 300; ++k) paths[3].second.push_back({20 + 5 * k, k % 3 == 0 ? 290 : k % 3 == 1 ? 10 : 12});
  for (bool topDown : {true, false})
    for (int clip = 0; clip < 2; ++clip)
      for (const auto& [name, points] : paths) {
        SCOPED_TRACE(std::string(name) + (topDown ? ", top-down" : ", bottom-up") + (clip ? ", clipped" : ""));
        yrel::platform::gdi::testing::PatternedCanvas collected(width, height, 32, topDown), drawn(width, height, 32, topDown),
            untouched(width, height, 32, topDown);
        for (auto* canvas : {&collected, &drawn}) {
          HPEN pen = CreatePen(PS_SOLID, 1, kColor);
          DeleteObject(SelectObject(canvas->dc(), pen));
          if (clip) {
            // Rows 37 to 260 cut the long runs at both ends, and columns 100 to 1499 leave out the
            // start of each path.
            HRGN region = CreateRectRgn(100, 37, 1500, 261);
            SelectClipRgn(canvas->dc(), region);
            DeleteObject(region);
          }
        }
        {
          auto dc = FindDc(collected.dc());
          Painter(*dc).PenPixels(Collected(points), *CurrentPen(*dc));
        }
        ASSERT_TRUE(Polyline(drawn.dc(), points.data(), int(points.size())));
        // The reference must have changed a good part of the surface, or the equality below would
        // say little.
        EXPECT_GT(collected.Differing(untouched), 2000);
        EXPECT_EQ(drawn.Differing(collected), 0);
      }
}

}  // namespace
}  // namespace ThinLinesTests
