#pragma once
// CDarvoTrack: the wrapper of one track of a recording and of its data,
// detection, beam-splitter and illumination channel collections, with the
// instrument's track rules:
// - properties: a reader answers the neutral value while not connected, a
//   writer sends only a changed value (unless its comment says otherwise);
// - channel switching: no switching during a scan, at most eight active
//   channels in the recording and the scan controller's detectors per track,
//   camera tracks only in the frame and stack modes, automatic colours, and
//   the spectral detector's grid of output channels around the centre
//   wavelength (DarvoTrackChannels.cpp);
// - detection modes read from the acquired channels and beam splitters and
//   set by switching them, under the recording's hardware lock
//   (DarvoTrackModes.cpp);
// - the filling of a new track from the hardware and the stand
//   (DarvoTrackSetup.cpp), and the check of a stored track against the
//   hardware installed now, with its report (DarvoTrackCheck.cpp).
// Channel numbers are those of tag_ChannelNumber (1 to 8 spectral channels,
// 9 the lambda channel, 10 to 17 channels 1 to 8, 18 monitor, 19
// transmission, 20 to 22 NDD2 to NDD4, 23 camera, 24 to 26 its colours).
//
// Owner: whoever made it (an automation object, a rule's or a tool
// function's stack frame); the owner pointer (the root's site) is not owned.
// The destructor releases the track and its collections. Threads: the
// host's main thread.
#include "automation/core/DarvoProxies.h"
#include "automation/core/KqvBase.h"

class CKqvInterface;
class CDarvoSite;
class CKetraPmts;

class CDarvoTrack : public CKqvBase {
 public:
  CDarvoTrack();
  ~CDarvoTrack() override;

  // Takes over the track's reference and binds its four collections; FALSE
  // when an argument is null or a binding fails.
  BOOL Attach(CKqvInterface* owner, IDispatch* track);
  void Detach();

  // ---- collections (a returned dispatch is a reference for the caller) ----
  LONG GetDataChannelCount();
  IDispatch* GetDataChannelByIndex(LONG index);
  IDispatch* GetDataChannelByName(LPCSTR name);
  BOOL DataChannelExists(LPCSTR name);
  BOOL RemoveDataChannel(LONG index);
  BOOL AddDataChannel(LPCSTR name);
  LONG GetDetectionChannelCount();
  IDispatch* GetDetectionChannelByIndex(LONG index);
  IDispatch* GetDetectionChannelByName(LPCSTR name);
  BOOL DetectionChannelExists(LPCSTR name);
  // Also removes the data channel of the same name.
  BOOL RemoveDetectionChannel(LONG index);
  BOOL AddDetectionChannel(LPCSTR name);
  LONG GetBeamSplitterCount();
  IDispatch* GetBeamSplitterByIndex(LONG index);
  IDispatch* GetBeamSplitterByName(LPCSTR name);
  BOOL BeamSplitterExists(LPCSTR name);
  BOOL RemoveBeamSplitter(LONG index);
  BOOL AddBeamSplitter(LPCSTR name);
  LONG GetIlluminationChannelCount();
  IDispatch* GetIlluminationChannelByIndex(LONG index);
  IDispatch* GetIlluminationChannelByName(LPCSTR name);
  BOOL RemoveIlluminationChannel(LONG index);
  // TRUE also when one of that name is there (nothing changed).
  BOOL AddIlluminationChannel(LPCSTR name);
  BOOL FindDataChannelIndex(LPCSTR name, LONG* index);
  // The activeIndex-th acquired detection channel.
  IDispatch* GetActiveDetectionChannel(LONG activeIndex, BOOL* success);

