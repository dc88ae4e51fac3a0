#include "dataserver/topography/Pseudo3dRenderer.h"

#include <gtest/gtest.h>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/Render3dProperties.h"
#include "dataserver/topography/LengthAxis.h"
#include "dataserver/topography/testing/FakeSurfaceRenderer.h"

TEST(Pseudo3dRenderer, StartsWithItsDefaultsAndRefusesTinyScales) {
  CPseudo3dRenderer renderer;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(renderer.GetAxis(i), nullptr);
    EXPECT_EQ(renderer.GetScale(i), 1.0);
  }
  EXPECT_EQ(renderer.m_gridX, 10);
  EXPECT_EQ(renderer.m_gridY, 10);
  EXPECT_EQ(renderer.GetDisplayMode(), 0);
  EXPECT_EQ(renderer.GetFillColor(), RGB(255, 255, 255));
  EXPECT_EQ(renderer.GetPenColor(), RGB(0, 0, 0));
  EXPECT_EQ(renderer.GetBackground(0), 0u);
  EXPECT_EQ(renderer.GetBackground(1), 0xCFCFCFu);
  EXPECT_EQ(renderer.SetXScale(1e-50), 1);
  EXPECT_EQ(renderer.SetYScale(1e-51), 0);
  EXPECT_EQ(renderer.SetZScale(-1), 0);
  EXPECT_EQ(renderer.GetScale(1), 1.0) << "a refused factor changes nothing";
  renderer.SetHeight(40);
  EXPECT_DOUBLE_EQ(renderer.GetHeight(), 0.4);
  BYTE palette[768] = {};
  EXPECT_FALSE(renderer.SetPalette(palette, 767));
  EXPECT_TRUE(renderer.SetPalette(palette, 768));
  EXPECT_EQ(renderer.GetPalette().size(), 768u);
}

TEST(Pseudo3dRenderer, RenderDrawsThroughTheInstalledSurfaceRendererOnly) {
  CPseudo3dRenderer renderer;
  auto* x = new CLengthAxis;
  x->SetRange(0, 4e-6);
  renderer.SetXAxis(x);
  renderer.SetTilt(30);
  renderer.SetRotation(-90);
  renderer.SetHeight(50);
  const WORD row0[2] = {7, 8}, row1[2] = {9, 10};
  const WORD* rows[2] = {row0, row1};
  DibCanvas canvas(20, 10);
  const RECT rect{0, 0, 20, 10};
  EXPECT_FALSE(renderer.Render(canvas.Dc(), rect, rows, 2, 2)) << "no surface renderer installed";
  FakeSurfaceRenderer surface;
  ASSERT_TRUE(renderer.Render(canvas.Dc(), rect, rows, 2, 2));
  EXPECT_EQ(canvas.At(3, 3), FakeSurfaceRenderer::PatternOf(30, -90, 0.5));
  ASSERT_EQ(surface.calls.size(), 1u);
  EXPECT_EQ(surface.calls[0].axisMaximum[0], 4e-6);
  EXPECT_EQ(surface.calls[0].firstHeight, 7);
  EXPECT_FALSE(surface.calls[0].lit) << "lighting only in the lit mode";
  EXPECT_FALSE(renderer.Render(canvas.Dc(), rect, nullptr, 2, 2));
}

namespace {

// A plane whose sample at (x, y) is 10 y + x, with a stride wider than it.
struct ValuePlane {
  static constexpr int kWidth = 6, kHeight = 4, kStride = 8;
  BYTE samples[kStride * kHeight] = {};
  ValuePlane() {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) samples[y * kStride + x] = static_cast<BYTE>(10 * y + x);
  }
};

}  // namespace

