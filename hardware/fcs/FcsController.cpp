/*
 * Serves the automation interface of FCS measurements: methods check their result pointers, keep
 * settings in this object and pass the work to six parts for illumination, detection path, motion,
 * live display, sequences and measurement. The parts are owned here and refer back to the
 * controller. Setting a value of the beam path usually stores it in a list first and then has a
 * part apply it to the hardware. Many refusals go to the error log through Report while the call
 * still returns S_OK, so a client has to look at more than the HRESULT. Shutdown stops what is
 * running before the parts are destroyed.
 */
#include "hardware/fcs/FcsController.h"

#include <cmath>

#include "hardware/core/ErrorReport.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/core/SystemInfo.h"
#include "hardware/detection/DacOle.h"
#include "hardware/fcs/FcsDetectionPath.h"
#include "hardware/fcs/FcsIllumination.h"
#include "hardware/fcs/FcsLiveDisplay.h"
#include "hardware/fcs/FcsMeasurement.h"
#include "hardware/fcs/FcsMotion.h"
#include "hardware/fcs/FcsSequences.h"
#include "hardware/light/Collim.h"
#include "hardware/light/CollimColl.h"
#include "hardware/microscope/Stage.h"
#include "hardware/microscope/StageColl.h"
#include "platform/base/SectionLock.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {

// VARIANT_TRUE is -1. A bool converted directly would become 1, and a client comparing with
// VARIANT_TRUE would take it for false.
constexpr VARIANT_BOOL B(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// Builds a new string and can therefore throw when memory is short; several callers catch this and
// turn it into a log message or a FALSE answer.
std::string Text(BSTR text) { return com::BstrToUtf8(text); }

// A missing result pointer gives E_INVALIDARG and nothing is written. The value is already worked
// out when this is called, so it suits stored fields; Answer is for values that have to be asked
// for.
template <class T>
HRESULT Out(T* out, T value) {
  if (!out) return E_INVALIDARG;
  *out = value;
  return S_OK;
}

// As Out, but asks the part only when there is somewhere to put its answer:
// a missing result pointer does nothing else.
template <class T, class Ask>
HRESULT Answer(T* out, Ask ask) {
  // Tested before ask runs, because ask may reach a device or take time.
  if (!out) return E_INVALIDARG;
  *out = ask();
  return S_OK;
}

// A new BSTR of the text; when it cannot be made, the message and an empty
// string (when even that fails, none).
HRESULT OutText(const CFcsController& c, BSTR* out, const std::string& text, const char* lowOnMemory) {
  // By COM's rule for results, the client frees the string. The message may be null, as for
  // GetCurrentStage, and a failed allocation then goes unlogged.
  if (!out) return E_INVALIDARG;
  *out = com::BstrFromUtf8(text);
  if (!*out) {
    if (lowOnMemory) c.Report(lowOnMemory);
    *out = com::BstrFromUtf8("");
  }
  return S_OK;
}

}  // namespace

// The locks are set up before the parts, which receive this controller and may use them. While a
// part is being built, the ones created after it are still null, so its constructor must not call
// on them through the controller.
CFcsController::CFcsController() : CKqvObject("FcsController") {
  SetIdentity("FCS Controller", "FCS measurement controller");
  InitializeCriticalSection(&mainLock_);
  InitializeCriticalSection(&stageLock_);
  illumination_ = std::make_unique<CFcsIllumination>(*this);
  detection_ = std::make_unique<CFcsDetectionPath>(*this);
  motion_ = std::make_unique<CFcsMotion>(*this);
  display_ = std::make_unique<CFcsLiveDisplay>(*this);
  sequences_ = std::make_unique<CFcsSequences>(*this);
  measurement_ = std::make_unique<CFcsMeasurement>(*this);
}

// Brings the object to its starting state: stored step DAC voltages first, then the calibration
// offsets, and last the laser module mirror and the lasers, with the light off.
HRESULT CFcsController::FinalConstruct() {
  illumination_->LoadStepDacVoltages();
  if (CHardwareSystem* system = CFcsDevices::System()) {
    const CSystemInfo* info = system->SystemInfo();
    // The offsets are read only on a system that answers yes to both questions; otherwise they
    // keep their initial values. The axis number is turned into the names "X", "Y" and "Z", the
    // same ones SetCalibrationOffset writes under.
    if (info && info->IsKQV() && info->IsFCS())
      for (int axis = 0; axis < 3; ++axis)
        offsets_[axis] = const_cast<CSystemInfo*>(info)->GetFcsCalibrationOffset(system->Database(),
                                                                                 std::string(1, char('X' + axis)));
  }
  illumination_->SetLaserModuleMirror();
  illumination_->ApplyLasers(false);
  return S_OK;
}

// Shutdown comes first, while the parts still exist. They are then destroyed in the reverse order
// of their creation, and the locks go last, after everything that could still take them.
CFcsController::~CFcsController() {
  Shutdown();
  measurement_.reset();
  sequences_.reset();
  display_.reset();
  motion_.reset();
  detection_.reset();
  illumination_.reset();
  DeleteCriticalSection(&stageLock_);
  DeleteCriticalSection(&mainLock_);
}

// Runs its steps once: a client may call it early, and the destructor calls it again without
// effect. The mark is set before the work, so a call arriving from inside one of the steps returns
// at once.
void CFcsController::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  // Asks the measurement, the pinhole adjustment and the scan to stop before the parts that carry
  // them out are shut down.
  StopMeasure();
  measurement_->IdleCheck();
  measurement_->Shutdown();
  sequences_->Shutdown();
  motion_->StopWorkers();
  // The correlator is released only after the measurement, the sequences and the motion workers
  // have been told to end.
  display_->Accumulator().ReleaseCorrelator();
  // The counterpart of LoadStepDacVoltages in FinalConstruct: the voltages kept here are those the
  // next controller starts with.
  illumination_->StoreStepDacVoltages();
}

void CFcsController::OnSystemStateChanged(long state) { illumination_->OnSystemStateChanged(state); }

// Logs under this object's name. It is const so that the helpers below, which get a const
// controller, can report too.
void CFcsController::Report(const std::string& text) const {
  // Without the system object there is no error log.
  if (CFcsDevices::System()) ReportDeviceError(GetName(), text);
}

// Returns a copy made under the lock. A reference would let the caller read the name while
// SetCurrentStage is replacing it.
std::string CFcsController::CurrentStageName() const {
  platform::SectionLock lock(stageLock_);
  return currentStage_;
}

// ---- measure parameters and carrier -------------------------------------------------

#define FCS_PLAIN(Name, field, Type)                                                        \
  STDMETHODIMP CFcsController::get_##Name(Type* value) { return Out(value, Type(field)); } \
  STDMETHODIMP CFcsController::put_##Name(Type value) {                                     \
    field = value;                                                                          \
    return S_OK;                                                                            \
  }
// Flags are stored as 1 or 0 whatever nonzero value the client sends: VARIANT_TRUE arrives as -1,
// is kept as 1 and is read back as VARIANT_TRUE.
#define FCS_FLAG(Name, field)                                                                             \
  STDMETHODIMP CFcsController::get_##Name(VARIANT_BOOL* value) { return Out(value, B(field != 0)); }      \
  STDMETHODIMP CFcsController::put_##Name(VARIANT_BOOL value) {                                           \
    field = value != 0 ? 1 : 0;                                                                           \
    return S_OK;                                                                                          \
  }

