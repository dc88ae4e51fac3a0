/*
 * Checks how the view settings and a volume's size become matrices, lights and device calls. The
 * expected numbers are worked out from the box diagonal and the view angle, and compared with
 * matrices computed into the fixture. A recording device supplies the viewport size, keeps the
 * names and arguments of its calls and can be told to fail at a named one. The setup tests compare
 * the order of those calls, so computing matrices in between adds viewport queries to the record.
 */
#include "dataserver/render3d/core/SceneSetup.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/testing/FakeRenderDevice.h"

namespace {

// A device failure of its own.
const HRESULT kDeviceFault = static_cast<HRESULT>(0x8004FF42);

using yrel::testing::FakeRenderDevice;

constexpr double kPi = 3.14159265358979323846;

// Holds one device, one set of properties and the matrices last computed. GoogleTest builds a new
// fixture for each test, so the properties start from their defaults and the call record starts
// empty.
class SceneSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = new FakeRenderDevice;
    // A square viewport keeps the aspect at 1, so the hand values need no correction for it.
    device_->viewportWidth = device_->viewportHeight = 100;
    ClearRecordedError();
  }
  // The device is given up through Release and not delete, since it manages its own lifetime by
  // reference.
  void TearDown() override { device_->Release(); }
  // Fills modelView_ and projection_ for a box of the given size. A failed ASSERT leaves this
  // helper but not the test that called it.
  void Matrices(double sx = 1, double sy = 1, double sz = 1) {
    ASSERT_EQ(ComputeViewMatrices(modelView_, projection_, device_, props_, sx, sy, sz), S_OK);
  }
  // Maps a volume point to camera space with the modelView_ of the latest Matrices call, which
  // must therefore come first.
  CVector3d Camera(double x, double y, double z) const {
    CVector3d p{x, y, z};
    modelView_.TransformPoint(p, p);
    return p;
  }
  FakeRenderDevice* device_ = nullptr;
  CRenderPropertyData props_;
  CMatrix4 modelView_, projection_;
};

TEST_F(SceneSetupTest, AUnitCubeSeenStraightGivesTheHandValues) {
  Matrices();
  // t is the tangent of half the 45 degree view angle, d the diagonal of the unit cube and s the
  // camera's distance from its centre: 1.732 x 0.5 / 0.4142 = 2.091.
  const double t = std::tan(22.5 * kPi / 180), d = std::sqrt(3.0), s = d * 0.5 / t;
  EXPECT_NEAR(s, 2.091, 1e-3);
  const CVector3d centre = Camera(0.5, 0.5, 0.5);
  EXPECT_NEAR(centre.x, 0, 1e-12);
  EXPECT_NEAR(centre.y, 0, 1e-12);
  EXPECT_NEAR(centre.z, -s, 1e-12);
  // The y and z axes are flipped.
  EXPECT_NEAR(Camera(1, 0.5, 0.5).x, 0.5, 1e-12);
  EXPECT_NEAR(Camera(0.5, 1, 0.5).y, -0.5, 1e-12);
  EXPECT_NEAR(Camera(0.5, 0.5, 1).z, -s - 0.5, 1e-12);
  // h is the z translation: the flipped centre -0.5 plus h must give -s, so h = 0.5 - 2.091 =
  // -1.591. The far plane is then 1.732 + 1.591 = 3.323, and near a hundredth of it.
  const double h = 0.5 - s, farPlane = d - h, nearPlane = 0.01 * farPlane;
  EXPECT_NEAR(modelView_.GetElement(2, 3), h, 1e-12);
  EXPECT_NEAR(farPlane, 3.323, 1e-3);
  const struct {
    int row, column;
    double value;
  } cells[] = {{0, 0, 1 / t},
               {1, 1, 1 / t},
               {2, 2, -(farPlane + nearPlane) / (farPlane - nearPlane)},
               {2, 3, -2 * farPlane * nearPlane / (farPlane - nearPlane)},
               {3, 2, -1},
               {3, 3, 0},
               {0, 1, 0},
               {3, 0, 0}};
  for (const auto& c : cells)
    EXPECT_NEAR(projection_.GetElement(c.row, c.column), c.value, 1e-9) << c.row << "," << c.column;
}

