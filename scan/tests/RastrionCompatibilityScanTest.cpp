// The data server's road into the scan controller: "Rastrion.YrelRastrion"
// created by ProgID and initialised with the booted hardware server; the
// frame is described through the compatibility object's records, a data
// server image store is bound, and StartScan fills it line by line until Halt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "dataserver/image/ImageDataBridge.h"
#include "hardware/link/DspCommand.h"
#include "interfaces/hardware/YrelDspTypes.h"
#include "interfaces/scan/OldRastrion.h"
#include "interfaces/scan/ScanParameters.h"
#include "interfaces/scan/YrelRastrion.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/win/UiService.h"
#include "scan/compat/OldRecordLayouts.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareRef.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/hardware/tests/KetraSession.h"
#include "scan/tests/RastrionServerFixture.h"

namespace {

using namespace yrel::scan::records;

// A record as the data server sends it: a VARIANT byte array.
template <class Record>
struct RecordVariant {
  explicit RecordVariant(const Record& record) {
    VariantInit(&value);
    SAFEARRAYBOUND bounds = {ULONG(Record::kSize), 0};
    value.parray = SafeArrayCreate(VT_UI1, 1, &bounds);
    value.vt = VT_ARRAY | VT_UI1;
    void* data = nullptr;
    SafeArrayAccessData(value.parray, &data);
    std::memcpy(data, record.bytes, Record::kSize);
    SafeArrayUnaccessData(value.parray);
  }
  ~RecordVariant() { VariantClear(&value); }
  VARIANT value;
};

class RastrionCompatibilityScan : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(session.Boot());
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(RASTRION_SERVER_PATH), S_OK);
    ASSERT_EQ(rastrion.CoCreateInstance(u"Rastrion.YrelRastrion"), S_OK);
    yrel::instrument::SimulatedBoard::Instance().SetUnpaced(true);
    ASSERT_EQ(rastrion->Initialize(session.Document()), S_OK);
    ASSERT_EQ(rastrion->QueryInterface(IID_IOldRastrion, reinterpret_cast<void**>(&old)), S_OK);
  }
  void TearDown() override {
    old.Release();
    if (rastrion) rastrion->Initialize(nullptr);
    rastrion.Release();
    yrel::instrument::SimulatedBoard::Instance().SetUnpaced(false);
    yrel::platform::TakeUiCalls();
  }

  // A frame of samples x lines at zoom 1 with one track acquiring "Ch1" in
  // 8 bits into image channel 0, as the data server describes it; or a
  // stack (mode code 4, special 0 focus, 2 on the fly) of planes spaced by
  // `spacing` micrometres.
  void DescribeFrame(int samples, int lines, int mode = 3, int special = 0, int planes = 1, double spacing = 0) {
    Recording r;
    r.SetInt(recording::SamplesPerLine, samples);
    r.SetInt(recording::LinesPerPlane, lines);
    r.SetInt(recording::PlanesPerVolume, planes);
    r.SetInt(recording::SpecialScanMode, special);
    r.SetReal(recording::SpacingPlane, spacing);
    r.SetInt(recording::StacksPerRecord, 1);
    r.SetInt(recording::InterpolationY, 1);
    r.SetReal(recording::ZoomX, 1.0);
    r.SetReal(recording::ZoomY, 1.0);
    r.SetInt(recording::ScanMode, mode);
    r.SetInt(recording::CameraSuperSampling, 1);
    r.SetInt(recording::CameraFrameWidth, 512);
    r.SetInt(recording::CameraFrameHeight, 512);
    RecordVariant<Recording> recordingBytes(r);
    ASSERT_EQ(old->RecordingSet(recordingBytes.value), S_OK);
    if (trackMade) return;
    LONG track = -1, channel = -1;
    ASSERT_EQ(old->TrackAdd(&track), S_OK);
    Track t;
    t.SetName(track::TrackName, "Track1");
    t.SetInt(track::MultiplexOrder, 1);
    t.SetInt(track::Acquire, 1);
    RecordVariant<Track> trackBytes(t);
    ASSERT_EQ(old->TrackSet(track, trackBytes.value), S_OK);
    ASSERT_EQ(old->DataChannelAdd(track, &channel), S_OK);
    DataChannel d;
    d.SetName(data::Name, "Ch1");
    d.SetInt(data::Acquire, 1);
    d.SetInt(data::BitsPerSample, 8);
    d.SetInt(data::MMFIndex, 0);
    RecordVariant<DataChannel> channelBytes(d);
    ASSERT_EQ(old->DataChannelSet(track, channel, channelBytes.value), S_OK);
    // The detector behind "Ch1", so the track acquires with it.
    LONG detector = -1;
    ASSERT_EQ(old->DetectionChannelAdd(track, &detector), S_OK);
    Detection light;
    light.SetName(detection::Name, "Ch1");
    light.SetInt(detection::Acquire, 1);
    RecordVariant<Detection> detectionBytes(light);
    ASSERT_EQ(old->DetectionChannelSet(track, detector, detectionBytes.value), S_OK);
    trackMade = true;
  }

  bool Scanning() {
    VARIANT_BOOL scanning = 0;
    return SUCCEEDED(old->IsScanning(&scanning)) && scanning != 0;
  }
  uint64_t BytesGrabbed() {
    LONG low = 0, high = 0;
    VARIANT_BOOL ok = 0;
    if (FAILED(old->GetTotalNumberBytesGrabbed(&low, &high, &ok))) return 0;
    return (uint64_t(uint32_t(high)) << 32) | uint32_t(low);
  }

  KetraSession session;
  CComPtr<IYrelRastrion> rastrion;
  CComPtr<IOldRastrion> old;
  bool trackMade = false;
};

