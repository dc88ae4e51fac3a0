// The renderer's lit mode through the OpenGL surface: into the surface's
// window and into a memory bitmap (prints and copies), which show the same
// picture; large targets drawn reduced.
#include "dataserver/topography/gl/Pseudo3dGlRendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/base/ManualClock.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace GlRenderingTests {
namespace {

// Draws a small height map through the renderer into a child window and into a memory device
// context, then judges the pictures by reading pixels back. The fixture sets up window, material
// and renderer; a test chooses the view angles, calls ToWindow and looks at the window's pixels.
// The angles have to come first, since a renderer without them draws nothing and returns 0. The
// size reduction for large targets is checked by plain arithmetic, without a window.
constexpr int kSide = 64, kView = 160;

// An off-centre cap, so that a mirrored picture shows.
std::vector<BYTE> OffCentreCap() {
  std::vector<BYTE> samples(kSide * kSide, 0);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // q falls from 1 at the centre (20, 16) to 0 at radius 14 and is negative beyond, so it is
      // tested before the root is taken. At (27, 16) it is 1 - 49/196 = 0.75, which gives the
      // sample 190.
      const double q = 1 - ((x - 20.0) * (x - 20.0) + (y - 16.0) * (y - 16.0)) / (14.0 * 14.0);
      samples[y * kSide + x] = q > 0 ? static_cast<BYTE>(220 * std::sqrt(q)) : 0;
    }
  return samples;
}

TEST(GlBitmapSizeTest, LargeTargetsAreHalvedUntilTheyFitAndTheLabelsWithThem) {
  // Both sides are halved together until neither exceeds 2100: 8000 goes to 4000 and then 2000,
  // hence 0.25. An odd side rounds down, 2101 to 1050. Powers of one half are exact in a double,
  // so the factor can be compared with EXPECT_EQ.
  struct Case {
    int width, height, cx, cy;
    double factor;
  } cases[] = {{3000, 2000, 1500, 1000, 0.5},
               {2100, 2100, 2100, 2100, 1.0},
               {2101, 2100, 1050, 1050, 0.5},
               {8000, 8000, 2000, 2000, 0.25},
               {160, 120, 160, 120, 1.0}};
  for (const Case& c : cases) {
    double factor = 0;
    const SIZE size = GlBitmapSize(c.width, c.height, &factor);
    EXPECT_EQ(size.cx, c.cx) << c.width;
    EXPECT_EQ(size.cy, c.cy) << c.width;
    EXPECT_EQ(factor, c.factor) << c.width;
  }
}

class Pseudo3dGlRenderingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr, 0));
    ASSERT_TRUE(surface->Window().CreateSurface(&parent, 2337));
    ASSERT_TRUE(surface->Window().SetPosition(RECT{0, 0, kView, kView}, TRUE));
    CRender3dProperties p;
    p.lightElongation = 1.2;
    p.materialDiffuseIntensity = 1;
    p.materialDiffuseColor = RGB(200, 200, 255);
    // The pixel counts rest on this white: a differing pixel is taken for surface, and Black()
    // needs a background it does not count.
    p.backgroundColor = RGB(255, 255, 255);
    ASSERT_EQ(surface->SetRenderProperties(&p), 1);
    renderer.SetXAxis(new CDiagramAxis);
    renderer.SetYAxis(new CDiagramAxis);
    renderer.SetZAxis(new CDiagramAxis);
    renderer.m_gridStepX = renderer.m_gridStepY = 1;
    renderer.m_showXYAxes = renderer.m_showZAxis = FALSE;
    renderer.SetHeightPercent(50);
  }
  // The child window goes before its parent, while the surface still exists. Release gives up the
  // fixture's reference to the counted surface, which is why it is not deleted.
  void TearDown() override {
    surface->Window().Destroy();
    surface->Release();
    parent.DestroyWindow();
  }
  COLORREF WindowPixel(int x, int y) {
    HDC dc = GetDC(surface->Window().GetSafeHwnd());
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(surface->Window().GetSafeHwnd(), dc);
    return colour;
  }
  int ToWindow(const std::vector<BYTE>& samples) {
    return RenderOpenGl(renderer, *surface, RECT{0, 0, kView, kView}, RECT{0, 0, kSide, kSide}, samples.data(),
                        kSide, kSide, kSide);
  }
  // Pixels in the axes' colour: black on the white background (the
  // surface's darkest shade is its red ambient light).
  int Black() {
    int count = 0;
    for (int y = 0; y < kView; ++y)
      for (int x = 0; x < kView; ++x) {
        const COLORREF c = WindowPixel(x, y);
        count += GetRValue(c) < 40 && GetGValue(c) < 40 && GetBValue(c) < 40;
      }
    return count;
  }

  // Time stands still unless a test advances it, so a slow host does not push a pass over its
  // interactive budget.
  yrel::platform::ManualClock clock;
  CWnd parent;
  CPseudo3dGlSurface* surface = new CPseudo3dGlSurface;
  CPseudo3dRenderer renderer;
};

