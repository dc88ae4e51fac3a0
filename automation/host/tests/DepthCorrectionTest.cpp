// The recording's depth-dependent correction on the data server's real
// recording after a log-in on the simulated instrument: both reference sets
// stored from the acquired channels of the ordinary tracks, and the settings
// read from the line through them at focus 0 within the devices' ranges.
#include "automation/host/tests/DataFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "automation/core/ChannelNames.h"
#include "automation/data/DepthCorrection.h"
#include "automation/hardware/KqvKetra.h"

namespace depth_correction {

using namespace kqv::testing;

// The correction is checked in two layers: first the bare line and limit functions, then the
// recording's own calls on real channels. The recording tests write reference values straight into
// the channels' ABC1 and ABC2 properties or have them stored from the current settings, run
// DoZCorrection, and read the first-image settings back. A correction needs stack mode and two
// different positions, which StackBetween sets. Detector voltages are expressed through the range
// the fixture reads from the instrument, so the expected values follow the device.
TEST(DepthCorrectionArithmetic, TheLineRunsThroughBothPointsAndTheLimitsHoldNaNToTheLowerBound) {
  // The line is not limited here: through (10, 1) and (20, 2) it gives 0.0 at 0 and 3.0 at 30. The
  // falling one through (0, 8) and (4, 0) loses 2 per unit and gives 6.0 at 1.
  const struct {
    double z1, z2, r1, r2, z, line;
  } lines[] = {{-10, 10, 1, 2, 0, 1.5}, {10, 20, 1, 2, 0, 0.0}, {10, 20, 1, 2, 30, 3.0}, {0, 4, 8, 0, 1, 6.0}};
  for (const auto& l : lines) EXPECT_DOUBLE_EQ(kqv::InterpolateLinear(l.z1, l.z2, l.r1, l.r2, l.z), l.line);
  // NaN compares false with both limits, so a plain "below" and "above" test would let it through
  // to the device; the lower bound is expected instead.
  const struct {
    double value, expected;
  } clamps[] = {{0.5, 1.0}, {1.0, 1.0}, {2.5, 2.5}, {3.5, 3.0}, {std::numeric_limits<double>::quiet_NaN(), 1.0}};
  for (const auto& c : clamps) EXPECT_EQ(kqv::ClampValue(c.value, 1.0, 3.0), c.expected) << c.value;
}

// Adds the voltage range of the first detector to the data objects, and helpers that prepare a
// correctable stack and its detection channels.
class DepthCorrection : public DataObjects {
 protected:
  void SetUp() override {
    DataObjects::SetUp();
    // A fatal failure in the base set-up returns from that function alone, so it has to be asked
    // for here before the instrument is used.
    if (HasFatalFailure()) return;
    CKetraPmts& pmts = kqv->GetHardware().Pmts();
    ASSERT_TRUE(pmts.Select(kqv::MakePmtName(10))) << "the instrument's first detector";
    minVoltage = pmts.GetMinVoltage();
    maxVoltage = pmts.GetMaxVoltage();
    // The tests scale by the difference of the two, which therefore must be positive.
    ASSERT_LT(minVoltage, maxVoltage);
  }
  CDarvoRecording& Recording() { return kqv->GetCurrentRecording(); }
  // Writes to the server's recording directly. z1 belongs to the first reference set and z2 to the
  // second; equal values leave no line to correct by.
  void StackBetween(double z1, double z2) {
    Recording().Recording().put_ScanMode("Stack");
    Recording().Recording().put_PositionBCCorrectionFirst(z1);
    Recording().Recording().put_PositionBCCorrectionLast(z2);
  }
  // An acquired detection channel on a detector, with both reference sets.
  IDispatch* Detection(IDispatch* track, const char* name, const char* detector, bool acquire = true) {
    // The proxy takes over the new channel's reference and DetachDispatch passes it on, so the
    // caller owns the result and has to release it.
    CKqvProxy<IOleDetectionChannel> c(AddDetection(track, name, acquire));
    c.put_IdAvailablePointDetector(detector);
    return c.DetachDispatch();
  }
  double minVoltage = 0.0, maxVoltage = 0.0;
};

// One channel and one laser line serve all cases in turn; each case overwrites both reference
// sets, so nothing carries over from the one before.
TEST_F(DepthCorrection, EverySettingComesFromTheLineThroughBothReferencesAtFocusZeroWithinItsRange) {
  CComPtr<IDispatch> track;
  track.Attach(AddTrack("T1", 0));
  CKqvProxy<IOleDetectionChannel> channel(Detection(track, "Ch1", kqv::MakePmtName(10)));
  CKqvProxy<IOleIlluminationChannel> light(AddIllumination(track));
  light.put_Acquire(VARIANT_TRUE);
  const double span = maxVoltage - minVoltage;
  // Each triple holds the value at z1, the value at z2 and the expected result at focus 0. In
  // "extrapolated below" the gain line through (10, 1.0) and (20, 2.0) reaches 0.0 and is raised
  // to 1.0, while the power line through 5 and 2.5 rises to 7.5 and stays, being within its range.
  const struct Case {
    const char* what;
    double z1, z2;
    double gain1, gain2, gain;        // amplifier gain
    double offset1, offset2, offset;  // amplifier offset
    double power1, power2, power;     // laser power
    double volt1, volt2, volt;        // detector gain, as parts of the detector's range
  } cases[] = {
      {"between", -10, 10, 1.0, 2.0, 1.5, -1.0, 0.0, -0.5, 10, 30, 20, 0.25, 0.75, 0.5},
      {"extrapolated below", 10, 20, 1.0, 2.0, 1.0, 0.0, 0.05, -0.05, 5, 2.5, 7.5, 0.2, 0.6, 0.0},
      {"limited at the top", -1, 1, 3.5, 3.5, 3.0, 0.5, 0.5, 0.1, 120, 120, 100, 1.0, 1.2, 1.0},
      {"limited at the bottom", -1, 1, 0.2, 0.2, 1.0, -3, -3, -2.0, 0.01, 0.01, 0.05, -0.5, -0.5, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StackBetween(c.z1, c.z2);
    channel.put_AmplifierGainABC1(c.gain1), channel.put_AmplifierGainABC2(c.gain2);
    channel.put_AmplifierOffsetABC1(c.offset1), channel.put_AmplifierOffsetABC2(c.offset2);
    channel.put_DetectorGainABC1(minVoltage + c.volt1 * span), channel.put_DetectorGainABC2(minVoltage + c.volt2 * span);
    light.put_PowerABC1(c.power1), light.put_PowerABC2(c.power2);
    // Drops the events raised so far, so that the list read after the correction holds what the
    // correction raised.
    OwnEvents();
    ASSERT_TRUE(Recording().DoZCorrection());
    EXPECT_NEAR(channel.get_AmplifierGainFirstImage(), c.gain, 1e-9);
    EXPECT_NEAR(channel.get_AmplifierOffsetFirstImage(), c.offset, 1e-9);
    EXPECT_NEAR(light.get_Power(), c.power, 1e-9);
    // The tolerance grows with the detector's range, since the voltages are computed from it.
    EXPECT_NEAR(channel.get_DetectorGainFirstImage(), minVoltage + c.volt * span, 1e-6 * span);
    const std::vector<std::string> events = OwnEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "ABCCorrection,1,1"), events.end());
  }
}

