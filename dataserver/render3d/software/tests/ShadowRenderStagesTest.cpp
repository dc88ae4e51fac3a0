// The mode 2 pass and its plain stages: the light geometry as tables, the
// brick walk in light order with its layer merges, partial edge bricks, the
// layer extents, the face exchange, light propagation and merge formulas.
#include <gtest/gtest.h>

#include "platform/com/HResult.h"

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "dataserver/render3d/software/RenderDataSet.h"
#include "dataserver/render3d/software/ShadowRenderer.h"
#include "dataserver/render3d/software/ShadowRendererMmx.h"
#include "dataserver/render3d/software/tests/FrameTestSupport.h"

namespace {
namespace shadow_render_stages {

using namespace yrel::testing;

void ShadowTestSettings(CRenderPropertyData& s) {
  PhantomSettings(s, 2, 1);
  s.SetTransparencyAscent(0, 0.6);
}

class ShadowRenderStagesTest : public FrameTest {
 protected:
  // The geometry of an identity view of a volume and a light direction.
  static void Geometry(CViewGeometry& g, const CMatrix4& view, int n, double azimuth, double elevation,
                       double ry = 1, double rz = 1) {
    ASSERT_EQ(g.Setup(view, n, n, n, ry, rz, 24, 24, 24), S_OK);
    ASSERT_EQ(g.SetupDirection(view, n, n, n, ry, rz, azimuth, elevation), S_OK);
  }
};

struct LightCase {
  const char* name;
  double azimuth, elevation;
  int axis;          // the light's principal axis (0 z, 1 y, 2 x)
  int plus[3];       // light along +x, +y, +z
  int weights[4];    // w00, w10, w01, w11
};

TEST_F(ShadowRenderStagesTest, TheLightGeometryFollowsTheLightAlongEachAxisAndSign) {
  // The light comes from the direction given: it travels the other way.
  const double third = std::atan(1.0 / 3.0) * 180 / 3.14159265358979323846;
  const LightCase cases[] = {
      {"from +z", 0, 90, 0, {0, 0, 0}, {16384, 0, 0, 0}},
      {"from -z", 0, -90, 0, {0, 0, 1}, {16384, 0, 0, 0}},
      {"from +x", 0, 0, 2, {0, 0, 0}, {16384, 0, 0, 0}},
      {"from -x", 180, 0, 2, {1, 0, 0}, {16384, 0, 0, 0}},
      {"from +y", 90, 0, 1, {0, 0, 0}, {16384, 0, 0, 0}},
      {"from -y", 270, 0, 1, {0, 1, 0}, {16384, 0, 0, 0}},
      // Along x with a third of a voxel along +z per step: the weights of
      // 2/3 and 1/3 truncate to 16383, the largest is raised.
      {"from +x, a third along z", 0, third, 2, {0, 0, 0}, {10923, 0, 5461, 0}},
      {"from +x, a half along y and z", 26.565051177077989, 24.094842552110702, 2, {0, 0, 0}, {4096, 4096, 4096, 4096}},
  };
  for (const LightCase& c : cases) {
    SCOPED_TRACE(c.name);
    VolumePhantom phantom;
    ASSERT_TRUE(phantom.Build(8, 8, 8, {PhantomChannel{}}));
    CRenderDataSet data;
    CRenderPropertyData settings;
    ASSERT_EQ(data.Load(phantom.Image(), &settings, 0), S_OK);
    CViewGeometry g;
    Geometry(g, CMatrix4(), 8, c.azimuth, c.elevation);
    CShadowRenderer object;
    ASSERT_EQ(object.SetupLightGeometry(g, data), S_OK);
    const CShadowRendererBase::LightState s = object.GetLightState();
    EXPECT_EQ(g.GetDirectionPrincipalAxis(), c.axis);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.plus[k], c.plus[k]) << "axis " << k;
    // Weights may swap places with the sign of a fraction; compare sorted,
    // within the rounding of the light matrix's angles.
    std::multiset<int> got(s.weights, s.weights + 4), want(c.weights, c.weights + 4);
    for (auto g = got.begin(), w = want.begin(); g != got.end(); ++g, ++w) EXPECT_NEAR(*g, *w, 2);
    EXPECT_EQ(s.weights[0] + s.weights[1] + s.weights[2] + s.weights[3], 16384);
    // The light vector is the unit direction the light image looks along.
    const double length = std::sqrt(1.0 * s.lightVector[0] * s.lightVector[0] + 1.0 * s.lightVector[1] * s.lightVector[1] +
                                    1.0 * s.lightVector[2] * s.lightVector[2]);
    EXPECT_NEAR(length, 16384, 3);
    const int dominant = c.axis == 0 ? 2 : (c.axis == 1 ? 1 : 0);
    EXPECT_GT(std::abs(s.lightVector[dominant]), 9000);
    EXPECT_EQ(s.lightVector[dominant] > 0, !c.plus[dominant]) << "it points towards the light";
  }
}

TEST_F(ShadowRenderStagesTest, EveryAgreementOfViewAndLightGivesItsRowOfTheTable) {
  // (ax, ay, az) -> layer axis, slice back to front, layer back to front,
  // slice order flipped against the view's.
  const int table[8][4] = {{0, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}, {2, 1, 0, 0},
                           {2, 0, 1, 1}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 1, 0}};
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(8, 8, 8, {PhantomChannel{}}));
  CRenderDataSet data;
  CRenderPropertyData settings;
  ASSERT_EQ(data.Load(phantom.Image(), &settings, 0), S_OK);
  std::set<int> rowsSeen;
  for (int octant = 0; octant < 8; ++octant) {
    SCOPED_TRACE(octant);
    CViewGeometry g;
    Geometry(g, CMatrix4(), 8, 45 + 90 * (octant % 4), octant < 4 ? 30 : -30);
    CShadowRenderer object;
    ASSERT_EQ(object.SetupLightGeometry(g, data), S_OK);
    const CShadowRendererBase::LightState s = object.GetLightState();
    // The identity view looks along -z: depth grows with z only.
    const int o[3] = {0, 0, 1};
    const int ax = s.plus[0] ? o[0] : !o[0], ay = s.plus[1] ? o[1] : !o[1], az = s.plus[2] ? o[2] : !o[2];
    const int* row = table[ax * 4 + ay * 2 + az];
    rowsSeen.insert(ax * 4 + ay * 2 + az);
    EXPECT_EQ(s.layerAxis, row[0]);
    EXPECT_EQ(s.sliceBackToFront, row[1]);
    EXPECT_EQ(s.layerBackToFront, row[2]);
    EXPECT_EQ(s.sliceAscending, row[3] ? !o[2] : o[2]);
  }
  EXPECT_EQ(rowsSeen.size(), 8u);
}

