// The stored recording configurations and the marker and timer settings.
#include <string>

#include "automation/core/HostMessages.h"
#include "automation/core/KqvServices.h"
#include "automation/core/OwnEvents.h"
#include "automation/data/DarvoDataChannel.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoMarkers.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoTimers.h"
#include "automation/data/DarvoTrack.h"
#include "automation/tools/Options.h"
#include "automation/tools/ProgramOptions.h"
#include "automation/tools/StoredKey.h"
#include "automation/tools/StoredSettingTexts.h"
#include "automation/tools/Tools.h"
#include "interfaces/automation/Kqv7VbaEnums.h"
#include "platform/registry/Hive.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

namespace {


// The recording's lambda track and its mode, worked out alike by saving and loading.
struct RecordingMode {
  BOOL lambdaAcquired = FALSE;
  // This and unmixingMode are filled in only when a lambda track acquires, so a lambda track that
  // is present but idle leaves the recording "Normal".
  BOOL lambdaMode = FALSE;
  BOOL unmixingMode = FALSE;
  // The text is stored as RecordingType and compared again on loading, so its words must not
  // change. Lambda is tested first and wins if both flags are set.
  const char* Type() const { return lambdaMode ? "Lambda" : unmixingMode ? "Unmixing" : "Normal"; }
};

}  // namespace

namespace {

// FALSE when a lambda track acquires but cannot be bound.
BOOL FindMode(CDarvoRecording& recording, RecordingMode* mode) {
  IDispatch* found = recording.FindLambdaTrack();
  // No lambda track is a good result: the mode keeps its FALSE values and the recording counts as
  // normal.
  if (!found) return TRUE;
  CDarvoTrack lambda;
  if (!lambda.Attach(recording.GetOwner(), found)) return FALSE;
  mode->lambdaAcquired = lambda.GetAcquire();
  if (!mode->lambdaAcquired) return TRUE;
  mode->lambdaMode = lambda.IsLambdaDetectionModeStack();
  mode->unmixingMode = lambda.IsLambdaDetectionModeUnmixing();
  return TRUE;
}

// The bits of the data channel named like the track's first acquiring detection channel.
BOOL FirstChannelData(CDarvoTrack& track, CDarvoDataChannel& data) {
  // Attach's arguments are worked out before found is tested, so found already holds the answer of
  // GetActiveDetectionChannel. The data channel is matched by name; with no acquiring channel or
  // no such name the result is FALSE and data must not be used.
  BOOL found = FALSE;
  CDarvoDetectionChannel first;
  return first.Attach(track.GetOwner(), track.GetActiveDetectionChannel(0, &found), &track) && found &&
         data.Attach(track.GetOwner(), track.GetDataChannelByName(first.GetName()));
}

}  // namespace

BOOL CTools::InLambdaMode() {
  RecordingMode mode;
  // A lambda track that cannot be bound, or no connected recording, also answers FALSE.
  return recording_ && recording_->IsConnected() && FindMode(*recording_, &mode) && mode.lambdaAcquired;
}

BOOL CTools::SaveRecording(LPCSTR name) {
  if (!name || !*name) {
    ShowErrorMessage(kqv::texts::NoName());
    return FALSE;
  }
  if (!recording_ || !recording_->IsConnected()) return FALSE;
  const CString key = GetRecordConfigurationKey() + "\\" + kqv::StoredName(name);
  // The question comes up only when the key exists, and an answer other than Yes leaves the stored
  // configuration untouched.
  if (RegExistKey(key) && AskYesNoQuestion(kqv::texts::Overwrite() + name) != IDYES) return FALSE;
  recording_->SetName(name);
  if (!StoreRecording(key)) return FALSE;
  recording_->SetName(name);
  return TRUE;
}

