/*
 * Serves the stack brightness correction values of one scan parameter set as get and put
 * properties. A get passes GetValue a small reader; a put passes PutValue an argument test, a
 * writer and the apply operation for the changed group: tracks for the positions, detectors or
 * attenuators for the rest. Two macros produce the indexed properties and route them through four
 * shared helpers, which take the set's accessors as member pointers.
 */
#include "scan/automation/YrelStackBrightnessCorrectionParameters.h"

#include <new>

#include "scan/parameters/ScanParameterDump.h"
#include "scan/parameters/ScanParameterSet.h"

using Self = CYrelStackBrightnessCorrectionParameters;
using Set = CScanParameterSet;

Self* Self::Create(IUnknown* controller) { return new (std::nothrow) Self(controller); }

HRESULT Self::get_PositionFirst(double* value) {
  return GetValue(value, [](const Set& set, double& out) {
    out = set.GetPositionFirst();
    return S_OK;
  });
}

HRESULT Self::put_PositionFirst(double value) {
  // S_OK as the first argument means the value gets no test here: a negative position is passed to
  // the set like any other.
  return PutValue(
      S_OK,
      [&](Set& set) {
        set.SetPositionFirst(value);
        return S_OK;
      },
      {&IScanSetupOperations::ApplyTracks});
}

HRESULT Self::get_PositionLast(double* value) {
  return GetValue(value, [](const Set& set, double& out) {
    out = set.GetPositionLast();
    return S_OK;
  });
}

HRESULT Self::put_PositionLast(double value) {
  return PutValue(
      S_OK,
      [&](Set& set) {
        set.SetPositionLast(value);
        return S_OK;
      },
      {&IScanSetupOperations::ApplyTracks});
}

HRESULT Self::GetDetectorValue(LONG track, LONG detector, double* value, DetectorField field) const {
  return GetValue(value, [&](const Set& set, double& out) {
    // The getter returns a bare double and cannot report a bad index, so the range is tested
    // first. With three detectors on the track, 0 to 2 are read, while -1 and 3 answer
    // E_INVALIDARG.
    if (detector < 0 || detector >= set.GetDetectorCount(track)) return E_INVALIDARG;
    out = (set.*field)(track, detector);
    return S_OK;
  });
}

// Unlike the get, this makes no index test of its own: the setter's bool answer is the verdict,
// and Stored turns it into the put's result.
HRESULT Self::PutDetectorValue(LONG track, LONG detector, double value, DetectorStore store) {
  return PutValue(
      S_OK, [&](Set& set) { return Stored((set.*store)(track, detector, value)); },
      {&IScanSetupOperations::ApplyDetectors});
}

HRESULT Self::GetAttenuatorValue(LONG track, LONG attenuator, double* value, DetectorField field) const {
  return GetValue(value, [&](const Set& set, double& out) {
    if (attenuator < 0 || attenuator >= set.GetAttenuatorCount(track)) return E_INVALIDARG;
    out = (set.*field)(track, attenuator);
    return S_OK;
  });
}

// The DetectorStore type serves here too, because the attenuator setters have the same shape: two
// indices, a double and a bool answer.
HRESULT Self::PutAttenuatorValue(LONG track, LONG attenuator, double value, DetectorStore store) {
  return PutValue(
      S_OK, [&](Set& set) { return Stored((set.*store)(track, attenuator, value)); },
      {&IScanSetupOperations::ApplyAttenuators});
}

// Name is pasted into the property and into the set's accessors, so both must be spelled alike:
// DetectorVoltageFirst gives get_DetectorVoltageFirst, which reads through
// GetDetectorVoltageFirst.
#define DETECTOR_VALUE(Name)                                                   \
  HRESULT Self::get_##Name(LONG track, LONG detector, double* value) {         \
    return GetDetectorValue(track, detector, value, &Set::Get##Name);          \
  }                                                                            \
  HRESULT Self::put_##Name(LONG track, LONG detector, double value) {          \
    return PutDetectorValue(track, detector, value, &Set::Set##Name);          \
  }
DETECTOR_VALUE(DetectorVoltageFirst)
DETECTOR_VALUE(DetectorVoltageLast)
DETECTOR_VALUE(DetectorAmplifierGainFirst)
DETECTOR_VALUE(DetectorAmplifierGainLast)
DETECTOR_VALUE(DetectorAmplifierOffsetFirst)
DETECTOR_VALUE(DetectorAmplifierOffsetLast)
#undef DETECTOR_VALUE

#define ATTENUATOR_VALUE(Name)                                                 \
  HRESULT Self::get_##Name(LONG track, LONG attenuator, double* value) {       \
    return GetAttenuatorValue(track, attenuator, value, &Set::Get##Name);      \
  }                                                                            \
  HRESULT Self::put_##Name(LONG track, LONG attenuator, double value) {        \
    return PutAttenuatorValue(track, attenuator, value, &Set::Set##Name);      \
  }
ATTENUATOR_VALUE(AttenuatorTransmissionFirst)
ATTENUATOR_VALUE(AttenuatorTransmissionLast)
#undef ATTENUATOR_VALUE

HRESULT Self::Dump(BSTR* text) { return DumpText(text, &CScanParameterDump::DumpStackBrightnessCorrection); }
