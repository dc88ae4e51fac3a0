// Track and channel records applied to the current parameter set as a
// whole, and the channel maps of the destination images.
#include <strings.h>

#include <cmath>
#include <string>
#include <vector>

#include "scan/compat/OldRastrion.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/support/Tracer.h"
#include "scan/hardware/HardwareAccess.h"

using namespace yrel::scan::records;

namespace {

// Compared with the model's detector type, which is a different number from the identifiers in the
// channel name table.
constexpr int kCameraType = 700;
// ApplyDetectors leaves detectors of this type alone; their settings are written by ApplySpectral.
constexpr int kSpectralType = 600;

// Case matters here, whereas detector, data channel and filter set names are compared ignoring it.
bool Same(const std::string& a, const CSafeString& b) { return a == static_cast<const char*>(b); }

}  // namespace

// An empty name never matches, so an unnamed detection record cannot pair up with an unnamed data
// channel. The first match wins. The pointer refers to the track's own list and must not be kept
// past a change to it.
const DataChannel* COldRastrion::DataChannelNamed(const COldRecordTrack& t, const std::string& name) const {
  if (name.empty()) return nullptr;
  for (int i = 0; i < t.data.GetSize(); ++i) {
    const DataChannel* channel = t.data.GetAt(i);
    if (strcasecmp(channel->Name(data::Name).c_str(), name.c_str()) == 0) return channel;
  }
  return nullptr;
}

// Having a camera among the detection records is not enough: the data channel of the same name
// must exist and be set to acquire. A camera whose data channel is off leaves the track an
// ordinary one.
bool COldRastrion::IsCameraRecordTrack(const COldRecordTrack& t) const {
  const CScanHardwareModel* model = engine_->Model();
  for (int i = 0; i < t.detection.GetSize(); ++i) {
    const std::string name = t.detection.GetAt(i)->Name(detection::Name);
    const int d = DetectorIndexFromName(name.c_str());
    if (d < 0 || model->GetDetectorType(d) != kCameraType) continue;
    const DataChannel* channel = DataChannelNamed(t, name);
    if (channel && channel->Int(data::Acquire)) return true;
  }
  return false;
}

// Records give nanometres and the model metres. A line matches when it is less than 1 nm away: a
// record of 488 becomes 4.88e-7 and fits a line at 488.5 nm, but not one at 489.5 nm. The first
// match wins. The result of -1 also serves callers as the sign that a record is not a laser line.
int COldRastrion::LaserLineOf(double nanometres) const {
  const CScanHardwareModel* model = engine_->Model();
  for (int q = 0; q < model->GetNumberAttenuators(); ++q)
    if (std::fabs(model->GetAttenuatorWavelength(q) - nanometres * 1e-9) < 1e-9) return q;
  return -1;
}

