// The camera and video-switch members of the hardware access layer.
#include "platform/win/MessageBox.h"
#include "scan/hardware/HardwareAccess.h"

namespace {
// Each trace level is a single bit. DspAccess.cpp defines the shared levels again with the same
// values for the same tracer_, so a value changed here must be changed there too.
constexpr int kBinding = 1, kControl = 2, kQuery = 4, kStatus = 8, kTraffic = 32;
}  // namespace

// Refused while a grab runs. That refusal returns FALSE without calling Failed, whereas a device
// error passes through DspResult, which does call it.
BOOL CHardwareAccess::CameraSetResolution(long index) {
  tracer_.TraceLine(kControl, "CameraSetResolution -> %ld", index);
  if (!CheckCamera()) return FALSE;
  if (CameraIsGrabbing()) {
    tracer_.TraceLine(kBinding, "!!! Resolution changed during grab !!!");
    return FALSE;
  }
  return DspResult(camera_->SetResolution(index), kControl);
}

BOOL CHardwareAccess::CameraSetRGB(BOOL on) {
  tracer_.TraceLine(kControl, "CameraSetRGB -> %ld s", long(on));
  if (!CheckCamera()) return FALSE;
  if (CameraIsGrabbing()) {
    tracer_.TraceLine(kBinding, "!!! Color mode changed during grab !!!");
    return FALSE;
  }
  // VARIANT_TRUE is -1 while a BOOL TRUE is 1, so the flag is mapped instead of cast.
  return DspResult(camera_->put_ColorMode(on ? VARIANT_TRUE : VARIANT_FALSE), kControl);
}

BOOL CHardwareAccess::CameraSetExposureTime(double seconds) {
  tracer_.TraceLine(kControl, "CameraSetExposureTime -> %.3lf s", seconds);
  if (!CheckCamera()) return FALSE;
  return DspResult(camera_->SetExposureTime(seconds), kControl);
}

BOOL CHardwareAccess::CameraSetRegion(long left, long top, long right, long bottom) {
  tracer_.TraceLine(kControl, "CameraSetRegion (%ld,%ld,%ld,%ld)", left, top, right, bottom);
  if (!CheckCamera()) return FALSE;
  // The device call takes both horizontal edges first, then both vertical ones. All four are long,
  // so passing them in this method's own order would compile and swap top with right.
  return DspResult(camera_->SetFrame(left, right, top, bottom), kControl);
}

// A result of 0.0 can also mean that the camera check or the query failed, so callers can't treat
// it as a valid clock reading by itself.
double CHardwareAccess::CameraGetCurrentTime() {
  tracer_.TraceLine(kStatus, "CameraGetCurrentTime");
  if (!CheckCamera()) return 0.0;
  double seconds = 0.0;
  if (!DspResult(camera_->CameraTime(&seconds), kStatus)) return 0.0;
  tracer_.TraceAppend(kStatus, " <- %.3lfs", seconds);
  return seconds;
}

BOOL CHardwareAccess::CameraStartGrab(long frames) {
  tracer_.TraceLine(kControl, "CameraStartGrab %ld Frames", frames);
  if (!CheckCamera()) return FALSE;
  return DspResult(camera_->StartGrab(frames), kControl);
}

BOOL CHardwareAccess::CameraStopGrab() {
  tracer_.TraceLine(kControl, "CameraStopGrab");
  if (!CheckCamera()) return FALSE;
  return DspResult(camera_->StopGrab(), kControl);
}

// The device answers in micrometres and the caller gets metres: 6.45 becomes 6.45e-6. *metres is
// written only on success and keeps its old value otherwise.
BOOL CHardwareAccess::CameraGetPixelSize(double* metres) {
  tracer_.TraceLine(kQuery, "CameraGetPixelSize");
  if (!metres || !CheckCamera()) return FALSE;
  double micrometres = 0.0;
  if (!DspResult(camera_->GetPixelSize(&micrometres), kQuery)) return FALSE;
  tracer_.TraceAppend(kQuery, " <- %.2lf µm", micrometres);
  *metres = micrometres * 1e-6;
  return TRUE;
}

// Returns 1 during a grab. 0 means idle, but also a failed camera check or query;
// CameraSetResolution and CameraSetRGB go ahead on any 0.
long CHardwareAccess::CameraIsGrabbing() {
  tracer_.TraceLine(kStatus, "CameraIsGrabbing");
  if (!CheckCamera()) return 0;
  BOOL grabbing = FALSE;
  if (!DspResult(camera_->IsGrabbing(&grabbing), kStatus)) return 0;
  const long result = grabbing ? 1 : 0;
  tracer_.TraceAppend(kStatus, " <- %ld ", result);
  return result;
}