TEST_F(RastrionCompatibilityScan, TheControllerAndItsCompatibilityObjectAnswerForEachOther) {
  CComPtr<IDispatch> child;
  ASSERT_EQ(rastrion->get_OldRastrion(&child), S_OK);
  CComPtr<IOldRastrion> viaGetter;
  ASSERT_EQ(child->QueryInterface(IID_IOldRastrion, reinterpret_cast<void**>(&viaGetter)), S_OK);
  EXPECT_EQ(viaGetter.p, old.p) << "one compatibility object";
  CComPtr<IYrelRastrion> back;
  ASSERT_EQ(old->QueryInterface(__uuidof(IYrelRastrion), reinterpret_cast<void**>(&back)), S_OK);
  EXPECT_EQ(back.p, rastrion.p) << "the compatibility object hands the controller's own interface";
  EXPECT_EQ(rastrion->get_OldRastrion(nullptr), E_FAIL);
  // The data server asks the compatibility object for the scan-region members.
  CComPtr<IYrelScanParameters> regions;
  ASSERT_EQ(old->QueryInterface(__uuidof(IYrelScanParameters), reinterpret_cast<void**>(&regions)), S_OK);
  EXPECT_EQ(regions->put_ScanRoiArraySize(0), S_OK);
  EXPECT_EQ(regions->put_ScanUseScanRois(FALSE), S_OK);
  EXPECT_EQ(regions->put_ScanRoiArraySize(-1), E_INVALIDARG);
}

constexpr unsigned char kUnwritten = 0xFF;  // far above the specimen's counts

TEST_F(RastrionCompatibilityScan, TheFrameDescribedThroughTheRecordsIsTheOneScanned) {
  // A frame smaller than the store is centred in it: its lines are written
  // whole, with zeros beside the scanned samples.
  const struct {
    int samples, lines;
  } frames[] = {{128, 16}, {64, 8}};
  for (const auto& frame : frames) {
    SCOPED_TRACE(frame.samples);
    BridgedImage image;
    ASSERT_TRUE(image.ok);
    ASSERT_TRUE(image.Fill(kUnwritten, 128, 16));
    ASSERT_NO_FATAL_FAILURE(DescribeFrame(frame.samples, frame.lines));
    ASSERT_EQ(rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, image.image), S_OK);
    VARIANT_BOOL ok = 0;
    ASSERT_EQ(old->StartScan(3, 0, 0, &ok), S_OK);
    ASSERT_EQ(ok, VARIANT_TRUE);
    ASSERT_TRUE(Within(100000, [&] { return !Scanning(); })) << "a single frame ends on its own";
    ULONG high = 9, low = 0;
    ASSERT_EQ(rastrion->GetProgressBytesGrabbed(&high, &low), S_OK);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(low, ULONG(128 * frame.lines));
    double progress = 0.0;
    ASSERT_EQ(rastrion->GetProgress(&progress), S_OK);
    EXPECT_EQ(progress, 1.0);
    const int left = (128 - frame.samples) / 2, top = (16 - frame.lines) / 2;
    for (int y = 0; y < 16; ++y) {
      const std::vector<unsigned char> line = image.Line(y, 128);
      ASSERT_EQ(line.size(), 128u);
      const bool scanned = y >= top && y < top + frame.lines;
      for (int x = 0; x < 128; ++x) {
        const bool inside = scanned && x >= left && x < left + frame.samples;
        if (!scanned)
          EXPECT_EQ(line[size_t(x)], kUnwritten) << "sample " << x << " of line " << y;
        else if (!inside)
          EXPECT_EQ(line[size_t(x)], 0) << "sample " << x << " of line " << y;
        else
          EXPECT_NE(line[size_t(x)], kUnwritten) << "sample " << x << " of line " << y;
      }
    }
    ASSERT_EQ(rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, nullptr), S_OK);
  }
}

