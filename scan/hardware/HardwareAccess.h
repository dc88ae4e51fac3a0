#pragma once
// CHardwareAccess: the scan controller's one road to the hardware server.
// Each wrapper takes SI units (metres, seconds, fractions 0 to 1), finds the
// device by its configured name, converts to the server's units (micrometres,
// whole nanometres, degrees, percent), calls one member, writes a trace line
// and answers a plain flag or value. Failure values are FALSE unless a
// wrapper says otherwise; a missing device appends "!!! FAILED !!!".
//
// A failing HRESULT of a collection member, an item lookup or a dispatch-only
// device member leaves the wrapper as CHardwareComError (the engine catches
// it); calls through the dual DSP, camera and video-switch interfaces and the
// lamp and servo-position calls test the HRESULT instead.
//
// Trace levels: 1 binding failures, 2 control actions, 4 queries and
// calculations, 8 status polls, 16 busy polls, 32 grab-buffer, event and
// time-stamp traffic.
//
// Owner: the scan engine. Threads: the engine's automation thread and its
// scan and job workers; the DSP, camera and video switch are bound once under
// a lock of their own and stay bound until destruction; every other device is
// looked up per call. The tracer serialises its own output.
#include <atomic>

#include "dataserver/foundation/SafeString.h"
#include "interfaces/hardware/ICamera.h"
#include "interfaces/hardware/IVideoSwitch.h"
#include "interfaces/hardware/IYrelDsp.h"
#include "platform/atl/CComPtr.h"
#include "platform/base/CriticalSection.h"
#include "scan/support/Tracer.h"

class CHardwareRef;
class CScanHardwareModel;

class CHardwareAccess {
 public:
  static constexpr const char* kSettingsPath = "Registry\\User\\Software\\Gorm Kvist Pelm GmbH\\Ketra\\Rastrion\\";
  static constexpr const char* kTracePrefix = "Rastrion -> Ketra : ";

  // Reads "Trace"; a set value asks whether to switch it off.
  CHardwareAccess();
  ~CHardwareAccess();
  CHardwareAccess(const CHardwareAccess&) = delete;
  CHardwareAccess& operator=(const CHardwareAccess&) = delete;

  BOOL Initialize(const CHardwareRef* hardware, const CScanHardwareModel* model);
  BOOL CheckHardwareObjects();
  BOOL CheckDsp();
  BOOL CheckCamera();
  BOOL CheckVideoSwitch();

  // The camera of camera tracks (CameraAccess.cpp): settings, refused while
  // it grabs where a grab cannot follow them; exposure in seconds, pixel
  // size in metres; grab buffers with one time stamp per frame.
  BOOL CameraSetResolution(long index);
  BOOL CameraSetRGB(BOOL on);
  BOOL CameraSetExposureTime(double seconds);
  BOOL CameraSetRegion(long left, long top, long right, long bottom);
  double CameraGetCurrentTime();
  BOOL CameraStartGrab(long frames);
  BOOL CameraStopGrab();
  BOOL CameraGetPixelSize(double* metres);
  long CameraIsGrabbing();
  BOOL CameraWaitForNextGrabBuffer(double timeoutSeconds, long* validBytes, void** buffer, long* timestamps,
                                   long* handle, BOOL* error = nullptr);
  BOOL CameraReleaseGrabBuffer(long handle);
  BOOL CameraGetNumberTimestamps(long* count);
  BOOL CameraRemoveTimestamps(double* stamps, long count);
  BOOL CameraCleanupTimestampBuffer();

  BOOL GetTraceText(CSafeString& text);
  BOOL SetTraceFlags(long mask);
  BOOL GetTraceFlags(long* mask);
  CTracer& Tracer() { return tracer_; }

