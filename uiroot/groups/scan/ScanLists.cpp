// The scan group's item lists (average mode, method and number, scan line
// step, camera format) and the camera formats.
#include <algorithm>

#include "uiroot/framework/HeldInterface.h"
#include "uiroot/groups/scan/ScanCommandGroup.h"

namespace frontis {

// The lists are members of the group, so callers must not free the pointer. Ids without a list
// give null, which callers taking arbitrary ids have to test.
CListItemArray* CScanCommandGroup::ListOf(LONG id) {
  switch (id) {
    case 57: return &averageModes_;
    case 58: return &averageMethods_;
    case 59: return &averageNumbers_;
    case 64: return &lineSteps_;
    case 66: return &cameraFormats_;
    default: return nullptr;
  }
}

bool CScanCommandGroup::BuildAverageModes() {
  averageModes_.RemoveAll();
  bool ok = true;
  // With a camera track acquired, averaging by frame is the only choice. Otherwise "Line" is
  // offered in every mode, and "Frame" only where ModeIs finds a frame or stack scan.
  if (AnyAcquiredCameraTrack()) {
    ok = averageModes_.Append("Frame", 2);
  } else {
    ok = averageModes_.Append("Line", 1);
    if (ok && ModeIs({kFrame, kStack})) ok = averageModes_.Append("Frame", 2);
  }
  // Announced even if an Append failed, because the old entries are already gone.
  FireCommandListChanged(57);
  FireCommandChanged(57);
  return ok;
}

bool CScanCommandGroup::BuildAverageMethods() {
  averageMethods_.RemoveAll();
  // The values 1 and 2 are what ApplyListValue writes as the sampling method, so they must stay
  // tied to these texts.
  const bool ok = averageMethods_.Append("Mean", 1) && averageMethods_.Append("Sum", 2);
  FireCommandListChanged(58);
  FireCommandChanged(58);
  return ok;
}

bool CScanCommandGroup::BuildAverageNumbers() {
  averageNumbers_.RemoveAll();
  LONG mode = 0, number = 0;
  const bool read = Track0Long(&IDarvoTrack::get_SamplingMode, mode) &&
                    Track0Long(&IDarvoTrack::get_SamplingNumber, number);
  // Only a frame scan averaging by frame (mode 2) may show a number of its own and the continuous
  // entry. If a read fails, the list keeps just the fixed numbers.
  const bool x = read && ModeIs({kFrame}) && mode == 2;
  bool ok = true;
  // Once one entry fails, ok stays false and the remaining calls append nothing.
  auto add = [&](LONG value) {
    CCommandText text;
    ok = ok && text.Format("%d", static_cast<int>(value)) && averageNumbers_.Append(text, value);
  };
  add(1);
  add(2);
  // A number of the track's own is slotted in by size: 6 gives 1, 2, 4, 6, 8, 16. The strict
  // bounds keep a number that equals a fixed entry from appearing twice.
  if (x && number > 2 && number < 4) add(number);
  add(4);
  if (x && number > 4 && number < 8) add(number);
  add(8);
  if (x && number > 8 && number < 16) add(number);
  add(16);
  if (x && number > 16) add(number);
  // Value 0 marks continuous averaging and is valid in mode 2 only; ApplyListValue replaces it
  // with 1 when another mode is chosen.
  if (x) ok = ok && averageNumbers_.Append("Continous", 0);
  FireCommandListChanged(59);
  FireCommandChanged(59);
  return ok;
}

bool CScanCommandGroup::BuildLineSteps() {
  lineSteps_.RemoveAll();
  bool ok = true;
  // The loop ends at the first failure, leaving the steps added so far.
  for (LONG step = 1; step <= 10 && ok; ++step) {
    CCommandText text;
    ok = text.Format("%d", static_cast<int>(step)) && lineSteps_.Append(text, step);
  }
  FireCommandListChanged(64);
  FireCommandChanged(64);
  return ok;
}

IKetraCameras* CScanCommandGroup::Cameras() {
  // Returns a reference the caller must release, or null without hardware, interface or camera. As
  // a side effect the first camera is selected, so it is the one the mode queries that follow
  // refer to.
  if (!Hardware()) return nullptr;
  IDispatch* object = nullptr;
  IKetraCameras* cameras = nullptr;
  if (SUCCEEDED(Hardware()->KetraCameras(&object)) && object)
    object->QueryInterface(IID_IKetraCameras, reinterpret_cast<void**>(&cameras));
  // QueryInterface took a reference of its own, so the dispatch pointer is no longer needed,
  // whether or not the query succeeded.
  ReleaseHeld(object);
  LONG count = 0;
  VARIANT_BOOL selected = VARIANT_FALSE;
  CComVariant first(0L);
  if (!cameras || FAILED(cameras->Count(&count)) || count < 1 || FAILED(cameras->Select(first, &selected))) {
    ReleaseHeld(cameras);
    return nullptr;
  }
  return cameras;
}

bool CScanCommandGroup::BuildCameraFormats() {
  cameraFormats_.RemoveAll();
  bool ok = true;
  CComPtr<IKetraCameras> cameras;
  cameras.Attach(Cameras());
  LONG modes = 0;
  // Having no camera isn't an error: the list stays empty and the result is true.
  if (cameras && SUCCEEDED(cameras->GetCameraNumberModes(&modes))) {
    for (LONG i = 0; i < modes && ok; ++i) {
      LONG binning = 0, sampling = 0, width = 0, height = 0;
      VARIANT_BOOL rgb = VARIANT_FALSE;
      // A mode that can't be read ends the build rather than being skipped, so the index of every
      // entry remains equal to its mode number. FindCameraFormat relies on that when it returns a
      // mode number as a list index.
      if (FAILED(cameras->GetCameraModeBinning(i, &binning)) || FAILED(cameras->GetCameraModeSuperSampling(i, &sampling)) ||
          FAILED(cameras->GetCameraModeRGB(i, &rgb)) || FAILED(cameras->GetCameraModeFrameWidth(i, &width)) ||
          FAILED(cameras->GetCameraModeFrameHeight(i, &height))) {
        ok = false;
        break;
      }
      const char* colour = rgb ? "RGB" : "";
      CCommandText text;
      // Binning below 2 means unbinned, and then the super sampling picks the last word. A colour
      // mode of 640 by 480 reads "RGB 640x480 standard", or "RGB 640x480 binned 2x2" with binning
      // 2.
      if (binning < 2)
        ok = text.Format("%s %dx%d %s", colour, static_cast<int>(width), static_cast<int>(height),
                         sampling < 1 ? "standard" : "scanned");
      else
        ok = text.Format("%s %dx%d %s %dx%d", colour, static_cast<int>(width), static_cast<int>(height), "binned",
                         static_cast<int>(binning), static_cast<int>(binning));
      ok = ok && cameraFormats_.Append(text, i);
    }
  }
  FireCommandListChanged(66);
  FireCommandChanged(66);
  return ok;
}

bool CScanCommandGroup::CameraAveragingFix() {
  // Keeps the track in line with BuildAverageModes, which offers only "Frame" for cameras. True
  // means that nothing had to change or that the change worked.
  if (!AnyAcquiredCameraTrack()) return true;
  CComPtr<IDarvoTrack> track;
  track.Attach(TrackByOrder(0));
  LONG mode = 0;
  if (!track || FAILED(track->get_SamplingMode(&mode))) return false;
  return mode == 2 || SUCCEEDED(track->put_SamplingMode(2));
}

int CScanCommandGroup::FindCameraFormat() {
  if (!Rec()) return -1;
  LONG binning = 0, sampling = 0, width = 0, height = 0;
  if (FAILED(Rec()->get_CameraBinning(&binning)) || FAILED(Rec()->get_CameraSuperSampling(&sampling)) ||
      FAILED(Rec()->get_CameraFrameWidth(&width)) || FAILED(Rec()->get_CameraFrameHeight(&height)))
    return -1;
  bool mono = false;
  // Channel 23 is the one ApplyCameraFormat switches on for formats without colour, so finding it
  // acquired means that a mono format is in use.
  if (CameraMode()) {
    SHORT found = 0;
    CComPtr<IDarvoDetectionChannel> channel;
    VARIANT_BOOL acquire = VARIANT_FALSE;
    mono = SUCCEEDED(currentTrack_->DetectionChannelObjectByChannel(23, &found, &channel)) && found && channel &&
           SUCCEEDED(channel->get_Acquire(&acquire)) && acquire;
  }
  CComPtr<IKetraCameras> cameras;
  cameras.Attach(Cameras());
  LONG modes = 0;
  if (!cameras || FAILED(cameras->GetCameraNumberModes(&modes))) return -1;
  // Each pass is looser than the one before: first an exact match, then the same binning and
  // sampling with a frame at least as large, then the first mode whose colour fits. A 512 by 512
  // frame cut from a 1000 by 1000 mode is found in the second pass.
  for (int pass = 1; pass <= 3; ++pass) {
    for (LONG i = 0; i < modes; ++i) {
      LONG b = 0, u = 0, w = 0, h = 0;
      VARIANT_BOOL rgb = VARIANT_FALSE;
      if (FAILED(cameras->GetCameraModeBinning(i, &b)) || FAILED(cameras->GetCameraModeSuperSampling(i, &u)) ||
          FAILED(cameras->GetCameraModeRGB(i, &rgb)) || FAILED(cameras->GetCameraModeFrameWidth(i, &w)) ||
          FAILED(cameras->GetCameraModeFrameHeight(i, &h)))
        continue;
      // True for an RGB mode when mono is false, and for a mode without colour when mono is true.
      const bool colourFits = (rgb != VARIANT_FALSE) == !mono;
      bool match = false;
      if (pass == 1) match = b == binning && u == sampling && colourFits && w == width && h == height;
      if (pass == 2) match = b == binning && u == sampling && colourFits && w >= width && h >= height;
      if (pass == 3) match = colourFits;
      // Callers use the result to index cameraFormats_, so a mode beyond the end of the built list
      // counts as not found.
      if (match) return i < cameraFormats_.GetCount() ? static_cast<int>(i) : -1;
    }
  }
  return -1;
}

bool CScanCommandGroup::ApplyCameraFormat(LONG mode) {
  CComPtr<IKetraCameras> cameras;
  cameras.Attach(Cameras());
  LONG modes = 0;
  if (!cameras || FAILED(cameras->GetCameraNumberModes(&modes)) || mode < 0 || mode >= modes || !Rec()) return false;
  LONG b = 0, u = 0, w = 0, h = 0;
  VARIANT_BOOL rgb = VARIANT_FALSE;
  // The whole mode is read before the first write, so a failed read leaves the recording
  // unchanged.
  if (FAILED(cameras->GetCameraModeBinning(mode, &b)) || FAILED(cameras->GetCameraModeSuperSampling(mode, &u)) ||
      FAILED(cameras->GetCameraModeRGB(mode, &rgb)) || FAILED(cameras->GetCameraModeFrameWidth(mode, &w)) ||
      FAILED(cameras->GetCameraModeFrameHeight(mode, &h)))
    return false;
  // The frame takes the full size of the mode, which leaves no room to move, so both offsets go
  // back to 0.
  if (FAILED(Rec()->put_CameraBinning(b)) || FAILED(Rec()->put_CameraSuperSampling(u)) ||
      FAILED(Rec()->put_CameraFrameWidth(w)) || FAILED(Rec()->put_CameraFrameHeight(h)) ||
      FAILED(Rec()->put_CameraOffsetX(0.0)) || FAILED(Rec()->put_CameraOffsetY(0.0)))
    return false;
  LONG count = 0;
  if (FAILED(Rec()->TrackCount(&count))) return false;
  for (LONG order = 0; order < count; ++order) {
    CComPtr<IDarvoTrack> track;
    track.Attach(TrackByOrder(order));
    if (!track || !IsCameraTrack(track)) continue;
    // Used before switching a channel off, so that only channels the track already has are
    // touched. Channels to be switched on are not tested.
    auto exists = [&](LONG channel) {
      SHORT found = 0;
      CComPtr<IDarvoDetectionChannel> object;
      return SUCCEEDED(track->DetectionChannelObjectByChannel(channel, &found, &object)) && found && object;
    };
    VARIANT_BOOL done = VARIANT_FALSE;
    // Channel 23 and channels 24 to 26 exclude each other: a colour format switches 23 off and the
    // other three on, a mono format does the reverse.
    if (rgb) {
      if (exists(23)) track->SwitchDetectionChannelNoColor(23, FALSE, &done);
      track->SwitchDetectionChannel(24, TRUE, 255, 0, &done);
      track->SwitchDetectionChannel(25, TRUE, 65280, 0, &done);
      track->SwitchDetectionChannel(26, TRUE, 16711680, 0, &done);
    } else {
      for (LONG channel : {24, 25, 26})
        if (exists(channel)) track->SwitchDetectionChannelNoColor(channel, FALSE, &done);
      track->SwitchDetectionChannelNoColor(23, TRUE, &done);
    }
  }
  return true;
}

// Reads the stored setting, not its list index. Camera format 66 isn't handled here, since
// GetLongScan finds it by matching.
bool CScanCommandGroup::ListSetting(LONG id, LONG& value) {
  switch (id) {
    case 64: return Rec() && SUCCEEDED(Rec()->get_LineStepNumber(&value));
    case 57: return Track0Long(&IDarvoTrack::get_SamplingMode, value);
    case 58: return Track0Long(&IDarvoTrack::get_SamplingMethod, value);
    case 59: return Track0Long(&IDarvoTrack::get_SamplingNumber, value);
    default: return false;
  }
}

LONG CScanCommandGroup::GetListSizeScan(LONG id) {
  CListItemArray* list = ListOf(id);
  return list ? list->GetCount() : 0;
}

BOOL CScanCommandGroup::GetListStringScan(LONG id, LONG index, CCommandText& text) {
  CListItemArray* list = ListOf(id);
  if (!list || index < 0 || index >= list->GetCount()) return FALSE;
  return text.Assign(list->GetAt(index)->Text) != 0;
}

BOOL CScanCommandGroup::SelectListScan(LONG id, LONG index) {
  CListItemArray* list = ListOf(id);
  if (!list || index < 0 || index >= list->GetCount()) return FALSE;
  // The entry's value is passed on, not its index: index 2 among 1, 2, 4 applies 4.
  return ApplyListValue(id, list->GetAt(index)->Value);
}

bool CScanCommandGroup::ApplyListValue(LONG id, LONG value) {
  CComPtr<IDarvoTrack> track;
  // Only the averaging settings live on the first track. Checking it here lets the cases below use
  // it without testing it again.
  if (id == 57 || id == 58 || id == 59) {
    track.Attach(TrackByOrder(0));
    if (!track) return false;
  }
  switch (id) {
    case 64:
      if (!Rec() || FAILED(Rec()->put_LineStepNumber(value))) return false;
      Announce({56});
      return true;
    case 57: {
      if (FAILED(track->put_SamplingMode(value))) return false;
      // The list of numbers depends on the mode, so it is rebuilt after the new mode is written.
      if (!BuildAverageNumbers()) return false;
      LONG number = 0;
      // The number 0 stands for continuous averaging, which only mode 2 offers; leaving that mode
      // with 0 stored sets the number to 1.
      if (value != 2 && SUCCEEDED(track->get_SamplingNumber(&number)) && number == 0) track->put_SamplingNumber(1);
      FireCommandListChanged(59);
      Announce({59, 55, 56, 16, 17, 18, 3, 4});
      return true;
    }
    case 58:
    case 59:
      if (FAILED(id == 58 ? track->put_SamplingMethod(value) : track->put_SamplingNumber(value))) return false;
      Announce({55, 56, 16, 17, 18, 3, 4});
      return true;
    case 66:
      if (!ApplyCameraFormat(value)) return false;
      // A new format changes the frame size and resets the offsets, so pixel counts, extents and
      // offsets are all announced.
      Announce({41, 42, 43, 44, 39, 40});
      return true;
    default: return false;
  }
}

}  // namespace frontis
