/*
 * Plays the measuring controller behind IDispatch: Invoke logs a call as text, fails the members a
 * test marked, remembers puts, and otherwise answers from presets or from small simulations of
 * measurement, scans, stage and focus. Results travel through named shared memory: a buffer call
 * opens mappings that exist already, a start call rewinds to the first element, and
 * ActualizeBuffers fills in the next one while a measurement runs. The Expected functions produce
 * the numbers written, so a test can compute what it should read back. One mutex covers the log,
 * the presets and the simulation state.
 */
#include "fcs/display/testing/FcsControllerStandIn.h"

#include <algorithm>

#include <cmath>
#include <cstring>

#include "fcs/display/objects/FcsControllerDriver.h"
#include "interfaces/hardware/FcsResultLayout.h"
#include "interfaces/hardware/IFcsController.h"
#include "platform/base/FileMapping.h"
#include "platform/base/KernelObject.h"
#include "platform/com/Bstr.h"

namespace yrel::fcs::testing {

namespace {

struct MemberName {
  DISPID member;
  const char* name;
};

// These spellings appear in the call log, so changing one changes the text Calls returns. The
// search is linear and takes the first match; the order has no other meaning.
const MemberName kNames[] = {
    {kDispWorkingDirection, "WorkingDirection"},
    {kDispBleachTime, "BleachTime"},
    {kDispMeasureTime, "MeasureTime"},
    {kDispMeasureRepeatCount, "MeasureRepeatCount"},
    {kDispKinetics, "Kinetics"},
    {kDispKineticsMeasureDuration, "KineticsMeasureDuration"},
    {kDispKineticsCount, "KineticsCount"},
    {kDispKineticsType, "KineticsType"},
    {kDispBaseLineCorrection, "BaseLineCorrection"},
    {kDispDetectorCount, "DetectorCount"},
    {kDispAttenuatorCount, "AttenuatorCount"},
    {kDispBeamSplitterCount, "BeamSplitterCount"},
    {kDispCollimatorCount, "CollimatorCount"},
    {kDispCarrierReferencePositionX, "CarrierReferencePositionX"},
    {kDispCarrierReferencePositionY, "CarrierReferencePositionY"},
    {kDispCarrierRows, "CarrierRows"},
    {kDispCarrierColumns, "CarrierColumns"},
    {kDispCarrierRowGap, "CarrierRowGap"},
    {kDispCarrierColumnGap, "CarrierColumnGap"},
    {kDispCorrelationCount, "CorrelationCount"},
    {kDispStartMeasure, "StartMeasure"},
    {kDispStartMeasureOnePosition, "StartMeasureOnePosition"},
    {kDispStopMeasure, "StopMeasure"},
    {kDispIsMeasureRunning, "IsMeasureRunning"},
    {kDispMoveToMeasurePosition, "MoveToMeasurePosition"},
    {kDispSetCountRateBuffer, "SetCountRateBuffer"},
    {kDispSetCountRateHistogramBuffer, "SetCountRateHistogramBuffer"},
    {kDispSetPulseDensityHistogramBuffer, "SetPulseDensityHistogramBuffer"},
    {kDispGetCorrelationBufferSize, "GetCorrelationBufferSize"},
    {kDispSetCorrelationBuffer, "SetCorrelationBuffer"},
    {kDispGetMeasureProgress, "GetMeasureProgress"},
    {kDispActualizeBuffers, "ActualizeBuffers"},
    {kDispIsPinholeAdjustRunning, "IsPinholeAdjustRunning"},
    {kDispDetectorPinholeName, "DetectorPinholeName"},
    {kDispDetectorPinholeDiameter, "DetectorPinholeDiameter"},
    {kDispDetectorPinholePositionX, "DetectorPinholePositionX"},
    {kDispDetectorPinholePositionY, "DetectorPinholePositionY"},
    {kDispDetectorPinholePositionZ, "DetectorPinholePositionZ"},
    {kDispDetectorFilterSet, "DetectorFilterSet"},
    {kDispDetectorFilterName, "DetectorFilterName"},
    {kDispAttenuatorWavelength, "AttenuatorWavelength"},
    {kDispAttenuatorRelativePower, "AttenuatorRelativePower"},
    {kDispAttenuatorAqcuire, "AttenuatorAqcuire"},
    {kDispBeamSplitterFilterSet, "BeamSplitterFilterSet"},
    {kDispBeamSplitterFilter, "BeamSplitterFilter"},
    {kDispCollimatorName, "CollimatorName"},
    {kDispCollimatorPosition, "CollimatorPosition"},
    {kDispCorrelationChannelA, "CorrelationChannelA"},
    {kDispCorrelationChannelB, "CorrelationChannelB"},
    {kDispIsStageInitialized, "IsStageInitialized"},
    {kDispIsFocusInitialized, "IsFocusInitialized"},
    {kDispAbortInitializeStage, "AbortInitializeStage"},
    {kDispAbortInitializeFocus, "AbortInitializeFocus"},
    {kDispGetCurrentStagePosition, "GetCurrentStagePosition"},
    {kDispMoveStageToPosition, "MoveStageToPosition"},
    {kDispUnlockStageDrives, "UnlockStageDrives"},
    {kDispIsStageBusy, "IsStageBusy"},
    {kDispGetCurrentFocusPosition, "GetCurrentFocusPosition"},
    {kDispMoveFocusToPosition, "MoveFocusToPosition"},
    {kDispIsFocusBusy, "IsFocusBusy"},
    {kDispSwitchCameraMirror, "SwitchCameraMirror"},
    {kDispGetMeasureState, "GetMeasureState"},
    {kDispDisableLighting, "DisableLighting"},
    {kDispChannelFilterSetCount, "ChannelFilterSetCount"},
    {kDispChannelFilterSet, "ChannelFilterSet"},
    {kDispMoveDuringMeasure, "MoveDuringMeasure"},
    {kDispSetRawDataSaveParams, "SetRawDataSaveParams"},
    {kDispGetStageSpeed, "GetStageSpeed"},
    {kDispIsHardwareOk, "IsHardwareOk"},
    {kDispFocusToWorkPosition, "FocusToWorkPosition"},
    {kDispFocusToLoadPosition, "FocusToLoadPosition"},
    {kDispGetTimeLeft, "GetTimeLeft"},
    {kDispSetCollimatorDefaultPosition, "SetCollimatorDefaultPosition"},
    {kDispGetCollimatorDefaultPosition, "GetCollimatorDefaultPosition"},
    {kDispGetSystemState, "GetSystemState"},
    {kDispSetCalibrationOffset, "SetCalibrationOffset"},
    {kDispGetCalibrationOffset, "GetCalibrationOffset"},
    {kDispGetTotalTime, "GetTotalTime"},
    {kDispStageSpeedIndex, "StageSpeedIndex"},
    {kDispSetSystemState, "SetSystemState"},
    {kDispAutoCutThresholdFactorRightHighIntensity, "AutoCutThresholdFactorRightHighIntensity"},
    {kDispAutoCutThresholdFactorLeftHighIntensity, "AutoCutThresholdFactorLeftHighIntensity"},
    {kDispAutoCutThresholdFactorRightLowIntensity, "AutoCutThresholdFactorRightLowIntensity"},
    {kDispAutoCutThresholdFactorLeftLowIntensity, "AutoCutThresholdFactorLeftLowIntensity"},
    {kDispAutoCut, "AutoCut"},
    {kDispSetCurrentStage, "SetCurrentStage"},
    {kDispIsStage, "IsStage"},
    {kDispGetStageStepRange, "GetStageStepRange"},
    {kDispGetStageStep, "GetStageStep"},
    {kDispSetStageStep, "SetStageStep"},
    {kDispGetCurrentStage, "GetCurrentStage"},
    {kDispEnableAdditionalLaserShutter, "EnableAdditionalLaserShutter"},
    {kDispAOTFFactor, "AOTFFactor"},
    {kDispHigherLaserPowerBleachMode, "HigherLaserPowerBleachMode"},
    {kDispAttenuatorRelativeHighBleachPower, "AttenuatorRelativeHighBleachPower"},
    {kDispSetUsePiezo, "SetUsePiezo"},
    {kDispGetUsePiezo, "GetUsePiezo"},
    {kDispEnableCountRateDetection, "EnableCountRateDetection"},
    {kDispGetAverageCountRate, "GetAverageCountRate"},
    {kDispSetCountRateAverageTime, "SetCountRateAverageTime"},
    {kDispEnableCorrelationDisplay, "EnableCorrelationDisplay"},
    {kDispEnableCountsPerMoleculeDisplay, "EnableCountsPerMoleculeDisplay"},
    {kDispEnableCrossCorrelationDisplay, "EnableCrossCorrelationDisplay"},
    {kDispGetAverageCorrelation, "GetAverageCorrelation"},
    {kDispGetAverageCountsPerMolecule, "GetAverageCountsPerMolecule"},
    {kDispGetAverageCrossCorrelation, "GetAverageCrossCorrelation"},
    {kDispGetPinholeAdjustData, "GetPinholeAdjustData"},
    {kDispGetPinholeAdjustProgress, "GetPinholeAdjustProgress"},
    {kDispGetXYZScanProgress, "GetXYZScanProgress"},
    {kDispGetXYZScanData, "GetXYZScanData"},
    {kDispIsStageOrFocusBusy, "IsStageOrFocusBusy"},
    {kDispIsXYZScanRunning, "IsXYZScanRunning"},
    {kDispSetSampleDistribution, "SetSampleDistribution"},
    {kDispSetSamplePostions, "SetSamplePostions"},
    {kDispSetTempFilenameForRawData, "SetTempFilenameForRawData"},
    {kDispStartInitializeFocus, "StartInitializeFocus"},
    {kDispStartInitializeStage, "StartInitializeStage"},
    {kDispStartPinholeAdjust, "StartPinholeAdjust"},
    {kDispStartXYZScan, "StartXYZScan"},
    {kDispUsePosArrayInsteadOfCarrier, "UsePosArrayInsteadOfCarrier"},
};

// Formats a value for the call log. Doubles go through %g, which keeps six significant digits
// (1234567.0 becomes 1.23457e+06) and avoids the user's locale settings that a conversion to
// VT_BSTR would apply. A value with no text form shows as a question mark.
std::string Text(const VARIANT& value) {
  CComVariant copy(value);
  if (copy.vt == VT_BOOL) return copy.boolVal ? "-1" : "0";
  if (copy.vt == VT_BSTR) return com::BstrToUtf8(copy.bstrVal);
  if (copy.vt == VT_R8) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", copy.dblVal);
    return text;
  }
  if (FAILED(copy.ChangeType(VT_BSTR))) return "?";
  return com::BstrToUtf8(copy.bstrVal);
}

// Writes a double through an out argument (a by-reference one).
void Out(const CComVariant& argument, double value) {
  if (argument.vt == (VT_BYREF | VT_R8) && argument.pdblVal) *argument.pdblVal = value;
}

// Answers 0 for a value that does not convert, so an unusable size argument fails the size check
// in OpenSet.
LONG AsLong(const CComVariant& value) {
  CComVariant copy(value);
  return SUCCEEDED(copy.ChangeType(VT_I4)) ? copy.lVal : 0;
}

// Answers empty text for a value that does not convert, which BufferSet::Open treats as a failed
// name.
std::string AsText(const CComVariant& value) {
  CComVariant copy(value);
  return SUCCEEDED(copy.ChangeType(VT_BSTR)) ? com::BstrToUtf8(copy.bstrVal) : std::string();
}

}  // namespace

