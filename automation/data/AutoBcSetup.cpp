#include "automation/data/AutoBcSetup.h"

#include "automation/core/ScanModeNames.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoTrack.h"

namespace {
constexpr const char* kNoSpecialMode = "NoSpecialMode";
}  // namespace

BOOL CAutoBcSetup::Prepare(CDarvoRecording& recording, LONG multiplexOrder) {
  if (!recording.IsConnected() || !recording.GetOwner()) return FALSE;
  CKqvProxy<IOleRecording>& r = recording.Recording();
  const SHORT timeSeries = r.get_TimeSeries();
  CDarvoTrack track;
  if (!track.Attach(recording.GetOwner(), recording.GetTrackByMultiplexOrder(multiplexOrder))) return FALSE;
  if (track.IsBleachTrack() || track.IsRatioTrack()) return FALSE;
  order_ = multiplexOrder;
  timeSeries_ = timeSeries;
  scanMode_ = r.get_ScanMode();
  specialScanMode_ = r.get_SpecialScanMode();
  scanDirection_ = r.get_ScanDirection();
  frameSpacing_ = r.get_PlaneSpacing();
  framesPerStack_ = r.get_PlanesPerVolume();
  samplingNumber_ = track.Track().get_SamplingNumber();

  r.put_TimeSeries(SHORT(0));
  r.put_SpecialScanMode(kNoSpecialMode);
  CString mode = scanMode_;
  if (mode == kqv::MakeScanModeName(kqv::kScanModePoint) || mode == kqv::MakeScanModeName(kqv::kScanModeZScan))
    mode = kqv::MakeScanModeName(kqv::kScanModeLine);
  else if (mode == kqv::MakeScanModeName(kqv::kScanModeStack))
    mode = kqv::MakeScanModeName(kqv::kScanModePlane);
  if (mode != scanMode_) r.put_ScanMode(static_cast<LPCSTR>(mode));
  r.put_PlanesPerVolume(1L);
  r.put_ScanDirection(mode == kqv::MakeScanModeName(kqv::kScanModeLine) ? 0L : 1L);
  if (samplingNumber_ != 1) track.Track().put_SamplingNumber(1L);
  saved_ = TRUE;
  return TRUE;
}

BOOL CAutoBcSetup::Restore(CDarvoRecording& recording) {
  if (!saved_ || !recording.IsConnected() || !recording.GetOwner()) return FALSE;
  CKqvProxy<IOleRecording>& r = recording.Recording();
  r.put_ScanMode(static_cast<LPCSTR>(scanMode_));
  r.put_SpecialScanMode(static_cast<LPCSTR>(specialScanMode_));
  r.put_PlaneSpacing(frameSpacing_);
  r.put_PlanesPerVolume(framesPerStack_);
  r.put_ScanDirection(scanDirection_);
  r.put_TimeSeries(timeSeries_);
  CDarvoTrack track;
  if (!track.Attach(recording.GetOwner(), recording.GetTrackByMultiplexOrder(order_))) return FALSE;
  track.Track().put_SamplingNumber(samplingNumber_);
  saved_ = FALSE;
  return TRUE;
}
