// A spectral (lambda) scan driven through "Darvo.Document" on the simulated
// instrument with its spectral scan unit: one track whose spectral
// detection channel "ChS" splits a wavelength range into steps, each step
// an image channel of the scanned document. The beads' spectrum peaks in
// the step that holds the green dye's emission peak, the ring's in the one
// that holds the red dye's; the document reopens identical from its file.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dataserver/session/tests/client/SpectralUnitTest.h"
#include "platform/instrument/SimulatedBoard.h"

namespace LambdaScan {
namespace {

using namespace yrel::session::testing;

class LambdaScanTest : public SpectralUnitTest {
 protected:
  // The one lambda track: "ChS" over the range in `steps` steps under 488
  // nm, its data channel 8 bits.
  void SetUpLambdaTrack(int steps) {
    CComPtr<IDispatch> track, detector, channel;
    ASSERT_NO_FATAL_FAILURE(NewOnlyTrack("Lambda", track));
    ASSERT_NO_FATAL_FAILURE(AddDetector(track, "ChS", kStart, kEnd, detector));
    ASSERT_EQ(Put(detector, detection::kZovSpectralScanChannels, LONG(steps)), S_OK);
    ASSERT_NO_FATAL_FAILURE(AddDataChannel(track, "ChS", 0, true, channel));
    ASSERT_NO_FATAL_FAILURE(AddPassSlots(steps));
    ASSERT_NO_FATAL_FAILURE(SetUpPlane());
  }

  // The step whose range holds a wavelength.
  static int StepOf(double nm, int steps) { return int((nm - kStart) / ((kEnd - kStart) / steps)); }

  // The mean of each step's image channel over a box.
  static std::vector<double> Spectrum(IDispatch* document, const Box& box, int steps) {
    std::vector<double> spectrum;
    for (int c = 0; c < steps; ++c) {
      const std::vector<BYTE> plane = Plane(document, c, kShapeSamples, kShapeLines);
      EXPECT_EQ(plane.size(), size_t(kShapeSamples) * kShapeLines) << "step " << c;
      spectrum.push_back(plane.empty() ? 0.0 : MeasuredMean(plane, box, kShapeSamples));
    }
    return spectrum;
  }
};

// Two bands a step fill one pass of the detector's eight summing channels;
// one band a step takes two passes, and its window sixteen image channels
// of its one detection channel (a new window was refused for more than
// eight image channels before the mend).
TEST_F(LambdaScanTest, TheBeadsAndTheRingShowTheirDyesEmissionPeaksStepByStepAndTheScanReopensIdentical) {
  const Box bead = BeadBox(), ring = RingBox(), empty = kEmptyBox;
  struct Region {
    const char* what;
    Box box;
    int dye;
  } regions[] = {{"the bead", bead, SpecimenSpectra::kGreen}, {"the ring", ring, SpecimenSpectra::kRed}};
  for (int steps : {8, 16}) {
    SCOPED_TRACE(std::to_string(steps) + " steps");
    SetUpLambdaTrack(steps);
    ASSERT_FALSE(HasFatalFailure());
    // The ring's neighbouring steps are close: each scan gets the same noise.
    yrel::instrument::SimulatedBoard::Instance().SetNoiseSeed(0);
    CComPtr<IDispatch> document = ScanToEnd();
    ASSERT_TRUE(document);
    ASSERT_EQ(CallLong(document, document::kGetDimensionChannels), LONG(steps)) << "one image channel a step";
    const std::vector<double> background = Spectrum(document, empty, steps);
    for (const Region& r : regions) {
      SCOPED_TRACE(r.what);
      const std::vector<double> spectrum = Spectrum(document, r.box, steps);
      ASSERT_EQ(spectrum.size(), size_t(steps));
      const int peak = int(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
      EXPECT_EQ(peak, StepOf(SpecimenSpectra::Of(r.dye).emissionPeak, steps));
      EXPECT_GT(spectrum[size_t(peak)], 3 * background[size_t(peak)] + 3) << "well above the background";
    }
    ExpectReopensIdentical(document);
    Call(session, darvo::kCloseAllImageWindows, {SHORT(0)});
  }
}

// A plain track whose detection channels are the spectral unit's summing
// channels "ChS1" ... each over its own band of the spectral detector: the
// bead's green dye shows in the band over its emission peak, far less in a
// band well above it. Up to four channels take the even outputs of the
// board's switch; more take both outputs of a pair.
TEST_F(LambdaScanTest, SummingChannelsShowTheBandsTheirRangesCover) {
  const double peak = SpecimenSpectra::Of(SpecimenSpectra::kGreen).emissionPeak;
  const Box bead = BeadBox(), empty = kEmptyBox;
  // Each case: the channels' bands (nm); the first covers the green peak,
  // the last lies far above it.
  struct Case {
    std::vector<std::pair<double, double>> bands;
  } cases[] = {
      {{{peak - 12, peak + 12}, {peak + 100, peak + 120}}},
      {{{peak - 12, peak + 12}, {peak + 20, peak + 40}, {peak + 100, peak + 120}}},
      {{{peak - 12, peak + 12}, {peak + 14, peak + 36}, {peak + 38, peak + 60}, {peak + 62, peak + 84},
        {peak + 100, peak + 130}}},
  };
  for (const Case& c : cases) {
    const int channels = int(c.bands.size());
    SCOPED_TRACE(std::to_string(channels) + " channels");
    CComPtr<IDispatch> track;
    ASSERT_NO_FATAL_FAILURE(NewOnlyTrack("Bands", track));
    for (int k = 0; k < channels; ++k) {
      const std::string name = "ChS" + std::to_string(k + 1);
      CComPtr<IDispatch> detector, channel;
      const auto& [from, to] = c.bands[size_t(k)];
      ASSERT_NO_FATAL_FAILURE(AddDetector(track, name.c_str(), from, to, detector));
      ASSERT_NO_FATAL_FAILURE(AddDataChannel(track, name.c_str(), LONG(k), true, channel));
    }
    ASSERT_NO_FATAL_FAILURE(SetUpPlane());
    CComPtr<IDispatch> document = ScanToEnd();
    ASSERT_TRUE(document);
    ASSERT_EQ(CallLong(document, document::kGetDimensionChannels), LONG(channels));
    std::vector<double> atBead, atEmpty;
    for (int k = 0; k < channels; ++k) {
      const std::vector<BYTE> plane = Plane(document, k, kShapeSamples, kShapeLines);
      ASSERT_EQ(plane.size(), size_t(kShapeSamples) * kShapeLines) << "channel " << k;
      EXPECT_GT(*std::max_element(plane.begin(), plane.end()), 0) << "channel " << k << " holds data";
      atBead.push_back(MeasuredMean(plane, bead, kShapeSamples));
      atEmpty.push_back(MeasuredMean(plane, empty, kShapeSamples));
    }
    EXPECT_GT(atBead.front(), 3 * atEmpty.front() + 3) << "the band over the green peak sees the bead";
    EXPECT_GT(atBead.front(), 4 * atBead.back() + 3) << "the band far above the peak sees much less of it";
    for (int k = 0; k + 1 < channels; ++k)
      EXPECT_GE(atBead[size_t(k)] + 2, atBead[size_t(k + 1)]) << "the bands above the peak fade, band " << k;
    Call(session, darvo::kCloseAllImageWindows, {SHORT(0)});
  }
}

}  // namespace
}  // namespace LambdaScan

