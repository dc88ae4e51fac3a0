#pragma once
// CCmdCameraKaltrix: the camera driven through the camera control library
// (CCameraLibrary), or simulated without it. Real operations need the
// library loaded and answer FALSE (or -1) without it. Settings made while
// the grab thread runs are stored and marked pending; the grab thread
// applies them between two frames, both under the object's lock.
#include <memory>
#include <mutex>

#include "hardware/microscope/CameraLibrary.h"
#include "hardware/microscope/CmdCamera.h"

namespace yrel::hardware {

class CCmdCameraKaltrix : public CCmdCamera {
 public:
  explicit CCmdCameraKaltrix(bool simulated);
  ~CCmdCameraKaltrix() override;

  void SetSimulated(bool on) { simulated_ = on; }
  bool Simulated() const { return simulated_; }
  bool Loaded() const { return library_ != nullptr; }
  // The process-wide mark of a running black-reference calculation.
  static bool BlackRefRunning();

  BOOL OpenCamera() override;
  BOOL InitCamera() override;
  BOOL CloseCamera() override;
  BOOL SetColorMode(BOOL on) override;
  BOOL IsColorSensor() const override { return colourSensor_; }
  void SetMonochromeSensor() override { colourSensor_ = FALSE; }
  void SetColorSensor() override { colourSensor_ = TRUE; }
  long GetCurrentResolution() override;
  long GetCurrentBinning() override;
  long GetCurrentBitsPerPixel() override;
  BOOL SetResolution(long index) override;
  BOOL SetBinning(long binning) override;
  BOOL HasBinning(long binning) override;
  BOOL SetBitsPerPixel(long bits) override;
  BOOL GetExposureRange(long* minimum, long* maximum, long* step) override;
  BOOL SetExposure(long microseconds) override;
  BOOL GetExposure(long* microseconds) override;
  BOOL HasFrame() override;
  BOOL SetFrame(const CameraRect& frame) override;
  BOOL GetFrame(CameraRect& frame) override;
  BOOL GetDataSize(long* width, long* height) override;
  BOOL Acquire(BOOL moreFollow, BOOL* done) override;
  BOOL AbortAcquisition() override;
  BOOL IsAcquisitionReady() override;
  BOOL HasFastAcquisition() override;
  size_t UpdateFrameByteSize() override;
  BOOL SetImageWhiteBalance(double red, double green, double blue) override;
  BOOL GetWhiteBalance(double* red, double* green, double* blue) override;
  BOOL SetWhiteBalance(double red, double green, double blue) override;
  BOOL SetColorSaturation(double red, double green, double blue) override;
  BOOL ResetWhiteBalance() override;
  BOOL CalculateBlackRef() override;
  BOOL HasBlackRef() override;
  BOOL SetBlackRef(BOOL on) override;
  BOOL GetBlackRef() override;
  BOOL GetAcquisitionTime(double* microseconds) override;
  BOOL ApplyPendingExposure() override;
  BOOL ApplyPendingFrame() override;
  BOOL ApplyPendingImageWhiteBalance() override;
  BOOL ApplyPendingWhiteBalance() override;
  BOOL IsColorProcessingEnabled() override;
  BOOL EnableColorProcessing(BOOL on) override;

 private:
  bool Real() const { return !simulated_; }
  // The current table entry's size divided by the binning.
  void BinnedSize(long& width, long& height) const;
  // The library's frame size into the stored data size (kept in simulation).
  bool ReadDataSize();
  BOOL ReadResolutions();
  static int32_t Notify(int32_t, int32_t, int32_t type, void* context);
  static int32_t BlackRefDone();

  bool simulated_;
  std::shared_ptr<CCameraLibrary> library_;
  BOOL colourSensor_ = FALSE;
  std::atomic<bool> abort_{false};
  bool fast_ = false;
  int32_t info_[4] = {};
  std::mutex lock_;  // the pending marks and their settings
};

}  // namespace yrel::hardware
