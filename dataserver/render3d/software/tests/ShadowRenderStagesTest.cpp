// The mode 2 pass and its plain stages: the light geometry as tables, the
// brick walk in light order with its layer merges, partial edge bricks, the
// layer extents, the face exchange, light propagation and merge formulas.
#include <gtest/gtest.h>

#include "platform/com/HResult.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "dataserver/render3d/stages/RenderDataSet.h"
#include "dataserver/render3d/software/ShadowRenderer.h"
#include "dataserver/render3d/software/ShadowRendererMmx.h"
#include "dataserver/render3d/software/tests/FrameTestSupport.h"

namespace {
namespace shadow_render_stages {

using namespace yrel::testing;

// One channel and the same slope as in the frame tests. Light angles and view are left to the
// caller.
void ShadowTestSettings(CRenderPropertyData& s) {
  PhantomSettings(s, 2, 1);
  s.SetTransparencyAscent(0, 0.6);
}

class ShadowRenderStagesTest : public FrameTest {
 protected:
  // The geometry of an identity view of a volume and a light direction.
  static void Geometry(CViewGeometry& g, const CMatrix4& view, int n, double azimuth, double elevation,
                       double ry = 1, double rz = 1) {
    // Bricks of 24 voxels on each axis, as in the renderer's own walk. The two asserts end this
    // helper and not the calling test, which goes on with whatever geometry it then has.
    ASSERT_EQ(g.Setup(view, n, n, n, ry, rz, 24, 24, 24), S_OK);
    ASSERT_EQ(g.SetupDirection(view, n, n, n, ry, rz, azimuth, elevation), S_OK);
  }
};

// The expected weights are fractions of 16384, which stands for 1. They say how much of its light
// a voxel takes from each of four neighbours in the slice before it.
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
  // In the last row one step along x goes half a voxel along y and z: tan(26.565) is 0.5, and
  // tan(24.095) / cos(26.565) is 0.5 as well. Each weight is then 1/2 x 1/2 of 16384, or 4096.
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
    ASSERT_EQ(data.Init(phantom.Image(), &settings, 0), S_OK);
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
    // Both sets run in ascending order, so equal ranks are compared. A difference of 2 is accepted
    // for each weight.
    for (auto g = got.begin(), w = want.begin(); g != got.end(); ++g, ++w) EXPECT_NEAR(*g, *w, 2);
    // The sum has to be exact. Light is weighted again at every slice, so a sum of 16383 would
    // take a little away at each step even through empty voxels, and a larger one would add light.
    EXPECT_EQ(s.weights[0] + s.weights[1] + s.weights[2] + s.weights[3], 16384);
    // The light vector is the unit direction the light image looks along.
    const double length = std::sqrt(1.0 * s.lightVector[0] * s.lightVector[0] + 1.0 * s.lightVector[1] * s.lightVector[1] +
                                    1.0 * s.lightVector[2] * s.lightVector[2]);
    // The components are whole numbers with 16384 for 1, so the length may miss the unit by a few
    // counts.
    EXPECT_NEAR(length, 16384, 3);
    // Translates the numbering of principal axes (0 z, 1 y, 2 x) into the index of the vector,
    // where x is 0.
    const int dominant = c.axis == 0 ? 2 : (c.axis == 1 ? 1 : 0);
    // The largest component of a unit vector is at least 1 / sqrt(3), here 9459, so 9000 holds for
    // any direction with some room for rounding.
    EXPECT_GT(std::abs(s.lightVector[dominant]), 9000);
    EXPECT_EQ(s.lightVector[dominant] > 0, !c.plus[dominant]) << "it points towards the light";
  }
}

// Every row of the table is reached by one of the eight sign combinations of the light. Where
// light and view run along an axis in the same sense, its flag in the row index is 1.
TEST_F(ShadowRenderStagesTest, EveryAgreementOfViewAndLightGivesItsRowOfTheTable) {
  // (ax, ay, az) -> layer axis, slice back to front, layer back to front,
  // slice order flipped against the view's.
  const int table[8][4] = {{0, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}, {2, 1, 0, 0},
                           {2, 0, 1, 1}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 1, 0}};
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(8, 8, 8, {PhantomChannel{}}));
  CRenderDataSet data;
  CRenderPropertyData settings;
  ASSERT_EQ(data.Init(phantom.Image(), &settings, 0), S_OK);
  // Collects the rows used, so the test notices if two octants fall on one row and another row
  // goes unchecked.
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
    // Octant 0 has the light at +x, +y and +z, so it travels down all three axes and plus is 0, 0,
    // 0. With depth growing along z only, the flags are 1, 1, 0: row 6, layer axis 0, slices back
    // to front and layers front to back.
    const int ax = s.plus[0] ? o[0] : !o[0], ay = s.plus[1] ? o[1] : !o[1], az = s.plus[2] ? o[2] : !o[2];
    const int* row = table[ax * 4 + ay * 2 + az];
    rowsSeen.insert(ax * 4 + ay * 2 + az);
    EXPECT_EQ(s.layerAxis, row[0]);
    EXPECT_EQ(s.sliceBackToFront, row[1]);
    EXPECT_EQ(s.layerBackToFront, row[2]);
    // The last column is relative to the view: 1 means the slices run against the sense in which
    // depth grows, 0 means they run with it.
    EXPECT_EQ(s.sliceAscending, row[3] ? !o[2] : o[2]);
  }
  EXPECT_EQ(rowsSeen.size(), 8u);
}

