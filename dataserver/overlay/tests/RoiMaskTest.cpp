// Region masks: every region kind's mask against a reference made here from
// the rules of the masks (the kind's outline drawn into an 8-bit bitmap,
// everything the border reaches outside, the rest inside, the tight box in
// the boundary), bit packing, unions, the cache, areas and the ink-mask
// flood fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "dataserver/overlay/BoundaryFill.h"
#include "dataserver/overlay/OverlayElementFactory.h"
#include "dataserver/overlay/OverlayRectangle.h"
#include "dataserver/overlay/tests/OverlayTestSupport.h"

namespace {

using overlay_test::Overlay;

// The values stand for "no limit" and are compared exactly: Reference looks for the same numbers
// in an element's own rectangle to find the sides that take the boundary's edge instead.
constexpr RECT kOpen{-100000, -100000, 100000, 100000};

struct Mask {
  RECT rect{0, 0, 0, 0};
  std::vector<bool> bits;  // row after row over rect
  bool made = false;
  // Points outside rect read as unset, so masks with different boxes can be compared at the same
  // image position.
  bool At(LONG x, LONG y) const {
    if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom) return false;
    return bits[static_cast<size_t>((y - rect.top) * (rect.right - rect.left) + (x - rect.left))];
  }
  size_t Count() const { return static_cast<size_t>(std::count(bits.begin(), bits.end(), true)); }
  // The boxes must agree as well as the bits, so a mask with the right pixels in a box that is not
  // tight counts as different.
  bool operator==(const Mask& o) const {
    return made == o.made && rect.left == o.rect.left && rect.top == o.rect.top && rect.right == o.rect.right &&
           rect.bottom == o.rect.bottom && bits == o.bits;
  }
};

// Unpacks a mask of rows of (width + 31) / 32 words, least significant bit first.
Mask Unpack(BOOL made, const DWORD* words, const RECT& r) {
  Mask m;
  m.made = made != FALSE;
  m.rect = r;
  const LONG w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0 || !words) return m;
  const LONG stride = (w + 31) / 32;
  for (LONG y = 0; y < h; ++y)
    for (LONG x = 0; x < w; ++x) m.bits.push_back((words[y * stride + x / 32] >> (x % 32)) & 1u);
  return m;
}

// The words come back as a block the caller owns and releases with free. They stay null when no
// mask is made, which both Unpack and free accept.
Mask OverlayMask(const CVectorOverlay& o, int index, const RECT& boundary, double yScale, BOOL outline) {
  DWORD* words = nullptr;
  RECT r{0, 0, 0, 0};
  const BOOL made = o.MakeRoiMask(&words, &r, boundary, index, yScale, outline);
  Mask m = Unpack(made, words, r);
  std::free(words);
  return m;
}

