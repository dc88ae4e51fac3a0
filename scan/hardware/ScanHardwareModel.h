/*
 * Declares the model as parallel lists with thin inline getters over them. The walk and refresh
 * methods write the lists, and the getters hand out single values, with strings copied into a
 * caller's variable and a 1 or 0 returned for success. Relations between records are kept as
 * indices: a splitter refers to detectors and a laser to a shutter by position, so such an index
 * belongs to the walk that produced it. A reader asks for a count first and then uses indices
 * below it.
 */
#pragma once
// CScanHardwareModel: the scan controller's picture of the scan hardware,
// filled by the identification walk and re-read in part on hardware events
// 26 to 28. Each record kind is a set of parallel lists indexed by the
// record's index (0 is the first device found); reads outside a list give
// its default (0, 0.0, or a failed string read). Units are SI: wavelengths
// and bandwidths in metres, diameters in metres, angles in radians.
//
// Owner: the scan controller, created with Initialize and destroyed with it;
// others keep plain pointers. Threads: no lock of its own; identification,
// refresh and the report run under the controller's critical section, every
// other reader only reads. It holds no hardware-server reference.
#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/SafeString.h"
#include "interfaces/scan/ScanHardwareIdentifiers.h"
#include "scan/support/OwningPtrArray.h"
#include "scan/support/StringList.h"

// A forward declaration is enough here, since the class uses it by pointer and reference; users of
// the getters do not need the hardware access header.
class CHardwareRef;

// Lists of one record kind must be written at the same index, since nothing else ties the values
// of a record together.
class CScanHardwareModel {
 public:
  CScanHardwareModel() = default;
  // Not copyable, so holders of plain pointers all look at the one object that the walk fills.
  CScanHardwareModel(const CScanHardwareModel&) = delete;
  CScanHardwareModel& operator=(const CScanHardwareModel&) = delete;

  // Clear, then the walk; 1 when every step succeeded. A hardware-server
  // error ends the walk with 0 and never leaves it.
  int Identify(const CHardwareRef* hardware);
  // The walk without the reset. Called on a filled model it would write over old records, and
  // surplus ones would remain.
  int Build(const CHardwareRef* hardware);
  // Re-reads filter names, attenuators and lasers; 0 on a count mismatch or error.
  int Refresh(const CHardwareRef* hardware);
  // Drops all records, so indices obtained earlier no longer refer to anything.
  void Clear();
  // The identified-hardware report into text; 0 (text unchanged) on failure.
  int Dump(CSafeString& text) const;

  // Detectors.
  int GetNumberDetectors() const { return detectorId_.GetSize(); }
  int GetDetectorIdentifier(int d) const { return detectorId_.GetAt(d); }
  // The hundred of a known identifier, such as 100 for 101 to 104, or 0 for an unknown one.
  int GetDetectorType(int d) const;
  int GetNumberDetectorsOfType(int type) const;
  // Accepts an identifier or a type and gives the first match, or -1, which has to be tested
  // before it is used as an index.
  int DetectorIndexFromIdentifier(int identifier) const;
  int GetDetectorPhotomultiplierName(int d, CSafeString& out) const { return Read(detectorPmt_, d, out); }
  // A group number, not a detector index: detectors with the same photomultiplier name share it.
  int GetDetectorPhotomultiplierIndex(int d) const { return detectorPmtIndex_.GetAt(d); }
  int GetDetectorNumberSpectralChannels(int d) const { return detectorSpectral_.GetAt(d); }
  // Differs from 1 just for identifier 601, where it equals the number of spectral channels.
  int GetDetectorNumberImageChannels(int d) const { return detectorImage_.GetAt(d); }
  double GetDetectorWavelengthBandWidth(int d) const { return detectorBandwidth_.GetAt(d); }
  double GetDetectorVoltageMin(int d) const { return detectorVoltageMin_.GetAt(d); }
  double GetDetectorVoltageMax(int d) const { return detectorVoltageMax_.GetAt(d); }
  int GetDetectorFiltersetName(int d, CSafeString& out) const { return Read(detectorFilterSet_, d, out); }
  int GetDetectorFiltersetIndex(int d) const { return detectorFilterSetIndex_.GetAt(d); }
  // Length of the name list, which ends at the last filled position: a wheel of 8 positions whose
  // last filter sits at 5 gives 5. The record must have a list, as the pointer is used directly.
  int GetNumberDetectorFilters(int d) const { return detectorFilters_.GetAt(d)->GetSize(); }
  int GetDetectorFilterName(int d, int k, CSafeString& out) const { return Read(detectorFilters_, d, k, out); }
  // Counted from 0; -1 stands for a camera, which has no video channel.
  int GetDetectorVideoChannel(int d) const { return detectorVideo_.GetAt(d); }
  // Names the integrator in use, which may be the fallback and not the one in the device table.
  int GetDetectorIntegratorName(int d, CSafeString& out) const { return Read(detectorIntegrator_, d, out); }
  double GetDetectorPixelTimeMin(int d) const { return detectorPixelMin_.GetAt(d); }
  double GetDetectorPixelTimeMax(int d) const { return detectorPixelMax_.GetAt(d); }
  int GetDetectorPinholeName(int d, CSafeString& out) const { return Read(detectorPinhole_, d, out); }
  int GetDetectorPinholeIndex(int d) const { return detectorPinholeIndex_.GetAt(d); }
  double GetDetectorPinholeDiameterMin(int d) const { return detectorPinholeMin_.GetAt(d); }
  double GetDetectorPinholeDiameterMax(int d) const { return detectorPinholeMax_.GetAt(d); }