// Called for acquiring tracks only, after ApplyRecords has checked engine, set and model. Optional
// parts are written only if the model reports a name for them; a record naming some other part
// gives -1 or an empty string, so an old value does not linger.
void COldRastrion::ApplyTrack(int p, const COldRecordTrack& t) {
  const CScanHardwareModel& model = *engine_->Model();
  CScanParameterSet& set = *set_;
  const Track& r = t.record;
  // The filter settings and the pixel period take no track index, so each acquiring track writes
  // the same ones again.
  set.SetScanFilterMode(r.Int(track::SamplingMode) == 2 ? eFilterModeFrame : eFilterModeLine);
  set.SetScanFilterMethod(r.Int(track::SamplingMethod) == 2 ? eFilterMethodSum : eFilterMethodAverage);
  set.SetScanFilterSamplingNumber(r.Int(track::SamplingNumber));
  // On a camera track the observation time is an exposure, so it must not become the pixel period;
  // it then goes only into the integration time below.
  if (!IsCameraRecordTrack(t)) set.SetScanPixelPeriod(r.Real(track::SampleObservationTime));
  set.SetTrackCameraIntegrationTime(p, r.Real(track::SampleObservationTime));

  CSafeString name;
  // The record's two collimator slots are matched by name, not by position: if the model's
  // collimator 0 is named in slot 2, it takes CollimatorPosition2. A collimator named in neither
  // slot keeps its setting, because the loop moves on before any setter.
  for (int k = 0; k < 2; ++k) {
    if (!model.GetCollimatorName(k, name) || name.IsEmpty()) continue;
    int position = -10000;
    if (Same(r.Name(track::IDAvailableCollimator1), name))
      position = r.Int(track::CollimatorPosition1);
    else if (Same(r.Name(track::IDAvailableCollimator2), name))
      position = r.Int(track::CollimatorPosition2);
    else
      continue;
    if (k == 0)
      set.SetTrackCollimator1Position(p, position);
    else
      set.SetTrackCollimator2Position(p, position);
  }
  // The record holds percent and the set a fraction, so 50 becomes 0.5. The condenser aperture
  // further down is passed on unscaled.
  if (model.GetFieldStopName(name) && !name.IsEmpty())
    set.SetFieldStop(p, Same(r.Name(track::FieldStop), name) ? r.Real(track::FieldStopValue) * 0.01 : -1.0);
  if (model.GetCondensorFrontlensName(name) && !name.IsEmpty())
    set.SetCondensorFrontlens(p, Same(r.Name(track::CondensorFrontlens), name)
                                     ? (r.Int(track::CondensorFrontlensPosition) ? 1 : 0)
                                     : -1);
  if (model.GetCondensorApertureName(name) && !name.IsEmpty())
    set.SetCondensorAperture(p, Same(r.Name(track::CondensorAperture), name) ? r.Real(track::CondensorApertureValue)
                                                                             : -1.0);
  if (model.GetCondensorRevolverName(name) && !name.IsEmpty())
    set.SetCondensorRevolver(p, Same(r.Name(track::CondensorRevolver), name)
                                    ? r.Name(track::CondensorFilter).c_str()
                                    : "");
  if (model.GetNumberTransmittedLightFilterSets() > 0) {
    // A negative value means no filter set has matched yet. The first match replaces it and a
    // second one multiplies: 0.5 and 0.2 give 0.1. Starting from 1.0 would make a track without
    // any match look like full transmission.
    double transmission = -1.0;
    for (int f = 0; f < model.GetNumberTransmittedLightFilterSets(); ++f) {
      if (!model.GetTransmittedLightFilterSetName(f, name)) continue;
      double factor;
      if (Same(r.Name(track::TransmissionFilterset1), name))
        factor = r.Real(track::Transmission1);
      else if (Same(r.Name(track::TransmissionFilterset2), name))
        factor = r.Real(track::Transmission2);
      else
        continue;
      transmission = transmission < 0 ? factor : transmission * factor;
    }
    set.SetFilterTransmission(p, transmission);
  }
  if (model.GetTubeLensRevolverName(name) && !name.IsEmpty())
    set.SetTubeLens(p, Same(r.Name(track::TubeLens), name) ? r.Name(track::TubeLensPosition).c_str() : "");
  set.SetTrackZovCenterWavelength(p, r.Real(track::ZovCenterWavelength) * 1e-9);
  // A negative interval raises the engine's flag and leaves the stored interval as it was. The
  // settings are still applied whenever the two values differ, so the flag change is followed by
  // an apply in that case.
  const double interval = r.Real(track::TimeBetweenStacks);
  engine_->SetNoStackInterval(interval < 0);
  if (set.GetTimeStageTimeInterval(0) != interval) {
    if (interval >= 0) set.SetTimeStageTimeInterval(0, interval);
    engine_->ApplyTimeSeriesSettings();
  }
  set.SetTrackAcquire(p, 1);
}

