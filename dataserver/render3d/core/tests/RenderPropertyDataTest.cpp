/*
 * Checks the store of view, light and per-channel settings, and the colour tables built from it.
 * Values pass through setters that bring them into range, and channel values go to lists that grow
 * on writing and answer defaults beyond their end. Whole objects are then copied or moved and
 * compared through two shared helpers, Fill and ExpectEqual. The transformation tests map single
 * points through the matrix that Rotate, Pan and SetRotationCenter build up, where the order of
 * the calls matters. Setting the projection distance also resets the zoom, so code that wants both
 * sets the zoom last.
 */
#include "dataserver/render3d/core/RenderPropertyData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/com/HResult.h"

namespace {

// Goes only to setters that take a double. The LONG setters are reached through a cast, and
// converting a NaN to an integer is undefined.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(RenderPropertyData, AFreshObjectHoldsTheDefaults) {
  CRenderPropertyData data;
  EXPECT_EQ(data.GetChannelCount(), 0);
  // The channel count is 0, so channel 5 has no entry and the getters answer the defaults without
  // creating one.
  EXPECT_EQ(data.GetChannelEnabled(5), 1);
  EXPECT_EQ(data.GetChannelColor(5), 0xFFFFFFu);
  EXPECT_DOUBLE_EQ(data.GetShininess(5), 1.2);
  EXPECT_DOUBLE_EQ(data.GetTransparencyOffset(-1), -0.25) << "a negative channel reads the default";
  EXPECT_EQ(data.GetBackgroundColor(), 0xC0C0C0u);
  EXPECT_EQ(data.GetSurfaceDetailLimit(), 10000);
  EXPECT_DOUBLE_EQ(data.GetLightAzimut(), 90.0);
  EXPECT_DOUBLE_EQ(data.GetViewAngle(), 45.0);
  EXPECT_EQ(data.GetStepX(), 1);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(data.Transformation().GetElement(r, c), r == c ? 1.0 : 0.0);
}

// One row of the table: set is called with given on a fresh object, and get must then return
// stored. Integers travel as doubles so that one type serves both kinds of setter.
struct ScalarRule {
  const char* name;
  std::function<void(CRenderPropertyData&, double)> set;
  std::function<double(const CRenderPropertyData&)> get;
  double given, stored;
};

// Steps are at least 1, and the view angle and zoom at least 0, with NaN taken as 0. There is no
// upper limit on the angle, so 200 is kept, and brightness and render mode are stored as given.
TEST(RenderPropertyData, ScalarSettersBringValuesIntoRange) {
  const ScalarRule rules[] = {
      {"StepX 0", [](auto& d, double v) { d.SetStepX(LONG(v)); }, [](auto& d) { return double(d.GetStepX()); }, 0, 1},
      {"StepX -7", [](auto& d, double v) { d.SetStepX(LONG(v)); }, [](auto& d) { return double(d.GetStepX()); }, -7, 1},
      {"StepY 3", [](auto& d, double v) { d.SetStepY(LONG(v)); }, [](auto& d) { return double(d.GetStepY()); }, 3, 3},
      {"StepZ -1", [](auto& d, double v) { d.SetStepZ(LONG(v)); }, [](auto& d) { return double(d.GetStepZ()); }, -1, 1},
      {"ViewAngle -10", [](auto& d, double v) { d.SetViewAngle(v); }, [](auto& d) { return d.GetViewAngle(); }, -10, 0},
      {"ViewAngle NaN", [](auto& d, double v) { d.SetViewAngle(v); }, [](auto& d) { return d.GetViewAngle(); }, kNaN, 0},
      {"ViewAngle 200", [](auto& d, double v) { d.SetViewAngle(v); }, [](auto& d) { return d.GetViewAngle(); }, 200, 200},
      {"Zoom -1", [](auto& d, double v) { d.SetProjectionZoom(v); }, [](auto& d) { return d.GetProjectionZoom(); }, -1, 0},
      {"Zoom NaN", [](auto& d, double v) { d.SetProjectionZoom(v); }, [](auto& d) { return d.GetProjectionZoom(); }, kNaN, 0},
      {"Brightness -3", [](auto& d, double v) { d.SetBrightness(v); }, [](auto& d) { return d.GetBrightness(); }, -3, -3},
      {"RenderMode 42", [](auto& d, double v) { d.SetRenderMode(LONG(v)); }, [](auto& d) { return double(d.GetRenderMode()); }, 42, 42},
  };
  for (const ScalarRule& rule : rules) {
    CRenderPropertyData data;
    rule.set(data, rule.given);
    // The comparison is exact. A NaN that got through would fail it, since NaN equals nothing.
    EXPECT_EQ(rule.get(data), rule.stored) << rule.name;
  }
}