const char* FcsControllerMemberName(DISPID member) {
  for (const MemberName& entry : kNames)
    if (entry.member == member) return entry.name;
  return "?";
}

// One opened set: five named mappings and the set's dimensions.
struct FcsControllerStandIn::BufferSet {
  struct View {
    HANDLE mapping = nullptr;
    void* data = nullptr;
  };
  View time, value, cutData, usage, cutSections;
  int channels = 0, kinetics = 0, positions = 0, repeats = 0, size = 0;

  // Members that were not opened are still null, so a set abandoned halfway through OpenSet
  // releases just what it holds.
  ~BufferSet() {
    for (View* view : {&time, &value, &cutData, &usage, &cutSections}) {
      if (view->data) UnmapViewOfFile(view->data);
      if (view->mapping) CloseHandle(view->mapping);
    }
  }
  // Opens a mapping that must already exist under this name; none is created here. If mapping the
  // view fails, the handle stays in the View and the destructor closes it.
  static bool Open(View& view, const std::string& name) {
    if (name.empty()) return false;
    view.mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name.c_str());
    if (!view.mapping) return false;
    // A length of 0 maps the section to its end, so the creator's size decides how much can be
    // addressed.
    view.data = MapViewOfFile(view.mapping, FILE_MAP_WRITE, 0, 0, 0);
    return view.data != nullptr;
  }
  int64_t Records() const { return FcsResultSetDimensions{channels, kinetics, positions, repeats, size}.Records(); }
  // Records lie one after another, size doubles apiece: with size 64, record 3 starts at double
  // 192. Null means the view is not open, which is normal for cutData.
  double* Points(const View& view, int64_t record) const {
    return view.data ? static_cast<double*>(view.data) + record * size : nullptr;
  }
  // The usage and cut section views hold one 32-bit count per record, so the record number is the
  // index.
  int32_t* Cell(const View& view, int64_t record) const {
    return view.data ? static_cast<int32_t*>(view.data) + record : nullptr;
  }
};