// A single scan's frame: each start scans the specimen anew, with the same
// counts when the noise is fixed.
TEST_F(RastrionCompatibilityScan, TwoSingleScansBringTheUnitsFrameLineByLine) {
  ASSERT_NO_FATAL_FAILURE(DescribeFrame(128, 16));
  yrel::instrument::SimulatedBoard::Instance().FixNoise(0);
  std::vector<unsigned char> frames[2];
  for (auto& frame : frames) {
    BridgedImage image;
    ASSERT_TRUE(image.ok);
    ASSERT_EQ(rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, image.image), S_OK);
    VARIANT_BOOL ok = 0;
    ASSERT_EQ(old->StartScan(3, 0, 0, &ok), S_OK);
    ASSERT_EQ(ok, VARIANT_TRUE);
    ASSERT_TRUE(Within(100000, [&] { return !Scanning(); }));
    for (int y = 0; y < 16; ++y) {
      const std::vector<unsigned char> line = image.Line(y, 128);
      frame.insert(frame.end(), line.begin(), line.end());
    }
    ASSERT_EQ(rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, nullptr), S_OK);
  }
  yrel::instrument::SimulatedBoard::Instance().FixNoise(std::nullopt);
  ASSERT_EQ(frames[0].size(), 128u * 16u);
  EXPECT_EQ(frames[0], frames[1]);
  EXPECT_NE(*std::max_element(frames[0].begin(), frames[0].end()), *std::min_element(frames[0].begin(), frames[0].end()))
      << "the specimen shows structure";
}

// A client switches the regions on or off alone between two scans, through
// the controller's parameter members: the unit gets the region mask again
// before the next scan starts, and that start says whether it scans by
// regions.
TEST_F(RastrionCompatibilityScan, SwitchingTheRegionsAloneBetweenTwoScansReachesTheUnit) {
  using yrel::hardware::C_SCAN_START;
  using yrel::hardware::C_SET_ROI_MASK;
  constexpr int32_t kUnitRegionBit = 0x20;  // the unit's bit of SCANFLAG_USE_ROI_DESCRIPTION
  ASSERT_NO_FATAL_FAILURE(DescribeFrame(128, 16));
  CComPtr<IYrelScanParameters> regions;
  ASSERT_EQ(old->QueryInterface(__uuidof(IYrelScanParameters), reinterpret_cast<void**>(&regions)), S_OK);
  ASSERT_EQ(regions->put_ScanUseScanRois(FALSE), S_OK);
  ASSERT_EQ(regions->put_ScanRoiArraySize(1), S_OK);
  const std::vector<BYTE> mask(4 * 4, 0xFF);  // 32 x 4 pixels, one 32-bit word a row
  ASSERT_EQ(regions->SetScanRoiMask(0, mask.data(), LONG(mask.size()), 32, 4, 32, 4, 0, 2147483647), S_OK);
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  // One single scan: its start flags (-1 when it did not start) and the
  // region masks the unit got since the last scan, before this start.
  struct Scan {
    int32_t flags = -1;
    int masks = 0;
  };
  auto scan = [&]() -> Scan {
    Scan seen;
    BridgedImage image;
    if (!image.ok || rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, image.image) != S_OK) return seen;
    VARIANT_BOOL ok = 0;
    const bool started = old->StartScan(3, 0, 0, &ok) == S_OK && ok == VARIANT_TRUE;
    const bool ended = started && Within(100000, [&] { return !Scanning(); });
    rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, nullptr);
    for (const auto& command : board.CommandLog()) {
      if (command.Identifier() == C_SCAN_START) {
        seen.flags = ended ? command.Param(0) : -1;
        break;
      }
      seen.masks += command.Identifier() == C_SET_ROI_MASK;
    }
    board.ClearCommandLog();
    return seen;
  };
  const Scan first = scan();
  ASSERT_NE(first.flags, -1);
  EXPECT_EQ(first.flags & kUnitRegionBit, 0) << "regions off";
  const struct {
    BOOL use;
    bool regionBit;
    const char* what;
  } switches[] = {{TRUE, true, "on after the mask was applied"}, {FALSE, false, "off after a region was sent"}};
  for (const auto& s : switches) {
    SCOPED_TRACE(s.what);
    ASSERT_EQ(regions->put_ScanUseScanRois(s.use), S_OK);
    const Scan next = scan();
    ASSERT_NE(next.flags, -1);
    EXPECT_GT(next.masks, 0) << "the mask is sent again before the scan";
    EXPECT_EQ((next.flags & kUnitRegionBit) != 0, s.regionBit) << "start flags " << next.flags;
    EXPECT_EQ(next.flags & ~kUnitRegionBit, first.flags & ~kUnitRegionBit) << "the other start flags stay";
  }
}

