// The scan group's visibility, enabling and check rules.
#include "uiroot/groups/scan/ScanCommandGroup.h"

namespace frontis {

// Decides which commands are shown. Most rules that exclude modes also ask for ScanMode() >= 0;
// without that, a negative mode would pass as not being one of those excluded.
int CScanCommandGroup::IsVisibleScan(LONG id) {
  switch (id) {
    case 0: case 10: case 16: return TRUE;
    case 7: case 8: case 9: return FALSE;
    case 2: return ScanMode() >= 0 && !ModeIs({kPoint, kStack, kZScan});
    case 3: {
      const int mode = ScanMode();
      return mode >= 0 && mode != kStack && Track0SamplingNonZero() && mode != kPoint && !runInProgress_;
    }
    case 4: {
      LONG number = 1;
      // Finishing a scan is offered only for sampling number 0, while commands 3 and 56 need a
      // non-zero one. The start value 1 keeps the command hidden if nothing is read.
      return Track0Long(&IDarvoTrack::get_SamplingNumber, number) && number == 0;
    }
    case 5: return Rec() && !MixOfCameraAndScanning();
    case 6: case 13: case 14: return ModeIs({kStack, kZScan});
    case 11: return ModeIs({kLine});
    case 12: return ModeIs({kStack, kZScan}) && !CameraMode();
    case 15: {
      bool scanningTrack = false;
      LONG count = 0;
      // The loop ends at the first acquired track that is not a camera track. At least one is
      // needed because RangeSelectionScan turns the camera tracks off.
      if (Rec() && SUCCEEDED(Rec()->TrackCount(&count)))
        for (LONG i = 0; i < count && !scanningTrack; ++i) {
          SHORT found = 0;
          CComPtr<IDarvoTrack> track;
          if (SUCCEEDED(Rec()->TrackObjectByIndex(i, &found, &track)) && found && track)
            scanningTrack = IsAcquired(track) && !IsCameraTrack(track);
        }
      ULONG range = 0;
      return scanningTrack && GetStore() && GetStore()->GetSharedLong(3, range) && (range == 0 || range == 2) &&
             ModeIs({kStack, kZScan});
    }
    case 17: {
      // Starts as true, so the command stays hidden unless the answer is a clear no.
      VARIANT_BOOL kaltor = VARIANT_TRUE;
      return Info() && SUCCEEDED(Info()->IsKaltorLaserModule(&kaltor)) && !kaltor;
    }
    case 26: case 27: return ScanMode() >= 0 && !ModeIs({kPoint}) && !CameraMode();
    case 28: case 29: case 30: {
      LONG direction = 0;
      return ScanMode() >= 0 && !ModeIs({kPoint}) && Rec() && SUCCEEDED(Rec()->get_ScanDirection(&direction)) &&
             direction == 1 && !CameraMode();
    }
    case 33: case 34: case 35: case 36: case 37: case 39: case 57: case 58: case 59:
      return ScanMode() >= 0 && !ModeIs({kPoint});
    case 38: return !CameraMode() && ScanMode() >= 0 && !ModeIs({kPoint});
    case 40: return ScanMode() >= 0 && !ModeIs({kLine, kZScan, kPoint});
    case 43: case 44: case 45: case 46: case 47: case 49: case 53: return !noodleOff_;
    case 50: case 51: return ScanMode() >= 0 && !ModeIs({kPoint}) && !noodleOff_ && !CameraMode();
    case 54: return !CameraMode();
    case 56: return Track0SamplingNonZero();
    case 64: return ModeIs({kFrame, kStack}) && !CameraMode();
    case 65: return ModeIs({kPoint});
    case 66: return CameraMode();
    default: return TRUE;
  }
}

// Decides which commands can be used. Ids without a rule are enabled, whereas IsCheckedScan
// answers false for those it does not know.
int CScanCommandGroup::IsEnabledScan(LONG id) {
  switch (id) {
    case 16: return Track0SamplingNonZero();
    case 17: return BleachConfigured();
    case 18: {
      LONG active = 0;
      return ModeIs({kFrame}) && Rec() && SUCCEEDED(Rec()->GetActiveTrackCount(&active)) && active > 0 &&
             Track0SamplingNonZero();
    }
    case 21: return ModeIs({kStack, kZScan});
    case 22: {
      // Only a stored 0 enables the command; the start value 1 does not.
      ULONG mode = 1;
      return GetStore() && GetStore()->GetSharedLong(8, mode) && mode == 0 && !AnyAcquiredCameraTrack() &&
             NotScanning();
    }
    case 23: return !AnyAcquiredCameraTrack() && NotScanning();
    case 24: case 11: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40:
    case 57: case 58: case 64:
      return NotScanning();
    case 25: return ScanMode() >= 0 && !ModeIs({kPoint}) && NotScanning();
    case 26: case 27: {
      // When the scanning state cannot be read, the direction commands are disabled. During a scan
      // they stay usable except in line and z scan mode.
      bool scanning = true;
      if (!IsScanningNow(scanning)) return FALSE;
      return !scanning || (ScanMode() >= 0 && !ModeIs({kLine, kZScan}));
    }
    case 51: {
      double x = 0, y = 0;
      // Both zooms must be at least 1: 1 and 1 enable the command, 1 and 0.9 do not.
      return Rec() && SUCCEEDED(Rec()->get_ZoomX(&x)) && SUCCEEDED(Rec()->get_ZoomY(&y)) && x >= 1 && y >= 1;
    }
    case 52: {
      if (!currentTrack_) return FALSE;
      // A lambda track enables the command even during a scan. For other tracks the detection mode
      // must be readable, and camera detection also has to wait until no scan runs.
      VARIANT_BOOL lambda = VARIANT_FALSE;
      if (SUCCEEDED(currentTrack_->get_IsLambdaTrack(&lambda)) && lambda) return TRUE;
      LONG mode = -1;
      VARIANT_BOOL ok = VARIANT_FALSE;
      if (FAILED(currentTrack_->GetDetectionMode(&mode, &ok)) || !ok) return FALSE;
      return mode != kCameraDetectionMode || NotScanning();
    }
    case 59: {
      bool scanning = true;
      if (!IsScanningNow(scanning)) return FALSE;
      // During a scan this needs sampling mode 1; the start value 0 counts as no when the mode
      // cannot be read.
      LONG mode = 0;
      return !scanning || (Track0Long(&IDarvoTrack::get_SamplingMode, mode) && mode == 1);
    }
    case 62: {
      VARIANT_BOOL valid = VARIANT_FALSE;
      return Kqv() && SUCCEEDED(Kqv()->IsValidRoi(&valid)) && valid && ModeIs({kFrame, kStack}) && NotScanning();
    }
    default: return TRUE;  // 28, 29, 30, 63 and the records without an enabling rule
  }
}

// Checks are worked out from the present settings on each call, not stored per command.
int CScanCommandGroup::IsCheckedScan(LONG id) {
  switch (id) {
    case 19: case 20: case 21: return page_ == id - 19;
    case 22: return ModeIs({kPoint});
    // Combined modes check two commands: kZScan checks 23 and 25, and kStack checks 24 and 25.
    // Command 25 thus shows the z part of either.
    case 23: return ModeIs({kLine, kZScan});
    case 24: return ModeIs({kFrame, kStack});
    case 25: return ModeIs({kStack, kZScan});
    case 26: case 27: {
      LONG direction = -1;
      return Rec() && SUCCEEDED(Rec()->get_ScanDirection(&direction)) && direction == (id == 26 ? 1 : 0);
    }
    case 31: case 32: {
      LONG bits = 0;
      // A depth other than 8 or 12 leaves both commands unchecked.
      return BitsPerSample(bits) && bits == (id == 31 ? 8 : 12);
    }
    case 62: {
      VARIANT_BOOL use = VARIANT_FALSE;
      return Rec() && SUCCEEDED(Rec()->get_UseROIs(&use)) && use;
    }
    default: return FALSE;
  }
}

}  // namespace frontis