TEST(RenderPropertyData, ProjectionDistanceResetsTheZoom) {
  CRenderPropertyData data;
  // The zoom is set first so that the reset is visible: 2 must become 1 when the distance is set.
  data.SetProjectionZoom(2);
  data.SetProjectionDistance(3);
  EXPECT_DOUBLE_EQ(data.GetProjectionZoom(), 1.0);
  EXPECT_DOUBLE_EQ(data.GetProjectionDistance(), 3.0);
}

// Like ScalarRule, but the setter also tells whether it accepted the channel. A value out of range
// is corrected and still counts as accepted.
struct ChannelRule {
  const char* name;
  std::function<bool(CRenderPropertyData&, double)> set;
  std::function<double(const CRenderPropertyData&)> get;
  double given, stored;
};

// Light intensities and thresholds are held between 0 and 1. Shininess has only the lower limit,
// so 9 stays. The offset may be negative, as its default of -0.25 is, so -3 stays too.
TEST(RenderPropertyData, ChannelSettersBringValuesIntoRange) {
  const ChannelRule rules[] = {
      {"ambient 1.5", [](auto& d, double v) { return d.SetAmbientLightIntensity(0, v); },
       [](auto& d) { return d.GetAmbientLightIntensity(0); }, 1.5, 1.0},
      {"ambient NaN", [](auto& d, double v) { return d.SetAmbientLightIntensity(0, v); },
       [](auto& d) { return d.GetAmbientLightIntensity(0); }, kNaN, 0.0},
      {"directional -1", [](auto& d, double v) { return d.SetDirectionalLightIntensity(0, v); },
       [](auto& d) { return d.GetDirectionalLightIntensity(0); }, -1, 0.0},
      {"shininess -2", [](auto& d, double v) { return d.SetShininess(0, v); },
       [](auto& d) { return d.GetShininess(0); }, -2, 0.0},
      {"shininess 9", [](auto& d, double v) { return d.SetShininess(0, v); },
       [](auto& d) { return d.GetShininess(0); }, 9, 9},
      {"ascent NaN", [](auto& d, double v) { return d.SetTransparencyAscent(0, v); },
       [](auto& d) { return d.GetTransparencyAscent(0); }, kNaN, 0},
      {"offset -3", [](auto& d, double v) { return d.SetTransparencyOffset(0, v); },
       [](auto& d) { return d.GetTransparencyOffset(0); }, -3, -3},
      {"maximum -0.5", [](auto& d, double v) { return d.SetTransparencyMaximum(0, v); },
       [](auto& d) { return d.GetTransparencyMaximum(0); }, -0.5, 0},
      {"lower 1.2", [](auto& d, double v) { return d.SetLowerThreshold(0, v); },
       [](auto& d) { return d.GetLowerThreshold(0); }, 1.2, 1},
      {"upper -0.1", [](auto& d, double v) { return d.SetUpperThreshold(0, v); },
       [](auto& d) { return d.GetUpperThreshold(0); }, -0.1, 0},
  };
  for (const ChannelRule& rule : rules) {
    CRenderPropertyData data;
    EXPECT_TRUE(rule.set(data, rule.given)) << rule.name;
    EXPECT_EQ(rule.get(data), rule.stored) << rule.name;
  }
}

