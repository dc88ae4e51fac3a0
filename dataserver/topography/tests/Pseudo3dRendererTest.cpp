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
