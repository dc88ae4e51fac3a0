// The scan group's run commands: stop-and-wait, the checks before a start,
// the scans and the end of a find.
#include <cmath>
#include <vector>

#include "interfaces/automation/IKetraZfin.h"
#include "uiroot/framework/HeldInterface.h"
#include "uiroot/framework/LateCall.h"
#include "uiroot/groups/scan/ScanCommandGroup.h"
#include "uiroot/groups/scan/ScanMessages.h"

namespace frontis {

namespace {

// A started scan's document is let go at once: success is that there was one.
// The document is taken by reference so that it is read after the call that
// fills it, whatever order the arguments are evaluated in.
bool Started(HRESULT hr, IDarvoRecordingDoc*& document) {
  // The answer is formed before the release. A document handed out together with a failed result
  // is released as well, so no path keeps a reference.
  const bool started = SUCCEEDED(hr) && document;
  if (document) document->Release();
  return started;
}

// The backup of the recording's settings; null when it cannot be made or copied.
IDarvoRecording* MakeBackup(IKqv* kqv, IDarvoRecording* recording) {
  // The caller owns the returned reference; the scans below put it into a CComPtr with Attach,
  // which adds no second one. A null kqv or recording gives null, so a scan that got a backup has
  // also had both checked.
  if (!kqv || !recording) return nullptr;
  IDispatch* object = nullptr;
  if (FAILED(kqv->CreateBackupRecording(&object)) || !object) return nullptr;
  IDarvoRecording* backup = nullptr;
  object->QueryInterface(IID_IDarvoRecording, reinterpret_cast<void**>(&backup));
  object->Release();
  VARIANT_BOOL copied = VARIANT_FALSE;
  // Copy is called on the target and takes the source, so here the recording flows into the
  // backup. The call has to succeed and the flag has to be set; with either missing the
  // half-filled backup is given up.
  if (backup && (FAILED(backup->Copy(recording, &copied)) || !copied)) ReleaseHeld(backup);
  return backup;
}

// The opposite direction to MakeBackup: the backup flows into the recording. A null on either side
// is a plain false, so callers can use it on their failure paths without checks.
bool CopyBack(IDarvoRecording* recording, IDarvoRecording* backup) {
  VARIANT_BOOL copied = VARIANT_FALSE;
  return recording && backup && SUCCEEDED(recording->Copy(backup, &copied)) && copied;
}

// The run-in-progress flag for a scope.
class InProgress {
 public:
  // The destructor sets false whatever the flag was before, so two scopes on the same flag must
  // not be nested: the inner one would clear it for the outer. IsVisibleScan hides command 3 while
  // the flag is set.
  explicit InProgress(bool& flag) : flag_(flag) { flag_ = true; }
  ~InProgress() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

// Carries out one command by its id and answers whether it worked. Commands that start scans by
// way of RunCommand get its question, stop and time series handling; the others act on the
// recording or the controller directly.
BOOL CScanCommandGroup::ExecuteScan(LONG id) {
  switch (id) {
    case 0: {
      IDarvoRecordingDoc* document = nullptr;
      return Kqv() && Started(Kqv()->NewScanWindow(&document), document);
    }
    case 1: return StopAndWait();
    case 4: return Scan() && SUCCEEDED(Scan()->FinishScan());
    case 7: case 8: case 9: return FALSE;
    case 19: case 20: case 21:
      // Ids 19, 20 and 21 become pages 0, 1 and 2; IsCheckedScan does the same subtraction. All
      // three are announced because the page left behind loses its check as the new one gains it.
      page_ = id - 19;
      Announce({19, 20, 21});
      return TRUE;
    case 22: case 23: case 24: case 25: return SetScanModeCommand(id);
    case 26: case 27:
      // Command 26 writes direction 1 and 27 writes 0, the same pairing that IsCheckedScan reads.
      // Commands 28, 29 and 30 are announced too because they are visible only while the direction
      // is 1.
      if (!Rec() || FAILED(Rec()->put_ScanDirection(id == 26 ? 1 : 0))) return FALSE;
      Announce({26, 27, 28, 29, 30, 56});
      return TRUE;
    case 30: {
      ULONG order = 0;
      VARIANT_BOOL started = VARIANT_FALSE;
      if (!GetStore() || !GetStore()->GetSharedLong(1, order) || !Kqv()) return FALSE;
      return SUCCEEDED(Kqv()->AutoDdsCorrection(static_cast<LONG>(order), &started)) && started;
    }
    case 31: case 32:
      if (!SetBitsPerSample(id == 31 ? 8 : 12)) return FALSE;
      Announce({31, 32});
      return TRUE;
    case 33: case 34: case 35: case 36: case 37: case 38: return FrameSizePreset(id);
    case 45: case 46: case 47: case 48: return OffsetStep(id);
    case 49: {
      // Camera mode keeps its offset in its own pair of values, so centring resets either that
      // pair or sample 0, never both.
      bool ok = false;
      if (CameraMode())
        ok = Rec() && SUCCEEDED(Rec()->put_CameraOffsetX(0)) && SUCCEEDED(Rec()->put_CameraOffsetY(0));
      else
        ok = Rec() && SUCCEEDED(Rec()->put_Sample0X(0)) && SUCCEEDED(Rec()->put_Sample0Y(0));
      if (!ok) return FALSE;
      Announce({43, 44, 41, 42, 60, 61});
      return TRUE;
    }
    case 52: return DefaultField();
    case 62: {
      // Switching ROIs off needs no condition, while switching them on needs a valid ROI first.
      // When that check fails the setting stays as it was and nothing is announced.
      VARIANT_BOOL use = VARIANT_FALSE;
      if (!Rec() || FAILED(Rec()->get_UseROIs(&use))) return FALSE;
      if (use) {
        if (FAILED(Rec()->put_UseROIs(VARIANT_FALSE))) return FALSE;
      } else {
        VARIANT_BOOL valid = VARIANT_FALSE;
        if (!Kqv() || FAILED(Kqv()->IsValidRoi(&valid)) || !valid) return FALSE;
        if (FAILED(Rec()->put_UseROIs(VARIANT_TRUE))) return FALSE;
      }
      Announce({56, 55});
      return TRUE;
    }
    case 63: {
      VARIANT_BOOL opened = VARIANT_FALSE;
      return Kqv() && SUCCEEDED(Kqv()->DefineRoisModlessDialog(&opened));
    }
    case 2: case 3: case 5: case 6: case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17:
    case 18: case 65:
      return RunCommand(id);
    default: return FALSE;
  }
}

// Asks the external object whether a scan may go ahead. Only an answer that arrives can turn the
// default around, so a missing object or a failed call means yes.
bool CScanCommandGroup::MayScanOverCurrentImage() {
  CComPtr<IDispatch> darvo;
  if (!Kqv() || FAILED(Kqv()->ExternalDarvoObject(&darvo)) || !darvo) return true;
  VARIANT answer;
  VariantInit(&answer);
  // A data server without the question scans as it always did.
  bool go = true;
  if (SUCCEEDED(LateCall(darvo, u"SaveModifiedBeforeScan", DISPATCH_METHOD, {}, &answer))) ResultBool(answer, go);
  VariantClear(&answer);
  return go;
}

// The same kind of question as MayScanOverCurrentImage, but silence means no: without an answer a
// line scan starts directly, with no overview before it.
bool CScanCommandGroup::LineScanNeedsOverview() {
  CComPtr<IDispatch> darvo;
  if (!Kqv() || FAILED(Kqv()->ExternalDarvoObject(&darvo)) || !darvo) return false;
  VARIANT answer;
  VariantInit(&answer);
  bool needs = false;
  if (SUCCEEDED(LateCall(darvo, u"LineScanNeedsOverview", DISPATCH_METHOD, {}, &answer))) ResultBool(answer, needs);
  VariantClear(&answer);
  return needs;
}

// The common frame for the scan starts: question, stop, time series flag, then the scan itself. It
// checks Rec() before the switch, and the scans rely on that where they use Rec() unchecked. A
// start cancelled at the question returns true, since the command was handled and nothing failed.
bool CScanCommandGroup::RunCommand(LONG id) {
  // Asked before the stop: a live scan's window has no question, and a
  // cancelled start leaves whatever runs running.
  if (!MayScanOverCurrentImage()) return true;
  if (!StopAndWait()) return false;
  const bool timeSeries = id == 16 || id == 17 || id == 18;
  // Written for each start, not just for the time series, so that a flag left over from elsewhere
  // cannot turn a single scan into a series.
  if (!Rec() || FAILED(Rec()->put_TimeSeries(timeSeries ? VARIANT_TRUE : VARIANT_FALSE))) return false;
  bool ok = false;
  switch (id) {
    case 2: case 6: ok = SingleOrContinuous(false); break;
    case 3: ok = SingleOrContinuous(true); break;
    case 5: ok = FastXYScan(); break;
    case 10: ok = Find(); break;
    case 11: case 12: case 13: case 14: case 65: ok = TemporarySettingsScan(id); break;
    case 15: ok = RangeSelectionScan(); break;
    case 16: ok = TimeSeriesScan(false); break;
    case 17: ok = TimeSeriesScan(true); break;
    case 18: ok = MeanOfRoisScan(); break;
    default: break;
  }
  // Reset after a failed start as well, so the flag is on only while the start is under way.
  if (timeSeries) Rec()->put_TimeSeries(VARIANT_FALSE);  // its answer is not looked at
  return ok;
}

// Puts back the settings from before a line selection overview. The backup is dropped even when
// the copy fails, so it is applied at most once; without one the call does nothing.
void CScanCommandGroup::RestoreSelectionBackup() {
  if (!selectionBackup_) return;
  CopyBack(Rec(), selectionBackup_);
  selectionBackup_.Release();
}

// Brings the group to rest before a new start: the scan has ended, and what a line selection or
// fast scan left to be put back is put back. A wait that fails returns early and leaves runState_
// alone, so a later call can still restore the fast scan's settings.
bool CScanCommandGroup::StopAndWait() {
  // Cleared before the wait, so that no line scan is still pending when the stopped overview ends.
  lineScanPending_ = false;
  if (!WaitForScanEnd(true, kStopWaitSeconds)) return false;
  RestoreSelectionBackup();
  if (runState_ == kFastScanActive) {
    if (!WaitForScanEnd(false, kStopWaitSeconds)) return false;
    if (settings_) settings_->Restore();
    runState_ = kIdle;
  }
  FastScanEndCheck();
  return true;
}

// Does the fast scan's clean-up without waiting. While the scan runs, or when its state cannot be
// read, everything stays as it is and the next call tries again. After a restore the state is
// idle, so repeated calls are harmless.
void CScanCommandGroup::FastScanEndCheck() {
  if (runState_ != kFastScanActive) return;
  bool scanning = true;
  if (!IsScanningNow(scanning) || scanning) return;
  if (settings_) settings_->Restore();
  runState_ = kIdle;
}

// Makes sure the stand's light path suits the tracks about to be scanned. True means the scan may
// start, either because the position is right or because it needs no change.
bool CScanCommandGroup::StandPositionCheck() {
  if (!Rec()) return false;
  LONG count = 0;
  if (FAILED(Rec()->TrackCount(&count))) return false;
  bool camera = false, scanning = false;
  for (LONG i = 0; i < count; ++i) {
    SHORT found = 0;
    CComPtr<IDarvoTrack> track;
    if (FAILED(Rec()->TrackObjectByIndex(i, &found, &track)) || !found || !track) continue;
    // Lambda detection settles the track as a scanning one and ends the loop, before IsAcquired is
    // even asked.
    if (HasLambdaDetection(track)) {
      scanning = true;
      break;
    }
    if (!IsAcquired(track)) continue;
    (IsCameraTrack(track) ? camera : scanning) = true;
  }
  // Equal flags mean either no track that counts or both kinds at once. Neither case names one
  // single position, so the stand is left alone.
  if (camera == scanning) return true;
  const LONG required = camera ? 4 : 1;  // the TV or the scanning position of the system switch
  if (!Info()) return false;
  LONG state = 0, kind = 0;
  SHORT ok = 0;
  if (FAILED(Info()->GetSystemState(&state, &kind, &ok))) return false;
  if (state == required) return true;
  // Only kind 2 is moved by a call. If that call succeeds but reports no move, control falls
  // through to the dialog as for the other kinds.
  if (kind == 2) {
    SHORT moved = 0;
    if (FAILED(Info()->SetSystemState(required, &moved))) return false;  // reported by the call
    if (moved) return true;
  }
  // A slider the stand does not move is the user's: the dialog says where it
  // has to go, so a refused scan never goes untold.
  return SliderDialog(required);
}

// Two answers: the return value says whether the check could be made, passed whether the stack
// fits the objective. A stack that is too deep gives true with passed false, after the message, so
// callers must look at both.
bool CScanCommandGroup::StackRangeCheck(bool& passed) {
  passed = false;
  CComBSTR objective;
  if (!Rec() || !MicroscopeMaintain() || FAILED(Rec()->get_Objective(&objective))) return false;
  CComBSTR id, producer;
  double magnification = 0, aperture = 0, refraction = 0, distance = 0;
  ObjectiveUVFitness uv{};
  ObjectiveScanFitness scanFitness{};
  VARIANT_BOOL custom = VARIANT_FALSE;
  if (FAILED(MicroscopeMaintain()->GetObjectiveSettings(objective, &id, &producer, &magnification, &aperture,
                                                         &refraction, &distance, &uv, &scanFitness, &custom)))
    return false;
  double depth = 0;
  if (FAILED(Rec()->StackDepth(&depth))) return false;
  // The factor 1000 brings the distance to the unit of the stack depth. A distance of 0.5 allows a
  // depth up to and including 500; 501 is refused and the message names 500.
  if (depth <= distance * 1000) {
    passed = true;
    return true;
  }
  ShowMessage(IDS_SCAN_RANGE_OBJECTIVE, distance * 1000, yrel::com::BstrToUtf8(objective).c_str());
  return true;
}

bool CScanCommandGroup::SingleOrContinuous(bool continuous) {
  // The geometry saved by command 12 is put back while the zfin step mode is on. This has to come
  // before Invalidate below, which forgets it so that later scans do not apply it again.
  if (SpecialScanMode() == kZfinStep) geometry_.Restore(Rec());
  CComBSTR mode;
  if (FAILED(Rec()->get_ScanMode(&mode))) return false;
  geometry_.Invalidate();
  LONG frames = 0;
  if (FAILED(Rec()->get_FramesPerStack(&frames))) return false;
  if (frames > 1) {
    bool passed = false;
    if (!StackRangeCheck(passed) || !passed) return true;  // no scan; a failed read shows nothing either
  }
  // A single line scan into a window without a plane image scans one first,
  // as "Scan a Line" does: the line is then shown where it lies.
  if (!continuous && ModeIs({kLine}) && LineScanNeedsOverview()) return TemporarySettingsScan(11);
  if (!StandPositionCheck() || !Kqv()) return false;
  IDarvoRecordingDoc* document = nullptr;
  const HRESULT hr = continuous ? Kqv()->StartContinuousScan(&document) : Kqv()->StartScan(&document);
  return Started(hr, document);
}

// Scans once with settings that differ from the recording's own, then gives the recording its
// settings back. Ids 11 and 12 select a line, 13 and 14 scan a frame once or continuously, 65
// picks a point, and the internal id -1 scans the line itself.
bool CScanCommandGroup::TemporarySettingsScan(LONG id) {
  InProgress progress(runInProgress_);
  CComPtr<IDarvoRecording> backup;
  backup.Attach(MakeBackup(Kqv(), Rec()));
  if (!backup) return false;
  bool ok = true;
  // Saved before any setting is changed, for the restore in SingleOrContinuous.
  if (id == 12) ok = geometry_.Save(Rec());
  if (ok && id != 65) {
    const int mode = id == 11 || id == 12 ? kLineSelect : id == -1 ? kLine : kFrame;
    ok = WriteSpecialScanMode(kNoSpecial) && WriteScanMode(mode) && SUCCEEDED(Rec()->put_FramesPerStack(1));
    if (ok && (id == 13 || id == 14)) {
      LONG lines = 0, samples = 0;
      ok = SUCCEEDED(Rec()->get_LinesPerFrame(&lines));
      // A recording set up for one line would give a frame one line high, so the line count is
      // taken from the samples: 512 samples and 1 line become 512 by 512. Other line counts are
      // kept.
      if (ok && lines == 1)
        ok = SUCCEEDED(Rec()->get_SamplesPerLine(&samples)) && SUCCEEDED(Rec()->put_LinesPerFrame(samples));
    }
  } else if (ok) {
    ok = WriteScanMode(kPoint);
  }
  ok = ok && StandPositionCheck();
  if (ok) {
    IDarvoRecordingDoc* document = nullptr;
    HRESULT hr = E_FAIL;
    if (id == 65)
      hr = Kqv()->ScanFrameAndSelectPoint(&document);
    else if (id == 14)
      hr = Kqv()->StartContinuousScan(&document);
    else
      hr = Kqv()->StartScan(&document);
    ok = Started(hr, document);
  }
  if (!ok) {
    CopyBack(Rec(), backup);
    AnnounceBackupFailure();
    return false;
  }
  // The scan has already been started with the temporary values, so the recording can return to
  // its own at once.
  CopyBack(Rec(), backup);
  if (id == 11 || id == 12) {
    lineScanPending_ = true;
    // The controller's overview counts come back into the recording at the
    // overview's end: the line scan after it takes the settings of before.
    selectionBackup_ = backup;
  }
  return true;
}

// Unlike the temporary scans, the line size, speed and sampling number stay changed until the scan
// has ended. StopAndWait or FastScanEndCheck then restores them through settings_, guided by
// kFastScanActive.
bool CScanCommandGroup::FastXYScan() {
  InProgress progress(runInProgress_);
  CComPtr<IDarvoRecording> backup;
  backup.Attach(MakeBackup(Kqv(), Rec()));
  if (!backup) return false;
  auto fail = [&] {
    CopyBack(Rec(), backup);
    AnnounceBackupFailure();
    return false;
  };
  CComPtr<IDarvoTrack> track;
  track.Attach(FirstScanningTrack());
  LONG frames = 0;
  CComBSTR special, mode;
  // Without a scanning track the fast scan runs with the settings as they are. Nothing is saved,
  // and runState_ is not set to kFastScanActive, so nothing is restored later.
  if (track) {
    // Has to precede the first write below, or the fast scan's own values would be saved as the
    // ones to return to.
    if (!settings_ || !settings_->SaveSaved()) return fail();
    if (FAILED(Rec()->get_FramesPerStack(&frames)) || FAILED(Rec()->get_SpecialScanMode(&special)) ||
        FAILED(Rec()->get_ScanMode(&mode)))
      return fail();
    double time = 0;
    if (FAILED(Rec()->put_SamplesPerLine(512)) || FAILED(Rec()->put_LinesPerFrame(512)) ||
        !WriteSpecialScanMode(kNoSpecial) || !WriteScanMode(kFrame) || FAILED(Rec()->put_FramesPerStack(1)) ||
        !Scan() || FAILED(Scan()->CalculateSampleObservationTime(13, 0, &time)) ||
        FAILED(track->put_SampleObservationTime(time)) || FAILED(track->put_SamplingNumber(1)))
      return fail();
  }
  if (!StandPositionCheck()) return fail();
  IDarvoRecordingDoc* document = nullptr;
  if (!Started(Kqv()->StartFastScan(&document), document)) return fail();
  if (track) {
    runState_ = kFastScanActive;
    if (frames >= 1) {
      Rec()->put_FramesPerStack(frames);
      Rec()->put_SpecialScanMode(special);
      Rec()->put_ScanMode(mode);
    }
    // Taken after frames and modes are back, so the applied copy holds what the recording really
    // contains now. Restore compares against it to tell a later change by the user from a value
    // left by this scan.
    settings_->SaveApplied();
  }
  return true;
}

bool CScanCommandGroup::Find() {
  ULONG order = 0;
  if (!GetStore() || !GetStore()->GetSharedLong(1, order)) return false;
  findOrder_ = static_cast<LONG>(order);
  CComPtr<IDarvoTrack> track;
  track.Attach(TrackByOrder(findOrder_));
  if (!track) return false;
  VARIANT_BOOL bleach = VARIANT_FALSE, ratio = VARIANT_FALSE;
  if (FAILED(track->get_IsBleachTrack(&bleach)) || FAILED(track->get_IsRatioTrack(&ratio))) return false;
  // Bleach and ratio tracks are refused with a message that names the track.
  if (bleach || ratio) {
    CComBSTR name;
    track->get_Name(&name);
    ShowMessage(IDS_SCAN_NO_AUTOBC, yrel::com::BstrToUtf8(name).c_str());
    return false;
  }
  if (!StandPositionCheck() || !Kqv()) return false;
  IDarvoRecordingDoc* document = nullptr;
  const HRESULT hr = Kqv()->StartAutoBC(findOrder_, &document);
  // Success rests on the result alone here, not on a document as in Started; a document that does
  // come is just released.
  if (document) document->Release();
  if (FAILED(hr)) return false;
  runState_ = kFindPending;
  return true;
}

// Finishes what Find began, then scans once so that its result can be seen. A wait that fails
// leaves the find pending for another call.
void CScanCommandGroup::EndOfFind() {
  if (runState_ != kFindPending) return;
  if (!WaitForScanEnd(false, kStopWaitSeconds)) return;
  // Set before the scans below, so that a second call returns at its first line.
  runState_ = kIdle;
  CComVariant fast;
  bool fastSwitch = false;
  if (SUCCEEDED(LateCall(Tools(), u"FastTrackSwitch", DISPATCH_PROPERTYGET, {}, &fast)) &&
      ResultBool(fast, fastSwitch) && fastSwitch) {
    CComPtr<IDarvoTrack> track;
    track.Attach(TrackByOrder(findOrder_));
    LONG count = 0;
    if (track && SUCCEEDED(track->DetectionChannelCount(&count)))
      for (LONG i = 0; i < count; ++i) {
        SHORT found = 0;
        CComPtr<IDarvoDetectionChannel> channel;
        VARIANT_BOOL acquire = VARIANT_FALSE;
        double gain = 0;
        // The gain written is the one just read, so no value changes. The loop is skipped when
        // FastTrackSwitch is off or gives no answer.
        if (SUCCEEDED(track->DetectionChannelObjectByIndex(i, &found, &channel)) && found && channel &&
            SUCCEEDED(channel->get_Acquire(&acquire)) && acquire && SUCCEEDED(channel->get_DetectorGain(&gain)))
          channel->put_DetectorGain(gain);
      }
  }
  // Point, line and z scan modes end with a line scan, frame and stack modes with a single frame.
  // In a different mode no scan follows.
  const int mode = ScanMode();
  if (mode == kPoint || mode == kLine || mode == kZScan) {
    TemporarySettingsScan(-1);
  } else if (mode == kFrame || mode == kStack) {
    if (StopAndWait() && Rec() && SUCCEEDED(Rec()->put_TimeSeries(VARIANT_FALSE))) TemporarySettingsScan(13);
  }
}

// Scans a vertical frame in which the range of the stack is chosen. The recording is switched to z
// scan and its camera tracks are turned off for the start only; each failure after the backup goes
// through fail, which undoes both.
bool CScanCommandGroup::RangeSelectionScan() {
  InProgress progress(runInProgress_);
  CComPtr<IDarvoRecording> backup;
  backup.Attach(MakeBackup(Kqv(), Rec()));
  if (!backup) return false;
  std::vector<CComPtr<IDarvoTrack>> switchedOff;
  auto reacquire = [&] {
    for (CComPtr<IDarvoTrack>& track : switchedOff)
      if (FAILED(track->put_Acquire(VARIANT_TRUE))) return false;
    return true;
  };
  auto fail = [&] {
    CopyBack(Rec(), backup);
    AnnounceBackupFailure();
    reacquire();
    return false;
  };
  if (!WriteScanMode(kZScan)) return fail();
  bool passed = false;
  // A refused range leaves the recording as it was and fails (not ZScan and success).
  if (!StackRangeCheck(passed) || !passed) return fail();
  double z = 0, spacing = 0;
  LONG frames = 0;
  if (FAILED(Rec()->get_Sample0Z(&z)) || FAILED(Rec()->get_FramesPerStack(&frames)) ||
      FAILED(Rec()->get_FrameSpacing(&spacing)))
    return fail();
  if (frames > kMaxRangeSlices) {
    ShowMessage(IDS_SCAN_RANGE_SLICES, static_cast<int>(kMaxRangeSlices));
    return fail();
  }
  if (SpecialScanMode() == kZfinStep) {
    IDispatch* object = nullptr;
    CComPtr<IKetraZfin> zfin;
    if (Hardware() && SUCCEEDED(Hardware()->KetraZfin(&object)) && object)
      object->QueryInterface(IID_IKetraZfin, reinterpret_cast<void**>(&zfin.p));
    ReleaseHeld(object);
    LONG count = 0;
    VARIANT_BOOL selected = VARIANT_FALSE;
    CComVariant first(0L);
    double maximum = 0;
    if (!zfin || FAILED(zfin->Count(&count)) || count < 1 || FAILED(zfin->Select(first, &selected)) ||
        FAILED(zfin->IsSelected(&selected)) || !selected || FAILED(zfin->GetMaxScanSize(&maximum)))
      return fail();
    // The stack spans (frames - 1) * spacing, and twice that must fit the maximum. With 11 slices
    // 2 apart the span is 20 and 40 is compared; a maximum of 30 refuses it, and the message gives
    // 15 as the largest span.
    if ((frames - 1) * spacing * 2 > maximum) {
      ShowMessage(IDS_SCAN_RANGE_MICRONS, maximum * 0.5);
      return fail();
    }
  }
  if (!GetStore() || !GetStore()->SetSharedDouble(2, z)) return fail();
  LONG count = 0;
  if (FAILED(Rec()->TrackCount(&count))) return fail();
  // Camera tracks are turned off before StandPositionCheck, which would otherwise count them. Each
  // one is remembered, so that only tracks that were on are turned on again.
  for (LONG i = 0; i < count; ++i) {
    SHORT found = 0;
    CComPtr<IDarvoTrack> track;
    if (FAILED(Rec()->TrackObjectByIndex(i, &found, &track)) || !found || !track) continue;
    if (!IsAcquired(track) || !IsCameraTrack(track)) continue;
    if (FAILED(track->put_Acquire(VARIANT_FALSE))) return fail();
    switchedOff.push_back(track);
  }
  if (!StandPositionCheck()) return fail();
  IDarvoRecordingDoc* document = nullptr;
  if (!Started(Kqv()->ScanVerticalFrameAndSelectRange((frames - 1) * spacing, 0, z, &document), document))
    return fail();
  CopyBack(Rec(), backup);
  reacquire();
  return true;
}

// A normal single scan with the time series flag that RunCommand has set. The bleach choice is
// written both ways, so that an earlier bleach series does not carry over into a plain one.
bool CScanCommandGroup::TimeSeriesScan(bool bleach) {
  if (!Kqv()) return false;
  if (!bleach) {
    VARIANT_BOOL paused = VARIANT_FALSE;
    if (FAILED(Kqv()->GetIsTimeSeriesPause(&paused))) return false;
  }
  SHORT found = 0;
  CComPtr<IDarvoTrack> track;
  if (FAILED(Rec()->TrackObjectBleach(&found, &track)) || !found || !track) return false;
  if (FAILED(track->put_UseBleachParameters(bleach ? VARIANT_TRUE : VARIANT_FALSE))) return false;
  return SingleOrContinuous(false);
}

bool CScanCommandGroup::MeanOfRoisScan() {
  LONG active = 0;
  // Zero active tracks is refused, in line with the enabling rule for command 18.
  if (FAILED(Rec()->GetActiveTrackCount(&active)) || active <= 0) return false;
  if (!StandPositionCheck()) return false;
  SHORT found = 0;
  CComPtr<IDarvoTrack> track;
  if (FAILED(Rec()->TrackObjectBleach(&found, &track)) || !found || !track) return false;
  if (FAILED(track->put_UseBleachParameters(BleachConfigured() ? VARIANT_TRUE : VARIANT_FALSE))) return false;
  IDarvoRecordingDoc* document = nullptr;
  return Kqv() && Started(Kqv()->StartScanMeanOfRois(&document), document);
}

// Second half of a line selection: the overview has ended and the line itself is scanned.
void CScanCommandGroup::LineScanAfterSelection() {
  if (!WaitForScanEnd(true, kStopWaitSeconds)) return;
  // Must come before the scan below, because that scan makes its backup from the recording as it
  // stands; otherwise the overview's values would be kept as the user's.
  RestoreSelectionBackup();
  AnnounceRange(39, 44);
  Announce({50, 51, 60, 61, 54, 55, 56, 16, 17, 18});
  TemporarySettingsScan(-1);
}

}  // namespace frontis