// Expects a connected recording, which SaveRecording and KeepLastSession have checked before.
// Writes the settings of the recording, the sampling of its first track and then one subkey per
// stored track, which LoadStoredRecording reads back under the same value names.
BOOL CTools::StoreRecording(const CString& key) {
  CDarvoRecording& r = *recording_;
  RecordingMode mode;
  if (!FindMode(r, &mode)) return FALSE;
  const BOOL fastSwitch =
      application_ && application_->GetProgramOptions() ? application_->GetProgramOptions()->GetFastTrackSwitch() : FALSE;
  // The function writes only below the stage key it is handed, not below key itself, and a FALSE
  // from it tells SaveStaged that the copy is incomplete.
  const BOOL saved = SaveStaged(key, [&](LPCSTR stage) -> BOOL {
    using kqv::StoreDouble;
    using kqv::StoreLong;
    using kqv::StoreText;
    if (!kqv::StoreKey(stage)) {
      // Named as the key it was to replace.
      ShowErrorMessage(kqv::texts::CreateError() + key);
      // Notes that the user has already seen a message for this failure.
      storeErrorShown_ = TRUE;
      return FALSE;
    }
    BOOL ok = StoreText(stage, "RecordingType", mode.Type());
    // The store call stands before "&& ok", so the remaining values are still written after a
    // failure while the failure itself sticks. Turned round, the first FALSE would skip the rest.
    ok = StoreText(stage, "Description", r.GetDescription()) && ok;
    ok = StoreLong(stage, "SamplesPerLine", r.GetSamplesPerLine()) && ok;
    ok = StoreLong(stage, "LinesPerFrame", r.GetLinesPerFrame()) && ok;
    ok = StoreLong(stage, "FramesPerStack", r.GetFramesPerStack()) && ok;
    ok = StoreLong(stage, "StacksPerRecord", r.GetStacksPerRecord()) && ok;
    ok = StoreDouble(stage, "Rotation", r.GetRotation()) && ok;
    ok = StoreDouble(stage, "Sample0X", r.GetSample0X()) && ok;
    ok = StoreDouble(stage, "Sample0Y", r.GetSample0Y()) && ok;
    ok = StoreDouble(stage, "Sample0Z", r.GetSample0Z()) && ok;
    ok = StoreText(stage, "Objective", r.GetObjective()) && ok;
    ok = StoreDouble(stage, "ZoomX", r.GetZoomX()) && ok;
    ok = StoreDouble(stage, "ZoomY", r.GetZoomY()) && ok;
    ok = StoreDouble(stage, "ZoomZ", r.GetZoomZ()) && ok;
    ok = StoreLong(stage, "ScanDirection", r.GetScanDirection()) && ok;
    ok = StoreDouble(stage, "PosABCCorrection1", r.GetFocusPosABC1()) && ok;
    ok = StoreDouble(stage, "PosABCCorrection2", r.GetFocusPosABC2()) && ok;
    ok = StoreLong(stage, "UseABCCorrection", r.GetUseBCCorrection()) && ok;
    ok = StoreLong(stage, "LineStepNumber", r.GetLineStepNumber()) && ok;
    ok = StoreLong(stage, "CameraBinning", r.GetCameraBinning()) && ok;
    ok = StoreLong(stage, "CameraSuperSampling", r.GetCameraSuperSampling()) && ok;
    ok = StoreLong(stage, "CameraFrameWidth", r.GetCameraFrameWidth()) && ok;
    ok = StoreLong(stage, "CameraFrameHeight", r.GetCameraFrameHeight()) && ok;
    ok = StoreDouble(stage, "CameraOffsetX", r.GetCameraOffsetX()) && ok;
    ok = StoreDouble(stage, "CameraOffsetY", r.GetCameraOffsetY()) && ok;
    if (!ok) return FALSE;
    CDarvoTrack first;
    // Sampling and multiplex type are kept once for the recording and taken from the track at
    // multiplex order 0; loading gives them back to the track at that place.
    if (!AttachTrack(first, r.GetTrackByMultiplexOrder(0))) return FALSE;
    ok = StoreLong(stage, "SamplingMode", first.GetSamplingMode()) && ok;
    ok = StoreLong(stage, "SamplingNumber", first.GetSamplingNumber()) && ok;
    ok = StoreLong(stage, "SamplingMethod", first.GetSamplingMethod()) && ok;
    ok = StoreLong(stage, "MultiplexType", first.GetMultiplexType()) && ok;
    ok = StoreLong(stage, "FastSwitch", fastSwitch ? 1 : 0) && ok;
    if (!ok) return FALSE;
    const LONG count = r.GetTrackCount();
    for (LONG i = 0; i < count; ++i) {
      CDarvoTrack track;
      if (!AttachTrack(track, r.GetTrackByIndex(i))) return FALSE;
      CString sub;
      if (!mode.lambdaAcquired) {
        // The subkey's name tells the loader the kind of track: "R" ratio, "B" bleach, "S" lambda
        // and a number for a normal track, so one at multiplex order 2 goes to "2". A lambda track
        // that does not acquire gets no name and is left out.
        if (track.IsRatioTrack()) sub = "R";
        else if (track.IsBleachTrack()) sub = "B";
        else if (!track.IsLambdaTrack()) sub.Format("%ld", track.GetMultiplexOrder());
      } else {
        // While a lambda track acquires, normal tracks are not stored. Beside the lambda track go
        // the ratio tracks in unmixing mode, or else the bleach tracks.
        if (mode.unmixingMode ? track.IsRatioTrack() : track.IsBleachTrack())
          if (!SaveTrackSettings(track, CString(stage) + "\\" + (mode.unmixingMode ? "R" : "B"))) return FALSE;
        if (track.IsLambdaTrack()) sub = "S";
      }
      if (!sub.IsEmpty() && !SaveTrackSettings(track, CString(stage) + "\\" + sub)) return FALSE;
    }
    return TRUE;
  });
  return saved;
}