  // Beam splitters.
  int GetNumberBeamSplitters() const { return splitterId_.GetSize(); }
  int GetBeamSplitterIdentifier(int s) const { return splitterId_.GetAt(s); }
  // Matches exact identifiers only, with no fallback to a type; -1 when there is none.
  int BeamSplitterIndexFromIdentifier(int identifier) const;
  int GetBeamSplitterFiltersetName(int s, CSafeString& out) const { return Read(splitterFilterSet_, s, out); }
  int GetNumberBeamSplitterFilters(int s) const { return splitterFilters_.GetAt(s)->GetSize(); }
  int GetBeamSplitterFilterName(int s, int k, CSafeString& out) const { return Read(splitterFilters_, s, k, out); }
  int GetNumberBeamSplitterDetectors(int s) const { return splitterDetectors_.GetAt(s)->GetSize(); }
  // Gives a detector index for the detector getters, not an identifier, or -1 when k is out of
  // range.
  int GetBeamSplitterDetector(int s, int k) const { return ListEntry(splitterDetectors_, s, k); }
  int GetNumberBeamSplitterCoupledDetectors(int s) const { return splitterCoupled_.GetAt(s)->GetSize(); }
  int GetBeamSplitterCoupledDetector(int s, int k) const { return ListEntry(splitterCoupled_, s, k); }
  // 1 when the splitter can have a fibre output and the system reports one.
  int IsBeamSplitterInFiberOutPath(int s) const { return splitterFiber_.GetAt(s); }

  int GetNumberCollimators() const { return collimators_.GetSize(); }
  int GetCollimatorName(int i, CSafeString& out) const { return Read(collimators_, i, out); }

  int GetNumberAmplifiers() const { return amplifiers_.GetSize(); }
  int GetAmplifierName(int i, CSafeString& out) const { return Read(amplifiers_, i, out); }
  double GetAmplifierGainMin(int i) const { return amplifierGainMin_.GetAt(i); }
  double GetAmplifierGainMax(int i) const { return amplifierGainMax_.GetAt(i); }
  double GetAmplifierOffsetMin(int i) const { return amplifierOffsetMin_.GetAt(i); }
  double GetAmplifierOffsetMax(int i) const { return amplifierOffsetMax_.GetAt(i); }

  // Attenuators correspond to laser lines one to one, so an attenuator index is also the line's
  // index.
  int GetNumberAttenuators() const { return attenuatorWavelength_.GetSize(); }
  double GetAttenuatorWavelength(int i) const { return attenuatorWavelength_.GetAt(i); }
  // Equal to the maximum for a line with a fixed wavelength.
  double GetAttenuatorWavelengthMin(int i) const { return attenuatorMin_.GetAt(i); }
  double GetAttenuatorWavelengthMax(int i) const { return attenuatorMax_.GetAt(i); }
  // 1 when the attenuator type reported by the hardware is 0.
  int IsAttenuatorRealtimeControlled(int i) const { return attenuatorRealtime_.GetAt(i); }
  int GetAttenuatorAomNumber(int i) const { return attenuatorAom_.GetAt(i); }
  // A constant: the argument is ignored and every attenuator refers to shutter 0.
  int GetShutterFromAttenuator(int) const { return 0; }