TEST_F(SceneSetupTest, AnUprightViewportMovesTheCameraBackByItsAspect) {
  device_->viewportWidth = 100, device_->viewportHeight = 200;
  Matrices();
  // At 100 x 200 the aspect is 0.5, and the distance is divided by it so that the width still
  // fits. At 200 x 100 the distance is not changed, which makes the upright one twice as large.
  const double upright = -Camera(0.5, 0.5, 0.5).z;
  EXPECT_NEAR(projection_.GetElement(0, 0), 2 * projection_.GetElement(1, 1), 1e-12);
  device_->viewportWidth = 200, device_->viewportHeight = 100;
  Matrices();
  EXPECT_NEAR(upright, 2 * -Camera(0.5, 0.5, 0.5).z, 1e-12);
  EXPECT_NEAR(projection_.GetElement(0, 0), 0.5 * projection_.GetElement(1, 1), 1e-12);
  device_->viewportWidth = 0;  // no error: taken as 1 x 1
  Matrices();
  EXPECT_NEAR(projection_.GetElement(0, 0), projection_.GetElement(1, 1), 1e-12);
}

TEST_F(SceneSetupTest, TheTransformationTurnsAboutTheCentreAndItsTranslationCountsInDiagonals) {
  // 9 + 16 + 144 = 169, so the diagonal is exactly 13, and a translation of 1 in the properties
  // must appear as 13 in camera space.
  const double sx = 3, sy = 4, sz = 12, d = 13;  // a diagonal of 13
  CMatrix4 moved;
  moved.AddTranslation(1, 0, 0);
  props_.SetTransformation(moved);
  Matrices(sx, sy, sz);
  const CVector3d centre = Camera(sx / 2, sy / 2, sz / 2);
  const double s = d * 0.5 / std::tan(22.5 * kPi / 180);
  EXPECT_NEAR(centre.x, d, 1e-9);
  EXPECT_NEAR(centre.y, 0, 1e-9);
  EXPECT_NEAR(centre.z, -s, 1e-9);

  props_.ResetTransformation();
  props_.Rotate(90, 0, 0, 1);
  Matrices(sx, sy, sz);
  EXPECT_NEAR(Camera(sx / 2, sy / 2, sz / 2).x, 0, 1e-9) << "the centre stays on the axis";
  // The end of the x edge lies 1.5 from the centre. The turn takes it to +1.5 in y, and the
  // flipped y axis shows it at -1.5.
  const CVector3d xEnd = Camera(sx, sy / 2, sz / 2);  // +x turns to +y, shown downwards
  EXPECT_NEAR(xEnd.x, 0, 1e-9);
  EXPECT_NEAR(xEnd.y, -sx / 2, 1e-9);
}

TEST_F(SceneSetupTest, NearAndFarFollowTheBoxAndStayFinite) {
  // A box much deeper than the camera distance: near is a hundredth of far.
  props_.SetProjectionDistance(0.1);
  Matrices(1, 1, 100);
  // h is read from the matrix just computed, so this checks that the two planes agree with the
  // camera position without repeating its formula.
  const double h = modelView_.GetElement(2, 3), d = std::sqrt(10002.0);
  const double farPlane = d - h, nearPlane = 0.01 * farPlane;
  EXPECT_NEAR(projection_.GetElement(2, 3), -2 * farPlane * nearPlane / (farPlane - nearPlane), 1e-9);
  // Angles that give no perspective are taken as the nearest that do.
  const struct {
    double set, used;
  } angles[] = {{0, 1e-3}, {180, 179}, {720, 179}, {45, 45}};
  // The limits apply while the matrices are computed and do not touch the stored angle: 720 stays
  // 720 in the properties and acts as 179.
  for (const auto& a : angles) {
    props_.SetViewAngle(a.set);
    Matrices();
    EXPECT_DOUBLE_EQ(props_.GetViewAngle(), a.set) << "stored as set";
    // Pi / 360 halves the angle and converts it to radians. At 0.001 degrees the element is about
    // 114592, so the tolerance is scaled with the value.
    EXPECT_NEAR(projection_.GetElement(1, 1), 1 / std::tan(a.used * kPi / 360), 1e-9 / std::tan(a.used * kPi / 360));
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(projection_.GetElements()[i])) << a.set;
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(modelView_.GetElements()[i])) << a.set;
  }
  // By the formulas above, a zero diagonal would put near and far both at 0, and the projection
  // divides by their difference.
  Matrices(0, 0, 0);  // no box at all
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(projection_.GetElements()[i]));
}

