// A fill and thin polylines drawn together band by band, byte for byte
// against the opaque ExtTextOut of the fill followed by each polyline drawn
// by PolylineTo with its own pen inside a clipping region of its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/win/gdi/ThinLines.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/gdi/tests/FailingWorkerAllocation.h"
#include "platform/win/gdi/tests/PatternedCanvas.h"

namespace FilledThinLinesTests {
namespace {

using yrel::platform::gdi::testing::PatternedCanvas;

// Rows of 4000 bytes: a band is some 49 rows, so the lines cross several.
constexpr int kWidth = 1000, kHeight = 400;

struct Line {
  std::vector<POINT> points;
  COLORREF colour;
  RECT clip;
};

unsigned Hash(int i) { return static_cast<unsigned>(i) * 2654435761u >> 12; }

// Overlapping graphs in different colours: columns up and down across all
// rows, steep lines beyond the top and bottom, flat and shallow parts, a
// graph beyond the left and right edges, and lines drawn over each other.
std::vector<Line> Lines() {
  std::vector<Line> lines(6);
  for (int x = 5; x < 700; ++x)
    for (int y : {x % 2 ? 2 : 397, 150 + int(Hash(x) % 200), x % 2 ? 397 : 2}) lines[0].points.push_back({x, y});
  lines[0].colour = RGB(200, 10, 10), lines[0].clip = RECT{0, 0, kWidth, kHeight};
  for (int k = 0; k < 300; ++k) lines[1].points.push_back({3 * k + k % 2, k % 2 ? -60 - k : 460 + k});
  lines[1].colour = RGB(10, 200, 10), lines[1].clip = RECT{40, 37, 900, 361};
  for (int x = -80; x < kWidth + 80; x += 7) lines[2].points.push_back({x, 200 + int(150 * std::sin(x * 0.01))});
  lines[2].colour = RGB(10, 10, 200), lines[2].clip = RECT{-20, -10, kWidth + 30, kHeight + 5};
  for (int k = 0; k < 40; ++k) lines[3].points.push_back({k * 25, k % 2 ? 120 : 121}), lines[3].points.push_back({k * 25 + 24, k % 2 ? 120 : 121});
  lines[3].colour = RGB(90, 90, 0), lines[3].clip = RECT{13, 100, 987, 300};
  lines[4] = lines[0];  // the first graph again, one pixel down, in another colour
  for (POINT& p : lines[4].points) ++p.y;
  lines[4].colour = RGB(0, 90, 90), lines[4].clip = RECT{300, 48, 651, 350};
  lines[5].points = {{500, 0}, {500, 399}, {501, 399}, {10, 10}, {990, 390}, {990, 390}};
  lines[5].colour = RGB(1, 2, 3), lines[5].clip = RECT{0, 0, kWidth, kHeight};
  // A shallow line starting in the row right after another's flat run ends.
  lines.push_back(Line{{{100, 333}, {200, 333}}, RGB(70, 0, 0), RECT{0, 0, kWidth, kHeight}});
  lines.push_back(Line{{{200, 333}, {300, 336}, {201, 333}}, RGB(0, 70, 0), RECT{0, 0, kWidth, kHeight}});
  // Many graphs of steep runs over each other, each crossing several bands:
  // enough runs that the bands are written side by side.
  for (int g = 0; g < 24; ++g) {
    Line line{{}, RGB(10 * g, 255 - 10 * g, 3 * g), RECT{g, 20 - g, kWidth - g, kHeight - 2 * g}};
    for (int x = -3; x < kWidth + 3; ++x) {
      line.points.push_back({x, int(Hash(x * 31 + g) % 480) - 40});
      line.points.push_back({x, 200 + int(Hash(x + g * 7) % 150)});
    }
    lines.push_back(line);
  }
  return lines;
}

struct Case {
  const char* name;
  bool topDown;
  RECT fill;
  POINT origin;  // window origin: logical = device + origin
  size_t lines;  // the first this many of Lines()
  bool emptyClip;  // the last line's box empty
};

const Case kCases[] = {
    {"whole surface, top-down", true, {0, 0, kWidth, kHeight}, {0, 0}, 8, false},
    {"whole surface, bottom-up", false, {0, 0, kWidth, kHeight}, {0, 0}, 8, false},
    {"fill beyond the edges", true, {-30, -40, kWidth + 9, kHeight + 70}, {0, 0}, 6, false},
    {"fill inside, odd rows", false, {17, 49, 803, 351}, {0, 0}, 6, false},
    {"empty fill", true, {300, 200, 300, 260}, {0, 0}, 6, false},
    {"no lines", true, {5, 6, 700, 399}, {0, 0}, 0, false},
    {"one line", false, {0, 0, kWidth, kHeight}, {0, 0}, 1, false},
    {"moved window origin", true, {-10, 20, 900, 390}, {7, -11}, 6, false},
    {"a line with an empty box", true, {0, 0, kWidth, kHeight}, {0, 0}, 3, true},
    {"many graphs, top-down", true, {0, 0, kWidth, kHeight}, {0, 0}, 32, false},
    {"many graphs, bottom-up, fill inside", false, {3, 30, 990, 377}, {0, 0}, 32, false},
};

// The plain road: the opaque fill, then each line by PolylineTo with its
// own pen inside a clipping region of its box.
void DrawPlain(HDC dc, const RECT& fill, COLORREF back, const std::vector<Line>& lines) {
  SetBkColor(dc, back);
  ASSERT_TRUE(ExtTextOutA(dc, fill.left, fill.top, ETO_OPAQUE, &fill, "", 0, nullptr));
  for (const Line& line : lines) {
    HPEN pen = CreatePen(PS_SOLID, 1, line.colour);
    HGDIOBJ old = SelectObject(dc, pen);
    POINT corners[2] = {{line.clip.left, line.clip.top}, {line.clip.right, line.clip.bottom}};
    LPtoDP(dc, corners, 2);
    HRGN region = CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    SelectClipRgn(dc, region);
    MoveToEx(dc, line.points[0].x, line.points[0].y, nullptr);
    ASSERT_TRUE(PolylineTo(dc, line.points.data() + 1, DWORD(line.points.size() - 1)));
    SelectClipRgn(dc, nullptr);
    DeleteObject(region);
    DeleteObject(SelectObject(dc, old));
  }
}

std::vector<ThinPolyline> ThinOf(const std::vector<Line>& lines) {
  std::vector<ThinPolyline> thin;
  for (const Line& line : lines) thin.push_back(ThinPolyline{line.points.data(), line.points.size(), line.colour, line.clip});
  return thin;
}

TEST(FilledThinLines, SameBytesAsFillThenPolylines) {
  const std::vector<Line> all = Lines();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<Line> lines(all.begin(), all.begin() + c.lines);
    if (c.emptyClip) lines.back().clip = RECT{200, 200, 200, 300};
    PatternedCanvas plain(kWidth, kHeight, 32, c.topDown), banded(kWidth, kHeight, 32, c.topDown),
        untouched(kWidth, kHeight, 32, c.topDown);
    const COLORREF back = RGB(250, 240, 230);
    for (PatternedCanvas* canvas : {&plain, &banded}) {
      SetWindowOrgEx(canvas->dc(), c.origin.x, c.origin.y, nullptr);
      MoveToEx(canvas->dc(), 3, 4, nullptr);
    }
    DrawPlain(plain.dc(), c.fill, back, lines);
    const std::vector<ThinPolyline> thin = ThinOf(lines);
    ASSERT_TRUE(ThinPolylinesFit(banded.dc()));
    ASSERT_TRUE(FillAndThinPolylines(banded.dc(), c.fill, back, thin.data(), thin.size()));
    POINT at{};
    GetCurrentPositionEx(banded.dc(), &at);
    EXPECT_EQ(at.x, 3);
    EXPECT_EQ(at.y, 4);
    EXPECT_GT(plain.Differing(untouched), c.lines ? 20000 : 1000);
    EXPECT_EQ(banded.Differing(plain), 0);
  }
}

// Lines of many points in all are gathered a range of lines at a time; the
// ranges' boundaries move with the number and size of the lines. Each line
// zigzags across the bands over the others (a later colour must win), and
// ends in a flat tail whose last pixel the next line, in the same colour
// when `shared`, carries on along the same row.
struct SplitCase {
  int lines;
  int pointsEach;  // points of the first line; later ones vary around it when `uneven`
  bool uneven;
  int shared;      // this many consecutive lines share a colour
  bool topDown;
};

const SplitCase kSplitCases[] = {
    {2, 20000, false, 1, true},  {3, 14000, true, 3, false}, {5, 8000, false, 2, true},
    {7, 6000, true, 1, false},   {9, 5000, false, 9, true},  {13, 3100, true, 2, true},
    {20, 2000, false, 1, false}, {33, 1300, true, 3, true},  {61, 700, false, 4, false},
};

std::vector<Line> SplitLines(const SplitCase& c) {
  std::vector<Line> lines;
  POINT at{3, 50};
  for (int i = 0; i < c.lines; ++i) {
    const int g = i / c.shared;
    Line line{{at}, RGB(40 + 13 * g % 200, 200 - 7 * g % 180, 5 * g % 250), RECT{0, 0, kWidth, kHeight}};
    if (i % 5 == 3) line.clip = RECT{7 * i % 300, 11 * i % 90, kWidth - 3 * i % 200, kHeight - 5 * i % 70};
    const int points = c.uneven ? c.pointsEach / 2 + int(Hash(i * 17 + 5) % unsigned(c.pointsEach)) : c.pointsEach;
    for (int k = 1; k + 2 < points; ++k) {
      const int x = int(Hash(i * 7919 + k / 3) % (kWidth + 40)) - 20;
      line.points.push_back({x + k % 3, k % 2 ? int(Hash(k + i) % 60) - 30 : kHeight - 30 + int(Hash(k * 3 + i) % 60)});
    }
    // A flat tail: a shallow step, then along one row.
    const POINT last = line.points.back();
    const int row = 60 + int(Hash(i + 99) % unsigned(kHeight - 120));
    line.points.push_back({std::clamp<int>(last.x, 30, kWidth - 60), row - 1});
    line.points.push_back({line.points.back().x + 25, row});
    at = line.points.back();
    lines.push_back(line);
  }
  return lines;
}

TEST(FilledThinLines, GatheredInRangesSameBytesAsPolylines) {
  for (const SplitCase& c : kSplitCases) {
    SCOPED_TRACE(::testing::Message() << c.lines << " lines of " << c.pointsEach);
    const std::vector<Line> lines = SplitLines(c);
    size_t points = 0;
    for (const Line& line : lines) points += line.points.size();
    ASSERT_GE(points, 39000u);  // many enough to be gathered side by side
    const RECT fill{0, 0, kWidth, kHeight};
    const COLORREF back = RGB(250, 240, 230);
    PatternedCanvas plain(kWidth, kHeight, 32, c.topDown), banded(kWidth, kHeight, 32, c.topDown),
        untouched(kWidth, kHeight, 32, c.topDown);
    DrawPlain(plain.dc(), fill, back, lines);
    const std::vector<ThinPolyline> thin = ThinOf(lines);
    ASSERT_TRUE(FillAndThinPolylines(banded.dc(), fill, back, thin.data(), thin.size()));
    EXPECT_GT(plain.Differing(untouched), 100000);
    EXPECT_EQ(banded.Differing(plain), 0);
    // The order of the lines shows: drawn the other way round, the picture differs.
    if (c.shared < c.lines) {
      PatternedCanvas reversed(kWidth, kHeight, 32, c.topDown);
      DrawPlain(reversed.dc(), fill, back, std::vector<Line>(lines.rbegin(), lines.rend()));
      EXPECT_GT(reversed.Differing(plain), 1000);
    }
  }
}

// Lines gathered and bands written side by side: a helper whose room runs
// out leaves its lines or bands to the calling thread, and the picture is
// the same. Other lines are drawn in between, so that nothing left over
// from an earlier picture can stand in for what was not done again.
TEST(FilledThinLines, WritersOutOfRoomLeaveTheSameBytes) {
  const std::vector<Line> lines = Lines();
  std::vector<Line> moved = lines;
  for (Line& line : moved)
    for (POINT& p : line.points) p.x += 5, p.y += 7;
  const std::vector<ThinPolyline> thin = ThinOf(lines), other = ThinOf(moved);
  const RECT fill{0, 0, kWidth, kHeight};
  const COLORREF back = RGB(250, 240, 230);
  PatternedCanvas whole(kWidth, kHeight, 32, true), short_(kWidth, kHeight, 32, true),
      scratch(kWidth, kHeight, 32, true);
  ASSERT_TRUE(FillAndThinPolylines(whole.dc(), fill, back, thin.data(), thin.size()));
  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(FillAndThinPolylines(scratch.dc(), fill, back, other.data(), other.size()));
    if (round == 0) ASSERT_GT(scratch.Differing(whole), 10000);
    BOOL drawn;
    {
      FailingWorkerAllocation failing;
      drawn = FillAndThinPolylines(short_.dc(), fill, back, thin.data(), thin.size());
    }
    ASSERT_TRUE(drawn);
    ASSERT_EQ(short_.Differing(whole), 0) << "round " << round;
  }
}

