#pragma once
// CDarvoDetectionChannel: the wrapper of one detection channel of a track
// and its rules: a detector gain or pinhole diameter written to a spectral
// channel goes to its whole spectral group (ChS1 to ChS8 of the track); with
// the same-settings option the gain, the pinhole diameter and the first
// emission filter go to the channel of the same name in every ordinary
// track; on a KALTOR system a written pinhole diameter goes to every channel
// of the track; a new channel takes its devices and starting values from
// the hardware; the first spectral range lies on the spectral detector's
// grid; and the optical quantities (Airy units, optical section, optimal
// pixel number) follow from pinhole, wavelengths and objective.
//
// The spread of a pinhole diameter through a track runs once per write
// (a re-entry while it runs writes only its own channel) and a diameter
// within the server's rounding of the one held counts as unchanged, so it
// always ends.
//
// Owner: its automation object, or a rule's stack frame. The track wrapper
// is borrowed: its holder keeps it alive while this wrapper is used.
// Threads: the host's main thread.
#include "automation/data/DarvoObject.h"

class CDarvoTrack;

class CDarvoDetectionChannel : public CDarvoObject<IOleDetectionChannel> {
 public:
  CDarvoDetectionChannel() : CDarvoObject("CDarvoDetectionChannel", "DetectionChannel") {}

  // FALSE and nothing changed for a null owner or channel; otherwise the
  // channel's reference is taken over (also when the track is null, which
  // answers FALSE).
  BOOL Attach(CKqvInterface* owner, IDispatch* channel, CDarvoTrack* track);
  void Initialize() override;
  CDarvoTrack* GetTrack() const { return track_; }
  // The channel type of the name (0 when not connected or no channel name).
  LONG GetChannelType();

#define KQV_DETECTION_TEXT(Name, Server) \
  CString Get##Name() { return ReadText([](auto& o) { return o.get_##Server(); }); }
#define KQV_DETECTION_VALUE(T, Name, Server) \
  T Get##Name() { return Read(T(0), [](auto& o) { return o.get_##Server(); }); }
  KQV_DETECTION_TEXT(Name, Name)
  KQV_DETECTION_TEXT(PointDetector, IdAvailablePointDetector)
  KQV_DETECTION_VALUE(double, DetectorGainFirstImage, DetectorGainFirstImage)
  KQV_DETECTION_VALUE(double, DetectorGainLastImage, DetectorGainLastImage)
  KQV_DETECTION_TEXT(Amplifier, IdAvailableAmplifier)
  KQV_DETECTION_VALUE(double, AmplifierGainFirstImage, AmplifierGainFirstImage)
  KQV_DETECTION_VALUE(double, AmplifierGainLastImage, AmplifierGainLastImage)
  KQV_DETECTION_VALUE(double, AmplifierOffsetFirstImage, AmplifierOffsetFirstImage)
  KQV_DETECTION_VALUE(double, AmplifierOffsetLastImage, AmplifierOffsetLastImage)
  KQV_DETECTION_TEXT(Pinhole, IdAvailablePinhole)
  KQV_DETECTION_VALUE(double, PinholeDiameter, PinholeDiameter)
  KQV_DETECTION_TEXT(FilterSet1, IdAvailableFilterSet)
  KQV_DETECTION_TEXT(Filter1, IdPotentialFilter)
  KQV_DETECTION_TEXT(FilterSet2, IDAvailableFilterSet1)
  KQV_DETECTION_TEXT(Filter2, IDPotentialFilter1)
  KQV_DETECTION_TEXT(Integrator, IDAvailableIntegrator)
  KQV_DETECTION_VALUE(double, CountingTrigger, CountingTrigger)
  KQV_DETECTION_VALUE(LONG, IntegratorMode, IntegratorMode)
  KQV_DETECTION_VALUE(LONG, SpecialMode, SpecialMode)
  KQV_DETECTION_VALUE(SHORT, Acquire, Acquire)
  KQV_DETECTION_VALUE(double, DetectorGainABC1, DetectorGainABC1)
  KQV_DETECTION_VALUE(double, DetectorGainABC2, DetectorGainABC2)
  KQV_DETECTION_VALUE(double, AmplifierGainABC1, AmplifierGainABC1)
  KQV_DETECTION_VALUE(double, AmplifierGainABC2, AmplifierGainABC2)
  KQV_DETECTION_VALUE(double, AmplifierOffsetABC1, AmplifierOffsetABC1)
  KQV_DETECTION_VALUE(double, AmplifierOffsetABC2, AmplifierOffsetABC2)
  KQV_DETECTION_VALUE(double, ZovWavelengthStart1, ZovWavelengthStart1)
  KQV_DETECTION_VALUE(double, ZovWavelengthEnd1, ZovWavelengthEnd1)
  KQV_DETECTION_VALUE(double, ZovWavelengthStart2, ZovWavelengthStart2)
  KQV_DETECTION_VALUE(double, ZovWavelengthEnd2, ZovWavelengthEnd2)
  KQV_DETECTION_VALUE(LONG, ZovSpectralScanChannels, ZovSpectralScanChannels)
  KQV_DETECTION_TEXT(DyeName, DyeName)
  KQV_DETECTION_TEXT(DyeFolder, DyeFolder)
#undef KQV_DETECTION_TEXT
#undef KQV_DETECTION_VALUE
  double GetDetectorGain() { return GetDetectorGainFirstImage(); }
  double GetAmplifierGain() { return GetAmplifierGainFirstImage(); }
  double GetAmplifierOffset() { return GetAmplifierOffsetFirstImage(); }