// Differences between neighbouring voxels are no slopes until they are divided by the distance.
// The smallest voxel edge gets 16384 and a longer one its share: with edges 1, 2 and 4 the scales
// are 16384, 8192 and 4096; with 1, 0.5 and 1 the y axis becomes the reference.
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
    ASSERT_EQ(data.Init(phantom.Image(), &settings, 0), S_OK);
    CViewGeometry g;
    Geometry(g, CMatrix4(), 8, 30, 20, data.GetVoxelSizeY(true), data.GetVoxelSizeZ(true));
    CShadowRenderer object;
    ASSERT_EQ(object.SetupLightGeometry(g, data), S_OK);
    const CShadowRendererBase::LightState s = object.GetLightState();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.gradientScale[k], c.scale[k]) << k;
  }
}

// A plain object that records the brick walk.
class WalkRecorder : public CShadowRenderer {
 public:
  // Notes the brick and then loads it as usual, so the walk observed is that of a real render.
  HRESULT LoadBrick(CMultiDimArray* brick, int bx, int by, int bz, int selector, CRenderDataSet* data) override {
    visits.emplace_back(bx, by, bz);
    return CShadowRenderer::LoadBrick(brick, bx, by, bz, selector, data);
  }
  // Stores how many bricks had been loaded when the merge came. This number is enough to tell
  // whether a layer was closed too early or too late.
  HRESULT MergeLayer(CMultiDimArray* s, CMultiDimArray* l, int a, int b, int c, int d) override {
    merges.push_back(static_cast<int>(visits.size()));
    return CShadowRenderer::MergeLayer(s, l, a, b, c, d);
  }
  std::vector<std::tuple<int, int, int>> visits;
  std::vector<int> merges;  // bricks visited before each merge
};

// A brick can be lit only when the neighbours on the light's side have passed on their faces, so
// the order of the walk is a rule and not a matter of speed. The test checks it for the eight
// light octants and also checks where the layers end.
TEST_F(ShadowRenderStagesTest, BricksAreVisitedInLightOrderAndEachLayerIsMergedOnceWhenClosed) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(50, 30, 25, {PhantomChannel{}}));  // 3 x 2 x 2 bricks
  const int counts[3] = {3, 2, 2};
  std::set<int> layerAxes;
  for (int octant = 0; octant < 8; ++octant) {
    SCOPED_TRACE(octant);
    CRenderPropertyData settings;
    ShadowTestSettings(settings);
    settings.SetLightElongation(45 + 90 * (octant % 4));
    settings.SetLightAzimut(octant < 4 ? 30 : -30);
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
        // Light travelling towards higher indices comes from the lower neighbour, otherwise from
        // the higher one. With plus set for x, brick 2 needs brick 1 before it.
        up[a] += s.plus[a] ? -1 : 1;
        // At the volume's rim there is no neighbour to wait for.
        if (up[a] < 0 || up[a] >= counts[a]) continue;
        EXPECT_TRUE(seen.count({up[0], up[1], up[2]})) << "axis " << a;
      }
      // The insertion fails when a brick was visited before; together with the count of 12 this
      // shows that each brick comes exactly once.
      EXPECT_TRUE(seen.insert(v).second);
    }
    // The stored axis number runs 0 z, 1 y, 2 x and is turned round here. Layers along x give 3
    // merges, after 4, 8 and 12 bricks; layers along y or z give 2, after 6 and 12.
    const int layerAxis = s.layerAxis == 0 ? 2 : (s.layerAxis == 1 ? 1 : 0);
    const int layers = counts[layerAxis], perLayer = 12 / layers;
    ASSERT_EQ(static_cast<int>(object.merges.size()), layers);
    for (int k = 0; k < layers; ++k) EXPECT_EQ(object.merges[k], perLayer * (k + 1));
  }
  EXPECT_EQ(layerAxes.size(), 3u) << "the octants reach every layer axis";
}

// The smallest walk is one brick followed by one merge. With no channel enabled Render still
// succeeds and leaves a picture, so a present after it has something to draw.
TEST_F(ShadowRenderStagesTest, OneBrickIsOneLayerAndNoEnabledChannelSkipsTheWalk) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(24, 24, 24, {PhantomChannel{}, PhantomChannel{}}));
  CRenderPropertyData settings;
  ShadowTestSettings(settings);
  settings.SetChannelEnabled(1, 0);
  WalkRecorder object;
  ASSERT_EQ(object.Render(phantom.Image(), nullptr, &settings), S_OK);
  EXPECT_EQ(object.visits.size(), 1u);
  EXPECT_EQ(object.merges, std::vector<int>{1});
  settings.SetChannelEnabled(0, 0);
  WalkRecorder none;
  ASSERT_EQ(none.Render(phantom.Image(), nullptr, &settings), S_OK);
  EXPECT_TRUE(none.visits.empty());
  EXPECT_TRUE(none.merges.empty());
  // The stored picture lets the whole background through.
  const CMultiDimArray& image = none.GetColourImage();
  ASSERT_EQ(image.GetDimensionCount(), 2);
  const DWORD* p = static_cast<const DWORD*>(image.GetData());
  // Byte 3 holds the share of the background that gets through, not the opacity. 255 with black
  // colour therefore means an empty picture.
  for (size_t i = 0; i < image.GetElementCount(); ++i) ASSERT_EQ(p[i], 0xFF000000u);
}