// Each entry makes one get and one put. The put keeps the number as it was given and touches no
// device, so these settings take effect only when something reads them. Settings that must reach
// the hardware at once are written out as methods further down.
FCS_PLAIN(WorkingDirection, parameters_.workingDirection, LONG)
FCS_PLAIN(BleachTime, parameters_.bleachTime, DOUBLE)
FCS_PLAIN(MeasureTime, parameters_.measureTime, DOUBLE)
FCS_PLAIN(MeasureRepeatCount, parameters_.measureRepeatCount, LONG)
FCS_FLAG(Kinetics, parameters_.kinetics)
FCS_PLAIN(KineticsMeasureDuration, parameters_.kineticsMeasureDuration, DOUBLE)
FCS_PLAIN(KineticsCount, parameters_.kineticsCount, LONG)
FCS_PLAIN(KineticsType, parameters_.kineticsType, LONG)
FCS_FLAG(BaseLineCorrection, parameters_.baseLineCorrection)
FCS_PLAIN(CarrierReferencePositionX, carrier_.referenceX, DOUBLE)
FCS_PLAIN(CarrierReferencePositionY, carrier_.referenceY, DOUBLE)
FCS_PLAIN(CarrierRows, carrier_.rows, LONG)
FCS_PLAIN(CarrierColumns, carrier_.columns, LONG)
FCS_PLAIN(CarrierRowGap, carrier_.rowGap, DOUBLE)
FCS_PLAIN(CarrierColumnGap, carrier_.columnGap, DOUBLE)
FCS_FLAG(UsePosArrayInsteadOfCarrier, carrier_.usePositionArrays)
FCS_PLAIN(AutoCutThresholdFactorRightHighIntensity, parameters_.autoCutRightHigh, LONG)
FCS_PLAIN(AutoCutThresholdFactorLeftHighIntensity, parameters_.autoCutLeftHigh, LONG)
FCS_PLAIN(AutoCutThresholdFactorRightLowIntensity, parameters_.autoCutRightLow, LONG)
FCS_PLAIN(AutoCutThresholdFactorLeftLowIntensity, parameters_.autoCutLeftLow, LONG)
FCS_FLAG(AutoCut, parameters_.autoCut)

#undef FCS_PLAIN
#undef FCS_FLAG

STDMETHODIMP CFcsController::get_EnableAdditionalLaserShutter(VARIANT_BOOL* value) {
  return Out(value, B(parameters_.additionalLaserShutter != 0));
}
// Stores the flag and sets the lasers again at once. Passing the present light state back in keeps
// the light on or off as it was.
STDMETHODIMP CFcsController::put_EnableAdditionalLaserShutter(VARIANT_BOOL value) {
  parameters_.additionalLaserShutter = value != 0 ? 1 : 0;
  illumination_->ApplyLasers(illumination_->LightOn());
  return S_OK;
}

STDMETHODIMP CFcsController::get_AOTFFactor(LONG* value) { return Out(value, LONG(parameters_.aotfFactor)); }
// Applied at once like the shutter flag, so a change of factor during illumination does not wait
// for the next switching of the light.
STDMETHODIMP CFcsController::put_AOTFFactor(LONG value) {
  parameters_.aotfFactor = value;
  illumination_->ApplyLasers(illumination_->LightOn());
  return S_OK;
}

STDMETHODIMP CFcsController::get_HigherLaserPowerBleachMode(VARIANT_BOOL* value) {
  return Out(value, B(parameters_.higherLaserPowerBleachMode != 0));
}
// Keeps the client's number itself, so VARIANT_TRUE is stored as -1; the get tests for nonzero.
// The lasers are not set again here, unlike after a change of the AOTF factor.
STDMETHODIMP CFcsController::put_HigherLaserPowerBleachMode(VARIANT_BOOL value) {
  parameters_.higherLaserPowerBleachMode = long(value);
  return S_OK;
}

STDMETHODIMP CFcsController::get_SpecialTriggerModeChannel(LONG* value) { return Out(value, LONG(triggerChannel_)); }
STDMETHODIMP CFcsController::put_SpecialTriggerModeChannel(LONG value) {
  triggerChannel_ = value;
  return S_OK;
}

// Replaces all three coordinate lists with copies, so the client may free its arrays after the
// call.
STDMETHODIMP CFcsController::SetSamplePostions(LONG count, DOUBLE* x, DOUBLE* y, DOUBLE* z) {
  // A count of 0 is valid even with null arrays and empties the lists. A negative count, or a
  // missing array with a positive count, is logged and leaves the old lists as they are.
  if (count < 0 || (count > 0 && (!x || !y || !z))) {
    Report("Low on memory 5");
    return S_OK;
  }
  try {
    // An exception must not leave a COM method, so a failed allocation ends in the log and the
    // call returns S_OK.
    carrier_.x.assign(x, x + count);
    carrier_.y.assign(y, y + count);
    carrier_.z.assign(z, z + count);
  } catch (...) {
    Report("Low on memory 5");
  }
  return S_OK;
}

// Replaces the whole distribution. With size 3 and the values -1, 0, 5 the list becomes 1, 0, 1;
// size 0 empties it, and the array may then be null.
STDMETHODIMP CFcsController::SetSampleDistribution(LONG size, VARIANT_BOOL* use) {
  if (size < 0 || (size > 0 && !use)) {
    Report("Low on memory 6");
    return S_OK;
  }
  try {
    carrier_.distribution.assign(size_t(size), 0);
    for (LONG i = 0; i < size; ++i) carrier_.distribution[size_t(i)] = use[i] != 0 ? 1 : 0;
  } catch (...) {
    Report("Low on memory 6");
  }
  return S_OK;
}

// ---- beam-path lists ---------------------------------------------------------------------

namespace {

// Sets the length of a beam-path list. A count the list cannot take is logged, and S_OK is
// returned all the same, so the caller cannot see the failure from the result.
template <class Record>
HRESULT PutCount(CFcsController& c, FcsList<Record>& list, LONG count, const char* message) {
  if (!ResizeFcsList(list, count)) c.Report(message);
  return S_OK;
}

}  // namespace

