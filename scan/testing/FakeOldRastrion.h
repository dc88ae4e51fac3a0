#pragma once
// A scan controller double behind IOldRastrion: keeps the parameter set as
// lists of byte records exactly as the controller would (Add appends a
// zero-filled record of the kind's size, Delete closes the gap, Get returns
// what Set stored), logs every call, and fails the methods a test names.
// It also answers IYrelRastrion, IYrelScanParameters and IYrelScanHardwareInfo,
// keeping what they are given. Owned by the test (reference counting only
// counts); one thread at a time, except that the call log is guarded and the
// grab's members may be polled from a scan job's thread.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "interfaces/scan/OldRastrion.h"
#include "platform/atl/IDispatchImpl.h"
#include "interfaces/scan/YrelRastrion.h"
#include "scan/testing/FakeScanGrab.h"

namespace yrel::scan::testing {

using Record = std::vector<BYTE>;

class FakeOldRastrion;

// Hardware information whose every member answers E_NOTIMPL.
#define FAKE_NOT_SERVED_(kind, dispid, name, params) FAKE_NOT_SERVED_##kind(name, params)
#define FAKE_NOT_SERVED_METHOD(name, params) \
  STDMETHOD(name) params override { return E_NOTIMPL; }
#define FAKE_NOT_SERVED_PROPGET(name, params) \
  STDMETHOD(get_##name) params override { return E_NOTIMPL; }
#define FAKE_NOT_SERVED_PROPPUT(name, params) \
  STDMETHOD(put_##name) params override { return E_NOTIMPL; }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
class NotServedHardwareInfo : public IDispatchImpl<IYrelScanHardwareInfo> {
 public:
  IYRELSCANHARDWAREINFO_MEMBERS(FAKE_NOT_SERVED_)
};
#pragma GCC diagnostic pop

// The hardware information the double serves (point-scan width and camera
// modes, what the data server reads); counted and asked through its owner.
class FakeHardwareInfo final : public NotServedHardwareInfo {
 public:
  explicit FakeHardwareInfo(FakeOldRastrion& owner) : owner_(owner) {}
  STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetPixelsXForPointScan)(LONG* pixels) override;
  STDMETHOD(GetNumberCameras)(LONG* count) override;
  STDMETHOD(GetCameraNumberModes)(LONG camera, LONG* count) override;
  STDMETHOD(GetCameraModeBinning)(LONG camera, LONG mode, LONG* binning) override;
  STDMETHOD(GetCameraModeSuperSampling)(LONG camera, LONG mode, LONG* superSampling) override;
  STDMETHOD(GetCameraModeFrameWidth)(LONG camera, LONG mode, LONG* width) override;
  STDMETHOD(GetCameraModeFrameHeight)(LONG camera, LONG mode, LONG* height) override;
  STDMETHOD(GetCameraModeRGB)(LONG camera, LONG mode, BOOL* rgb) override;
  STDMETHOD(GetCameraModeRelativeIntensity)(LONG camera, LONG mode, double* intensity) override;

 private:
  FakeOldRastrion& owner_;
};
using OverlayPointPair = std::pair<double, double>;

class FakeOldRastrion : public IDispatchImpl<IOldRastrion>,
                        public IDispatchImpl<IYrelRastrion>,
                        public IDispatchImpl<IYrelScanParameters> {
 public:
  struct ScanRoi {
    LONG roi;
    Record mask;
    LONG left, top, width, height, startZ, endZ;
  };
  struct BleachRoi {
    LONG left = 0, top = 0, width = 0, height = 0;
    Record mask;  // empty: cleared
  };
  struct CameraMode {
    LONG binning, superSampling, width, height;
    BOOL rgb;
    double intensity;
  };
  struct Destination {
    LONG index, type;
    IUnknown* image;
  };
  struct Track {
    Record record;
    std::vector<Record> illumination, detection, splitters, data;
  };

  FakeOldRastrion();

  // Calls in order, written "Name" or "Name(i,j)" with the indices given.
  std::vector<std::string> calls;
  // Methods (by name) that answer E_FAIL from now on.
  std::set<std::string> failing;
  // Called on every record a Set stores, so a test can play a controller
  // that corrects values.
  std::function<void(const std::string& method, Record& record)> corrector;

  Record recording;
  std::vector<Track> tracks;
  std::vector<Record> timers, markers;
  bool scanning = false;
  bool bleaching = false;
  bool hardwareLocked = false;
  ULONG references = 1;
  // Byte count of the last record each Set method received.
  std::map<std::string, size_t> receivedSizes;

  // The answer of StartScan, StartAutoBC, Bleach and AutoDdsCorrection.
  short startAnswer = -1;
  LONG lastScanMode = -1;
  LONG roiLines = -1;
  BleachRoi bleachRoi;
  std::vector<OverlayPointPair> scannerPositions;
  double dspTime = 0, noodleLength = 0, objectiveSphere = 0;
  LONG readBackState = 0;
  short intervalInsteadOfDelay = 0;
  std::vector<Destination> destinations;
  LONG scanRoiArraySize = 0;
  BOOL useScanRois = FALSE, fitFramesizeToRoi = FALSE;
  std::vector<ScanRoi> scanRois;
  LONG pixelsXForPointScan = 1000;
  // The modes of camera 0, and of the cameras after it (1, 2 ...). The
  // camera count is served only when a test sets it (0 or more).
  std::vector<CameraMode> cameraModes;
  std::vector<std::vector<CameraMode>> furtherCameras;
  LONG cameraCount = -1;

  // Calls whose name starts with prefix.
  int CountCalls(const std::string& prefix) const;
  // Guards `calls`: a scan job polls from its own thread.
  mutable std::mutex callLock;

  STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
  // Interfaces it does not have are asked of this object, which also
  // keeps the count (null: none).
  IUnknown* outer = nullptr;
  // Behind an outer object its count is the outer's.
  STDMETHOD_(ULONG, AddRef)() override { return outer ? outer->AddRef() : ++references; }
  STDMETHOD_(ULONG, Release)() override { return outer ? outer->Release() : --references; }

  // Every member of the compatibility interface; the ones the data server
  // does not call answer E_NOTIMPL and are logged.
  YREL_DISP_OVERRIDES(IOLDRASTRION_MEMBERS)

  STDMETHOD(SetDestinationImage)(LONG index, LONG type, IUnknown* image) override;
  // The rest of the controller's interface is not the compatibility object's.
  STDMETHOD(Initialize)(IUnknown*) override { return E_NOTIMPL; }
  STDMETHOD(get_ScanParameters)(IDispatch**) override { return E_NOTIMPL; }
  STDMETHOD(get_TimeSeriesParameters)(IDispatch**) override { return E_NOTIMPL; }
  STDMETHOD(get_StackBrightnessCorrectionParameters)(IDispatch**) override { return E_NOTIMPL; }
  STDMETHOD(get_RunningScanParameters)(IDispatch**) override { return E_NOTIMPL; }
  STDMETHOD(get_RunningTimeSeriesParameters)(IDispatch**) override { return E_NOTIMPL; }
  STDMETHOD(get_RunningStackBrightnessCorrectionParameters)(IDispatch**) override { return E_NOTIMPL; }
  STDMETHOD(get_ScanHardwareInfo)(IDispatch**) override { return E_NOTIMPL; }
  STDMETHOD(get_ScanCalibration)(IDispatch**) override { return E_NOTIMPL; }
  STDMETHOD(get_ScanOptions)(IDispatch**) override { return E_NOTIMPL; }
  STDMETHOD(get_OldRastrion)(IDispatch**) override { return E_NOTIMPL; }
  STDMETHOD(StartSingleGrab)() override { return E_NOTIMPL; }
  STDMETHOD(StartContinuousGrab)() override { return E_NOTIMPL; }
  STDMETHOD(StartBleach)() override { return E_NOTIMPL; }
  STDMETHOD(TimeSeriesPause)(BOOL) override { return E_NOTIMPL; }
  STDMETHOD(StartAutoBrightnessContrastAdjustment)(LONG, LONG) override { return E_NOTIMPL; }
  // The scanning members answer from the grab when one is set, else E_NOTIMPL.
  STDMETHOD(Stop)() override;
  STDMETHOD(IsScanning)(BOOL* scanning) override;
  STDMETHOD(IsGrabbing)(BOOL* grabbing) override;
  STDMETHOD(GetProgress)(DOUBLE* progress) override;
  STDMETHOD(GetProgressCoordinates)(LONG* y, LONG* z, LONG* time, LONG* track, LONG* channel, LONG* average,
                                    LONG* cycle) override;
  STDMETHOD(GetProgressRemainingTime)(DOUBLE* seconds) override;
  STDMETHOD(GetProgressTotalTime)(DOUBLE* seconds) override;

  // The acquisition behind StartScan, StartAutoBC, Halt, the destinations,
  // the progress and the event list; null: the calls are only logged.
  FakeScanGrab* grab = nullptr;
  // Times the progress getters answer instead of the grab's (empty: the grab's).
  std::optional<double> remainingSeconds, totalSeconds;

  STDMETHOD(RemoveEvents)(tagYrelReportedEvent*, LONG) override { return E_NOTIMPL; }
  STDMETHOD(ActivateTimer)(LONG) override { return E_NOTIMPL; }
  STDMETHOD(ActivateMarker)(LONG) override { return E_NOTIMPL; }
  STDMETHOD(EnableTriggerInEvent)(LONG, BOOL) override { return E_NOTIMPL; }
  STDMETHOD(GetScanOrder)(LONG*) override { return E_NOTIMPL; }
  STDMETHOD(GetProgressBytesGrabbed)(ULONG*, ULONG*) override { return E_NOTIMPL; }
  STDMETHOD(GetProgressBytesToGrab)(ULONG*, ULONG*) override { return E_NOTIMPL; }
#define FAKE_RASTRION_LOCK(name) \
  STDMETHOD(Lock##name)(BOOL) override { return E_NOTIMPL; }
  FAKE_RASTRION_LOCK(All) FAKE_RASTRION_LOCK(ScanSize) FAKE_RASTRION_LOCK(Offset) FAKE_RASTRION_LOCK(Zoom)
  FAKE_RASTRION_LOCK(Rotation) FAKE_RASTRION_LOCK(BiDirectional) FAKE_RASTRION_LOCK(Average)
  FAKE_RASTRION_LOCK(Objective) FAKE_RASTRION_LOCK(Frequency) FAKE_RASTRION_LOCK(Detectors)
  FAKE_RASTRION_LOCK(Attenuators) FAKE_RASTRION_LOCK(BeamSplitters) FAKE_RASTRION_LOCK(Collimators)
  FAKE_RASTRION_LOCK(Tracks) FAKE_RASTRION_LOCK(Ratios) FAKE_RASTRION_LOCK(TimeSeries) FAKE_RASTRION_LOCK(Bleach)
  FAKE_RASTRION_LOCK(ReflectionBeampath) FAKE_RASTRION_LOCK(TransmissionBeampath)
#undef FAKE_RASTRION_LOCK
  STDMETHOD(GetErrorMessage)(LONG*, BSTR*, double*) override { return E_NOTIMPL; }
  STDMETHOD(get_TraceFlags)(LONG*) override { return E_NOTIMPL; }
  STDMETHOD(put_TraceFlags)(LONG) override { return E_NOTIMPL; }
  STDMETHOD(TraceGet)(BSTR*) override { return E_NOTIMPL; }
  STDMETHOD(SetTimer)(LONG, double) override { return E_NOTIMPL; }

  // The scan-wide settings the data server does not use answer E_NOTIMPL.
#define FAKE_SCAN_PARAMETER(Name, Type)                                \
  STDMETHOD(get_##Name)(Type*) override { return E_NOTIMPL; }          \
  STDMETHOD(put_##Name)(Type) override { return E_NOTIMPL; }
  FAKE_SCAN_PARAMETER(ScanDimensionX, LONG)
  FAKE_SCAN_PARAMETER(ScanDimensionY, LONG)
  FAKE_SCAN_PARAMETER(ScanDimensionZ, LONG)
  FAKE_SCAN_PARAMETER(ScanDimensionT, LONG)
  FAKE_SCAN_PARAMETER(ScanInterpolationY, LONG)
  FAKE_SCAN_PARAMETER(ScanScalingZ, double)
  FAKE_SCAN_PARAMETER(ScanRotation, double)
  FAKE_SCAN_PARAMETER(ScanOffsetX, double)
  FAKE_SCAN_PARAMETER(ScanOffsetY, double)
  FAKE_SCAN_PARAMETER(ScanOffsetZ, double)
  FAKE_SCAN_PARAMETER(ScanObjective, BSTR)
  FAKE_SCAN_PARAMETER(ScanZoomX, double)
  FAKE_SCAN_PARAMETER(ScanZoomY, double)
  FAKE_SCAN_PARAMETER(ScanScanMode, enumScanMode)
  FAKE_SCAN_PARAMETER(ScanTimeSeries, BOOL)
  FAKE_SCAN_PARAMETER(ScanBiDirectional, BOOL)
  FAKE_SCAN_PARAMETER(ScanTrackMultiplexType, enumMultiplexType)
  FAKE_SCAN_PARAMETER(ScanFilterMode, enumFilterMode)
  FAKE_SCAN_PARAMETER(ScanFilterMethod, enumFilterMethod)
  FAKE_SCAN_PARAMETER(ScanFilterSamplingNumber, LONG)
  FAKE_SCAN_PARAMETER(ScanPixelPeriod, double)
  FAKE_SCAN_PARAMETER(ScanBitsPerSample, LONG)
  FAKE_SCAN_PARAMETER(ScanStackBrightnessCorrection, BOOL)
#undef FAKE_SCAN_PARAMETER
  STDMETHOD(get_ScanFitFramesizeToRoi)(BOOL*) override { return E_NOTIMPL; }
  STDMETHOD(get_ScanUseScanRois)(BOOL*) override { return E_NOTIMPL; }
  STDMETHOD(get_ScanRoiArraySize)(LONG*) override { return E_NOTIMPL; }
  STDMETHOD(put_ScanRoiArraySize)(LONG count) override;
  STDMETHOD(put_ScanUseScanRois)(BOOL use) override;
  STDMETHOD(put_ScanFitFramesizeToRoi)(BOOL fit) override;
  STDMETHOD(SetScanRoiMask)(LONG roi, const BYTE* mask, LONG size, LONG left, LONG top, LONG width, LONG height,
                            LONG startZ, LONG endZ) override;
  // Tracks, ratios, scanner positions and the dump are not the data server's.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  IYRELSCANPARAMETERS_TRACK_MEMBERS(FAKE_NOT_SERVED_)
  IYRELSCANPARAMETERS_RATIO_MEMBERS(FAKE_NOT_SERVED_)
  IYRELSCANPARAMETERS_POSITION_MEMBERS(FAKE_NOT_SERVED_)
#pragma GCC diagnostic pop

  // The hardware information it answers with.
  FakeHardwareInfo hardwareInfo{*this};
  STDMETHOD(GetPixelsXForPointScan)(LONG* pixels);
  STDMETHOD(GetNumberCameras)(LONG* count);
  STDMETHOD(GetCameraNumberModes)(LONG camera, LONG* count);
  STDMETHOD(GetCameraModeBinning)(LONG camera, LONG mode, LONG* binning);
  STDMETHOD(GetCameraModeSuperSampling)(LONG camera, LONG mode, LONG* superSampling);
  STDMETHOD(GetCameraModeFrameWidth)(LONG camera, LONG mode, LONG* width);
  STDMETHOD(GetCameraModeFrameHeight)(LONG camera, LONG mode, LONG* height);
  STDMETHOD(GetCameraModeRGB)(LONG camera, LONG mode, BOOL* rgb);
  STDMETHOD(GetCameraModeRelativeIntensity)(LONG camera, LONG mode, double* intensity);

 private:
  // The modes of a camera, or null; the camera mode at that index, or null.
  const std::vector<CameraMode>* Modes(LONG camera) const;
  const CameraMode* Mode(LONG camera, LONG mode) const;
  template <class T>
  HRESULT ModeValue(const char* name, LONG camera, LONG mode, T* out, T CameraMode::*field);
  // Logs the call; false when the test made the method fail.
  bool Enter(const std::string& name, LONG a = -1, LONG b = -1);
  std::vector<Record>* Channels(LONG track, std::vector<Record> Track::*list);
  HRESULT Add(const std::string& name, std::vector<Record>* list, int size, LONG track, LONG* index);
  HRESULT Delete(const std::string& name, std::vector<Record>* list, LONG a, LONG b, short* ok);
  HRESULT Set(const std::string& name, Record* target, int size, LONG a, LONG b, const VARIANT& record);
  HRESULT Get(const std::string& name, const Record* source, LONG a, LONG b, VARIANT* record);
  Record* At(std::vector<Record>* list, LONG index);
};

}  // namespace yrel::scan::testing
