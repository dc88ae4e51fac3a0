// A bleach with a region on the booted simulated instrument, driven as a
// macro drives it through "Darvo.Document": a saved region list loaded
// into the bleach regions (RoiFiles) makes the region valid, the bleach
// lights only that region with the bleach track's line, and a frame
// afterwards shows the beads inside it dimmer by the dose and the others
// as before.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/session/tests/client/ScanShapes.h"
#include "dataserver/toolbars/tools/RoiListFile.h"
#include <fstream>
#include "platform/base/PathLayer.h"
#include "platform/instrument/SpecimenBleaching.h"

namespace BleachRegionScans {
namespace {

using namespace yrel::session::testing;
using yrel::instrument::SpecimenBleaching;

namespace more {
enum : DISPID { kRoiFiles = 23, kIsValidBleachRoi = 112 };
}
namespace roifiles {
enum : DISPID { kGetNumberFiles = 1, kGetROIsName = 2, kLoadBleachROI = 4, kReload = 5 };
}
namespace bleachtrack {
enum : DISPID { kIsBleachTrack = 14, kIsBleachAfterScanNumber = 15, kUseBleachParameters = 16, kBleachScanNumber = 17,
                kBleachCount = 21 };
}

constexpr int kSize = 128;

// The last value of parameter `index` of command `id` the unit received (-1: none).
long LastParameter(int id, int index) {
  long value = -1;
  for (const auto& c : SimulatedBoard::Instance().CommandLog())
    if (c.Identifier() == id) value = c.Param(index);
  return value;
}
// The bleach region: the middle square of the frame, in samples.
constexpr int kFrom = kSize / 4, kTo = 3 * kSize / 4;

class BleachRegionTest : public ScanShapesTest {
 protected:
  void TearDown() override {
    std::filesystem::remove_all(Folder());
    ScanShapesTest::TearDown();
  }
  static std::filesystem::path Folder() {
    std::string root;
    EXPECT_TRUE(yrel::platform::ToPosixPath("C:\\", root));
    return std::filesystem::path(root) / "ROIS";
  }

  // The region list a user saved before: one rectangle over the square,
  // in the list file's layout (header text, description, region block).
  static void SaveRegionList(const char* description) {
    std::filesystem::create_directories(Folder());
    auto* overlay = new CVectorOverlay;
    const OverlayPoint knots[] = {{double(kFrom), double(kFrom)}, {double(kTo), double(kTo)}};
    overlay->AddElement(kOverlayRectangle, knots, 2);
    int size = 0;
    BYTE* block = overlay->SaveToBuffer(size);
    overlay->DropUse();
    ASSERT_TRUE(block);
    std::string bytes(kRoiListHeader, kRoiListHeaderLength);
    bytes.push_back('\0');
    const int32_t length = int32_t(std::strlen(description));
    bytes.append(reinterpret_cast<const char*>(&length), 4);
    bytes.append(description);
    bytes.push_back('\0');
    bytes.append(reinterpret_cast<const char*>(block), size_t(size));
    std::free(block);
    std::ofstream(Folder() / "square.rls", std::ios::binary) << bytes;
  }

  // The list loaded into the session's bleach regions by its name.
  void LoadBleachRegions(const char* description) {
    CComPtr<IDispatch> files = CallObject(session, more::kRoiFiles);
    ASSERT_TRUE(files);
    ASSERT_EQ(CallLong(files, roifiles::kReload), -1);
    const LONG count = CallLong(files, roifiles::kGetNumberFiles);
    for (LONG i = 0; i < count; ++i) {
      const CComVariant name = Call(files, roifiles::kGetROIsName, {i});
      if (name.vt == VT_BSTR && yrel::com::BstrToUtf8(name.bstrVal) == description) {
        ASSERT_EQ(CallLong(files, roifiles::kLoadBleachROI, {i}), -1);
        return;
      }
    }
    FAIL() << "the list \"" << description << "\" is not among the " << count << " lists";
  }

  // The recording's bleach track: the line it bleaches with at full power.
  CComPtr<IDispatch> AddBleachTrack(double nm) {
    CComPtr<IDispatch> tracks = CallObject(recording, recording::kTracks);
    CComPtr<IDispatch> bleach = CallObject(tracks, collection::kAddNew);
    EXPECT_TRUE(bleach);
    if (!bleach) return bleach;
    EXPECT_EQ(Put(bleach, track::kName, "Bleach"), S_OK);
    EXPECT_EQ(Put(bleach, track::kMultiplexOrder, LONG(CallLong(tracks, collection::kCount))), S_OK);
    EXPECT_EQ(Put(bleach, bleachtrack::kIsBleachTrack, true), S_OK);
    CComPtr<IDispatch> laser = CallObject(CallObject(bleach, track::kIlluminationChannels), collection::kAddNew);
    EXPECT_EQ(Put(laser, illumination::kName, std::to_string(int(nm)).c_str()), S_OK);
    EXPECT_EQ(Put(laser, illumination::kWavelength, nm), S_OK);
    EXPECT_EQ(Put(laser, illumination::kPower, 100.0), S_OK);
    EXPECT_EQ(Put(laser, illumination::kAcquire, true), S_OK);
    return bleach;
  }