  // Change-only writes.
  void SetName(LPCSTR name);
  void SetPointDetector(LPCSTR name);
  void SetAmplifierGainFirstImage(double value);
  void SetAmplifierGainLastImage(double value);
  void SetAmplifierOffsetFirstImage(double value);
  void SetAmplifierOffsetLastImage(double value);
  void SetPinhole(LPCSTR name);
  void SetFilterSet1(LPCSTR name);
  void SetFilterSet2(LPCSTR name);
  void SetIntegrator(LPCSTR name);
  void SetCountingTrigger(double value);
  void SetIntegratorMode(LONG value);
  void SetSpecialMode(LONG value);
  void SetDetectorGainABC1(double value);
  void SetDetectorGainABC2(double value);
  void SetAmplifierGainABC1(double value);
  void SetAmplifierGainABC2(double value);
  void SetAmplifierOffsetABC1(double value);
  void SetAmplifierOffsetABC2(double value);
  void SetZovSpectralScanChannels(LONG value);
  // Change-only, then "DetectionFilter" 1 / "Dye" 1 / "Dye" 2.
  void SetFilter1(LPCSTR name);
  void SetFilter2(LPCSTR name);
  void SetDyeName(LPCSTR name);
  void SetDyeFolder(LPCSTR name);
  // Always written.
  void SetAmplifier(LPCSTR name);
  void SetAcquire(SHORT acquire);
  void SetAmplifierGain(double value);
  void SetAmplifierOffset(double value);
  void SetDetectorGainFirstImage(double value);
  // Always written after the event "ZovWavelength" 1 to 4; the first range
  // snapped to the spectral detector's grid.
  void SetZovWavelengthStart1(double nanometres);
  void SetZovWavelengthEnd1(double nanometres);
  void SetZovWavelengthStart2(double nanometres);
  void SetZovWavelengthEnd2(double nanometres);
  // Change-only (within the server's rounding), then "PinholeDiameter" 1 and,
  // on a KALTOR system, the spread through the track.
  void SetPinholeDiameter(double micrometres);

  // The rules: FALSE when a channel or track on the way cannot be attached.
  BOOL SetHardwareDefaults(CDarvoTrack* track);
  BOOL ApplyDetectorGain(double gain);
  BOOL ApplyDetectorGainToGroup(double gain);
  BOOL ApplyDetectorGainToAllTracks(double gain);
  BOOL ApplyPinholeDiameter(double micrometres);
  BOOL ApplyPinholeDiameterToGroup(double micrometres);
  BOOL ApplyPinholeDiameterToAllTracks(double micrometres);
  BOOL ApplyFilter1(LPCSTR filter);
  BOOL ApplyFilter1ToAllTracks(LPCSTR filter);

  // The value snapped to the spectral detector's grid (unchanged for other channels).
  double SnapToSpectralGrid(double nanometres);
  // The grid point nearest a wavelength (halfway goes up) for a detector of
  // that many channels of that bandwidth (nm) around the centre (nm),
  // within the detector's range.
  static double SnapToGrid(double nanometres, LONG channels, double bandwidth, double centre);
  // Whole nanometres; 0 when not found.
  LONG GetFilter1Wavelength();
  LONG GetMeanExcitationWavelength(CDarvoTrack* track);
  // 0.0 (for the Z resolutions: at most 1.0) means the current diameter; a
  // zoom of 0.0 the recording's zooms.
  double CalculateAiryUnits(double micrometres);
  double CalculateZResolution(double micrometres);
  double CalculateTrackZResolution(double micrometres);
  LONG CalculateOptimalXYResolution(double zoom);
  double CalcPinholeDiameterFromAiry(double airy);

 private:
  // The emission wavelength in nm (the first range's middle for spectral channels).
  double EmissionWavelength();
  // The track's channel named for type, attached to wrapper; FALSE when missing.
  BOOL AttachSibling(CDarvoDetectionChannel& wrapper, CDarvoTrack& track, LPCSTR name);
  template <class Each>
  BOOL ForGroup(Each&& each);
  template <class Each>
  BOOL ForAllTracks(Each&& each);
  void SetFilterSetAndFilter(int wheel, LPCSTR filterSet);

  CDarvoTrack* track_ = nullptr;
};