  int GetNumberShutters() const { return shutters_.GetSize(); }
  int GetShutterName(int i, CSafeString& out) const { return Read(shutters_, i, out); }

  int GetNumberLasers() const { return lasers_.GetSize(); }
  int GetLaserName(int i, CSafeString& out) const { return Read(lasers_, i, out); }
  int GetNumberLaserWavelengths(int i) const { return laserWavelengths_.GetAt(i)->GetSize(); }
  // Index k runs below GetNumberLaserWavelengths for the same laser.
  double GetLaserWavelength(int i, int k) const { return laserWavelengths_.GetAt(i)->GetAt(k); }
  int IsLaserWavelengthChangeable(int i) const { return laserChangeable_.GetAt(i); }
  // Index into the shutter names. It is 0 also when the laser's shutter name matched no stored
  // shutter.
  int GetShutterFromLaser(int i) const { return laserShutter_.GetAt(i); }
  // A constant as well: every laser refers to collimator 0.
  int GetCollimatorFromLaser(int) const { return 0; }

  // Indices 0 and 1 are the two fixed scanners, 2 the Z scanner if one was found. Success for 0
  // and 1 does not show that the device answered, as their names are stored regardless.
  int GetScannerName(int i, CSafeString& out) const { return Read(scanners_, i, out); }
  double GetScannerMaximumAngle(int i) const { return scannerAngle_.GetAt(i); }
  // The DAC names are likewise stored without regard to the device being present.
  int GetZoomDacName(int i, CSafeString& out) const { return Read(zoomDacs_, i, out); }
  int GetZoomDacMaximum(int i) const { return zoomDacMax_.GetAt(i); }
  int GetOffsetDacName(int i, CSafeString& out) const { return Read(offsetDacs_, i, out); }
  int GetOffsetDacMinimum(int i) const { return offsetDacMin_.GetAt(i); }
  int GetOffsetDacMaximum(int i) const { return offsetDacMax_.GetAt(i); }

  int GetNumberCameras() const { return cameras_.GetSize(); }
  int GetCameraName(int c, CSafeString& out) const { return Read(cameras_, c, out); }
  double GetCameraMinimumExposureTime(int c) const { return cameraExposureMin_.GetAt(c); }
  double GetCameraMaximumExposureTime(int c) const { return cameraExposureMax_.GetAt(c); }
  // Counts monochrome and colour modes together, the monochrome ones first.
  int GetCameraNumberModes(int c) const { return modeBinning_.GetAt(c)->GetSize(); }
  int GetCameraModeBinning(int c, int m) const { return modeBinning_.GetAt(c)->GetAt(m); }
  // 0 or 1 from the camera's mode kind, or for larger frames the rounded-up ratio to the smallest
  // unbinned width.
  int GetCameraModeSuperSampling(int c, int m) const { return modeSuperSampling_.GetAt(c)->GetAt(m); }
  int GetCameraModeRGB(int c, int m) const { return modeColour_.GetAt(c)->GetAt(m); }
  // The camera's own resolution index, which restarts at 0 for the colour modes. It identifies a
  // resolution just together with GetCameraModeRGB.
  int GetCameraModeIndex(int c, int m) const { return modeIndex_.GetAt(c)->GetAt(m); }
  int GetCameraModeFrameWidth(int c, int m) const { return modeWidth_.GetAt(c)->GetAt(m); }
  int GetCameraModeFrameHeight(int c, int m) const { return modeHeight_.GetAt(c)->GetAt(m); }
  // 1 without binning; binning 2 gives 0.5 on a camera that bins linearly and 0.25 on one that
  // bins by area.
  double GetCameraModeIntensityFactor(int c, int m) const { return modeIntensity_.GetAt(c)->GetAt(m); }

  int GetNumberTransmittedLightFilterSets() const { return transmittedSets_.GetSize(); }
  int GetTransmittedLightFilterSetName(int t, CSafeString& out) const { return Read(transmittedSets_, t, out); }
  int GetTransmittedLightFilters(int t) const { return transmittedFilters_.GetAt(t)->GetSize(); }
  // Uses the same k as the filter name, since both lists are written position by position.
  double GetTransmittedLightFilterTransmission(int t, int k) const {
    return transmittedTransmissions_.GetAt(t)->GetAt(k);
  }
  int GetTransmittedLightFilterName(int t, int k, CSafeString& out) const {
    return Read(transmittedFilters_, t, k, out);
  }
  // Here and in the other single-name getters, 1 says that the copy succeeded, not that a device
  // was found.
  int GetCondensorRevolverName(CSafeString& out) const { return Copy(condenserRevolver_, out); }
  int GetNumberCondensorRevolverFilters() const { return condenserFilters_.GetSize(); }
  int GetCondensorRevolverFilter(int k, CSafeString& out) const { return Read(condenserFilters_, k, out); }