// Presets success for members whose callers would otherwise get an empty variant back. Answer can
// replace these values, and the cases in Invoke that compute an answer override them.
FcsControllerStandIn::FcsControllerStandIn() {
  for (DISPID member : {kDispIsHardwareOk, kDispIsStageInitialized, kDispIsFocusInitialized, kDispStartMeasure,
                        kDispStartMeasureOnePosition, kDispMoveToMeasurePosition, kDispMoveStageToPosition,
                        kDispMoveFocusToPosition, kDispDisableLighting, kDispSetSystemState, kDispUnlockStageDrives,
                        kDispFocusToWorkPosition, kDispFocusToLoadPosition, kDispAbortInitializeStage,
                        kDispAbortInitializeFocus, kDispSetCollimatorDefaultPosition, kDispSetCalibrationOffset,
                        kDispSetUsePiezo, kDispSwitchCameraMirror})
    m_answers[member] = CComVariant(true);
  m_answers[kDispGetSystemState] = CComVariant(LONG(2));
  m_answers[kDispGetCorrelationBufferSize] = CComVariant(LONG(64));
}

// Defined here because destroying the buffer sets needs the complete BufferSet type; doing so
// unmaps their views.
FcsControllerStandIn::~FcsControllerStandIn() = default;

// Sets what a call returns, not what it does: with false preset for StartMeasure, the measurement
// still starts. For a property get, a value put earlier wins over the preset.
void FcsControllerStandIn::Answer(DISPID member, const CComVariant& value) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_answers[member] = value;
}