TEST_F(SceneSetupTest, TheMatricesReachTheDeviceColumnByColumn) {
  CMatrix4 turned;
  // A turn about a slanted axis gives a matrix that is not symmetric, so one passed on with rows
  // and columns exchanged would not match.
  turned.SetRotationDegrees(30, 1, 2, 3);
  props_.SetTransformation(turned);
  ASSERT_EQ(ApplyViewMatrices(props_, device_, 2, 3, 4), S_OK);
  EXPECT_EQ(device_->Names(), (std::vector<std::string>{"GetViewportWidth", "GetViewportHeight",
                                                        "SetModelViewMatrix", "SetProjectionMatrix"}));
  // Recomputed only after the names were compared, because this call asks the device for the
  // viewport again and would add to the record.
  Matrices(2, 3, 4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      // Element (r, c) lies at index 4c + r, so the translation x at (0, 3) is found at 12. The
      // device holds floats, hence the conversion before comparing.
      EXPECT_FLOAT_EQ(device_->modelView[c * 4 + r], static_cast<float>(modelView_.GetElement(r, c)));
      EXPECT_FLOAT_EQ(device_->projection[c * 4 + r], static_cast<float>(projection_.GetElement(r, c)));
    }
}

TEST_F(SceneSetupTest, TheDepthRangeTestLooksAtEveryCorner) {
  // Neither possible answer is -1, so a call that succeeded without writing the result would be
  // noticed.
  int inside = -1;
  // The default view of a cube: its far corners come within 2 % of the far plane.
  ASSERT_EQ(IsVolumeInDepthRange(&inside, props_, device_, 1, 1, 1), S_OK);
  // The far corners are 2.091 + 0.5 = 2.591 from the camera. With far at 3.323, the perspective
  // division puts them at about 0.994 in the range from -1 to 1.
  EXPECT_EQ(inside, 0);
  // A flat plate close to the camera lies well inside.
  props_.SetProjectionDistance(0.5);
  ASSERT_EQ(IsVolumeInDepthRange(&inside, props_, device_, 1, 1, 0.01), S_OK);
  EXPECT_EQ(inside, 1);
  // Tilting it a little brings one corner out.
  props_.Rotate(60, 1, 0, 0);
  // The plate's edges lie 0.5 from the axis, so the turn carries one of them about 0.43 farther
  // from the camera.
  ASSERT_EQ(IsVolumeInDepthRange(&inside, props_, device_, 1, 1, 0.01), S_OK);
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(IsVolumeInDepthRange(nullptr, props_, device_, 1, 1, 1), E_INVALIDARG);
}