// A FALSE return has two meanings, told apart by *error: nothing has arrived yet (E_PENDING,
// *error FALSE) or the wait failed (*error TRUE). A failed camera check also leaves *error FALSE.
BOOL CHardwareAccess::CameraWaitForNextGrabBuffer(double timeout, long* validBytes, void** buffer, long* timestamps,
                                                  long* handle, BOOL* error) {
  if (error) *error = FALSE;
  if (tracer_.IsEnabled(kTraffic))
    tracer_.TraceLine(kTraffic, "CameraWaitForNextGrabBuffer -> Timeout %lfs ", timeout);
  if (!CheckCamera()) return FALSE;
  const HRESULT hr = cameraGrabBuffers_->WaitForNextGrabBuffer(timeout, validBytes, buffer, timestamps, handle);
  // The test is against S_OK, not SUCCEEDED: another success code such as S_FALSE sets *error
  // although the method still returns TRUE.
  if (error) *error = hr != S_OK && hr != E_PENDING;
  if (hr == E_PENDING) {
    tracer_.TraceLine(kTraffic, "CameraWaitForNextGrabBuffer -> Pending");
    return FALSE;
  }
  if (FAILED(hr)) {
    Failed(kTraffic);
    return FALSE;
  }
  if (tracer_.IsEnabled(kTraffic))
    tracer_.TraceLine(kTraffic, "CameraWaitForNextGrabBuffer -> Received %ld bytes", validBytes ? *validBytes : 0L);
  return TRUE;
}

// Takes the handle that CameraWaitForNextGrabBuffer filled in, not the buffer pointer.
BOOL CHardwareAccess::CameraReleaseGrabBuffer(long handle) {
  tracer_.TraceLine(kTraffic, "CameraReleaseGrabBuffer");
  if (!CheckCamera()) return FALSE;
  return DspResult(cameraGrabBuffers_->ReleaseGrabBuffer(handle), kTraffic);
}

BOOL CHardwareAccess::CameraGetNumberTimestamps(long* count) {
  tracer_.TraceLine(kTraffic, "CameraGetNumberTimestamps");
  if (!CheckCamera()) return FALSE;
  if (!DspResult(cameraGrabBuffers_->GetNumberTimestamps(count), kTraffic)) return FALSE;
  tracer_.TraceAppend(kTraffic, " Received -> %ld timestamps", count ? *count : 0L);
  return TRUE;
}

// stamps must have room for count values, since the array carries no length of its own.
BOOL CHardwareAccess::CameraRemoveTimestamps(double* stamps, long count) {
  tracer_.TraceLine(kTraffic, "CameraRemoveTimestamps %ld timestamps", count);
  if (!CheckCamera()) return FALSE;
  if (!DspResult(cameraGrabBuffers_->RemoveTimestamps(stamps, count), kTraffic)) return FALSE;
  tracer_.TraceAppend(kTraffic, " succeeded");
  return TRUE;
}

BOOL CHardwareAccess::CameraCleanupTimestampBuffer() {
  tracer_.TraceLine(kTraffic, "CameraCleanupTimestampBuffer");
  if (!CheckCamera()) return FALSE;
  return DspResult(cameraGrabBuffers_->CleanupTimestampBuffer(), kTraffic);
}

BOOL CHardwareAccess::ZovVideoSwitchSetVideoChannel(long track, long input, long output, BOOL on) {
  tracer_.TraceLine(kControl, "ZovVideoSwitchSetVideoChannel Track%ld -> V: %ld S: %ld On: %ld", track, input, output,
                    on ? 1L : 0L);
  if (!CheckVideoSwitch()) return FALSE;
  // The arguments count from zero. The highest accepted input, 35, goes to the device as 36 and
  // the highest output, 8, as 9, while track is passed on unchanged.
  if (input > 35 || output > 8 || track > 7) {
    // The message box is modal, so the calling thread stands still here until someone closes it.
    MessageBoxA(nullptr, "VideoSwitch Bug", nullptr, MB_OK);
    Failed(kControl);
    return FALSE;
  }
  return DspResult(videoSwitch_->SetVideoChannel(track, input + 1, output + 1, on ? VARIANT_TRUE : VARIANT_FALSE),
                   kControl);
}

// Writes the switch register as a call of its own; ZovVideoSwitchSetVideoChannel doesn't make this
// call itself.
BOOL CHardwareAccess::ZovVideoSwitchFlush() {
  tracer_.TraceLine(kControl, "ZovVideoSwitchFlush");
  if (!CheckVideoSwitch()) return FALSE;
  return DspResult(videoSwitch_->WriteSwitchRegister(), kControl);
}