// Consulted for method calls, with the first argument as the channel, and not for property gets.
// It wins over a plain Answer for the same member.
void FcsControllerStandIn::AnswerForChannel(DISPID member, LONG channel, const CComVariant& value) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_channelAnswers[{member, channel}] = value;
}

// A failing call is still logged, then answers E_FAIL before it can store a value or move a
// simulation on.
void FcsControllerStandIn::Fail(DISPID member) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_failing.insert(member);
}

// Returns a copy made under the lock, so the test can read it while other threads go on calling
// Invoke.
std::vector<std::string> FcsControllerStandIn::Calls() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_calls;
}

// Holds the flags as they were passed, so a true VARIANT_BOOL appears as -1, not 1.
std::vector<int> FcsControllerStandIn::SampleDistribution() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_distribution;
}

void FcsControllerStandIn::ClearCalls() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.clear();
}

// A property put without an index is held under index -1. Positions and offsets set through
// methods are held under the DISPID of the matching getter, with indexes from 0.
CComVariant FcsControllerStandIn::Stored(DISPID member, LONG index) {
  std::lock_guard<std::mutex> guard(m_lock);
  auto found = m_stored.find({member, index});
  return found == m_stored.end() ? CComVariant() : found->second;
}

// Counts the elements since the last start call, which sets the count back to 0.
int FcsControllerStandIn::ElementsWritten() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_element;
}

// Gives each index its own decimal place: kinetics 1, position 2, repeat 3, channel 0, point 4
// yields 10000 + 1000 + 200 + 30 + 4 = 11234. Places overlap once an index reaches 10; point 10 of
// repeat 0 equals point 0 of repeat 1.
double FcsControllerStandIn::ExpectedCountRate(int kinetics, int position, int repeat, int channel, int point) {
  return 10000.0 * (channel + 1) + 1000.0 * kinetics + 100.0 * position + 10.0 * repeat + point;
}

double FcsControllerStandIn::ExpectedTime(int point) { return 0.01 * (point + 1); }

double FcsControllerStandIn::ExpectedCorrelation(int correlation, int point) {
  return 1.0 + (correlation + 1) * 0.5 / (1.0 + ExpectedLagTime(point) / 1e-4);
}

// The lag doubles with every four points: point 0 is 1e-7, point 4 is 2e-7 and point 8 is 4e-7.
double FcsControllerStandIn::ExpectedLagTime(int point) { return 1e-7 * std::pow(2.0, point / 4.0); }

STDMETHODIMP FcsControllerStandIn::QueryInterface(REFIID iid, void** out) {
  // The object has the IDispatch slots alone, so a caller that asked for IFcsController must still
  // go through Invoke.
  if (!out) return E_POINTER;
  *out = nullptr;
  // The controller's dual interface starts with the IDispatch slots.
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IFcsController))
    *out = static_cast<IDispatch*>(this);
  if (!*out) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