STDMETHODIMP CFcsController::get_DetectorCount(LONG* value) { return Out(value, LONG(path_.detectors.size())); }
STDMETHODIMP CFcsController::put_DetectorCount(LONG value) {
  PutCount(*this, path_.detectors, value, "Low on memory 1");
  // Changing the detectors or the correlations ends with this call, since both decide how the
  // channel filter sets are applied. It also runs when the resize failed.
  detection_->ApplyChannelFilterSets();
  return S_OK;
}
STDMETHODIMP CFcsController::get_AttenuatorCount(LONG* value) { return Out(value, LONG(path_.attenuators.size())); }
STDMETHODIMP CFcsController::put_AttenuatorCount(LONG value) {
  PutCount(*this, path_.attenuators, value, "Low on memory 2");
  // The attenuators carry the laser lines' powers, so the light is set again from the resized
  // list.
  illumination_->ReapplyIllumination();
  return S_OK;
}
STDMETHODIMP CFcsController::get_BeamSplitterCount(LONG* value) {
  return Out(value, LONG(path_.beamSplitters.size()));
}
// Only the list changes. A beam splitter is moved when its filter set or filter is written.
STDMETHODIMP CFcsController::put_BeamSplitterCount(LONG value) {
  return PutCount(*this, path_.beamSplitters, value, "Low on memory 3");
}
STDMETHODIMP CFcsController::get_CollimatorCount(LONG* value) { return Out(value, LONG(path_.collimators.size())); }
STDMETHODIMP CFcsController::put_CollimatorCount(LONG value) {
  return PutCount(*this, path_.collimators, value, "Low on memory 4");
}
STDMETHODIMP CFcsController::get_CorrelationCount(LONG* value) { return Out(value, LONG(path_.correlations.size())); }
// The count alone can change which channels are correlated, so the channel filter sets are applied
// again here, as after a change of channel A or B.
STDMETHODIMP CFcsController::put_CorrelationCount(LONG value) {
  PutCount(*this, path_.correlations, value, "Low on memory 7");
  detection_->ApplyChannelFilterSets();
  return S_OK;
}
STDMETHODIMP CFcsController::get_ChannelFilterSetCount(LONG* value) {
  return Out(value, LONG(path_.channelFilterSets.size()));
}
STDMETHODIMP CFcsController::put_ChannelFilterSetCount(LONG value) {
  return PutCount(*this, path_.channelFilterSets, value, "Low on memory 26");
}

namespace {

// An indexed number of a list: the get reports `request` for a bad index and
// answers 0; the put reports `set` and changes nothing.
template <class Record, class T, class Field>
HRESULT GetIndexed(const CFcsController& c, const FcsList<Record>& list, LONG index, T* out, Field field,
                   const char* request) {
  // Tested before the index, so a call without a result pointer logs nothing.
  if (!out) return E_INVALIDARG;
  // A null entry is how the list says the index is out of range. The client then gets 0 with S_OK,
  // which only the log tells apart from a stored 0. With a null request text even the log stays
  // silent.
  const Record* r = FcsListEntry(list, index);
  if (!r) {
    if (request) c.Report(request);
    *out = T(0);
    return S_OK;
  }
  *out = T(r->*field);
  return S_OK;
}

// Stores one number and answers whether it did. Callers use the answer to touch the hardware only
// after a successful change; a null message makes a bad index silent.
template <class Record, class T, class Field>
bool PutIndexed(const CFcsController& c, FcsList<Record>& list, LONG index, T value, Field field, const char* set) {
  Record* r = FcsListEntry(list, index);
  if (!r) {
    if (set) c.Report(set);
    return false;
  }
  r->*field = value;
  return true;
}

// The index error is logged only when there is a result pointer; without one OutText returns
// E_INVALIDARG. A bad index otherwise gives an empty string and S_OK.
template <class Record>
HRESULT GetIndexedText(const CFcsController& c, const FcsList<Record>& list, LONG index, BSTR* out,
                       std::string Record::*field, const char* request, const char* memory) {
  const Record* r = FcsListEntry(list, index);
  if (!r && out && request) c.Report(request);
  return OutText(c, out, r ? r->*field : std::string(), memory);
}

// The text counterpart of PutIndexed. It answers false for a bad index and also when the text
// cannot be converted, so callers do not move a device on an old name.
template <class Record>
bool PutIndexedText(const CFcsController& c, FcsList<Record>& list, LONG index, BSTR value,
                    std::string Record::*field, const char* set, const char* memory) {
  Record* r = FcsListEntry(list, index);
  if (!r) {
    if (set) c.Report(set);
    return false;
  }
  // The conversion finishes before the assignment, so when it throws, the entry keeps its former
  // text.
  try {
    r->*field = Text(value);
  } catch (...) {
    c.Report(memory);
    return false;
  }
  return true;
}

}  // namespace

STDMETHODIMP CFcsController::get_DetectorPinholeName(LONG i, BSTR* v) {
  return GetIndexedText(*this, path_.detectors, i, v, &FcsDetector::pinholeName, "Pinhole name request out of range",
                        "Low on memory 12");
}
// The name selects which pinhole the detector uses, so the whole pinhole setting of this detector
// is applied again once the name is stored.
STDMETHODIMP CFcsController::put_DetectorPinholeName(LONG i, BSTR v) {
  if (PutIndexedText(*this, path_.detectors, i, v, &FcsDetector::pinholeName, "Set pinhole name out of range",
                     "Low on memory 13"))
    detection_->ApplyDetectorPinhole(i);
  return S_OK;
}

// Makes the get and put of one pinhole number. The put stores first and then applies, because
// ApplyDetectorPinhole is given only the index and has to take the values from the list.
#define FCS_PINHOLE(Name, field, request, set)                                                                 \
  STDMETHODIMP CFcsController::get_##Name(LONG i, DOUBLE* v) {                                                 \
    return GetIndexed(*this, path_.detectors, i, v, &FcsDetector::field, request);                             \
  }                                                                                                            \
  STDMETHODIMP CFcsController::put_##Name(LONG i, DOUBLE v) {                                                  \
    if (PutIndexed(*this, path_.detectors, i, v, &FcsDetector::field, set)) detection_->ApplyDetectorPinhole(i); \
    return S_OK;                                                                                               \
  }
// Each put applies the pinhole on its own. A client that sets the diameter and the three positions
// causes four applications, the first three with a mixture of new and old values.
FCS_PINHOLE(DetectorPinholeDiameter, pinholeDiameter, "Pinhole diameter request out of range",
            "Set pinhole diameter out of range")
FCS_PINHOLE(DetectorPinholePositionX, pinholeX, "Pinhole X-position request out of range",
            "Set pinhole x-position out of range")
FCS_PINHOLE(DetectorPinholePositionY, pinholeY, "Pinhole Y-position request out of range",
            "Set pinhole Y-position out of range")
FCS_PINHOLE(DetectorPinholePositionZ, pinholeZ, "Pinhole Z-position request out of range",
            "Set pinhole Z-position out of range")
#undef FCS_PINHOLE

STDMETHODIMP CFcsController::get_DetectorFilterSet(LONG i, BSTR* v) {
  return GetIndexedText(*this, path_.detectors, i, v, &FcsDetector::filterSet, "Filterset request out of range",
                        "Low on memory 14");
}
// The filter set and the filter name arrive in separate calls, and each one applies the detector's
// filter. A client changing both passes through the new set with the old filter name.
STDMETHODIMP CFcsController::put_DetectorFilterSet(LONG i, BSTR v) {
  if (PutIndexedText(*this, path_.detectors, i, v, &FcsDetector::filterSet, "Set filterset position out of range",
                     "Low on memory 15")) {
    detection_->ApplyDetectorFilter(i);
    // The detector's own filter is set first, and the channel filter sets are then worked out
    // again with the new choice.
    detection_->ApplyChannelFilterSets();
  }
  return S_OK;
}
STDMETHODIMP CFcsController::get_DetectorFilterName(LONG i, BSTR* v) {
  return GetIndexedText(*this, path_.detectors, i, v, &FcsDetector::filterName, "Filtername request out of range",
                        "Low on memory 16");
}
STDMETHODIMP CFcsController::put_DetectorFilterName(LONG i, BSTR v) {
  if (PutIndexedText(*this, path_.detectors, i, v, &FcsDetector::filterName, "Set filtername out of range",
                     "Low on memory 17")) {
    // Same order as for the filter set: this detector first, then the channel filter sets.
    detection_->ApplyDetectorFilter(i);
    detection_->ApplyChannelFilterSets();
  }
  return S_OK;
}

