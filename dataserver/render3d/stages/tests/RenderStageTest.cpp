/*
 * Checks the overlay drawing of a render stage by drawing into small 32-bit surfaces and then
 * reading or counting their pixels. A matrix from OverlayMatrix places a cube with corners at -1
 * and 1 on the surface, and the expected positions are computed with that same matrix. The scale
 * tests follow a fixed order: the stage prepares the scale from its extents, title and range are
 * set, the ticks are computed, and only then are titles composed or axes drawn. A list of occupied
 * rectangles is passed from one axis to the next so that labels keep apart. Depth buffers, where
 * given, decide pixel by pixel what is drawn.
 */
#include "dataserver/render3d/stages/RenderStage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "dataserver/drawing/ScaleAxis.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/tests/StoreTestSupport.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/stages/AnnotationText.h"
#include "dataserver/render3d/testing/ForeignImageProvider.h"
#include "dataserver/render3d/testing/VolumePhantom.h"

namespace render_stage_test {

using yrel::testing::ForeignImageProvider;
using yrel::testing::PhantomChannel;
using yrel::testing::VolumePhantom;

// Opens the protected state of the stage, so that a test can choose the rounding of the blend or
// the extents without an image.
class TestStage : public CRenderStage {
 public:
  void SetOptimized(BOOL on) { m_optimized = on; }
  // The extents and the calibration belong together: lengths are metres when uncalibrated is FALSE
  // and voxel units otherwise, and the scale's unit depends on which it is.
  void SetExtents(double x, double y, double z, BOOL uncalibrated) {
    m_extentX = x, m_extentY = y, m_extentZ = z, m_uncalibrated = uncalibrated;
  }
};

DWORD* Pixels(CDibSurface& dib) { return static_cast<DWORD*>(dib.GetBits()); }
// A pixel is four bytes, so rows follow each other without padding and y * width + x is exact.
DWORD PixelAt(CDibSurface& dib, int x, int y) { return Pixels(dib)[static_cast<size_t>(y) * dib.GetWidth() + x]; }
void Fill(CDibSurface& dib, DWORD value) {
  for (int i = 0; i < dib.GetWidth() * dib.GetHeight(); ++i) Pixels(dib)[i] = value;
}
// The top byte is left out of the comparison, so value must have a top byte of 0 or nothing is
// counted.
int CountOf(CDibSurface& dib, DWORD value) {
  int n = 0;
  for (int i = 0; i < dib.GetWidth() * dib.GetHeight(); ++i) n += (Pixels(dib)[i] & 0x00FFFFFF) == value;
  return n;
}

// The cube turned about x by ax and about y by ay (degrees), `scale` pixels
// per half edge, centred at (cx, cy).
CMatrix4 OverlayMatrix(double ax, double ay, double scale, double cx, double cy) {
  const double a = ax * M_PI / 180, b = ay * M_PI / 180;
  // Ry(b) x Rx(a)
  const double r[3][3] = {{std::cos(b), std::sin(b) * std::sin(a), std::sin(b) * std::cos(a)},
                          {0, std::cos(a), -std::sin(a)},
                          {-std::sin(b), std::cos(b) * std::sin(a), std::cos(b) * std::cos(a)}};
  CMatrix4 m;
  // The depth row is scaled like the other two, so depths are in pixels as well. With both angles
  // 0 the matrix only scales and shifts: x = -1 lands at cx - scale.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.SetElement(i, j, scale * r[i][j]);
  m.SetElement(0, 3, cx);
  m.SetElement(1, 3, cy);
  return m;
}

void Corners(CVector3d* c) {
  // Bit 0 of the index selects x, bit 1 y and bit 2 z. Corner 0 is (-1, -1, -1) and corner 2 is
  // (-1, 1, -1), so they are the ends of an edge along y. IsCornerHidden is given indices in this
  // order.
  for (int i = 0; i < 8; ++i) c[i] = CVector3d{(i & 1) ? 1.0 : -1.0, (i & 2) ? 1.0 : -1.0, (i & 4) ? 1.0 : -1.0};
}

// The overlay's scale in white for an axis of `length` metres, its ticks computed.
HRESULT PrepareTicks(CRenderStage& stage, CScaleAxis& scale, const char* title, double length) {
  // The order matters: ComputeTicks works on the range, so both ends are requested before it. The
  // first failure skips the remaining calls and is returned.
  HRESULT hr = stage.PrepareScale(scale, 0xFFFFFF);
  if (SUCCEEDED(hr)) hr = scale.SetTitle(title);
  if (SUCCEEDED(hr)) hr = scale.SetRequestedMinimum(0.0);
  if (SUCCEEDED(hr)) hr = scale.SetRequestedMaximum(length);
  return SUCCEEDED(hr) ? scale.ComputeTicks() : hr;
}

class RenderStageTest : public StoreTest {};

TEST_F(RenderStageTest, ExtentsComeFromTheVoxelSizesOrFallBackToVoxelUnits) {
  struct Case {
    double vx, vy, vz;
    int nx, ny, nz;
    bool missingX;  // the image reports no x voxel size
    double ex, ey, ez;
    BOOL uncalibrated;
  };
  // An extent runs from the first sample to the last, so it is (n - 1) voxels: 10 * 1e-7, 5 * 2e-7
  // and 2 * 5e-7 are all 1e-6. A single sample therefore has an extent of 0.
  const std::vector<Case> cases = {
      {1e-7, 2e-7, 5e-7, 11, 6, 3, false, 1e-6, 1e-6, 1e-6, FALSE},
      {1e-7, 1e-7, 1e-7, 11, 6, 3, true, 10, 5, 2, TRUE},  // one size missing: all in voxels
      {1e-7, 1e-7, 1e-7, 4, 3, 1, false, 3e-7, 2e-7, 0, FALSE},  // a single-sample axis
  };
  for (const Case& c : cases) {
    VolumePhantom phantom;
    ASSERT_TRUE(phantom.Build(c.nx, c.ny, c.nz, {PhantomChannel{}}, c.vx, c.vy, c.vz));
    IImageDataProvider* inner = nullptr;
    ASSERT_EQ(phantom.Image()->QueryInterface(IID_PPV_ARGS(&inner)), S_OK);
    auto* image = new ForeignImageProvider(inner);
    inner->Release();
    if (c.missingX) image->voxelSizeX = 0;
    TestStage stage;
    // Before ComputeExtents a stage counts as uncalibrated with extents of 1.
    EXPECT_EQ(stage.IsUncalibrated(), TRUE);
    EXPECT_EQ(stage.GetExtentX(), 1.0);
    EXPECT_EQ(stage.ComputeExtents(image), S_OK);
    image->Release();
    // The tolerance is relative to the expected length, so an expected 0 has to be met exactly.
    EXPECT_NEAR(stage.GetExtentX(), c.ex, c.ex * 1e-9);
    EXPECT_NEAR(stage.GetExtentY(), c.ey, c.ey * 1e-9);
    EXPECT_NEAR(stage.GetExtentZ(), c.ez, c.ez * 1e-9);
    EXPECT_EQ(stage.IsUncalibrated(), c.uncalibrated);
  }
  TestStage stage;
  EXPECT_LT(stage.ComputeExtents(nullptr), 0);
  EXPECT_EQ(stage.GetExtentZ(), 1.0);
}

TEST_F(RenderStageTest, ThePrimitivesDrawThroughTheRasteriserOfTheStage) {
  CDibSurface dib;
  ASSERT_EQ(dib.Resize(20, 9), S_OK);
  TestStage stage;
  Fill(dib, 0);
  // A width of 3 around row 4 covers rows 3, 4 and 5.
  stage.DrawLine(&dib, 2, 4, 17, 4, 0x00FFFFFF, 3.0f);
  for (int y = 0; y < 9; ++y) EXPECT_EQ(PixelAt(dib, 10, y) == 0x00FFFFFF, y >= 3 && y <= 5) << y;
  Fill(dib, 0);
  // A width below one pixel still draws a full line of one pixel: x from 2 to 17 with both ends is
  // 16 pixels.
  stage.DrawLine(&dib, 2, 4, 17, 4, 0x00FFFFFF, 0.5f);
  EXPECT_EQ(CountOf(dib, 0x00FFFFFF), 16);
  // Behind: alpha 0 keeps the pixel; the optimised stage rounds down.
  Fill(dib, 0x00000005);
  stage.DrawLineBehind(&dib, 0, 0, 19, 0, 0x00FFFFFF, 1.0f);
  EXPECT_EQ(PixelAt(dib, 7, 0), 0x00000005u);
  Fill(dib, 0xFF000001);
  stage.DrawLineBehind(&dib, 0, 0, 19, 0, 0x00000000, 1.0f);
  EXPECT_EQ(PixelAt(dib, 7, 0), 0xFF000001u);
  stage.SetOptimized(TRUE);
  // The blue part goes from 1 towards 0 by 255 * (0 - 1) / 256. Cut towards zero that step is 0
  // and the pixel stays 1, as above; rounded down it is -1 and the pixel becomes 0. The top byte
  // is unchanged both times.
  stage.DrawLineBehind(&dib, 0, 0, 19, 0, 0x00000000, 1.0f);
  EXPECT_EQ(PixelAt(dib, 7, 0), 0xFF000000u);
  // 3D: only where the line is not behind the depth buffer.
  CTypedArray<float> depth;
  ASSERT_TRUE(depth.Create(sizeof(float), 2, 9, 20));
  float* d = static_cast<float*>(depth.GetData());
  // The line runs at depth 1: it passes the left ten columns at 0 and fails the right ten at 2,
  // which leaves 10 pixels.
  for (int i = 0; i < 9 * 20; ++i) d[i] = (i % 20) < 10 ? 0.0f : 2.0f;
  Fill(dib, 0);
  stage.DrawLine3D(&dib, &depth, CVector3d{0, 1, 1}, CVector3d{19, 1, 1}, 0x00FF0000, 1.0f);
  EXPECT_EQ(CountOf(dib, 0x00FF0000), 10);
}

TEST_F(RenderStageTest, TheBoxLiesOnTheProjectedCornersInTheColourOfTheBackground) {
  const CMatrix4 m = OverlayMatrix(25, 35, 30, 60, 60);
  CVector3d corners[8];
  Corners(corners);
  int hiddenCount = 0;
  for (int i = 0; i < 8; ++i) hiddenCount += CRenderStage::IsCornerHidden(corners, i, m);
  ASSERT_EQ(hiddenCount, 1);  // the corner at the back
  struct Case {
    COLORREF background;
    DWORD line, yAxis;
  };
  // A bright background gets black lines and the darker axis colour, a dark one white lines and
  // the full axis colour. Backgrounds are COLORREFs with red in the lowest byte, so 0x00FFFF is
  // yellow and 0x800000 a dark blue.
  const std::vector<Case> cases = {{0xFFFFFF, 0x000000, PackRgbForDib(0, 0, 0.75)},
                                   {0x000000, 0xFFFFFF, PackRgbForDib(0, 0, 1)},
                                   {0x00FFFF, 0x000000, PackRgbForDib(0, 0, 0.75)},  // yellow is bright
                                   {0x800000, 0xFFFFFF, PackRgbForDib(0, 0, 1)}};
  for (const Case& c : cases) {
    CRenderPropertyData settings;
    settings.SetBackgroundColor(c.background);
    settings.SetDrawFrame(1);
    CDibSurface dib;
    ASSERT_EQ(dib.Resize(120, 120), S_OK);
    // The surface keeps red and blue the other way round from a COLORREF, hence the swap before
    // filling.
    Fill(dib, ColorSwapRedBlue(c.background));  // opaque picture: hidden parts stay unseen
    TestStage stage;
    ASSERT_EQ(stage.DrawOverlay(&dib, nullptr, &settings, 0.75, m), S_OK);
    for (int i = 0; i < 8; ++i) {
      if (CRenderStage::IsCornerHidden(corners, i, m)) continue;
      const int x = static_cast<int>(m.TransformX(corners[i])), y = static_cast<int>(m.TransformY(corners[i]));
      EXPECT_EQ(PixelAt(dib, x, y) & 0xFFFFFF, c.line) << i << " on " << std::hex << c.background;
    }
    // The origin axes alone: y from corner 0 to corner 2 in its axis colour.
    settings.SetDrawFrame(0);
    settings.SetDrawAxes(1);
    Fill(dib, ColorSwapRedBlue(c.background));
    ASSERT_EQ(stage.DrawOverlay(&dib, nullptr, &settings, 0.75, m), S_OK);
    // An edge that touches a hidden corner would be blended or unseen, so both ends must be
    // visible before its middle can be compared with the pure axis colour.
    const bool hidden = CRenderStage::IsCornerHidden(corners, 0, m) || CRenderStage::IsCornerHidden(corners, 2, m);
    ASSERT_FALSE(hidden);
    const CVector3d mid{-1, 0, -1};
    EXPECT_EQ(PixelAt(dib, static_cast<int>(m.TransformX(mid)), static_cast<int>(m.TransformY(mid))) & 0xFFFFFF,
              c.yAxis);
    EXPECT_EQ(CountOf(dib, c.line), 0);  // no box edges
  }
}

TEST_F(RenderStageTest, HiddenEdgesShowBlendedWhereThePictureIsTransparent) {
  const CMatrix4 m = OverlayMatrix(25, 35, 30, 60, 60);
  CVector3d corners[8];
  Corners(corners);
  int back = -1;
  for (int i = 0; i < 8; ++i)
    if (CRenderStage::IsCornerHidden(corners, i, m)) back = i;
  ASSERT_GE(back, 0);
  CRenderPropertyData settings;
  settings.SetBackgroundColor(0xFFFFFF);
  settings.SetDrawFrame(1);
  CDibSurface dib;
  ASSERT_EQ(dib.Resize(120, 120), S_OK);
  Fill(dib, 0xFFFFFFFF);  // white, fully transparent
  TestStage stage;
  ASSERT_EQ(stage.DrawOverlay(&dib, nullptr, &settings, 0.75, m), S_OK);
  // Hidden lines take a quarter of the line colour over three quarters of the background: 0.75 *
  // 255 is about 191. One byte is enough because the result is grey.
  const DWORD hidden = BlendColors(0xFFFFFF, 0.75, 0x000000, 0.25) & 0xFF;
  int mixed = 255;  // three hidden edges meet at the corner
  // Drawing behind does not quite reach the line colour. From 255 towards 191 the first edge moves
  // by 255 * -64 / 256, cut to -63, and gives 192; the next steps are -255 / 256, cut to 0, so the
  // corner stays at 192.
  for (int k = 0; k < 3; ++k) mixed += 255 * (static_cast<int>(hidden) - mixed) / 256;
  const int x = static_cast<int>(m.TransformX(corners[back])), y = static_cast<int>(m.TransformY(corners[back]));
  EXPECT_EQ(PixelAt(dib, x, y) & 0xFFFFFF, static_cast<DWORD>(mixed) * 0x010101u);
  // With a depth buffer the hidden edges are depth-tested instead.
  CTypedArray<float> depth;
  ASSERT_TRUE(depth.Create(sizeof(float), 2, 120, 120));
  std::memset(depth.GetData(), 0, sizeof(float) * 120 * 120);
  float* d = static_cast<float*>(depth.GetData());
  // The corners lie at most 30 * sqrt(3), about 52, from the centre of the box in depth, so no
  // part of it passes. As not one pixel may change, the visible edges have to be tested too.
  for (int i = 0; i < 120 * 120; ++i) d[i] = 1e9f;  // everything in front of the box
  Fill(dib, 0xFFFFFFFF);
  ASSERT_EQ(stage.DrawOverlay(&dib, &depth, &settings, 0.75, m), S_OK);
  EXPECT_EQ(CountOf(dib, 0xFFFFFF), 120 * 120);
}

TEST_F(RenderStageTest, ScalesAppearOnlyWhereTheirLabelsFitAndKeepApartAcrossAxes) {
  CRenderPropertyData settings;
  settings.SetBackgroundColor(0x000000);
  settings.SetDrawScale(1);
  TestStage stage;
  stage.SetExtents(30e-6, 20e-6, 10e-6, FALSE);
  // A box of a few pixels has no room for two labels: nothing is drawn.
  CDibSurface dib;
  ASSERT_EQ(dib.Resize(200, 200), S_OK);
  Fill(dib, 0);
  // Having no room for labels is not a failure: the call returns S_OK and leaves the picture
  // alone.
  ASSERT_EQ(stage.DrawOverlay(&dib, nullptr, &settings, 0.75, OverlayMatrix(25, 35, 2, 100, 100)), S_OK);
  EXPECT_EQ(CountOf(dib, 0xFFFFFF), 0);
  // A large one gets axes, ticks and labels in the line colour.
  Fill(dib, 0);
  ASSERT_EQ(stage.DrawOverlay(&dib, nullptr, &settings, 0.75, OverlayMatrix(25, 35, 60, 100, 100)), S_OK);
  EXPECT_GT(CountOf(dib, 0xFFFFFF), 200);

  // The same axis twice with one occupied list: the second run adds no label.
  const CMatrix4 m = OverlayMatrix(25, 35, 60, 100, 100);
  CScaleAxis scale;
  ASSERT_EQ(PrepareTicks(stage, scale, "X", 30e-6), S_OK);
  const CVector3d p0{-1, -1, -1}, p1{1, -1, -1};
  CVector3d offset;
  // The labels are kept 20 pixels away from the edge; the result is in the cube's own units, as
  // DrawScaleAxis expects it.
  ASSERT_EQ(CRenderStage::GetLabelOffset(&offset, m, &p0, &p1, 20.0), S_OK);
  CDynArray<RECT> occupied;
  Fill(dib, 0);
  // DrawScaleAxis reads occupied to avoid what is there and appends a rectangle for each label it
  // places, so the list must live as long as the axes of one picture are being drawn.
  ASSERT_EQ(stage.DrawScaleAxis(&dib, nullptr, m, scale, &p0, &p1, &offset, occupied), S_OK);
  const int labels = occupied.GetSize();
  EXPECT_GE(labels, 2);
  for (int a = 0; a < labels; ++a)
    for (int b = a + 1; b < labels; ++b) {
      const RECT r = occupied.GetAt(a), s = occupied.GetAt(b);
      // Right and bottom count as outside the rectangle, so labels that only touch do not overlap.
      EXPECT_FALSE(r.left < s.right && s.left < r.right && r.top < s.bottom && s.top < r.bottom) << a << " " << b;
    }
  // The second run finds its places taken by the first. It still succeeds, only without new
  // labels.
  ASSERT_EQ(stage.DrawScaleAxis(&dib, nullptr, m, scale, &p0, &p1, &offset, occupied), S_OK);
  EXPECT_EQ(occupied.GetSize(), labels);
  EXPECT_EQ(stage.DrawScaleAxis(&dib, nullptr, m, scale, &p0, nullptr, &offset, occupied), E_INVALIDARG);
}

// Labels stacked along an upright axis a little more than one label height
// apart all fit: the margin they keep is beside them, not above and below,
// and what they leave occupied for the other axes is their own rectangle.
TEST_F(RenderStageTest, LabelsOfAnUprightAxisFitAtOneLabelHeightAndOccupyTheirOwnRectangle) {
  TestStage stage;
  stage.SetExtents(30e-6, 30e-6, 30e-6, FALSE);
  CScaleAxis scale;
  ASSERT_EQ(PrepareTicks(stage, scale, "Y", 30e-6), S_OK);
  const int ticks = scale.GetTickCount();
  ASSERT_GE(ticks, 3);
  std::vector<SIZE> sizes(static_cast<size_t>(ticks));
  LONG tallest = 0;
  for (int i = 0; i < ticks; ++i) {
    CSafeString text;
    ASSERT_EQ(scale.FormatTickLabelAt(&text, i), S_OK);
    // Measured with the font and size the scale reports, so the sizes can be compared with the
    // rectangles the drawing leaves behind.
    ASSERT_EQ(MeasureText(text, CRenderStage::kScaleFont, scale.GetLabelFontSize(), &sizes[i]), S_OK);
    tallest = std::max(tallest, sizes[i].cy);
  }
  ASSERT_GT(tallest, 4);
  // The left edge of the box upright on the screen, its ticks tallest + 3
  // pixels apart.
  const double lo = scale.GetScaledMinimum(), hi = scale.GetScaledMaximum();
  // The share of the whole axis that lies between two ticks, for example 1/6 for steps of 5 on a
  // range from 0 to 30.
  const double along = (scale.GetTickValue(1) - scale.GetTickValue(0)) / (hi - lo);
  // The edge is 2 * half pixels long, so the ticks are 2 * half * along apart. With a tallest
  // label of 12 and a share of 1/6, half is 15 / (1/3) = 45: an edge of 90 pixels with ticks 15
  // apart.
  const double half = (tallest + 3) / (2 * along);
  const CMatrix4 m = OverlayMatrix(0, 0, half, 250, 250);
  const CVector3d p0{-1, -1, -1}, p1{-1, 1, -1};
  CVector3d offset;
  ASSERT_EQ(CRenderStage::GetLabelOffset(&offset, m, &p0, &p1, 20.0), S_OK);
  CDibSurface dib;
  ASSERT_EQ(dib.Resize(500, 500), S_OK);
  Fill(dib, 0);
  CDynArray<RECT> occupied;
  ASSERT_EQ(stage.DrawScaleAxis(&dib, nullptr, m, scale, &p0, &p1, &offset, occupied), S_OK);
  ASSERT_EQ(occupied.GetSize(), ticks) << "every tick labelled";
  for (int i = 0; i < ticks; ++i) {
    // The rectangles are appended in tick order, so entry i belongs to tick i. One pixel of
    // difference is allowed for rounding.
    const RECT r = occupied.GetAt(i);
    EXPECT_NEAR(r.right - r.left, sizes[i].cx, 1) << i;
    EXPECT_NEAR(r.bottom - r.top, sizes[i].cy, 1) << i;
  }
}

TEST_F(RenderStageTest, TitlesCarryTheUnitOnlyWhenTheVolumeIsCalibrated) {
  struct Case {
    BOOL uncalibrated;
    double extent;
    const char* title;
  };
  // The unit follows the size of a calibrated extent: 30e-6 metres read as micrometres and 3e-3 as
  // millimetres. The two escaped bytes are the micro sign in UTF-8.
  const std::vector<Case> cases = {{TRUE, 40.0, "X"}, {FALSE, 30e-6, "X (\xC2\xB5m)"}, {FALSE, 3e-3, "X (mm)"}};
  for (const Case& c : cases) {
    TestStage stage;
    stage.SetExtents(c.extent, c.extent, c.extent, c.uncalibrated);
    CScaleAxis scale;
    ASSERT_EQ(stage.PrepareScale(scale, 0), S_OK);
    ASSERT_EQ(scale.SetTitle("X"), S_OK);
    ASSERT_EQ(scale.SetRequestedMaximum(c.extent), S_OK);
    ASSERT_EQ(scale.ComputeTicks(), S_OK);
    CSafeString title;
    ASSERT_EQ(CRenderStage::ComposeScaleTitle(scale, &title), S_OK);
    EXPECT_STREQ(title, c.title);
  }
}

TEST_F(RenderStageTest, LabelOffsetsPointAwayFromTheBoxCentre) {
  const CMatrix4 m = OverlayMatrix(0, 0, 10, 50, 50);
  const CVector3d p0{-1, -1, 1}, p1{1, -1, 1};
  CVector3d offset;
  ASSERT_EQ(CRenderStage::GetLabelOffset(&offset, m, &p0, &p1, 20.0), S_OK);
  // An offset square to the edge has no part along it, and the edge runs along x here.
  EXPECT_NEAR(offset.x, 0.0, 1e-9);
  // The offset is in cube units, so the scale of 10 turns it into pixels: -2 * 10 = -20, the
  // distance asked for.
  EXPECT_NEAR(offset.y * 10, -20.0, 1e-9);  // the edge lies below the centre: further down
  EXPECT_EQ(CRenderStage::GetLabelOffset(&offset, m, nullptr, &p1, 20.0), E_INVALIDARG);
  CMatrix4 flat = m;
  // A depth row of zeros makes the matrix singular. It then has no inverse to bring the pixel
  // distance back into cube units, so the call fails.
  for (int c = 0; c < 4; ++c) flat.SetElement(2, c, 0);
  EXPECT_EQ(CRenderStage::GetLabelOffset(&offset, flat, &p0, &p1, 20.0), E_UNEXPECTED);
}

TEST_F(RenderStageTest, StampedTextSetsOnlyItsOwnPixelsAndOnlyInsideTheTarget) {
  CDibSurface text;
  ASSERT_EQ(RenderTextToSurface(&text, "Wg12", CRenderStage::kScaleFont, -10, 0xFFFFFF, 0), S_OK);
  SIZE size;
  ASSERT_EQ(MeasureText("Wg12", CRenderStage::kScaleFont, -10, &size), S_OK);
  EXPECT_EQ(text.GetWidth(), size.cx);
  EXPECT_EQ(text.GetHeight(), size.cy);
  EXPECT_GT(CountOf(text, 0xFFFFFF), 10);
  // An empty text succeeds and leaves the surface without pixels, even though it held some before.
  ASSERT_EQ(RenderTextToSurface(&text, "", CRenderStage::kScaleFont, -10, 0xFFFFFF, 0), S_OK);
  EXPECT_EQ(text.GetBits(), nullptr);

  CDibSurface target;
  ASSERT_EQ(target.Resize(60, 40), S_OK);
  Fill(target, 0x00000007);
  ASSERT_EQ(StampText(&target, 30, 20, "Wg12", CRenderStage::kScaleFont, -10, 0x00ABCDEF), S_OK);
  // The number of pixels of the complete text, against which the cut-off stamps below are
  // measured.
  const int whole = CountOf(target, 0xABCDEF);
  EXPECT_GT(whole, 10);
  // Two colours account for the whole target, so the glyphs have no blended rims and their
  // rectangle is not filled.
  EXPECT_EQ(CountOf(target, 0xABCDEF) + CountOf(target, 0x000007), 60 * 40);  // nothing else touched
  // Within the text's rectangle around the centre only.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x)
      if ((PixelAt(target, x, y) & 0xFFFFFF) == 0xABCDEF) {
        EXPECT_LE(std::abs(x - 30), size.cx / 2 + 1);
        EXPECT_LE(std::abs(y - 20), size.cy / 2 + 1);
      }
  // The centre on the corner: only the quarter inside is stamped.
  Fill(target, 0x00000007);
  ASSERT_EQ(StampText(&target, 0, 0, "Wg12", CRenderStage::kScaleFont, -10, 0x00ABCDEF), S_OK);
  const int part = CountOf(target, 0xABCDEF);
  EXPECT_GT(part, 0);
  EXPECT_LT(part, whole);
  Fill(target, 0x00000007);
  // A text entirely outside is not an error; nothing is drawn and the call returns S_OK.
  ASSERT_EQ(StampText(&target, -100, 20, "Wg12", CRenderStage::kScaleFont, -10, 0x00ABCDEF), S_OK);
  EXPECT_EQ(CountOf(target, 0xABCDEF), 0);

  // Depth: drawn where z is at least the buffer's, within the buffer's size.
  CTypedArray<float> depth;
  // The buffer is as high as the target but only 30 of its 60 columns wide, and the text is
  // centred on that boundary.
  ASSERT_TRUE(depth.Create(sizeof(float), 2, 40, 30));  // the left half of the target
  float* d = static_cast<float*>(depth.GetData());
  for (int i = 0; i < 40 * 30; ++i) d[i] = 1.0f;
  Fill(target, 0x00000007);
  ASSERT_EQ(StampTextDepth(&target, &depth, 30, 20, 0.5, "Wg12", CRenderStage::kScaleFont, -10, 0x00ABCDEF), S_OK);
  EXPECT_EQ(CountOf(target, 0xABCDEF), 0);
  // Equal depth passes, so the text appears, but only its left part: from column 30 on there is no
  // depth to compare with and nothing is drawn.
  ASSERT_EQ(StampTextDepth(&target, &depth, 30, 20, 1.0, "Wg12", CRenderStage::kScaleFont, -10, 0x00ABCDEF), S_OK);
  const int left = CountOf(target, 0xABCDEF);
  EXPECT_GT(left, 0);
  EXPECT_LT(left, whole);
  for (int y = 0; y < 40; ++y)
    for (int x = 30; x < 60; ++x) EXPECT_NE(PixelAt(target, x, y) & 0xFFFFFF, 0xABCDEFu);
}

}  // namespace render_stage_test