// The reference: the outline in a plain 8-bit top-down bitmap, the outside
// found breadth first from every border pixel, the inside trimmed.
Mask Reference(const COverlayElement& e, const RECT& b, double a, bool outline) {
  Mask m;
  RECT r;
  if (!e.GetMaskRect(&r)) return m;
  m.made = true;
  // Unlimited sides take the boundary's edge as it stands, since the boundary already counts
  // scaled rows; other rows are scaled and cut to whole numbers. The test against the limit must
  // come before scaling, or 100000 at scale 2 would no longer be recognised.
  r.top = r.top == -100000 ? b.top : static_cast<LONG>(r.top * a);
  r.bottom = r.bottom == 100000 ? b.bottom : static_cast<LONG>(r.bottom * a);
  if (r.left == -100000) r.left = b.left;
  if (r.right == 100000) r.right = b.right;
  r.right += 1, r.bottom += 1;
  // Four spare pixels on each side keep the outline off the bitmap's edge where the element is
  // limited. Rounding the width up to a multiple of 4 makes it equal to the row length of an 8-bit
  // DIB, so y * w + x finds a pixel: 11 columns give 22 / 4 * 4 = 20.
  const int w = (r.right - r.left + 8 + 3) / 4 * 4, h = r.bottom - r.top + 8;
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info{};
  // The negative height makes the bitmap top-down, so row 0 comes first in memory.
  info.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
  // With a grey ramp as colour table a pixel's byte is its grey level, so the black pen leaves 0
  // on the background of 255.
  for (int i = 0; i < 256; ++i) info.colours[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
  HDC dc = CreateCompatibleDC(nullptr);
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  auto* p = static_cast<BYTE*>(pixels);
  std::fill(p, p + w * h, 255);
  int sx, sy;
  // The offsets put the corner of r at pixel (4, 4); the lookup in inside adds the same 4 again.
  EXPECT_TRUE(e.RasterOutline(dc, 1.0, a, 4.0 - r.left, 4.0 - r.top, &sx, &sy, RECT{1, 1, w - 1, h - 1}));
  // GDI may hold drawing calls back in a batch. Without the flush the pixels read below could
  // still lack the outline.
  GdiFlush();
  std::vector<char> outside(static_cast<size_t>(w * h), 0);
  std::deque<int> queue;
  // A pixel is marked when it is queued, so it enters the queue once at most. Only the four direct
  // neighbours are visited, so an outline that runs diagonally, corner to corner, still holds the
  // fill back.
  auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const int i = y * w + x;
    if (outside[i] || p[i] == 0) return;
    outside[i] = 1;
    queue.push_back(i);
  };
  // The whole frame is seeded rather than one corner, because an outline that crosses the bitmap,
  // such as a range marker's, can cut the outside into separate parts.
  for (int x = 0; x < w; ++x) visit(x, 0), visit(x, h - 1);
  for (int y = 0; y < h; ++y) visit(0, y), visit(w - 1, y);
  while (!queue.empty()) {
    const int i = queue.front();
    queue.pop_front();
    visit(i % w - 1, i / w), visit(i % w + 1, i / w), visit(i % w, i / w - 1), visit(i % w, i / w + 1);
  }
  // Border pixels are never marked as outside, so the outline variant needs just that test, and
  // the interior variant has to leave out the pixels that are 0.
  auto inside = [&](LONG x, LONG y) {
    const int i = (y - r.top + 4) * w + (x - r.left + 4);
    return outline ? !outside[i] : (!outside[i] && p[i] != 0);
  };
  RECT o{std::max(r.left, b.left), std::max(r.top, b.top), std::min(r.right, b.right), std::min(r.bottom, b.bottom)};
  if (o.left >= o.right || o.top >= o.bottom) o = RECT{0, 0, 0, 0};
  // The box starts inside out, so the first inside pixel sets all four sides. If there is none it
  // stays that way, and the mask keeps its empty rect.
  RECT t{o.right, o.bottom, o.left, o.top};
  for (LONG y = o.top; y < o.bottom; ++y)
    for (LONG x = o.left; x < o.right; ++x)
      if (inside(x, y))
        t.left = std::min(t.left, x), t.top = std::min(t.top, y), t.right = std::max(t.right, x + 1),
        t.bottom = std::max(t.bottom, y + 1);
  if (t.left < t.right && t.top < t.bottom) {
    m.rect = t;
    for (LONG y = t.top; y < t.bottom; ++y)
      for (LONG x = t.left; x < t.right; ++x) m.bits.push_back(inside(x, y));
  }
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back in first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return m;
}

// An element made as the overlay's AddElement makes it.
COverlayElement* Made(int type, const std::vector<OverlayPoint>& knots) {
  COverlayElement* e = CreateOverlayElement(type);
  e->AddKnots(knots.data(), static_cast<int>(knots.size()));
  if (type == kOverlayClosedPolyLine || type == kOverlayClosedBezier) e->AddKnot(&knots[0], nullptr);
  if (!e->IsComplete()) e->AddKnot(&knots.back(), nullptr);
  return e;
}