BOOL CTools::LoadRecording(LPCSTR name) {
  if (!name || !*name) {
    ShowErrorMessage(kqv::texts::NoName());
    return FALSE;
  }
  const CString key = GetRecordConfigurationKey() + "\\" + kqv::StoredName(name);
  if (!RegExistKey(key)) {
    ShowErrorMessage(kqv::texts::MustExist() + name);
    return FALSE;
  }
  return LoadStoredRecording(key, name);
}

// Replaces the tracks of the recording by the stored ones. Values the options exclude are read
// from the present tracks before these are removed, and put back on the new ones. A null name
// leaves the recording's name alone.
BOOL CTools::LoadStoredRecording(const CString& key, LPCSTR name) {
  if (!recording_ || !recording_->IsConnected()) return FALSE;
  // The store's reads of one load share one transaction.
  yrel::platform::HiveBatch batch(HKEY_CURRENT_USER);
  CDarvoRecording& r = *recording_;
  RecordingMode mode;
  if (!FindMode(r, &mode)) return FALSE;
  const CString type = GetRegStringValue(key, "RecordingType");
  // The three tests stand before the first change, so a configuration of the wrong type leaves the
  // recording as it was. A key without a type is accepted as normal, but not in lambda or unmixing
  // mode.
  if (mode.lambdaMode && type != "Lambda") return FALSE;
  if (mode.unmixingMode && type != "Unmixing") return FALSE;
  if (!mode.lambdaAcquired && !type.IsEmpty() && type != "Normal") return FALSE;

  const BOOL events = AreOwnEventsEnabled();
  SetOwnEventsEnabled(FALSE);
  const BOOL locked = r.LockHardware(TRUE);
  // Used by the exits below to restore the event setting and the hardware lock. The setting comes
  // back before the throw, so that the data-changed event runs under it; the event is thrown on
  // failure too, because by then the recording may be partly changed.
  auto finish = [&](BOOL result) {
    SetOwnEventsEnabled(events);
    ThrowOwnEvent(kqv7vba::eEventDataChanged);
    r.LockHardware(locked);
    return result;
  };
  // Asks whether a part is to be replaced; a part that is not keeps the value the recording has
  // now.
  auto option = [&](SHORT (COptions::*getter)()) { return LoadsPart(getter); };
  CProgramOptions* program = application_ ? application_->GetProgramOptions() : nullptr;
  // A key without this value turns fast switching off instead of keeping the present setting.
  if (program) program->SetFastTrackSwitch(RegValueExists(key, "FastSwitch") ? GetRegLongValue(key, "FastSwitch") : 0);
  r.SetDescription(GetRegStringValue(key, "Description"));
  if (option(&COptions::GetConfigLoadFrameSize)) {
    r.SetSamplesPerLine(GetRegLongValue(key, "SamplesPerLine"));
    r.SetLinesPerFrame(GetRegLongValue(key, "LinesPerFrame"));
    r.SetFramesPerStack(GetRegLongValue(key, "FramesPerStack"));
    r.SetStacksPerRecord(GetRegLongValue(key, "StacksPerRecord"));
  }
  if (option(&COptions::GetConfigLoadRotationAndOffset)) {
    r.SetRotation(GetRegDoubleValue(key, "Rotation"));
    r.SetSample0X(GetRegDoubleValue(key, "Sample0X"));
    r.SetSample0Y(GetRegDoubleValue(key, "Sample0Y"));
    r.SetSample0Z(GetRegDoubleValue(key, "Sample0Z"));
  }
  if (option(&COptions::GetConfigLoadObjective)) r.SetObjective(GetRegStringValue(key, "Objective"));
  if (option(&COptions::GetConfigLoadZoom)) {
    r.SetZoomX(GetRegDoubleValue(key, "ZoomX"));
    r.SetZoomY(GetRegDoubleValue(key, "ZoomY"));
    r.SetZoomZ(GetRegDoubleValue(key, "ZoomZ"));
  }
  if (option(&COptions::GetConfigLoadScanDirection)) r.SetScanDirection(GetRegLongValue(key, "ScanDirection"));
  r.SetCameraBinning(GetRegLongValue(key, "CameraBinning"));
  r.SetCameraSuperSampling(GetRegLongValue(key, "CameraSuperSampling"));
  r.SetCameraFrameWidth(GetRegLongValue(key, "CameraFrameWidth"));
  r.SetCameraFrameHeight(GetRegLongValue(key, "CameraFrameHeight"));
  r.SetCameraOffsetX(GetRegDoubleValue(key, "CameraOffsetX"));
  r.SetCameraOffsetY(GetRegDoubleValue(key, "CameraOffsetY"));
  // A key without a line step gets 1, so the value is asked for first instead of taking what a
  // missing one reads as.
  r.SetLineStepNumber(RegValueExists(key, "LineStepNumber") ? GetRegLongValue(key, "LineStepNumber") : 1);

  double sampleTime = GetRegDoubleValue(key, "SampleTime");
  // A time of 0 or less means nothing to apply: the loaded tracks then keep their own times.
  // Otherwise sampleTime becomes the stored time or, with the speed option off, that of the
  // present last scan track.
  if (sampleTime > 0) {
    if (option(&COptions::GetConfigLoadSpeed)) {
      // A stored time under the least one is not raised to it but replaced by the default.
      if (sampleTime < kqv::kLeastSampleTime) sampleTime = kqv::kDefaultSampleTime;
    } else {
      IDispatch* last = r.FindLastScanTrack();
      if (!last) {
        sampleTime = kqv::kDefaultSampleTime;
      } else {
        CDarvoTrack track;
        if (!AttachTrack(track, last)) {
          SetOwnEventsEnabled(events);
          r.LockHardware(locked);
          return FALSE;
        }
        // Read now, because the removal loop below may take this track away.
        sampleTime = track.GetSampleObservationTime();
      }
    }
  }
  // Used when averaging is loaded from a key without SamplingMode. With the option off, the
  // present first track supplies the three values instead.
  LONG samplingMode = 1, samplingNumber = 1, samplingMethod = 1;
  CDarvoTrack first;
  if (option(&COptions::GetConfigLoadAverage)) {
    if (RegValueExists(key, "SamplingMode")) {
      samplingMode = GetRegLongValue(key, "SamplingMode");
      samplingNumber = GetRegLongValue(key, "SamplingNumber");
      samplingMethod = GetRegLongValue(key, "SamplingMethod");
    }
  } else {
    if (!AttachTrack(first, r.GetTrackByMultiplexOrder(0))) return finish(FALSE);
    samplingMode = first.GetSamplingMode();
    samplingNumber = first.GetSamplingNumber();
    samplingMethod = first.GetSamplingMethod();
  }
  const BOOL withBits = option(&COptions::GetConfigLoadDataDepth);
  LONG bits = 8;
  if (!withBits) {
    CDarvoTrack current;
    if (!AttachTrack(current, r.GetTrackByMultiplexOrder(0))) return finish(FALSE);
    CDarvoDataChannel data;
    // Remembered before the tracks go and written to the new first channel at the end. Without an
    // acquiring channel the depth stays at 8.
    if (FirstChannelData(current, data)) bits = data.GetBitsPerSample();
  }
  r.SetFocusPosABC1(GetRegDoubleValue(key, "PosABCCorrection1"));
  r.SetFocusPosABC2(GetRegDoubleValue(key, "PosABCCorrection2"));
  r.SetUseBCCorrection(static_cast<SHORT>(GetRegLongValue(key, "UseABCCorrection")));

  for (LONG i = 0; i < r.GetTrackCount();) {
    CDarvoTrack track;
    if (!AttachTrack(track, r.GetTrackByIndex(i))) return finish(FALSE);
    const BOOL lambda = track.IsLambdaTrack();
    BOOL remove;
    // In normal mode everything but the lambda tracks goes. In lambda mode the lambda and bleach
    // tracks go, in unmixing mode the ratio tracks as well; normal tracks stay in both.
    if (!mode.lambdaAcquired) remove = !lambda;
    else if (mode.unmixingMode) remove = lambda || track.IsRatioTrack() || track.IsBleachTrack();
    else remove = lambda || track.IsBleachTrack();
    // The track is let go before the recording removes it, so that this object no longer holds on
    // to it.
    track.Detach();
    if (remove) {
      // The index stays put after a removal, because the next track moves into the place. For
      // normal, lambda, normal: index 0 is removed, the lambda track now at 0 is kept, and the
      // last one is removed at 1.
      if (!r.RemoveTrackAt(i)) return finish(FALSE);
    } else {
      ++i;
    }
  }
  // The orders of the tracks kept close up (the ratio sources follow).
  if (!RenumberMultiplexOrder(&r)) return finish(FALSE);

  const LONG subkeys = RegCountSubKeys(key);
  std::vector<CString> names;
  // The names are all gathered before the first track is loaded, so the walk below no longer
  // depends on registry indexes.
  for (LONG i = 0; i < subkeys; ++i) names.push_back(RegSubkeyName(key, i));
  for (const CString& subName : names) {
    if (subName.IsEmpty()) continue;
    const CString sub = key + "\\" + subName;
    // The last character gives the kind of track; a name ending in a digit, such as "12", falls
    // through to the normal tracks.
    const char last = subName[subName.GetLength() - 1];
    CString trackName = GetRegStringValue(sub, "TrackName");
    // A bleach, ratio or lambda track without parts is still added and keeps its fresh settings; a
    // normal one without parts is skipped.
    const BOOL hasParts = RegCountSubKeys(sub) > 0;
    CDarvoTrack track;
    if (last == 'B') {
      if (trackName.IsEmpty()) trackName = "Bleach";
      if (!r.AddBleachTrack(trackName) || !AttachTrack(track, r.GetTrackByName(trackName))) return finish(FALSE);
      if (hasParts) LoadTrackSettings(track, sub, 2);
    } else if (last == 'R') {
      // In lambda mode the ratio tracks were not removed above, so none is added here.
      if (mode.lambdaAcquired && !mode.unmixingMode) continue;
      if (trackName.IsEmpty()) trackName = "Ratio";
      if (!r.AddRatioTrack(trackName) || !AttachTrack(track, r.GetTrackByName(trackName))) return finish(FALSE);
      if (hasParts) LoadTrackSettings(track, sub, 1);
    } else if (last == 'S') {
      if (!mode.lambdaAcquired) continue;
      if (trackName.IsEmpty()) trackName = "Lambda";
      // AddLambdaTrack reports the multiplex order it gave the track, and the track is fetched by
      // that order, not by name, so another track with the same name cannot be picked.
      LONG order = -1;
      if (!r.AddLambdaTrack(trackName, &order) || !AttachTrack(track, r.GetTrackByMultiplexOrder(order)))
        return finish(FALSE);
      if (hasParts) LoadTrackSettings(track, sub, 0);
      // The recording is in this mode only while a lambda track acquires, and the one that did has
      // been removed above, so its successor is switched on.
      track.SetAcquire(TRUE);
    } else {
      if (mode.lambdaAcquired || !hasParts) continue;
      if (trackName.IsEmpty()) trackName = "Track";
      LONG order = -1;
      if (!r.AddTrack(trackName, &order) || !AttachTrack(track, r.GetTrackByMultiplexOrder(order)))
        return finish(FALSE);
      LoadTrackSettings(track, sub, 0);
    }
  }

  if (IDispatch* last = r.FindLastScanTrack()) {
    CDarvoTrack track;
    if (!AttachTrack(track, last)) return finish(FALSE);
    // Has to wait until the tracks are rebuilt, because the last scan track may be a newly loaded
    // one.
    if (sampleTime > 0) track.SetSampleObservationTime(sampleTime);
  }
  CDarvoTrack zero;
  // Looked up afresh: the track at order 0 may not be the one the sampling values were read from.
  if (!AttachTrack(zero, r.GetTrackByMultiplexOrder(0))) return finish(FALSE);
  zero.SetSamplingMode(samplingMode);
  zero.SetSamplingMethod(samplingMethod);
  zero.SetSamplingNumber(samplingNumber);
  if (!withBits) {
    CDarvoDataChannel data;
    if (FirstChannelData(zero, data)) data.SetBitsPerSample(bits);
  }
  zero.SetMultiplexType(RegValueExists(key, "MultiplexType") ? GetRegLongValue(key, "MultiplexType") : 1);
  if (name) r.SetName(name);
  // Fits the loaded settings to the present hardware, for example an objective or laser it lacks.
  // It shows its own messages, and its result does not change that of the load.
  CheckRecordData();
  return finish(TRUE);
}