// The stage state of either object, open to the tests.
template <class Object>
struct Exposed : Object {
  using Object::m_gradientScale;
  using Object::m_inverseRoots;
  using Object::m_lightVector;
  using Object::m_layerBackToFront;
  using Object::m_plus;
  using Object::m_weights;
};

// Row length 25 leaves one voxel for the second brick. Columns 0 and 1 of that brick hold voxels
// 23 and 24, the border and the last voxel, and the columns after them lie outside and must read
// 0.
TEST_F(ShadowRenderStagesTest, ABrickAtTheVolumesEdgeKeepsItsBordersOutsideTheVolumeZero) {
  struct Case {
    int bits;
    double level;
  };
  for (const Case& c : {Case{8, 200.0 / 255}, Case{12, 3200.0 / 4095}}) {
    SCOPED_TRACE(c.bits);
    VolumePhantom phantom;
    PhantomChannel channel;
    channel.shape = PhantomChannel::Constant, channel.bits = c.bits, channel.level = c.level;
    ASSERT_TRUE(phantom.Build(25, 24, 24, {channel}));
    const int v = phantom.Value(0, 3, 3, 3);
    ASSERT_EQ(v, c.bits == 8 ? 200 : 3200);
    CRenderPropertyData settings;
    ShadowTestSettings(settings);
    CRenderDataSet data;
    ASSERT_EQ(data.Init(phantom.Image(), &settings, 0), S_OK);
    CShadowRenderer object;
    // The type is 1 for one-byte samples and 2 for two-byte ones; 12-bit data takes two bytes.
    const int types[1] = {c.bits == 8 ? 1 : 2};
    object.SetFrame(25, 24, 24, types, 1);
    CViewGeometry g;
    // Prepare is called with null pointers apart from the settings and the geometry, which lets
    // the test run the loading stage alone, without a whole render.
    ASSERT_EQ(object.Prepare(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &settings, g), S_OK);
    CTypedArray16 brick;
    // The array holds two-byte elements in slices, rows, components and columns. 24 voxels and a
    // border on both sides make 26, and one channel needs four components.
    ASSERT_TRUE(brick.Create(2, 4, 26, 26, 4, 26));
    ASSERT_EQ(object.LoadBrick(&brick, 1, 0, 0, 0, &data), S_OK);
    const BrickView b(brick);
    // The same value component for 200 in 8 bits and 3200 in 12.
    const int value = 12800;
    // The value component has 14 bits for either sample type: 200 x 64 and 3200 x 4 both give
    // 12800. Rows and slices have data from 1 to 24, because their index 0 would be voxel -1.
    for (int z = 0; z < 26; ++z)
      for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 26; ++x) {
          const bool inside = x <= 1 && y >= 1 && y <= 24 && z >= 1 && z <= 24;
          ASSERT_EQ(b.At(x, y, z, 2), inside ? value : 0) << x << " " << y << " " << z;
          ASSERT_EQ(b.At(x, y, z, 0) > 0, inside);
          // Loading leaves the light component at 0; the light stages fill it afterwards.
          ASSERT_EQ(b.At(x, y, z, 3), 0);
        }
    // A brick wholly outside the volume stays zero.
    ASSERT_EQ(object.LoadBrick(&brick, 2, 0, 0, 0, &data), S_OK);
    // The array still held the edge brick, so the zeros also prove that loading clears what it
    // does not fill. Brick 2 starts at voxel 48 of a row of 25, and even its border lies outside.
    const WORD* w = static_cast<const WORD*>(brick.GetData());
    for (size_t i = 0; i < brick.GetElementCount(); ++i) ASSERT_EQ(w[i], 0);
  }
}