  // The beads' signal over the background inside or outside the square.
  static double BeadSignal(const std::vector<BYTE>& plane, bool inside) {
    double sum = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const double u = (x + 0.5) / kSize, v = (y + 0.5) / kSize;
        if (Specimen::Density(u, v, 0.0)[SpecimenSpectra::kGreen] < 0.2) continue;
        // A cell's width away from the edge, where the mask's rows and the
        // specimen's cells meet.
        const bool in = x >= kFrom + 1 && x < kTo - 1 && y >= kFrom + 1 && y < kTo - 1;
        const bool out = x < kFrom - 1 || x >= kTo + 1 || y < kFrom - 1 || y >= kTo + 1;
        if (inside ? !in : !out) continue;
        sum += plane[size_t(y) * kSize + x] - Specimen::kBackground;
      }
    return sum;
  }
};

TEST_F(BleachRegionTest, ALoadedRegionListMakesTheBleachRegionValidAndTheBleachDarkensOnlyIt) {
  Shape({TrackShape{1, 1, 488, 10}}, kSize, kSize);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(AddBleachTrack(488));
  EXPECT_EQ(CallLong(session, more::kIsValidBleachRoi), 0) << "no bleach region yet";
  SaveRegionList("FRAP square");
  ASSERT_FALSE(HasFatalFailure());
  LoadBleachRegions("FRAP square");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_NE(CallLong(session, more::kIsValidBleachRoi), 0);

  CComPtr<IDispatch> before = ScanToEnd();
  ASSERT_TRUE(before);
  const std::vector<BYTE> reference = Plane(before, 0, kSize, kSize);
  ASSERT_FALSE(reference.empty());
  const double inside = BeadSignal(reference, true), outside = BeadSignal(reference, false);
  ASSERT_GT(inside, 300);
  ASSERT_GT(outside, 300);
  EXPECT_EQ(CallLong(session, darvo::kCloseAllImageWindows, {SHORT(0)}), -1);

  constexpr double kRate = 0.5;
  SimulatedBoard& board = SimulatedBoard::Instance();
  board.SetBleaching(kRate, 0);
  const uint64_t bleaches = board.BleachesRun();
  {
    ClientPump pump(clock.get());
    ClockTicker ticker(clock.get());
    EXPECT_NE(CallLong(session, darvo::kBleach, {LONG(0)}), 0) << Shown();
    // The session's scanning state leaves the bleach out (it is no scan),
    // so the client waits for the unit to report the bleach done.
    EXPECT_TRUE(pump.Until([&] { return board.BleachesRun() > bleaches && !board.Scanning(); }));
    EXPECT_TRUE(pump.UntilScanEnds(session));
  }
  EXPECT_EQ(Shown(), "");
  ASSERT_EQ(board.BleachesRun(), bleaches + 1) << "the unit ran one bleach";
  // The bleach track's line as the unit received it (track 4, after the
  // four scan tracks), and the dose a sweep of the square leaves.
  const double power = LinePower(4, 488);
  ASSERT_GT(power, 0.9) << "the bleach track lights 488 nm at full power";
  board.SetBleaching(0, 0);

  CComPtr<IDispatch> after = ScanToEnd();
  ASSERT_TRUE(after);
  const std::vector<BYTE> frame = Plane(after, 0, kSize, kSize);
  ASSERT_FALSE(frame.empty());
  const double dose = SpecimenSpectra::Excitation(SpecimenSpectra::kGreen, 488) * power /
                      SpecimenSpectra::kReferencePower * kSize / board.LineRate() * LastParameter(59, 0);
  const double kept = SpecimenBleaching::AfterDose(kRate, dose);
  ASSERT_LT(kept, 0.9) << "the bleach is clear of the noise";
  EXPECT_NEAR(BeadSignal(frame, true) / inside, kept, 0.05) << "the beads inside the region";
  EXPECT_NEAR(BeadSignal(frame, false) / outside, 1.0, 0.05) << "the beads outside it";
}

}  // namespace
}  // namespace BleachRegionScans