// Takes the same non-recursive mutex as Invoke, so neither this nor Release may be called while
// m_lock is held.
STDMETHODIMP_(ULONG) FcsControllerStandIn::AddRef() {
  std::lock_guard<std::mutex> guard(m_lock);
  return ++m_references;
}

STDMETHODIMP_(ULONG) FcsControllerStandIn::Release() {
  // The count is copied out and the guard's scope ends before the delete, because the mutex is
  // destroyed with the object and must be unlocked by then.
  ULONG left;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    left = --m_references;
  }
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP FcsControllerStandIn::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}
STDMETHODIMP FcsControllerStandIn::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
// Names are not resolved, so callers have to know the DISPIDs beforehand.
STDMETHODIMP FcsControllerStandIn::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

// Opens the mappings for kind 0 (count rate), 1 (count rate histogram), 2 (pulse density
// histogram) or 3 (correlation). Kind 0 needs ten arguments, as it has a cut data name at index 7;
// the others need nine. Failure is not in the HRESULT: m_sets[kind] stays null, and Invoke turns
// that into a false answer.
HRESULT FcsControllerStandIn::OpenSet(int kind, const std::vector<CComVariant>& args) {
  // Channels, kinetics, positions, repeats, size, then the names.
  auto set = std::make_unique<BufferSet>();
  set->channels = AsLong(args[0]);
  set->kinetics = AsLong(args[1]);
  set->positions = AsLong(args[2]);
  set->repeats = AsLong(args[3]);
  set->size = AsLong(args[4]);
  const bool countRate = kind == 0;
  // The chain stops at the first mapping that fails, and the local set then closes those already
  // open when it goes out of scope.
  bool ok = set->Records() > 0 && set->size > 0 && BufferSet::Open(set->time, AsText(args[5])) &&
            BufferSet::Open(set->value, AsText(args[6]));
  size_t next = 7;
  if (countRate) {
    const std::string cutName = AsText(args[next++]);
    // An empty name means the caller wants no cut marks and is accepted; a name that is given but
    // cannot be opened fails the set.
    if (!cutName.empty()) ok = ok && BufferSet::Open(set->cutData, cutName);
  }
  ok = ok && BufferSet::Open(set->usage, AsText(args[next])) && BufferSet::Open(set->cutSections, AsText(args[next + 1]));
  // The previous set goes even when the new one failed, so later elements are not written to
  // buffers the caller has replaced.
  m_sets[kind].reset();
  if (!ok) return S_OK;
  // A usage of 0 tells a reader that a record has no points yet. The traces themselves are left as
  // they were until WriteElement fills them.
  std::memset(set->usage.data, 0, static_cast<size_t>(set->Records()) * sizeof(int32_t));
  std::memset(set->cutSections.data, 0, static_cast<size_t>(set->Records()) * sizeof(int32_t));
  m_sets[kind] = std::move(set);
  return S_OK;
}