// The name becomes part of the generated test name, so it must be unique in kRegions and hold only
// letters, digits or underscores.
struct Region {
  const char* name;
  int type;
  std::vector<OverlayPoint> knots;
};

const Region kRegions[] = {
    {"Rectangle", kOverlayRectangle, {{10, 10}, {20, 20}}},
    {"Palette", kOverlayPalette, {{3.5, 4.25}, {40.75, 9.5}}},
    {"Circle", kOverlayCircle, {{50, 50}, {60, 53}}},
    {"ThreePointCircle", kOverlayThreePointCircle, {{0, -10}, {10, 0}, {0, 10}}},
    {"Ellipse", kOverlayEllipse, {{30, 30}, {50, 40}, {25, 35}}},
    {"ClosedPolyline", kOverlayClosedPolyLine, {{0, 0}, {40, 0}, {40, 30}, {20, 10}, {0, 30}}},
    {"SelfCrossingPolyline", kOverlayClosedPolyLine, {{5, 5}, {35, 25}, {35, 5}, {5, 25}}},
    {"ClosedCurve", kOverlayClosedBezier, {{0, 0}, {30, 5}, {25, 30}, {3, 22}}},
    {"HorizontalRange", kOverlayHorizontalRange, {{10, 3}, {25, 3}}},
    {"VerticalRange", kOverlayVerticalRange, {{3, 12}, {3, 17}}},
    {"CrossHair", kOverlayCrossHair, {{20, 20}}},
};

class RegionKindMask : public ::testing::TestWithParam<Region> {};