  // Objective revolver, focus drive and DSP names are set by the walk without proof that the
  // device exists.
  int GetObjectiveRevolverName(CSafeString& out) const { return Copy(objectiveRevolver_, out); }
  int GetFocusDriveName(CSafeString& out) const { return Copy(focusDrive_, out); }
  int GetDspName(CSafeString& out) const { return Copy(dsp_, out); }
  int GetVideoSwitchName(CSafeString& out) const { return Copy(videoSwitch_, out); }
  int GetGratingServoName(CSafeString& out) const { return Copy(gratingServo_, out); }
  // Both limits are equal when the grating servo serves for adjustment alone, and 0 without a ZOV
  // board.
  double GetZovMinimumCenterWavelength() const { return zovCentreMin_; }
  double GetZovMaximumCenterWavelength() const { return zovCentreMax_; }
  int GetCondensorFrontlensName(CSafeString& out) const { return Copy(frontLens_, out); }
  int GetCondensorApertureName(CSafeString& out) const { return Copy(aperture_, out); }
  // In the servo's own unit, with no conversion applied; the field stop limits are the same.
  double GetCondensorMinimumAperture() const { return apertureMin_; }
  double GetCondensorMaximumAperture() const { return apertureMax_; }
  int GetFieldStopName(CSafeString& out) const { return Copy(fieldStop_, out); }
  double GetFieldStopMinimum() const { return fieldStopMin_; }
  double GetFieldStopMaximum() const { return fieldStopMax_; }
  int GetTubeLensRevolverName(CSafeString& out) const { return Copy(tubeLens_, out); }
  int GetTransmittedLightLampName(CSafeString& out) const { return Copy(transmittedLamp_, out); }
  // Reduces the flag to 0 or 1; the raw masked value would be 2 for the adjustable flag.
  int IsTransmittedLightLampSwitchable() const { return (transmittedLampFlags_ & kSwitchable) ? 1 : 0; }
  int IsTransmittedLightLampIntensityAdjustable() const { return (transmittedLampFlags_ & kAdjustable) ? 1 : 0; }
  int GetTransmittedLightShutterName(CSafeString& out) const { return Copy(transmittedShutter_, out); }
  int GetReflectedLightLampName(CSafeString& out) const { return Copy(reflectedLamp_, out); }
  int IsReflectedLightLampSwitchable() const { return (reflectedLampFlags_ & kSwitchable) ? 1 : 0; }
  int IsReflectedLightLampIntensityAdjustable() const { return (reflectedLampFlags_ & kAdjustable) ? 1 : 0; }
  int GetReflectedLightShutterName(CSafeString& out) const { return Copy(reflectedShutter_, out); }
  // The lower of the two scanners' limits, or 0 when the first scanner was not found.
  int GetMaximumScanSpeedIndex() const { return maxScanSpeed_; }
  int IsZovInterfaceBoard() const { return zovBoard_; }
  // Not simply the negation of the getter above: before a walk both give 0.
  int HasNoZovInterfaceBoard() const { return noZovBoard_; }

  int GetNumberTracks() const { return 4; }
  // Depends on the board, so it is meaningful after a walk; an empty model gives 4.
  int GetNumberDetectorsPerTrack() const { return zovBoard_ ? 8 : 4; }
  int GetPointScanHalfPixelsX() const { return 500; }

  // Distinct-name numbers of a name list (first occurrence numbering).
  static int AssignGroupIndices(const CStringList& names, CDynArray<int>& numbers);

 private:
  // Bits of the lamp flag fields. They are the model's own and differ from the bits the hardware
  // reports.
  static constexpr int kSwitchable = 1, kAdjustable = 2;
  static int Read(const CStringList& list, int index, CSafeString& out);
  static int Read(const COwningPtrArray<CStringList>& lists, int index, int k, CSafeString& out);
  static int Copy(const CSafeString& name, CSafeString& out);
  static int ListEntry(const COwningPtrArray<CDynArray<int>>& lists, int index, int k);