// Four tracks get the same channel settings and differ in kind and acquire flag; the zeros in the
// reference sets show whether a channel was stored.
TEST_F(DepthCorrection, OnlyAcquiredChannelsOfOrdinaryTracksAreStoredAndCorrected) {
  const struct {
    const char* kind;
    bool acquire;
    bool touched;
  } tracks[] = {{"", true, true}, {"", false, false}, {"bleach", true, false}, {"ratio", true, false}};
  std::vector<CComPtr<IDispatch>> channels;
  LONG order = 0;
  for (const auto& t : tracks) {
    CComPtr<IDispatch> track;
    track.Attach(AddTrack("T", order++, t.kind));
    CComPtr<IDispatch> channel;
    channel.Attach(Detection(track, "Ch1", kqv::MakePmtName(10), t.acquire));
    // FALSE leaves the reference with the smart pointer, which goes into the list and outlives
    // this proxy.
    CKqvProxy<IOleDetectionChannel> c(channel, FALSE);
    c.put_AmplifierGainFirstImage(2.0), c.put_AmplifierOffsetFirstImage(-1.0);
    c.put_DetectorGainFirstImage(minVoltage);
    c.put_AmplifierGainABC1(0.0), c.put_AmplifierGainABC2(0.0);
    channels.push_back(channel);
  }
  ASSERT_TRUE(Recording().SetABC1Reference());
  for (size_t i = 0; i < channels.size(); ++i) {
    CKqvProxy<IOleDetectionChannel> c(channels[i], FALSE);
    EXPECT_EQ(c.get_AmplifierGainABC1(), tracks[i].touched ? 2.0 : 0.0) << i;
    EXPECT_EQ(c.get_AmplifierGainABC2(), 0.0) << i << " the other set stays";
    if (tracks[i].touched) {
      EXPECT_EQ(c.get_AmplifierOffsetABC1(), -1.0);
      EXPECT_EQ(c.get_DetectorGainABC1(), minVoltage);
    }
    // A new current gain before the second set is stored gives the two sets different values: 2.0
    // in the first and 1.2 in the second.
    c.put_AmplifierGainFirstImage(1.2);
  }
  ASSERT_TRUE(Recording().SetABC2Reference());
  // Focus 0 lies midway between -1 and 1, so stored channels get (2.0 + 1.2) / 2 = 1.6, and the
  // others keep 1.2.
  StackBetween(-1, 1);
  ASSERT_TRUE(Recording().DoZCorrection());
  for (size_t i = 0; i < channels.size(); ++i) {
    CKqvProxy<IOleDetectionChannel> c(channels[i], FALSE);
    EXPECT_NEAR(c.get_AmplifierGainFirstImage(), tracks[i].touched ? 1.6 : 1.2, 1e-9) << i;
  }
}

