#pragma once
// CFrameGrabber: the interface of a frame-grabber driver. The camera dialog
// makes one object per board and talks to the selected one only through
// these operations; the grab job drives the grab operations (PrepareGrab,
// StartSingleGrab or StartNextGrab and CopyFrame per frame, AbortGrab when
// stopped, EndGrab always last).
//
// Owner: reference counted, 1 when made; the dialog holds one reference
// and every grab job one more while it runs, so an abandoned job keeps its
// driver alive. Threads: the dialog's calls come on the main thread, the grab
// operations on the job's thread; each driver serialises its library calls
// with its own lock.
#include <atomic>

#include "dataserver/foundation/SafeString.h"
#include "platform/base/WinTypes.h"

class CFrameGrabberJob;
class CImageDataStore;

class CFrameGrabber {
 public:
  CFrameGrabber() = default;
  CFrameGrabber(const CFrameGrabber&) = delete;
  CFrameGrabber& operator=(const CFrameGrabber&) = delete;

  // camera: a shown camera name or null. FALSE when the camera is unknown
  // or the library or device cannot be had.
  virtual BOOL Open(const char* camera) = 0;
  virtual void Close() = 0;
  virtual int GetSensorWidth() = 0;
  virtual int GetSensorHeight() = 0;
  virtual int GetCameraCount() = 0;
  virtual BOOL GetName(CSafeString& out) = 0;
  virtual BOOL GetCameraName(int index, CSafeString& out) = 0;
  virtual BOOL GetChannelName(int index, const char* camera, CSafeString& out) = 0;
  virtual BOOL SelectCamera(const char* name) = 0;
  virtual BOOL SelectChannel(const char* name) = 0;
  virtual int GetBitsPerSample() = 0;
  virtual BOOL IsColour() = 0;
  virtual int GetExposureTimeCount() = 0;
  // Seconds; the index is clamped into the table.
  virtual double GetExposureTime(int index) = 0;
  virtual void SetExposureTime(double seconds) = 0;
  virtual int GetMinOffsetX() = 0;
  virtual int GetMaxOffsetX() = 0;
  virtual int GetMinOffsetY() = 0;
  virtual int GetMaxOffsetY() = 0;
  virtual int GetOffsetX() = 0;
  virtual void SetOffsetX(int value) = 0;
  virtual int GetOffsetY() = 0;
  virtual void SetOffsetY(int value) = 0;
  virtual int GetFrameWidth() = 0;
  virtual void SetFrameWidth(int value) = 0;
  virtual int GetFrameHeight() = 0;
  virtual void SetFrameHeight(int value) = 0;
  virtual int GetBinningX() = 0;
  virtual int SetBinningX(int value) = 0;
  virtual int GetBinningY() = 0;
  virtual int SetBinningY(int value) = 0;
  virtual int GetMinLevel() = 0;
  virtual void SetMinLevel(int value) = 0;
  virtual int GetMaxLevel() = 0;
  virtual void SetMaxLevel(int value) = 0;
  virtual double GetRedContrast() = 0;
  virtual void SetRedContrast(double value) = 0;
  virtual double GetRedBrightness() = 0;
  virtual void SetRedBrightness(double value) = 0;
  virtual double GetGreenContrast() = 0;
  virtual void SetGreenContrast(double value) = 0;
  virtual double GetGreenBrightness() = 0;
  virtual void SetGreenBrightness(double value) = 0;
  virtual double GetBlueContrast() = 0;
  virtual void SetBlueContrast(double value) = 0;
  virtual double GetBlueBrightness() = 0;
  virtual void SetBlueBrightness(double value) = 0;
  virtual double GetHue() = 0;
  virtual void SetHue(double value) = 0;
  virtual double GetSaturation() = 0;
  virtual void SetSaturation(double value) = 0;
  virtual double GetContrast() = 0;
  virtual void SetContrast(double value) = 0;
  virtual double GetBrightness() = 0;
  virtual void SetBrightness(double value) = 0;
  virtual double GetGain() = 0;
  virtual void SetGain(double value) = 0;
  virtual BOOL GetAutoGain() = 0;
  virtual void SetAutoGain(BOOL on) = 0;
  virtual BOOL StartSingleGrab(CFrameGrabberJob* job) = 0;
  virtual BOOL StartNextGrab(CFrameGrabberJob* job) = 0;
  virtual BOOL CopyFrame(CImageDataStore* store, BOOL continuous) = 0;
  virtual void AbortGrab() = 0;
  // Metres.
  virtual double GetPixelWidth() = 0;
  virtual double GetPixelHeight() = 0;
  virtual BOOL HasBrightnessContrast() = 0;
  virtual BOOL HasColourBalance() = 0;
  virtual BOOL HasHueSaturation() = 0;
  virtual BOOL HasLevels() = 0;
  virtual BOOL HasBinning() = 0;
  virtual BOOL HasGain() = 0;
  virtual BOOL HasAutoGain() = 0;
  virtual BOOL PrepareGrab(CImageDataStore* store, BOOL continuous) = 0;
  virtual BOOL EndGrab(CFrameGrabberJob* job, CImageDataStore* store, BOOL continuous) = 0;
  virtual BOOL HasSimMode() = 0;
  // 0 normal, 1 sectioned image, 2 intensity image.
  virtual void SetSimMode(int mode) = 0;
  virtual int GetSimMode() = 0;
  virtual void SetSimOffset(int value) = 0;
  virtual void SetSimLinearity(int value) = 0;
  virtual void SetSimStep(int value) = 0;

  LONG AddRef() { return ++m_references; }
  // At zero the object deletes itself; the remaining count.
  LONG Release() {
    const LONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~CFrameGrabber() = default;

 private:
  std::atomic<LONG> m_references{1};
};