TEST_F(SceneSetupTest, TheSceneIsSetUpInOrderWithTheLightOnTheViewersSide) {
  props_.SetBackgroundColor(0x123456);
  ASSERT_EQ(SetUpScene(props_, device_, 1, 1, 1), S_OK);
  // The viewport queries are left out, so the expected order does not depend on how often the size
  // is asked for.
  std::vector<std::string> names;
  for (const auto& call : device_->calls)
    if (call.name.rfind("GetViewport", 0) != 0) names.push_back(call.name);
  EXPECT_EQ(names, (std::vector<std::string>{"SetSmoothShading", "EnableDepthTest", "EnableNormalize",
                                             "EnableLighting", "EnableBlending", "EnableCulling", "SetLight",
                                             "SetModelViewMatrix", "SetProjectionMatrix", "Clear"}));
  EXPECT_TRUE(device_->depthTest && device_->normalize && device_->lighting);
  EXPECT_FALSE(device_->blending);
  // Culling follows the depth range test: a volume that reaches the limit is drawn without it.
  EXPECT_FALSE(device_->culling) << "the cube leaves the depth range";
  for (const auto& call : device_->calls) {
    if (call.name == "SetLight") {
      const double r = std::sqrt(3.0);
      EXPECT_NEAR(call.numbers[0], 0, 1e-6);
      EXPECT_NEAR(call.numbers[1], 0, 1e-6);
      EXPECT_NEAR(call.numbers[2], r, 1e-6);
      EXPECT_EQ(call.numbers[3], 0xFFFFFF);
      EXPECT_EQ(call.numbers[4], 0xFFFFFF);
    }
    if (call.name == "Clear") {
      EXPECT_EQ(call.numbers[0], 0x123456);
    }
  }
  // Elongation 90 puts the light straight above, twice the diagonal away.
  device_->calls.clear();
  // The record was cleared just before, since the loop below would otherwise also meet the light
  // of the first setup.
  props_.SetLightAzimut(0);
  props_.SetLightElongation(90);
  props_.SetLightDistance(2);
  ASSERT_EQ(SetUpScene(props_, device_, 1, 1, 1), S_OK);
  for (const auto& call : device_->calls)
    if (call.name == "SetLight") {
      EXPECT_NEAR(call.numbers[0], 0, 1e-6);
      // The light distance counts in diagonals, like the translation: 2 x 1.732 = 3.464.
      EXPECT_NEAR(call.numbers[1], 2 * std::sqrt(3.0), 1e-6);
      EXPECT_NEAR(call.numbers[2], 0, 1e-6);
    }
}

TEST_F(SceneSetupTest, AFailingDeviceCallStopsTheSetUpWithItsError) {
  // The members lie at different stages: the state calls, the viewport query inside the matrix
  // computation, the handing over of the matrices and the last step.
  for (const char* member : {"EnableNormalize", "GetViewportHeight", "SetProjectionMatrix", "Clear"}) {
    SCOPED_TRACE(member);
    device_->calls.clear();
    device_->failing = member;
    device_->failure = kDeviceFault;
    ClearRecordedError();
    EXPECT_EQ(SetUpScene(props_, device_, 1, 1, 1), kDeviceFault);
    EXPECT_EQ(GetRecordedError(), kDeviceFault);
    // The device records the failing call too, so it must be the last entry in the list.
    EXPECT_EQ(device_->calls.back().name, member) << "nothing after the failure";
  }
  EXPECT_EQ(SetUpScene(props_, nullptr, 1, 1, 1), E_INVALIDARG);
  EXPECT_EQ(SetChannelMaterial(0, props_, nullptr), E_INVALIDARG);
  CMatrix4 m, p;
  EXPECT_EQ(ComputeViewMatrices(m, p, nullptr, props_, 1, 1, 1), E_INVALIDARG);
}

TEST_F(SceneSetupTest, TheMaterialIsTheChannelsColoursScaledByTheirIntensities) {
  props_.SetDirectionalLightColor(2, RGB(200, 100, 50));
  props_.SetDirectionalLightIntensity(2, 0.5);
  props_.SetAmbientLightColor(2, RGB(10, 20, 40));
  props_.SetAmbientLightIntensity(2, 1.0);
  props_.SetShininess(2, 7.5);
  ASSERT_EQ(SetChannelMaterial(2, props_, device_), S_OK);
  ASSERT_EQ(device_->calls.size(), 1u);
  // The intensity scales the colour parts one by one: half of (200, 100, 50) is (100, 50, 25),
  // while the ambient colour at 1.0 is unchanged.
  EXPECT_EQ(device_->calls[0].numbers, (std::vector<double>{RGB(100, 50, 25), RGB(10, 20, 40), 7.5}));
  // An unset channel: white at full directional and no ambient light.
  ASSERT_EQ(SetChannelMaterial(5, props_, device_), S_OK);
  // The shininess reaches the device as a float, and 1.2 widened from a float is not the double
  // 1.2. The 7.5 above is exact in both.
  EXPECT_EQ(device_->calls[1].numbers, (std::vector<double>{0xFFFFFF, 0, 1.2f}));
}

}  // namespace
