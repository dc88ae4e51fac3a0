// Index maps, the nearest-neighbour stretch with its pixel grid and the
// label-plane reduction against direct computations, and the label overlay
// drawn through the engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "dataserver/display/DisplayBitmap.h"
#include "dataserver/display/RowBuffer.h"
#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"
#include "dataserver/foundation/testing/ReportingFixture.h"

using namespace enginetest;

namespace {

// Compares the stretch and zoom kernels with answers worked out pixel by pixel in the tests.
// FixedPoint is the shared reference: the index tables, the stretch and the label reduction are
// checked against it, clamped to the last valid index. Buffers are filled from fixed random seeds,
// so a failure repeats. The last two tests go through the installed engine instead, drawing label
// planes into a blackened composition and reading its pixels back, and they put the previous
// engine back at the end. After each test the fixture checks that the thread's scratch pool has no
// busy slot.
class BytemapZoomTest : public ReportingTest {
 protected:
  // Checked before the base fixture closes down, so a slot still held is reported by the test
  // whose calls took it, refused calls included.
  void TearDown() override {
    EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0) << "every pool slot free";
    ReportingTest::TearDown();
  }
};

// The composition the label pass draws into, black, as large as the view.
bool PrepareBlack(CDisplayBitmap& composition, int width, int height) {
  BOOL recreated = FALSE;
  // Leaves before touching the bits; callers wrap the result in ASSERT_TRUE, so they read no pixel
  // of a bitmap that was not prepared.
  if (composition.PrepareExact(nullptr, 0, 0, width, height, width, height, &recreated) != 1) return false;
  std::memset(composition.GetBits(), 0, static_cast<size_t>(composition.GetStride()) * height);
  return true;
}

// Pixels lie in memory as blue, green, red, so the bytes are turned round for RGB. Taking the
// pixel size from the bitmap lets this work for 3 and 4 bytes; x and y must lie inside the
// composition.
COLORREF PixelAt(const CDisplayBitmap& composition, int x, int y) {
  const BYTE* px =
      composition.GetBits() + static_cast<size_t>(y) * composition.GetStride() + x * composition.GetBytesPerPixel();
  return RGB(px[2], px[1], px[0]);
}

// The exact source index of target index i: floor(i * S / T) in whole numbers
// differs from the fixed-point map only where the step is rounded down.
long long FixedPoint(int S, int T, long long i) {
  // The step is S / T with 32 fraction bits, rounded down; T must not be 0. With S = 1 and T = 3
  // it is 1431655765, so index 3 gives 4294967295 >> 32 = 0, where exact division gives 1.
  const unsigned long long step = (static_cast<unsigned long long>(S) << 32) / T;
  // The product is formed in 128 bits so that a large index cannot overflow before the shift.
  return static_cast<long long>((static_cast<unsigned __int128>(i) * step) >> 32);
}

TEST_F(BytemapZoomTest, IndexMapsAgreeWithTheirFixedPointDefinition) {
  // The arguments are target size, source size, index: 1 * 10 / 3 = 3.33 gives 3, and index 2
  // gives 6.
  EXPECT_EQ(MapTargetToSource(3, 10, 1), 3);
  EXPECT_EQ(MapTargetToSource(3, 10, 2), 6);
  int* table = BuildSourceIndexTable(4, 8);
  ASSERT_NE(table, nullptr);
  // The table has one entry more than the target: index 8 would map to 4 * 8 / 8 = 4, which is
  // clamped to the last source index 3.
  EXPECT_EQ(std::vector<int>(table, table + 9), (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 3}));
  std::free(table);
  // The inverse map returns the first target index whose source is at least the given one. For 4
  // to 8, indices 2 and 3 show source 1 and index 4 is the first to show 2.
  EXPECT_EQ(FindFirstTargetIndex(4, 8, 2), 4);
  // Out-of-range requests have set answers: a negative source index gives -1, an empty source
  // gives 0, and so does mapping into a source of size 0.
  EXPECT_EQ(FindFirstTargetIndex(4, 8, -1), -1);
  EXPECT_EQ(FindFirstTargetIndex(0, 8, 2), 0);
  EXPECT_EQ(MapTargetToSource(8, 0, 2), 0);
  std::mt19937 rng(5);
  for (int k = 0; k < 200; ++k) {
    const int S = 1 + rng() % 700, T = 1 + rng() % 900;
    int* t = BuildSourceIndexTable(S, T);
    ASSERT_NE(t, nullptr);
    // Runs to T inclusive to cover the extra entry at the end of the table.
    for (int i = 0; i <= T; ++i) {
      const long long want = std::min<long long>(FixedPoint(S, T, i), S - 1);
      ASSERT_EQ(t[i], want) << S << "->" << T << " at " << i;
      // The sizes come in the opposite order here: target first, while the table builder takes the
      // source first.
      ASSERT_EQ(MapTargetToSource(T, S, i), want);
    }
    // Goes two indices past the last source pixel; no target reaches those, so the search stops at
    // T and the function must return T.
    for (int s = 0; s < S + 2; ++s) {
      int first = 0;
      while (first < T && FixedPoint(S, T, first) < s) ++first;
      ASSERT_EQ(FindFirstTargetIndex(S, T, s), first) << S << "->" << T << " source " << s;
    }
    std::free(t);
  }
}

