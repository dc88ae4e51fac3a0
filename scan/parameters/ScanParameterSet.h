#pragma once
// CScanParameterSet: every setting of one scan as plain data: geometry and
// mode, tracks with detectors, attenuators and beam splitters, camera frame,
// ratio channels, scan regions, scanner positions, time series, stack
// brightness correction and the integration-time options. Lengths in metres,
// times in seconds, angles in degrees, clock times as automation dates.
//
// The accessors only check indices: a read outside an array answers 0, 0.0
// or false, a write outside one answers false and stores nothing. Value
// rules and clamping belong to the automation views.
//
// Owner: the scan set-up holds two (edit and running); jobs make more to save
// the edit set. Threads: no lock of its own; every user holds the engine's
// lock. Never copied as an object: use CopyFrom.
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/parameters/BleachSetting.h"
#include "scan/parameters/RatioChannel.h"
#include "scan/parameters/RegionMask.h"
#include "scan/parameters/ScanRoiList.h"
#include "scan/parameters/ScanTrack.h"
#include "scan/parameters/TimeSeriesMarker.h"
#include "scan/parameters/TimeSeriesTimer.h"
#include "scan/parameters/TimeStage.h"
#include "scan/support/OwningPtrArray.h"

// A getter and a setter for a scalar field.
#define SCAN_SCALAR(Type, Name) \
  Type Get##Name() const { return m_##Name; } \
  void Set##Name(Type value) { m_##Name = value; }

// A getter and a setter for a field of an element reached by indices; the
// getter answers failValue and the setter false outside the arrays.
#define SCAN_ELEMENT_FIELD(Type, Name, failValue, Find, Params, Args) \
  Type Get##Name Params const {                                       \
    const auto* e = Find Args;                                        \
    return e ? e->Name : failValue;                                   \
  }                                                                   \
  bool Set##Name(SCAN_APPEND_PARAMS Params, Type value) {             \
    auto* e = Find Args;                                              \
    if (!e) return false;                                             \
    e->Name = value;                                                  \
    return true;                                                      \
  }
#define SCAN_APPEND_PARAMS(...) __VA_ARGS__

#define SCAN_TRACK_FIELD(Type, Name, fail) SCAN_ELEMENT_FIELD(Type, Name, fail, Track, (int t), (t))
#define SCAN_DETECTOR_FIELD(Type, Name, fail) \
  SCAN_ELEMENT_FIELD(Type, Name, fail, Detector, (int t, int d), (t, d))
#define SCAN_ATTENUATOR_FIELD(Type, Name, fail) \
  SCAN_ELEMENT_FIELD(Type, Name, fail, Attenuator, (int t, int a), (t, a))
#define SCAN_RATIO_FIELD(Type, Name, fail) SCAN_ELEMENT_FIELD(Type, Name, fail, Ratio, (int r), (r))
#define SCAN_MARKER_FIELD(Type, Name, fail) SCAN_ELEMENT_FIELD(Type, Name, fail, Marker, (int m), (m))
#define SCAN_TIMER_FIELD(Type, Name, fail) SCAN_ELEMENT_FIELD(Type, Name, fail, Timer, (int i), (i))
#define SCAN_BLEACH_FIELD(Type, Name, fail) SCAN_ELEMENT_FIELD(Type, Name, fail, Bleach, (int b), (b))
#define SCAN_STAGE_FIELD(Type, Name, fail) SCAN_ELEMENT_FIELD(Type, Name, fail, Stage, (int s), (s))

struct CScannerPosition {
  double x = 0.0;
  double y = 0.0;
};

class CScanParameterSet {
 public:
  CScanParameterSet() = default;
  CScanParameterSet(const CScanParameterSet&) = delete;
  CScanParameterSet& operator=(const CScanParameterSet&) = delete;

