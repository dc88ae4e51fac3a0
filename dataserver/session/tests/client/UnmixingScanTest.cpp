// A spectral scan unmixed as it is scanned, driven through "Darvo.Document"
// on the simulated instrument with its spectral scan unit: a lambda track
// whose detection channel "ChS" is not acquired, with one data channel per
// dye that unmixes the steps against the dye's emission spectrum from the
// session's dye database. The specimen's green beads land in the green
// dye's channel, its red ring in the red dye's.
#include <algorithm>
#include <string>
#include <vector>

#include "dataserver/session/tests/client/SpectralUnitTest.h"
#include "interfaces/dataserver/IDyeDatabase.h"
#include "platform/com/testing/ServerLibraries.h"

namespace UnmixingScan {
namespace {

using namespace yrel::session::testing;

constexpr char16_t kFolder[] = u"Specimen";
constexpr const char* kDyes[SpecimenSpectra::kDyes] = {"Green", "Red"};

class UnmixingScanTest : public SpectralUnitTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(DYEDB_SERVER_PATH), S_OK);
    ScanShapesTest::SetUp();
    if (HasFatalFailure()) return;
    WriteSpecimenDyes();
  }

  // The specimen's two dyes written to the session's dye database, as a
  // user measures a dye's emission into it: the emission every 2 nm.
  void WriteSpecimenDyes() {
    CComPtr<IDispatch> server = CallObject(session, darvo::kDyeDatabase);
    ASSERT_TRUE(server) << "the session's dye database";
    CComPtr<IDyeDatabase> database;
    ASSERT_EQ(server->QueryInterface(__uuidof(IDyeDatabase), reinterpret_cast<void**>(&database)), S_OK);
    VARIANT_BOOL exists = VARIANT_FALSE;
    ASSERT_EQ(database->FolderExists(CComBSTR(kFolder), &exists), S_OK);
    if (!exists) ASSERT_EQ(database->CreateFolder(CComBSTR(kFolder)), S_OK);
    for (int dye = 0; dye < SpecimenSpectra::kDyes; ++dye) {
      std::vector<double> points;
      for (double nm = 400; nm <= 750; nm += 2) {
        points.push_back(nm);
        points.push_back(SpecimenSpectra::Emission(dye, nm));
      }
      const std::u16string name(kDyes[dye], kDyes[dye] + std::char_traits<char>::length(kDyes[dye]));
      ASSERT_EQ(database->WriteDye(CComBSTR(name.c_str()), CComBSTR(kFolder), points.data(), LONG(points.size() / 2),
                                   nullptr, 0, CComBSTR(u"")),
                S_OK);
    }
  }

  // The lambda track: "ChS" over the range in `steps` steps under 488 nm,
  // its own data channel not acquired; an 8-bit spectral ratio channel
  // ("RS1", "RS2") per dye unmixing its steps.
  void SetUpUnmixingTrack(int steps) {
    CComPtr<IDispatch> track, detector, stored;
    ASSERT_NO_FATAL_FAILURE(NewOnlyTrack("Unmixing", track));
    ASSERT_NO_FATAL_FAILURE(AddDetector(track, "ChS", kStart, kEnd, detector));
    ASSERT_EQ(Put(detector, detection::kZovSpectralScanChannels, LONG(steps)), S_OK);
    // The steps' own data channel, not acquired: the steps are unmixed, not stored.
    ASSERT_NO_FATAL_FAILURE(AddDataChannel(track, "ChS", -1, false, stored));
    for (int dye = 0; dye < SpecimenSpectra::kDyes; ++dye) {
      CComPtr<IDispatch> channel;
      const std::string name = "RS" + std::to_string(dye + 1);
      ASSERT_NO_FATAL_FAILURE(AddDataChannel(track, name.c_str(), LONG(dye), true, channel));
      ASSERT_EQ(Put(channel, data::kRatioType, data::kRatioUnmix), S_OK);
      ASSERT_EQ(Put(channel, data::kRatioTrack1, LONG(0)), S_OK);
      ASSERT_EQ(Put(channel, data::kRatioChannel1, "ChS"), S_OK);
      ASSERT_EQ(Put(channel, data::kDyeName, kDyes[dye]), S_OK);
      ASSERT_EQ(Put(channel, data::kDyeFolder, "Specimen"), S_OK);
    }
    ASSERT_NO_FATAL_FAILURE(AddPassSlots(steps));
    ASSERT_NO_FATAL_FAILURE(SetUpPlane());
  }
};

TEST_F(UnmixingScanTest, TheBeadsLandInTheGreenDyesChannelAndTheRingInTheRedDyesAndTheScanReopensIdentical) {
  const Box bead = BeadBox(), ring = RingBox(), empty = kEmptyBox;
  struct Region {
    const char* what;
    Box box;
    int dye;
  } regions[] = {{"the bead", bead, SpecimenSpectra::kGreen}, {"the ring", ring, SpecimenSpectra::kRed}};
  for (int steps : {8, 16}) {
    SCOPED_TRACE(std::to_string(steps) + " steps");
    SetUpUnmixingTrack(steps);
    ASSERT_FALSE(HasFatalFailure());
    CComPtr<IDispatch> document = ScanToEnd();
    ASSERT_TRUE(document);
    ASSERT_EQ(CallLong(document, document::kGetDimensionChannels), LONG(SpecimenSpectra::kDyes))
        << "one image channel a dye, none a step";
    std::vector<std::vector<BYTE>> planes;
    for (int dye = 0; dye < SpecimenSpectra::kDyes; ++dye) {
      planes.push_back(Plane(document, dye, kShapeSamples, kShapeLines));
      ASSERT_EQ(planes.back().size(), size_t(kShapeSamples) * kShapeLines) << kDyes[dye];
    }
    // The steps' dark counts unmix into a floor of each channel over the
    // whole field (not the same in both: a sample's empty steps are left out
    // of its unmixing); a dye's share is what lies above its floor.
    double floor[SpecimenSpectra::kDyes];
    for (int dye = 0; dye < SpecimenSpectra::kDyes; ++dye)
      floor[dye] = MeasuredMean(planes[size_t(dye)], empty, kShapeSamples);
    for (const Region& r : regions) {
      SCOPED_TRACE(r.what);
      const int other = 1 - r.dye;
      const double own = MeasuredMean(planes[size_t(r.dye)], r.box, kShapeSamples) - floor[r.dye];
      const double leak = MeasuredMean(planes[size_t(other)], r.box, kShapeSamples) - floor[other];
      EXPECT_GT(own, 8) << "well above the floor in the " << kDyes[r.dye] << " dye's channel";
      EXPECT_GT(own, 4 * std::max(leak, 0.0) + 3) << "far less in the " << kDyes[other] << " dye's channel";
    }
    ExpectReopensIdentical(document);
    Call(session, darvo::kCloseAllImageWindows, {SHORT(0)});
  }
}

}  // namespace
}  // namespace UnmixingScan