TEST(RenderPropertyData, WritingAChannelGrowsItsListWithDefaults) {
  CRenderPropertyData data;
  // Writing channel 3 makes the list four long, and channels 0 to 2 get the default of 1.2 and not
  // 0.
  EXPECT_TRUE(data.SetShininess(3, 0.5));
  EXPECT_EQ(data.GetChannelCount(), 4);
  for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(data.GetShininess(c), 1.2) << c;
  EXPECT_DOUBLE_EQ(data.GetShininess(3), 0.5);
  // A negative channel is refused on writing, while the getters answer the default for it.
  EXPECT_FALSE(data.SetChannelColor(-1, 0x123456)) << "a negative channel";
  EXPECT_TRUE(data.SetChannelEnabled(6, 0));
  // Shininess has four entries and the enabled flags now have seven. The lists grow independently,
  // and the count is the length of the longest.
  EXPECT_EQ(data.GetChannelCount(), 7) << "the longest list";
  EXPECT_EQ(data.GetChannelEnabled(6), 0);
  EXPECT_EQ(data.GetChannelEnabled(2), 1);
}

// Gives the copy and move tests values that differ from the defaults. The channel lists get
// different lengths on purpose: three colours but two upper thresholds. Mode 7 is set before Pan,
// whose factor is then the distance 2.5.
void Fill(CRenderPropertyData& data) {
  data.SetRenderMode(7);
  data.SetDrawFrame(1);
  data.SetStepZ(4);
  data.SetViewAngle(30);
  data.SetProjectionDistance(2.5);
  // Has to follow SetProjectionDistance, which would set the zoom back to 1 and leave the copy
  // tests comparing a default.
  data.SetProjectionZoom(1.5);
  data.SetBackgroundColor(0x102030);
  data.SetRendererType(3);
  data.SetChannelColor(2, 0x00FF00);
  data.SetUpperThreshold(1, 0.75);
  data.Rotate(30, 0, 1, 0);
  data.Pan(0.1, 0.2, 0.3);
}

// Compares exactly, because a copied or moved value must not change at all.
void ExpectEqual(const CRenderPropertyData& a, const CRenderPropertyData& b) {
  EXPECT_EQ(a.GetRenderMode(), b.GetRenderMode());
  EXPECT_EQ(a.GetDrawFrame(), b.GetDrawFrame());
  EXPECT_EQ(a.GetStepZ(), b.GetStepZ());
  EXPECT_EQ(a.GetViewAngle(), b.GetViewAngle());
  EXPECT_EQ(a.GetProjectionDistance(), b.GetProjectionDistance());
  EXPECT_EQ(a.GetProjectionZoom(), b.GetProjectionZoom());
  EXPECT_EQ(a.GetBackgroundColor(), b.GetBackgroundColor());
  EXPECT_EQ(a.GetRendererType(), b.GetRendererType());
  EXPECT_EQ(a.GetChannelCount(), b.GetChannelCount());
  // Fill writes channels up to 2. Channel 3 is read as well, so that both objects must answer the
  // default beyond their lists.
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(a.GetChannelColor(c), b.GetChannelColor(c)) << c;
    EXPECT_EQ(a.GetUpperThreshold(c), b.GetUpperThreshold(c)) << c;
  }
  for (int i = 0; i < 16; ++i) EXPECT_EQ(a.Transformation().GetElements()[i], b.Transformation().GetElements()[i]) << i;
}