// An offset of 0.5 could give samples of 0 an opacity of their own. When several channels are
// mixed, a voxel without data in any of them has to stay empty in all seven components.
TEST_F(ShadowRenderStagesTest, SeveralChannelsWithoutDataGiveNoColourAndNoOpacity) {
  VolumePhantom phantom;
  PhantomChannel zero;
  zero.shape = PhantomChannel::Constant, zero.level = 0;
  ASSERT_TRUE(phantom.Build(10, 10, 10, {zero, zero}));
  CRenderPropertyData settings;
  PhantomSettings(settings, 2, 2);
  settings.SetTransparencyOffset(0, 0.5), settings.SetTransparencyOffset(1, 0.5);
  CRenderDataSet data;
  ASSERT_EQ(data.Init(phantom.Image(), &settings, 0), S_OK);
  CShadowRenderer object;
  const int types[2] = {1, 1};
  object.SetFrame(10, 10, 10, types, 2);
  CViewGeometry g;
  ASSERT_EQ(object.Prepare(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &settings, g), S_OK);
  CTypedArray16 brick;
  ASSERT_TRUE(brick.Create(2, 4, 26, 26, 7, 26));
  ASSERT_EQ(object.LoadBrick(&brick, 0, 0, 0, 0, &data), S_OK);
  const WORD* w = static_cast<const WORD*>(brick.GetData());
  for (size_t i = 0; i < brick.GetElementCount(); ++i) ASSERT_EQ(w[i], 0) << i;
}

// Unlike the finished frames, the loaded bricks must agree to the bit, so that later differences
// between the variants come from the light and merge stages.
TEST_F(ShadowRenderStagesTest, BothObjectsLoadTheSameBrickFromSeveralChannels) {
  VolumePhantom phantom;
  PhantomChannel noise, ball, ramp;
  noise.shape = PhantomChannel::Noise, noise.seed = 9;
  ball.bits = 12;
  ramp.shape = PhantomChannel::RampX;
  ASSERT_TRUE(phantom.Build(30, 28, 26, {noise, ball, ramp}));
  CRenderPropertyData settings;
  PhantomSettings(settings, 2, 3);
  settings.SetChannelColor(0, 0x0000FF), settings.SetChannelColor(1, 0x00FF80), settings.SetChannelColor(2, 0xFF4000);
  std::vector<WORD> bricks[2];
  for (int simd = 0; simd < 2; ++simd) {
    CRenderDataSet data;
    ASSERT_EQ(data.Init(phantom.Image(), &settings, simd), S_OK);
    CShadowRenderer plain;
    CShadowRendererMmx packed;
    CShadowRendererBase& object = simd ? static_cast<CShadowRendererBase&>(packed) : plain;
    // One entry per channel: the ball has 12 bits and so two bytes a sample, its neighbours one
    // byte. Both sample widths are mixed in one brick.
    const int types[3] = {1, 2, 1};
    object.SetFrame(30, 28, 26, types, 3);
    CViewGeometry g;
    ASSERT_EQ(object.Prepare(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &settings, g), S_OK);
    CTypedArray16 brick;
    ASSERT_TRUE(brick.Create(2, 4, 26, 26, 7, 26));
    // Brick (1, 0, 1) is cut off on two axes: it holds voxels 24 to 29 along x and 24 and 25 along
    // z. The loaders must agree on the partial rows as well as on the mixing.
    ASSERT_EQ(object.LoadBrick(&brick, 1, 0, 1, 0, &data), S_OK);
    const WORD* w = static_cast<const WORD*>(brick.GetData());
    bricks[simd].assign(w, w + brick.GetElementCount());
  }
  EXPECT_EQ(bricks[0], bricks[1]);
  int coloured = 0;
  for (WORD w : bricks[0]) coloured += w != 0;
  // Two empty bricks would also be equal, so a minimum of filled elements is required.
  EXPECT_GT(coloured, 1000);
}

// Light propagated along z on a brick of random light opacities, by the
// formula: t = (1 - opacity) light, destination = sum of w t of the four
// upstream neighbours, in the plain arithmetic (>> 14) or the packed one.
void PropagationModel(std::vector<WORD>& light, const std::vector<WORD>& opacity, int n, const int plus[3],
                      const int w[4], int axis, bool packed) {
  // The model works on cubes with a border of one voxel on each side. The border on the light's
  // side holds what comes in, and the last step writes the border that the next brick takes over.
  const int s = n + 2;
  auto index = [s](int x, int y, int z) { return (static_cast<size_t>(z) * s + y) * s + x; };
  // slice axis, column axis, row axis
  const int sa = axis, ca = axis == 0 ? 1 : 0, ra = axis == 2 ? 1 : 2;
  for (int k = 0; k <= n; ++k) {
    // With n = 6 and light towards higher indices, slices 0 to 6 light slices 1 to 7. In the other
    // direction slices 7 to 1 light slices 6 to 0. The order matters because each slice passes on
    // the light it has just received.
    const int src = plus[sa] ? k : n + 1 - k, dst = plus[sa] ? src + 1 : src - 1;
    auto at = [&](int slice, int c, int r) {
      int p[3];
      p[sa] = slice, p[ca] = c, p[ra] = r;
      return index(p[0], p[1], p[2]);
    };
    auto t = [&](int c, int r) {
      const size_t i = at(src, c, r);
      if (packed) {
        // Imitates a subtraction that stops at 0, so an opacity above 0x4000 blocks all light
        // instead of wrapping to a large value.
        const WORD o = opacity[i] > 0x4000 ? 0 : static_cast<WORD>(0x4000 - opacity[i]);
        // The packed form keeps the upper 16 bits of the product and shifts them back by 2, which
        // loses the two lowest bits. Light of 4099 through an empty voxel gives 4096 here and 4099
        // in the plain form.
        return static_cast<WORD>(((static_cast<short>(o) * static_cast<short>(light[i])) >> 16) << 2);
      }
      return static_cast<WORD>(((0x4000 - opacity[i]) * light[i]) >> 14);
    };
    std::vector<WORD> ts(static_cast<size_t>(s) * s);
    for (int r = 0; r < s; ++r)
      for (int c = 0; c < s; ++c) ts[r * s + c] = t(c, r);
    for (int r = 0; r <= n; ++r)
      for (int c = 0; c <= n; ++c) {
        const WORD a = ts[r * s + c], b = ts[r * s + c + 1], d = ts[(r + 1) * s + c], e = ts[(r + 1) * s + c + 1];
        WORD out;
        if (packed) {
          auto hi = [](int x, WORD y) { return static_cast<WORD>((static_cast<short>(x) * static_cast<short>(y)) >> 16); };
          // The four weighted parts are cut to 16 bits one by one before the sum, so the packed
          // result can fall below the plain one, which shifts once after adding.
          out = static_cast<WORD>(static_cast<WORD>(hi(w[0], a) + hi(w[1], b) + hi(w[2], d) + hi(w[3], e)) << 2);
        } else {
          out = static_cast<WORD>((w[0] * a + w[1] * b + w[2] * d + w[3] * e) >> 14);
        }
        // The target moves up by one column where the light travels towards higher columns: voxel
        // c + 1 then draws on columns c and c + 1, otherwise voxel c does. The column and row on
        // the upstream border are not written and keep their incoming light.
        light[at(dst, c + plus[ca], r + plus[ra])] = out;
      }
  }
}

