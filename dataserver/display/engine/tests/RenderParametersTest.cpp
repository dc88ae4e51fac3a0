// The render record's helpers: geometry limits, axis scales, section scales,
// half size, range clip, primary channels and grey of a colour.
#include <gtest/gtest.h>

#include "dataserver/display/engine/RenderParameters.h"

namespace {

// Checks the pure helpers that turn a render record and an image geometry into limits, scales,
// clip rectangles and channel choices. Each test starts from a default-constructed
// CRenderParameters and sets just the fields its case needs, so the defaults are part of what is
// tested. This builder takes its sizes from the outermost axis to the innermost (channels, times,
// planes, lines, samples) and gives every channel the same type. Helpers that can refuse their
// input return 0 for it and 1 on success.
CImageGeometry Geometry(int c, int t, int z, int y, int x, int type = kImageType8Bit) {
  CImageGeometry g;
  g.m_nChannels = c, g.m_nTimePoints = t, g.m_nPlanes = z, g.m_nLines = y, g.m_nSamples = x;
  g.SetChannelCount(c);
  for (int i = 0; i < c; ++i) g.SetChannelDataType(i, type);
  return g;
}

TEST(RenderParametersTest, DefaultsAndNamedReadsFollowTheRecord) {
  CRenderParameters p;
  EXPECT_EQ(RenderParams::ReverseX(p), 0);
  EXPECT_EQ(RenderParams::ReverseY(p), 1);
  EXPECT_EQ(RenderParams::ReverseZ(p), 1);
  EXPECT_EQ(RenderParams::ReverseT(p), 0);
  // Colours are COLORREF values with red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
  EXPECT_EQ(RenderParams::MaskColor255(p), 0xFFFFFFu);
  EXPECT_EQ(RenderParams::PairColor1(p), 0x0000FFu);
  EXPECT_EQ(RenderParams::OverlayColor253(p), 0xFF0000u);
  EXPECT_EQ(RenderParams::MarkColor254(p), 0xFF0000u);
  EXPECT_EQ(RenderParams::LabelColor(p, 0), 0x0000FFu);
  EXPECT_EQ(RenderParams::LabelColor(p, 20), 0u);
  // The largest int, so by default no sample value lies above the upper threshold.
  EXPECT_EQ(RenderParams::ThresholdHigh(p), 2147483647);
  EXPECT_EQ(RenderParams::ChannelThresholdHigh(p, 3), 2147483647);
  p.SetSectionZ(4);
  p.SetTimeIndex(2);
  p.SetZoomExponentTerm1(-1);
  // The hot-spot reads return what the section setters stored; there is no separate hot-spot
  // position to keep in step.
  EXPECT_EQ(RenderParams::HotSpotZ(p), 4u);
  EXPECT_EQ(RenderParams::HotSpotTime(p), 2u);
  EXPECT_EQ(RenderParams::ZoomExponent(p), -1);
}

TEST(RenderParametersTest, GeometryOutsideTheLimitsIsRefused) {
  struct Row {
    CImageGeometry g;
    int allowFloat;
    int ok;
  };
  // Two channels, one of 8 and one of 16 bits: channels of unequal type are refused even though
  // each type is valid.
  CImageGeometry mixed = Geometry(2, 1, 1, 4, 4);
  mixed.SetChannelDataType(1, kImageType16Bit);
  // The refused sizes are one past 400 channels, 8192 planes and 32768 lines. A count of zero is
  // refused as well, and float data passes only when allowFloat is set.
  const Row rows[] = {{Geometry(1, 1, 1, 4, 4), 0, 1},
                      {Geometry(401, 1, 1, 4, 4), 0, 0},
                      {Geometry(1, 1, 8193, 4, 4), 0, 0},
                      {Geometry(1, 1, 1, 32769, 4), 0, 0},
                      {Geometry(1, 0, 1, 4, 4), 0, 0},
                      {mixed, 0, 0},
                      {Geometry(1, 1, 1, 4, 4, kImageTypeFloat), 0, 0},
                      {Geometry(1, 1, 1, 4, 4, kImageTypeFloat), 1, 1}};
  for (const Row& r : rows) EXPECT_EQ(CheckRenderGeometry(&r.g, r.allowFloat), r.ok);
  EXPECT_EQ(CheckRenderGeometry(nullptr, 0), 0);
}

TEST(RenderParametersTest, AxisAndSectionScales) {
  CRenderParameters p;
  AxisScales s;
  // Each factor is the voxel size divided by the smallest of the three: 0.2, 0.1 and 0.5 over 0.1
  // give 2, 1 and 5.
  ComputeAxisScales(&s, 0.2e-6, 0.1e-6, 0.5e-6, p);
  EXPECT_DOUBLE_EQ(s.x, 2.0);
  EXPECT_DOUBLE_EQ(s.y, 1.0);
  EXPECT_DOUBLE_EQ(s.z, 5.0);
  // The zoom multiplies the z factor, but the tiny-voxel case ignores it: z stays 1 there, while
  // normal voxels give 5 * 3 = 15.
  p.m_zoom[2] = 3.0;
  ComputeAxisScales(&s, 1e-11, 1e-6, 1e-6, p);
  EXPECT_DOUBLE_EQ(s.z, 1.0) << "tiny voxels keep every factor at 1";
  ComputeAxisScales(&s, 0.2e-6, 0.1e-6, 0.5e-6, p);
  double h = 0, v = 0;
  // A factor of 3.0 leaves the vertical scale at 15, whereas 0.5 below halves it to 7.5.
  EXPECT_EQ(ComputeSectionScale(&h, &v, 3.0, 1, s), 1);  // XZ
  EXPECT_DOUBLE_EQ(h, 2.0);
  EXPECT_DOUBLE_EQ(v, 15.0);
  EXPECT_EQ(ComputeSectionScale(&h, &v, 0.5, 1, s), 1);
  EXPECT_DOUBLE_EQ(v, 7.5);
  EXPECT_EQ(ComputeSectionScale(&h, &v, 1.0, 12, s), 0);
}

TEST(RenderParametersTest, HalfSizeDependsOnZoomNaturalSizeAndModeWithStretch) {
  struct Row {
    DWORD flags;
    int zoom, natural, half;
  };
  // Half size needs a zoom of -1 and no natural-size flag. Flag 0x1000 and mode 0x00D0 are each
  // harmless alone, but together (0x10D0) they turn it off.
  const Row rows[] = {{0x0000, -1, 0, 1}, {0x1000, -1, 0, 1}, {0x2000, -1, 0, 1}, {0x00D0, -1, 0, 1},
                      {0x10D0, -1, 0, 0}, {0x0000, 0, 0, 0},  {0x0000, -1, 1, 0}};
  for (const Row& r : rows) {
    CRenderParameters p;
    p.m_displayMode = r.flags;
    p.m_zoomTerms[0] = r.zoom;
    p.m_fitToWindow = r.natural;
    EXPECT_EQ(IsHalfSizeMode(p), r.half) << std::hex << r.flags;
  }
}

TEST(RenderParametersTest, RangeClipUsesTheAxesOfThePair) {
  CRenderParameters p;
  p.m_displayMode = 1;  // XZ
  // The X range 2 to 50 is cut to the image's 10 samples, while the Z range 1 to 3 already fits
  // the 5 planes.
  p.m_corners[6] = 2, p.m_corners[7] = 50;  // X
  p.m_corners[2] = 1, p.m_corners[3] = 3;   // Z
  RECT r{};
  ASSERT_EQ(GetRangeClipRect(&r, Geometry(1, 1, 5, 4, 10), p), 1);
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.right, 10);
  EXPECT_EQ(r.top, 1);
  EXPECT_EQ(r.bottom, 3);
  // The end is exclusive, so a range from 1 to 1 is empty and the call returns 0.
  p.m_corners[3] = 1;
  EXPECT_EQ(GetRangeClipRect(&r, Geometry(1, 1, 5, 4, 10), p), 0);
}

