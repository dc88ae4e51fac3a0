// A spectral (lambda) scan driven through "Darvo.Document" on the simulated
// instrument with its spectral scan unit: one track whose spectral
// detection channel "ChS" splits a wavelength range into steps, each step
// an image channel of the scanned document. The beads' spectrum peaks in
// the step that holds the green dye's emission peak, the ring's in the one
// that holds the red dye's; the document reopens identical from its file.
#include <algorithm>
#include <string>
#include <vector>

#include "dataserver/session/tests/client/ScanShapes.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"

namespace LambdaScan {
namespace {

using namespace yrel::session::testing;

class LambdaScanTest : public ScanShapesTest {
 public:
  static void SetUpTestSuite() {
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome(),
                                                             yrel::instrument::DatabaseLayout::kSpectralDetector));
  }

 protected:
  static constexpr int kSteps = 8;
  static constexpr double kCentre = 550.0, kStart = 464.4, kEnd = 635.6;  // nm: two bands a step
  static constexpr double kStep = (kEnd - kStart) / kSteps;

  // The one lambda track: "ChS" over the range in kSteps steps under 488 nm,
  // its data channel 8 bits.
  void SetUpLambdaTrack() {
    CComPtr<IDispatch> tracks = CallObject(recording, recording::kTracks);
    ASSERT_TRUE(tracks);
    for (LONG left = CallLong(tracks, collection::kCount); left > 0; --left)
      Call(tracks, collection::kRemove, {LONG(0)});
    CComPtr<IDispatch> track = CallObject(tracks, collection::kAddNew);
    ASSERT_TRUE(track);
    ASSERT_EQ(Put(track, track::kName, "Lambda"), S_OK);
    ASSERT_EQ(Put(track, track::kMultiplexOrder, LONG(1)), S_OK);
    ASSERT_EQ(Put(track, track::kAcquire, SHORT(-1)), S_OK);
    ASSERT_EQ(Put(track, track::kZovCenterWavelength, kCentre), S_OK);
    CComPtr<IDispatch> detector = CallObject(CallObject(track, track::kDetectionChannels), collection::kAddNew);
    ASSERT_TRUE(detector);
    ASSERT_EQ(Put(detector, detection::kName, "ChS"), S_OK);
    ASSERT_EQ(Put(detector, detection::kAcquire, true), S_OK);
    ASSERT_EQ(Put(detector, detection::kZovSpectralScanChannels, LONG(kSteps)), S_OK);
    ASSERT_EQ(Put(detector, detection::kZovWavelengthStart1, kStart), S_OK);
    ASSERT_EQ(Put(detector, detection::kZovWavelengthEnd1, kEnd), S_OK);
    CComPtr<IDispatch> laser = CallObject(CallObject(track, track::kIlluminationChannels), collection::kAddNew);
    ASSERT_TRUE(laser);
    ASSERT_EQ(Put(laser, illumination::kName, "488"), S_OK);
    ASSERT_EQ(Put(laser, illumination::kWavelength, 488.0), S_OK);
    ASSERT_EQ(Put(laser, illumination::kPower, 10.0), S_OK);
    ASSERT_EQ(Put(laser, illumination::kDetectionChannelName, "ChS"), S_OK);
    ASSERT_EQ(Put(laser, illumination::kAcquire, true), S_OK);
    CComPtr<IDispatch> channel = CallObject(CallObject(track, track::kDataChannels), collection::kAddNew);
    ASSERT_TRUE(channel);
    ASSERT_EQ(Put(channel, data::kName, "ChS"), S_OK);
    ASSERT_EQ(Put(channel, data::kMMFIndex, LONG(0)), S_OK);
    ASSERT_EQ(Put(channel, data::kBitsPerSample, LONG(8)), S_OK);
    ASSERT_EQ(Put(channel, data::kAcquire, true), S_OK);
    ASSERT_EQ(Put(recording, recording::kScanMode, "Plane"), S_OK);
    ASSERT_EQ(Put(recording, recording::kSamplesPerLine, LONG(kShapeSamples)), S_OK);
    ASSERT_EQ(Put(recording, recording::kLinesPerPlane, LONG(kShapeLines)), S_OK);
    ASSERT_EQ(Put(recording, recording::kPlanesPerVolume, LONG(1)), S_OK);
    ASSERT_EQ(Put(recording, recording::kStacksPerRecord, LONG(1)), S_OK);
    ASSERT_EQ(Put(recording, recording::kTimeSeries, false), S_OK);
    ASSERT_EQ(Put(recording, recording::kZoomX, 1.0), S_OK);
    ASSERT_EQ(Put(recording, recording::kZoomY, 1.0), S_OK);
    ASSERT_EQ(Shown(), "");
    if (!clock) clock = std::make_unique<yrel::platform::ManualClock>();
    events->Clear();
  }

  // The step whose range holds a wavelength.
  static int StepOf(double nm) { return int((nm - kStart) / kStep); }

  // The mean of each step's image channel over a box.
  static std::vector<double> Spectrum(IDispatch* document, const Box& box) {
    std::vector<double> spectrum;
    for (int c = 0; c < kSteps; ++c) {
      const std::vector<BYTE> plane = Plane(document, c, kShapeSamples, kShapeLines);
      EXPECT_EQ(plane.size(), size_t(kShapeSamples) * kShapeLines) << "step " << c;
      spectrum.push_back(plane.empty() ? 0.0 : MeasuredMean(plane, box, kShapeSamples));
    }
    return spectrum;
  }
};

TEST_F(LambdaScanTest, TheBeadsAndTheRingShowTheirDyesEmissionPeaksStepByStepAndTheScanReopensIdentical) {
  SetUpLambdaTrack();
  ASSERT_FALSE(HasFatalFailure());
  CComPtr<IDispatch> document = ScanToEnd();
  ASSERT_TRUE(document);
  ASSERT_EQ(CallLong(document, document::kGetDimensionChannels), LONG(kSteps)) << "one image channel a step";
  const Box bead = Around(Specimen::BeadX(kFocusedBead), Specimen::BeadY(kFocusedBead), kShapeSamples, kShapeLines);
  const Box ring{int((0.5 + Specimen::kRingRadius) * kShapeSamples), kShapeLines / 2 - 3,
                 int((0.5 + Specimen::kRingRadius) * kShapeSamples) + 1, kShapeLines / 2 + 3};
  const Box empty{2, 30, 8, 34};
  struct Case {
    const char* what;
    Box box;
    int dye;
  } cases[] = {{"the bead", bead, SpecimenSpectra::kGreen}, {"the ring", ring, SpecimenSpectra::kRed}};
  const std::vector<double> background = Spectrum(document, empty);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<double> spectrum = Spectrum(document, c.box);
    ASSERT_EQ(spectrum.size(), size_t(kSteps));
    const int peak = int(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
    EXPECT_EQ(peak, StepOf(SpecimenSpectra::Of(c.dye).emissionPeak));
    EXPECT_GT(spectrum[size_t(peak)], 3 * background[size_t(peak)] + 5) << "well above the background";
  }
  ExpectReopensIdentical(document);
}

}  // namespace
}  // namespace LambdaScan