struct Picture {
  // Three bytes of padding follow each row and are random like the pixels, so a kernel that
  // assumes packed rows reads or writes wrong bytes.
  Picture(int w, int h, int bpp, unsigned seed) : width(w), height(h), pixel(bpp), stride(w * bpp + 3) {
    std::mt19937 rng(seed);
    bits.resize(static_cast<size_t>(stride) * h);
    for (auto& b : bits) b = static_cast<BYTE>(rng());
  }
  // Coordinates are relative to the stored part, not to the full image.
  const BYTE* At(int x, int y) const { return bits.data() + static_cast<size_t>(y) * stride + x * pixel; }
  int width, height, pixel, stride;
  std::vector<BYTE> bits;
};

TEST_F(BytemapZoomTest, StretchesPickTheNearestSourcePixelAndDrawTheGridAboveZoomFifteen) {
  struct Case {
    const char* what;
    // The scale comes from these full sizes, not from the parts. In "3 to 4 parts" it is 12 / 36,
    // so zoomed column 7 shows source column 2, which is column 0 of the supplied part.
    int fullWidth, fullHeight, zoomedWidth, zoomedHeight;
    int sourcePixel, targetPixel;
    RECT sourcePart;  // in the full image
    RECT targetPart;  // in the zoomed picture
    // The clip is in zoomed-picture coordinates and may reach past the target part, as in the last
    // case; drawing must then end at the part.
    RECT clip;
    // What the case expects; it is not passed to the stretch, which has to decide from the sizes
    // alone.
    bool grid;
  } cases[] = {
      {"enlarged 2.5", 12, 10, 30, 25, 4, 4, {0, 0, 12, 10}, {0, 0, 30, 25}, {0, 0, 30, 25}, false},
      {"same size 3 to 3", 12, 10, 12, 10, 3, 3, {0, 0, 12, 10}, {0, 0, 12, 10}, {0, 0, 12, 10}, false},
      {"3 to 4 parts", 12, 10, 36, 20, 3, 4, {2, 1, 11, 9}, {5, 3, 30, 17}, {7, 0, 28, 15}, false},
      {"4 to 3 reduced", 12, 10, 5, 4, 4, 3, {0, 0, 12, 10}, {0, 0, 5, 4}, {0, 0, 5, 4}, false},
      {"zoom 16", 5, 4, 80, 64, 4, 4, {0, 0, 5, 4}, {0, 0, 80, 64}, {0, 0, 80, 64}, true},
      {"zoom 15", 5, 4, 75, 60, 4, 4, {0, 0, 5, 4}, {0, 0, 75, 60}, {0, 0, 75, 60}, false},
      {"zoom 17 part", 6, 5, 102, 85, 3, 4, {1, 1, 6, 5}, {20, 17, 90, 70}, {0, 30, 200, 200}, true},
  };
  for (const Case& k : cases) {
    const int sw = k.sourcePart.right - k.sourcePart.left, sh = k.sourcePart.bottom - k.sourcePart.top;
    const int tw = k.targetPart.right - k.targetPart.left, th = k.targetPart.bottom - k.targetPart.top;
    Picture source(sw, sh, k.sourcePixel, 9);
    Picture target(tw, th, k.targetPixel, 10);
    // Kept to prove that pixels outside the drawn area and the row padding are left as they were.
    const std::vector<BYTE> before = target.bits;
    BytemapStretch a;
    // The pointer addresses the first pixel of the target part, while targetX and targetY say
    // where that pixel sits in the zoomed picture. The source fields work the same way.
    a.target = target.bits.data();
    a.zoomedWidth = k.zoomedWidth, a.zoomedHeight = k.zoomedHeight;
    a.targetX = k.targetPart.left, a.targetY = k.targetPart.top, a.targetWidth = tw, a.targetHeight = th;
    a.targetStride = target.stride, a.targetPixel = k.targetPixel;
    a.source = source.bits.data();
    a.fullWidth = k.fullWidth, a.fullHeight = k.fullHeight;
    a.sourceX = k.sourcePart.left, a.sourceY = k.sourcePart.top, a.sourceWidth = sw, a.sourceHeight = sh;
    a.sourceStride = source.stride, a.sourcePixel = k.sourcePixel;
    a.clip = k.clip;
    ASSERT_EQ(StretchBytemap(a, FALSE), 1) << k.what;
    int gridPixels = 0;
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) {
        const int zx = x + k.targetPart.left, zy = y + k.targetPart.top;
        const int fx = static_cast<int>(std::min<long long>(FixedPoint(k.fullWidth, k.zoomedWidth, zx), k.fullWidth - 1));
        const int fy = static_cast<int>(std::min<long long>(FixedPoint(k.fullHeight, k.zoomedHeight, zy), k.fullHeight - 1));
        // A pixel is drawn if it lies in the clip and its source pixel is in the supplied part;
        // otherwise its old bytes must remain.
        const bool drawn = zx >= k.clip.left && zx < k.clip.right && zy >= k.clip.top && zy < k.clip.bottom &&
                           fx >= k.sourcePart.left && fx < k.sourcePart.right && fy >= k.sourcePart.top &&
                           fy < k.sourcePart.bottom;
        const BYTE* got = target.bits.data() + static_cast<size_t>(y) * target.stride + x * k.targetPixel;
        const BYTE* old = before.data() + static_cast<size_t>(y) * target.stride + x * k.targetPixel;
        // Three colour bytes are compared; a fourth byte in the target is not checked.
        for (int b = 0; b < 3; ++b) {
          if (!drawn) {
            ASSERT_EQ(got[b], old[b]) << k.what << " untouched at " << x << "," << y;
            continue;
          }
          // Clamped like the map itself, so the index past the end repeats the last source pixel
          // and the picture's far right and bottom edges get no grid line.
          const auto next = [&](int S, int T, int i) { return std::min<long long>(FixedPoint(S, T, i), S - 1); };
          // Grid pixels are the last row and column of each enlarged source pixel. At zoom 16,
          // column 15 still shows source 0 while column 16 shows source 1, so column 15 is a grid
          // column.
          const bool grid = k.grid && (next(k.fullHeight, k.zoomedHeight, zy + 1) != fy ||
                                       next(k.fullWidth, k.zoomedWidth, zx + 1) != fx);
          const BYTE want = source.At(fx - k.sourcePart.left, fy - k.sourcePart.top)[b];
          // The grid inverts the colour it covers, so 0x20 is drawn as 0xDF. The cast is needed
          // because ~ widens the byte to int.
          ASSERT_EQ(got[b], grid ? static_cast<BYTE>(~want) : want) << k.what << " at " << x << "," << y;
          gridPixels += grid && b == 0;
        }
      }
    // Keeps the grid cases from passing without having met a single grid pixel.
    if (k.grid) EXPECT_GT(gridPixels, 0) << k.what;
    // Whatever lies beyond each row's pixels stays.
    for (int y = 0; y < th; ++y)
      for (int b = tw * k.targetPixel; b < target.stride; ++b)
        ASSERT_EQ(target.bits[y * target.stride + b], before[y * target.stride + b]) << k.what;
  }
  BytemapStretch bad;
  std::vector<BYTE> bits(64);
  bad.target = bits.data(), bad.source = bits.data();
  bad.zoomedWidth = bad.zoomedHeight = bad.fullWidth = bad.fullHeight = 4;
  bad.targetWidth = bad.targetHeight = bad.sourceWidth = bad.sourceHeight = 4;
  // All sizes are plausible except the target stride of 15; the stretch must refuse with 0 and one
  // message.
  bad.targetStride = 15, bad.sourceStride = 16;
  EXPECT_EQ(StretchBytemap(bad, FALSE), 0);
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Invalid parameter for bytemap stretching.");
}