// The lamps flag is false when ApplySpectral calls this for track 0, which leaves the lamp
// settings from the track loop alone.
void COldRastrion::ApplyLaserLines(int p, const COldRecordTrack& t, bool lamps) {
  CScanParameterSet& set = *set_;
  const CScanHardwareModel& model = *engine_->Model();
  // All lines go off first, so a line without an illumination record ends up off; its transmission
  // values stay as they were.
  for (int a = 0; a < set.GetAttenuatorCount(p); ++a) set.SetAttenuatorOn(p, a, 0);
  for (int i = 0; i < t.illumination.GetSize(); ++i) {
    const Illumination& r = *t.illumination.GetAt(i);
    const int q = LaserLineOf(r.Real(illumination::Wavelength));
    if (q >= 0) {
      set.SetAttenuatorOn(p, q, r.Int(illumination::Acquire));
      // Powers arrive in percent: 25 is stored as 0.25.
      set.SetAttenuatorTransmission(p, q, r.Real(illumination::Power) * 0.01);
      set.SetAttenuatorTransmissionFirst(p, q, r.Real(illumination::PowerFirstImage) * 0.01);
      set.SetAttenuatorTransmissionLast(p, q, r.Real(illumination::PowerLastImage) * 0.01);
    }
    if (!lamps) continue;
    set.SetTransmittedLightLamp(p, 0);
    set.SetReflectedLightLamp(p, 0);
    // A record whose wavelength matched a laser line is not tried as a lamp; the others are
    // compared with the lamp names the model reports.
    if (q >= 0) continue;
    CSafeString lamp;
    const std::string name = r.Name(illumination::Name);
    if (model.GetTransmittedLightLampName(lamp) && !lamp.IsEmpty() && Same(name, lamp)) {
      set.SetTransmittedLightLamp(p, r.Int(illumination::Acquire) ? 1 : 0);
      set.SetTransmittedLightLampIntensity(p, r.Real(illumination::Power) * 0.01);
    }
    if (model.GetReflectedLightLampName(lamp) && !lamp.IsEmpty() && Same(name, lamp)) {
      set.SetReflectedLightLamp(p, r.Int(illumination::Acquire) ? 1 : 0);
      set.SetReflectedLightLampIntensity(p, r.Real(illumination::Power) * 0.01);
    }
  }
}

// A range counts only if its end lies above its start, so equal or zero limits mean unused. With
// 500 to 550 in the first range and zeros in the second, the count is 1 and range 0 runs from 5e-7
// to 5.5e-7 metres.
void COldRastrion::ApplyRanges(int p, int d, const Detection& r) {
  CScanParameterSet& set = *set_;
  const bool first = r.Real(detection::ZovWavelengthEnd1) > r.Real(detection::ZovWavelengthStart1);
  const bool second = r.Real(detection::ZovWavelengthEnd2) > r.Real(detection::ZovWavelengthStart2);
  set.SetZovWavelengthCount(p, d, second ? 2 : first ? 1 : 0, false);
  if (first) {
    set.SetZovWavelengthStart(p, d, 0, r.Real(detection::ZovWavelengthStart1) * 1e-9);
    set.SetZovWavelengthEnd(p, d, 0, r.Real(detection::ZovWavelengthEnd1) * 1e-9);
  }
  if (second) {
    set.SetZovWavelengthStart(p, d, 1, r.Real(detection::ZovWavelengthStart2) * 1e-9);
    set.SetZovWavelengthEnd(p, d, 1, r.Real(detection::ZovWavelengthEnd2) * 1e-9);
  }
}