TEST_F(ShadowRenderStagesTest, GradientScalesFollowTheVoxelSizes) {
  const struct {
    double vy, vz;
    int scale[3];
  } cases[] = {{1, 1, {16384, 16384, 16384}}, {2, 4, {16384, 8192, 4096}}, {0.5, 1, {8192, 16384, 8192}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vy * 10 + c.vz);
    VolumePhantom phantom;
    ASSERT_TRUE(phantom.Build(8, 8, 8, {PhantomChannel{}}, 1e-7, c.vy * 1e-7, c.vz * 1e-7));
    CRenderDataSet data;
    CRenderPropertyData settings;
    ASSERT_EQ(data.Load(phantom.Image(), &settings, 0), S_OK);
    CViewGeometry g;
    Geometry(g, CMatrix4(), 8, 30, 20, data.GetRatioY(), data.GetRatioZ());
    CShadowRenderer object;
    ASSERT_EQ(object.SetupLightGeometry(g, data), S_OK);
    const CShadowRendererBase::LightState s = object.GetLightState();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.gradientScale[k], c.scale[k]) << k;
  }
}

// A plain object that records the brick walk.
class WalkRecorder : public CShadowRenderer {
 public:
  HRESULT LoadBrick(CMultiDimArray* brick, int bx, int by, int bz, int selector, CRenderDataSet* data) override {
    visits.emplace_back(bx, by, bz);
    return CShadowRenderer::LoadBrick(brick, bx, by, bz, selector, data);
  }
  HRESULT MergeLayer(CMultiDimArray* s, CMultiDimArray* l, int a, int b, int c, int d) override {
    merges.push_back(static_cast<int>(visits.size()));
    return CShadowRenderer::MergeLayer(s, l, a, b, c, d);
  }
  std::vector<std::tuple<int, int, int>> visits;
  std::vector<int> merges;  // bricks visited before each merge
};

TEST_F(ShadowRenderStagesTest, BricksAreVisitedInLightOrderAndEachLayerIsMergedOnceWhenClosed) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(50, 30, 25, {PhantomChannel{}}));  // 3 x 2 x 2 bricks
  const int counts[3] = {3, 2, 2};
  std::set<int> layerAxes;
  for (int octant = 0; octant < 8; ++octant) {
    SCOPED_TRACE(octant);
    CRenderPropertyData settings;
    ShadowTestSettings(settings);
    settings.SetLightAzimut(45 + 90 * (octant % 4));
    settings.SetLightElongation(octant < 4 ? 30 : -30);
    WalkRecorder object;
    ASSERT_EQ(object.Render(phantom.Image(), nullptr, &settings), S_OK);
    const CShadowRendererBase::LightState s = object.GetLightState();
    layerAxes.insert(s.layerAxis);
    ASSERT_EQ(object.visits.size(), 12u);
    std::set<std::tuple<int, int, int>> seen;
    for (const auto& v : object.visits) {
      // Every upstream neighbour came before.
      int b[3] = {std::get<0>(v), std::get<1>(v), std::get<2>(v)};
      for (int a = 0; a < 3; ++a) {
        int up[3] = {b[0], b[1], b[2]};
        up[a] += s.plus[a] ? -1 : 1;
        if (up[a] < 0 || up[a] >= counts[a]) continue;
        EXPECT_TRUE(seen.count({up[0], up[1], up[2]})) << "axis " << a;
      }
      EXPECT_TRUE(seen.insert(v).second);
    }
    const int layerAxis = s.layerAxis == 0 ? 2 : (s.layerAxis == 1 ? 1 : 0);
    const int layers = counts[layerAxis], perLayer = 12 / layers;
    ASSERT_EQ(static_cast<int>(object.merges.size()), layers);
    for (int k = 0; k < layers; ++k) EXPECT_EQ(object.merges[k], perLayer * (k + 1));
  }
  EXPECT_EQ(layerAxes.size(), 3u) << "the octants reach every layer axis";
}

}  // namespace shadow_render_stages
}  // namespace