TEST(RenderPropertyData, AssignCopiesEverythingAndHandlesItselfAndNull) {
  CRenderPropertyData source, copy;
  Fill(source);
  EXPECT_EQ(copy.Assign(&source), 1);
  ExpectEqual(copy, source);
  // Changes the copy in two ways that matter: the source must keep green, and the self-assignment
  // below has a value to lose.
  copy.SetChannelColor(2, 0x0000FF);
  EXPECT_EQ(source.GetChannelColor(2), 0x00FF00u) << "a deep copy";

  EXPECT_EQ(copy.Assign(&copy), 1);
  EXPECT_EQ(copy.GetChannelColor(2), 0x0000FFu) << "itself: nothing";
  // Null is not an error: it returns 1 and puts the object back to its defaults, here wiping what
  // Fill had set.
  EXPECT_EQ(copy.Assign(nullptr), 1);
  CRenderPropertyData fresh;
  ExpectEqual(copy, fresh);
}

// The target has six channels and the source two. Assigning must shorten the lists, not just
// overwrite their start, or channel 5 would keep 0.1.
TEST(RenderPropertyData, AssignDropsChannelsTheSourceLacks) {
  CRenderPropertyData source, target;
  target.SetShininess(5, 0.1);
  source.SetShininess(1, 0.2);
  ASSERT_EQ(target.Assign(&source), 1);
  EXPECT_EQ(target.GetChannelCount(), 2);
  EXPECT_DOUBLE_EQ(target.GetShininess(5), 1.2);
}

TEST(RenderPropertyData, TakeFromMovesEverythingAndLeavesTheOtherFresh) {
  CRenderPropertyData source, expected, target;
  Fill(source);
  // A second object filled the same way serves as the reference, since the source is empty after
  // the move.
  Fill(expected);
  // Ten channels in the target must give way to the source's three, which the channel count in
  // ExpectEqual checks.
  target.SetShininess(9, 0.3);
  target.TakeFrom(&source);
  ExpectEqual(target, expected);
  CRenderPropertyData fresh;
  ExpectEqual(source, fresh);
  // A move that cleared the other object without looking for itself would lose everything here.
  target.TakeFrom(&target);
  ExpectEqual(target, expected);
  // As with Assign, null resets the object to its defaults.
  target.TakeFrom(nullptr);
  ExpectEqual(target, fresh);
}

// The pivot is the point that the transformation maps to the origin. Setting the angles must
// replace the rotation and adjust the translation so that this same point still lands on the
// origin.
TEST(RenderPropertyData, RotationAnglesRoundTripAndKeepThePivot) {
  struct Case {
    double x, y, z;
  };
  const Case cases[] = {{30, 0, 0}, {0, 40, 0}, {0, 0, -70}, {10, 20, 30}, {-45, 60, 120}};
  for (const Case& c : cases) {
    CRenderPropertyData data;
    data.SetRotationCenter(0.2, -0.1, 0.4);
    CMatrix4 before;
    // The matrix is taken before the angles are set. Its inverse applied to the origin gives the
    // pivot, here the centre (0.2, -0.1, 0.4), without relying on a getter for it.
    data.GetTransformation(before);
    CMatrix4 inverse;
    ASSERT_TRUE(inverse.SetInverseOf(before));
    CVector3d pivot{0, 0, 0};
    // The result is the first argument and the source the second. Both may be the same vector,
    // which several tests rely on.
    inverse.TransformPoint(pivot, pivot);

    data.SetRotationAngles(c.x, c.y, c.z);
    double x, y, z;
    data.GetRotationAngles(x, y, z);
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(y, c.y, 1e-9);
    EXPECT_NEAR(z, c.z, 1e-9);
    CVector3d mapped;
    data.Transformation().TransformPoint(mapped, pivot);
    EXPECT_NEAR(mapped.x, 0, 1e-12);
    EXPECT_NEAR(mapped.y, 0, 1e-12);
    EXPECT_NEAR(mapped.z, 0, 1e-12);
  }
}

TEST(RenderPropertyData, RotateTurnsAfterTheCurrentTransformation) {
  CRenderPropertyData data;
  data.Pan(1, 0, 0);  // mode 0, zoom 1: the translation (1, 0, 0)
  data.Rotate(90, 0, 0, 1);
  // The origin goes to (1, 0, 0) by the pan and then to (0, 1, 0) by the turn about z. With the
  // rotation applied first it would stay at (1, 0, 0).
  CVector3d p{0, 0, 0};
  data.Transformation().TransformPoint(p, p);
  EXPECT_NEAR(p.x, 0, 1e-12) << "the translation is turned too";
  EXPECT_NEAR(p.y, 1, 1e-12);
}

