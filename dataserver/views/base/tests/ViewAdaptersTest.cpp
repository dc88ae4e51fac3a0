// The adapters a view drives its display and reads its recording through.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/base/DisplayMode.h"
#include "dataserver/display/engine/RenderParameters.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/views/base/DisplayPosition.h"
#include "dataserver/views/base/DisplayRenderer.h"
#include "dataserver/views/base/DisplaySection.h"
#include "dataserver/views/base/DisplaySettings.h"
#include "dataserver/views/base/RecordingGeometry.h"

namespace {

// Hands out whichever store the test has set, null included, and takes no reference of its own.
class StoreSource : public IRecordingSource {
 public:
  CImageDataStore* QueryRecording() const override { return store; }
  CImageDataStore* store = nullptr;
};

// A store of the given channel types and counts.
struct Recording {
  // The source shares the store's pointer without a second reference, so it is usable only until
  // the destructor releases the store.
  Recording(std::vector<int> types, int times, int planes, int lines, int samples) {
    store->Allocate(static_cast<int>(types.size()), times, planes, lines, samples, types.data(), 0, nullptr);
    source.store = store;
  }
  ~Recording() { store->Release(); }
  CImageDataStore* store = new CImageDataStore;
  StoreSource source;
};

}  // namespace

TEST(RecordingGeometry, WithoutDataEveryQueryGivesItsNeutralAnswer) {
  StoreSource empty;
  auto* unallocated = new CImageDataStore;
  // Two kinds of missing data are tried: no store at all, and a store that exists but was never
  // allocated. Both have to give the same answers.
  for (CImageDataStore* store : {static_cast<CImageDataStore*>(nullptr), unallocated}) {
    empty.store = store;
    const IRecordingGeometry g(&empty);
    // Counts answer 1 and voxel sizes stay above zero, so a caller that divides by them still gets
    // a finite number. The time of an index answers 0.
    EXPECT_EQ(g.GetSamplesPerLine(), 1);
    EXPECT_EQ(g.GetTimeCount(), 1);
    EXPECT_EQ(g.GetChannelCount(), 1);
    EXPECT_EQ(g.GetMaxDataType(), 1);
    EXPECT_DOUBLE_EQ(g.GetVoxelSizeX(), 0.000001);
    EXPECT_DOUBLE_EQ(g.GetVoxelSizeZ(), 0.00001);
    EXPECT_DOUBLE_EQ(g.GetTimeOfIndex(3), 0);
    EXPECT_DOUBLE_EQ(g.GetScaleZ(), 1.0);
    EXPECT_FALSE(g.IsFrameTimeSeries() || g.IsZScan() || g.IsLambdaStack() || g.IsTvData());
  }
  unallocated->Release();
}