TEST(Pseudo3dRenderer, TheValueTableSamplesTheGridFromTheSideTheViewFaces) {
  struct Case {
    const char* name;
    double turn;
    int mode;
    const char* text;
  } cases[] = {
      // Turn 30: profiles along rows, the last row faces the viewer and is kept.
      {"rows, last row kept", 30, CPseudo3dRenderer::kModeFilled,
       "\tX: 0.00\tX: 2.00\tX: 4.00\r\nY: 1.00\t10.00\t12.00\t14.00\r\nY: 3.00\t30.00\t32.00\t34.00\r\n"},
      // Turn 135: along rows, the first row faces the viewer.
      {"rows from the top", 135, CPseudo3dRenderer::kModeFilled,
       "\tX: 0.00\tX: 2.00\tX: 4.00\r\nY: 0.00\t0.00\t2.00\t4.00\r\nY: 2.00\t20.00\t22.00\t24.00\r\n"},
      // Turn 45 is not below 90 after the shift: along columns, from the left.
      {"columns from the left", 45, CPseudo3dRenderer::kModeFilled,
       "\tX: 0.00\tX: 2.00\tX: 4.00\r\nY: 0.00\t0.00\t2.00\t4.00\r\nY: 2.00\t20.00\t22.00\t24.00\r\n"},
      // Turn 225: along columns, anchored so that the right column is kept.
      {"columns kept at the right", 225, CPseudo3dRenderer::kModeFilled,
       "\tX: 1.00\tX: 3.00\tX: 5.00\r\nY: 0.00\t1.00\t3.00\t5.00\r\nY: 2.00\t21.00\t23.00\t25.00\r\n"},
      // Profiles take every value along their direction.
      {"profiles along rows", 135, CPseudo3dRenderer::kModeProfile,
       "\tX: 0.00\tX: 1.00\tX: 2.00\tX: 3.00\tX: 4.00\tX: 5.00\r\n"
       "Y: 0.00\t0.00\t1.00\t2.00\t3.00\t4.00\t5.00\r\nY: 2.00\t20.00\t21.00\t22.00\t23.00\t24.00\t25.00\r\n"},
  };
  const ValuePlane plane;
  const RECT all{0, 0, ValuePlane::kWidth, ValuePlane::kHeight};
  for (const Case& c : cases) {
    CPseudo3dRenderer renderer;
    renderer.m_gridX = renderer.m_gridY = 2;
    renderer.SetTilt(20);
    renderer.SetRotation(c.turn);
    if (c.mode == CPseudo3dRenderer::kModeProfile) renderer.SetProfileDisplay();
    for (int axis : {0, 1, 2}) ASSERT_EQ((axis == 0   ? renderer.SetXUnitFactor(1e-6)
                                          : axis == 1 ? renderer.SetYUnitFactor(1e-6)
                                                      : renderer.SetZUnitFactor(1e-6)),
                                         1);
    CSafeString text;
    ASSERT_TRUE(renderer.CopyValuesAsTable(text, all, plane.samples, ValuePlane::kStride, ValuePlane::kWidth,
                                           ValuePlane::kHeight))
        << c.name;
    EXPECT_STREQ(static_cast<const char*>(text), c.text) << c.name;
  }
}

TEST(Pseudo3dRenderer, TheValueListHasOneLineAPointAndTheFactorsPrintInMicroUnits) {
  const ValuePlane plane;
  CPseudo3dRenderer renderer;
  renderer.m_gridX = 3, renderer.m_gridY = 4;
  renderer.SetTilt(20);
  renderer.SetRotation(135);
  EXPECT_EQ(renderer.SetXUnitFactor(0), 0) << "refused, kept at 1";
  ASSERT_EQ(renderer.SetYUnitFactor(2e-6), 1);
  const RECT part{1, 0, 5, 4};
  CSafeString text;
  ASSERT_TRUE(renderer.CopyValuesAsList(text, part, plane.samples, ValuePlane::kStride, ValuePlane::kWidth,
                                        ValuePlane::kHeight));
  EXPECT_STREQ(static_cast<const char*>(text),
               "X\tY\tZ\r\n"
               "1000000.00\t0.00\t1000000.00\r\n"
               "4000000.00\t0.00\t4000000.00\r\n");
  // A rectangle outside the plane gives nothing.
  const RECT outside{0, 0, ValuePlane::kWidth + 1, ValuePlane::kHeight};
  EXPECT_FALSE(renderer.CopyValuesAsList(text, outside, plane.samples, ValuePlane::kStride, ValuePlane::kWidth,
                                         ValuePlane::kHeight));
  EXPECT_TRUE(text.IsEmpty());
}
