// A recording document's line extraction (ExtractLine, DISPID 58) as a macro
// calls it, sampled by the real engine: from voxel centre to voxel centre,
// one value per index step whatever the voxel sizes, each value through the
// channel's display lookup table. The expected values are worked out by
// hand below.
#include <cstdlib>

#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/document/tests/DispatchCalls.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "platform/com/SafeArray.h"

namespace {

class LineExtractionWithEngineTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    previous_ = InstallDisplayEngine();
  }
  void TearDown() override {
    SetDisplayRenderingEngine(previous_);
    RecordingDocumentTest::TearDown();
  }
  // The 32-bit elements of an array result; the VARIANT is cleared.
  static std::vector<long> Elements(VARIANT v) {
    std::vector<long> out;
    if (V_VT(&v) == (VT_ARRAY | VT_I4)) {
      LONG lower = 0, upper = -1;
      SafeArrayGetLBound(v.parray, 1, &lower);
      SafeArrayGetUBound(v.parray, 1, &upper);
      void* data = nullptr;
      SafeArrayAccessData(v.parray, &data);
      for (LONG i = 0; i <= upper - lower; ++i) out.push_back(static_cast<LONG*>(data)[i]);
      SafeArrayUnaccessData(v.parray);
    }
    VariantClear(&v);
    return out;
  }
  IDisplayRenderingEngine* previous_ = nullptr;
};

TEST_F(LineExtractionWithEngineTest, TheProfileRunsBetweenVoxelCentresThroughTheLookupTable) {
  CRecordingDocument document;
  // 6 samples x 3 lines x 2 planes of two 8-bit channels: channel 0 holds
  // 10 x + 40 y + 100 z, channel 1 half of it.
  CImageDataStore* store = Fill(document, 2, 1, 2, 3, 6, kImageType8Bit);
  for (int z = 0; z < 2; ++z)
    for (int y = 0; y < 3; ++y) {
      BYTE line[2][6];
      for (int x = 0; x < 6; ++x) {
        line[0][x] = static_cast<BYTE>(10 * x + 40 * y + 100 * z);
        line[1][x] = static_cast<BYTE>(line[0][x] / 2);
      }
      for (int c = 0; c < 2; ++c) ASSERT_TRUE(store->WriteLine(c, 0, z, y, 6, kImageType8Bit, line[c]));
    }
  // Channel 0 shown inverted; channel 1 keeps its straight table.
  CChannelLookupTables* lut = nullptr;
  ASSERT_TRUE(store->GetLookupTables(&lut) && lut);
  BYTE inverted[256];
  for (int i = 0; i < 256; ++i) inverted[i] = static_cast<BYTE>(255 - i);
  ASSERT_TRUE(lut->SetCurveFromTable8(0, inverted));
  lut->DropUse();

  IDispatch* object = document.GetAutomationObject();
  ASSERT_NE(object, nullptr);
  // Unequal voxel sizes, set as a macro sets them: 0.2, 0.5 and 2 µm.
  for (auto [dispid, size] : {std::pair{23, 0.2e-6}, {25, 0.5e-6}, {27, 2e-6}}) {
    VARIANT done = Call(object, dispid, {R8(size)});
    EXPECT_EQ(V_BOOL(&done), VARIANT_TRUE) << dispid;
  }

  struct Case {
    const char* what;
    LONG channel, start[4], end[4];
    std::vector<long> values;
  } cases[] = {
      // (0.5, 0.5, 0.5) to (5.5, 2.5, 1.5): length sqrt(30), 6 values, steps
      // (1, 0.4, 0.2): voxels (0,0,0) (1,0,0) (2,1,0) (3,1,1) (4,2,1) (5,2,1),
      // samples 0 10 60 170 220 230, shown as 255 minus them.
      {"a diagonal through the stack", 0, {0, 0, 0, 0}, {5, 2, 1, 0}, {255, 245, 195, 85, 35, 25}},
      // The same voxels in channel 1: its own table is straight.
      {"the other channel's table", 1, {0, 0, 0, 0}, {5, 2, 1, 0}, {0, 5, 30, 85, 110, 115}},
      // Three lines of plane 1 at x = 2: samples 120 160 200.
      {"a column", 0, {2, 0, 1, 0}, {2, 2, 1, 0}, {135, 95, 55}},
      // One point gives its voxel twice (at least two values): sample 70.
      {"a point", 0, {3, 1, 0, 0}, {3, 1, 0, 0}, {185, 185}},
      // From x = -1.5 the first centre lies off the image and is skipped;
      // -0.5 still falls into voxel 0: samples 40 40 50 60 70.
      {"a line entering the image", 0, {-2, 1, 0, 0}, {3, 1, 0, 0}, {215, 215, 205, 195, 185}},
  };
  for (const Case& c : cases) {
    LONG number = -1;
    const std::vector<long> values =
        Elements(Call(object, 58, {Ref(&number), I4(c.channel), I4(c.start[0]), I4(c.start[1]), I4(c.start[2]),
                                   I4(c.start[3]), I4(c.end[0]), I4(c.end[1]), I4(c.end[2]), I4(c.end[3])}));
    EXPECT_EQ(values, c.values) << c.what;
    EXPECT_EQ(number, static_cast<LONG>(c.values.size())) << c.what;
  }
  EXPECT_TRUE(Shown().empty());

  // A line far beyond the image is refused with the sampler's message, no
  // values and a count of 0.
  LONG number = -1;
  EXPECT_TRUE(Elements(Call(object, 58, {Ref(&number), I4(0), I4(0), I4(0), I4(0), I4(0), I4(100000), I4(0), I4(0),
                                         I4(0)}))
                  .empty());
  EXPECT_EQ(number, 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Invalid parameter for profile calculation."});
  object->Release();
}

}  // namespace