// Each target pixel must hold the OR of all source pixels that map to it, so a thin label cannot
// vanish as it could with nearest-neighbour picking.
TEST_F(BytemapZoomTest, ReducedLabelPlanesKeepATraceOfEveryLabelPixel) {
  struct Case {
    int sw, sh, tw, th;
  } cases[] = {{40, 30, 7, 5}, {33, 17, 32, 16}, {9, 9, 1, 1}, {100, 3, 13, 2}};
  for (const Case& k : cases) {
    CRowBuffer source, target;
    ASSERT_EQ(source.Resize(k.sw, k.sh, 1, TRUE), 1);
    ASSERT_EQ(target.Resize(k.tw, k.th, 1, TRUE), 1);
    std::mt19937 rng(k.sw);
    // About one pixel in 23 carries a label, and labels have the top bit set.
    for (int y = 0; y < k.sh; ++y)
      for (int x = 0; x < k.sw; ++x) source.GetRow(y)[x] = rng() % 23 == 0 ? static_cast<BYTE>(128 + rng() % 128) : 0;
    // 0x33 has the top bit clear, so it can equal neither an empty pixel nor an OR of labels: a
    // target pixel that is never written shows up.
    for (int y = 0; y < k.th; ++y) std::memset(target.GetRow(y), 0x33, k.tw);
    ASSERT_EQ(ShrinkLabelPlane(source.GetRowTable(), k.sw, k.sh, target.GetRowTable(), k.tw, k.th, FALSE), 1);
    std::vector<std::vector<int>> want(k.th, std::vector<int>(k.tw, 0));
    for (int y = 0; y < k.sh; ++y)
      for (int x = 0; x < k.sw; ++x) {
        // Rows are mapped counting from the bottom. With 30 rows reduced to 5, source row 29 has
        // index 0 and lands in target row 4; row 0 has index 29, maps to 4 and lands in row 0.
        const int ty = k.th - 1 - static_cast<int>(std::min<long long>(FixedPoint(k.th, k.sh, k.sh - 1 - y), k.th - 1));
        // Columns are mapped from x + 1. With 40 reduced to 7, column 5 goes to 6 * 7 / 40 = 1.05,
        // so target column 1, where x itself would give 0.
        const int tx = static_cast<int>(std::min<long long>(FixedPoint(k.tw, k.sw, x + 1), k.tw - 1));
        // Labels sharing a target pixel merge bit by bit: 129 and 130 give 131.
        want[ty][tx] |= source.GetRow(y)[x];
      }
    for (int y = 0; y < k.th; ++y)
      for (int x = 0; x < k.tw; ++x) ASSERT_EQ(target.GetRow(y)[x], want[y][x]) << k.sw << " at " << x << "," << y;
  }
  // A target as wide as the source is left alone.
  CRowBuffer source, target;
  source.Resize(8, 8, 1, TRUE);
  target.Resize(8, 4, 1, TRUE);
  source.GetRow(0)[0] = 200;
  target.GetRow(0)[0] = 7;
  // Leaving the target alone still counts as success, although the heights differ.
  ASSERT_EQ(ShrinkLabelPlane(source.GetRowTable(), 8, 8, target.GetRowTable(), 8, 4, FALSE), 1);
  EXPECT_EQ(target.GetRow(0)[0], 7);
}