void COldRastrion::ApplyDetectors(int p, const COldRecordTrack& t) {
  CScanParameterSet& set = *set_;
  const CScanHardwareModel& model = *engine_->Model();
  // Every detector of the track is switched off first; only those with a detection record can come
  // on again below.
  for (int d = 0; d < set.GetDetectorCount(p); ++d) set.SetDetectorAcquire(p, d, 0);
  for (int i = 0; i < t.detection.GetSize(); ++i) {
    const Detection& r = *t.detection.GetAt(i);
    const std::string name = r.Name(detection::Name);
    const int d = DetectorIndexFromName(name.c_str());
    // Names unknown to the model are passed over, and spectral detectors are left to
    // ApplySpectral, which puts their settings on track 0.
    if (d < 0 || model.GetDetectorType(d) == kSpectralType) continue;
    const DataChannel* channel = DataChannelNamed(t, name);
    // Acquisition follows the data channel of the same name, not the detection record's own
    // Acquire field. Without such a channel the detector stays off, yet its gains, pinhole and
    // filter are still written.
    set.SetDetectorAcquire(p, d, channel && channel->Int(data::Acquire) ? 1 : 0);
    set.SetDetectorVoltage(p, d, r.Real(detection::DetectorGain));
    set.SetDetectorVoltageFirst(p, d, r.Real(detection::DetectorGainFirstImage));
    set.SetDetectorVoltageLast(p, d, r.Real(detection::DetectorGainLastImage));
    set.SetDetectorAmplifierGain(p, d, r.Real(detection::AmplifierGain));
    set.SetDetectorAmplifierGainFirst(p, d, r.Real(detection::AmplifierGainFirstImage));
    set.SetDetectorAmplifierGainLast(p, d, r.Real(detection::AmplifierGainLastImage));
    set.SetDetectorAmplifierOffset(p, d, r.Real(detection::AmplifierOffset));
    set.SetDetectorAmplifierOffsetFirst(p, d, r.Real(detection::AmplifierOffsetFirstImage));
    set.SetDetectorAmplifierOffsetLast(p, d, r.Real(detection::AmplifierOffsetLastImage));
    // Micrometres in the record, metres in the set: 100 becomes 1e-4.
    set.SetDetectorPinholeDiameter(p, d, r.Real(detection::PinholeDiameter) * 1e-6);
    set.SetDetectorFilter(p, d, r.Name(detection::IDPotentialFilter).c_str());
    set.SetDetectorZovSpectralScanChannels(p, d, 0);
    ApplyRanges(p, d, r);
  }
}

void COldRastrion::ApplySplitters(int p, const COldRecordTrack& t) {
  const CScanHardwareModel& model = *engine_->Model();
  for (int i = 0; i < t.splitters.GetSize(); ++i) {
    const Splitter& r = *t.splitters.GetAt(i);
    const std::string wheel = r.Name(splitter::IDAvailableFilterSet);
    // The search does not stop at the first hit, so every beam splitter that reports this filter
    // set name gets the filter. Beam splitters no record names keep theirs.
    for (int k = 0; k < model.GetNumberBeamSplitters(); ++k) {
      CSafeString name;
      if (model.GetBeamSplitterFiltersetName(k, name) && name.CompareNoCase(wheel.c_str()) == 0)
        set_->SetBeamSplitterFilter(p, k, r.Name(splitter::IDPotentialFilter).c_str());
    }
  }
}