// ---- the last session -------------------------------------------------------------------

BOOL CTools::KeepLastSession() {
  if (!recording_ || !recording_->IsConnected()) return FALSE;
  CDarvoRecording& r = *recording_;
  const CString key = GetLastSessionKey();
  // Comes first, because the store is built up as a stage that replaces the key; the three values
  // below are then added to the finished key.
  if (!StoreRecording(key)) return FALSE;
  // Beside what a configuration keeps: the recording's name, its scan mode
  // and the stack's interval.
  return kqv::StoreText(key, "Name", r.GetName()) && kqv::StoreText(key, "ScanMode", r.GetScanMode()) &&
         kqv::StoreDouble(key, "FrameSpacing", r.GetFrameSpacing());
}

BOOL CTools::RestoreLastSession() {
  const CString key = GetLastSessionKey();
  // Also the normal answer on a first start, when no session has been kept yet.
  if (!recording_ || !recording_->IsConnected() || !RegExistKey(key)) return FALSE;
  // A start-up configuration the user chose comes first.
  const CString startup = options_ && options_->IsConnected() ? options_->GetStartupConfiguration() : CString();
  if (!startup.IsEmpty() && startup != "None") return FALSE;
  const CString name = GetRegStringValue(key, "Name");
  // Every part comes back, whatever the options say a configuration's load replaces.
  struct Whole {
    // Refers to everyPart_ itself. The destructor sets it back to FALSE at each return and on an
    // exception, so that a later load of a configuration follows the options again.
    BOOL& every;
    explicit Whole(BOOL& e) : every(e) { every = TRUE; }
    ~Whole() { every = FALSE; }
  } whole(everyPart_);
  // A session kept without a name passes null, which leaves the recording's name as it is.
  if (!LoadStoredRecording(key, name.IsEmpty() ? nullptr : static_cast<LPCSTR>(name))) return FALSE;
  // A missing spacing or one of 0 or less is not applied, and the recording's own remains.
  if (RegValueExists(key, "FrameSpacing") && GetRegDoubleValue(key, "FrameSpacing") > 0)
    recording_->SetFrameSpacing(GetRegDoubleValue(key, "FrameSpacing"));
  // The modes of the scan buttons; the special ones are left to the default.
  const CString mode = GetRegStringValue(key, "ScanMode");
  // Compared without regard to case: a stored "stack" is accepted, and a mode not in the list
  // leaves the scan mode unchanged.
  for (const char* plain : {"Point", "Line", "Plane", "Stack", "ZScan"})
    if (mode.CompareNoCase(plain) == 0) recording_->SetScanMode(mode);
  return TRUE;
}