TEST_F(BytemapZoomTest, TheLabelPassDrawsThinLabelsReducedIntoTheView) {
  IDisplayRenderingEngine* previous = InstallDisplayEngine();
  TestStore s(1, 1, 1, 16, 16, kImageType8Bit, kStorageMemory, 260);
  CDisplayParameters p;
  p.m_displayMode = 0x150;
  p.m_reserved1 = 1;  // ShowLabels
  // With two table entries, label 129 takes colour 129 mod 2 = 1.
  p.m_table[1] = RGB(10, 200, 30);
  p.m_tableCount = 2;
  CRowBuffer labels, scratch;
  ASSERT_EQ(labels.Resize(16, 16, 1, TRUE), 1);
  // Picking every fourth column from 0 would give 0, 4, 8 and 12 and miss column 5, so this label
  // appears only if the reduction keeps it.
  for (int y = 0; y < 16; ++y) labels.GetRow(y)[5] = 129;  // one column wide
  CDisplayBitmap composition;
  ASSERT_TRUE(PrepareBlack(composition, 12, 8));
  // The view's corner lies 3 pixels right of and 2 below the composition's.
  ASSERT_EQ(GetDisplayRenderingEngine()->RenderOverlayPass(&composition, 3, 2, RECT{0, 0, 4, 4}, &labels, &scratch,
                                                           &p, s.store(), FALSE),
            1);
  // The scratch buffer has taken the view's width, which shows that the labels were reduced into
  // it.
  ASSERT_EQ(scratch.GetColumns(), 4);
  int coloured = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) {
      const COLORREF shown = PixelAt(composition, x, y);
      const bool label = shown == RGB(10, 200, 30);
      // Labels are drawn in their plain table colour, with no blending at their edges.
      EXPECT_TRUE(label || shown == RGB(0, 0, 0)) << x << "," << y;
      if (label) {
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 7);
        EXPECT_GE(y, 2);
        EXPECT_LT(y, 6);
        ++coloured;
      }
    }
  EXPECT_EQ(coloured, 4) << "one reduced column in every row of the view";
  // A view as large as the section draws nothing.
  std::memset(composition.GetBits(), 0, static_cast<size_t>(composition.GetStride()) * 4);
  // Success is still 1 when nothing is drawn. Looking at row 0 is enough, since the label column
  // crosses each section row.
  ASSERT_EQ(GetDisplayRenderingEngine()->RenderOverlayPass(&composition, 0, 0, RECT{0, 0, 16, 16}, &labels, &scratch, &p,
                                                           s.store(), FALSE),
            1);
  for (int x = 0; x < 12 * composition.GetBytesPerPixel(); ++x) EXPECT_EQ(composition.GetBits()[x], 0);
  SetDisplayRenderingEngine(previous);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