  // ---- properties ---------------------------------------------------------
  CString GetName();
  void SetName(LPCSTR name);
  double GetTimeBetweenStacks();
  void SetTimeBetweenStacks(double seconds);  // not while a time series is paused
  double GetSampleObservationTime();
  void SetSampleObservationTime(double seconds);  // "SampleObservationTime"
  LONG GetSamplingMode();
  void SetSamplingMode(LONG mode);
  LONG GetSamplingMethod();
  void SetSamplingMethod(LONG method);
  LONG GetSamplingNumber();  // 1 while not connected
  void SetSamplingNumber(LONG number);
  LONG GetMultiplexType();
  void SetMultiplexType(LONG type);  // 2 (stack) is stored as 1 (frame)
  // Zero-based here, one-based at the data server; "MultiplexOrder".
  LONG GetMultiplexOrder();
  void SetMultiplexOrder(LONG order);
  CString GetCollimator1();
  void SetCollimator1(LPCSTR name);
  LONG GetCollimator1Value();
  void SetCollimator1Value(LONG value);
  CString GetCollimator2();
  void SetCollimator2(LPCSTR name);
  LONG GetCollimator2Value();
  void SetCollimator2Value(LONG value);
  BOOL GetAcquire();
  BOOL IsBleachTrack();
  void SetBleachTrack(SHORT on);
  SHORT GetBleachAfterScanNumber();
  void SetBleachAfterScanNumber(SHORT on);  // "IsBleachAfterScanNumber"
  SHORT GetUseBleachParameters();
  void SetUseBleachParameters(SHORT on);
  LONG GetBleachScanNumber();
  void SetBleachScanNumber(LONG number);
  CString GetTriggerIn();  // "None" while not connected
  void SetTriggerIn(LPCSTR name);
  CString GetTriggerOut();
  void SetTriggerOut(LPCSTR name);
  BOOL IsRatioTrack();
  void SetRatioTrack(SHORT on);
  LONG GetBleachCount();
  void SetBleachCount(LONG count);  // below 1 written as 1
  CString GetCondensorFrontlens();
  void SetCondensorFrontlens(LPCSTR name);
  SHORT GetCondensorFrontlensUse();
  void SetCondensorFrontlensUse(SHORT on);
  CString GetFieldStop();
  void SetFieldStop(LPCSTR name);
  double GetFieldStopValue();
  void SetFieldStopValue(double value);
  CString GetCondensorAperture();
  void SetCondensorAperture(LPCSTR name);
  double GetCondensorApertureValue();
  void SetCondensorApertureValue(double value);
  CString GetCondensorRevolver();
  void SetCondensorRevolver(LPCSTR name);
  CString GetCondensorFilter();
  void SetCondensorFilter(LPCSTR name);
  CString GetTransmissionFilter1();
  void SetTransmissionFilter1(LPCSTR name);
  double GetTransmissionFilter1Attenuation();
  void SetTransmissionFilter1Attenuation(double value);
  CString GetTransmissionFilter2();
  void SetTransmissionFilter2(LPCSTR name);
  double GetTransmissionFilter2Attenuation();
  void SetTransmissionFilter2Attenuation(double value);
  SHORT GetEnableBleachRepeat();
  void SetEnableBleachRepeat(SHORT on);
  LONG GetBleachRepeat();
  void SetBleachRepeat(LONG count);
  SHORT GetEnableSpotBleachPosition();
  void SetEnableSpotBleachPosition(SHORT on);
  double GetSpotBleachPositionX();
  void SetSpotBleachPositionX(double value);
  double GetSpotBleachPositionY();
  void SetSpotBleachPositionY(double value);
  double GetBleachPositionZ();
  void SetBleachPositionZ(double value);
  CString GetTubeLensRevolver();
  void SetTubeLensRevolver(LPCSTR name);
  CString GetTubeLensPosition();
  void SetTubeLensPosition(LPCSTR name);

  // With the option "TrackDataForAll" the ...ForAllTracks writer, else this
  // track's; TRUE unless a track cannot be bound.
  BOOL PutTimeBetweenStacks(double seconds);
  BOOL PutSampleObservationTime(double seconds);
  BOOL PutSamplingMode(LONG mode);
  BOOL PutSamplingMethod(LONG method);
  BOOL PutSamplingNumber(LONG number);
  BOOL PutMultiplexType(LONG type);
  BOOL SetTimeBetweenStacksForAllTracks(double seconds);
  BOOL SetSamplingModeForAllTracks(LONG mode);
  BOOL SetSamplingMethodForAllTracks(LONG method);
  BOOL SetSamplingNumberForAllTracks(LONG number);
  BOOL SetMultiplexTypeForAllTracks(LONG type);
  // A camera track alone, else every track that is not camera-only.
  BOOL SetSampleObservationTimeForTracks(double seconds);
  // The ratio track's sources follow the new order.
  BOOL ChangeMultiplexOrder(LONG newOrder);
  // The diameter to every detection channel (TRUE at once for a bleach or ratio track).
  BOOL SetAllPinholeDiameter(double micrometres);
  // The tool functions' stored track configuration of that name; their answer.
  BOOL SaveConfigurationSetting(LPCSTR name);
  BOOL LoadConfigurationSetting(LPCSTR name);
  // The configuration dialog for this track; FALSE without the root's site.
  BOOL LoadSaveConfiguration();

  // ---- channel switching and the spectral window ----------------------------
  BOOL SwitchDetectionChannel(LONG channel, SHORT state, LONG color, LONG bits);
  void SetAcquire(BOOL on);
  BOOL IsLambdaTrack();
  void SetLambdaTrack(BOOL on);
  // Acquired detection channels, a colour camera once.
  BOOL GetNumberOfActiveChannels(LONG* count);
  // A channel of that type (1 to 26) may be switched on: the track has room
  // below the hardware's channels per track (camera green and blue take none).
  BOOL CanSwitchOnChannel(LONG type);
  BOOL HasCamera();
  double GetZovCenterWavelength();
  void SetZovCenterWavelength(double nanometres);
  double GetZovMinCenterWavelength();
  double GetZovMaxCenterWavelength();
  void ShiftZovChannels(double previousCentre);
  BOOL CheckZovWavelengthRange();
  BOOL ResolveZovOverlap(LONG channel);