// ---- marker and timer settings ----------------------------------------------------------

BOOL CTools::SaveMarkersOrTimers(CDarvoRecording* recording, LPCSTR name, bool timers) {
  if (!recording || !recording->IsConnected()) return FALSE;
  if (!name || !*name) {
    ShowErrorMessage(kqv::texts::NoName());
    return FALSE;
  }
  const CString key = (timers ? GetTimerKey() : GetMarkerKey()) + "\\" + kqv::StoredName(name);
  if (RegExistKey(key) && AskYesNoQuestion(kqv::texts::Overwrite() + name) != IDYES) return FALSE;
  CKqvInterface* owner = recording->GetOwner();
  return SaveStaged(key, [&](LPCSTR stage) -> BOOL {
    if (!kqv::StoreKey(stage)) {
      ShowErrorMessage(kqv::texts::CreateError() + name);
      storeErrorShown_ = TRUE;
      return FALSE;
    }
    const LONG count = timers ? recording->GetTimerCount() : recording->GetMarkersCount();
    for (LONG i = 0; i < count; ++i) {
      BOOL ok;
      if (timers) {
        CDarvoTimers timer;
        if (!timer.Attach(owner, recording->GetTimersByIndex(i))) return FALSE;
        const CString sub = CString(stage) + "\\" + kqv::StoredName(timer.GetName());
        // The chain stops at the first failure, and the subkey is created before the values that
        // go into it.
        ok = kqv::StoreKey(sub) && kqv::StoreText(sub, "Description", timer.GetDescription()) &&
             kqv::StoreDouble(sub, "TimerInterval", timer.GetTimeInterval()) &&
             kqv::StoreDouble(sub, "ActivationTime", timer.GetActivationTime()) &&
             kqv::StoreLong(sub, "ActivationNumber", timer.GetActivationNumber()) &&
             kqv::StoreText(sub, "TriggerIn", timer.GetTriggerIn()) &&
             kqv::StoreText(sub, "TriggerOut", timer.GetTriggerOut());
      } else {
        CDarvoMarkers marker;
        if (!marker.Attach(owner, recording->GetMarkersByIndex(i))) return FALSE;
        const CString sub = CString(stage) + "\\" + kqv::StoredName(marker.GetName());
        ok = kqv::StoreKey(sub) && kqv::StoreText(sub, "Description", marker.GetDescription()) &&
             kqv::StoreText(sub, "TriggerIn", marker.GetTriggerIn()) &&
             kqv::StoreText(sub, "TriggerOut", marker.GetTriggerOut());
      }
      if (!ok) return FALSE;
    }
    return TRUE;
  });
}

