#pragma once
// CCmdCamera: the command object of a microscope camera, owned by its
// camera object. It keeps the camera's settings; its operations are those
// of a camera that can do nothing (CCmdCameraKaltrix drives a real one).
// Exposures in microseconds, frames in sensor pixels unless stated, frame
// sizes in pixels. The grab thread and automation share it: the grabbing
// mark and the pending marks are atomic.
#include <array>
#include <atomic>
#include <cstddef>
#include <string>

#include "hardware/interfaces/CmdObject.h"

namespace yrel::hardware {

struct CameraResolution {
  long width = 0, height = 0, kind = 0;  // kinds 1, 2 full frame; 3-5 scanned
};

struct CameraRect {
  long left = 0, top = 0, right = 0, bottom = 0;
};

class CCmdCamera : public CCmdObject {
 public:
  static constexpr int kTableSize = 40;  // the last entry is always the width-0 end
  static constexpr int kMaxResolutions = kTableSize - 1;

  explicit CCmdCamera(std::string className = "CCmdCamera") : CCmdObject(std::move(className)) {}

  virtual BOOL OpenCamera() { return FALSE; }
  void SetControlLibrary(std::string name) { library_ = std::move(name); }
  const std::string& ControlLibrary() const { return library_; }
  void SetSensorSize(long x, long y) {
    sensorX_ = x;
    sensorY_ = y;
  }
  virtual BOOL InitCamera() { return FALSE; }
  virtual BOOL CloseCamera() { return FALSE; }
  BOOL GetColorMode() const { return colourMode_; }
  virtual BOOL SetColorMode(BOOL) { return FALSE; }
  virtual BOOL IsColorSensor() const { return FALSE; }
  virtual void SetMonochromeSensor() {}
  virtual void SetColorSensor() {}
  virtual long GetCurrentResolution() { return -1; }
  virtual long GetCurrentBinning() { return -1; }
  virtual long GetCurrentBitsPerPixel() { return -1; }
  virtual BOOL SetResolution(long) { return FALSE; }
  virtual BOOL SetBinning(long) { return FALSE; }
  virtual BOOL HasBinning(long) { return FALSE; }
  virtual BOOL SetBitsPerPixel(long) { return FALSE; }
  long GetResolutionCount() const { return resolutionCount_; }
  BOOL GetResolutionValues(long index, CameraResolution& value) const;
  virtual BOOL GetExposureRange(long*, long*, long*) { return FALSE; }
  virtual BOOL SetExposure(long) { return FALSE; }
  virtual BOOL GetExposure(long*) { return FALSE; }
  virtual BOOL HasFrame() { return FALSE; }
  virtual BOOL SetFrame(const CameraRect&) { return FALSE; }
  virtual BOOL GetFrame(CameraRect&) { return FALSE; }
  virtual BOOL GetDataSize(long*, long*) { return FALSE; }
  virtual BOOL Acquire(BOOL, BOOL*) { return FALSE; }
  virtual BOOL AbortAcquisition() { return FALSE; }
  virtual BOOL IsAcquisitionReady() { return FALSE; }
  virtual BOOL HasFastAcquisition() { return FALSE; }
  virtual size_t UpdateFrameByteSize() { return 0; }
  virtual BOOL SetImageWhiteBalance(double, double, double) { return FALSE; }
  virtual BOOL GetWhiteBalance(double*, double*, double*) { return FALSE; }
  virtual BOOL SetWhiteBalance(double, double, double) { return FALSE; }
  virtual BOOL SetColorSaturation(double, double, double) { return FALSE; }
  virtual BOOL ResetWhiteBalance() { return FALSE; }
  virtual BOOL CalculateBlackRef() { return FALSE; }
  virtual BOOL HasBlackRef() { return FALSE; }
  virtual BOOL SetBlackRef(BOOL) { return FALSE; }
  virtual BOOL GetBlackRef() { return FALSE; }
  virtual BOOL GetAcquisitionTime(double*) { return FALSE; }
  virtual BOOL ApplyPendingExposure() { return FALSE; }
  virtual BOOL ApplyPendingFrame() { return FALSE; }
  virtual BOOL ApplyPendingImageWhiteBalance() { return FALSE; }
  virtual BOOL ApplyPendingWhiteBalance() { return FALSE; }
  virtual BOOL IsColorProcessingEnabled() { return FALSE; }
  virtual BOOL EnableColorProcessing(BOOL) { return FALSE; }

  // What the grab thread sets: the buffer the next acquisition fills and
  // its size in bytes, and the grabbing mark.
  void SetAcquisitionTarget(void* target, size_t bytes) {
    target_ = target;
    targetBytes_ = bytes;
  }
  void SetGrabbing(bool on) { grabbing_ = on; }
  bool Grabbing() const { return grabbing_; }
  bool AnyPending() const { return pendingExposure_ || pendingFrame_ || pendingImageWhite_ || pendingWhite_; }
  long MaxWidth() const { return maxWidth_; }
  long MaxHeight() const { return maxHeight_; }
  long DataWidth() const { return dataWidth_; }
  long DataHeight() const { return dataHeight_; }
  long Binning() const { return binning_; }
  long BitsPerPixel() const { return bits_; }
  long Resolution() const { return resolution_; }
  long RequestedExposure() const { return requestedExposure_; }
  long CurrentExposure() const { return exposure_; }
  const CameraRect& SensorFrame() const { return frame_; }

 protected:
  std::string library_;
  BOOL colourMode_ = FALSE;
  std::array<CameraResolution, kTableSize> resolutions_{};
  long resolutionCount_ = 0;
  long resolution_ = 0, binning_ = 1, bits_ = 42;
  long exposureMin_ = 614, exposureMax_ = 600000000, exposureStep_ = 614;
  long exposure_ = 0, requestedExposure_ = -1;
  CameraRect frame_{0, 0, 1300, 1030};
  long dataWidth_ = 1300, dataHeight_ = 1030;
  void* target_ = nullptr;
  size_t targetBytes_ = 0;
  double white_[3] = {1.0, 1.0, 1.0};       // read at initialisation
  double imageWhite_[3] = {1.0, 1.0, 1.0};  // last requested
  double requestedWhite_[3] = {1.0, 1.0, 1.0};
  BOOL blackRef_ = FALSE;
  long maxWidth_ = 1300, maxHeight_ = 1030;
  std::atomic<bool> grabbing_{false};
  std::atomic<bool> pendingExposure_{false}, pendingFrame_{false}, pendingImageWhite_{false}, pendingWhite_{false};
  long sensorX_ = 0, sensorY_ = 0;
};

}  // namespace yrel::hardware