// Writes one element, a single combination of kinetics, position and repeat, for all channels of
// the open sets. The correlation set gives the dimensions if it is open, otherwise the count rate
// set; with neither, nothing is written or counted.
void FcsControllerStandIn::WriteElement() {
  const BufferSet* reference = m_sets[3] ? m_sets[3].get() : m_sets[0].get();
  if (!reference) return;
  const int P = reference->positions, R = reference->repeats;
  // Repeat runs fastest, then position, then kinetics. With P = 2 and R = 3, element 8 gives k = 8
  // / 6 = 1, p = (8 / 3) % 2 = 0 and q = 8 % 3 = 2.
  const int k = m_element / (P * R), p = (m_element / R) % P, q = m_element % R;
  // Past the last kinetics step the call does nothing, and m_element stays at the total number of
  // elements.
  if (k >= reference->kinetics) return;
  for (int kind = 0; kind < 3; ++kind) {
    const BufferSet* set = m_sets[kind].get();
    if (!set) continue;
    // A negative pointsPerTrace fills the whole trace; other values are capped at the set's size,
    // so writes stay within the record. With 0, just the counts are written.
    const int n = pointsPerTrace < 0 ? set->size : std::min(pointsPerTrace, set->size);
    for (int c = 0; c < set->channels; ++c) {
      // The record number comes from this set's own dimensions, while k, p and q come from the
      // reference set, so the open sets must agree on kinetics, positions and repeats.
      const int64_t r = FcsResultSetDimensions{set->channels, set->kinetics, set->positions, set->repeats, set->size}.Record(c, k, p, q);
      double* time = set->Points(set->time, r);
      double* value = set->Points(set->value, r);
      for (int i = 0; i < n; ++i) {
        time[i] = ExpectedTime(i);
        // The histogram sets are shifted by 1000 and 2000, so reading the wrong set shows up as a
        // wrong value.
        value[i] = ExpectedCountRate(k, p, q, c, i) + (kind == 0 ? 0 : 1000 * kind);
      }
      *set->Cell(set->usage, r) = n;
      if (kind == 0) {
        if (double* marks = set->Points(set->cutData, r)) {
          // Clears the marks of all points in use first, so that marks from an earlier measurement
          // do not survive outside the present cuts.
          for (int i = 0; i < n; ++i) marks[i] = kFcsPointNotCut;
          // Both ends of a cut are included, and points beyond n are dropped: the cut 5 to 9 with
          // n = 8 marks points 5, 6 and 7. The section count written afterwards still includes
          // each entry of cuts.
          for (const auto& [first, last] : cuts)
            for (int i = first; i <= last && i < n; ++i) marks[i] = kFcsPointCut;
        }
        *set->Cell(set->cutSections, r) = static_cast<int32_t>(cuts.size());
      }
    }
  }
  // Here a channel index stands for a correlation and the time view takes lag times. The full size
  // is written, whatever pointsPerTrace says.
  if (const BufferSet* set = m_sets[3].get()) {
    for (int j = 0; j < set->channels; ++j) {
      const int64_t r = FcsResultSetDimensions{set->channels, set->kinetics, set->positions, set->repeats, set->size}.Record(j, k, p, q);
      double* lag = set->Points(set->time, r);
      double* g = set->Points(set->value, r);
      for (int i = 0; i < set->size; ++i) {
        lag[i] = ExpectedLagTime(i);
        g[i] = ExpectedCorrelation(j, i);
      }
      *set->Cell(set->usage, r) = set->size;
    }
  }
  ++m_element;
}