// The detector references span the whole voltage range, so a corrected gain would land at its
// middle and not at 123. The amplifier gain does follow its line: 1.0 at -5 and 3.0 at 5 give 2.0.
TEST_F(DepthCorrection, AMonitorDetectorKeepsItsGainWhileItsAmplifierIsCorrected) {
  CComPtr<IDispatch> track;
  track.Attach(AddTrack("T1", 0));
  CKqvProxy<IOleDetectionChannel> monitor(Detection(track, "ChM", kqv::MakePmtName(18)));
  monitor.put_DetectorGainFirstImage(123.0);
  monitor.put_DetectorGainABC1(minVoltage), monitor.put_DetectorGainABC2(maxVoltage);
  monitor.put_AmplifierGainABC1(1.0), monitor.put_AmplifierGainABC2(3.0);
  StackBetween(-5, 5);
  OwnEvents();
  ASSERT_TRUE(Recording().DoZCorrection());
  EXPECT_EQ(monitor.get_DetectorGainFirstImage(), 123.0);
  EXPECT_NEAR(monitor.get_AmplifierGainFirstImage(), 2.0, 1e-9);
  EXPECT_TRUE(OwnEvents().empty()) << "amplifier settings alone are no change";
}

TEST_F(DepthCorrection, OutsideAStackWithTwoPositionsNothingChangesAndWithoutTracksOnlyTheCorrectionFails) {
  CDarvoRecording& recording = Recording();
  EXPECT_TRUE(recording.SetABC1Reference()) << "no tracks: nothing to store";
  StackBetween(-1, 1);
  EXPECT_FALSE(recording.DoZCorrection()) << "no tracks to correct";

  CComPtr<IDispatch> track;
  track.Attach(AddTrack("T1", 0));
  CKqvProxy<IOleDetectionChannel> channel(Detection(track, "Ch1", kqv::MakePmtName(10)));
  // The current gain differs from both references, so a correction that ran by mistake would turn
  // 2.5 into 1.0.
  channel.put_AmplifierGainFirstImage(2.5);
  channel.put_AmplifierGainABC1(1.0), channel.put_AmplifierGainABC2(1.0);
  const struct {
    const char* mode;
    // The last case is a stack whose two positions are equal: the line's slope would divide by
    // zero. Each of the three still answers success.
    double z1, z2;
  } untouched[] = {{"Plane", -1, 1}, {"Line", -1, 1}, {"Stack", 4, 4}};
  for (const auto& u : untouched) {
    recording.Recording().put_ScanMode(u.mode);
    recording.Recording().put_PositionBCCorrectionFirst(u.z1);
    recording.Recording().put_PositionBCCorrectionLast(u.z2);
    EXPECT_TRUE(recording.DoZCorrection()) << u.mode;
    EXPECT_EQ(channel.get_AmplifierGainFirstImage(), 2.5) << u.mode;
  }
}

}  // namespace depth_correction
