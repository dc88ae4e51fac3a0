#pragma once
// CCameraObject: one microscope camera of "Ketra Cameras" (coclass Camera):
// ICamera for its settings and grabs, IYrelCameraGrabBuffers for the frames
// in place. It owns its command object (CCmdCameraKaltrix for the kind
// "Kaltrix") and its grab thread. A camera whose library cannot be loaded
// or initialised is reported once and runs simulated, showing "Dummy".
// Exposures in seconds at the interface, microseconds inside; pixel sizes
// in micrometres.
//
// Made with one reference by the camera collection, which reads its record
// and starts it on the boot's thread; automation and the scan controller
// call from any thread.
#include <array>
#include <memory>
#include <string>

#include "hardware/core/DeviceRecord.h"
#include "hardware/microscope/CameraGrabThread.h"
#include "hardware/microscope/CmdCamera.h"
#include "interfaces/hardware/ICamera.h"
#include "platform/atl/AtlBase.h"

namespace yrel::hardware {

struct CameraTableEntry {
  long width = 0, height = 0, mode = eStandard, binning = 1, index = 0;
};

class CCameraObject : public CComObjectRootEx<CComMultiThreadModel>,
                      public IDispatchImpl<ICamera>,
                      public IYrelCameraGrabBuffers {
 public:
  static constexpr int kTableSize = 40;
  static constexpr int kKaltrix = 578;

  BEGIN_COM_MAP(CCameraObject)
  COM_INTERFACE_ENTRY(ICamera)
  COM_INTERFACE_ENTRY(IYrelObject)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(IYrelCameraGrabBuffers)
  END_COM_MAP()

  CCameraObject();
  ~CCameraObject();

  bool ReadFieldsData(const DeviceRecord& record, bool systemDummy);
  bool Init();
  void Exit();
  // Reports the server's message `id` under the camera's name; "Out of
  // memory" when there is no such message.
  void ReportErrorById(int id) const;
  const std::string& Name() const { return name_; }
  CCmdCamera* CommandObject() const { return command_.get(); }
  CCameraGrabThread* GrabThread() const { return grab_.get(); }
  long TableCount() const { return count_; }
  const CameraTableEntry& TableEntry(long index) const { return table_[size_t(index)]; }
  // The table entry of the camera's current resolution and binning; the
  // count when none matches.
  long CurrentEntry();

  // IYrelObject
  STDMETHOD(strName)(BSTR* name) override;
  STDMETHOD(strStatus)(BSTR* status) override;
  STDMETHOD(lStatus)(LONG* status) override;
  STDMETHOD(strSummary)(BSTR* summary) override;
  STDMETHOD(IsSimulation)(VARIANT_BOOL* value) override;
  STDMETHOD(IsThisObjectDummy)(VARIANT_BOOL* value) override;
  // ICamera
  STDMETHOD(InitCamera)() override;
  STDMETHOD(GetResolutionCount)(LONG* count) override;
  STDMETHOD(GetResolutionValues)(LONG index, LONG* width, LONG* height, LONG* mode, LONG* binning) override;
  STDMETHOD(SetResolution)(LONG index) override;
  STDMETHOD(IsColorPossible)(BOOL* possible) override;
  STDMETHOD(GetExposureTimeRange)(DOUBLE* minimum, DOUBLE* maximum, DOUBLE* step) override;
  STDMETHOD(SetExposureTime)(DOUBLE seconds) override;
  STDMETHOD(GetExposureTime)(DOUBLE* seconds) override;
  STDMETHOD(IsFramePossible)(BOOL* possible) override;
  STDMETHOD(SetFrame)(LONG left, LONG right, LONG top, LONG bottom) override;
  STDMETHOD(GetFrame)(LONG* left, LONG* right, LONG* top, LONG* bottom) override;
  STDMETHOD(StartGrab)(LONG frames) override;
  STDMETHOD(StopGrab)() override;
  STDMETHOD(IsGrabbing)(BOOL* grabbing) override;
  STDMETHOD(SetImageWhiteBalance)(DOUBLE red, DOUBLE green, DOUBLE blue) override;
  STDMETHOD(SetWhiteBalance)(DOUBLE red, DOUBLE green, DOUBLE blue) override;
  STDMETHOD(ResetWhiteBalance)() override;
  STDMETHOD(get_ColorMode)(BOOL* colour) override;
  STDMETHOD(put_ColorMode)(BOOL colour) override;
  STDMETHOD(GetAcquisitionTime)(DOUBLE* seconds) override;
  STDMETHOD(GetPixelSize)(DOUBLE* micrometres) override;
  STDMETHOD(GetBinningMode)(LONG* mode) override;
  STDMETHOD(CameraTime)(DOUBLE* seconds) override;
  STDMETHOD(GetPort)(LONG* port) override;
  STDMETHOD(SetColorSaturation)(DOUBLE red, DOUBLE green, DOUBLE blue) override;
  STDMETHOD(IsColorProcessingEnabled)(BOOL* enabled) override;
  STDMETHOD(EnableColorProcessing)(BOOL on) override;
  STDMETHOD(GetWhiteBalance)(DOUBLE* red, DOUBLE* green, DOUBLE* blue) override;
  STDMETHOD(IsBlackRefPossible)(BOOL* possible) override;
  STDMETHOD(get_bBlackRef)(BOOL* on) override;
  STDMETHOD(put_bBlackRef)(BOOL on) override;
  STDMETHOD(CalculateBlackRef)() override;
  // IYrelCameraGrabBuffers
  STDMETHOD(WaitForNextGrabBuffer)(double timeout, long* validBytes, void** buffer, long* timestamps,
                                   long* handle) override;
  STDMETHOD(ReleaseGrabBuffer)(long handle) override;
  STDMETHOD(GetNumberTimestamps)(long* number) override;
  STDMETHOD(RemoveTimestamps)(double* stamps, long count) override;
  STDMETHOD(CleanupTimestampBuffer)() override;

 private:
  void SetState(int id);
  void Report(const std::string& text) const;
  bool BuildTable();
  bool Grabbing() const;
  bool StartCommand(bool simulated);

  std::string name_, status_, summary_, library_, port_;
  long stateCode_ = 0;
  bool dummy_ = false, notDummy_ = false, simulated_ = false;
  long kind_ = 0;
  bool colourPossible_ = false, colourColumn_ = false;
  double pixelX_ = 0, pixelY_ = 0;  // micrometres on the sensor
  long binningBrightness_ = eNone;
  double adapter_ = 1.0;
  long sensorX_ = 0, sensorY_ = 0;
  std::array<CameraTableEntry, kTableSize> table_{};
  long count_ = 0;
  std::unique_ptr<CCmdCamera> command_;
  std::unique_ptr<CCameraGrabThread> grab_;
};

}  // namespace yrel::hardware