TEST_P(RegionKindMask, EqualsTheReferenceWithAndWithoutOutlineInEveryBoundaryAndScale) {
  const Region& c = GetParam();
  // In turn: no limit, a box that starts at the origin, one that cuts through many of the regions,
  // and one that reaches into negative coordinates. Their left edges differ, so the left edge
  // alone tells them apart in the trace.
  const RECT boundaries[] = {kOpen, RECT{0, 0, 64, 64}, RECT{15, 8, 33, 22}, RECT{-20, -20, 12, 12}};
  for (double a : {1.0, 2.0}) {
    for (const RECT& b : boundaries) {
      for (BOOL outline : {FALSE, TRUE}) {
        SCOPED_TRACE(std::string(c.name) + " scale " + std::to_string(a) + " boundary " + std::to_string(b.left) +
                     (outline ? " with outline" : " interior"));
        Overlay o;
        COverlayElement* e = Made(c.type, c.knots);
        if (c.type == kOverlayCrossHair) e->SetSpotSize(7);
        // The reference is taken while the element is still the test's own; once attached, it
        // belongs to the overlay and is not freed here.
        const Mask expected = Reference(*e, b, a, outline);
        ASSERT_TRUE(o->AttachElement(e));
        // Set again through the overlay, so that the mask is made with the same size of 7 as the
        // reference.
        if (c.type == kOverlayCrossHair) o->SetElementSpotSize(0, 7);
        const Mask got = OverlayMask(*o, 0, b, a, outline);
        ASSERT_TRUE(expected.made);
        EXPECT_TRUE(got == expected) << "rect " << got.rect.left << "," << got.rect.top << "," << got.rect.right << ","
                                     << got.rect.bottom << " expected " << expected.rect.left << "," << expected.rect.top
                                     << "," << expected.rect.right << "," << expected.rect.bottom;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RegionKindMask, ::testing::ValuesIn(kRegions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoiMasks, ARectangleMasksThePixelsItSpansInsideItsOutline) {
  struct Case {
    RECT boundary;
    double a;
    BOOL outline;
    RECT expected;
    size_t pixels;
  } cases[] = {
      {kOpen, 1.0, FALSE, {10, 10, 20, 20}, 100},        // the pixels the box covers
      {kOpen, 1.0, TRUE, {9, 9, 21, 21}, 144},           // and the outline drawn around them
      {{15, 0, 100, 13}, 1.0, TRUE, {15, 9, 21, 13}, 24},  // cut by the boundary
      {{50, 50, 60, 60}, 1.0, TRUE, {0, 0, 0, 0}, 0},    // wholly outside: success, nothing
      {kOpen, 2.0, FALSE, {10, 20, 20, 40}, 200},        // rows doubled
  };
  // The box spans 10 to 20 with its right and bottom edges left out, 10 * 10 = 100 pixels, and the
  // outline adds one pixel on each side, 12 * 12 = 144. The cut case keeps columns 15 to 20 and
  // rows 9 to 12, 6 * 4 = 24.
  for (const Case& c : cases) {
    Overlay o;
    const OverlayPoint knots[] = {{10, 10}, {20, 20}};
    ASSERT_TRUE(o->AddElement(kOverlayRectangle, 2, knots));
    const Mask m = OverlayMask(*o, 0, c.boundary, c.a, c.outline);
    EXPECT_TRUE(m.made);
    EXPECT_EQ(m.rect.left, c.expected.left);
    EXPECT_EQ(m.rect.top, c.expected.top);
    EXPECT_EQ(m.rect.right, c.expected.right);
    EXPECT_EQ(m.rect.bottom, c.expected.bottom);
    EXPECT_EQ(m.Count(), c.pixels);
  }
}

TEST(RoiMasks, ThirtyThreePixelRowsTakeTwoWords) {
  Overlay o;
  // A width of 33 is the smallest that needs a second word: (33 + 31) / 32 = 2. Comparing that
  // whole word with 1 also checks that its 31 unused bits are zero.
  const OverlayPoint knots[] = {{0, 0}, {33, 1}};
  ASSERT_TRUE(o->AddElement(kOverlayRectangle, 2, knots));
  DWORD* words = nullptr;
  RECT r{};
  ASSERT_TRUE(o->MakeRoiMask(&words, &r, kOpen, 0, 1.0, FALSE));
  ASSERT_EQ(r.right - r.left, 33);
  ASSERT_EQ(r.bottom - r.top, 1);
  EXPECT_EQ(words[0], 0xFFFFFFFFu);
  EXPECT_EQ(words[1], 1u) << "pixel 32 is bit 0 of the second word";
  std::free(words);
}

TEST(RoiMasks, RangeMarkersSpanTheBoundaryAcrossAndOnlyTheirBand) {
  Overlay o;
  const OverlayPoint knots[] = {{10, 3}, {25, 3}};
  ASSERT_TRUE(o->AddElement(kOverlayHorizontalRange, 2, knots));
  const Mask m = OverlayMask(*o, 0, RECT{0, 0, 64, 40}, 1.0, FALSE);
  EXPECT_EQ(m.rect.left, 10);
  EXPECT_EQ(m.rect.right, 25);
  EXPECT_EQ(m.rect.top, 0) << "unbounded across: the boundary's rows";
  EXPECT_EQ(m.rect.bottom, 40);
  EXPECT_EQ(m.Count(), 15u * 40u) << "nothing beside the band";
}

TEST(RoiMasks, TheUnionIsTheOrOfTheEnabledRegionsAndLinesAddNothing) {
  Overlay o;
  const OverlayPoint line[] = {{0, 0}, {100, 100}};
  ASSERT_TRUE(o->AddElement(kOverlayLine, 2, line));
  RECT r{};
  // Index -1 asks for the union of the elements, and a null mask pointer asks for the rectangle
  // alone.
  EXPECT_FALSE(o->MakeRoiMask(nullptr, &r, kOpen, -1, 1.0, TRUE)) << "a line alone has no area";
  const std::vector<std::vector<OverlayPoint>> shapes = {{{0, 0}, {3, 3}}, {{40, 10}, {45, 14}}, {{30, 30}, {40, 33}}};
  for (const auto& s : shapes) ASSERT_TRUE(o->AddElement(kOverlayRectangle, 2, s.data()));
  const OverlayPoint circle[] = {{20, 20}, {26, 20}};
  ASSERT_TRUE(o->AddElement(kOverlayCircle, 2, circle));
  const OverlayPoint far[] = {{500, 500}, {510, 510}};
  ASSERT_TRUE(o->AddElement(kOverlayRectangle, 2, far));
  // Indices follow the order of adding: 0 is the line, 1 to 3 the small rectangles, 4 the circle
  // and 5 the far rectangle. The third small rectangle drops out here, which is why the loop below
  // takes 1, 2, 4 and 5.
  o->SetElementEnabled(3, FALSE);
  const RECT b{0, 0, 64, 64};
  for (BOOL outline : {FALSE, TRUE}) {
    const Mask all = OverlayMask(*o, -1, b, 1.0, outline);
    ASSERT_TRUE(all.made);
    std::vector<Mask> each;
    for (int i : {1, 2, 4, 5}) each.push_back(OverlayMask(*o, i, b, 1.0, outline));
    // The scan goes past the 0 to 64 boundary on every side, so a pixel set outside it would show
    // up too.
    for (LONG y = -5; y < 70; ++y)
      for (LONG x = -5; x < 70; ++x) {
        bool any = false;
        for (const Mask& m : each) any = any || m.At(x, y);
        ASSERT_EQ(all.At(x, y), any) << x << "," << y;
      }
  }
  EXPECT_FALSE(o->MakeRoiMask(nullptr, &r, kOpen, 9, 1.0, TRUE)) << "a bad index";
}

// A rectangle that counts how often it is rasterised.
class CountingRectangle : public COverlayRectangle {
 public:
  BOOL RasterOutline(HDC hdc, double sx, double sy, double ox, double oy, int* x, int* y, const RECT& b) const override {
    // RasterOutline is const, so the counter has to be mutable.
    ++calls;
    return COverlayRectangle::RasterOutline(hdc, sx, sy, ox, oy, x, y, b);
  }
  mutable int calls = 0;
};

TEST(RoiMasks, AskingForTheUnionsRectangleAgainRasterisesNothingUntilAnElementChanges) {
  Overlay o;
  auto* a = new CountingRectangle;
  // The element does not come from the factory, so its type is set by hand. It takes the first two
  // corners, and the second rectangle takes the other two.
  a->SetType(kOverlayRectangle);
  const OverlayPoint corners[] = {{1, 1}, {8, 8}, {20, 20}, {30, 25}};
  a->AddKnots(corners, 2);
  ASSERT_TRUE(o->AttachElement(a));
  ASSERT_TRUE(o->AddElement(kOverlayRectangle, 2, corners + 2));
  RECT r{}, again{};
  ASSERT_TRUE(o->MakeRoiMask(nullptr, &r, kOpen, -1, 1.0, FALSE));
  ASSERT_TRUE(o->MakeRoiMask(nullptr, &again, kOpen, -1, 1.0, FALSE));
  EXPECT_EQ(a->calls, 1) << "the second question is answered from the cache";
  EXPECT_EQ(again.right, r.right);
  ASSERT_TRUE(o->MakeRoiMask(nullptr, &again, kOpen, -1, 2.0, FALSE));
  EXPECT_EQ(a->calls, 2) << "another row scale is another question";
  const OverlayPoint more[] = {{40, 40}, {41, 41}};
  ASSERT_TRUE(o->AddElement(kOverlayRectangle, 2, more));
  ASSERT_TRUE(o->MakeRoiMask(nullptr, &again, kOpen, -1, 2.0, FALSE));
  EXPECT_EQ(a->calls, 3) << "a new element rasterises again";
  ASSERT_TRUE(o->MakeRoiMask(nullptr, &again, kOpen, -1, 2.0, FALSE));
  // The call just before is a repeat that must come from the cache: the count was 3, and only the
  // call after the move brings it to 4.
  o->MoveElement(0, 1, 1);
  ASSERT_TRUE(o->MakeRoiMask(nullptr, &again, kOpen, -1, 2.0, FALSE));
  EXPECT_EQ(a->calls, 4) << "and so does a moved one";
  DWORD* words = nullptr;
  // The question is the same as the last one, but a mask pointer is passed, and the cache answers
  // for the rectangle alone.
  ASSERT_TRUE(o->MakeRoiMask(&words, &again, kOpen, -1, 2.0, FALSE));
  std::free(words);
  EXPECT_EQ(a->calls, 5) << "a mask is always made";
}

TEST(RoiMasks, NothingEnabledOrNothingAtAllFails) {
  Overlay o;
  RECT r{};
  EXPECT_FALSE(o->MakeRoiMask(nullptr, &r, kOpen, -1, 1.0, TRUE));
  const OverlayPoint a[] = {{0, 0}, {3, 3}};
  ASSERT_TRUE(o->AddElement(kOverlayRectangle, 2, a));
  o->SetElementEnabled(0, FALSE);
  EXPECT_FALSE(o->MakeRoiMask(nullptr, &r, kOpen, -1, 1.0, TRUE));
  EXPECT_FALSE(o->IsElementEnabled(-1));
}

TEST(RoiMasks, FarOrBrokenRegionsAnswerAtOnce) {
  {
    Overlay o;
    // These coordinates do not fit a 32-bit LONG, so they have to be refused before they are
    // turned into pixel positions.
    const OverlayPoint huge[] = {{-1e15, -1e15}, {1e15, 1e15}};
    ASSERT_TRUE(o->AddElement(kOverlayRectangle, 2, huge));
    DWORD* mask = nullptr;
    RECT r{};
    EXPECT_FALSE(o->MakeRoiMask(&mask, &r, RECT{0, 0, 512, 512}, 0, 1.0, TRUE)) << "larger than any image";
    EXPECT_EQ(mask, nullptr);
  }
  // NaN compares false with every limit while infinity compares normally, so a range check can
  // catch one and miss the other; both are tried.
  for (double bad : {std::nan(""), HUGE_VAL}) {
    Overlay o;
    const OverlayPoint broken[] = {{10, 10}, {bad, 20}, {10, 30}};
    ASSERT_TRUE(o->AddElement(kOverlayClosedPolyLine, 3, broken));
    DWORD* mask = nullptr;
    RECT r{};
    EXPECT_FALSE(o->MakeRoiMask(&mask, &r, RECT{0, 0, 512, 512}, 0, 1.0, TRUE)) << bad;
    EXPECT_EQ(mask, nullptr);
  }
}

TEST(RoiAreas, AreasByRasteringCountTheInteriorAndHalfTheOutline) {
  struct Case {
    int type;
    std::vector<OverlayPoint> knots;
    double area, tolerance;
  } cases[] = {
      {kOverlayClosedPolyLine, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 101, 0},   // 81 inside, 40 on the outline
      {kOverlayClosedPolyLine, {{0, 0}, {200, 0}, {200, 200}, {0, 200}}, 40000, 800},  // measured on a reduced bitmap
      {kOverlayRectangle, {{0, 0}, {20, 10}}, 200 + 32, 0},
      {kOverlayCircle, {{0, 0}, {30, 0}}, 3.14159265 * 900, 120},
  };
  // For the 10 x 10 polyline the outline runs through the knots: 81 + 40 / 2 = 101. The
  // rectangle's outline lies around its 200 pixels and has 22 * 12 - 200 = 64, half of which is
  // 32. These two must match exactly.
  for (const Case& c : cases) {
    std::unique_ptr<COverlayElement> e(Made(c.type, c.knots));
    double area = 0;
    ASSERT_TRUE(e->ComputeAreaByRaster(&area)) << c.type;
    EXPECT_NEAR(area, c.area, c.tolerance) << c.type;
  }
  std::unique_ptr<COverlayElement> line(Made(kOverlayLine, {{0, 0}, {5, 5}}));
  double area = 0;
  EXPECT_FALSE(line->ComputeAreaByRaster(&area)) << "a line has no area";
}

TEST(BoundaryFills, FillSpanByRunsUpToTheBoundaryColour) {
  // A 12 x 8 bitmap bordered with 0, two rooms joined by a door.
  std::vector<BYTE> p(12 * 8, 9);
  auto at = [&](int x, int y) -> BYTE& { return p[static_cast<size_t>(y * 12 + x)]; };
  for (int x = 0; x < 12; ++x) at(x, 0) = at(x, 7) = 0;
  for (int y = 0; y < 8; ++y) at(0, y) = at(11, y) = at(6, y) = 0;
  at(6, 3) = 9;  // the door
  size_t peak = 0;
  ASSERT_TRUE(BoundaryFill(p.data(), 12, 8, 2, 2, 5, 0, &peak));
  // The start at (2, 2) is in the left room, so a 5 in columns 7 to 10 shows that the fill went
  // through the door. Column 6 keeps its 0 except in row 3.
  for (int y = 1; y < 7; ++y)
    for (int x = 1; x < 11; ++x) EXPECT_EQ(at(x, y), x == 6 && y != 3 ? 0 : 5) << x << "," << y;
  EXPECT_LE(peak, 8u) << "runs wait on the stack, not pixels";
  ASSERT_TRUE(BoundaryFill(p.data(), 12, 8, 0, 0, 7, 0));
  EXPECT_EQ(at(0, 0), 0) << "a start on the boundary paints nothing";
}

TEST(InkMasks, AFloodFillSetsTheRegionTheOutlinesEncloseAndAClickInItClearsIt) {
  Overlay o;
  const OverlayPoint box[] = {{10, 10}, {30, 20}};
  ASSERT_TRUE(o->AddElement(kOverlayRectangle, 2, box));
  // The row length differs from the width, so a fill that stepped by 50 instead of 52 would set
  // the wrong pixels.
  constexpr int w = 50, h = 40, stride = 52;
  std::vector<BYTE> mask(static_cast<size_t>(stride * h), 0);
  mask[static_cast<size_t>(2 * stride + 2)] = 255;  // a set pixel outside the box stays
  ASSERT_TRUE(o->FloodFillMask(mask.data(), w, h, stride, 1.0, 255, 0, POINT{20, 15}));
  auto at = [&](int x, int y) { return mask[static_cast<size_t>(y * stride + x)]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Both ends count here, 21 * 11 = 231 pixels.
      const bool inBox = x >= 10 && x <= 30 && y >= 10 && y <= 20;  // interior and the outline round it
      const bool set = inBox || (x == 2 && y == 2);
      ASSERT_EQ(at(x, y), set ? 255 : 0) << x << "," << y;
    }
  EXPECT_EQ(o->ReadFlag(kOverlayFlagSelectRequest, TRUE), 1);
  EXPECT_EQ(o->ReadFlag(kOverlayFlagChanged, TRUE), 1);
  // The same click now lands on a set pixel, which turns the fill into a clear of the same region.
  ASSERT_TRUE(o->FloodFillMask(mask.data(), w, h, stride, 1.0, 255, 0, POINT{20, 15}));
  for (int y = 10; y <= 20; ++y)
    for (int x = 10; x <= 30; ++x) ASSERT_EQ(at(x, y), 0) << "cleared at " << x << "," << y;
  EXPECT_EQ(at(2, 2), 255);
  EXPECT_FALSE(o->FloodFillMask(nullptr, w, h, stride, 1.0, 255, 0, POINT{20, 15}));
}

}  // namespace
