#pragma once
// What the scan shape tests share: boxes of samples around the specimen's
// structures, what the specimen holds over them for a channel's sight, the
// laser power the unit received, and a fixture that boots the simulated
// instrument, sets up the tracks, scans to the end and saves and reopens
// the scanned document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/session/tests/client/ClientSession.h"
#include "dataserver/session/tests/client/NativeRoundTrip.h"
#include "dataserver/session/tests/client/SpecimenTruth.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/Specimen.h"
#include "platform/instrument/SpecimenSpectra.h"

namespace yrel::session::testing {

using yrel::instrument::SimulatedBoard;
using yrel::instrument::Specimen;
using yrel::instrument::SpecimenSpectra;

constexpr int kShapeSamples = 64, kShapeLines = 64;

// The power of a laser line in a hardware track as the scan set it: the
// last AOTF value the unit received for the line's channel (-1: none).
inline double LinePower(int track, double nm) {
  double power = -1;
  for (const auto& c : SimulatedBoard::Instance().CommandLog())
    if (c.Identifier() == 28 && c.Param(0) == track && SpecimenSpectra::AotfChannelNm(c.Param(1)) == nm)
      power = c.Param(2) / 4095.0;
  return power;
}

// What channel c of track t of a recording sees: its detector ("Ch<n>" on
// the unit's video input n - 1) under the track's line at the power set.
inline Specimen::Sight SightOf(const std::vector<ClientSession::TrackShape>& tracks, int t, int c) {
  const ClientSession::TrackShape& track = tracks[size_t(t)];
  const double power = LinePower(t, track.wavelength);
  EXPECT_GT(power, 0) << "track " << t << " lights " << track.wavelength << " nm";
  return Specimen::Through(track.firstDetector - 1 + c, track.wavelength, power);
}

// What every image channel sees, track by track.
inline std::vector<Specimen::Sight> SightsOf(const std::vector<ClientSession::TrackShape>& tracks) {
  std::vector<Specimen::Sight> sights;
  for (int t = 0; t < int(tracks.size()); ++t)
    for (int c = 0; c < tracks[size_t(t)].channels; ++c) sights.push_back(SightOf(tracks, t, c));
  return sights;
}

// Within five standard deviations of the Poisson mean over the box.
inline ::testing::AssertionResult NearTruth(double measured, double truth, const Box& b) {
  const double tolerance = TruthTolerance(truth, b);
  if (std::fabs(measured - truth) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "measured " << measured << ", the specimen holds " << truth << " (+-"
                                       << tolerance << ")";
}

class ScanShapesTest : public ClientSession {
 protected:
  void SetUp() override {
    ClientSession::SetUp();
    if (HasFatalFailure()) return;
    LogInAndBoot(0);
    if (HasFatalFailure()) return;
    recording = CallObject(session, darvo::kRecording);
    ASSERT_TRUE(recording);
  }

  // Tracks set up, the manual clock installed, the event log emptied.
  void Shape(const std::vector<TrackShape>& tracks, int samples = kShapeSamples, int lines = kShapeLines) {
    SetUpTracks(tracks, samples, lines);
    if (HasFatalFailure()) return;
    if (!clock) clock = std::make_unique<yrel::platform::ManualClock>();
    events->Clear();
  }

  // A scan started (by the session member `start`) and watched to its end;
  // the scanned document.
  CComPtr<IDispatch> ScanToEnd(DISPID start = darvo::kStartScan) {
    ClientPump pump(clock.get());
    CComPtr<IDispatch> document = StartScanning(start);
    EXPECT_TRUE(document) << Shown();
    if (!document) return document;
    EXPECT_TRUE(pump.UntilScanEnds(session)) << "the scan ends by itself";
    EXPECT_EQ(Shown(), "");
    return document;
  }

  // The scanned document saved as a native file, reopened identical, the
  // file read by tiffinfo; the reopened document to `reopenedOut` if given.
  void ExpectReopensIdentical(IDispatch* document, IDispatch** reopenedOut = nullptr) {
    ClientPump pump(clock.get());
    std::string file;
    CComPtr<IDispatch> reopened = SaveAndReopen(session, document, "Scan", pump, &file);
    ASSERT_TRUE(reopened) << Shown();
    EXPECT_TRUE(SameDocument(document, reopened));
    EXPECT_TRUE(TiffinfoReads(file));
    if (reopenedOut) *reopenedOut = reopened.Detach();
  }

 public:
  // One plane (z, t) of a channel, row by row.
  static std::vector<BYTE> Plane(IDispatch* document, int channel, int samples, int lines, int z = 0, int t = 0) {
    LONG bytesPerPixel = 1;
    const std::vector<BYTE> all = GetSubregion(document, channel, samples, lines, z + 1, t + 1, bytesPerPixel);
    const size_t size = size_t(samples) * lines;
    if (bytesPerPixel != 1 || all.size() < size * (z + 1) * (t + 1)) return {};
    const size_t at = size * (size_t(t) * (z + 1) + z);
    return std::vector<BYTE>(all.begin() + at, all.begin() + at + size);
  }

 protected:
  CComPtr<IDispatch> recording;
};

// Each image channel of the document shows what its detector sees: the
// bead in focus and a stretch of the ring as bright as the specimen holds
// them.
inline void ExpectChannelsShow(IDispatch* document, const std::vector<Specimen::Sight>& sights, int samples, int lines) {
  ASSERT_EQ(CallLong(document, document::kGetDimensionChannels), LONG(sights.size()));
  const Box bead = Around(Specimen::BeadX(kFocusedBead), Specimen::BeadY(kFocusedBead), samples, lines);
  const Box ring = Around(0.5 + Specimen::kRingRadius, 0.5, samples, lines, 0);
  const Box ringRun{ring.x0, lines / 2 - 3, ring.x1, lines / 2 + 3};
  for (size_t c = 0; c < sights.size(); ++c) {
    SCOPED_TRACE("image channel " + std::to_string(c));
    const std::vector<BYTE> plane = ScanShapesTest::Plane(document, int(c), samples, lines);
    ASSERT_EQ(plane.size(), size_t(samples) * lines);
    EXPECT_TRUE(NearTruth(MeasuredMean(plane, bead, samples), TruthMean(bead, samples, lines, sights[c], 0.0), bead))
        << "the bead";
    EXPECT_TRUE(
        NearTruth(MeasuredMean(plane, ringRun, samples), TruthMean(ringRun, samples, lines, sights[c], 0.0), ringRun))
        << "the ring";
  }
}

}  // namespace yrel::session::testing
