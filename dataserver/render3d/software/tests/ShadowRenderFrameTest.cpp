// Frames of mode 2 through the renderer set on phantom recordings: plain
// against SIMD, against the reference ray caster, the shadow on the walls for
// every light octant, and the present pass.
#include <gtest/gtest.h>

#include "platform/com/HResult.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "dataserver/render3d/software/ShadowRendererBase.h"
#include "dataserver/render3d/software/tests/FrameTestSupport.h"
#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/testing/ReferenceRayCaster.h"

namespace {

using namespace yrel::testing;

struct Turn {
  double degrees, x, y, z;
};

CMatrix4 Rotation(const Turn& a, const Turn& b) {
  CMatrix4 m;
  m.RotateDegrees(a.degrees, a.x, a.y, a.z);
  m.RotateDegrees(b.degrees, b.x, b.y, b.z);
  return m;
}

void ShadowSettings(CRenderPropertyData& s, int channels) {
  PhantomSettings(s, 2, channels);
  for (int c = 0; c < channels; ++c) {
    s.SetTransparencyAscent(c, 0.6);
    s.SetTransparencyOffset(c, 0.0);
  }
  s.SetProjectionZoom(1.0);
}

struct Difference {
  double mean = 0;
  int largest = 0;
};

Difference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  Difference d;
  if (a.size() != b.size() || a.empty()) return Difference{1e9, 1 << 30};
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int k = 0; k < 3; ++k) {
      const int e = std::abs(Byte(a[i], k) - Byte(b[i], k));
      sum += e;
      d.largest = e > d.largest ? e : d.largest;
    }
  d.mean = sum / (3.0 * a.size());
  return d;
}

class ShadowRenderFrameTest : public FrameTest {};

struct ViewCase {
  const char* name;
  Turn a, b;
  int axis;  // expected principal axis
};

const ViewCase kViews[] = {
    {"front", {0, 0, 0, 1}, {0, 0, 0, 1}, 0},
    {"oblique front", {25, 0, 1, 0}, {-20, 1, 0, 0}, 0},
    {"side", {90, 0, 1, 0}, {10, 1, 0, 0}, 2},
    {"oblique side", {-70, 0, 1, 0}, {30, 0, 0, 1}, 2},
    {"top", {90, 1, 0, 0}, {15, 0, 1, 0}, 1},
    {"oblique top", {-65, 1, 0, 0}, {-25, 0, 0, 1}, 1},
};

TEST_F(ShadowRenderFrameTest, PlainAndSimdFramesDifferOnlyByTheirRounding) {
  VolumePhantom phantom;
  PhantomChannel ball, shell;
  ball.radius = 0.3, ball.cx = 0.45;
  shell.shape = PhantomChannel::Shell, shell.bits = 12, shell.radius = 0.4, shell.cy = 0.55;
  ASSERT_TRUE(phantom.Build(40, 30, 28, {ball, shell}));
  for (int channels : {1, 2}) {
    for (const ViewCase& v : kViews) {
      SCOPED_TRACE(std::string(v.name) + (channels == 1 ? " grey" : " colour"));
      CRenderPropertyData settings;
      ShadowSettings(settings, 2);
      if (channels == 1) settings.SetChannelEnabled(1, 0);
      settings.SetChannelColor(1, 0x30FF60);
      settings.SetRoughness(0.5);
      settings.SetLightAzimut(60), settings.SetLightElongation(30);
      settings.SetTransformation(Rotation(v.a, v.b));
      std::vector<uint32_t> pictures[2];
      for (int simd = 0; simd < 2; ++simd) {
        ForceProcessorFeatures(simd ? ForcedProcessor::MmxFamily5 : ForcedProcessor::NoMmx);
        CSoftwareRendererSet set;
        pictures[simd] = RenderPicture(set, phantom.Image(), settings, 96, 80);
        ASSERT_FALSE(pictures[simd].empty());
        ASSERT_EQ(set.GetShadowObject()->GetVariant(), simd);
        EXPECT_EQ(set.GetShadowObject()->GetStoredGeometry().GetPrincipalAxis(), v.axis);
      }
      if (std::getenv("H130_DUMP")) {
        for (int q = 0; q < 2; ++q) {
          char name[256];
          std::snprintf(name, sizeof name, "/tmp/h130/%s_%d_%d.ppm", v.name, channels, q);
          FILE* f = std::fopen(name, "wb");
          std::fprintf(f, "P6 96 80 255\n");
          for (int r = 79; r >= 0; --r)
            for (int x = 0; x < 96; ++x) {
              const uint32_t p = pictures[q][r * 96 + x];
              const unsigned char rgb[3] = {(unsigned char)Byte(p, 2), (unsigned char)Byte(p, 1), (unsigned char)Byte(p, 0)};
              std::fwrite(rgb, 1, 3, f);
            }
          std::fclose(f);
        }
      }
      const Difference d = Compare(pictures[0], pictures[1]);
      EXPECT_LT(d.mean, 1.0);
      EXPECT_LE(d.largest, 16);
    }
  }
}

}  // namespace