  // Scan geometry and mode.
  SCAN_SCALAR(int, ScanDimensionX)
  SCAN_SCALAR(int, ScanDimensionY)
  SCAN_SCALAR(int, ScanDimensionZ)
  SCAN_SCALAR(int, ScanDimensionT)
  SCAN_SCALAR(int, ScanInterpolationY)
  SCAN_SCALAR(double, ScanScalingZ)
  SCAN_SCALAR(double, ScanRotation)
  SCAN_SCALAR(double, ScanOffsetX)
  SCAN_SCALAR(double, ScanOffsetY)
  SCAN_SCALAR(double, ScanOffsetZ)
  SCAN_SCALAR(double, ScanZoomX)
  SCAN_SCALAR(double, ScanZoomY)
  SCAN_SCALAR(int, ScanScanMode)
  SCAN_SCALAR(int, ScanTimeSeries)
  SCAN_SCALAR(int, CameraBinning)
  SCAN_SCALAR(int, CameraSuperSampling)
  SCAN_SCALAR(int, CameraFrameWidth)
  SCAN_SCALAR(int, CameraFrameHeight)
  SCAN_SCALAR(double, CameraOffsetX)
  SCAN_SCALAR(double, CameraOffsetY)
  SCAN_SCALAR(int, ScanStackBrightnessCorrection)
  SCAN_SCALAR(double, PositionFirst)
  SCAN_SCALAR(double, PositionLast)
  SCAN_SCALAR(int, TimeSeriesIntervalIsTreatedAsPause)
  SCAN_SCALAR(int, ScanBiDirectional)
  SCAN_SCALAR(int, ScanTrackMultiplexType)
  SCAN_SCALAR(int, ScanFilterMode)
  SCAN_SCALAR(int, ScanFilterMethod)
  SCAN_SCALAR(int, ScanFilterSamplingNumber)
  SCAN_SCALAR(double, ScanPixelPeriod)
  SCAN_SCALAR(int, ScanBitsPerSample)
  SCAN_SCALAR(int, TimeSeriesStartTriggerIn)
  SCAN_SCALAR(int, TimeSeriesStartTriggerOut)
  SCAN_SCALAR(int, TimeSeriesStartEvent)
  SCAN_SCALAR(double, TimeSeriesStartTime)
  SCAN_SCALAR(double, TimeSeriesStartClockTime)
  SCAN_SCALAR(int, ScanFitFramesizeToRoi)
  SCAN_SCALAR(int, ScanUseScanRois)
  SCAN_SCALAR(int, UseMaximumPossibleIntegrationTime)
  SCAN_SCALAR(double, DefaultIntegrationTimeRatio)

  // The objective name is copied out; null or empty stores the empty text.
  bool GetScanObjective(CSafeString& out) const;
  bool SetScanObjective(const char* name);

  // Tracks.
  int GetTrackCount() const { return tracks_.GetSize(); }
  bool SetTrackCount(int count, bool unset);
  SCAN_TRACK_FIELD(int, TrackAcquire, 0)
  SCAN_TRACK_FIELD(int, TrackCollimator1Position, 0)
  SCAN_TRACK_FIELD(int, TrackCollimator2Position, 0)
  SCAN_TRACK_FIELD(double, TrackZovCenterWavelength, 0.0)
  SCAN_TRACK_FIELD(double, TrackCameraIntegrationTime, 0.0)
  SCAN_TRACK_FIELD(int, CondensorFrontlens, 0)
  SCAN_TRACK_FIELD(double, FieldStop, 0.0)
  SCAN_TRACK_FIELD(double, CondensorAperture, 0.0)
  SCAN_TRACK_FIELD(double, FilterTransmission, 0.0)
  SCAN_TRACK_FIELD(int, TransmittedLightLamp, 0)
  SCAN_TRACK_FIELD(double, TransmittedLightLampIntensity, 0.0)
  SCAN_TRACK_FIELD(int, ReflectedLightLamp, 0)
  SCAN_TRACK_FIELD(double, ReflectedLightLampIntensity, 0.0)
  bool GetCondensorRevolver(int t, CSafeString& out) const;
  bool SetCondensorRevolver(int t, const char* name);
  bool GetTubeLens(int t, CSafeString& out) const;
  bool SetTubeLens(int t, const char* name);
  int GetTrackAcquireSize() const;
  int GetTrackAcquireIndex(int n) const;

