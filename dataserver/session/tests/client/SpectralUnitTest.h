#pragma once
// The scan shape fixture on the simulated instrument's spectral scan unit,
// with the tracks a client sets up for it: the recording's only track with
// the grating's centre, detection channels over a wavelength range lit by
// the 488 nm line, data channels, a lambda scan's extra pass slots, and a
// single plane of the scan shapes' size.
#include <string>

#include "dataserver/session/tests/client/ScanShapes.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"

namespace yrel::session::testing {

class SpectralUnitTest : public ScanShapesTest {
 public:
  static void SetUpTestSuite() {
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome(),
                                                             yrel::instrument::DatabaseLayout::kSpectralDetector));
  }

 protected:
  static constexpr double kCentre = 550.0, kStart = 464.4, kEnd = 635.6;  // nm: 16 bands

  // The focused bead, a stretch of the ring's right edge, an empty corner.
  static Box BeadBox() {
    return Around(Specimen::BeadX(kFocusedBead), Specimen::BeadY(kFocusedBead), kShapeSamples, kShapeLines);
  }
  static Box RingBox() {
    const int x = int((0.5 + Specimen::kRingRadius) * kShapeSamples);
    return Box{x, kShapeLines / 2 - 3, x + 1, kShapeLines / 2 + 3};
  }
  static constexpr Box kEmptyBox{2, 30, 8, 34};

  // Every track removed and one added in their place, acquired first.
  void NewOnlyTrack(const char* name, CComPtr<IDispatch>& track) {
    tracks_ = CallObject(recording, recording::kTracks);
    ASSERT_TRUE(tracks_);
    for (LONG left = CallLong(tracks_, collection::kCount); left > 0; --left)
      Call(tracks_, collection::kRemove, {LONG(0)});
    track = CallObject(tracks_, collection::kAddNew);
    ASSERT_TRUE(track);
    ASSERT_EQ(Put(track, track::kName, name), S_OK);
    ASSERT_EQ(Put(track, track::kMultiplexOrder, LONG(1)), S_OK);
    ASSERT_EQ(Put(track, track::kAcquire, SHORT(-1)), S_OK);
    ASSERT_EQ(Put(track, track::kZovCenterWavelength, kCentre), S_OK);
  }

  // A detection channel over [start, end] nm, under the 488 nm line.
  void AddDetector(IDispatch* track, const char* name, double start, double end, CComPtr<IDispatch>& detector) {
    detector = CallObject(CallObject(track, track::kDetectionChannels), collection::kAddNew);
    ASSERT_TRUE(detector);
    ASSERT_EQ(Put(detector, detection::kName, name), S_OK);
    ASSERT_EQ(Put(detector, detection::kAcquire, true), S_OK);
    ASSERT_EQ(Put(detector, detection::kZovWavelengthStart1, start), S_OK);
    ASSERT_EQ(Put(detector, detection::kZovWavelengthEnd1, end), S_OK);
    CComPtr<IDispatch> laser = CallObject(CallObject(track, track::kIlluminationChannels), collection::kAddNew);
    ASSERT_TRUE(laser);
    ASSERT_EQ(Put(laser, illumination::kName, "488"), S_OK);
    ASSERT_EQ(Put(laser, illumination::kWavelength, 488.0), S_OK);
    ASSERT_EQ(Put(laser, illumination::kPower, 10.0), S_OK);
    ASSERT_EQ(Put(laser, illumination::kDetectionChannelName, name), S_OK);
    ASSERT_EQ(Put(laser, illumination::kAcquire, true), S_OK);
  }

  // An 8-bit data channel; `index` < 0 leaves its image index as it is.
  void AddDataChannel(IDispatch* track, const char* name, LONG index, bool acquire, CComPtr<IDispatch>& channel) {
    channel = CallObject(CallObject(track, track::kDataChannels), collection::kAddNew);
    ASSERT_TRUE(channel);
    ASSERT_EQ(Put(channel, data::kName, name), S_OK);
    if (index >= 0) ASSERT_EQ(Put(channel, data::kMMFIndex, index), S_OK);
    ASSERT_EQ(Put(channel, data::kBitsPerSample, LONG(8)), S_OK);
    ASSERT_EQ(Put(channel, data::kAcquire, acquire), S_OK);
  }

  // Each pass of eight lambda steps past the first takes a track slot of the recording.
  void AddPassSlots(int steps) {
    for (int pass = 1; pass < (steps + 7) / 8; ++pass) {
      CComPtr<IDispatch> slot = CallObject(tracks_, collection::kAddNew);
      ASSERT_TRUE(slot);
      ASSERT_EQ(Put(slot, track::kName, ("Pass" + std::to_string(pass + 1)).c_str()), S_OK);
      ASSERT_EQ(Put(slot, track::kMultiplexOrder, LONG(pass + 1)), S_OK);
      ASSERT_EQ(Put(slot, track::kAcquire, SHORT(0)), S_OK);
    }
  }

  // One plane of the scan shapes' size, no time series, no zoom; the event
  // log emptied. On the real clock: the scan's wait for the grating to
  // reach each block's centre counts real time, as the grating's drive does.
  void SetUpPlane() {
    ASSERT_EQ(Put(recording, recording::kScanMode, "Plane"), S_OK);
    ASSERT_EQ(Put(recording, recording::kSamplesPerLine, LONG(kShapeSamples)), S_OK);
    ASSERT_EQ(Put(recording, recording::kLinesPerPlane, LONG(kShapeLines)), S_OK);
    ASSERT_EQ(Put(recording, recording::kPlanesPerVolume, LONG(1)), S_OK);
    ASSERT_EQ(Put(recording, recording::kStacksPerRecord, LONG(1)), S_OK);
    ASSERT_EQ(Put(recording, recording::kTimeSeries, false), S_OK);
    ASSERT_EQ(Put(recording, recording::kZoomX, 1.0), S_OK);
    ASSERT_EQ(Put(recording, recording::kZoomY, 1.0), S_OK);
    ASSERT_EQ(Shown(), "");
    events->Clear();
  }

 private:
  CComPtr<IDispatch> tracks_;
};

}  // namespace yrel::session::testing