  // ---- detection modes and beam splitters ---------------------------------
  // last below 0: only first.
  BOOL AnyChannelAcquired(LONG first, LONG last = -1);
  BOOL IsDetectionModeNdd();
  BOOL IsDetectionModeZov();
  BOOL IsDetectionModeAdvanced();
  BOOL IsDetectionModeCamera();
  BOOL SetDetectionModeNdd();
  BOOL SetDetectionModeAdvanced();
  BOOL SetDetectionModeZov();
  BOOL SetDetectionModeCamera();
  BOOL ApplyDetectionModeChannels(LONG mode);
  BOOL GetModeSampleObservationTime(BOOL camera, double* seconds);
  BOOL GetCameraColorMode(BOOL* colour);
  // A channel of that number fits the track's current detection mode; the
  // ratio source check asks it before it switches a source channel on.
  BOOL IsChannelInDetectionMode(LONG channel);
  BOOL SetLambdaDetectionModeStack();
  BOOL SetLambdaDetectionModeUnmixing();
  BOOL IsLambdaDetectionModeStack();
  BOOL IsLambdaDetectionModeUnmixing();
  BOOL CheckBeamSplitters(BOOL nt1Changed);
  BOOL CheckNddBeamSplitters(BOOL firstPair);
  BOOL ResetBeamSplittersForLambda();

  // ---- new tracks ---------------------------------------------------------
  BOOL InitializeNewTrack(SHORT lambda, SHORT bleach, LONG order);
  BOOL InitializeRatioTrack(LONG order);
  BOOL AddHardwareDetectionChannel(LONG index);
  BOOL AddDetectionAndDataChannel(LPCSTR name);
  // The bound channel (a reference for the caller), or null.
  IDispatch* AddLambdaDataChannel(LONG number);
  BOOL AddLaserLineIlluminationChannel(LONG index, SHORT bleach);
  BOOL AddLampIlluminationChannel(LONG index, SHORT bleach);
  BOOL AddHardwareBeamSplitter(LONG index);
  BOOL AddBeamSplitterByName(LPCSTR name);

  // ---- the hardware check (report lines are appended) -----------------------
  BOOL CheckTrack(CString& report);
  BOOL CheckIlluminationChannels(CString& report);
  BOOL UpdateIlluminationChannels();
  BOOL EnsureRatioDataChannels();
  BOOL AssignAmplifiers();

  CKqvInterface* GetOwner() const { return owner_; }
  CKqvProxy<IOleTrack>& Track() { return track_; }
  CKqvProxy<IOleDataChannels>& DataChannels() { return dataChannels_; }
  CKqvProxy<IOleDetectionChannels>& DetectionChannels() { return detectionChannels_; }
  CKqvProxy<IOleBeamSplitters>& BeamSplitters() { return beamSplitters_; }
  CKqvProxy<IOleIlluminationChannels>& IlluminationChannels() { return illuminationChannels_; }

  void Initialize() override;
  void Reset() override;

 private:
  CDarvoSite* Site() const;
  // The spectral detector selected in the hardware's photo detectors (and of type 6 when asked).
  CKetraPmts* SelectSpectralDetector(bool requireSpectral);
  // The acquire flag of a channel number's detection channel (missing or unbindable: FALSE).
  BOOL ChannelAcquired(LONG channel);
  // Off when it exists, can be bound and is acquired.
  void SwitchOffIfAcquired(LONG channel);
  BOOL FitLambdaChannel();
  void SetFilterLinked(LPCSTR splitter, LPCSTR filter);
  template <class Each>
  BOOL ForEachTrack(Each&& each);
  template <class Act>
  BOOL UnderHardwareLock(Act&& act);
  BOOL SetModeFilterSets(bool nt);
  template <class Then>
  BOOL SwitchDetectionMode(SHORT mode, Then&& then);
  void FillStandSettings();
  BOOL CheckBeamSplitterStages(CString& report);
  BOOL CheckDetectionStages(CString& report);
  BOOL CheckCollimators();
  BOOL CheckEmissionFilters();
  BOOL CheckCameraChannels();
  BOOL AddMissingIlluminationChannels(bool lamps);
  void Append(CString& report, const char* format, const char* what);
  void Append(CString& report, const char* format, LONG what);

  CKqvProxy<IOleTrack> track_;
  CKqvInterface* owner_ = nullptr;
  CKqvProxy<IOleDataChannels> dataChannels_;
  CKqvProxy<IOleDetectionChannels> detectionChannels_;
  CKqvProxy<IOleBeamSplitters> beamSplitters_;
  CKqvProxy<IOleIlluminationChannels> illuminationChannels_;
};
