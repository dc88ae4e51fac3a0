// The tool functions' default recording: the current recording emptied and
// filled with the default scan parameters, the installed lasers, markers,
// timers and one track of each kind; and the renumbering of the tracks'
// multiplex orders.
#include <vector>

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/ModeNames.h"
#include "automation/core/OwnEvents.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoTrack.h"
#include "automation/hardware/KqvKetra.h"
#include "automation/tools/ToolConstants.h"
#include "automation/tools/Tools.h"
#include "platform/afx/Exception.h"

namespace {

using namespace kqv::tools;

constexpr LONG kMarkers = 7;
constexpr LONG kTimers = 6;
constexpr LONG kHighestOrder = 7;  // orders that close a gap lie below it
constexpr double kDefaultSampleObservationTime = 1.76e-6;
// The line the normal track lights: the one nearest the green dyes' 488 nm
// (its channel shows green), at a tenth of its power.
constexpr LONG kLitLineNm = 488;
constexpr double kLitLinePercent = 10.0;

// Removes every item from the last index down, pass after pass, until none
// is left or a pass removes nothing; with stopAtRefusal a pass ends at the
// first refused removal.
template <class Count, class Remove>
void RemoveAll(Count&& count, Remove&& remove, bool stopAtRefusal) {
  for (LONG left = count(); left > 0;) {
    for (LONG index = left - 1; index >= 0; --index)
      if (!remove(index) && stopAtRefusal) break;
    const LONG now = count();
    if (now >= left) break;  // nothing went: no endless loop
    left = now;
  }
}

// The camera mode of the default recording: the first RGB mode without
// super-sampling at binning 1, then with super-sampling, then the same of
// the plain modes; else mode 0.
LONG ChooseCameraMode(CKetraCameras& cameras) {
  const LONG modes = cameras.GetNumberModes();
  const struct {
    BOOL rgb;
    LONG superSampling;
  } wanted[] = {{TRUE, 0}, {TRUE, 1}, {FALSE, 0}, {FALSE, 1}};
  for (const auto& w : wanted)
    for (LONG mode = 0; mode < modes; ++mode)
      if ((cameras.IsModeRGB(mode) != FALSE) == (w.rgb != FALSE) &&
          cameras.GetModeSuperSampling(mode) == w.superSampling && cameras.GetModeBinning(mode) == 1)
        return mode;
  return 0;
}

// Lights one laser line of the normal track, so that a first scan of the
// default recording shows the specimen and not only the detector's dark
// counts: the line nearest kLitLineNm; the others stay off.
void LightNormalTrackLine(CDarvoRecording& recording) {
  CDarvoTrack track;
  if (!track.Attach(recording.GetOwner(), recording.GetTrackByName("Track"))) return;
  LONG nearest = -1, distance = 0;
  const LONG count = track.GetIlluminationChannelCount();
  for (LONG index = 0; index < count; ++index) {
    CDarvoIlluminationChannel line;
    if (!line.Attach(recording.GetOwner(), track.GetIlluminationChannelByIndex(index))) continue;
    const LONG nm = line.GetWavelength();
    if (nm <= 0) continue;  // a lamp
    const LONG away = nm > kLitLineNm ? nm - kLitLineNm : kLitLineNm - nm;
    if (nearest < 0 || away < distance) nearest = index, distance = away;
  }
  CDarvoIlluminationChannel line;
  if (nearest < 0 || !line.Attach(recording.GetOwner(), track.GetIlluminationChannelByIndex(nearest))) return;
  line.SetPower(kLitLinePercent);
  line.SetAcquire(-1);
}

}  // namespace

BOOL CTools::ResetRecordData() {
  Record("ResetRecordData");
  if (!recording_ || !recording_->IsConnected()) return FALSE;
  CDarvoRecording& recording = *recording_;
  const BOOL events = AreOwnEventsEnabled();
  SetOwnEventsEnabled(FALSE);
  BOOL locked = FALSE;
  try {
    locked = recording.LockHardware(TRUE);
    BuildDefaultRecording(recording);
  } catch (CException* e) {
    // A server call that raised: the lock and the events still come back.
    e->Delete();
    try {
      recording.LockHardware(locked);
    } catch (CException* again) {
      again->Delete();
    }
    SetOwnEventsEnabled(events);
    return FALSE;
  }
  recording.LockHardware(locked);
  SetOwnEventsEnabled(events);
  ThrowOwnEvent(kEventDataChanged);
  return TRUE;
}

