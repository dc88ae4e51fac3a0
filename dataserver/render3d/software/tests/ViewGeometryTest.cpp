// The shear-warp view geometry: principal axes, intermediate sizes, the
// sample-to-image matrix's one-pixel steps, slice distances, the picture
// size's parity and the refused zoom.
#include "dataserver/render3d/software/ViewGeometry.h"

#include <gtest/gtest.h>

#include "platform/com/HResult.h"

#include <cmath>

#include "dataserver/foundation/ErrorRegistry.h"

namespace {
namespace view_geometry {

CMatrix4 Turned(double degrees, double x, double y, double z) {
  CMatrix4 m;
  m.RotateDegrees(degrees, x, y, z);
  return m;
}

TEST(ViewGeometry, AnIdentityViewLooksAlongZWithOnePixelPerSample) {
  CViewGeometry g;
  ASSERT_EQ(g.Setup(CMatrix4(), 10, 8, 6, 1, 1, 0, 0, 0), S_OK);
  EXPECT_EQ(g.GetPrincipalAxis(), 0);
  EXPECT_EQ(g.GetIntermediateWidth(), 12);
  EXPECT_EQ(g.GetIntermediateHeight(), 10);
  EXPECT_DOUBLE_EQ(g.GetSliceDistance(), 1.0);
  CMatrix4 m;
  g.GetViewMatrix(m);
  const double expected[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.GetElement(r, c), expected[r][c], 1e-12) << r << c;
}

struct AxisCase {
  const char* name;
  double degrees, x, y, z;
  int axis;
};

TEST(ViewGeometry, EachViewGetsItsPrincipalAxisAndOneStepAlongTheSlicesIsOnePixel) {
  const AxisCase cases[] = {
      {"slightly turned", 20, 1, 1, 0, 0}, {"from the side", 80, 0, 1, 0, 2}, {"from above", 75, 1, 0, 0, 1},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.name);
    CViewGeometry g;
    ASSERT_EQ(g.Setup(Turned(c.degrees, c.x, c.y, c.z), 20, 16, 12, 1.5, 2, 3, 3, 3), S_OK);
    EXPECT_EQ(g.GetPrincipalAxis(), c.axis);
    CMatrix4 m;
    g.GetViewMatrix(m);
    // The slices' first axis: one column, no row; the second: one row.
    const int first = c.axis == 2 ? 1 : 0, second = c.axis == 0 ? 1 : 2;
    EXPECT_NEAR(m.GetElement(0, first), 1, 1e-12);
    EXPECT_NEAR(m.GetElement(1, first), 0, 1e-12);
    EXPECT_NEAR(std::fabs(m.GetElement(1, second)), 1, 1e-12);
    // Every sample of the volume and its margins lies inside the image.
    for (int k = 0; k < 8; ++k) {
      const double x = k & 1 ? 22 : -3, y = k & 2 ? 18 : -3, z = k & 4 ? 14 : -3;
      EXPECT_GE(m.TransformX(x, y, z), 0);
      EXPECT_LT(m.TransformX(x, y, z), g.GetIntermediateWidth());
      EXPECT_GE(m.TransformY(x, y, z), 0);
      EXPECT_LT(m.TransformY(x, y, z), g.GetIntermediateHeight());
    }
    EXPECT_GE(g.GetSliceDistance(), 1.0);
  }
}

TEST(ViewGeometry, ATieOfXAndZGoesToZ) {
  // A turn by 45 degrees about y, scaled: the viewing direction (-1, 0, 1) / 2.
  CMatrix4 v;
  v.SetElement(0, 2, 1), v.SetElement(2, 0, -1);
  CViewGeometry g;
  ASSERT_EQ(g.Setup(v, 8, 8, 8, 1, 1, 0, 0, 0), S_OK);
  EXPECT_EQ(g.GetPrincipalAxis(), 0);
}

TEST(ViewGeometry, TheDirectionLooksAlongTheLightAtTwiceTheResolution) {
  CViewGeometry g;
  ASSERT_EQ(g.SetupDirection(CMatrix4(), 16, 16, 16, 1, 1, 0, 90), S_OK);
  EXPECT_EQ(g.GetDirectionPrincipalAxis(), 0);
  CMatrix4 m;
  g.GetDirectionMatrix(m);
  // One sample along z changes neither column nor row; along x two pixels.
  EXPECT_NEAR(m.GetElement(0, 2), 0, 1e-12);
  EXPECT_NEAR(m.GetElement(1, 2), 0, 1e-12);
  EXPECT_NEAR(std::hypot(m.GetElement(0, 0), m.GetElement(1, 0)), 2, 1e-12);
  // The volume centre is the image centre.
  EXPECT_NEAR(m.TransformX(7.5, 7.5, 7.5), (g.GetDirectionWidth() - 1) * 0.5, 1e-9);
  EXPECT_NEAR(m.TransformY(7.5, 7.5, 7.5), (g.GetDirectionHeight() - 1) * 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(g.GetDirectionSliceDistance(), 1.0);
}

TEST(ViewGeometry, PictureSizesKeepTheWindowsParityAndAZeroZoomIsRefused) {
  CViewGeometry g;
  ASSERT_EQ(g.Setup(Turned(30, 0, 1, 0), 40, 40, 40, 1, 1, 0, 0, 0), S_OK);
  const CMatrix4 t;
  for (int width : {801, 800, 33}) {
    int w = 0, h = 0;
    ASSERT_EQ(g.GetPictureSize(&w, &h, width, 600, 0.5, false, t, t), S_OK);
    EXPECT_EQ(w % 2, width % 2) << width;
    EXPECT_LE(w, width);
    EXPECT_EQ(h % 2, 0);
  }
  CMatrix4 m;
  EXPECT_EQ(g.GetPresentationMatrix(m, 100, 100, 0.0), E_INVALIDARG);
  EXPECT_EQ(GetRecordedError(), E_INVALIDARG);
  EXPECT_EQ(g.GetDirectionPresentationMatrix(m, 100, 100, 0.0, 1.0), E_INVALIDARG);
  long a, b, c, d;
  EXPECT_EQ(g.GetOffsets(&a, &b, &c, &d, 100, 100, 0.0, t, t), E_INVALIDARG);
  EXPECT_EQ(g.Setup(t, 0, 4, 4, 1, 1, 0, 0, 0), E_INVALIDARG);
}

}  // namespace view_geometry
}  // namespace