  // Detectors of a track.
  int GetDetectorCount(int t) const;
  bool SetDetectorCount(int t, int count, bool unset);
  SCAN_DETECTOR_FIELD(int, DetectorAcquire, 0)
  SCAN_DETECTOR_FIELD(double, DetectorVoltage, 0.0)
  SCAN_DETECTOR_FIELD(double, DetectorVoltageFirst, 0.0)
  SCAN_DETECTOR_FIELD(double, DetectorVoltageLast, 0.0)
  SCAN_DETECTOR_FIELD(double, DetectorAmplifierGain, 0.0)
  SCAN_DETECTOR_FIELD(double, DetectorAmplifierGainFirst, 0.0)
  SCAN_DETECTOR_FIELD(double, DetectorAmplifierGainLast, 0.0)
  SCAN_DETECTOR_FIELD(double, DetectorAmplifierOffset, 0.0)
  SCAN_DETECTOR_FIELD(double, DetectorAmplifierOffsetFirst, 0.0)
  SCAN_DETECTOR_FIELD(double, DetectorAmplifierOffsetLast, 0.0)
  SCAN_DETECTOR_FIELD(double, DetectorPinholeDiameter, 0.0)
  SCAN_DETECTOR_FIELD(int, DetectorZovSpectralScanChannels, 0)
  bool GetDetectorFilter(int t, int d, CSafeString& out) const;
  bool SetDetectorFilter(int t, int d, const char* name);
  int GetDetectorAcquireSize(int t) const;
  int GetDetectorAcquireIndex(int t, int n) const;

  // Spectral ranges of a detector.
  int GetZovWavelengthCount(int t, int d) const;
  bool SetZovWavelengthCount(int t, int d, int count, bool unset);
  double GetZovWavelengthStart(int t, int d, int r) const;
  double GetZovWavelengthEnd(int t, int d, int r) const;
  bool SetZovWavelengthStart(int t, int d, int r, double metres);
  bool SetZovWavelengthEnd(int t, int d, int r, double metres);

  // Attenuators of a track.
  int GetAttenuatorCount(int t) const;
  bool SetAttenuatorCount(int t, int count, bool unset);
  SCAN_ATTENUATOR_FIELD(int, AttenuatorOn, 0)
  SCAN_ATTENUATOR_FIELD(double, AttenuatorTransmission, 0.0)
  SCAN_ATTENUATOR_FIELD(double, AttenuatorTransmissionFirst, 0.0)
  SCAN_ATTENUATOR_FIELD(double, AttenuatorTransmissionLast, 0.0)

  // Beam splitters of a track: one filter name each.
  int GetBeamSplitterCount(int t) const;
  bool SetBeamSplitterCount(int t, int count, bool unset);
  bool GetBeamSplitterFilter(int t, int s, CSafeString& out) const;
  bool SetBeamSplitterFilter(int t, int s, const char* name);

  // Ratio channels; constants 0..33 (32 unmixing gain, 33 unmixing offset),
  // sources and first images 0..1.
  int GetRatioCount() const { return ratios_.GetSize(); }
  bool SetRatioCount(int count, bool unset);
  SCAN_RATIO_FIELD(int, RatioUsed, 0)
  SCAN_RATIO_FIELD(int, RatioType, 0)
  double GetRatioConstant(int r, int k) const;
  bool SetRatioConstant(int r, int k, double value);
  int GetRatioChannelSource(int r, int s) const;
  bool SetRatioChannelSource(int r, int s, int value);
  int GetRatioTrackSource(int r, int s) const;
  bool SetRatioTrackSource(int r, int s, int value);
  int GetRatioFirstImages(int r, int s) const;
  bool SetRatioFirstImages(int r, int s, int value);

  // Usage rules.
  bool IsRatioUsed(int r) const;
  bool IsTrackUsed(int t) const;
  bool IsDetectorUsed(int t, int d) const;
  bool IsRatioSourceOnly(int r) const;
  int GetUsedRatioCount() const;
  bool ExchangeTracks(int first, int second);