// Where the bands cannot draw the same, nothing is drawn and FALSE comes back.
TEST(FilledThinLines, RefusedWhereTheyWouldDrawOtherwise) {
  const std::vector<Line> all = Lines();
  std::vector<ThinPolyline> thin;
  for (const Line& line : all) thin.push_back(ThinPolyline{line.points.data(), line.points.size(), line.colour, line.clip});
  const RECT fill{0, 0, kWidth, kHeight};
  for (int refusal = 0; refusal < 4; ++refusal) {
    SCOPED_TRACE(refusal);
    PatternedCanvas canvas(kWidth, kHeight, refusal == 0 ? 24 : 32), untouched(kWidth, kHeight, refusal == 0 ? 24 : 32);
    HRGN region = CreateRectRgn(10, 10, 500, 300);
    if (refusal == 1) SelectClipRgn(canvas.dc(), region);
    if (refusal == 2) SetROP2(canvas.dc(), R2_XORPEN);
    if (refusal == 3) SetMapMode(canvas.dc(), MM_ANISOTROPIC), SetViewportExtEx(canvas.dc(), 2, 2, nullptr);
    DeleteObject(region);
    EXPECT_FALSE(ThinPolylinesFit(canvas.dc()));
    EXPECT_FALSE(FillAndThinPolylines(canvas.dc(), fill, RGB(1, 2, 3), thin.data(), thin.size()));
    EXPECT_EQ(canvas.Differing(untouched), 0);
  }
}

}  // namespace
}  // namespace FilledThinLinesTests