STDMETHODIMP CFcsController::get_AttenuatorWavelength(LONG i, DOUBLE* v) {
  return GetIndexed(*this, path_.attenuators, i, v, &FcsAttenuator::wavelength,
                    "Attenuator wavelength request out of range");
}
// A new wavelength changes which line the stored power belongs to, so the light is set again at
// once. After a bad index nothing was stored, and the light is left alone.
STDMETHODIMP CFcsController::put_AttenuatorWavelength(LONG i, DOUBLE v) {
  if (PutIndexed(*this, path_.attenuators, i, v, &FcsAttenuator::wavelength, "Set attenuator wavelength out of range"))
    illumination_->ReapplyIllumination();
  return S_OK;
}
STDMETHODIMP CFcsController::get_AttenuatorRelativePower(LONG i, DOUBLE* v) {
  return GetIndexed(*this, path_.attenuators, i, v, &FcsAttenuator::relativePower,
                    "Attenuator power request out of range");
}
STDMETHODIMP CFcsController::put_AttenuatorRelativePower(LONG i, DOUBLE v) {
  // A relative power is a fraction of the line's power: outside 0..1 it is
  // refused with its message, not sent to the AOTF.
  if (!(v >= 0 && v <= 1)) {
    // Not-a-number ends up here too: both comparisons are false for it, and the negated form of
    // the test refuses it. Written as v < 0 || v > 1, it would pass. The limits 0 and 1 themselves
    // are accepted; 1.01 is not.
    Report("Set attenuator power out of range");
    return S_OK;
  }
  if (PutIndexed(*this, path_.attenuators, i, v, &FcsAttenuator::relativePower, "Set attenuator power out of range"))
    illumination_->ReapplyIllumination();
  return S_OK;
}
STDMETHODIMP CFcsController::get_AttenuatorAqcuire(LONG i, VARIANT_BOOL* v) {
  return GetIndexed(*this, path_.attenuators, i, v, &FcsAttenuator::acquire, "Attenuator acquire request out of range");
}
STDMETHODIMP CFcsController::put_AttenuatorAqcuire(LONG i, VARIANT_BOOL v) {
  // The cast to long makes the value's type match the stored field; any nonzero flag is kept as 1.
  if (PutIndexed(*this, path_.attenuators, i, long(v != 0 ? 1 : 0), &FcsAttenuator::acquire,
                 "Set attenuator acquire out of range"))
    illumination_->ReapplyIllumination();
  return S_OK;
}
STDMETHODIMP CFcsController::get_AttenuatorRelativeHighBleachPower(LONG i, DOUBLE* v) {
  return GetIndexed(*this, path_.attenuators, i, v, &FcsAttenuator::relativeHighBleachPower,
                    "Attenuator power request out of range");
}
STDMETHODIMP CFcsController::put_AttenuatorRelativeHighBleachPower(LONG i, DOUBLE v) {
  // The same range test as for the normal power, refusing not-a-number as well. An accepted value
  // does not set the light again, so a bleach power may be changed without disturbing the present
  // illumination.
  if (!(v >= 0 && v <= 1)) {
    Report("Set attenuator power out of range");
    return S_OK;
  }
  // A bad index goes unsaid; the stored power is used at the next bleach.
  PutIndexed(*this, path_.attenuators, i, v, &FcsAttenuator::relativeHighBleachPower, nullptr);
  return S_OK;
}

STDMETHODIMP CFcsController::get_BeamSplitterFilterSet(LONG i, BSTR* v) {
  return GetIndexedText(*this, path_.beamSplitters, i, v, &FcsBeamSplitter::filterSet,
                        "Beam splitter filter set request out of range", "Low on memory 18");
}
// A beam splitter is described by a filter set and a filter, written by two calls. Either one
// applies the splitter with both stored values, so after changing the set the old filter name is
// used until the second call.
STDMETHODIMP CFcsController::put_BeamSplitterFilterSet(LONG i, BSTR v) {
  if (PutIndexedText(*this, path_.beamSplitters, i, v, &FcsBeamSplitter::filterSet,
                     "Set beam splitter filter set out of range", "Low on memory 19"))
    detection_->ApplyBeamSplitter(i);
  return S_OK;
}
STDMETHODIMP CFcsController::get_BeamSplitterFilter(LONG i, BSTR* v) {
  return GetIndexedText(*this, path_.beamSplitters, i, v, &FcsBeamSplitter::filter,
                        "Beam splitter filter request out of range", "Low on memory 20");
}
STDMETHODIMP CFcsController::put_BeamSplitterFilter(LONG i, BSTR v) {
  if (PutIndexedText(*this, path_.beamSplitters, i, v, &FcsBeamSplitter::filter,
                     "Set beam splitter filter out of range", "Low on memory 21"))
    detection_->ApplyBeamSplitter(i);
  return S_OK;
}

STDMETHODIMP CFcsController::get_CollimatorName(LONG i, BSTR* v) {
  return GetIndexedText(*this, path_.collimators, i, v, &FcsCollimator::name, "Collimator name request out of range",
                        "Low on memory 22");
}
// Name and position form one entry: writing either applies the collimator of this index with the
// pair as stored at that moment. Writing the position first would send it to the collimator named
// before.
STDMETHODIMP CFcsController::put_CollimatorName(LONG i, BSTR v) {
  if (PutIndexedText(*this, path_.collimators, i, v, &FcsCollimator::name, "Set collimator name out of range",
                     "Low on memory 23"))
    detection_->ApplyCollimator(i);
  return S_OK;
}
STDMETHODIMP CFcsController::get_CollimatorPosition(LONG i, LONG* v) {
  return GetIndexed(*this, path_.collimators, i, v, &FcsCollimator::position,
                    "Collimator position request out of range");
}
STDMETHODIMP CFcsController::put_CollimatorPosition(LONG i, LONG v) {
  if (PutIndexed(*this, path_.collimators, i, long(v), &FcsCollimator::position,
                 "Set collimator position out of range"))
    detection_->ApplyCollimator(i);
  return S_OK;
}

STDMETHODIMP CFcsController::get_CorrelationChannelA(LONG i, LONG* v) {
  return GetIndexed(*this, path_.correlations, i, v, &FcsCorrelation::channelA,
                    "Correlation channel A request out of range");
}
// The result of the store is not used: the channel filter sets are applied again even after a bad
// index, which has then only been logged and has changed nothing.
STDMETHODIMP CFcsController::put_CorrelationChannelA(LONG i, LONG v) {
  PutIndexed(*this, path_.correlations, i, long(v), &FcsCorrelation::channelA, "Correlation channel A out of range");
  detection_->ApplyChannelFilterSets();
  return S_OK;
}
STDMETHODIMP CFcsController::get_CorrelationChannelB(LONG i, LONG* v) {
  return GetIndexed(*this, path_.correlations, i, v, &FcsCorrelation::channelB,
                    "Correlation channel B request out of range");
}
// Channels A and B are written separately, so between the two calls the filter sets are applied
// for a pair of the new A and the old B.
STDMETHODIMP CFcsController::put_CorrelationChannelB(LONG i, LONG v) {
  PutIndexed(*this, path_.correlations, i, long(v), &FcsCorrelation::channelB, "Correlation channel B out of range");
  detection_->ApplyChannelFilterSets();
  return S_OK;
}