// Everything goes to parameter-set track 0, whatever the record's multiplex order. It has to run
// after the track loop in ApplyRecords, whose values for track 0 it overwrites. Both flags are
// only ever raised here, so the caller must start them at false; ApplyRatios uses them to decide
// which ratios are in use.
void COldRastrion::ApplySpectral(bool& notRecorded, bool& trackFound) {
  CScanParameterSet& set = *set_;
  const int q = engine_->Model()->DetectorIndexFromIdentifier(601);
  if (q <= 0) return;
  set.SetDetectorAcquire(0, q, 0);
  int spectral = -1;
  for (int s = 0; s < tracks_.GetSize(); ++s) {
    const COldRecordTrack& t = *tracks_.GetAt(s);
    if (!t.record.Int(track::Acquire)) continue;
    for (int i = 0; i < t.detection.GetSize(); ++i) {
      const Detection& r = *t.detection.GetAt(i);
      const std::string name = r.Name(detection::Name);
      if (DetectorIndexFromName(name.c_str()) != q) continue;
      const DataChannel* channel = DataChannelNamed(t, name);
      if (!channel) continue;
      // Two switches matter: the data channel's Acquire decides whether the spectral data are
      // recorded, the detection record's Acquire whether the detector settings are taken over.
      // With the first off and the second on, notRecorded is raised and the settings below are
      // still written.
      const bool acquires = channel->Int(data::Acquire) != 0;
      if (acquires)
        set.SetDetectorAcquire(0, q, 1);
      else
        notRecorded = true;
      if (!r.Int(detection::Acquire)) continue;
      // A later matching track replaces an earlier one, both here and in the detector settings.
      spectral = s;
      set.SetTrackAcquire(0, 1);
      set.SetDetectorVoltage(0, q, r.Real(detection::DetectorGain));
      set.SetDetectorVoltageFirst(0, q, r.Real(detection::DetectorGainFirstImage));
      set.SetDetectorVoltageLast(0, q, r.Real(detection::DetectorGainLastImage));
      // For a channel that is not recorded, fixed values replace the record's amplifier gain and
      // offset: 1.0 and 0.1. The detector voltages come from the record in both cases.
      set.SetDetectorAmplifierGain(0, q, acquires ? r.Real(detection::AmplifierGain) : 1.0);
      set.SetDetectorAmplifierGainFirst(0, q, acquires ? r.Real(detection::AmplifierGainFirstImage) : 1.0);
      set.SetDetectorAmplifierGainLast(0, q, acquires ? r.Real(detection::AmplifierGainLastImage) : 1.0);
      set.SetDetectorAmplifierOffset(0, q, acquires ? r.Real(detection::AmplifierOffset) : 0.1);
      set.SetDetectorAmplifierOffsetFirst(0, q, acquires ? r.Real(detection::AmplifierOffsetFirstImage) : 0.1);
      set.SetDetectorAmplifierOffsetLast(0, q, acquires ? r.Real(detection::AmplifierOffsetLastImage) : 0.1);
      set.SetDetectorPinholeDiameter(0, q, r.Real(detection::PinholeDiameter) * 1e-6);
      set.SetDetectorFilter(0, q, r.Name(detection::IDPotentialFilter).c_str());
      set.SetDetectorZovSpectralScanChannels(0, q, r.Int(detection::ZovSpectralScanChannels));
      ApplyRanges(0, q, r);
    }
  }
  // Without a spectral track, track 0 keeps what the track loop gave it, apart from the spectral
  // detector switched off above.
  if (spectral < 0) return;
  trackFound = true;
  // The spectral detector has track 0 to itself, so the others the track loop may have switched on
  // go off again.
  for (int d = 0; d < set.GetDetectorCount(0); ++d)
    if (d != q) set.SetDetectorAcquire(0, d, 0);
  ApplyLaserLines(0, *tracks_.GetAt(spectral), false);
  ApplySplitters(0, *tracks_.GetAt(spectral));
}