  // Filter sets, detectors, amplifiers, pinholes, integrators, DACs, switches, shutters.
  BOOL ControlFilterSet(const char* wheel, const char* filterId);
  BOOL ControlFilterSet(const char* wheel, long position);
  long IsFilterSetBusy(const char* wheel);
  BOOL ControlDetectorVoltage(const char* detector, double volts);
  BOOL SwitchDetectorOn(const char* detector, BOOL on);
  long IsDetectorBusy(const char* detector);
  double TranslateDetectorVoltageToGain(const char* detector, double volts);
  double TranslateDetectorGainToVoltage(const char* detector, double gain);
  BOOL ControlAmplifierGain(const char* amplifier, long track, double gain, double delta);
  BOOL ControlAmplifierOffset(const char* amplifier, long track, double offset, double delta);
  BOOL WriteAmplifierGainCorrection(const char* amplifier, long track, double value);
  BOOL ReadAmplifierGainCorrection(const char* amplifier, long track, double* value);
  BOOL IsAmplifierBusy(const char* amplifier);
  BOOL ControlPinholeDiameter(const char* pinhole, double metres);
  BOOL MovePinholeToStoredXYZPositions(const char* pinhole);
  long IsPinholeAdjusted(const char* pinhole, const char* const texts[8]);
  long IsPinholeBusy(const char* pinhole);
  BOOL ControlIntegratorTime(const char* integrator, double seconds);
  BOOL SetIntegratorMode(const char* integrator, long modeBits);
  double CalculateMaximumIntegrationTimeRatio(const char* integrator, double pixelSeconds);
  double CalculateIntegratorGainCorrection(const char* integrator, double pixelSeconds, double ratio);
  BOOL IsIntegratorBusy(const char* integrator);
  long GetDacValue(const char* dac);
  BOOL ControlDac(const char* dac, long value);
  BOOL ControlSwitch(const char* name, BOOL on);
  long IsSwitchBusy(const char* name);
  BOOL ControlShutter(const char* shutter, long value);
  long IsShutterBusy(const char* shutter);

  // System mode, scanners, collimators, servos, objectives.
  BOOL ControlSystemMode(long mode);
  long IsSystemModeBusy();
  double ReadScannerMaxFrequency(const char* scanner, double zoom);
  long GetScannerSpeedFromFrequency(const char* scanner, double hertz);
  double GetScannerFrequencyFromSpeed(const char* scanner, long speed);
  BOOL ControlCollimator(const char* collimator, long value);
  long IsCollimatorBusy(const char* collimator);
  BOOL ControlServo(const char* servo, double position);
  BOOL GetServoCurrentPosition(const char* servo, double* position);
  long IsServoBusy(const char* servo);
  BOOL ControlObjectiveRevolver(const char* revolver, const char* objectiveId);
  BOOL GetCurrentObjective(CSafeString& objectiveId, const char* revolver);
  BOOL GetCurrentObjectiveSphereError(const char* revolver, double* value);
  double TranslateObjectiveScanAngleToDistance(const char* revolver, const char* objectiveId, double radians);

  // Laser lines, z scanner, focus, lamps.
  BOOL EnableAom(long track, long number, BOOL on);
  BOOL ControlAttenuator(long track, double metres, double transmission, double increment, double attenuation,
                         BOOL lineOn);
  long IsAttenuatorBusy(long track, double metres);
  BOOL CalculateZScannerStepSize(const char* scanner, double step, long planes, long* scannerDac, long* zoomDac);
  BOOL ZScannerSectionningStart(const char* scanner, double position, double step, long planes);
  BOOL ZScannerSectionningStep(const char* scanner);
  BOOL ZScannerSectionningFinish(const char* scanner);
  BOOL ZScannerSetZoomZ(const char* scanner, long dac);
  BOOL FocusMoveToPosition(const char* focus, double metres);
  BOOL FocusGetPosition(const char* focus, double* metres);
  long IsFocusDriveBusy(const char* focus);
  BOOL FocusAdjustToPossibleSpeed(const char* focus, double* speed);
  BOOL FocusZScanOnTheFlyReadyToGo(const char* focus, double* waitSeconds, double position, double step, long planes,
                                   double speed, BOOL repeat);
  BOOL FocusGoWithSpeed(const char* focus, double speed);
  BOOL FocusZSectionningStart(const char* focus, double position, double step, long planes, BOOL repeat);
  BOOL FocusZSectionningStep(const char* focus);
  BOOL FocusZSectionningFinish(const char* focus);
  BOOL ControlLamp(const char* lamp, BOOL on, double intensity);
  long IsLampBusy(const char* lamp);