// The reduced labels land where the reduced picture shows their pixels: the
// picture puts section column x at W - 1 - x when X is reversed and line y at
// H - 1 - y when Y is not, and the view shows picture pixel (px, py) at
// (px * 4 / 16, py * 4 / 16).
TEST_F(BytemapZoomTest, ReducedLabelsFollowTheMirrorAndRowOrderOfThePicture) {
  IDisplayRenderingEngine* previous = InstallDisplayEngine();
  TestStore s(1, 1, 1, 16, 16, kImageType8Bit, kStorageMemory, 261);
  // The two labels differ in both column and row, so a wrong mirror on either axis moves them to
  // other pixels.
  struct Label {
    int x, y;
    BYTE value;
    COLORREF colour;
  } const labels[] = {{2, 1, 129, RGB(10, 200, 30)}, {9, 6, 130, RGB(220, 40, 90)}};
  for (int reverseX = 0; reverseX < 2; ++reverseX)
    for (int reverseY = 0; reverseY < 2; ++reverseY) {
      CDisplayParameters p;
      p.m_displayMode = 0x150;
      p.m_reserved1 = 1;  // ShowLabels
      // These two entries act as the reversal flags of X and Y.
      p.m_axisGroupZoom[0] = reverseX, p.m_axisGroupZoom[1] = reverseY;
      p.m_table[1] = labels[0].colour, p.m_table[2] = labels[1].colour;
      p.m_tableCount = 4;  // label colour number v mod 4
      CRowBuffer plane, scratch;
      ASSERT_EQ(plane.Resize(16, 16, 1, TRUE), 1);
      for (const Label& l : labels) plane.GetRow(l.y)[l.x] = l.value;
      CDisplayBitmap composition;
      ASSERT_TRUE(PrepareBlack(composition, 4, 4));
      ASSERT_EQ(GetDisplayRenderingEngine()->RenderOverlayPass(&composition, 0, 0, RECT{0, 0, 4, 4}, &plane, &scratch, &p,
                                                               s.store(), FALSE),
                1);
      int expectedColumn[2], expectedRow[2];
      for (int k = 0; k < 2; ++k) {
        // Worked for the labels at x = 2 and 9: unreversed they land in columns 0 and 2, reversed
        // (13 and 6) in 3 and 1.
        expectedColumn[k] = (reverseX ? 15 - labels[k].x : labels[k].x) * 4 / 16;
        // Lines are flipped when Y is not reversed: y = 1 and 6 become 14 and 9, giving rows 3 and
        // 2; reversed they give 0 and 1.
        expectedRow[k] = (reverseY ? labels[k].y : 15 - labels[k].y) * 4 / 16;
      }
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
          COLORREF want = 0;
          // The labels never share a pixel in these four combinations, so the order of the loop
          // does not matter.
          for (int k = 0; k < 2; ++k)
            if (x == expectedColumn[k] && y == expectedRow[k]) want = labels[k].colour;
          EXPECT_EQ(PixelAt(composition, x, y), want)
              << "reverse X " << reverseX << " Y " << reverseY << " at " << x << "," << y;
        }
    }
  SetDisplayRenderingEngine(previous);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

}  // namespace