// Writes the first bleach track into bleach entry 0. The result tells ApplyRecords whether the
// time series and bleach settings must be applied as well.
bool COldRastrion::ApplyBleach() {
  const int b = FindBleachTrack();
  if (b < 0) return false;
  CScanParameterSet& set = *set_;
  const Track& r = tracks_.GetAt(b)->record;
  const int index = r.Int(track::Acquire) ? 0 : -1;
  // The comparison has to come before the setters, which overwrite the old values; the start event
  // is compared separately once it has been worked out.
  bool changed = set.GetTimeStageBleachIndex(0) != index || set.GetBleachRepeat(0) != r.Int(track::BleachRepeat) ||
                 set.GetBleachCycles(0) != r.Int(track::BleachCount);
  set.SetTimeStageBleachIndex(0, index);
  set.SetBleachCount(1, false);
  // A trigger takes precedence over a scan number: with TriggerIn 2 and IsBleachAfterScanNumber
  // set, bleaching starts on the trigger. If UseBleachParameters is off, neither field is looked
  // at and the event stays none.
  int start = eTimeSeriesNone;
  if (r.Int(track::UseBleachParameters)) {
    if (r.Int(track::TriggerIn) >= 1)
      start = eTimeSeriesTrigger;
    else if (r.Int(track::IsBleachAfterScanNumber))
      start = eTimeSeriesNumber;
  }
  if (set.GetBleachStartEvent(0) != start) changed = true;
  set.SetBleachStartEvent(0, start);
  set.SetBleachEndEvent(0, eTimeSeriesNumber);
  set.SetBleachStartNumber(0, r.Int(track::BleachScanNumber));
  set.SetBleachCycles(0, r.Int(track::BleachCount));
  set.SetBleachRepeat(0, r.Int(track::BleachRepeat));
  set.SetBleachSpot(0, r.Int(track::EnableSpotBleachPosition));
  set.SetBleachSpotX(0, r.Real(track::SpotBleachPositionX) * 1e-6);
  set.SetBleachSpotY(0, r.Real(track::SpotBleachPositionY) * 1e-6);
  // The Z axis is reversed besides being scaled to metres: 5 becomes -5e-6.
  set.SetBleachPositionZ(0, r.Real(track::BleachPositionZ) * -1e-6);
  set.SetBleachTriggerIn(0, r.Int(track::TriggerIn));
  set.SetBleachTriggerOut(0, r.Int(track::TriggerOut));
  // Bleaching has its own set of laser line switches, cleared first for the same reason as in
  // ApplyLaserLines.
  for (int a = 0; a < set.GetBleachAttenuatorCount(0); ++a) set.SetBleachAttenuatorOn(0, a, 0);
  const COldRecordTrack& t = *tracks_.GetAt(b);
  for (int i = 0; i < t.illumination.GetSize(); ++i) {
    const Illumination& light = *t.illumination.GetAt(i);
    const int q = LaserLineOf(light.Real(illumination::Wavelength));
    if (q < 0) continue;
    set.SetBleachAttenuatorOn(0, q, light.Int(illumination::Acquire));
    set.SetBleachAttenuatorTransmission(0, q, light.Real(illumination::Power) * 0.01);
  }
  return changed;
}