void CTools::BuildDefaultRecording(CDarvoRecording& recording) {
  RemoveAll([&] { return recording.GetTrackCount(); }, [&](LONG i) { return recording.RemoveTrackAt(i); }, true);
  RemoveAll([&] { return recording.GetLaserCount(); }, [&](LONG i) { return recording.RemoveLaser(i); }, false);
  RemoveAll([&] { return recording.GetMarkersCount(); }, [&](LONG i) { return recording.RemoveMarkers(i); }, false);
  RemoveAll([&] { return recording.GetTimerCount(); }, [&](LONG i) { return recording.RemoveTimers(i); }, false);

  recording.SetName("Default");
  recording.SetDescription("");
  recording.SetNotes("");
  CString objective;
  if (hardware_ && hardware_->Objectives().GetCount() != 0) {
    CKetraObjectives& revolvers = hardware_->Objectives();
    objective = revolvers.GetPositionName();
    if (objective.GetLength() < 2) objective = revolvers.GetObjectiveName(1);
  }
  recording.SetObjective(objective);
  recording.SetSamplesPerLine(512);
  recording.SetLinesPerFrame(512);
  recording.SetFramesPerStack(1);
  recording.SetStacksPerRecord(1);
  recording.SetZoomX(1.0);
  recording.SetZoomY(1.0);
  recording.SetZoomZ(1.0);
  recording.SetSample0X(0.0);
  recording.SetSample0Y(0.0);
  recording.SetSample0Z(0.0);
  recording.SetFrameSpacing(1.0);
  recording.SetLineStepNumber(1);
  recording.SetScanDirection(0);
  recording.SetScanMode(kqv::MakeScanModeName(3));
  recording.SetSpecialScanMode(kqv::MakeSpecialScanModeName(0));
  recording.SetTimeSeries(0);
  recording.SetScanType("unused");
  recording.SetStartScanEvent(0);
  recording.SetStopScanEvent(0);
  const CString none = KqvLoadString(IDS_NOTHING_SELECTED, "None");
  recording.SetStartScanTriggerIn(none);
  recording.SetStopScanTriggerIn(none);
  recording.SetStartScanTriggerOut(none);
  recording.SetStopScanTriggerOut(none);
  recording.SetStartScanTime(0);
  recording.SetStopScanTime(0);
  recording.SetUseROIs(0);

  if (hardware_) {
    CKetraCameras& cameras = hardware_->Cameras();
    if (cameras.GetCount() > 0 && cameras.SelectByIndex(0)) {
      const LONG mode = ChooseCameraMode(cameras);
      recording.SetCameraFrameWidth(cameras.GetModeFrameWidth(mode));
      recording.SetCameraFrameHeight(cameras.GetModeFrameHeight(mode));
      recording.SetCameraSuperSampling(cameras.GetModeSuperSampling(mode));
      recording.SetCameraBinning(cameras.GetModeBinning(mode));
    }
    const LONG lasers = hardware_->Lasers().GetCount();
    for (LONG index = 0; index < lasers; ++index)
      if (!AddLaserByIndex(recording, index)) break;
  }
  for (LONG index = 0; index < kMarkers; ++index)
    if (!AddMarker(recording, index)) break;
  for (LONG index = 0; index < kTimers; ++index)
    if (!AddTimer(recording, index)) break;
  if (AddNormalTrack(recording)) LightNormalTrackLine(recording);
  AddLambdaTrack(recording);
  AddBleachTrack(recording);
  AddRatioTrack(recording);

  BOOL found = FALSE;
  IDispatch* first = recording.GetTrackByMultiplexOrder(0, &found);
  CDarvoTrack track;
  if (found && track.Attach(recording.GetOwner(), first)) track.SetSampleObservationTime(kDefaultSampleObservationTime);
  else if (first) first->Release();
}

BOOL CTools::AddLaserByIndex(CDarvoRecording& recording, LONG index) {
  if (!hardware_) return FALSE;
  CKetraLasers& lasers = hardware_->Lasers();
  if (!lasers.SelectByIndex(index)) return FALSE;
  return AddLaser(recording, lasers.GetName());
}

BOOL CTools::AddLaser(CDarvoRecording& recording, LPCSTR name) {
  if (!hardware_ || !recording.IsConnected()) return FALSE;
  CKetraLasers& lasers = hardware_->Lasers();
  if (!lasers.Exist(name) || !lasers.Select(name)) return FALSE;
  return recording.AddLaser(name);
}

BOOL CTools::AddMarker(CDarvoRecording& recording, LONG index) { return recording.AddMarkers(MakeMarkerName(index + 1)); }

BOOL CTools::AddTimer(CDarvoRecording& recording, LONG index) { return recording.AddTimers(MakeTimerName(index + 1)); }

BOOL CTools::AddNormalTrack(CDarvoRecording& recording) {
  LONG order = -1;
  return recording.AddTrack("Track", &order);
}

BOOL CTools::AddLambdaTrack(CDarvoRecording& recording) {
  LONG order = -1;
  return recording.AddLambdaTrack("Lambda", &order);
}

BOOL CTools::AddRatioTrack(CDarvoRecording& recording) { return recording.AddRatioTrack("Ratio1"); }

BOOL CTools::AddBleachTrack(CDarvoRecording& recording) { return recording.AddBleachTrack("Bleach1"); }

BOOL CTools::RenumberMultiplexOrder(CDarvoRecording* recording) {
  if (!recording || !recording->IsConnected()) return FALSE;
  const LONG count = recording->GetTrackCount();
  if (count == 0) return TRUE;
  std::vector<CDarvoTrack> tracks(static_cast<size_t>(count));
  for (LONG index = 0; index < count; ++index)
    if (!tracks[static_cast<size_t>(index)].Attach(recording->GetOwner(), recording->GetTrackByIndex(index)))
      return FALSE;
  // Duplicates: the first track of an order keeps it, the others move up one.
  for (LONG order = 0; order < count; ++order) {
    bool seen = false;
    for (CDarvoTrack& track : tracks) {
      if (track.GetMultiplexOrder() != order) continue;
      if (seen) track.SetMultiplexOrder(order + 1);
      seen = true;
    }
  }
  // Gaps: the track of the next order present below kHighestOrder closes them.
  for (LONG order = 0; order < count; ++order) {
    auto has = [&](LONG wanted) -> CDarvoTrack* {
      for (CDarvoTrack& track : tracks)
        if (track.GetMultiplexOrder() == wanted) return &track;
      return nullptr;
    };
    if (has(order)) continue;
    for (LONG next = order + 1; next < kHighestOrder; ++next)
      if (CDarvoTrack* track = has(next)) {
        track->ChangeMultiplexOrder(order);
        break;
      }
  }
  return TRUE;
}