  // Walk steps (ScanHardwareIdentification.cpp).
  int ReadDetectors(const CHardwareRef& hardware);
  // The camera index must already be settled by ReadDetectors, which calls this once for a new
  // camera.
  int ReadCamera(const CHardwareRef& hardware, int camera, const char* name);
  // Has to run after ReadDetectors, whose records it looks up.
  int ReadBeamSplitters(const CHardwareRef& hardware, int fiberOut);
  // Shared by the walk and the refresh; the refresh compares the line count before calling it.
  int ReadAttenuators(const CHardwareRef& hardware);
  // Looks up shutter names, so the shutters must be stored first. The refresh uses it too.
  int ReadLasers(const CHardwareRef& hardware);
  int ReadBeamPath(const CHardwareRef& hardware);
  int RefreshFilters(const CHardwareRef& hardware);

  // Entry d of these lists describes detector d; the identifier list sets the detector count. The
  // two filter set and pinhole index lists are derived from names after all detectors are read.
  CDynArray<int> detectorId_, detectorPmtIndex_, detectorSpectral_, detectorImage_, detectorFilterSetIndex_,
      detectorVideo_, detectorPinholeIndex_;
  CDynArray<double> detectorBandwidth_, detectorVoltageMin_, detectorVoltageMax_, detectorPixelMin_,
      detectorPixelMax_, detectorPinholeMin_, detectorPinholeMax_;
  CStringList detectorPmt_, detectorFilterSet_, detectorIntegrator_, detectorPinhole_;
  // Names by wheel position, one list for a detector with a filter set.
  COwningPtrArray<CStringList> detectorFilters_;
  CDynArray<int> detectorPositions_;  // the filter set's position count at identification, 0 without a set

  CDynArray<int> splitterId_, splitterFiber_;
  CStringList splitterFilterSet_;
  COwningPtrArray<CStringList> splitterFilters_;
  CDynArray<int> splitterPositions_;  // the same for the beam splitters' sets
  // Hold detector indices, not identifiers, and leave out detectors that were not found.
  COwningPtrArray<CDynArray<int>> splitterDetectors_, splitterCoupled_;

  CStringList collimators_, amplifiers_, shutters_, lasers_, scanners_, zoomDacs_, offsetDacs_, cameras_,
      transmittedSets_, condenserFilters_;
  CDynArray<double> amplifierGainMin_, amplifierGainMax_, amplifierOffsetMin_, amplifierOffsetMax_;
  // The wavelength list sets the attenuator count that a refresh compares with the hardware's.
  CDynArray<double> attenuatorWavelength_, attenuatorMin_, attenuatorMax_;
  CDynArray<int> attenuatorRealtime_, attenuatorAom_;
  COwningPtrArray<CDynArray<double>> laserWavelengths_;
  // The second list refers to entries of the shutter name list.
  CDynArray<int> laserChangeable_, laserShutter_;
  CDynArray<double> scannerAngle_;
  CDynArray<int> zoomDacMax_, offsetDacMin_, offsetDacMax_;
  CDynArray<double> cameraExposureMin_, cameraExposureMax_;
  // Outer index is the camera, inner index the mode. The six lists and the intensity factors of a
  // camera have the same length, and the binning list stands for the mode count.
  COwningPtrArray<CDynArray<int>> modeBinning_, modeSuperSampling_, modeColour_, modeIndex_, modeWidth_, modeHeight_;
  COwningPtrArray<CDynArray<double>> modeIntensity_;
  COwningPtrArray<CStringList> transmittedFilters_;
  // Runs parallel to the transmitted-light filter names, position by position.
  COwningPtrArray<CDynArray<double>> transmittedTransmissions_;

  // Single devices, stored by name alone; Clear empties them, and the walk fills those it finds or
  // takes for granted.
  CSafeString objectiveRevolver_, focusDrive_, dsp_, videoSwitch_, gratingServo_, frontLens_, aperture_, fieldStop_,
      tubeLens_, transmittedLamp_, transmittedShutter_, reflectedLamp_, reflectedShutter_, condenserRevolver_;
  double zovCentreMin_ = 0, zovCentreMax_ = 0, apertureMin_ = 0, apertureMax_ = 0, fieldStopMin_ = 0,
         fieldStopMax_ = 0;
  // The lamp flags are gathered over several lamps, so they must be 0 when a walk begins.
  int transmittedLampFlags_ = 0, reflectedLampFlags_ = 0, maxScanSpeed_ = 0, zovBoard_ = 0, noZovBoard_ = 0;
};
