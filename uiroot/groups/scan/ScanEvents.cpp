// The scan group's scan-mode command and its answers to the host's events
// and to the shared values.
#include "uiroot/framework/CommandGroupList.h"
#include "uiroot/groups/scan/ScanCommandGroup.h"

namespace frontis {

namespace {

// The target of a mode command (column) from the present mode (row); -1: none.
constexpr int kNone = -1;
// Switches the scan mode on command and keeps the group in step with the host. A mode command
// looks up its target in a table, WriteTarget writes that mode with the settings it needs, and the
// lists, the page and the announcements follow. Host events, object property changes and shared
// values arrive in three handlers, which refresh the current track and lists where needed and then
// announce the affected ids. The handlers share page_, lineScanPending_ and noodleOff_ with the
// rest of the group.
constexpr int kTargets[6][4] = {
    // Spot, Line, Frame, Stack
    {kNone, CScanCommandGroup::kLine, CScanCommandGroup::kFrame, kNone},                                  // Point
    {CScanCommandGroup::kPoint, kNone, CScanCommandGroup::kFrame, CScanCommandGroup::kZScan},             // Line
    {CScanCommandGroup::kPoint, kNone, kNone, kNone},                                                     // LineSelect
    {CScanCommandGroup::kPoint, CScanCommandGroup::kLine, kNone, CScanCommandGroup::kStack},              // Frame
    {CScanCommandGroup::kPoint, CScanCommandGroup::kZScan, kNone, CScanCommandGroup::kFrame},             // Stack
    {CScanCommandGroup::kPoint, kNone, CScanCommandGroup::kStack, CScanCommandGroup::kLine},              // ZScan
};

// Compares without regard to ASCII case; a null name matches nothing.
bool IsNamed(const char* name, const char* expected) {
  if (!name) return false;
  for (; *name && *expected; ++name, ++expected) {
    char a = *name, b = *expected;
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  // Both strings must end together: "Scan" against "ScanMode" leaves a terminator facing 'M' and
  // gives false.
  return *name == *expected;
}

}  // namespace

// Uses the recording without a null test, so the caller has to check Rec() first. Writing stops at
// the first failure, and what was written before it stays.
bool CScanCommandGroup::WriteTarget(int target) {
  IDarvoRecording* rec = Rec();
  switch (target) {
    case kPoint:
    case kLine: {
      if (!WriteSpecialScanMode(kNoSpecial) || !WriteScanMode(target) || FAILED(rec->put_FramesPerStack(1)) ||
          FAILED(rec->put_UseROIs(VARIANT_FALSE)))
        return false;
      CComPtr<IDarvoTrack> track;
      track.Attach(TrackByOrder(0));
      if (!track) return false;
      LONG value = 0;
      // A point scan needs exactly one sample, so any other number is set to 1. The line scan
      // below replaces just a 0: a number of 4 survives a change to line but not one to point.
      if (target == kPoint)
        return SUCCEEDED(track->get_SamplingNumber(&value)) && (value == 1 || SUCCEEDED(track->put_SamplingNumber(1)));
      if (FAILED(track->get_SamplingMode(&value)) || (value != 1 && FAILED(track->put_SamplingMode(1)))) return false;
      return SUCCEEDED(track->get_SamplingNumber(&value)) && (value != 0 || SUCCEEDED(track->put_SamplingNumber(1)));
    }
    case kFrame: {
      if (!WriteSpecialScanMode(kNoSpecial) || !WriteScanMode(kFrame)) return false;
      LONG lines = 0, samples = 0;
      if (FAILED(rec->get_LinesPerFrame(&lines))) return false;
      // One line per frame is what a line scan leaves behind; the frame is then made square, so
      // 512 samples per line give 512 lines. Any other line count is kept.
      return lines != 1 || (SUCCEEDED(rec->get_SamplesPerLine(&samples)) && SUCCEEDED(rec->put_LinesPerFrame(samples)));
    }
    case kStack:
    case kZScan: {
      const int special = SpecialScanMode();
      // A special mode that suits the target is kept. kOnTheFly suits kZScan but not kStack, where
      // it is replaced by kFocusStep.
      const bool keep = target == kStack ? (special == kFocusStep || special == kZfinStep)
                                         : (special == kFocusStep || special == kOnTheFly || special == kZfinStep);
      if (!keep && !WriteSpecialScanMode(kFocusStep)) return false;
      if (!WriteScanMode(target)) return false;
      LONG frames = 0;
      if (FAILED(rec->get_FramesPerStack(&frames))) return false;
      // A single slice is no stack, so 20 are set and Sample0Z becomes ten spacings, half of the
      // twenty: a spacing of 0.5 gives 5.0. An existing stack keeps its slices and position.
      if (frames == 1) {
        double spacing = 0;
        if (FAILED(rec->put_FramesPerStack(20)) || FAILED(rec->get_FrameSpacing(&spacing)) ||
            FAILED(rec->put_Sample0Z(spacing * 10)))
          return false;
      }
      CComPtr<IDarvoTrack> track;
      track.Attach(TrackByOrder(0));
      LONG number = 0;
      return track && SUCCEEDED(track->get_SamplingNumber(&number)) &&
             (number != 0 || SUCCEEDED(track->put_SamplingNumber(1)));
    }
    default: return true;
  }
}

bool CScanCommandGroup::SetScanModeCommand(LONG id) {
  if (!Rec()) return false;
  CComBSTR special, mode;
  // These reads serve as a check: if either mode is unreadable, the command fails before anything
  // is written.
  if (FAILED(Rec()->get_SpecialScanMode(&special)) || FAILED(Rec()->get_ScanMode(&mode))) return false;
  const int present = ScanMode();
  // The row is the present mode, the column the id minus 22, so ids outside 22 to 25 must not come
  // here. From kFrame, id 25 reads row 3, column 3 and gives kStack; the same command again reads
  // row 4 and gives kFrame, so Stack works as a toggle. An unknown mode writes nothing but still
  // refreshes the lists and announcements.
  const int target = present >= 0 ? kTargets[present][id - 22] : kNone;
  if (target != kNone && !WriteTarget(target)) return false;
  if (!BuildAverageModes() || !BuildAverageNumbers()) return false;
  if (GetStore()) GetStore()->NotifySharedValue(4);
  // The mode is read again because the Stack command both enters and leaves a stack: entering
  // opens page 2, leaving returns from it to page 0.
  if (id == 25) {
    if (ModeIs({kStack, kZScan}))
      page_ = 2;
    else if (page_ == 2)
      page_ = 0;
  } else if (id == 22 && page_ == 2 && ModeIs({kPoint})) {
    page_ = 0;
  }
  AnnounceModeChange();
  return true;
}

void CScanCommandGroup::AnnounceModeChange() {
  Announce({19, 20, 21, 57, 59, 58, 42, 41, 43, 44, 51, 39, 40, 50, 51});
  AnnounceRange(33, 38);
  Announce({64});
  AnnounceRange(22, 30);
  Announce({2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 15, 65, 16, 17, 18, 62});
}

void CScanCommandGroup::OnEvent(LONG eventNumber, const VARIANT& value) {
  switch (eventNumber) {
    case 2:  // the scan stopped
      if (lineScanPending_) {
        // Cleared before the call, so that another stop event arriving during it does not start
        // the line scan a second time.
        lineScanPending_ = false;
        LineScanAfterSelection();
      }
      break;
    case 5:      // another recording is active
    case 1002: {  // its data changed
      // Without a current track nothing is rebuilt or announced.
      if (!FetchCurrentTrack()) break;
      BuildAverageModes();
      BuildAverageNumbers();
      // Page 2 stays open for the stack modes alone; an unreadable mode closes it too.
      if (!ModeIs({kStack, kZScan}) && page_ == 2) page_ = 0;
      Announce({66, 62});
      AnnounceRange(22, 32);
      AnnounceRange(39, 44);
      Announce({50, 51});
      AnnounceRange(33, 38);
      Announce({64});
      AnnounceRange(54, 61);
      Announce({16, 17, 18, 4, 3, 2, 3, 6, 11, 65, 15, 12, 13, 14, 19, 20, 21});
      break;
    }
    case 8: LineScanAfterSelection(); break;
    case 10: {  // the crop area changed
      double zoom = 0;
      // The zoom is written back with a floor of 0.7: 0.5 becomes 0.7, while 2.0 stays.
      if (Rec() && SUCCEEDED(Rec()->get_ZoomX(&zoom))) SetZoom(zoom > 0.7 ? zoom : 0.7);
      AnnounceRange(39, 44);
      Announce({50, 51, 60, 61});
      break;
    }
    case 12: {  // the regions became valid or not
      if (value.vt == VT_I4 && Rec()) {
        if (value.lVal == 0) {
          Rec()->put_UseROIs(VARIANT_FALSE);
        } else {
          VARIANT_BOOL valid = VARIANT_FALSE;
          // A nonzero value is not enough to switch the regions on: the host must confirm them and
          // the mode must be frame or stack. Otherwise the recording's flag stays as it was.
          if (Kqv() && SUCCEEDED(Kqv()->IsValidRoi(&valid)) && valid && ModeIs({kFrame, kStack}))
            Rec()->put_UseROIs(VARIANT_TRUE);
        }
      }
      Announce({62, 57, 58, 59, 54, 55, 56, 18, 54, 55, 56});
      break;
    }
    case 13: Announce({17}); break;
    case 14: Announce({54, 55, 56}); break;
    case 15: {  // noodle mode
      VARIANT flag;
      VariantInit(&flag);
      // True just for a value that converts to a boolean and is false; one that cannot be
      // converted counts as not off.
      noodleOff_ = SUCCEEDED(VariantChangeType(&flag, &value, 0, VT_BOOL)) && flag.boolVal == VARIANT_FALSE;
      Announce({53});
      AnnounceRange(39, 44);
      Announce({50, 51, 60, 61});
      break;
    }
    case 18: Announce({43, 44, 60, 61}); break;
    default: break;
  }
}

void CScanCommandGroup::OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                                                const VARIANT& value) {
  switch (eventNumber) {
    case 2: case 7: case 33: {
      if (IsNamed(objectName, "ScanControl") && propertyNumber == 1200) {
        AnnounceScanStart();
        break;
      }
      if (IsNamed(objectName, "BitsPerSample")) Announce({31, 32});
      if (IsNamed(objectName, "SampleObservationTime")) Announce({54, 55, 56});
      if (IsNamed(objectName, "IsBleachAfterScanNumber")) Announce({17});
      if (IsNamed(objectName, "ScanMode")) Announce({3, 4, 17, 56});
      if (IsNamed(objectName, "ScanUseROIs")) Announce({56, 55});
      if (IsNamed(objectName, "DataAcquire"))
        Announce({57, 58, 59, 26, 27, 28, 29, 50, 51, 54, 55, 56, 64, 5, 22, 23, 12});
      if (IsNamed(objectName, "TrackAcquire") || IsNamed(objectName, "TrackAddNew") ||
          IsNamed(objectName, "TrackRemove")) {
        // If either step fails, the handler returns without announcing anything.
        if (!CameraAveragingFix() || !BuildAverageModes()) return;
        Announce({23, 5, 15, 57, 58, 59, 26, 27, 28, 29, 50, 51, 54, 55, 56, 64, 22, 12});
      }
      if (IsNamed(objectName, "DetectionMode")) {
        if (!CameraAveragingFix() || !BuildAverageModes()) return;
        Announce({57, 58, 59, 66});
        AnnounceRange(39, 44);
        Announce({60, 61, 38, 15});
      }
      if (IsNamed(objectName, "ZovWavelength")) Announce({54, 55, 56});
      break;
    }
    case 8:  // the scan ended
      if (IsNamed(objectName, "Dsp1")) {
        FastScanEndCheck();
        AnnounceScanStart();
      }
      break;
    case 10: {  // the automatic brightness and contrast search ended
      VARIANT number;
      VariantInit(&number);
      // Zero or a value that does not convert to a number leaves the find as it is.
      if (SUCCEEDED(VariantChangeType(&number, &value, 0, VT_I4)) && number.lVal != 0) EndOfFind();
      break;
    }
    case 15: case 16: case 17: Announce({28, 29}); break;
    default: break;
  }
}

void CScanCommandGroup::OnSharedValueChanged(LONG index, const VARIANT&) {
  switch (index) {
    case 1:
      // The value passed in is ignored; FetchCurrentTrack reads the chosen order from the store
      // itself.
      if (!FetchCurrentTrack()) break;
      Announce({66, 57, 58, 59, 26, 27, 28, 29, 50, 51, 54, 64, 5, 22, 23, 12, 41, 42, 43, 44, 39, 40});
      break;
    case 3: Announce({15}); break;
    case 4: Announce({65, 11, 12, 13, 14, 38}); break;
    case 5: {
      bool scanning = true;
      // An unknown state starts no scan and announces nothing. When idle, the scan of id 13 is
      // started; while one is running, id 15 is merely announced.
      if (!IsScanningNow(scanning)) break;
      if (!scanning) TemporarySettingsScan(13);
      Announce({15});
      break;
    }
    case 8: Announce({22}); break;
    default: break;
  }
}

}  // namespace frontis