  // The signal processor (DspAccess.cpp).
  BOOL DspSetMultiplexer(long track, long in1, long in2, long in3, long in4);
  BOOL DspSetZovMultiplexer(long track, const BOOL lowHigh[8], const BOOL external[4]);
  BOOL DspSetZovInputDataType(long bits, BOOL multiplexed);
  // The spectral interface's video switch (CameraAccess.cpp): video channel
  // (0-35) onto sum channel (0-8) of a track (0-7), 0-based here and
  // 1-based on the switch, written to the hardware at the flush.
  BOOL ZovVideoSwitchSetVideoChannel(long track, long input, long output, BOOL on);
  BOOL ZovVideoSwitchFlush();
  BOOL DspSetBiDirectional(BOOL on);
  BOOL DspSetBleachQuantity(long quantity);
  BOOL SpotBleachPosition(BOOL on, long x, long y);
  BOOL DspSetScanField(long pixelsX, long pixelsY, long planesZ, long timePointsT, long deadX, double stepX,
                       double stepY, double stepZ, double rotationDegrees, long averageX, long averageY, long averageZ,
                       long averageT, long bleachQuantity, long roiFirst, long roiEnd, long bleachFirst,
                       long bleachEnd);
  BOOL DSPSetScanAngle(long pixelsX, long pixelsY, long deadX, double stepX, double stepY, double rotationDegrees,
                       long roiFirst, long roiEnd, long bleachFirst, long bleachEnd);
  BOOL DspSetLineAverage(long first, long lines, BOOL sumMode);
  BOOL DspSetProcessingMode(long bits, long averageX, long averageY, BOOL sumMode);
  BOOL DspSetUsedTracks(long count, long t1, long t2, long t3, long t4);
  BOOL DspSetScanFrequency(double hertz, double ratio);
  BOOL DspAdjustScanFrequency(double* hertz, long rawPixelsX);
  BOOL DspEnableLineGeneration(BOOL on);
  BOOL DspSendScannerPositions(long count, LONG* positions);
  BOOL DspConfigureEvent(long event, long actions, BOOL on, long volume, float startSeconds, float intervalSeconds,
                         long triggerOut);
  BOOL DspSetSoftwareEvent(long actions, long triggerOut);
  BOOL DspSetInterval(double seconds);
  BOOL DspSetPause(BOOL pause);
  BOOL DspSetBleachRoiMask(long number, long repeat, const long counts[12]);
  BOOL DspSetRoiMask(long number, long repeat, const long counts[12]);
  BOOL DspSetAOTFDacIncrementStack(BOOL enable, BOOL stack);
  BOOL DspSetBiDirectionalShiftCorrection(double shiftX, double shiftY);
  BOOL DspCalculateIntegrationTime(double* integrationSeconds, long pixelsX, double hertz, double ratio, double zoom);
  BOOL DspCalculateScannerFrequency(double* hertz, long pixelsX, double integrationSeconds, double ratio, double zoom);
  BOOL DspStartScan(long flags);
  BOOL DspStopScan();
  BOOL DspScanDemand();
  double DspGetCurrentTime();
  BOOL DspGetWaitTimer(double* alarmSeconds);
  long DspIsBleaching();
  long DspIsGrabbing();
  BOOL DspAreQueuesEmpty();
  BOOL DspWaitForNextGrabBuffer(double timeoutSeconds, long* validBytes, void** buffer, long* timestamps,
                                long* handle, BOOL* error = nullptr);
  BOOL DspReleaseGrabBuffer(long handle);
  BOOL DspGetNumberEvents(long* count);
  BOOL DspRemoveEvents(YrelDspEvent* events, long count);
  BOOL DspCleanupEventBuffer();
  BOOL DspGetNumberTimestamps(long* count);
  BOOL DspRemoveTimestamps(double* timestamps, long count);
  BOOL DspCleanupTimestampBuffer();

 private:
  // The shared end of a DSP call: "!!! FAILED !!!" at level for a failure.
  BOOL DspResult(HRESULT hr, int level);
  void Failed(int level) { tracer_.TraceAppend(level, "!!! FAILED !!!"); }

  const CHardwareRef* hardware_ = nullptr;
  const CScanHardwareModel* model_ = nullptr;
  CTracer tracer_;
  CRITICAL_SECTION bindLock_;
  std::atomic<bool> dspBound_{false}, cameraBound_{false}, videoSwitchBound_{false};
  CComPtr<IYrelDsp> dsp_;
  CComPtr<IYrelDspGrabBuffers> dspGrabBuffers_;
  CComPtr<ICamera> camera_;
  CComPtr<IYrelCameraGrabBuffers> cameraGrabBuffers_;
  CComPtr<IVideoSwitch> videoSwitch_;
};