template <class Object>
void CheckPropagation(int axis, const int plus[3], const int weights[4], bool packed) {
  // The seed differs for each axis and direction and is fixed, so a failure comes back with the
  // same numbers.
  std::mt19937 random(axis * 8 + plus[0] * 4 + plus[1] * 2 + plus[2]);
  const int n = 6, s = n + 2;
  CTypedArray16 brick;
  ASSERT_TRUE(brick.Create(2, 4, s, s, 4, s));
  const BrickView b(brick);
  std::vector<WORD> light(static_cast<size_t>(s) * s * s), opacity(light.size());
  for (int z = 0; z < s; ++z)
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x) {
        const size_t i = (static_cast<size_t>(z) * s + y) * s + x;
        // Opacity stays below a quarter of full, so light survives through all slices; with larger
        // values the last slices would be almost dark and show little.
        opacity[i] = b.At(x, y, z, 1) = static_cast<WORD>(random() % 0x1000);
        light[i] = b.At(x, y, z, 3) = static_cast<WORD>(random() % 0x4001);
      }
  PropagationModel(light, opacity, n, plus, weights, axis, packed);
  Exposed<Object> object;
  // Directions and weights are set directly, without a light geometry, so that every axis can be
  // combined with every sign.
  for (int k = 0; k < 3; ++k) object.m_plus[k] = plus[k];
  for (int k = 0; k < 4; ++k) object.m_weights[k] = weights[k];
  // The axis number is the array index here, 0 for x to 2 for z, the reverse of the numbering of
  // principal axes.
  if (axis == 2) object.PropagateLightZ(&brick);
  else if (axis == 1) object.PropagateLightY(&brick);
  else object.PropagateLightX(&brick);
  // Compares the borders too, so a stage that writes outside its target range is noticed.
  for (int z = 0; z < s; ++z)
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x)
        ASSERT_EQ(b.At(x, y, z, 3), light[(static_cast<size_t>(z) * s + y) * s + x]) << x << " " << y << " " << z;
}

TEST_F(ShadowRenderStagesTest, LightPropagatesAlongEachAxisAndDirectionByItsFormulaInBothArithmetics) {
  // The weights add up to 16384 and are all different; equal ones would hide a mix-up of columns
  // and rows.
  const int weights[4] = {7000, 3000, 4384, 2000};
  for (int axis = 0; axis < 3; ++axis)
    for (int flags = 0; flags < 8; ++flags) {
      SCOPED_TRACE(testing::Message() << "axis " << axis << " flags " << flags);
      const int plus[3] = {flags & 1, (flags >> 1) & 1, (flags >> 2) & 1};
      CheckPropagation<CShadowRenderer>(axis, plus, weights, false);
      CheckPropagation<CShadowRendererMmx>(axis, plus, weights, true);
    }
}