// A bad index is silent here, because no request message is passed: the client gets an empty
// string and S_OK. The put does log it.
STDMETHODIMP CFcsController::get_ChannelFilterSet(LONG i, BSTR* v) {
  return GetIndexedText(*this, path_.channelFilterSets, i, v, &FcsChannelFilterSet::name, nullptr,
                        "Low on memory 27");
}
STDMETHODIMP CFcsController::put_ChannelFilterSet(LONG i, BSTR v) {
  if (PutIndexedText(*this, path_.channelFilterSets, i, v, &FcsChannelFilterSet::name,
                     "Set channel filterset position out of range", "Low on memory 28"))
    detection_->ApplyDetectorFilter(i);
  return S_OK;
}

// ---- measurement control -------------------------------------------------------------

// A start answers TRUE once its set-up has returned, also after a refusal
// or a failure it has reported: the client learns the outcome from the
// running states, the measure state and the error log.
STDMETHODIMP CFcsController::StartMeasure(VARIANT_BOOL* success) {
  // Tested before anything starts; otherwise a measurement would run that the caller was told had
  // failed.
  if (!success) return E_INVALIDARG;
  // The flag tells a full run from one at a single position, which StartMeasureOnePosition
  // requests with true.
  measurement_->StartMeasurementRun(false);
  *success = VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP CFcsController::StartMeasureOnePosition(LONG position, VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  // The run receives only the flag, so the position has to be in place before it is started.
  onePosition_ = position;
  measurement_->StartMeasurementRun(true);
  *success = VARIANT_TRUE;
  return S_OK;
}

// Asks all three activities to stop without first finding out which one is running. Shutdown
// relies on this too, so an activity added later needs its stop call here.
STDMETHODIMP CFcsController::StopMeasure() {
  measurement_->StopRun();
  sequences_->StopPinholeAdjust();
  sequences_->StopXyzScan();
  return S_OK;
}

STDMETHODIMP CFcsController::IsMeasureRunning(VARIANT_BOOL* running) {
  // The measurement answers whether it is idle, and the client asks whether it runs, hence the
  // negation.
  if (!running) return E_INVALIDARG;
  *running = B(!measurement_->IdleCheck());
  return S_OK;
}

STDMETHODIMP CFcsController::MoveToMeasurePosition(LONG position, VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  *success = B(measurement_->MoveToMeasurePosition(position));
  return S_OK;
}

STDMETHODIMP CFcsController::GetMeasureProgress(LONG* kinetic, LONG* position, LONG* repeat, DOUBLE* progress) {
  // All four results are filled by one call, so a single missing pointer refuses the whole request
  // and the others stay unwritten.
  if (!kinetic || !position || !repeat || !progress) return E_INVALIDARG;
  measurement_->GetMeasureProgress(kinetic, position, repeat, progress);
  return S_OK;
}

// The state is asked only when the client gave a place for it. As a start always answers TRUE,
// this and IsMeasureRunning are where its outcome shows.
STDMETHODIMP CFcsController::GetMeasureState(eFcsState* state) {
  return Answer(state, [&] { return measurement_->MeasureState(); });
}

STDMETHODIMP CFcsController::GetTimeLeft(DOUBLE* seconds) {
  return Answer(seconds, [&] { return measurement_->TimeLeft(); });
}

STDMETHODIMP CFcsController::GetTotalTime(DOUBLE* seconds) {
  return Answer(seconds, [&] { return measurement_->TotalTime(); });
}

STDMETHODIMP CFcsController::MoveDuringMeasure(VARIANT_BOOL move, LONG speedIndex, DOUBLE distance,
                                               VARIANT_BOOL alongY) {
  // The four values belong together. Under the lock they are replaced as one, so a reader that
  // takes the same lock cannot combine a new distance with an old direction. Nothing moves here;
  // the request is only kept.
  platform::SectionLock lock(mainLock_);
  move_ = {move != 0, speedIndex, distance, alongY != 0};
  return S_OK;
}

STDMETHODIMP CFcsController::SetRawDataSaveParams(LONG files, BSTR base, BSTR directory) {
  measurement_->SetRawDataSaveParams(files, Text(base), Text(directory));
  return S_OK;
}

// The number in the second place is not used. The name is replaced under the main lock, and when
// the text cannot be converted the former name stays and the client gets FALSE with S_OK.
STDMETHODIMP CFcsController::SetTempFilenameForRawData(BSTR name, LONG, VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  platform::SectionLock lock(mainLock_);
  try {
    tempRawFile_ = Text(name);
    *success = VARIANT_TRUE;
  } catch (...) {
    *success = VARIANT_FALSE;
  }
  return S_OK;
}

// ---- result buffers --------------------------------------------------------------------

namespace {

// Gives names to five numbers of the same type, which the compiler could not tell apart if two
// were swapped. The order is that of the buffer methods below: channels, kinetics, positions,
// repeats, size.
FcsResultSetDimensions Dimensions(LONG channels, LONG kinetics, LONG positions, LONG repeats, LONG size) {
  FcsResultSetDimensions d;
  d.channels = channels;
  d.kineticsCount = kinetics;
  d.positions = positions;
  d.repeatCount = repeats;
  d.size = size;
  return d;
}

}  // namespace

STDMETHODIMP CFcsController::SetCountRateBuffer(LONG channels, LONG kinetics, LONG positions, LONG repeats, LONG size,
                                                BSTR time, BSTR rate, BSTR cut, BSTR usage, BSTR sections,
                                                VARIANT_BOOL* success) {
  // The four buffer methods differ in the kind they pass and in the texts they have. The count
  // rate alone has one for cuts; the other three pass an empty text in that place, so the order of
  // the arguments stays the same.
  if (!success) return E_INVALIDARG;
  *success = B(measurement_->SetBuffers(CFcsMeasurement::kCountRate,
                                        Dimensions(channels, kinetics, positions, repeats, size), Text(time),
                                        Text(rate), Text(cut), Text(usage), Text(sections)));
  return S_OK;
}

STDMETHODIMP CFcsController::SetCountRateHistogramBuffer(LONG channels, LONG kinetics, LONG positions, LONG repeats,
                                                         LONG size, BSTR time, BSTR frequency, BSTR usage,
                                                         BSTR sections, VARIANT_BOOL* success) {
  // The frequency text takes the place that the rate has for the count rate buffer, and {} stands
  // where the cut text would be.
  if (!success) return E_INVALIDARG;
  *success = B(measurement_->SetBuffers(CFcsMeasurement::kCountRateHistogram,
                                        Dimensions(channels, kinetics, positions, repeats, size), Text(time),
                                        Text(frequency), {}, Text(usage), Text(sections)));
  return S_OK;
}

STDMETHODIMP CFcsController::SetPulseDensityHistogramBuffer(LONG channels, LONG kinetics, LONG positions,
                                                            LONG repeats, LONG size, BSTR time, BSTR frequency,
                                                            BSTR usage, BSTR sections, VARIANT_BOOL* success) {
  // Has the same arguments as the count rate histogram, so only the kind tells the measurement
  // which of the two result sets is meant.
  if (!success) return E_INVALIDARG;
  *success = B(measurement_->SetBuffers(CFcsMeasurement::kPulseDensity,
                                        Dimensions(channels, kinetics, positions, repeats, size), Text(time),
                                        Text(frequency), {}, Text(usage), Text(sections)));
  return S_OK;
}

STDMETHODIMP CFcsController::SetCorrelationBuffer(LONG channels, LONG kinetics, LONG positions, LONG repeats,
                                                  LONG size, BSTR time, BSTR curve, BSTR usage, BSTR sections,
                                                  VARIANT_BOOL* success) {
  // Here the curve takes the second place. A client can ask GetCorrelationBufferSize before
  // choosing the size it passes.
  if (!success) return E_INVALIDARG;
  *success = B(measurement_->SetBuffers(CFcsMeasurement::kCorrelation,
                                        Dimensions(channels, kinetics, positions, repeats, size), Text(time),
                                        Text(curve), {}, Text(usage), Text(sections)));
  return S_OK;
}

STDMETHODIMP CFcsController::GetCorrelationBufferSize(LONG* size) {
  return Answer(size, [&] { return LONG(measurement_->CorrelationBufferSize()); });
}

// The result pointer is tested first, so a call without one does not update any buffer.
STDMETHODIMP CFcsController::ActualizeBuffers(VARIANT_BOOL* success) {
  return Answer(success, [&] { return B(measurement_->ActualizeBuffers()); });
}

// ---- live display --------------------------------------------------------------------

STDMETHODIMP CFcsController::EnableCountRateDetection(LONG channel, VARIANT_BOOL enable, VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  *success = B(display_->EnableCountRateDetection(channel, enable != 0));
  return S_OK;
}
STDMETHODIMP CFcsController::SetCountRateIntegrationTime(DOUBLE seconds) {
  // The shortest time is one microsecond: 0, a negative time and not-a-number all become 1e-6,
  // while 0.5 stays 0.5. Not-a-number needs its own test because comparing it with 1e-6 gives
  // false.
  integrationTime_ = seconds < 1e-6 || std::isnan(seconds) ? 1e-6 : seconds;
  return S_OK;
}
STDMETHODIMP CFcsController::GetAverageCountRate(LONG channel, DOUBLE* rate) {
  // Holds the main lock while the average is read, so that code changing the rates under the same
  // lock cannot do so halfway through.
  platform::SectionLock lock(mainLock_);
  return Answer(rate, [&] { return display_->Accumulator().AverageCountRate(channel); });
}
STDMETHODIMP CFcsController::SetCountRateAverageTime(DOUBLE seconds) {
  display_->SetCountRateAverageTime(seconds);
  return S_OK;
}
STDMETHODIMP CFcsController::EnableCorrelationDisplay(LONG channel, VARIANT_BOOL enable, VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  *success = B(display_->EnableCorrelationDisplay(channel, enable != 0));
  return S_OK;
}
STDMETHODIMP CFcsController::EnableCountsPerMoleculeDisplay(LONG channel, VARIANT_BOOL enable, VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  *success = B(display_->EnableCountsPerMoleculeDisplay(channel, enable != 0));
  return S_OK;
}
STDMETHODIMP CFcsController::EnableCrossCorrelationDisplay(LONG a, LONG b, VARIANT_BOOL enable,
                                                           VARIANT_BOOL* success) {
  // Takes a pair of channels where the other display switches take one; GetAverageCrossCorrelation
  // reads the value back with the same pair.
  if (!success) return E_INVALIDARG;
  *success = B(display_->EnableCrossCorrelationDisplay(a, b, enable != 0));
  return S_OK;
}
STDMETHODIMP CFcsController::GetAverageCorrelation(LONG channel, DOUBLE* value) {
  return Answer(value, [&] { return display_->Accumulator().AverageCorrelation(channel); });
}
STDMETHODIMP CFcsController::GetAverageCountsPerMolecule(LONG channel, DOUBLE* value) {
  return Answer(value, [&] { return display_->Accumulator().AverageCountsPerMolecule(channel); });
}
STDMETHODIMP CFcsController::GetAverageCrossCorrelation(LONG a, LONG b, DOUBLE* value) {
  return Answer(value, [&] { return display_->Accumulator().AverageCrossCorrelation(a, b); });
}

// ---- pinhole adjustment and XYZ scan ---------------------------------------------------

STDMETHODIMP CFcsController::StartPinholeAdjust(LONG channel, BSTR axis, DOUBLE diameter, DOUBLE start, DOUBLE step,
                                                LONG positions, VARIANT_BOOL* success) {
  // Tested before the adjustment starts, so a call refused for its arguments has moved nothing.
  if (!success) return E_INVALIDARG;
  std::string name;
  // Converting the axis name can throw. It is done before the start, so a failure here gives FALSE
  // without the sequence having been touched, in contrast to a failed start below.
  try {
    name = Text(axis);
  } catch (...) {
    Report("Low on memory 8");
    *success = VARIANT_FALSE;
    return S_OK;
  }
  // A failed start has reported why and answers TRUE with S_FALSE.
  HRESULT hr = S_OK;
  sequences_->StartPinholeAdjust(channel, name, diameter, start, step, positions, &hr);
  *success = VARIANT_TRUE;
  // S_FALSE counts as success for the SUCCEEDED macro, so a client that wants to notice a failed
  // start must compare the result with S_OK.
  return hr;
}
STDMETHODIMP CFcsController::IsPinholeAdjustRunning(VARIANT_BOOL* running) {
  return Answer(running, [&] { return B(sequences_->PinholeActive()); });
}
STDMETHODIMP CFcsController::GetPinholeAdjustProgress(LONG* points) {
  if (!points) return E_INVALIDARG;
  // The progress is read under the main lock; the pointer was tested before, so a refused call
  // does not wait for it.
  platform::SectionLock lock(mainLock_);
  *points = sequences_->PinholeAdjustProgress();
  return S_OK;
}
// The points come back through data, and valid says how many of them are filled. Both pointers are
// needed, since data alone would not show where the measured values end.
STDMETHODIMP CFcsController::GetPinholeAdjustData(LONG size, DOUBLE* data, LONG* valid) {
  if (!data || !valid) return E_INVALIDARG;
  *valid = sequences_->PinholeAdjustData(size, data);
  return S_OK;
}
STDMETHODIMP CFcsController::StartXYZScan(LONG direction, LONG channel, LONG na, LONG no, DOUBLE sa, DOUBLE so,
                                          DOUBLE ea, DOUBLE eo, VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  // Any answer of the start is left unused and the client gets TRUE, as with StartMeasure; whether
  // the scan runs is seen from IsXYZScanRunning.
  sequences_->StartXYZScan(direction, channel, na, no, sa, so, ea, eo);
  *success = VARIANT_TRUE;
  return S_OK;
}
// The unnamed number belongs to the interface but has no influence: there is one scan state,
// whatever the client passes.
STDMETHODIMP CFcsController::IsXYZScanRunning(LONG, VARIANT_BOOL* running) {
  return Answer(running, [&] { return B(sequences_->ScanActive()); });
}
STDMETHODIMP CFcsController::GetXYZScanProgress(LONG, LONG* points) {
  return Answer(points, [&] { return LONG(sequences_->XYZScanProgress()); });
}
// Unlike the progress, the data is asked per channel. The number after the channel is ignored.
STDMETHODIMP CFcsController::GetXYZScanData(LONG channel, LONG, LONG size, DOUBLE* data, LONG* valid) {
  if (!data || !valid) return E_INVALIDARG;
  *valid = sequences_->XYZScanData(channel, size, data);
  return S_OK;
}

// ---- stage, focus and positions --------------------------------------------------------

STDMETHODIMP CFcsController::IsStageInitialized(VARIANT_BOOL* value) {
  return Answer(value, [&] { return B(motion_->StageInitialized()); });
}
STDMETHODIMP CFcsController::IsFocusInitialized(VARIANT_BOOL* value) {
  return Answer(value, [&] { return B(motion_->FocusInitialized()); });
}
// TRUE tells that the initialization was started, not that it is finished; IsStageOrFocusBusy
// covers the time until then.
STDMETHODIMP CFcsController::StartInitializeStage(VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  *success = B(motion_->StartInitializeStage());
  return S_OK;
}
STDMETHODIMP CFcsController::StartInitializeFocus(VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  *success = B(motion_->StartInitializeFocus());
  return S_OK;
}
STDMETHODIMP CFcsController::AbortInitializeStage(VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  *success = B(motion_->AbortInitializeStage());
  return S_OK;
}
STDMETHODIMP CFcsController::AbortInitializeFocus(VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  *success = B(motion_->AbortInitializeFocus());
  return S_OK;
}
STDMETHODIMP CFcsController::IsStageOrFocusBusy(VARIANT_BOOL* busy) {
  // The questions are asked from left to right and stop at the first yes, so while an
  // initialization runs, neither the stage nor the focus is asked.
  if (!busy) return E_INVALIDARG;
  *busy = B(motion_->InitializationRunning() || motion_->IsStageBusy(nullptr) || motion_->IsFocusBusy(nullptr));
  return S_OK;
}
STDMETHODIMP CFcsController::GetCurrentStagePosition(DOUBLE* x, DOUBLE* y, VARIANT_BOOL* success) {
  // All pointers are needed. The coordinates are set to 0 before the drive is read, so a client
  // that overlooks a FALSE answer does not go on with uninitialized numbers.
  if (!x || !y || !success) return E_INVALIDARG;
  *x = *y = 0;
  *success = B(motion_->ReadStagePosition(x, y));
  return S_OK;
}
STDMETHODIMP CFcsController::MoveStageToPosition(DOUBLE x, DOUBLE y, VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  *success = B(motion_->MoveStage(x, y));
  return S_OK;
}
STDMETHODIMP CFcsController::UnlockStageDrives(VARIANT_BOOL unlock, VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  *success = B(motion_->SetStageDrives(unlock != 0));
  return S_OK;
}
STDMETHODIMP CFcsController::IsStageBusy(VARIANT_BOOL* busy) {
  return Answer(busy, [&] { return B(motion_->IsStageBusy(nullptr)); });
}
STDMETHODIMP CFcsController::GetCurrentFocusPosition(DOUBLE* z, VARIANT_BOOL* success) {
  // As for the stage, the height starts at 0 and is meaningful only together with a TRUE answer.
  if (!z || !success) return E_INVALIDARG;
  *z = 0;
  *success = B(motion_->ReadFocusPosition(z));
  return S_OK;
}
// The drive's answer: a move the drive refused is not reported as done.
STDMETHODIMP CFcsController::MoveFocusToPosition(DOUBLE z, VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  *success = B(motion_->MoveFocus(z));
  return S_OK;
}
STDMETHODIMP CFcsController::IsFocusBusy(VARIANT_BOOL* busy) {
  return Answer(busy, [&] { return B(motion_->IsFocusBusy(nullptr)); });
}
// Work and load position share one function: true sends the focus to the work position, and false,
// in the next method, to the load position.
STDMETHODIMP CFcsController::FocusToWorkPosition(VARIANT_BOOL* success) {
  return Answer(success, [&] { return B(motion_->SendFocusToWorkPosition(true)); });
}
STDMETHODIMP CFcsController::FocusToLoadPosition(VARIANT_BOOL* success) {
  return Answer(success, [&] { return B(motion_->SendFocusToWorkPosition(false)); });
}
// The motor speed is scaled by 1e-6, so 5000 from the stage is answered as 0.005. Without a stage
// the answer is -1 with S_OK, which no working stage should be confused with.
STDMETHODIMP CFcsController::GetStageSpeed(LONG index, DOUBLE* speed) {
  if (!speed) return E_INVALIDARG;
  CStageColl* stage = motion_->CurrentStage();
  if (!stage) {
    Report("Stage is inaccessible");
    *speed = -1;
    return S_OK;
  }
  *speed = stage->GetMotorSpeed(int(index)) * 1e-6;
  return S_OK;
}
STDMETHODIMP CFcsController::get_StageSpeedIndex(LONG* index) {
  return Answer(index, [&] { return LONG(motion_->GetStageSpeedIndex()); });
}
STDMETHODIMP CFcsController::put_StageSpeedIndex(LONG index) {
  motion_->SetStageSpeedIndex(index);
  return S_OK;
}
STDMETHODIMP CFcsController::SetCurrentStage(BSTR key) {
  {
    // The inner block ends the lock before the stage is looked up. Another thread asking for the
    // current name then waits only for the assignment, not for the lookup.
    platform::SectionLock lock(stageLock_);
    currentStage_ = Text(key);
  }
  motion_->CurrentStage();
  return S_OK;
}
// No message is passed for a failed allocation, so the client then gets an empty string and the
// log stays silent.
STDMETHODIMP CFcsController::GetCurrentStage(BSTR* stage) { return OutText(*this, stage, CurrentStageName(), nullptr); }
STDMETHODIMP CFcsController::IsStage(BSTR key, SHORT* value) {
  if (!value) return E_INVALIDARG;
  const std::string name = Text(key);
  if (name == "StageP" && !usePiezo_) return S_OK;
  *value = CFcsDevices::Stage(name) ? 1 : 0;
  return S_OK;
}
STDMETHODIMP CFcsController::GetStageStepRange(DOUBLE* minimum, DOUBLE* maximum, DOUBLE* resolution) {
  if (!minimum || !maximum || !resolution) return E_INVALIDARG;
  // The step functions need a CStage. The cast gives null both when there is no current stage and
  // when it is of another type, and both cases get the same message. Unlike GetStageSpeed, the
  // method then returns a failing HRESULT.
  CStage* stage = dynamic_cast<CStage*>(motion_->CurrentStage());
  if (!stage) {
    Report("Stage is inaccessible");
    return E_POINTER;
  }
  // Read into local variables first, so that a failed reading leaves the client's three numbers
  // unchanged.
  double a = 0, b = 0, c = 0;
  if (!stage->GetStageStepRange(&a, &b, &c)) {
    Report("Error reading Stage step range");
    return E_FAIL;
  }
  *minimum = a;
  *maximum = b;
  *resolution = c;
  return S_OK;
}
STDMETHODIMP CFcsController::GetStageStep(DOUBLE* value) {
  if (!value) return E_INVALIDARG;
  CStage* stage = dynamic_cast<CStage*>(motion_->CurrentStage());
  if (!stage) {
    Report("Stage is inaccessible");
    return E_POINTER;
  }
  // The stage writes straight into the client's variable, so after E_FAIL its content should not
  // be used.
  if (!stage->GetStageStep(value)) {
    Report("Error reading Stage step");
    return E_FAIL;
  }
  return S_OK;
}
STDMETHODIMP CFcsController::SetStageStep(DOUBLE value) {
  CStage* stage = dynamic_cast<CStage*>(motion_->CurrentStage());
  if (!stage) {
    Report("Stage is inaccessible");
    return E_POINTER;
  }
  // The value is handed on as it came; judging it is left to the stage, whose refusal becomes
  // E_FAIL.
  if (!stage->SetStageStep(value)) {
    Report("Error writimg Stage step");
    return E_FAIL;
  }
  return S_OK;
}
STDMETHODIMP CFcsController::SetUsePiezo(VARIANT_BOOL value, VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  usePiezo_ = value != 0;
  *success = VARIANT_TRUE;
  return S_OK;
}
STDMETHODIMP CFcsController::GetUsePiezo(VARIANT_BOOL* value, VARIANT_BOOL* success) {
  if (!value || !success) return E_INVALIDARG;
  *value = B(usePiezo_);
  *success = VARIANT_TRUE;
  return S_OK;
}
// The offsets always change in memory, and the answer is TRUE even when there was nowhere to store
// them. GetCalibrationOffset answers from memory, so it returns the new values in either case.
STDMETHODIMP CFcsController::SetCalibrationOffset(DOUBLE x, DOUBLE y, DOUBLE z, VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  offsets_[0] = x;
  offsets_[1] = y;
  offsets_[2] = z;
  // Only with a system and its information object do the offsets reach the database, where
  // FinalConstruct finds them at the next start. Otherwise they last as long as this controller.
  if (CHardwareSystem* system = CFcsDevices::System())
    if (CSystemInfo* info = const_cast<CSystemInfo*>(system->SystemInfo()))
      for (int axis = 0; axis < 3; ++axis)
        info->SetFcsCalibrationOffset(system->Database(), std::string(1, char('X' + axis)), offsets_[axis]);
  *success = VARIANT_TRUE;
  return S_OK;
}
STDMETHODIMP CFcsController::GetCalibrationOffset(DOUBLE* x, DOUBLE* y, DOUBLE* z, VARIANT_BOOL* success) {
  if (!x || !y || !z || !success) return E_INVALIDARG;
  *x = offsets_[0];
  *y = offsets_[1];
  *z = offsets_[2];
  *success = VARIANT_TRUE;
  return S_OK;
}

// ---- beam path, hardware and system ----------------------------------------------------

STDMETHODIMP CFcsController::SwitchCameraMirror(VARIANT_BOOL camera, VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  bool moved = false;
  // The order depends on the direction. Leaving the camera, the illumination goes off before the
  // mirror moves, and it stays off even if the mirror fails.
  if (!camera) {
    illumination_->SwitchIllumination(false);
    moved = illumination_->SetCameraMirror(false);
  } else {
    // Toward the camera the mirror goes first, and the illumination is switched on only once it
    // has arrived at TRUE. Swapping the two would light the path with the mirror in the old
    // position.
    moved = illumination_->SetCameraMirror(true);
    if (moved) illumination_->SwitchIllumination(true);
  }
  *success = B(moved);
  return S_OK;
}
STDMETHODIMP CFcsController::DisableLighting(VARIANT_BOOL disable, VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  // The answer is TRUE whatever the blocking does; calling again with FALSE lifts it.
  illumination_->BlockIllumination(disable != 0);
  *success = VARIANT_TRUE;
  return S_OK;
}
STDMETHODIMP CFcsController::IsHardwareBusy(VARIANT_BOOL* busy) {
  return Answer(busy, [&] { return B(motion_->ListBusyHardware(nullptr)); });
}
STDMETHODIMP CFcsController::IsLightpathBusy(VARIANT_BOOL* busy) {
  return Answer(busy, [&] { return B(motion_->ListBusyLightPath(nullptr)); });
}
STDMETHODIMP CFcsController::IsHardwareOk(VARIANT_BOOL* ok) {
  return Answer(ok, [&] { return B(motion_->IsHardwareOk()); });
}
STDMETHODIMP CFcsController::IsObjectiveRevolverInImmedPos(VARIANT_BOOL* immediate) {
  return Answer(immediate, [&] { return B(motion_->ObjectiveRevolverInImmedPos()); });
}
STDMETHODIMP CFcsController::SetCollimatorDefaultPosition(BSTR name, LONG value, VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  // Storing a default needs a CCollim. An unknown name and a collimator of another type both give
  // null here, and the client gets FALSE without a log message.
  CCollim* collimator = dynamic_cast<CCollim*>(CFcsDevices::Collimator(Text(name)));
  *success = B(collimator && collimator->StoreDefault(value));
  return S_OK;
}
STDMETHODIMP CFcsController::GetCollimatorDefaultPosition(BSTR name, LONG* position) {
  if (!position) return E_INVALIDARG;
  // Reading works on the general collimator type, so no cast is needed. -1 means that no
  // collimator has this name.
  CCollimColl* collimator = CFcsDevices::Collimator(Text(name));
  *position = collimator ? LONG(collimator->DefaultValue()) : -1;
  return S_OK;
}
STDMETHODIMP CFcsController::GetSystemState(eSystemstate* state) {
  if (!state) return E_INVALIDARG;
  // Only 1 to 4 are states the client's enumeration is given; any other number, such as 0 or 5, is
  // answered as undefined.
  const long s = illumination_->GetSystemState();
  *state = s >= 1 && s <= 4 ? eSystemstate(s) : eSystemstateUndefined;
  return S_OK;
}
STDMETHODIMP CFcsController::SetSystemState(eSystemstate state, VARIANT_BOOL* success) {
  // The same range in the other direction: a state outside 1 to 4 is passed on as 0 and not
  // refused here, and the illumination decides what to answer.
  if (!success) return E_INVALIDARG;
  *success = B(illumination_->SetSystemState(state >= 1 && state <= 4 ? long(state) : 0));
  return S_OK;
}
// Tells a client whether the step DAC exists by looking for the device named "DAC413"; its
// voltages are not read.
STDMETHODIMP CFcsController::IsStepDAC(VARIANT_BOOL* value) {
  return Answer(value, [&] { return VARIANT_BOOL(CFcsDevices::Dac("DAC413") ? 1 : 0); });
}
STDMETHODIMP CFcsController::IsAdditionalLaserShutter(VARIANT_BOOL* value) {
  return Answer(value, [&] {
    // The shutter is made up of two filter sets, so both must be present. With AF1 alone the
    // answer is 0.
    return VARIANT_BOOL(CFcsDevices::FilterSet("AF1") && CFcsDevices::FilterSet("AF2") ? 1 : 0);
  });
}

}  // namespace yrel::hardware