// Fills the items the recording already has and creates none. Values are looked up by item name,
// so the order in the store does not matter, and an item without a stored entry keeps its
// settings. TRUE is returned even if no entry matched.
BOOL CTools::LoadMarkersOrTimers(CDarvoRecording* recording, LPCSTR name, bool timers) {
  if (!recording || !recording->IsConnected()) return FALSE;
  if (!name || !*name) {
    ShowErrorMessage(kqv::texts::NoName());
    return FALSE;
  }
  const CString key = (timers ? GetTimerKey() : GetMarkerKey()) + "\\" + kqv::StoredName(name);
  if (!RegExistKey(key)) {
    ShowErrorMessage(kqv::texts::MustExist() + name);
    return FALSE;
  }
  CKqvInterface* owner = recording->GetOwner();
  const LONG count = timers ? recording->GetTimerCount() : recording->GetMarkersCount();
  // Names count from 1, unlike the indexes: with the fallback text and three timers, "Timer1" to
  // "Timer3" are tried.
  for (LONG i = 1; i <= count; ++i) {
    const CString itemName = timers ? MakeTimerName(i) : MakeMarkerName(i);
    const CString sub = key + "\\" + kqv::StoredName(itemName);
    if (!RegExistKey(sub)) continue;
    if (timers) {
      CDarvoTimers timer;
      // The name is compared again after the lookup, so that the settings are not written to an
      // item of another name.
      if (!timer.Attach(owner, recording->GetTimersByName(itemName)) || timer.GetName() != itemName) continue;
      timer.SetDescription(GetRegStringValue(sub, "Description"));
      timer.SetTimeInterval(GetRegDoubleValue(sub, "TimerInterval"));
      timer.SetActivationTime(GetRegDoubleValue(sub, "ActivationTime"));
      timer.SetActivationNumber(GetRegLongValue(sub, "ActivationNumber"));
      timer.SetTriggerIn(GetRegStringValue(sub, "TriggerIn"));
      timer.SetTriggerOut(GetRegStringValue(sub, "TriggerOut"));
    } else {
      CDarvoMarkers marker;
      if (!marker.Attach(owner, recording->GetMarkersByName(itemName)) || marker.GetName() != itemName) continue;
      marker.SetDescription(GetRegStringValue(sub, "Description"));
      marker.SetTriggerIn(GetRegStringValue(sub, "TriggerIn"));
      marker.SetTriggerOut(GetRegStringValue(sub, "TriggerOut"));
    }
  }
  return TRUE;
}