// In the listed cases modes 0, 3 and 6 scale by 1 / zoom, with 1 for a zoom of 0. Modes 4, 7 and 8
// scale by the projection distance, and modes 9 and -1 do not scale.
TEST(RenderPropertyData, PanScalesByTheModesFactor) {
  struct Case {
    LONG mode;
    double zoom, distance, factor;
  };
  const Case cases[] = {
      {0, 2, 3, 0.5}, {3, 4, 3, 0.25}, {6, 0, 3, 1.0},  // no usable zoom
      {4, 2, 3, 3.0}, {7, 2, 3, 3.0},  {8, 2, 5, 5.0},
      {9, 2, 3, 1.0}, {-1, 2, 3, 1.0},
  };
  for (const Case& c : cases) {
    CRenderPropertyData data;
    data.SetRenderMode(c.mode);
    data.SetProjectionDistance(c.distance);
    // Comes after the distance, which resets the zoom to 1. The other order would turn the
    // expected 0.5 of the first row into 1.
    data.SetProjectionZoom(c.zoom);
    data.Pan(1, -2, 4);
    // Column 3 holds the translation. With a factor of 0.5 the pan (1, -2, 4) becomes (0.5, -1,
    // 2).
    EXPECT_DOUBLE_EQ(data.Transformation().GetElement(0, 3), c.factor) << c.mode;
    EXPECT_DOUBLE_EQ(data.Transformation().GetElement(1, 3), -2 * c.factor) << c.mode;
    EXPECT_DOUBLE_EQ(data.Transformation().GetElement(2, 3), 4 * c.factor) << c.mode;
  }
}

TEST(RenderPropertyData, TheRotationCentreIsMappedToTheOrigin) {
  CRenderPropertyData data;
  data.Rotate(35, 1, 1, 0);
  data.Pan(0.3, 0.3, 0.3);
  // Comes after a turn and a pan, so the translation left by Pan has to be replaced by one that
  // takes the turned centre to the origin.
  data.SetRotationCenter(0.5, 0.25, -1);
  CVector3d p{0.5, 0.25, -1};
  data.Transformation().TransformPoint(p, p);
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 0, 1e-12);
  EXPECT_NEAR(p.z, 0, 1e-12);
  double x, y, z;
  data.GetRotationAngles(x, y, z);
  // An object with the same turn and no translation gives the reference angles, so the test needs
  // no angles worked out by hand.
  CRenderPropertyData turned;
  turned.Rotate(35, 1, 1, 0);
  double ex, ey, ez;
  turned.GetRotationAngles(ex, ey, ez);
  EXPECT_NEAR(x, ex, 1e-9) << "the rotation stays";
  EXPECT_NEAR(y, ey, 1e-9);
  EXPECT_NEAR(z, ez, 1e-9);
}

