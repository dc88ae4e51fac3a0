// The mode 5 stages as tables from their formulas, plain and SIMD side by
// side: thresholds, the row-pair placement, the mix of the maxima over the
// background.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/HResult.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/software/MaximumProjectionRenderer.h"
#include "dataserver/render3d/software/MaximumProjectionRendererMmx.h"
#include "dataserver/render3d/software/tests/UniformRows.h"

namespace {

// A stage object with its channels and view matrix set as the pass sets
// them: channel i reads data channel i; sampled (x, y, z) goes to column x
// and row rowStep y + rowOffset.
class MaximumStageObject {
 public:
  virtual ~MaximumStageObject() = default;
  virtual CSliceRenderer& Object() = 0;
  virtual void Setup(const std::vector<int>& types, double rowStep, double rowOffset) = 0;
};

template <class Object>
class MaximumStagesOf : public MaximumStageObject, public Object {
 public:
  CSliceRenderer& Object() override { return *this; }
  void Setup(const std::vector<int>& types, double rowStep, double rowOffset) override {
    const int n = static_cast<int>(types.size());
    this->m_channelCount = n;
    this->m_channelList.SetSize(n);
    this->m_dataTypes.SetSize(n);
    for (int i = 0; i < n; ++i) *this->m_channelList.ElementAt(i) = i, *this->m_dataTypes.ElementAt(i) = types[i];
    this->m_transformation.SetIdentity();
    this->m_transformation.SetElement(1, 1, rowStep);
    this->m_transformation.SetElement(1, 3, rowOffset);
  }
};

std::unique_ptr<MaximumStageObject> MakeMaximumStages(bool simd) {
  if (simd) return std::make_unique<MaximumStagesOf<CMaximumProjectionRendererMmx>>();
  return std::make_unique<MaximumStagesOf<CMaximumProjectionRenderer>>();
}

constexpr int kMaximumColumns = 12, kMaximumRows = 3;

// One frame of a single row pair (rows 0 and 1 of the volume, samples of
// one value per channel); the finished output image.
struct MaximumFrame {
  std::vector<int> types;
  std::vector<int> samples;  // per channel, every sample of both rows
  double lower = 0, upper = 1;
  int count = 10;
  std::vector<COLORREF> colours{0xFFFFFF, 0xFFFFFF};
  COLORREF background = 0x102030;
  double brightness = 1;
};

std::vector<DWORD> RenderMaximumFrame(MaximumStageObject& stages, const MaximumFrame& f, HRESULT* projected = nullptr, double rowStep = 1,
                          double rowOffset = 0) {
  stages.Setup(f.types, rowStep, rowOffset);
  CRenderPropertyData settings;
  settings.SetBackgroundColor(f.background);
  settings.SetBrightness(f.brightness);
  for (size_t c = 0; c < f.types.size(); ++c) {
    settings.SetLowerThreshold(static_cast<int>(c), f.lower);
    settings.SetUpperThreshold(static_cast<int>(c), f.upper);
    settings.SetChannelColor(static_cast<int>(c), f.colours[c]);
  }
  CTypedArray<DWORD> out;
  EXPECT_TRUE(out.Create(4, 2, kMaximumRows, kMaximumColumns));
  EXPECT_EQ(stages.Object().BeginProjection(&out, &settings), S_OK);
  const UniformRows rows(f.types, f.samples, f.count);
  const HRESULT hr = stages.Object().ProjectSlice(0, 0, 0, 0, 1, 0, rows.Rows(), rows.Rows(), f.count);
  if (projected) *projected = hr;
  EXPECT_EQ(stages.Object().FinishProjection(&out, &settings), S_OK);
  const DWORD* p = static_cast<const DWORD*>(out.GetData());
  return std::vector<DWORD>(p, p + kMaximumRows * kMaximumColumns);
}

// A pixel without coverage: each background byte b as (255 b) >> 8, in DIB
// byte order, the fourth byte 255.
DWORD UncoveredPixel(COLORREF bg) {
  auto byte = [bg](int k) { return ((((bg >> (8 * k)) & 0xFF) * 255) >> 8) & 0xFF; };
  return 0xFF000000u | byte(0) << 16 | byte(1) << 8 | byte(2);
}

TEST(MaximumProjectionStages, ThresholdsDecideWhichSamplesRaiseTheMaximum) {
  struct Case {
    const char* name;
    int type, sample;
    double lower, upper;
    int maximum;  // of row 0, columns 0 .. count - 2
  };
  const Case cases[] = {
      {"inside the thresholds", 1, 200, 0.1, 0.9, 200},
      {"above the upper threshold, never raised from 0", 1, 240, 0.0, 0.5, 0},
      {"below the lower threshold", 1, 20, 0.2, 1.0, 0},
      {"on the upper threshold", 1, 127, 0.0, 0.5, 127},
      {"lower above upper: nothing", 1, 100, 0.8, 0.2, 0},
      {"every sample with 0 and 1", 1, 0, 0.0, 1.0, 0},
      {"twelve bits of 4095 give 255", 2, 4095, 0.0, 1.0, 255},
      {"twelve bits of 2048 give 128", 2, 2048, 0.0, 1.0, 128},
  };
  for (bool simd : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (simd ? " (SIMD)" : " (plain)"));
      MaximumFrame f;
      f.types = {c.type};
      f.samples = {c.sample};
      f.lower = c.lower, f.upper = c.upper;
      f.colours = {0xFFFFFF};
      f.background = 0;
      std::unique_ptr<MaximumStageObject> stages = MakeMaximumStages(simd);
      const std::vector<DWORD> out = RenderMaximumFrame(*stages, f);
      for (int x = 0; x < kMaximumColumns; ++x) {
        // White over black: every colour byte is the mix of the maximum m,
        // (m (255 m / 256) 255 / 256) >> 8, and the fourth byte 255 - m.
        const uint32_t m = x < f.count - 1 ? static_cast<uint32_t>(c.maximum) : 0;
        const uint32_t mixed = (m * (255 * m / 256) * 255 / 256) >> 8;
        EXPECT_EQ(out[x], (255 - m) << 24 | mixed << 16 | mixed << 8 | mixed) << x;
      }
      for (int i = kMaximumColumns; i < kMaximumRows * kMaximumColumns; ++i) EXPECT_EQ(out[i], 0xFF000000u) << i;
    }
}