// The first component of an image is the light it lets through, the others are colour. Merging
// multiplies the first components and adds the colours, one of them dimmed by whatever lies in
// front of it.
TEST_F(ShadowRenderStagesTest, MergeLayerFollowsBothFormulasAndResetsTheLayer) {
  std::mt19937 random(5);
  for (int simd = 0; simd < 2; ++simd)
    for (int backToFront = 0; backToFront < 2; ++backToFront)
      for (int comps : {2, 4}) {
        SCOPED_TRACE(testing::Message() << simd << backToFront << comps);
        CTypedArray16 s, l, s0, l0;
        ASSERT_TRUE(s.Create(2, 3, 6, comps, 16) && l.Create(2, 3, 6, comps, 16));
        for (CTypedArray16* a : {&s, &l}) {
          WORD* w = static_cast<WORD*>(a->GetData());
          // The two lowest bits are cleared, which makes the inputs multiples of 4 like the
          // results of the packed arithmetic.
          for (size_t i = 0; i < a->GetElementCount(); ++i) w[i] = static_cast<WORD>(random() % 0x4001 & ~3u);
        }
        s0.CopyFrom(&s), l0.CopyFrom(&l);
        const int types[2] = {1, 1};
        Exposed<CShadowRenderer> plain;
        Exposed<CShadowRendererMmx> packed;
        CShadowRendererBase& object = simd ? static_cast<CShadowRendererBase&>(packed) : plain;
        // The number of channels decides the layout an object expects: two components for one
        // channel, four for several.
        plain.SetFrame(4, 4, 4, types, comps == 4 ? 2 : 1), packed.SetFrame(4, 4, 4, types, comps == 4 ? 2 : 1);
        plain.m_layerBackToFront = packed.m_layerBackToFront = backToFront;
        // Columns 5 to 9 (the SIMD object widens them to 4..12), rows 1 to 4.
        const HRESULT hr = object.MergeLayer(&s, &l, 5, 9, 1, 4);
        ASSERT_EQ(hr, S_OK);
        // The SIMD object works on groups of four columns, so its range is rounded outwards to 4
        // and 12.
        const int a = simd ? 4 : 5, b = simd ? 12 : 9;
        // In the layout with two components the plain object merges every row, whatever row range
        // it is given.
        const bool allRows = !simd && comps == 2;
        auto at = [comps](CTypedArray16& x, int r, int c, int col) {
          return static_cast<WORD*>(x.GetData())[(static_cast<size_t>(r) * comps + c) * 16 + col];
        };
        for (int r = 0; r < 6; ++r)
          for (int col = 0; col < 16; ++col) {
            const bool inside = col >= a && col < b && (allRows || (r >= 1 && r < 4));
            const int st = at(s0, r, 0, col), lt = at(l0, r, 0, col);
            auto product = [simd](int x, int y) {
              return simd ? static_cast<int>(static_cast<WORD>(((static_cast<short>(x) * static_cast<short>(y)) >> 16) << 2))
                          : (x * y) >> 14;
            };
            EXPECT_EQ(at(s, r, 0, col), inside ? product(st, lt) : st);
            for (int k = 1; k < comps; ++k) {
              const int sd = at(s0, r, k, col), ld = at(l0, r, k, col);
              // Back to front, the new layer lies before the stored picture and dims it. Front to
              // back, the picture dims the layer. With colours 8000 and 4000 and half the light
              // let through by both, the results are 4000 + 4000 = 8000 and 8000 + 2000 = 10000.
              const int want = backToFront ? product(sd, lt) + ld : sd + product(ld, st);
              EXPECT_EQ(at(s, r, k, col), inside ? static_cast<WORD>(want) : sd) << r << " " << k << " " << col;
            }
            // The plain object starts the whole layer again, the SIMD one its rectangle.
            const bool reset = simd ? inside : true;
            // An empty layer lets everything through (0x4000) and has no colour, the neutral start
            // for the next layer.
            EXPECT_EQ(at(l, r, 0, col), reset ? 0x4000 : at(l0, r, 0, col));
            for (int k = 1; k < comps; ++k) EXPECT_EQ(at(l, r, k, col), reset ? 0 : at(l0, r, k, col));
          }
        // An empty rectangle: 1 from the SIMD object, both images unchanged there.
        if (simd) {
          s0.CopyFrom(&s), l0.CopyFrom(&l);
          // The start column lies behind the end column. The return value 1 is no failure code but
          // tells the caller that there was nothing to merge.
          EXPECT_EQ(object.MergeLayer(&s, &l, 9, 5, 1, 4), 1);
          EXPECT_EQ(std::memcmp(s.GetData(), s0.GetData(), s.GetElementCount() * 2), 0);
          EXPECT_EQ(std::memcmp(l.GetData(), l0.GetData(), l.GetElementCount() * 2), 0);
        }
      }
}