BOOL CTools::SaveMarkerSetting(CDarvoRecording* recording, LPCSTR name) { return SaveMarkersOrTimers(recording, name, false); }
BOOL CTools::LoadMarkerSetting(CDarvoRecording* recording, LPCSTR name) { return LoadMarkersOrTimers(recording, name, false); }
BOOL CTools::SaveTimerSetting(CDarvoRecording* recording, LPCSTR name) { return SaveMarkersOrTimers(recording, name, true); }
BOOL CTools::LoadTimerSetting(CDarvoRecording* recording, LPCSTR name) { return LoadMarkersOrTimers(recording, name, true); }
BOOL CTools::DeleteMarkerSetting(LPCSTR name) { return DeleteSetting(GetMarkerKey(), name); }
BOOL CTools::DeleteTimerSetting(LPCSTR name) { return DeleteSetting(GetTimerKey(), name); }
// Gives the number of saved settings; GetSavedMarkerSettingName takes an index from 0 to one less
// than this. The timer pair below works the same way.
LONG CTools::GetSavedMarkerSettingNumber() { return RegCountSubKeys(GetMarkerKey()); }
CString CTools::GetSavedMarkerSettingName(LONG index) { return RegSubkeyName(GetMarkerKey(), index); }
LONG CTools::GetSavedTimerSettingNumber() { return RegCountSubKeys(GetTimerKey()); }
CString CTools::GetSavedTimerSettingName(LONG index) { return RegSubkeyName(GetTimerKey(), index); }