// Hands out ratio slots in two passes over all acquiring tracks: type 6 first, then types 1 to 5.
// Ratios of the second pass may use an unmixed channel as source, so the list of those must be
// complete by then. For channels of type 1, 6, 6 the slots are 2, 0, 1. Other types take no slot.
bool COldRastrion::ApplyRatios(bool notRecorded, bool trackFound) {
  CScanParameterSet& set = *set_;
  std::vector<std::string> unmixed;
  int r = 0;
  auto constants = [&](int ratio, const DataChannel& y) {
    // The 32 constants are reals lying 8 bytes apart in the record; unmix gain and offset follow
    // them as constants 32 and 33.
    for (int j = 0; j < 32; ++j) set.SetRatioConstant(ratio, j, y.Real(data::Constants + 8 * j));
    set.SetRatioConstant(ratio, 32, y.Real(data::UnmixGain));
    set.SetRatioConstant(ratio, 33, y.Real(data::UnmixOffset));
  };
  // Channels that find no ratio slot keep no ratio index; they are traced.
  auto leftOut = [&](const DataChannel& y) {
    if (CHardwareAccess* access = engine_->Access())
      access->Tracer().TraceLine(1, "Ratio channel %s left out: no ratio slot", y.Name(data::Name).c_str());
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (int s = 0; s < tracks_.GetSize(); ++s) {
      COldRecordTrack& t = *tracks_.GetOrCreate(s);
      if (!t.record.Int(track::Acquire)) continue;
      t.ratioOfDataChannel.SetSize(t.data.GetSize());
      for (int i = 0; i < t.data.GetSize(); ++i) {
        const DataChannel& y = *t.data.GetAt(i);
        const int type = y.Int(data::RatioType);
        if (pass == 0 ? type != 6 : (type < 1 || type > 5)) continue;
        // Once the slots run out the channel gets 0, meaning none, and r stays put.
        // MapChannelsToImages relies on that 0 to leave the channel out of the image.
        if (r >= set.GetRatioCount()) {
          t.ratioOfDataChannel.SetAtGrow(i, 0);
          leftOut(y);
          continue;
        }
        constants(r, y);
        set.SetRatioFirstImages(r, 0, y.Int(data::FirstImages1));
        set.SetRatioFirstImages(r, 1, y.Int(data::FirstImages2));
        const std::string sources[2] = {y.Name(data::RatioChannel1), y.Name(data::RatioChannel2)};
        if (pass == 0) {
          set.SetRatioType(r, eRatioUnmix);
          for (int k = 0; k < 2; ++k) {
            // Unmixing reads from track 0, where ApplySpectral puts the spectral detector.
            set.SetRatioTrackSource(r, k, 0);
            set.SetRatioChannelSource(r, k, DetectorIndexFromName(sources[k].c_str()));
          }
          try {
            // Each type 6 channel that gets a slot adds one name, and these slots are given out
            // from 0, so a name's position in the list equals its slot number.
            unmixed.push_back(y.Name(data::Name));
          } catch (const std::bad_alloc&) {
            return false;
          }
          set.SetRatioUsed(r, y.Int(data::Acquire) && notRecorded ? 1 : 0);
        } else {
          // Indexed by RatioType; entry 0 is a filler, since only 1 to 5 get here.
          static const int kTypes[] = {0, eRatioDivide, eRatioSubtract, eRatioRatio, eRatioHill, eRatioRef};
          set.SetRatioType(r, kTypes[type]);
          const int tracks[2] = {y.Int(data::RatioTrack1), y.Int(data::RatioTrack2)};
          for (int k = 0; k < 2; ++k) {
            const int d = DetectorIndexFromName(sources[k].c_str());
            // A source that is no detector name is looked up among the unmixed channels. Track
            // source -1 marks this case, and the channel source is then a position in that list
            // instead of a detector index.
            if (d == -1) {
              int position = 0;
              while (position < int(unmixed.size()) &&
                     strcasecmp(unmixed[size_t(position)].c_str(), sources[k].c_str()) != 0)
                ++position;
              set.SetRatioTrackSource(r, k, -1);
              set.SetRatioChannelSource(r, k, position);
            } else {
              set.SetRatioTrackSource(r, k, tracks[k]);
              set.SetRatioChannelSource(r, k, d);
            }
          }
          // An ordinary ratio is in use unless a spectral track was found whose channels are all
          // recorded. An unmix ratio above needs notRecorded in any case.
          set.SetRatioUsed(r, y.Int(data::Acquire) && (notRecorded || !trackFound) ? 1 : 0);
        }
        // Stored one higher than the slot so that 0 can stand for none: slot 0 is kept as 1.
        t.ratioOfDataChannel.SetAtGrow(i, r + 1);
        ++r;
      }
    }
  }
  // Slots left over from an earlier apply would otherwise stay in use.
  for (int i = r; i < set.GetRatioCount(); ++i) set.SetRatioUsed(i, 0);
  return true;
}