TEST(RecordingGeometry, TheLargestDataTypeAndTheSeriesKindsFollowTheStore) {
  // The kind and the counts are given together for each case. The flags are not exclusive: a
  // z-scan series has to answer yes to IsZScan as well, while a single z-scan of kind 9 is no
  // series. A lone 16-bit channel is expected to answer 1 as its largest type, as a lone 8-bit one
  // does.
  struct Case {
    const char* name;
    std::vector<int> types;
    int times, planes, lines, kind;
    int maxType;
    bool frameSeries, zScanSeries, stackSeries, zScan, lineScanSeries;
  } cases[] = {
      {"8 bit and float", {kImageType8Bit, kImageTypeFloat}, 1, 1, 4, 0, 5, false, false, false, false, false},
      {"8 and 12 bit", {kImageType8Bit, kImageType12Bit}, 1, 1, 4, 0, 2, false, false, false, false, false},
      {"frame series", {kImageType16Bit}, 3, 1, 4, 4, 1, true, false, false, false, false},
      {"z-scan series", {kImageType8Bit}, 3, 5, 1, 1, 1, false, true, false, true, false},
      {"stack series", {kImageType8Bit}, 3, 5, 4, 6, 1, false, false, true, false, false},
      {"z-scan kind 9", {kImageType8Bit}, 1, 5, 1, 9, 1, false, false, false, true, false},
      {"line scan series (kind 8)", {kImageType8Bit}, 7, 1, 1, 8, 1, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recording recording(c.types, c.times, c.planes, c.lines, 16);
    // Allocate takes only the types and counts, so the image kind is set separately before the
    // geometry is asked.
    recording.store->SetImageKind(c.kind);
    const IRecordingGeometry g(&recording.source);
    EXPECT_EQ(g.GetMaxDataType(), c.maxType);
    // Comparing with 0 turns the BOOL into a bool, so any nonzero answer matches true.
    EXPECT_EQ(g.IsFrameTimeSeries() != 0, c.frameSeries);
    EXPECT_EQ(g.IsZScanTimeSeries() != 0, c.zScanSeries);
    EXPECT_EQ(g.IsStackTimeSeries() != 0, c.stackSeries);
    EXPECT_EQ(g.IsZScan() != 0, c.zScan);
    EXPECT_EQ(g.IsLineScanTimeSeries() != 0, c.lineScanSeries);
  }
}

TEST(RecordingGeometry, TheChannelMidValueIsTheBandsMiddleAndTheAttributesAreCropAndReuse) {
  Recording recording({kImageType8Bit, kImageType8Bit, kImageType8Bit}, 1, 1, 4, 4);
  // The middle is the mean of the band's two ends: 500 and 510 nm give 505, 600 and 640 nm give
  // 620. Channel 2 is left without a band on purpose.
  ASSERT_TRUE(recording.store->SetDetectionRange(0, 500e-9, 510e-9));
  ASSERT_TRUE(recording.store->SetDetectionRange(1, 600e-9, 640e-9));
  const IRecordingGeometry g(&recording.source);
  EXPECT_DOUBLE_EQ(g.GetChannelMidValue(0), 505e-9);
  EXPECT_DOUBLE_EQ(g.GetChannelMidValue(1), 620e-9);
  EXPECT_DOUBLE_EQ(g.GetChannelMidValue(2), 0) << "no band recorded";
  // All four combinations are run, so attributes that were swapped or tied together would show in
  // the two mixed cases.
  struct Case {
    SHORT crop, reuse;
  } cases[] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
  for (const Case& c : cases) {
    recording.store->SetCropEnabled(c.crop);
    recording.store->SetReuseEnabled(c.reuse);
    EXPECT_EQ(g.GetAttributeA(), c.crop);
    EXPECT_EQ(g.GetAttributeB(), c.reuse);
  }
  StoreSource none;
  const IRecordingGeometry without(&none);
  EXPECT_DOUBLE_EQ(without.GetChannelMidValue(0), 0);
  EXPECT_EQ(without.GetAttributeA(), 0);
  EXPECT_EQ(without.GetAttributeB(), 0);
}

TEST(RecordingGeometry, SettingOneScaleFactorKeepsTheOthers) {
  Recording recording({kImageType8Bit}, 1, 1, 4, 4);
  // The store takes its four factors in one call, so a setter for one factor has to write the
  // other three back unchanged. Four different start values make a mix-up visible.
  recording.store->SetAspectFactors(2, 3, 4, 5);
  IRecordingGeometry g(&recording.source);
  g.SetScaleZ(7);
  g.SetScaleT(0.5);
  double f[4] = {};
  // The first two factors are read straight from the store and have to be 2 and 3 still after both
  // setters. The Z check also shows that setting T afterwards did not disturb it.
  recording.store->GetAspectFactors(f[0], f[1], f[2], f[3]);
  EXPECT_DOUBLE_EQ(f[0], 2);
  EXPECT_DOUBLE_EQ(f[1], 3);
  EXPECT_DOUBLE_EQ(g.GetScaleZ(), 7);
  EXPECT_DOUBLE_EQ(g.GetScaleT(), 0.5);
}

TEST(DisplayMode, EveryModeSetterKeepsTheMonoBit) {
  CImageDisplay display;
  IDisplayMode mode(&display);
  // The mono flag is bit 0x800 of the mode word: 0x100 reads back as 0x900 with mono on and as
  // 0x100 with it off. Clearing the mode under mono leaves 0x800.
  struct Case {
    BOOL mono;
    DWORD value, word;
  } cases[] = {{TRUE, 0x100, 0x900}, {FALSE, 0x100, 0x100}, {TRUE, IDisplayMode::kTX, 0x1809},
               {FALSE, IDisplayMode::kXY, 0x2001}, {TRUE, IDisplayMode::kClear, 0x800}};
  for (const Case& c : cases) {
    // Mono is set before the mode word, so the mode setter meets the bit it must preserve.
    mode.SetMono(c.mono);
    mode.SetModeWord(c.value);
    EXPECT_EQ(mode.GetModeWord(), c.word) << std::hex << c.value;
    EXPECT_EQ(mode.IsMono(), c.mono);
  }
  // The last case left the word at 0x800, so switching to color, which removes the mono bit, has
  // to leave 0.
  mode.SetColor(TRUE);
  EXPECT_EQ(mode.GetModeWord(), 0u);
  // This setter writes two things, the mode and the plane, and the plane is checked in the
  // display's own parameters.
  mode.SetModeWithPlane(IDisplayMode::kSingleChannel, 2);
  EXPECT_EQ(display.Parameters().m_plane, 2);
  EXPECT_TRUE(mode.IsOrientation(0));
  EXPECT_EQ(mode.GetViewType(), 0xA0u);
}

TEST(DisplayMode, WithoutADisplayNothingIsWrittenAndEverythingIsZero) {
  // Adapters built without a display must accept each setter and still answer zero afterwards, so
  // callers need no check of their own.
  IDisplayMode mode;
  IDisplayPosition position;
  mode.SetModeWord(0x2001);
  mode.SetMono(TRUE);
  mode.SetZoomIndex(3);
  EXPECT_EQ(mode.GetModeWord(), 0u);
  EXPECT_EQ(mode.GetZoomIndex(), 0);
  EXPECT_FALSE(mode.SetChannelColor(0, 0xFF));
  EXPECT_EQ(position.SetSectionZ(4), 0);
  EXPECT_EQ(position.GetSectionZ(), 0);
}

TEST(DisplayPosition, EachSetterReturnsThePreviousValue) {
  CImageDisplay display;
  IDisplayPosition position(&display);
  // The returned value lets a caller restore the position later: setting 4 and then 7 returns 0
  // and then 4.
  EXPECT_EQ(position.SetSectionZ(4), 0);
  EXPECT_EQ(position.SetSectionZ(7), 4);
  EXPECT_EQ(position.SetTimeIndex(2), 0);
  EXPECT_EQ(position.SetTimeIndex(0), 2);
  EXPECT_EQ(position.SetSectionX(5), 0);
  // Setting the time and X in between must leave Z at 7, as each position is held on its own.
  EXPECT_EQ(position.GetSectionZ(), 7);
  EXPECT_EQ(position.GetSectionX(), 5);
  EXPECT_EQ(display.Parameters().m_sectionZ, 7);
}

TEST(DisplaySection, TheCutLandsWhereTheEngineReadsIt) {
  CImageDisplay display;
  IDisplaySection section(&display);
  section.SetHotSpot(4, 5, 6);
  section.SetAngleX(-30);
  section.SetAngleZ(45);
  section.SetInterpolation(TRUE);
  // The values are written through the adapter but read through the RenderParams accessors, so a
  // setter that stored into another field would fail here even if its own getter agreed with it.
  const CRenderParameters& p = display.Parameters();
  EXPECT_EQ(RenderParams::CutCenter(p, 0), 4);
  EXPECT_EQ(RenderParams::CutCenter(p, 1), 5);
  EXPECT_EQ(RenderParams::CutCenter(p, 2), 6);
  EXPECT_DOUBLE_EQ(RenderParams::CutAngleX(p), -30);
  EXPECT_DOUBLE_EQ(RenderParams::CutAngleZ(p), 45);
  EXPECT_EQ(RenderParams::CutInterpolate(p), 1);
  EXPECT_EQ(section.GetHotSpotZ(), 6);
  EXPECT_DOUBLE_EQ(section.GetAngleZ(), 45);
  EXPECT_TRUE(section.GetInterpolation());
}

TEST(DisplaySettings, EachSettingLandsWhereTheEngineReadsIt) {
  CImageDisplay display;
  IDisplaySettings settings(&display);
  settings.SetReverseX(TRUE);
  // FALSE stands between two TRUE values, so a flag that landed in its neighbour's place would
  // change the list compared below.
  settings.SetReverseY(FALSE);
  settings.SetReverseT(TRUE);
  settings.SetPairChannel1(2);
  settings.SetPairChannel2(3);
  settings.SetMaskAsOverlay(TRUE);
  settings.SetInvertRegion(TRUE);
  settings.SetThresholdLow(10);
  settings.SetThresholdHigh(200);
  settings.SetShowLabels(TRUE);
  settings.SetLabelColorCount(3);
  settings.SetLabelColor(2, 0x123456);
  settings.SetLabelColor(20, 0xABCDEF);  // beyond the table: ignored
  // Default color 3 is the one read back as PairColor1 below, while index 10 is refused with
  // FALSE.
  ASSERT_TRUE(settings.SetDefaultColor(3, 0x00FF00));
  EXPECT_FALSE(settings.SetDefaultColor(10, 0));
  const CRenderParameters& p = display.Parameters();
  using namespace RenderParams;
  EXPECT_EQ((std::vector<int>{ReverseX(p), ReverseY(p), ReverseT(p)}), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(PairChannel1(p), 2u);
  EXPECT_EQ(PairChannel2(p), 3u);
  EXPECT_EQ((std::vector<int>{MaskAsOverlay(p), InvertRegion(p), ThresholdLow(p), ThresholdHigh(p)}),
            (std::vector<int>{1, 1, 10, 200}));
  EXPECT_EQ(ShowLabels(p), 1);
  EXPECT_EQ(LabelColorCount(p), 3);
  EXPECT_EQ(LabelColor(p, 2), 0x123456u);
  EXPECT_EQ(PairColor1(p), 0x00FF00u);
}

TEST(DisplaySettings, ChannelThresholdTablesGrowKeepingWhatTheyHeld) {
  CImageDisplay display;
  IDisplaySettings settings(&display);
  ASSERT_TRUE(settings.SetChannelThresholdLow(0, 5));
  // Channel 3 lies beyond what setting channel 0 needed, so the tables have to grow here and carry
  // the 5 along.
  ASSERT_TRUE(settings.SetChannelThresholdHigh(3, 90));
  const CRenderParameters& p = display.Parameters();
  EXPECT_EQ(RenderParams::ChannelThresholdLow(p, 0), 5) << "kept when the tables grew";
  EXPECT_EQ(RenderParams::ChannelThresholdHigh(p, 3), 90);
  // Both start at -1, a value the defaults never take, which proves that the call wrote them. The
  // defaults, 0 and the largest int, form a range that no value from 0 up falls outside.
  int low = -1, high = -1;
  ASSERT_TRUE(settings.GetChannelThreshold(2, &low, &high));
  EXPECT_EQ(low, 0) << "a channel between takes the defaults";
  EXPECT_EQ(high, 2147483647);
  EXPECT_FALSE(settings.SetChannelThresholdLow(-1, 0));
}

// First the display is missing, then the recording: the section and settings adapters have no
// display, while the renderer has one but its source holds no store.
TEST(DisplayAdapters, WithoutADisplayOrDataNothingIsDoneAndEveryAnswerIsNeutral) {
  IDisplaySection section;
  IDisplaySettings settings;
  section.SetHotSpot(1, 2, 3);
  EXPECT_EQ(section.GetHotSpotX(), 0);
  EXPECT_EQ(section.GetAngleX(), 0);
  settings.SetThresholdLow(4);
  EXPECT_FALSE(settings.SetChannelThresholdLow(0, 1));
  EXPECT_FALSE(settings.GetChannelThreshold(0, nullptr, nullptr));
  CImageDisplay display;
  StoreSource empty;
  IDisplayRenderer renderer(&display, &empty);
  // The canvas and rectangles are valid, so the missing store is the only reason left for Paint to
  // refuse.
  DibCanvas canvas(8, 8);
  const RECT r{0, 0, 8, 8};
  EXPECT_FALSE(renderer.Paint(canvas.Dc(), nullptr, r, r)) << "no store";
  double values[4] = {};
  POINT out{};
  EXPECT_FALSE(renderer.WindowToImage(values, POINT{1, 1}, &out, r));
  DWORD* mask = nullptr;
  RECT bounds{};
  EXPECT_FALSE(renderer.MakeRoiMask(&mask, &bounds, -1, FALSE));
  renderer.LimitLines(0, 1, 0, 1, 2, 3, 0, 8);
  EXPECT_EQ(display.Parameters().m_partialUpdate, 1) << "limits are display fields, data or not";
  renderer.ClearLineLimit();
  EXPECT_EQ(display.Parameters().m_partialUpdate, 0);
}