STDMETHODIMP FcsControllerStandIn::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                          VARIANT* result, EXCEPINFO*, UINT*) {
  std::vector<CComVariant> args;
  if (parameters) {
    // rgvarg holds the last argument first; reading it backwards restores the caller's order and
    // puts a property put's value at the end, where args.back() finds it.
    for (UINT i = 0; i < parameters->cArgs; ++i) {
      // A by-reference argument keeps pointing at the caller's value.
      args.emplace_back(parameters->rgvarg[parameters->cArgs - 1 - i]);
    }
  }
  // Held until the call returns. The profile callbacks run under it, so they must not call back
  // into a method that takes the lock.
  std::lock_guard<std::mutex> guard(m_lock);
  std::string call = FcsControllerMemberName(member);
  const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
  // A call flagged as both method and property get counts as a method, so it is logged with
  // parentheses and reaches the switch below.
  const bool get = (flags & DISPATCH_PROPERTYGET) && !(flags & DISPATCH_METHOD);
  // Log forms: a put of 0.5 at index 1 reads AttenuatorRelativePower[1]=0.5, a method call reads
  // StartMeasure(), and an indexed get ends in the index in brackets.
  if (put) {
    if (args.size() == 2) call += "[" + Text(args[0]) + "]";
    call += "=" + Text(args.back());
  } else if (!get) {
    call += "(";
    for (size_t i = 0; i < args.size(); ++i) {
      // By-reference arguments are places for output, so their contents before the call are left
      // out of the log.
      if (args[i].vt & VT_BYREF) continue;
      call += (i ? "," : "") + Text(args[i]);
    }
    call += ")";
  } else if (!args.empty()) {
    call += "[" + Text(args[0]) + "]";
  }
  m_calls.push_back(call);
  if (m_failing.count(member)) return E_FAIL;
  if (put) {
    // Index -1 stands for a property without an index, the same convention the get below uses.
    const LONG index = args.size() == 2 ? AsLong(args[0]) : -1;
    m_stored[{member, index}] = args.back();
    return S_OK;
  }
  CComVariant answer;
  if (get) {
    const LONG index = args.empty() ? -1 : AsLong(args[0]);
    // A value the caller has put wins over a preset one; with neither, the answer stays empty.
    auto stored = m_stored.find({member, index});
    if (stored != m_stored.end()) answer = stored->second;
    else if (m_answers.count(member)) answer = m_answers[member];
  } else {
    if (m_answers.count(member)) answer = m_answers[member];
    // Live values per channel (the first argument).
    if (!args.empty()) {
      auto live = m_channelAnswers.find({member, AsLong(args[0])});
      if (live != m_channelAnswers.end()) answer = live->second;
    }
    // Cases that assign answer override the presets looked up above; those that do not, such as
    // the start calls, return the preset and just change state.
    switch (member) {
      case kDispSetCountRateBuffer: OpenSet(0, args); answer = CComVariant(m_sets[0] != nullptr); break;
      case kDispSetCountRateHistogramBuffer: OpenSet(1, args); answer = CComVariant(m_sets[1] != nullptr); break;
      case kDispSetPulseDensityHistogramBuffer: OpenSet(2, args); answer = CComVariant(m_sets[2] != nullptr); break;
      case kDispSetCorrelationBuffer: OpenSet(3, args); answer = CComVariant(m_sets[3] != nullptr); break;
      case kDispSetSampleDistribution:
        // Clearing first means a call without a usable flag array leaves an empty distribution,
        // not the previous one. The array must hold as many flags as args[0] says.
        m_distribution.clear();
        if (args.size() >= 2 && args[1].vt == (VT_BYREF | VT_BOOL) && args[1].pboolVal)
          for (LONG i = 0; i < AsLong(args[0]); ++i) m_distribution.push_back(args[1].pboolVal[i]);
        break;
      case kDispStartMeasure:
      case kDispStartMeasureOnePosition:
        // A restart begins again at element 0 and overwrites the same records; the open buffer
        // sets are kept.
        m_running = true;
        m_element = 0;
        break;
      case kDispStopMeasure:
        m_running = false;
        // Stopping also ends a pinhole scan, but leaves an XYZ scan running.
        m_pinhole.running = false;
        break;
      case kDispStartPinholeAdjust:
        // The scan is simulated when the test supplies a profile; without one, the preset answer
        // is returned and no scan begins.
        if (pinholeProfile && args.size() >= 6) {
          const std::string axis = AsText(args[1]);
          CComVariant start(args[3]), step(args[4]);
          start.ChangeType(VT_R8);
          step.ChangeType(VT_R8);
          // An empty axis text counts as X. The scan starts with no points measured and gains them
          // as its progress is polled.
          m_pinhole = PinholeScan{axis.empty() ? 'X' : axis[0], start.dblVal, step.dblVal, AsLong(args[5]), 0, true};
          answer = CComVariant(true);
        }
        break;
      case kDispStartXYZScan:
        if (xyzProfile && args.size() >= 4) {
          // The fourth argument multiplies the point count but counts as at least 1: 10 and 0 give
          // 10 points, 10 and 5 give 50. A refused scan still answers true, but it is not running
          // and its progress stays at 0.
          m_xyz = XyzScan{AsLong(args[2]) * std::max<LONG>(1, AsLong(args[3])), 0, !refuseXyzScan};
          answer = CComVariant(true);
        }
        break;
      case kDispGetXYZScanProgress:
        if (xyzProfile) {
          // Polling is what moves the scan on. With 25 points and a batch of 10, successive polls
          // answer 10, 20 and 25; a batch of 0 or less finishes in one poll.
          if (m_xyz.running) m_xyz.measured = std::min(m_xyz.points, m_xyz.measured + (xyzBatch > 0 ? xyzBatch : m_xyz.points));
          answer = CComVariant(LONG(m_xyz.measured));
        }
        break;
      case kDispIsXYZScanRunning:
        if (xyzProfile) {
          // The scan ends here, when asked after the last point was reported, so a caller that
          // never polls the progress keeps seeing it run.
          if (m_xyz.measured >= m_xyz.points) m_xyz.running = false;
          answer = CComVariant(m_xyz.running);
        }
        break;
      case kDispGetXYZScanData:
        if (xyzProfile && args.size() >= 4 && args[3].vt == (VT_BYREF | VT_R8) && args[3].pdblVal) {
          // Copies no more than the caller asked for and no more than is measured so far; the
          // answer tells how many values were written.
          const int n = std::min<int>(AsLong(args[2]), m_xyz.measured);
          const int channel = AsLong(args[0]);
          for (int i = 0; i < n; ++i) args[3].pdblVal[i] = xyzProfile(channel, i);
          answer = CComVariant(LONG(n));
        }
        break;
      case kDispGetPinholeAdjustProgress:
        if (pinholeProfile) {
          if (m_pinhole.running) {
            // Works as for the XYZ scan: each poll adds a batch, and without a positive batch size
            // one poll completes the scan.
            const int batch = pinholeBatch > 0 ? pinholeBatch : m_pinhole.count;
            m_pinhole.measured = std::min(m_pinhole.count, m_pinhole.measured + batch);
          }
          answer = CComVariant(LONG(m_pinhole.measured));
        }
        break;
      case kDispIsPinholeAdjustRunning:
        if (pinholeProfile) {
          if (m_pinhole.measured >= m_pinhole.count) m_pinhole.running = false;
          answer = CComVariant(m_pinhole.running);
        }
        break;
      case kDispGetPinholeAdjustData:
        if (pinholeProfile && args.size() >= 2 && args[1].vt == (VT_BYREF | VT_R8) && args[1].pdblVal) {
          // Point i lies at start + i * step: from -10 in steps of 5, point 2 is at 0. The
          // caller's array must have room for the number it passes in args[0].
          const int n = std::min<int>(AsLong(args[0]), m_pinhole.measured);
          for (int i = 0; i < n; ++i)
            args[1].pdblVal[i] = pinholeProfile(m_pinhole.axis, m_pinhole.start + i * m_pinhole.step);
          answer = CComVariant(LONG(n));
        }
        break;
      case kDispIsMeasureRunning: answer = CComVariant(m_running); break;
      case kDispActualizeBuffers:
        // One call writes at most one element. The measurement does not end by itself after the
        // last one; the answer stays true until StopMeasure.
        if (m_running) WriteElement();
        answer = CComVariant(m_running);
        break;
      case kDispMoveStageToPosition:
        // Held under the getter's DISPID, so the next GetCurrentStagePosition reports the move as
        // finished. Both coordinates are required: at() throws if one is absent.
        m_stored[{kDispGetCurrentStagePosition, 0}] = args.at(0);
        m_stored[{kDispGetCurrentStagePosition, 1}] = args.at(1);
        break;
      case kDispGetCurrentStagePosition:
        for (size_t i = 0; i < 2 && i < args.size(); ++i) {
          // Before the first move this entry is empty, which converts to 0.0, so the stage starts
          // at the origin.
          CComVariant at = m_stored[{kDispGetCurrentStagePosition, static_cast<LONG>(i)}];
          Out(args[i], SUCCEEDED(at.ChangeType(VT_R8)) ? at.dblVal : 0.0);
        }
        answer = CComVariant(true);
        break;
      case kDispSetUsePiezo:
        if (!args.empty()) m_stored[{kDispGetUsePiezo, 0}] = args[0];
        break;
      case kDispGetUsePiezo: {
        // An entry not set yet converts to false, so the piezo is off until SetUsePiezo turns it
        // on.
        CComVariant at = m_stored[{kDispGetUsePiezo, 0}];
        const bool inUse = SUCCEEDED(at.ChangeType(VT_BOOL)) && at.boolVal != VARIANT_FALSE;
        if (!args.empty() && args[0].vt == (VT_BYREF | VT_BOOL) && args[0].pboolVal)
          *args[0].pboolVal = inUse ? VARIANT_TRUE : VARIANT_FALSE;
        answer = CComVariant(true);
        break;
      }
      // The move takes effect at once, as for the stage; GetCurrentFocusPosition reads this entry
      // back and gives 0.0 before the first move.
      case kDispMoveFocusToPosition: m_stored[{kDispGetCurrentFocusPosition, 0}] = args.at(0); break;
      case kDispGetCurrentFocusPosition: {
        CComVariant at = m_stored[{kDispGetCurrentFocusPosition, 0}];
        if (!args.empty()) Out(args[0], SUCCEEDED(at.ChangeType(VT_R8)) ? at.dblVal : 0.0);
        answer = CComVariant(true);
        break;
      }
      case kDispSetCalibrationOffset:
        // Keeps up to three offsets under indexes 0 to 2 of the getter. A shorter call leaves the
        // remaining ones at their earlier values.
        for (LONG i = 0; i < 3 && i < static_cast<LONG>(args.size()); ++i)
          m_stored[{kDispGetCalibrationOffset, i}] = args[i];
        break;
      case kDispGetCalibrationOffset:
        for (LONG i = 0; i < 3 && i < static_cast<LONG>(args.size()); ++i) {
          CComVariant at = m_stored[{kDispGetCalibrationOffset, i}];
          Out(args[i], SUCCEEDED(at.ChangeType(VT_R8)) ? at.dblVal : 0.0);
        }
        answer = CComVariant(true);
        break;
      default: break;
    }
  }
  if (result) {
    // The caller's result is treated as uninitialised memory, so it is initialised, not cleared.
    // The copy then belongs to the caller, who must clear it.
    VariantInit(result);
    VariantCopy(result, &answer);
  }
  return S_OK;
}

}  // namespace yrel::fcs::testing