// Translates all records in a fixed order: tracks, spectral detector, bleaching, ratios, then the
// engine's apply calls. The later steps overwrite or depend on the earlier ones, so the order must
// hold.
int COldRastrion::ApplyRecords() {
  // Counts as success: the records are kept, and callers that turn the result into an HRESULT
  // report S_OK.
  if (hardwareLocked_) return 1;
  if (!engine_ || !set_ || !engine_->HasCore() || !engine_->Model()) return 0;
  CScanParameterSet& set = *set_;
  for (int p = 0; p < set.GetTrackCount(); ++p) {
    // The loop runs over the set's tracks, not the records, so a set track that no record links to
    // is switched off and not left with old settings.
    const int s = FindRecordTrack(p);
    if (s < 0) {
      set.SetTrackAcquire(p, 0);
      continue;
    }
    const COldRecordTrack& t = *tracks_.GetAt(s);
    if (t.record.Int(track::Acquire))
      ApplyTrack(p, t);
    else
      set.SetTrackAcquire(p, 0);
    // Laser lines, detectors and splitters are written even for a linked track that does not
    // acquire; ApplyTrack alone is reserved for acquiring ones.
    ApplyLaserLines(p, t, true);
    ApplyDetectors(p, t);
    ApplySplitters(p, t);
  }
  bool notRecorded = false, trackFound = false;
  ApplySpectral(notRecorded, trackFound);
  const bool bleachChanged = ApplyBleach();
  // Needs both flags from ApplySpectral. A failure ends here, before any of the apply calls below.
  if (!ApplyRatios(notRecorded, trackFound)) return 0;
  if (bleachChanged) {
    engine_->ApplyTimeSeriesSettings();
    engine_->ApplyBleachSettings();
  }
  return engine_->ApplyDetectorSettings() ? 1 : 0;
}

// Builds one row per acquiring data channel, at the row its MMFIndex names. It reads the ratio
// indexes that ApplyRatios left in the tracks, so ApplyRecords has to run first. A result of 0 can
// come after rows were already cleared or set.
int COldRastrion::MapChannelsToImages() {
  if (!set_ || !engine_ || !engine_->Model()) return 0;
  for (int image = 0; image < 2; ++image) {
    CChannelMap* map = engine_->GetChannelMap(image);
    if (!map) continue;
    map->SetRowCount(0);
    int n = 0;
    // Tracks are visited by multiplex order, counted from 1, not by list position. Orders nobody
    // holds are skipped, and with duplicates the first record is taken.
    for (int j = 1; j <= tracks_.GetSize(); ++j) {
      int s = -1;
      for (int i = 0; i < tracks_.GetSize() && s < 0; ++i)
        if (tracks_.GetAt(i)->record.Int(track::MultiplexOrder) == j) s = i;
      if (s < 0 || !tracks_.GetAt(s)->record.Int(track::Acquire)) continue;
      // Reverse lookup of FindRecordTrack. It stays -1 for a record that no set track links to,
      // such as a bleach track.
      int p = -1;
      for (int q = 0; q < set_->GetTrackCount() && p < 0; ++q)
        if (FindRecordTrack(q) == s) p = q;
      const COldRecordTrack& t = *tracks_.GetAt(s);
      for (int i = 0; i < t.data.GetSize(); ++i) {
        const DataChannel& y = *t.data.GetAt(i);
        const bool ratio = y.Int(data::RatioType) != 0;
        if (!y.Int(data::Acquire)) {
          // n counts the ratio channels of acquiring tracks, including those that get no row. With
          // one ratio channel off and the next one on, the second gets ratio index 1, not 0.
          if (ratio) ++n;
          continue;
        }
        // A ratio channel that found no ratio slot has no image channel.
        if (ratio && t.ratioOfDataChannel.GetAt(i) <= 0) {
          ++n;
          continue;
        }
        const int a = y.Int(data::MMFIndex);
        // A channel that acquires but has no image index fails the whole mapping.
        if (a < 0) return 0;
        int kind = CChannelMap::kKindDetector, detector = -1, track = -1, ratioIndex = -1;
        if (ratio) {
          kind = CChannelMap::kKindRatio;
          ratioIndex = n++;
        } else if (p >= 0) {
          detector = DetectorIndexFromName(y.Name(data::Name).c_str());
          track = p;
        } else if (strcasecmp(y.Name(data::Name).c_str(), "ChS") == 0) {
          // On a record without a set track, the spectral channel is simply left out, whereas any
          // other detector channel there makes the mapping fail.
          continue;
        } else {
          return 0;
        }
        if (!map->SetRow(a, kind, 1, detector, track, ratioIndex)) return 0;
      }
    }
    map->SetDefault(FALSE);
  }
  return 1;
}
