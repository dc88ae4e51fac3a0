/*
 * Drives a camera through its control library, or imitates one from cached members when Real() is
 * false. OpenCamera loads the library and InitCamera fills the resolution table, limits and sizes
 * that the later calls compute with, so they come first. Exposure, frame and the two white
 * balances may change during a grab on a real camera: the setter stores the value and raises a
 * pending mark, and the matching ApplyPending call hands it to the library. Acquire fills the
 * target buffer set beforehand, either by polling the fast mode or by one call that Notify can
 * stop.
 */
#include "hardware/microscope/CmdCameraKaltrix.h"

#include <algorithm>
#include <atomic>

namespace yrel::hardware {
namespace {

// One mark for all cameras of the process, because BlackRefDone receives no context that would
// tell which camera finished.
std::atomic<bool> g_blackRefRunning{false};

// Codes without a text of their own give an empty string, never null, so the result can go
// straight to ReportError.
const char* InitError(int32_t code) {
  switch (code) {
    case 1:
    case 2: return "the API failed to initialize the interface";
    case 3: return "the API failed to detect the camera";
    case 16: return "the interface board was not available";
    case 17: return "internal error occured";
    default: return "";
  }
}

const char* BlackRefError(int32_t code) {
  switch (code) {
    case 3: return "the API failed to detect the camera";
    case 4: return "the acquisition was aborted";
    case 7: return "the API ran out of mem";
    case 12: return "the acquired black reference is too bright";
    default: return "";
  }
}

// Only the low byte of the library's yes/no answers counts: 0x100 reads as no, 0x101 as yes.
bool LowByte(int32_t value) { return (value & 0xFF) != 0; }

}  // namespace

CCmdCameraKaltrix::CCmdCameraKaltrix(bool simulated) : CCmdCamera("CCmdCameraKaltrix"), simulated_(simulated) {}

// Close goes through the library, so it must run before the pointer is released.
CCmdCameraKaltrix::~CCmdCameraKaltrix() {
  CloseCamera();
  library_.reset();  // the module goes with its last camera
}

bool CCmdCameraKaltrix::BlackRefRunning() { return g_blackRefRunning; }

// The context is the camera that Acquire passed as this, so each acquisition sees its own abort_.
// The answer turns from 0 to 1 once AbortAcquisition has set that mark.
int32_t CCmdCameraKaltrix::Notify(int32_t, int32_t, int32_t type, void* context) {
  if (!context || (type != 1 && type != 2)) return 1;
  return static_cast<CCmdCameraKaltrix*>(context)->abort_ ? 1 : 0;
}

int32_t CCmdCameraKaltrix::BlackRefDone() {
  g_blackRefRunning = false;
  return 1;
}

// The library is loaded once; a repeated call keeps it and only initialises again. A failed load
// leaves library_ empty, which the other methods test before they use it.
BOOL CCmdCameraKaltrix::OpenCamera() {
  if (Real() && !library_) {
    std::string error;
    library_ = CCameraLibrary::Load(ControlLibrary(), error);
    if (!library_) {
      if (error == "Failed to load DLL!") ReportError(error);
      ReportError("Can't load camera functions");
      return FALSE;
    }
  }
  return InitCamera();
}

// Capped at 39 entries so that the width-0 end InitCamera writes behind the last one still fits
// the table of 40. A negative count reads as none, and the first entry that cannot be read ends
// the table, keeping those before it.
BOOL CCmdCameraKaltrix::ReadResolutions() {
  const long count = std::min<long>(library_->GetNumberOfResolutions(), kMaxResolutions);
  resolutionCount_ = 0;
  for (long i = 0; i < std::max(count, 0L); ++i) {
    int32_t w = 0, h = 0, k = 0;
    if (library_->GetResolutionValues(int32_t(i), &w, &h, &k) != 0) break;
    resolutions_[size_t(resolutionCount_++)] = {w, h, k};
  }
  return TRUE;
}

BOOL CCmdCameraKaltrix::InitCamera() {
  if (!Real()) {
    colourMode_ = colourSensor_;
    resolutionCount_ = 0;
    // A colour sensor gets four entries and a monochrome one three, so the same index can mean
    // different sizes: index 1 is 1300 x 1030 scanned on the first and 2600 x 2060 on the second,
    // with the default maximum size.
    resolutions_[size_t(resolutionCount_++)] = {maxWidth_, maxHeight_, 1};
    if (colourSensor_) resolutions_[size_t(resolutionCount_++)] = {maxWidth_, maxHeight_, 3};
    resolutions_[size_t(resolutionCount_++)] = {2600, 2060, 4};
    resolutions_[size_t(resolutionCount_++)] = {3900, 3090, 5};
    resolutions_[size_t(resolutionCount_)] = {};
    bits_ = colourMode_ ? 42 : 14;
    return TRUE;
  }
  if (!library_) return FALSE;
  int32_t code = library_->IsAvailable();
  // Init runs only when IsAvailable answered 0; otherwise code still holds the first failure and
  // that one is reported.
  if (code == 0) code = library_->Init();
  if (code != 0) {
    ReportError(InitError(code));
    return FALSE;
  }
  library_->Info(info_);
  colourSensor_ = info_[2] == 1;
  colourMode_ = colourSensor_;
  ReadResolutions();
  // The full sensor size is the scale for all frame conversions. A size given through
  // SetSensorSize wins; without one the largest full-frame entry is taken, then the largest entry
  // of any kind. The final 4 x 4 keeps GetFrame and GetAcquisitionTime from dividing by zero when
  // the table is empty.
  long width = sensorX_, height = sensorY_;
  if (width <= 0 || height <= 0) {
    width = height = 0;
    for (long i = 0; i < resolutionCount_; ++i)
      if (resolutions_[size_t(i)].kind == 1 || resolutions_[size_t(i)].kind == 2) {
        width = std::max(width, resolutions_[size_t(i)].width);
        height = std::max(height, resolutions_[size_t(i)].height);
      }
    if (width == 0 || height == 0)
      for (long i = 0; i < resolutionCount_; ++i) {
        width = std::max(width, resolutions_[size_t(i)].width);
        height = std::max(height, resolutions_[size_t(i)].height);
      }
    if (width == 0 || height == 0) width = height = 4;
  }
  maxWidth_ = width;
  maxHeight_ = height;
  resolutions_[size_t(resolutionCount_)] = {};
  resolution_ = library_->GetCurrentResolution();
  binning_ = library_->GetCurrentBinning();
  bits_ = library_->GetCurrentBitsPerPixel();
  int32_t minimum = 0, maximum = 0, step = 0;
  // If the range cannot be read, the previous limits stay, at first 614 to 600000000 in steps of
  // 614, so SetExposure still has a usable step.
  if (library_->GetExposureRange(&minimum, &maximum, &step) == 0) {
    exposureMin_ = minimum;
    exposureMax_ = maximum;
    exposureStep_ = step;
  }
  exposure_ = library_->GetCurrentExposure();
  ReadDataSize();
  // Kept as the values ResetWhiteBalance returns to; later white balance requests go to other
  // members and do not overwrite them.
  library_->GetCurrentWhiteBalance(&white_[0], &white_[1], &white_[2]);
  fast_ = LowByte(library_->HasFastAcquisition());
  return TRUE;
}

BOOL CCmdCameraKaltrix::CloseCamera() {
  if (!Real()) return TRUE;
  if (!library_) return FALSE;
  library_->Close();
  return TRUE;
}

// The bit depth follows the mode, 42 for colour and 14 for monochrome. UpdateFrameByteSize depends
// on the mode too, so the frame's byte size has to be computed again after a change.
BOOL CCmdCameraKaltrix::SetColorMode(BOOL on) {
  if (Real()) {
    if (!library_) return FALSE;
    if (on && !colourSensor_) {
      ReportError("Colormode not possible!");
      return FALSE;
    }
  }
  SetBitsPerPixel(on ? 42 : 14);
  colourMode_ = on ? TRUE : FALSE;
  return TRUE;
}

long CCmdCameraKaltrix::GetCurrentResolution() {
  if (Real()) {
    if (!library_) return -1;
    resolution_ = library_->GetCurrentResolution();
  }
  return resolution_;
}

long CCmdCameraKaltrix::GetCurrentBinning() {
  if (Real()) {
    if (!library_) return -1;
    binning_ = library_->GetCurrentBinning();
  }
  return binning_;
}

long CCmdCameraKaltrix::GetCurrentBitsPerPixel() {
  if (Real()) {
    if (!library_) return -1;
    bits_ = library_->GetCurrentBitsPerPixel();
  }
  return bits_;
}

BOOL CCmdCameraKaltrix::SetResolution(long index) {
  if (index < 0 || index >= resolutionCount_) return FALSE;
  if (!Real()) {
    resolution_ = index;
    return TRUE;
  }
  if (!library_) return FALSE;
  library_->SetResolution(int32_t(index));
  // Must be set before SetBinning, which checks the binning against resolution_. Going from index
  // 0 with binning 5 to index 2, for example, drops the binning to 1; that adjustment does not
  // make this call fail.
  resolution_ = index;
  SetBinning(binning_);
  const bool ok = library_->SetBitsPerPixel(int32_t(bits_)) == 0;
  // The frames change size with the resolution: the grab buffers follow the
  // data size, so it is read back here.
  ReadDataSize();
  return ok;
}

// Binning above 1 is limited by mode and resolution. In colour, indexes 0 and 1 allow 3 and 5, and
// other values of 2 or more become 5; in monochrome only index 0 bins, up to 5. So 2 in colour at
// index 0 is stored as 5 and answered with FALSE: after a failure the caller should read the
// binning back.
BOOL CCmdCameraKaltrix::SetBinning(long binning) {
  if (binning <= 0) return FALSE;
  if (Real() && !library_) return FALSE;
  bool ok = true;
  if (binning >= 2) {
    if (colourMode_) {
      if (resolution_ != 0 && resolution_ != 1) {
        binning = 1;
        ok = false;
      } else if (binning != 3 && binning != 5) {
        binning = 5;
        ok = false;
      }
    } else if (resolution_ != 0) {
      binning = 1;
      ok = false;
    } else if (binning >= 6) {
      binning = 5;
      ok = false;
    }
  }
  if (Real() && !grabbing_) {
    // Returns before binning_ is touched, so a value the camera does not offer leaves the old
    // binning in force.
    if (!LowByte(library_->HasBinning(int32_t(binning)))) return FALSE;
    // An adjusted request stays a failure even when the camera takes the
    // adjusted value.
    ok = library_->SetBinning(int32_t(binning)) == 0 && ok;
    ReadDataSize();
  }
  binning_ = binning;
  return ok ? TRUE : FALSE;
}

// A simulated colour sensor offers, besides 1, binnings 3 and 5 in colour mode and 2 and 4 in
// monochrome mode; a monochrome sensor offers 1 to 5. Any resolution but index 0 allows only 1.
BOOL CCmdCameraKaltrix::HasBinning(long binning) {
  if (Real()) return library_ && LowByte(library_->HasBinning(int32_t(binning)));
  if (binning == 1) return TRUE;
  if (resolution_ != 0) return FALSE;
  if (!colourSensor_) return binning >= 1 && binning <= 5;
  return colourMode_ ? (binning == 3 || binning == 5) : (binning == 2 || binning == 4);
}

BOOL CCmdCameraKaltrix::SetBitsPerPixel(long bits) {
  if (bits != 14 && bits != 42) return FALSE;
  if (Real()) {
    if (!library_) return FALSE;
    library_->SetBitsPerPixel(int32_t(bits));
  }
  bits_ = bits;
  return TRUE;
}

// On a real camera this also refreshes the limits that SetExposure rounds against.
BOOL CCmdCameraKaltrix::GetExposureRange(long* minimum, long* maximum, long* step) {
  if (!minimum || !maximum || !step) return FALSE;
  if (Real()) {
    if (!library_) return FALSE;
    int32_t a = 0, b = 0, c = 0;
    if (library_->GetExposureRange(&a, &b, &c) != 0) return FALSE;
    exposureMin_ = a;
    exposureMax_ = b;
    exposureStep_ = c;
  }
  *minimum = exposureMin_;
  *maximum = exposureMax_;
  *step = exposureStep_;
  return TRUE;
}

BOOL CCmdCameraKaltrix::SetExposure(long microseconds) {
  if (exposureStep_ <= 0) return FALSE;
  if (Real() && !library_) return FALSE;
  // Rounds down to the grid that starts at the minimum. With the default limits a request of 2000
  // gives k = 1386 / 614 = 2 and so 1842 microseconds; a request of 100 gives k = 0 and so 614.
  long k = (microseconds - exposureMin_) / exposureStep_;
  // Below the minimum the camera takes the minimum, never a time under it.
  k = std::clamp(k, 0L, (exposureMax_ - exposureMin_) / exposureStep_);
  requestedExposure_ = exposureMin_ + k * exposureStep_;
  if (Real()) {
    // During a grab the library is left alone and the request waits for ApplyPendingExposure. TRUE
    // then means accepted, not yet in effect.
    if (grabbing_) {
      std::lock_guard<std::mutex> guard(lock_);
      if (requestedExposure_ != exposure_) pendingExposure_ = true;
      return TRUE;
    }
    if (library_->SetExposure(int32_t(requestedExposure_)) != 0) return FALSE;
  }
  exposure_ = requestedExposure_;
  return TRUE;
}

BOOL CCmdCameraKaltrix::GetExposure(long* microseconds) {
  if (!microseconds) return FALSE;
  if (Real()) {
    if (!library_) return FALSE;
    exposure_ = library_->GetCurrentExposure();
  }
  *microseconds = exposure_;
  return TRUE;
}

BOOL CCmdCameraKaltrix::HasFrame() {
  if (!Real()) return TRUE;
  return library_ && LowByte(library_->HasFrame());
}

// Never returns less than 1 in either direction, since SetFrame divides by the results. The index
// is clamped because GetCurrentResolution stores whatever the library answers. An entry of 1300 x
// 1030 at binning 5 gives 260 x 206.
void CCmdCameraKaltrix::BinnedSize(long& width, long& height) const {
  const CameraResolution& entry = resolutions_[size_t(std::clamp(resolution_, 0L, long(kMaxResolutions)))];
  const long binning = std::max(binning_, 1L);
  width = std::max(entry.width / binning, 1L);
  height = std::max(entry.height / binning, 1L);
}

BOOL CCmdCameraKaltrix::SetFrame(const CameraRect& frame) {
  if (Real() && !library_) return FALSE;
  long wb = 0, hb = 0;
  BinnedSize(wb, hb);
  const long W = maxWidth_, H = maxHeight_, b = std::max(binning_, 1L);
  // Converts binned pixels to sensor pixels, rounded down to a multiple of 4 times the binning and
  // capped at the sensor's width. At binning 5 with W = 1300 and wb = 260, x = 101 gives 505, then
  // 126, 25, 125 and finally 500. The multiplication comes first so that the integer divisions
  // lose no more than the rounding intends.
  auto horizontal = [&](long x) { return std::min(W * x / wb / 4 / b * b * 4, W); };
  // Rows need only an even number: with H = 1030 and hb = 206, y = 51 gives 255 and then 254.
  auto vertical = [&](long y) { return std::min(H * y / hb / 2 * 2, H); };
  frame_ = {horizontal(frame.left), vertical(frame.top), horizontal(frame.right), vertical(frame.bottom)};
  if (!Real()) {
    dataWidth_ = frame_.right - frame_.left;
    dataHeight_ = frame_.bottom - frame_.top;
    return TRUE;
  }
  // frame_ already holds the new frame here, while the data size stays as it was until
  // ApplyPendingFrame has set the frame and read the size back.
  if (grabbing_) {
    std::lock_guard<std::mutex> guard(lock_);
    pendingFrame_ = true;
    return TRUE;
  }
  if (!HasFrame()) return FALSE;
  KaltrixRect rect{int32_t(frame_.left), int32_t(frame_.top), int32_t(frame_.right), int32_t(frame_.bottom)};
  const bool set = library_->SetFrameSize(&rect) == 0;
  return set && ReadDataSize();
}

BOOL CCmdCameraKaltrix::GetFrame(CameraRect& frame) {
  if (Real()) {
    if (!library_) return FALSE;
    KaltrixRect rect{};
    if (library_->GetCurrentFrameSize(&rect) != 0) return FALSE;
    frame_ = {rect.left, rect.top, rect.right, rect.bottom};
  }
  long wb = 0, hb = 0;
  BinnedSize(wb, hb);
  // The reverse of SetFrame's scaling, so its rounding shows: a left edge of 101 at binning 5 was
  // stored as 500 and reads back as 260 * 500 / 1300 = 100.
  frame = {wb * frame_.left / maxWidth_, hb * frame_.top / maxHeight_, wb * frame_.right / maxWidth_,
           hb * frame_.bottom / maxHeight_};
  return TRUE;
}

// A failed read keeps the last known size. For a simulated camera the members are already current,
// since SetFrame computes them itself.
bool CCmdCameraKaltrix::ReadDataSize() {
  if (!Real()) return true;
  if (!library_) return false;
  int32_t w = 0, h = 0;
  if (library_->GetCurrentDataSize(&w, &h) != 0) return false;
  dataWidth_ = w;
  dataHeight_ = h;
  return true;
}

BOOL CCmdCameraKaltrix::GetDataSize(long* width, long* height) {
  if (!width || !height || !ReadDataSize()) return FALSE;
  *width = dataWidth_;
  *height = dataHeight_;
  return TRUE;
}

// The return value tells whether the step worked, and done whether the acquisition has ended. In
// fast mode TRUE with done FALSE is the normal answer while waiting, and the caller has to call
// again.
BOOL CCmdCameraKaltrix::Acquire(BOOL moreFollow, BOOL* done) {
  if (!done) return FALSE;
  if (!Real()) {
    *done = TRUE;
    return TRUE;
  }
  if (!library_) return FALSE;
  *done = FALSE;
  if (fast_) {
    const int32_t answer = library_->IsFastAcquisitionReady(target_, int32_t(targetBytes_), moreFollow ? 1 : 0);
    if (answer == -6 || answer == -3) return FALSE;
    // On this answer the acquisition is started and done stays FALSE; a later call picks up the
    // image.
    if (answer == -11) return library_->StartFastAcquisition() == 0;
    *done = answer != 0;
    return TRUE;
  }
  // Cleared before the call, or an abort left from an earlier acquisition would stop this one
  // through Notify.
  abort_ = false;
  const int32_t answer = library_->AcquisitionEx(target_, int32_t(targetBytes_), &Notify, this);
  // Code 4 counts as a finished acquisition only if this object asked for the abort; otherwise it
  // is a failure.
  if (answer == 0 || (answer == 4 && abort_)) {
    *done = TRUE;
    return TRUE;
  }
  return FALSE;
}

// The mark ends a running AcquisitionEx through Notify, while fast mode needs a library call of
// its own. There, zero, negative answers and 11 all count as success.
BOOL CCmdCameraKaltrix::AbortAcquisition() {
  if (!Real()) return TRUE;
  if (!library_) return FALSE;
  abort_ = true;
  if (fast_) {
    const int32_t answer = library_->AbortFastAcquisition();
    if (answer > 0 && answer != 11) return FALSE;
  }
  return TRUE;
}

BOOL CCmdCameraKaltrix::IsAcquisitionReady() {
  if (!Real()) return TRUE;
  if (!library_) return FALSE;
  if (!fast_) return TRUE;
  return library_->IsFastAcquisitionReady(target_, int32_t(targetBytes_), 0) != 0;
}

BOOL CCmdCameraKaltrix::HasFastAcquisition() { return Real() && library_ && fast_; }

// Two bytes per sample and three samples per pixel in colour: 1300 x 1030 takes 2678000 bytes in
// monochrome and 8034000 in colour. It uses the cached data size, so call it after any change of
// frame, binning, resolution or mode.
size_t CCmdCameraKaltrix::UpdateFrameByteSize() {
  targetBytes_ = size_t(dataWidth_) * size_t(dataHeight_) * 2 * (colourMode_ ? 3 : 1);
  return targetBytes_;
}

BOOL CCmdCameraKaltrix::SetImageWhiteBalance(double red, double green, double blue) {
  if (Real() && !library_) return FALSE;
  // Held while the three factors are written, so that ApplyPendingImageWhiteBalance cannot send a
  // mix of old and new ones.
  std::lock_guard<std::mutex> guard(lock_);
  imageWhite_[0] = red;
  imageWhite_[1] = green;
  imageWhite_[2] = blue;
  if (!Real()) return TRUE;
  if (grabbing_) return pendingImageWhite_ = true, TRUE;
  return library_->SetImageWhiteBalance(red, green, blue) == 0;
}

BOOL CCmdCameraKaltrix::SetWhiteBalance(double red, double green, double blue) {
  if (Real() && !library_) return FALSE;
  std::lock_guard<std::mutex> guard(lock_);
  requestedWhite_[0] = red;
  requestedWhite_[1] = green;
  requestedWhite_[2] = blue;
  if (!Real()) return TRUE;
  if (grabbing_) return pendingWhite_ = true, TRUE;
  return library_->SetWhiteBalance(red, green, blue) == 0;
}

BOOL CCmdCameraKaltrix::GetWhiteBalance(double* red, double* green, double* blue) {
  if (!red || !green || !blue) return FALSE;
  if (!Real()) return TRUE;
  return library_ && library_->GetCurrentWhiteBalance(red, green, blue) == 0;
}

BOOL CCmdCameraKaltrix::SetColorSaturation(double red, double green, double blue) {
  if (!Real()) return TRUE;
  if (!library_) return FALSE;
  library_->SetColorSaturation(red, green, blue);
  return TRUE;
}

// Goes through SetWhiteBalance, so during a grab the reset is deferred like any other request.
BOOL CCmdCameraKaltrix::ResetWhiteBalance() { return SetWhiteBalance(white_[0], white_[1], white_[2]); }

BOOL CCmdCameraKaltrix::CalculateBlackRef() {
  if (!Real()) return TRUE;
  if (!library_) return FALSE;
  // Set before the call, because BlackRefDone may clear it before CalculateBlackRef returns;
  // setting it afterwards could leave it on for good. When the call fails, it is cleared here
  // instead.
  g_blackRefRunning = true;
  const int32_t code = library_->CalculateBlackRef(&BlackRefDone);
  if (code == 0) return TRUE;
  g_blackRefRunning = false;
  ReportError(BlackRefError(code));
  return FALSE;
}

BOOL CCmdCameraKaltrix::HasBlackRef() {
  if (!Real()) return FALSE;
  return library_ && LowByte(library_->HasBlackRef());
}

BOOL CCmdCameraKaltrix::SetBlackRef(BOOL on) {
  if (Real()) {
    if (!library_ || library_->SetBlackRef(on ? 1 : 0) == 0) return FALSE;
  }
  blackRef_ = on ? TRUE : FALSE;
  return TRUE;
}

BOOL CCmdCameraKaltrix::GetBlackRef() {
  if (Real()) {
    if (!library_) return FALSE;
    blackRef_ = LowByte(library_->GetCurrentBlackRef());
  }
  return blackRef_;
}

BOOL CCmdCameraKaltrix::GetAcquisitionTime(double* microseconds) {
  if (!microseconds) return FALSE;
  if (Real()) {
    if (!library_) return FALSE;
    exposure_ = library_->GetCurrentExposure();
  }
  *microseconds = double(exposure_) + double(frame_.bottom - frame_.top) * 156000.0 / double(maxHeight_);
  return TRUE;
}

// The mark is cleared only after the library took the value, so a failed exposure stays pending
// and the next call tries it again.
BOOL CCmdCameraKaltrix::ApplyPendingExposure() {
  if (!Real()) return TRUE;
  if (!library_) return FALSE;
  std::lock_guard<std::mutex> guard(lock_);
  if (!pendingExposure_) return TRUE;
  if (library_->SetExposure(int32_t(requestedExposure_)) != 0) return FALSE;
  exposure_ = requestedExposure_;
  pendingExposure_ = false;
  return TRUE;
}

BOOL CCmdCameraKaltrix::ApplyPendingFrame() {
  if (!Real()) return TRUE;
  if (!library_) return FALSE;
  std::lock_guard<std::mutex> guard(lock_);
  if (!pendingFrame_) return TRUE;
  // HasFrame and ReadDataSize run with lock_ held. The mutex is not recursive, so neither may ever
  // take it.
  if (!HasFrame()) return FALSE;
  KaltrixRect rect{int32_t(frame_.left), int32_t(frame_.top), int32_t(frame_.right), int32_t(frame_.bottom)};
  const bool ok = library_->SetFrameSize(&rect) == 0 && ReadDataSize();
  // Cleared even if setting the frame failed, so unlike the exposure it is not tried again.
  pendingFrame_ = false;
  return ok;
}

BOOL CCmdCameraKaltrix::ApplyPendingImageWhiteBalance() {
  if (!Real()) return TRUE;
  if (!library_) return FALSE;
  std::lock_guard<std::mutex> guard(lock_);
  if (!pendingImageWhite_) return TRUE;
  // Cleared before the library call: a refused white balance is reported once through the result
  // and then dropped until the next request.
  pendingImageWhite_ = false;
  return library_->SetImageWhiteBalance(imageWhite_[0], imageWhite_[1], imageWhite_[2]) == 0;
}

BOOL CCmdCameraKaltrix::ApplyPendingWhiteBalance() {
  if (!Real()) return TRUE;
  if (!library_) return FALSE;
  std::lock_guard<std::mutex> guard(lock_);
  if (!pendingWhite_) return TRUE;
  pendingWhite_ = false;
  return library_->SetWhiteBalance(requestedWhite_[0], requestedWhite_[1], requestedWhite_[2]) == 0;
}

BOOL CCmdCameraKaltrix::IsColorProcessingEnabled() {
  if (!Real()) return TRUE;
  return library_ && LowByte(library_->IsColorProcessingEnabled());
}

BOOL CCmdCameraKaltrix::EnableColorProcessing(BOOL on) {
  if (!Real()) return TRUE;
  if (!library_) return FALSE;
  library_->EnableColorProcessing(on ? 1 : 0);
  return TRUE;
}

}  // namespace yrel::hardware