  // Scan regions (the list is made on first use) and scanner positions.
  int GetScanRoiCount() const { return rois_ ? rois_->GetSize() : 0; }
  CScanRoiList* GetScanRoiList();
  const CScanRoiList* FindScanRoiList() const { return rois_.get(); }
  bool SetScanRoiCount(int count);
  bool SetScanRoiMask(int region, const void* bits, size_t size, int left, int top, int width, int height,
                      int firstPlane, int lastPlane);
  const CRegionMask* GetScanRoiMask(int region) const;
  int GetScannerPositionCount() const { return static_cast<int>(positions_.size()); }
  CScannerPosition GetScannerPosition(int i) const;
  bool SetScannerPositions(const double* x, const double* y, int count);

  // Time series: markers, timers, bleaches, time stages.
  int GetMarkerCount() const { return markers_.GetSize(); }
  bool SetMarkerCount(int count, bool unset);
  SCAN_MARKER_FIELD(int, MarkerTriggerIn, 0)
  SCAN_MARKER_FIELD(int, MarkerTriggerOut, 0)
  int GetTimerCount() const { return timers_.GetSize(); }
  bool SetTimerCount(int count, bool unset);
  SCAN_TIMER_FIELD(int, TimerTriggerIn, 0)
  SCAN_TIMER_FIELD(int, TimerTriggerOut, 0)
  SCAN_TIMER_FIELD(double, TimerTimeInterval, 0.0)
  int GetBleachCount() const { return bleaches_.GetSize(); }
  bool SetBleachCount(int count, bool unset);
  SCAN_BLEACH_FIELD(int, BleachStartEvent, 0)
  SCAN_BLEACH_FIELD(int, BleachEndEvent, 0)
  SCAN_BLEACH_FIELD(double, BleachStartTime, 0.0)
  SCAN_BLEACH_FIELD(int, BleachStartNumber, 0)
  SCAN_BLEACH_FIELD(double, BleachDuration, 0.0)
  SCAN_BLEACH_FIELD(int, BleachCycles, 0)
  SCAN_BLEACH_FIELD(int, BleachRepeat, 0)
  SCAN_BLEACH_FIELD(int, BleachSpot, 0)
  SCAN_BLEACH_FIELD(double, BleachSpotX, 0.0)
  SCAN_BLEACH_FIELD(double, BleachSpotY, 0.0)
  SCAN_BLEACH_FIELD(double, BleachPositionZ, 0.0)
  SCAN_BLEACH_FIELD(int, BleachTriggerIn, 0)
  SCAN_BLEACH_FIELD(int, BleachTriggerOut, 0)
  int GetBleachAttenuatorCount(int b) const;
  bool SetBleachAttenuatorCount(int b, int count, bool unset);
  int GetBleachAttenuatorOn(int b, int a) const;
  bool SetBleachAttenuatorOn(int b, int a, int on);
  double GetBleachAttenuatorTransmission(int b, int a) const;
  bool SetBleachAttenuatorTransmission(int b, int a, double fraction);
  // The bleach's mask, made empty on first use; null for a bad index.
  CRegionMask* GetBleachRoiMask(int b);
  // Stores the mask for every plane.
  bool SetBleachRoiMask(int b, const void* bits, size_t size, int left, int top, int width, int height);
  int GetTimeStageCount() const { return stages_.GetSize(); }
  bool SetTimeStageCount(int count, bool unset);
  SCAN_STAGE_FIELD(int, TimeStageUsed, 0)
  SCAN_STAGE_FIELD(int, TimeStageEndEvent, 0)
  SCAN_STAGE_FIELD(double, TimeStageTimeInterval, 0.0)
  SCAN_STAGE_FIELD(double, TimeStageDuration, 0.0)
  SCAN_STAGE_FIELD(double, TimeStageClockTime, 0.0)
  SCAN_STAGE_FIELD(int, TimeStageTimeCycles, 0)
  SCAN_STAGE_FIELD(int, TimeStageTriggerIn, 0)
  SCAN_STAGE_FIELD(int, TimeStageTriggerOut, 0)
  SCAN_STAGE_FIELD(int, TimeStageBleachIndex, 0)
  SCAN_STAGE_FIELD(int, TimeStageBleachOnly, 0)

