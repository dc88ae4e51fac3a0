/*
 * Switches a recording to a quick single-frame scan of one track and later puts the user's
 * settings back. Prepare copies the settings into the members, changes the recording and sets
 * saved_; Restore works only while saved_ is set and clears it at the end. The calls belong in
 * pairs, since another Prepare overwrites the kept values.
 */
#include "automation/data/AutoBcSetup.h"

#include "automation/core/ModeNames.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoTrack.h"

namespace {
// The tool functions' numbers of the scan modes and special scan modes.
constexpr LONG kScanModePoint = 0, kScanModeLine = 1, kScanModePlane = 3, kScanModeStack = 4, kScanModeZScan = 5;
constexpr LONG kNoSpecialMode = 0;
}  // namespace

// The checks that can refuse come before the first member is written, so a FALSE leaves both the
// recording and an earlier saved set-up as they were.
BOOL CAutoBcSetup::Prepare(CDarvoRecording& recording, LONG multiplexOrder) {
  if (!recording.IsConnected() || !recording.GetOwner()) return FALSE;
  const SHORT timeSeries = recording.GetTimeSeries();
  CDarvoTrack track;
  if (!track.Attach(recording.GetOwner(), recording.GetTrackByMultiplexOrder(multiplexOrder))) return FALSE;
  if (track.IsBleachTrack() || track.IsRatioTrack()) return FALSE;
  order_ = multiplexOrder;
  timeSeries_ = timeSeries;
  scanMode_ = recording.GetScanMode();
  specialScanMode_ = recording.GetSpecialScanMode();
  scanDirection_ = recording.GetScanDirection();
  frameSpacing_ = recording.GetFrameSpacing();
  framesPerStack_ = recording.GetFramesPerStack();
  samplingNumber_ = track.GetSamplingNumber();

  recording.SetTimeSeries(0);
  recording.SetSpecialScanMode(kqv::MakeSpecialScanModeName(kNoSpecialMode));
  // The reduced mode is worked out on a copy, because scanMode_ must keep the user's mode for
  // Restore. A stack becomes a plane and gets scan direction 1 below; a point becomes a line and
  // gets 0.
  CString mode = scanMode_;
  if (mode == kqv::MakeScanModeName(kScanModePoint) || mode == kqv::MakeScanModeName(kScanModeZScan))
    mode = kqv::MakeScanModeName(kScanModeLine);
  else if (mode == kqv::MakeScanModeName(kScanModeStack))
    mode = kqv::MakeScanModeName(kScanModePlane);
  recording.SetScanMode(mode);
  recording.SetFramesPerStack(1);
  recording.SetScanDirection(mode == kqv::MakeScanModeName(kScanModeLine) ? 0 : 1);
  track.SetSamplingNumber(1);
  saved_ = TRUE;
  return TRUE;
}

BOOL CAutoBcSetup::Restore(CDarvoRecording& recording) {
  if (!saved_ || !recording.IsConnected() || !recording.GetOwner()) return FALSE;
  recording.SetScanMode(scanMode_);
  recording.SetSpecialScanMode(specialScanMode_);
  recording.SetFrameSpacing(frameSpacing_);
  recording.SetFramesPerStack(framesPerStack_);
  recording.SetScanDirection(scanDirection_);
  recording.SetTimeSeries(timeSeries_);
  CDarvoTrack track;
  // By now the recording's own values are written back; if the track is missing, saved_ stays TRUE
  // and a later call writes them all again.
  if (!track.Attach(recording.GetOwner(), recording.GetTrackByMultiplexOrder(order_))) return FALSE;
  track.SetSamplingNumber(samplingNumber_);
  saved_ = FALSE;
  return TRUE;
}