// Merging touches only the extent reported for a layer, so a part of the projection outside it
// would be lost from the picture. The turned view makes all three axes contribute to both image
// coordinates.
TEST_F(ShadowRenderStagesTest, EveryLayerExtentHoldsTheProjectionOfItsBricks) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(50, 30, 40, {PhantomChannel{}}));
  for (int octant = 0; octant < 8; ++octant) {
    SCOPED_TRACE(octant);
    CRenderPropertyData settings;
    ShadowTestSettings(settings);
    CMatrix4 view;
    view.RotateDegrees(35, 0, 1, 0);
    view.RotateDegrees(-20, 1, 0, 0);
    settings.SetTransformation(view);
    settings.SetLightElongation(45 + 90 * (octant % 4));
    settings.SetLightAzimut(octant < 4 ? 30 : -30);
    CShadowRenderer object;
    ASSERT_EQ(object.Render(phantom.Image(), nullptr, &settings), S_OK);
    const CMatrix4& m = object.GetViewMatrix();
    const int layerAxis = 2 - object.GetLightState().layerAxis;
    const int size[3] = {50, 30, 40}, bricks[3] = {3, 2, 2};
    for (int bz = 0; bz < 2; ++bz)
      for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 3; ++bx) {
          int c0, c1, r0, r1;
          object.GetLayerExtent(bx, by, bz, &c0, &c1, &r0, &r1);
          const int index[3] = {bx, by, bz};
          // Every voxel of the volume in this layer's bricks, with the far
          // border the compositing reads.
          double lo[3], hi[3];
          // A layer is one brick thick along its axis and spans the whole volume on the other two.
          // For the size of 50 the layers reach from 0 to 24, 24 to 48 and 48 to 49.
          for (int k = 0; k < 3; ++k) {
            lo[k] = k == layerAxis ? index[k] * 24 : 0;
            hi[k] = k == layerAxis ? std::min((index[k] + 1) * 24, size[k] - 1) : size[k] - 1;
          }
          (void)bricks;
          // The eight corners are enough: under a linear projection no voxel of a box falls
          // outside the range of its corners.
          for (int k = 0; k < 8; ++k) {
            const double x = k & 1 ? hi[0] : lo[0], y = k & 2 ? hi[1] : lo[1], z = k & 4 ? hi[2] : lo[2];
            EXPECT_GE(m.TransformX(x, y, z), c0);
            EXPECT_LE(m.TransformX(x, y, z), c1 + 1);
            EXPECT_GE(m.TransformY(x, y, z), r0);
            EXPECT_LE(m.TransformY(x, y, z), r1 + 1);
          }
        }
  }
}

// The number of components selects the conversion: two take the channel's colour from the
// settings, four carry their own colour, and three must leave the target as it was.
TEST_F(ShadowRenderStagesTest, ImageToRgbaTurnsGreyAndColourIntoPixelsAndLeavesOtherLayoutsAlone) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(8, 8, 8, {PhantomChannel{}}));
  CRenderPropertyData settings;
  ShadowTestSettings(settings);
  settings.SetChannelColor(0, 0x4080C0);  // red C0, green 80, blue 40
  CShadowRenderer object;
  const int types[1] = {1};
  object.SetFrame(8, 8, 8, types, 1);
  CViewGeometry g;
  ASSERT_EQ(object.Prepare(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &settings, g), S_OK);
  CTypedArray<DWORD> out;
  CTypedArray8 walls;
  // The target has 3 columns while the source below has 4, so a conversion that used one width for
  // both would go wrong from the second row on.
  ASSERT_TRUE(out.Create(4, 2, 2, 3));
  for (int comps : {2, 3, 4}) {
    SCOPED_TRACE(comps);
    CTypedArray16 s;
    ASSERT_TRUE(s.Create(2, 3, 2, comps, 4));
    WORD* w = static_cast<WORD*>(s.GetData());
    for (int r = 0; r < 2; ++r)
      for (int k = 0; k < comps; ++k)
        for (int x = 0; x < 4; ++x) w[(r * comps + k) * 4 + x] = static_cast<WORD>(k == 0 ? 0x2000 : 0x1000 * (k + x));
    DWORD* o = static_cast<DWORD*>(out.GetData());
    // A filler that none of the conversions yields, so untouched pixels can be recognised.
    for (int i = 0; i < 6; ++i) o[i] = 0x12345678;
    ASSERT_EQ(object.ImageToRgba(&out, walls, s, &settings), S_OK);
    for (int i = 0; i < 6; ++i) {
      // Both source rows hold the same numbers, so the expected pixel depends on its column only.
      const int x = i % 3;
      if (comps == 3) {
        EXPECT_EQ(o[i], 0x12345678u);
        continue;
      }
      // 0x2000 is half of full scale and becomes 127 in byte 3.
      EXPECT_EQ(o[i] >> 24, (0x2000u * 255) >> 14);
      for (int b = 0; b < 3; ++b) {
        // In column 0 the grey image gives C0 x 0x1000 >> 14 = 48 for red. The colour image gives
        // 64 for its first component there, while 0x4000 >> 6 is 256 and has to be held at 255.
        const unsigned v = comps == 2 ? ((0xC08040u >> (8 * b) & 0xFF) * (0x1000u * (1 + x))) >> 14
                                      : std::min(255u, (0x1000u * (b + 1 + x)) >> 6);
        EXPECT_EQ(o[i] >> (8 * b) & 0xFF, v) << i << " " << b;
      }
    }
  }
}