// With the engine itself: an on-the-fly stack keeps the spacing the focus
// drive can move at one plane per frame, and a frame's excitation time is
// answered.
TEST_F(RastrionCompatibilityScan, AnOnTheFlyStackKeepsTheSpacingTheFocusDriveCanMove) {
  constexpr double kRequested = 1.0;  // micrometres
  ASSERT_NO_FATAL_FAILURE(DescribeFrame(128, 16, 4, 2, 5, kRequested));
  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(old->RecordingGet(&out), S_OK);
  ASSERT_EQ(out.vt, VT_ARRAY | VT_UI1);
  Recording back;
  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(out.parray, &data), S_OK);
  std::memcpy(back.bytes, data, Recording::kSize);
  SafeArrayUnaccessData(out.parray);
  VariantClear(&out);
  const double spacing = back.Real(recording::SpacingPlane) * 1e-6;
  double frame = 0.0;
  ASSERT_EQ(old->TotalTimePerFrame(&frame), S_OK);
  ASSERT_GT(frame, 0.0);
  // The drive's own answer for the speed of the requested spacing.
  CHardwareRef ref;
  ASSERT_EQ(ref.Attach(session.Document()), 1);
  CScanHardwareModel model;
  ASSERT_EQ(model.Identify(&ref), 1);
  CHardwareAccess access;
  ASSERT_TRUE(access.Initialize(&ref, &model));
  CSafeString focus;
  ASSERT_TRUE(model.GetFocusDriveName(focus));
  double speed = kRequested * 1e-6 / frame;
  ASSERT_TRUE(access.FocusAdjustToPossibleSpeed(focus, &speed));
  ASSERT_GT(speed, 0.0);
  EXPECT_NEAR(spacing, frame * speed, 1e-12) << "one plane per frame at the drive's speed";
  EXPECT_NE(spacing, kRequested * 1e-6) << "the drive's speeds are a table";
  double excitation = 0.0;
  ASSERT_EQ(old->ExcitationTimePerFrame(&excitation), S_OK);
  EXPECT_GT(excitation, 0.0);
  EXPECT_LT(excitation, frame) << "the laser excites only on the scanned samples of a line";
}

TEST_F(RastrionCompatibilityScan, AContinuousScanFillsTheBoundStoreUntilHalt) {
  ASSERT_NO_FATAL_FAILURE(DescribeFrame(128, 16));
  BridgedImage image;
  ASSERT_TRUE(image.ok);
  ASSERT_TRUE(image.Fill(kUnwritten, 128, 16));
  ASSERT_EQ(rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, image.image), S_OK);
  VARIANT_BOOL ok = 0;
  ASSERT_EQ(old->StartScan(3, -1, 0, &ok), S_OK);
  ASSERT_EQ(ok, VARIANT_TRUE);
  EXPECT_TRUE(Scanning());
  ASSERT_EQ(old->StartScan(3, -1, 0, &ok), S_OK);
  EXPECT_EQ(ok, 0) << "a start while scanning is refused";
  ASSERT_TRUE(Within(100000, [&] { return BytesGrabbed() >= 3 * 128 * 16; })) << "frame after frame";
  EXPECT_TRUE(Scanning()) << "a continuous scan runs on";
  LONG cycle = -1;
  ASSERT_EQ(rastrion->GetProgressCoordinates(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &cycle), S_OK);
  EXPECT_GE(cycle, 2);
  ASSERT_EQ(old->Halt(), S_OK);
  ASSERT_TRUE(Within(100000, [&] { return !Scanning(); })) << "Halt ends the scan";
  EXPECT_FALSE(yrel::instrument::SimulatedBoard::Instance().Scanning()) << "the unit was stopped";
  for (int y = 0; y < 16; ++y) {
    const std::vector<unsigned char> line = image.Line(y, 128);
    EXPECT_EQ(std::count(line.begin(), line.end(), kUnwritten), 0) << "line " << y << " was written";
  }
  LONG state = -1;
  ASSERT_EQ(old->GetScanState(&state), S_OK);
  EXPECT_EQ(state, 0) << "ready";
  ASSERT_EQ(old->StartScan(3, -1, 0, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE) << "a new start after the end";
  ASSERT_EQ(old->Halt(), S_OK);
  ASSERT_TRUE(Within(100000, [&] { return !Scanning(); }));
}

}  // namespace