TEST(RenderPropertyData, TransferTablesRampColourAndOpacity) {
  CRenderPropertyData data;
  CDynArray<DWORD> table;
  // With two entries k / (entries - 1) is 0 and 1, the ends of the ramp. At k = 0 the default
  // offset of -0.25 makes the opacity negative, and it is held at 0.
  ASSERT_EQ(data.BuildTransferTableArgb(table, 2, 0, true), S_OK);
  ASSERT_EQ(table.GetSize(), 2);
  EXPECT_EQ(table.GetAt(0), 0x00000000u);
  EXPECT_EQ(table.GetAt(1), 0xFFFFFFFFu);

  // RGB puts red in the lowest byte, while the ARGB table has it in bits 16 to 23, so the builder
  // must reorder the channels.
  data.SetChannelColor(1, RGB(255, 128, 0));
  data.SetBrightness(0.5);
  data.SetTransparencyAscent(1, 0.5);
  data.SetTransparencyOffset(1, 0.1);
  data.SetTransparencyMaximum(1, 0.4);
  ASSERT_EQ(data.BuildTransferTableArgb(table, 256, 1, true), S_OK);
  // k = 255: colour 255 x 0.5 + 0.5 = 128 (red), 128/255 x 127.5 + 0.5 = 64 (green);
  // opacity 127.5 + 25.5 + 0.5 = 153.5, limited to 0.4 x 255 = 102.
  EXPECT_EQ(table.GetAt(255), (102u << 24) | (128u << 16) | (64u << 8) | 0u);
  // k = 0: black; opacity 25.5 + 0.5 = 26.
  EXPECT_EQ(table.GetAt(0), 26u << 24);
  // k = 100: red 100 x 0.5 + 0.5 = 50.5 -> 50; opacity 50 + 25.5 + 0.5 = 76.
  EXPECT_EQ(table.GetAt(100) >> 24, 76u);
  EXPECT_EQ((table.GetAt(100) >> 16) & 0xFF, 50u);

  // In this order blue and red change places, and false leaves the brightness out: red is 255 and
  // green 128. The opacity stays 102, so the brightness does not act on it.
  ASSERT_EQ(data.BuildTransferTableAbgr(table, 256, 1, false), S_OK);
  EXPECT_EQ(table.GetAt(255), (102u << 24) | (0u << 16) | (128u << 8) | 255u) << "without the brightness";
}

// Entries whose exact value lies half-way between two bytes round up: a
// ramp step computed first would land just below the half.
TEST(RenderPropertyData, TransferTablesRoundHalfWayEntriesUp) {
  // Entry k of n weighs k / (n - 1), hence the divisors 6 and 9 below. In the second row the
  // opacity is 2 x 255 x 5 / 6 - 0.25 x 255 = 361.25, limited to 255.
  const struct {
    int entries, entry;
    COLORREF color;
    double ascent, offset;
    DWORD expected;  // ARGB
  } cases[] = {
      // 147 x 1 / 6 = 24.5 -> 25; opacity 0.3 x 255 / 6 = 12.75 -> 13.
      {7, 1, RGB(147, 0, 0), 0.3, 0.0, (13u << 24) | (25u << 16)},
      // 69 x 5 / 6 = 57.5 -> 58 (blue), 171 x 5 / 6 = 142.5 -> 143 (green).
      {7, 5, RGB(0, 171, 69), 2.0, -0.25, (255u << 24) | (143u << 8) | 58u},
      // opacity 0.3 x 255 x 5 / 9 = 42.5 -> 43; 155 x 5 / 9 = 86.1 -> 86.
      {10, 5, RGB(155, 155, 155), 0.3, 0.0, (43u << 24) | (86u << 16) | (86u << 8) | 86u},
  };
  for (const auto& c : cases) {
    CRenderPropertyData data;
    data.SetChannelColor(0, c.color);
    data.SetTransparencyAscent(0, c.ascent);
    data.SetTransparencyOffset(0, c.offset);
    CDynArray<DWORD> table;
    ASSERT_EQ(data.BuildTransferTableArgb(table, c.entries, 0, false), S_OK);
    EXPECT_EQ(table.GetAt(c.entry), c.expected) << c.entries << " entries, entry " << c.entry;
  }
}

// The ramp divides by the number of entries less one, which would be 0 for a single entry.
TEST(RenderPropertyData, TransferTablesRefuseFewerThanTwoEntries) {
  CRenderPropertyData data;
  CDynArray<DWORD> table;
  // Cleared first so that the error found afterwards comes from this call, and cleared again at
  // the end so that it does not reach another test.
  ClearRecordedError();
  EXPECT_EQ(data.BuildTransferTableArgb(table, 1, 0, false), E_INVALIDARG);
  EXPECT_EQ(GetRecordedError(), E_INVALIDARG);
  ClearRecordedError();
}

}  // namespace