TEST(MaximumProjectionStages, FullCoverageShowsTheChannelsColourByTheBrightness) {
  // Maxima 255 and 0 at a pixel: full coverage, the first channel's colour;
  // a byte of 255 with brightness 1 gives 252, the background is gone.
  for (bool simd : {false, true}) {
    SCOPED_TRACE(simd ? "SIMD" : "plain");
    MaximumFrame f;
    f.types = {1, 1};
    f.samples = {255, 0};
    f.colours = {0x0000FF, 0x00FF00};  // red, green
    f.background = 0x808080;
    std::unique_ptr<MaximumStageObject> stages = MakeMaximumStages(simd);
    const std::vector<DWORD> out = RenderMaximumFrame(*stages, f);
    EXPECT_EQ(out[0], 0x00FC0000u);  // red in byte 2, coverage full
    EXPECT_EQ(out[f.count - 2], 0x00FC0000u);
    // Where no channel has a maximum the background shows, uncovered.
    EXPECT_EQ(out[f.count - 1], UncoveredPixel(f.background));
    EXPECT_EQ(out[kMaximumColumns], UncoveredPixel(f.background));
  }
}

TEST(MaximumProjectionStages, APairOneRowApartFromAWholeRowFillsThatRowFromTheFirstRow) {
  // Rows 0 and 1 projected onto output rows 1 and 2: G = 1 and the first
  // row's weight 1, so row 1 shows the first row's samples (the plain object
  // reads sample k + 1 for column k); a count of 1 projects nothing.
  for (bool simd : {false, true}) {
    SCOPED_TRACE(simd ? "SIMD" : "plain");
    std::unique_ptr<MaximumStageObject> stages = MakeMaximumStages(simd);
    stages->Setup({1}, 1, 1);
    CRenderPropertyData settings;
    settings.SetLowerThreshold(0, 0.0);
    settings.SetUpperThreshold(0, 1.0);
    CTypedArray<DWORD> out;
    ASSERT_TRUE(out.Create(4, 2, kMaximumRows, kMaximumColumns));
    ASSERT_EQ(stages->Object().BeginProjection(&out, &settings), S_OK);
    BYTE first[16], second[16];
    for (int k = 0; k < 16; ++k) first[k] = static_cast<BYTE>(10 * k + 5), second[k] = 250;
    const void* firstRows[1] = {first};
    const void* secondRows[1] = {second};
    ASSERT_EQ(stages->Object().ProjectSlice(0, 0, 0, 0, 1, 0, firstRows, secondRows, 1), S_OK);
    ASSERT_EQ(stages->Object().ProjectSlice(0, 0, 0, 0, 1, 0, firstRows, secondRows, 9), S_OK);
    ASSERT_EQ(stages->Object().FinishProjection(&out, &settings), S_OK);
    const DWORD* p = static_cast<const DWORD*>(out.GetData());
    for (int x = 0; x < kMaximumColumns; ++x) {
      EXPECT_EQ(p[x] >> 24, 255u) << x;  // row 0 untouched
      const uint32_t m = x < 8 ? first[x + (simd ? 0 : 1)] : 0;
      EXPECT_EQ(p[kMaximumColumns + x] >> 24, 255 - m) << x;
    }
  }
}

TEST(MaximumProjectionStages, APairWithoutAWholeRowBetweenItsEndsIsRefusedOrSkipped) {
  // Both ends inside one row interval (0.2 and 0.7): the plain object reports
  // E_UNEXPECTED, the SIMD object, whose geometry makes no such test, skips
  // a pair whose row weight lies outside 0..1. Neither writes a maximum.
  for (bool simd : {false, true}) {
    SCOPED_TRACE(simd ? "SIMD" : "plain");
    ClearRecordedError();
    MaximumFrame f;
    f.types = {1};
    f.samples = {200};
    std::unique_ptr<MaximumStageObject> stages = MakeMaximumStages(simd);
    HRESULT projected = S_OK;
    const std::vector<DWORD> out = RenderMaximumFrame(*stages, f, &projected, 0.5, 0.2);
    EXPECT_EQ(projected, simd ? S_OK : E_UNEXPECTED);
    if (!simd) {
      EXPECT_EQ(GetRecordedError(), E_UNEXPECTED);
    }
    for (DWORD p : out) EXPECT_EQ(p, UncoveredPixel(f.background));
  }
}

}  // namespace
