// The SIMD mode 3 object's frame stages from their formulas: the background
// it starts from and finishes, one channel's accumulators through the
// channel table and the background ramp, several channels mixed by value.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/HResult.h"

#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/software/PackedLanes.h"
#include "dataserver/render3d/software/TransparencyRendererMmx.h"
#include "dataserver/render3d/software/tests/UniformRows.h"

namespace {

constexpr int kTransparencyColumns = 12, kTransparencyRows = 3;

// Channel i reads data channel i; sampled (x, y, z) goes to column x, row y.
struct TransparencyStageObject : CTransparencyRendererMmx {
  void Setup(const std::vector<int>& types) {
    const int n = static_cast<int>(types.size());
    m_channelCount = n;
    m_channelList.SetSize(n);
    m_dataTypes.SetSize(n);
    for (int i = 0; i < n; ++i) *m_channelList.ElementAt(i) = i, *m_dataTypes.ElementAt(i) = types[i];
    m_transformation.SetIdentity();
  }
};

struct TransparencyFrame {
  std::vector<int> types{1};
  std::vector<int> samples{0};  // per channel, every sample of both rows
  double maximum = 1, brightness = 1;
  COLORREF background = 0x203040;
  int count = 10;
};

struct TransparencyResult {
  std::vector<DWORD> begun, finished;  // the output after BeginProjection and after FinishProjection
};

TransparencyResult RunTransparencyFrame(const TransparencyFrame& f, CRenderPropertyData& settings) {
  TransparencyStageObject stages;
  stages.Setup(f.types);
  settings.SetBackgroundColor(f.background);
  settings.SetBrightness(f.brightness);
  for (size_t c = 0; c < f.types.size(); ++c) {
    settings.SetChannelColor(static_cast<int>(c), c == 0 ? 0xFFFFFF : 0x00FF00);
    settings.SetTransparencyOffset(static_cast<int>(c), 0.0);
    settings.SetTransparencyAscent(static_cast<int>(c), 1.0);
    settings.SetTransparencyMaximum(static_cast<int>(c), f.maximum);
  }
  CTypedArray<DWORD> out;
  EXPECT_TRUE(out.Create(4, 2, kTransparencyRows, kTransparencyColumns));
  TransparencyResult r;
  EXPECT_EQ(stages.BeginProjection(&out, &settings), S_OK);
  const DWORD* p = static_cast<const DWORD*>(out.GetData());
  r.begun.assign(p, p + kTransparencyRows * kTransparencyColumns);
  const UniformRows rows(f.types, f.samples, f.count);
  EXPECT_EQ(stages.ProjectSlice(0, 0, 0, 0, 1, 0, rows.Rows(), rows.Rows(), f.count), S_OK);
  EXPECT_EQ(stages.FinishProjection(&out, &settings), S_OK);
  r.finished.assign(p, p + kTransparencyRows * kTransparencyColumns);
  return r;
}

TEST(TransparencyStages, SeveralChannelsStartFromTheBackgroundAndFinishItOpaque) {
  struct Case {
    const char* name;
    COLORREF background;
    double brightness;
    DWORD begun, finished;  // every pixel
  };
  const Case cases[] = {
      // Samples 0 weigh nothing: the background with a transmittance of 0x80
      // stays, and the finish turns 0x80 into 255.
      {"brightness 1", 0x203040, 1.0, 0x80403020, 0xFF403020},
      // Brightness 2 halves the background first (255 to 127) and doubles it
      // at the end (to 254).
      {"brightness 2", 0x0000FF, 2.0, 0x807F0000, 0xFFFE0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransparencyFrame f;
    f.types = {1, 1};
    f.samples = {0, 0};
    f.background = c.background;
    f.brightness = c.brightness;
    CRenderPropertyData settings;
    const TransparencyResult r = RunTransparencyFrame(f, settings);
    for (int i = 0; i < kTransparencyRows * kTransparencyColumns; ++i) {
      EXPECT_EQ(r.begun[i], c.begun) << i;
      EXPECT_EQ(r.finished[i], c.finished) << i;
    }
  }
}

TEST(TransparencyStages, TwoChannelsMixByValueInFrontOfTheBackground) {
  // A white and a green channel on a pair that sits on row 0 and on the
  // first row's samples (weight 0x4000 on sample k), every column its own
  // pair of samples: each channel's lane I and opacity, then the mix from the
  // formulas (value sums, reciprocal, weighted colour over the old pixel) and
  // the finish (fourth byte x 255 >> 7).
  for (int type : {1, 2}) {
    SCOPED_TRACE(type);
    const int count = 12;
    std::vector<int> samples[2];
    for (int k = 0; k < count; ++k) {
      const int full = type == 1 ? 255 : 4095;
      samples[0].push_back(k * full / (count - 1));          // a ramp up
      samples[1].push_back((count - 1 - k) * full / (count - 1) * (k % 3) / 2);  // down, every third 0
    }
    TransparencyStageObject stages;
    stages.Setup({type, type});
    CRenderPropertyData settings;
    const COLORREF background = 0x203040;
    settings.SetBackgroundColor(background);
    for (int c = 0; c < 2; ++c) {
      settings.SetChannelColor(c, c == 0 ? 0xFFFFFF : 0x00FF00);
      settings.SetTransparencyOffset(c, 0.0);
      settings.SetTransparencyAscent(c, 1.0);
      settings.SetTransparencyMaximum(c, 0.8);
    }
    CTypedArray<DWORD> out;
    ASSERT_TRUE(out.Create(4, 2, kTransparencyRows, kTransparencyColumns));
    ASSERT_EQ(stages.BeginProjection(&out, &settings), S_OK);
    std::vector<BYTE> bytes[2];
    std::vector<WORD> words[2];
    const void* rows[2];
    for (int c = 0; c < 2; ++c) {
      for (int k = 0; k < count + 8; ++k) {
        const int v = k < count ? samples[c][k] : 0;
        bytes[c].push_back(static_cast<BYTE>(v));
        words[c].push_back(static_cast<WORD>(v));
      }
      rows[c] = type == 1 ? static_cast<const void*>(bytes[c].data()) : words[c].data();
    }
    ASSERT_EQ(stages.ProjectSlice(0, 0, 0, 0, 1, 0, rows, rows, count), S_OK);
    ASSERT_EQ(stages.FinishProjection(&out, &settings), S_OK);
    const DWORD* finished = static_cast<const DWORD*>(out.GetData());
    const DWORD colours[2] = {0xFFFFFF, 0x00FF00};  // in DIB order
    const uint16_t on[4] = {0x4000, 0, 0, 0};
    const DWORD old = ColorSwapRedBlue(background) | 0x80000000u;
    for (int k = 0; k + 1 < count; ++k) {
      uint32_t valueSum = 0, sums[4] = {0, 0, 0, 0};
      for (int c = 0; c < 2; ++c) {
        const BYTE b[2] = {static_cast<BYTE>(samples[c][k]), 0};
        const WORD w[2] = {static_cast<WORD>(samples[c][k]), 0};
        const void* row = type == 1 ? static_cast<const void*>(b) : w;
        uint16_t lane[8] = {0}, alpha[8] = {0};
        InterpolateLanes(lane, row, row, 0, 1, type, MakePackedWeights(on), kTransparencyBias);
        OpacityLanes(alpha, lane, CTransparencyRendererMmx::MakeOpacityRamp(0.0, 1.0, 0.8));
        const uint32_t v = lane[0] >> 6, a = alpha[0] >> 2;
        valueSum += v;
        for (int j = 0; j < 3; ++j) sums[j] += static_cast<uint16_t>((((colours[c] >> (8 * j)) & 0xFF) * v) >> 8) * v;
        sums[3] += a * v;
      }
      const uint64_t reciprocal = valueSum ? 0x10000 / valueSum : 0x10000;
      const uint32_t weight = static_cast<uint32_t>((reciprocal * sums[3]) >> 16);
      const uint32_t keep = weight >= 256 ? 0 : 256 - weight;
      DWORD mixed = 0;
      for (int j = 0; j < 3; ++j) {
        uint64_t value = ((reciprocal * sums[j]) >> 16) * weight + ((old >> (8 * j)) & 0xFF) * keep;
        if (value > 0xFFFF) value = 0xFFFF;
        mixed |= static_cast<DWORD>(value >> 8) << (8 * j);
      }
      const uint32_t transmittance = (((old >> 24) * keep) >> 8) & 0xFF;
      mixed |= (((transmittance * 255) >> 7) & 0xFF) << 24;
      EXPECT_EQ(finished[k], mixed) << k;
    }
    EXPECT_EQ(finished[count - 1], old | 0xFF000000u);
    EXPECT_EQ(finished[kTransparencyColumns], old | 0xFF000000u);
  }
}

TEST(TransparencyStages, OneChannelGoesThroughItsTableAndTheBackgroundRamp) {
  struct Case {
    const char* name;
    int type, sample;
    double maximum;
    bool opaque;  // the composited columns show the table's last entry, else the background
  };
  const Case cases[] = {
      {"full-scale byte: alpha 1022, no background left", 1, 255, 1.0, true},
      {"full-scale 12-bit: alpha 1023", 2, 4095, 1.0, true},
      {"maximum 0: only the background", 1, 255, 0.0, false},
      {"zero byte behind nothing", 1, 0, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransparencyFrame f;
    f.types = {c.type};
    f.samples = {c.sample};
    f.maximum = c.maximum;
    CRenderPropertyData settings;
    const TransparencyResult r = RunTransparencyFrame(f, settings);
    CDynArray<DWORD> table;
    ASSERT_GE(settings.BuildTransferTableArgb(table, 256, 0, true), 0);
    const DWORD bg = ColorSwapRedBlue(f.background);
    // The background ramp's last entry is the background itself, opaque;
    // its first is black and transparent.
    auto sum = [](DWORD a, DWORD b) {
      DWORD out = 0;
      for (int k = 0; k < 4; ++k) {
        const uint32_t s = ((a >> (8 * k)) & 0xFF) + ((b >> (8 * k)) & 0xFF);
        out |= (s > 255 ? 255u : s) << (8 * k);
      }
      return out;
    };
    const DWORD background = sum(table.GetAt(0) & 0x00FFFFFF, bg | 0xFF000000u);
    for (int x = 0; x < kTransparencyColumns; ++x) {
      const DWORD expected = c.opaque && x < f.count - 1 ? table.GetAt(255) & 0x00FFFFFF : background;
      EXPECT_EQ(r.finished[x], expected) << x;
      EXPECT_EQ(r.finished[kTransparencyColumns + x], background) << x;
    }
  }
}

TEST(TransparencyStages, ACountOfOneCompositesNothing) {
  // One sample per row: no column between two samples, every pixel the
  // background; two samples composite column 0.
  for (int count : {1, 2}) {
    SCOPED_TRACE(count);
    TransparencyFrame f;
    f.samples = {255};
    f.count = count;
    CRenderPropertyData settings;
    const TransparencyResult r = RunTransparencyFrame(f, settings);
    const DWORD untouched = r.finished[kTransparencyColumns];
    EXPECT_EQ(r.finished[0] == untouched, count == 1);
    for (int i = 1; i < kTransparencyRows * kTransparencyColumns; ++i) EXPECT_EQ(r.finished[i], untouched) << i;
  }
}

}  // namespace