// The parameter d is the share of the light that depends on the gradient; the rest reaches a voxel
// whatever the slope. At 1.0 a flat region goes dark, at 0.4 it keeps about 0.6 of its light.
TEST_F(ShadowRenderStagesTest, ShadingScalesTheLightByTheGradientInBothArithmetics) {
  std::mt19937 random(3);
  for (int simd = 0; simd < 2; ++simd)
    for (double d : {1.0, 0.4}) {
      SCOPED_TRACE(testing::Message() << simd << " " << d);
      const int n = 24, s = n + 2;
      CTypedArray16 brick;
      ASSERT_TRUE(brick.Create(2, 4, s, s, 4, s));
      const BrickView b(brick);
      for (int z = 0; z < s; ++z)
        for (int y = 0; y < s; ++y)
          for (int x = 0; x < s; ++x) {
            b.At(x, y, z, 2) = static_cast<WORD>(random() % 16321);
            b.At(x, y, z, 3) = static_cast<WORD>(random() % 0x4001);
          }
      // The expected values are computed from this copy, because shading overwrites the light
      // component in place.
      CTypedArray16 before;
      before.CopyFrom(&brick);
      const BrickView o(before);
      Exposed<CShadowRenderer> plain;
      Exposed<CShadowRendererMmx> packed;
      CShadowRendererBase& object = simd ? static_cast<CShadowRendererBase&>(packed) : plain;
      const int scale[3] = {16384, 8192, 12000}, light[3] = {9459, -9459, 9459};
      const int g = static_cast<int>(d * 16256);
      for (auto* e : {static_cast<CShadowRendererBase*>(&plain), static_cast<CShadowRendererBase*>(&packed)}) (void)e;
      auto setUp = [&](auto& x) {
        for (int k = 0; k < 3; ++k) x.m_gradientScale[k] = scale[k], x.m_lightVector[k] = light[k];
        // The table is indexed by the squared gradient length >> 14. Even with values up to 16320
        // and all scales at 16384, the packed index stays below 48769, well inside the 0x30000
        // entries.
        x.m_inverseRoots.SetSize(0x30000);
        WORD* r = x.m_inverseRoots.GetData();
        // A voxel without gradient gets factor 0 and not the large reciprocal of a tiny length, so
        // noise-free flat regions receive no directed light.
        r[0] = 0;
        for (int i = 1; i < 0x30000; ++i) r[i] = static_cast<WORD>(static_cast<int>(g / std::sqrt(i + 1.0)));
      };
      setUp(plain), setUp(packed);
      object.ShadeByGradient(&brick, d);
      auto hi = [](int a, int c) { return static_cast<int>(static_cast<short>((static_cast<short>(a) * static_cast<short>(c)) >> 16)); };
      auto product = [&](int a, int c) { return static_cast<WORD>(hi(a, c) << 2); };
      const WORD* roots = plain.m_inverseRoots.GetData();
      // Index 0 is left out since it has no lower neighbour to take a difference with; the upper
      // border is shaded as well.
      for (int z = 1; z <= n + 1; ++z)
        for (int y = 1; y <= n + 1; ++y)
          for (int x = 1; x <= n + 1; ++x) {
            const int v = o.At(x, y, z, 2), l = o.At(x, y, z, 3);
            int want;
            if (!simd) {
              // A step of 16320 along x alone gives gx = 4080, table index 1016 and, for d = 1,
              // root 509. With light 9459 the product c is 2355 and the factor 509 x 2355 >> 7 =
              // 9364, the cosine of 0.577 in units of 16384, slightly low from truncation.
              const int gx = ((v - o.At(x - 1, y, z, 2)) * scale[0]) >> 16;
              const int gy = ((v - o.At(x, y - 1, z, 2)) * scale[1]) >> 16;
              const int gz = ((v - o.At(x, y, z - 1, 2)) * scale[2]) >> 16;
              const int nn = roots[(gx * gx + gy * gy + gz * gz) >> 14];
              const int c = (gx * light[0] + gy * light[1] + gz * light[2]) >> 14;
              want = (l * (std::abs((nn * c) >> 7) + static_cast<int>((1 - d) * 16384))) >> 14;
            } else {
              // The packed form subtracts the other way round and keeps two more bits of scale.
              // The reversed sign does no harm, because the absolute value is taken of the product
              // with the light.
              const short gx = static_cast<short>(product(static_cast<WORD>(o.At(x - 1, y, z, 2) - v), scale[0]));
              const short gy = static_cast<short>(product(static_cast<WORD>(o.At(x, y - 1, z, 2) - v), scale[1]));
              const short gz = static_cast<short>(product(static_cast<WORD>(o.At(x, y, z - 1, 2) - v), scale[2]));
              const int nn = roots[(gx * gx + gy * gy + gz * gz) >> 14];
              const int c = std::abs(static_cast<short>(hi(gx, light[0]) + hi(gy, light[1]) + hi(gz, light[2]))) << 2;
              const WORD f = static_cast<WORD>(((nn * c) >> 7) + static_cast<int>((1 - d) * 16256));
              // Columns 1 to 25 make six groups of four and one left over. The last column goes
              // through the plain product and so keeps the two bits that the packed one drops.
              want = x == n + 1 ? (l * f) >> 14 : product(l, f);
            }
            ASSERT_EQ(b.At(x, y, z, 3), static_cast<WORD>(want)) << x << " " << y << " " << z;
          }
    }
}

}  // namespace shadow_render_stages
}  // namespace
