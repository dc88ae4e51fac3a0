// The recording's depth-dependent correction: the two reference sets of the
// acquired channels' detector gain, amplifier gain and offset and laser
// power, and the settings read from the line through them at focus 0.
#include <cmath>

#include "automation/core/ChannelNames.h"
#include "automation/core/OwnEvents.h"
#include "automation/core/ModeNames.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/DarvoTrack.h"
#include "automation/data/DepthCorrection.h"
#include "automation/hardware/KqvKetra.h"

namespace kqv {

// z1 and z2 must differ, which DoZCorrection checks before calling. With z1 = -10, z2 = 30, r1 = 2
// and r2 = 6, z = 0 gives 2 + 10 * 4 / 40 = 3. A z outside the pair is extrapolated, which is why
// the results are clamped afterwards.
double InterpolateLinear(double z1, double z2, double r1, double r2, double z) {
  return r1 + (z - z1) * (r2 - r1) / (z2 - z1);
}

double ClampValue(double value, double lower, double upper) {
  // Written as a negated comparison so that a NaN, for which every comparison is false, also ends
  // at lower.
  if (!(value >= lower)) return lower;
  if (value > upper) return upper;
  return value;
}

}  // namespace kqv

namespace {

constexpr LONG kMonitorChannel = 18;
constexpr LONG kStackScan = 4;  // the tool functions' number of the stack scan

// Every ordinary track (neither bleach nor ratio) bound in turn; FALSE at the
// first track or channel that cannot be bound, or when visit answers FALSE.
template <class Visit>
BOOL ForOrdinaryTracks(CDarvoRecording& recording, Visit&& visit) {
  // The count is taken once, so visit must not add or remove tracks. Without tracks the answer is
  // TRUE.
  const LONG count = recording.GetTrackCount();
  for (LONG index = 0; index < count; ++index) {
    CDarvoTrack track;
    if (!track.Attach(recording.GetOwner(), recording.GetTrackByIndex(index))) return FALSE;
    // The kind can be asked only once the track is bound. Lambda tracks are not skipped.
    if (track.IsBleachTrack() || track.IsRatioTrack()) continue;
    if (!visit(track)) return FALSE;
  }
  return TRUE;
}

// Every acquired detection and illumination channel of a track.
template <class Detection, class Illumination>
BOOL ForAcquiredChannels(CDarvoTrack& track, Detection&& detection, Illumination&& illumination) {
  const LONG detections = track.GetDetectionChannelCount();
  for (LONG i = 0; i < detections; ++i) {
    CDarvoDetectionChannel channel;
    // Binding comes before the acquire test, so a channel that is switched off but cannot be bound
    // ends the walk as well.
    if (!channel.Attach(track.GetOwner(), track.GetDetectionChannelByIndex(i), &track)) return FALSE;
    if (channel.GetAcquire() && !detection(channel)) return FALSE;
  }
  const LONG lights = track.GetIlluminationChannelCount();
  for (LONG i = 0; i < lights; ++i) {
    CDarvoIlluminationChannel channel;
    if (!channel.Attach(track.GetOwner(), track.GetIlluminationChannelByIndex(i))) return FALSE;
    if (channel.GetAcquire() && !illumination(channel)) return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL CDarvoRecording::SetABC1Reference() { return StoreABCReference(1); }
BOOL CDarvoRecording::SetABC2Reference() { return StoreABCReference(2); }

// Any set other than 1 is stored as set 2. A failure part-way leaves the channels already visited
// with their new reference values.
BOOL CDarvoRecording::StoreABCReference(LONG set) {
  return ForOrdinaryTracks(*this, [&](CDarvoTrack& track) {
    return ForAcquiredChannels(
        track,
        [&](CDarvoDetectionChannel& c) {
          if (set == 1) {
            c.SetAmplifierGainABC1(c.GetAmplifierGainFirstImage());
            c.SetAmplifierOffsetABC1(c.GetAmplifierOffsetFirstImage());
            c.SetDetectorGainABC1(c.GetDetectorGainFirstImage());
          } else {
            c.SetAmplifierGainABC2(c.GetAmplifierGainFirstImage());
            c.SetAmplifierOffsetABC2(c.GetAmplifierOffsetFirstImage());
            c.SetDetectorGainABC2(c.GetDetectorGainFirstImage());
          }
          return TRUE;
        },
        [&](CDarvoIlluminationChannel& c) {
          if (set == 1) c.SetPowerABC1(c.GetPower());
          else c.SetPowerABC2(c.GetPower());
          return TRUE;
        });
  });
}

// Having nothing to correct counts as success: another scan mode or equal focus positions answer
// TRUE with no setting changed.
BOOL CDarvoRecording::DoZCorrection() {
  if (!m_bConnected) return FALSE;
  if (GetScanMode() != kqv::MakeScanModeName(kStackScan)) return TRUE;
  const double z1 = GetFocusPosABC1();
  const double z2 = GetFocusPosABC2();
  if (z1 == z2) return TRUE;
  // The track walk would answer TRUE for an empty recording, so that case is refused here.
  if (GetTrackCount() < 1) return FALSE;
  CDarvoSite* site = CDarvoSite::Of(owner_);
  const CString monitor = kqv::MakePmtName(kMonitorChannel);
  auto line = [&](double r1, double r2) { return kqv::InterpolateLinear(z1, z2, r1, r2, 0.0); };
  BOOL changed = FALSE;
  const BOOL done = ForOrdinaryTracks(*this, [&](CDarvoTrack& track) {
    return ForAcquiredChannels(
        track,
        [&](CDarvoDetectionChannel& c) {
          c.SetAmplifierGain(kqv::ClampValue(line(c.GetAmplifierGainABC1(), c.GetAmplifierGainABC2()),
                                             kqv::kMinAmplifierGain, kqv::kMaxAmplifierGain));
          c.SetAmplifierOffset(kqv::ClampValue(line(c.GetAmplifierOffsetABC1(), c.GetAmplifierOffsetABC2()),
                                               kqv::kMinAmplifierOffset, kqv::kMaxAmplifierOffset));
          const CString detector = c.GetPointDetector();
          // The monitor channel gets its amplifier values but no detector gain. Leaving here also
          // means that a missing site is a failure only for the other detectors.
          if (detector == monitor) return TRUE;
          if (!site) return FALSE;
          CKetraPmts& pmts = site->GetHardware().Pmts();
          // Selects the detector whose voltage limits are read next, so it has to come before
          // GetMinVoltage and GetMaxVoltage.
          if (!pmts.Select(detector)) return FALSE;
          const double gain = kqv::ClampValue(line(c.GetDetectorGainABC1(), c.GetDetectorGainABC2()),
                                              pmts.GetMinVoltage(), pmts.GetMaxVoltage());
          if (!c.ApplyDetectorGainToGroup(gain)) return FALSE;
          // Set by a detector gain or a laser power, and read after the walk so that one event
          // covers all channels.
          changed = TRUE;
          return TRUE;
        },
        [&](CDarvoIlluminationChannel& c) {
          c.SetPower(kqv::ClampValue(line(c.GetPowerABC1(), c.GetPowerABC2()), kqv::kMinLaserPower,
                                     kqv::kMaxLaserPower));
          changed = TRUE;
          return TRUE;
        });
  });
  // A walk that stopped early raises no event, and settings written up to that point stay in
  // place.
  if (!done) return FALSE;
  if (changed) ThrowOwnPropertyEvent("ABCCorrection", 1, SHORT(1));
  return TRUE;
}