TEST_F(Pseudo3dGlRenderingTest, WithoutAProjectionNothingIsDrawn) {
  const std::vector<BYTE> cap = OffCentreCap();
  EXPECT_EQ(ToWindow(cap), 0);
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(RenderOpenGlToDc(renderer, *surface, memory, RECT{0, 0, 10, 10}, RECT{0, 0, kSide, kSide}, cap.data(),
                             kSide, kSide, kSide),
            0);
  DeleteDC(memory);
}

TEST_F(Pseudo3dGlRenderingTest, TheBitmapShowsTheWindowsPictureForEachView) {
  const std::vector<BYTE> cap = OffCentreCap();
  struct View {
    double tip, turn;
  } views[] = {{0, 0}, {40, 30}, {60, -120}};
  for (const View& v : views) {
    // Labels a failure with its view: tip 40 and turn 30 show as 40030.
    SCOPED_TRACE(v.tip * 1000 + v.turn);
    renderer.SetTipAngle(TRUE, v.tip);
    renderer.SetTurnAngle(TRUE, v.turn);
    ASSERT_EQ(ToWindow(cap), 1);
    BITMAPINFO info{};
    // The negative height asks for a top-down bitmap.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kView, -kView, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    ASSERT_EQ(RenderOpenGlToDc(renderer, *surface, memory, RECT{0, 0, kView, kView}, RECT{0, 0, kSide, kSide},
                               cap.data(), kSide, kSide, kSide),
              1);
    int differing = 0, surfacePixels = 0;
    // Every third pixel both ways gives 54 x 54 = 2916 probes.
    for (int y = 0; y < kView; y += 3)
      for (int x = 0; x < kView; x += 3) {
        const COLORREF a = WindowPixel(x, y), b = GetPixel(memory, x, y);
        surfacePixels += a != RGB(255, 255, 255);
        const int d = std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                      std::abs(GetBValue(a) - GetBValue(b));
        // The tolerance is on the sum of the three channels: 8 off in each makes 24 and still
        // passes.
        differing += d > 24;
      }
    // Two blank pictures would also agree, so the surface has to be seen first.
    EXPECT_GT(surfacePixels, 300) << "the surface covers much of the window";
    EXPECT_LT(differing, 20) << "the same picture, not mirrored";
    // A bitmap still selected into a device context cannot be deleted, so the old one is put back
    // first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }
}

TEST_F(Pseudo3dGlRenderingTest, TheAxesAreDrawnAroundTheSurfaceWhenShown) {
  const std::vector<BYTE> cap = OffCentreCap();
  renderer.SetTipAngle(TRUE, 50);
  renderer.SetTurnAngle(TRUE, 30);
  ASSERT_EQ(ToWindow(cap), 1);
  // With the axes off nothing may count as black; otherwise the count below could come from the
  // surface's shading.
  EXPECT_EQ(Black(), 0);
  renderer.m_showXYAxes = renderer.m_showZAxis = TRUE;
  ASSERT_EQ(ToWindow(cap), 1);
  EXPECT_GT(Black(), 300) << "axis lines, ticks and labels";
}

}  // namespace
}  // namespace GlRenderingTests