  // Every scalar to its unset marker (the camera fields keep theirs), the
  // objective emptied, every array, the positions and the regions emptied.
  void Invalidate();

  // The whole of source (scalars, objective, tracks with their lists,
  // ratios, markers, timers, bleaches with masks, stages, regions,
  // positions); 0 on success, non-zero when a part could not be taken over
  // (the set then holds what was copied). A null source changes nothing.
  int CopyFrom(const CScanParameterSet* source);

 private:
  const CScanTrack* Track(int t) const;
  CScanTrack* Track(int t);
  const CScanDetector* Detector(int t, int d) const;
  CScanDetector* Detector(int t, int d);
  const CAttenuatorSetting* Attenuator(int t, int a) const;
  CAttenuatorSetting* Attenuator(int t, int a);
  const CRatioChannel* Ratio(int r) const;
  CRatioChannel* Ratio(int r);
  const CTimeSeriesMarker* Marker(int m) const;
  CTimeSeriesMarker* Marker(int m);
  const CTimeSeriesTimer* Timer(int i) const;
  CTimeSeriesTimer* Timer(int i);
  const CBleachSetting* Bleach(int b) const;
  CBleachSetting* Bleach(int b);
  const CTimeStage* Stage(int s) const;
  CTimeStage* Stage(int s);
  const CZovWavelengthRange* Range(int t, int d, int r) const;
  CZovWavelengthRange* Range(int t, int d, int r);
  bool RatioUsedVisiting(int r, std::vector<char>& visiting) const;

  int m_ScanDimensionX = 512;
  int m_ScanDimensionY = 512;
  int m_ScanDimensionZ = 1;
  int m_ScanDimensionT = 1;
  int m_ScanInterpolationY = 1;
  double m_ScanScalingZ = 0.0;
  double m_ScanRotation = 0.0;
  double m_ScanOffsetX = 0.0;
  double m_ScanOffsetY = 0.0;
  double m_ScanOffsetZ = 0.0;
  CSafeString objective_;
  double m_ScanZoomX = 1.0;
  double m_ScanZoomY = 1.0;
  int m_ScanScanMode = eScanModeFrame;
  int m_ScanTimeSeries = 0;
  int m_CameraBinning = 1;
  int m_CameraSuperSampling = 1;
  int m_CameraFrameWidth = 768;
  int m_CameraFrameHeight = 512;
  double m_CameraOffsetX = 0.0;
  double m_CameraOffsetY = 0.0;
  int m_ScanStackBrightnessCorrection = 0;
  double m_PositionFirst = 0.0;
  double m_PositionLast = 0.0;
  int m_TimeSeriesIntervalIsTreatedAsPause = 0;
  int m_ScanBiDirectional = 0;
  int m_ScanTrackMultiplexType = eMultiplexTypeLine;
  int m_ScanFilterMode = eFilterModeInvalid;
  int m_ScanFilterMethod = eFilterMethodAverage;
  int m_ScanFilterSamplingNumber = 1;
  double m_ScanPixelPeriod = 1e-6;
  int m_ScanBitsPerSample = 8;
  int m_TimeSeriesStartTriggerIn = 0;
  int m_TimeSeriesStartTriggerOut = 0;
  int m_TimeSeriesStartEvent = eTimeSeriesNone;
  double m_TimeSeriesStartTime = 0.0;
  double m_TimeSeriesStartClockTime = 0.0;
  COwningPtrArray<CScanTrack> tracks_;
  COwningPtrArray<CTimeSeriesMarker> markers_;
  COwningPtrArray<CRatioChannel> ratios_;
  COwningPtrArray<CTimeSeriesTimer> timers_;
  COwningPtrArray<CTimeStage> stages_;
  COwningPtrArray<CBleachSetting> bleaches_;
  std::vector<CScannerPosition> positions_;
  std::unique_ptr<CScanRoiList> rois_;
  int m_ScanFitFramesizeToRoi = 0;
  int m_ScanUseScanRois = 1;
  int m_UseMaximumPossibleIntegrationTime = 1;
  double m_DefaultIntegrationTimeRatio = 0.7;
};