TEST(RenderParametersTest, PrimaryChannelsAndGreys) {
  struct Row {
    std::vector<COLORREF> colors;
    int ok, r, g, b;
  };
  // A channel may serve several primaries: white alone serves all three, and yellow (0x00FFFF)
  // gives red and green. Black channels are passed over, while a repeated primary or a mixed
  // colour such as 0x123456 is refused.
  const Row rows[] = {{{0x0000FF, 0x00FF00, 0xFF0000}, 1, 0, 1, 2},
                      {{0x0000FF, 0x0000FF}, 0, 0, 0, 0},
                      {{0xFFFFFF}, 1, 0, 0, 0},
                      {{0, 0x00FFFF, 0xFF0000}, 1, 1, 1, 2},
                      {{0x123456}, 0, 0, 0, 0}};
  for (const Row& row : rows) {
    CRenderParameters p;
    for (size_t i = 0; i < row.colors.size(); ++i) p.SetChannelColor(static_cast<int>(i), row.colors[i]);
    int r = -5, g = -5, b = -5;
    EXPECT_EQ(FindPrimaryChannels(&r, &g, &b, p, static_cast<int>(row.colors.size())), row.ok);
    if (row.ok) EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{row.r, row.g, row.b}));
  }
  CRenderParameters pair;
  pair.m_displayMode = 0x0B0;
  int r, g, b;
  EXPECT_EQ(FindPrimaryChannels(&r, &g, &b, pair, 0), 0);
  // Three channels share the full range, so each gets 255 / 3 = 85, or 0x55, in every byte. With
  // one channel even a dim red of 0x10 becomes full white.
  EXPECT_EQ(GreyOfColor(0x0000FF, 3), 0x555555u);
  EXPECT_EQ(GreyOfColor(0x000010, 1), 0xFFFFFFu);
  EXPECT_EQ(GreyOfColor(0xFFFFFF, 1), 0xFFFFFFu);
}

}  // namespace
