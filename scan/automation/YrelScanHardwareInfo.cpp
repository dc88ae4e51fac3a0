/*
 * Answers questions about the scan hardware by passing them to the attached model. Apart from
 * Dump, the queries run through Answer, which takes the lock, tests the result pointer and the
 * model, and then calls a lambda that does the reading. Macros generate the members of a common
 * shape; those with other argument rules are written out at the end. Attach must supply a model
 * first, or the queries are refused. For texts the model fills a CSafeString, and Name turns it
 * into a BSTR that the caller must free.
 */
#include "scan/automation/YrelScanHardwareInfo.h"

#include <new>

#include "dataserver/foundation/SafeString.h"
#include "platform/com/Bstr.h"
#include "scan/hardware/ScanHardwareModel.h"

using Self = CYrelScanHardwareInfo;
using Model = CScanHardwareModel;

namespace {

// Holds a lock for the length of a scope, so that each early return leaves it. A null lock is
// accepted and holds nothing, which lets members run before Attach. It cannot be copied, as two
// copies would leave the lock twice.
class CHold {
 public:
  explicit CHold(CRITICAL_SECTION* lock) : lock_(lock) {
    if (lock_) EnterCriticalSection(lock_);
  }
  ~CHold() {
    if (lock_) LeaveCriticalSection(lock_);
  }
  CHold(const CHold&) = delete;
  CHold& operator=(const CHold&) = delete;

 private:
  CRITICAL_SECTION* lock_;
};

// Indices count from zero: with a count of 3, 0 to 2 pass and -1 and 3 fail. An empty list refuses
// every index.
bool InList(LONG index, int count) { return index >= 0 && index < count; }
// Automation's true has all bits set, so a model answer of 1 goes out as -1.
BOOL AutomationBool(int value) { return value ? -1 : 0; }

// Signals and tracks every system has.
constexpr LONG kTriggerSignals = 4;
// These constants do not depend on the model, yet VALUE0 still goes through Answer: without a
// model GetNumberTracks gives E_ACCESSDENIED, not 4.
constexpr LONG kTracks = 4;

}  // namespace

// The caller receives the object's first reference, or null when memory runs out.
Self* Self::Create(IUnknown* controller) { return new (std::nothrow) Self(controller); }

// Swaps the pointers under the lock held so far, so a query running under that lock finishes with
// the model it began with. The hold remembers the lock it entered and leaves that one, although
// lock_ has changed by then. Attaching a null model makes later queries answer E_ACCESSDENIED.
void Self::Attach(IScanSetupOperations* setup, const CScanHardwareModel* model, CRITICAL_SECTION* lock) {
  CHold hold(lock_);
  setup_ = setup;
  model_ = model;
  lock_ = lock;
}

// Runs read(model, value) with the lock held throughout, so the model cannot be swapped by Attach
// between an index test and the reading that relies on it. The result pointer is tested before the
// model: a null pointer on an unattached object gives E_INVALIDARG. When either test fails, *out
// is not written, so a caller may use it only after success.
template <class T, class Read>
HRESULT Self::Answer(T* out, Read read) {
  CHold hold(lock_);
  if (!out) return E_INVALIDARG;
  if (!model_) return E_ACCESSDENIED;
  return read(*model_, *out);
}

// Turns a text the model has filled in into a new BSTR. A zero ok means the model gave no text; it
// is reported as E_OUTOFMEMORY, the same code as a failed allocation, so callers cannot tell the
// two apart. In the first case *out is left as it was, in the second it is null.
HRESULT Self::Name(int ok, const CSafeString& text, BSTR* out) {
  if (!ok) return E_OUTOFMEMORY;
  *out = yrel::com::BstrFromUtf8(static_cast<const char*>(text));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// A count or fixed value without arguments.
#define VALUE0(Member, Type, expression)                          \
  HRESULT Self::Member(Type* out) {                               \
    return Answer(out, [&](const Model& m, Type& value) {         \
      (void)m;                                                    \
      value = static_cast<Type>(expression);                      \
      return S_OK;                                                \
    });                                                           \
  }
// Needs a model method of the same name as the interface member: COUNT(GetNumberLasers) defines
// Self::GetNumberLasers, which answers m.GetNumberLasers() as a LONG.
#define COUNT(Member) VALUE0(Member, LONG, m.Member())

// A value of list element i; Count names the list's count.
#define VALUE1(Member, Type, Count)                               \
  HRESULT Self::Member(LONG i, Type* out) {                       \
    return Answer(out, [&](const Model& m, Type& value) {         \
      if (!InList(i, m.Count())) return E_FAIL;                   \
      value = static_cast<Type>(m.Member(i));                     \
      return S_OK;                                                \
    });                                                           \
  }
// Separate from VALUE1 because a plain cast would hand out the model's 1 instead of automation's
// -1.
#define BOOL1(Member, Count)                                      \
  HRESULT Self::Member(LONG i, BOOL* out) {                       \
    return Answer(out, [&](const Model& m, BOOL& value) {         \
      if (!InList(i, m.Count())) return E_FAIL;                   \
      value = AutomationBool(m.Member(i));                        \
      return S_OK;                                                \
    });                                                           \
  }
// A value of entry k of list element i; both tested.
#define VALUE2(Member, Type, Count, Inner)                        \
  HRESULT Self::Member(LONG i, LONG k, Type* out) {               \
    return Answer(out, [&](const Model& m, Type& value) {         \
      if (!InList(i, m.Count()) || !InList(k, m.Inner(i))) return E_FAIL; \
      value = static_cast<Type>(m.Member(i, k));                  \
      return S_OK;                                                \
    });                                                           \
  }
#define BOOL0(Member)                                             \
  HRESULT Self::Member(BOOL* out) {                               \
    return Answer(out, [&](const Model& m, BOOL& value) {         \
      value = AutomationBool(m.Member());                         \
      return S_OK;                                                \
    });                                                           \
  }
// The model call and the text are arguments of the same Name call. This works because text goes by
// reference and every argument is evaluated before Name's body runs, so the text is filled by the
// time it is read. Passing text by value would break this.
#define NAME0(Member)                                             \
  HRESULT Self::Member(BSTR* out) {                               \
    return Answer(out, [&](const Model& m, BSTR& value) {         \
      CSafeString text;                                           \
      return Name(m.Member(text), text, &value);                  \
    });                                                           \
  }
// The index is tested before the model is asked, so a bad index gives E_FAIL, while a name the
// model does not supply gives E_OUTOFMEMORY.
#define NAME1(Member, Count)                                      \
  HRESULT Self::Member(LONG i, BSTR* out) {                       \
    return Answer(out, [&](const Model& m, BSTR& value) {         \
      if (!InList(i, m.Count())) return E_FAIL;                   \
      CSafeString text;                                           \
      return Name(m.Member(i, text), text, &value);               \
    });                                                           \
  }
// The filter index is left to the model: outside its set the name is missing.
#define NAME2(Member, Count)                                      \
  HRESULT Self::Member(LONG i, LONG k, BSTR* out) {               \
    return Answer(out, [&](const Model& m, BSTR& value) {         \
      if (!InList(i, m.Count())) return E_FAIL;                   \
      CSafeString text;                                           \
      return Name(m.Member(i, k, text), text, &value);            \
    });                                                           \
  }

// The count named in an entry must be that of the list its index runs over, not of the thing
// answered: GetShutterFromAttenuator takes an attenuator index, so it is bounded by
// GetNumberAttenuators. Entries with two indices name the inner count as well, and it is asked
// only once the outer index has passed. With 2 lasers, the second having 3 wavelengths,
// GetLaserWavelength accepts (1, 2) and answers E_FAIL for (1, 3) and (2, 0).
COUNT(GetNumberDetectors)
VALUE1(GetDetectorNumberSpectralChannels, LONG, GetNumberDetectors)
VALUE1(GetDetectorNumberImageChannels, LONG, GetNumberDetectors)
VALUE1(GetDetectorWavelengthBandWidth, double, GetNumberDetectors)
VALUE1(GetDetectorVoltageMin, double, GetNumberDetectors)
VALUE1(GetDetectorVoltageMax, double, GetNumberDetectors)
NAME1(GetDetectorPhotomultiplierName, GetNumberDetectors)
NAME1(GetDetectorIntegratorName, GetNumberDetectors)
NAME1(GetDetectorPinholeName, GetNumberDetectors)
VALUE1(GetDetectorPinholeDiameterMin, double, GetNumberDetectors)
VALUE1(GetDetectorPinholeDiameterMax, double, GetNumberDetectors)
NAME1(GetDetectorFiltersetName, GetNumberDetectors)
VALUE1(GetNumberDetectorFilters, LONG, GetNumberDetectors)
NAME2(GetDetectorFilterName, GetNumberDetectors)
VALUE1(GetDetectorVideoChannel, LONG, GetNumberDetectors)

COUNT(GetNumberBeamSplitters)
NAME1(GetBeamSplitterFiltersetName, GetNumberBeamSplitters)
VALUE1(GetBeamSplitterIdentifier, enumBeamSplitterIdentifier, GetNumberBeamSplitters)
VALUE1(GetNumberBeamSplitterFilters, LONG, GetNumberBeamSplitters)
NAME2(GetBeamSplitterFilterName, GetNumberBeamSplitters)

COUNT(GetNumberCollimators)
NAME1(GetCollimatorName, GetNumberCollimators)

COUNT(GetNumberAmplifiers)
NAME1(GetAmplifierName, GetNumberAmplifiers)
VALUE1(GetAmplifierGainMin, double, GetNumberAmplifiers)
VALUE1(GetAmplifierGainMax, double, GetNumberAmplifiers)
VALUE1(GetAmplifierOffsetMin, double, GetNumberAmplifiers)
VALUE1(GetAmplifierOffsetMax, double, GetNumberAmplifiers)

COUNT(GetNumberAttenuators)
VALUE1(GetAttenuatorWavelength, double, GetNumberAttenuators)
VALUE1(GetAttenuatorWavelengthMin, double, GetNumberAttenuators)
VALUE1(GetAttenuatorWavelengthMax, double, GetNumberAttenuators)
BOOL1(IsAttenuatorRealtimeControlled, GetNumberAttenuators)
VALUE1(GetShutterFromAttenuator, LONG, GetNumberAttenuators)

COUNT(GetNumberShutters)
NAME1(GetShutterName, GetNumberShutters)

COUNT(GetNumberLasers)
NAME1(GetLaserName, GetNumberLasers)
VALUE1(GetNumberLaserWavelengths, LONG, GetNumberLasers)
VALUE2(GetLaserWavelength, double, GetNumberLasers, GetNumberLaserWavelengths)
BOOL1(IsLaserWavelengthChangeable, GetNumberLasers)
VALUE1(GetShutterFromLaser, LONG, GetNumberLasers)
VALUE1(GetCollimatorFromLaser, LONG, GetNumberLasers)

NAME0(GetObjectiveRevolverName)
NAME0(GetFocusDriveName)
VALUE0(GetZovMinimumCenterWavelength, double, m.GetZovMinimumCenterWavelength())
VALUE0(GetZovMaximumCenterWavelength, double, m.GetZovMaximumCenterWavelength())
VALUE0(GetNumberTriggerInSignals, LONG, kTriggerSignals)
VALUE0(GetNumberTriggerOutSignals, LONG, kTriggerSignals)
VALUE0(GetNumberTracks, LONG, kTracks)
COUNT(GetNumberDetectorsPerTrack)
COUNT(GetMaximumScanSpeedIndex)
VALUE0(GetPixelsXForPointScan, LONG, 2 * m.GetPointScanHalfPixelsX())
BOOL0(IsZovInterfaceBoard)

COUNT(GetNumberCameras)
VALUE1(GetCameraNumberModes, LONG, GetNumberCameras)
VALUE2(GetCameraModeBinning, LONG, GetNumberCameras, GetCameraNumberModes)
VALUE2(GetCameraModeSuperSampling, LONG, GetNumberCameras, GetCameraNumberModes)
VALUE2(GetCameraModeFrameWidth, LONG, GetNumberCameras, GetCameraNumberModes)
VALUE2(GetCameraModeFrameHeight, LONG, GetNumberCameras, GetCameraNumberModes)
VALUE1(GetCameraMinimumExposureTime, double, GetNumberCameras)
VALUE1(GetCameraMaximumExposureTime, double, GetNumberCameras)

NAME0(GetCondensorRevolverName)
COUNT(GetNumberCondensorRevolverFilters)
NAME1(GetCondensorRevolverFilter, GetNumberCondensorRevolverFilters)
NAME0(GetCondensorFrontlensName)
NAME0(GetCondensorApertureName)
VALUE0(GetCondensorMinimumAperture, double, m.GetCondensorMinimumAperture())
VALUE0(GetCondensorMaximumAperture, double, m.GetCondensorMaximumAperture())
NAME0(GetFieldStopName)
COUNT(GetNumberTransmittedLightFilterSets)
NAME1(GetTransmittedLightFilterSetName, GetNumberTransmittedLightFilterSets)
VALUE1(GetTransmittedLightFilters, LONG, GetNumberTransmittedLightFilterSets)
VALUE2(GetTransmittedLightFilterTransmission, double, GetNumberTransmittedLightFilterSets, GetTransmittedLightFilters)
NAME0(GetTransmittedLightLampName)
BOOL0(IsTransmittedLightLampSwitchable)
BOOL0(IsTransmittedLightLampIntensityAdjustable)
NAME0(GetTransmittedLightShutterName)
NAME0(GetReflectedLightLampName)
BOOL0(IsReflectedLightLampSwitchable)
BOOL0(IsReflectedLightLampIntensityAdjustable)
NAME0(GetReflectedLightShutterName)

// Members with their own argument rules.

HRESULT Self::GetNumberDetectorsOfType(enumDetectorIdentifier type, LONG* out) {
  // The type is passed on untested, so even one that no detector has ends in S_OK with whatever
  // count the model gives.
  return Answer(out, [&](const Model& m, LONG& value) {
    value = m.GetNumberDetectorsOfType(type);
    return S_OK;
  });
}

// Unlike the generated detector members, this one does not test the index: a d outside the list is
// left to the model and does not give E_FAIL.
HRESULT Self::GetDetectorType(LONG d, enumDetectorIdentifier* out) {
  return Answer(out, [&](const Model& m, enumDetectorIdentifier& value) {
    value = static_cast<enumDetectorIdentifier>(m.GetDetectorType(d));
    return S_OK;
  });
}

// The index is left to the model here too.
HRESULT Self::GetDetectorIdentifier(LONG d, enumDetectorIdentifier* out) {
  return Answer(out, [&](const Model& m, enumDetectorIdentifier& value) {
    value = static_cast<enumDetectorIdentifier>(m.GetDetectorIdentifier(d));
    return S_OK;
  });
}

// S_OK says only that the model was asked. Whether a detector matched must be read from the value
// itself.
HRESULT Self::DetectorIndexFromIdentifier(enumDetectorIdentifier identifier, LONG* out) {
  return Answer(out, [&](const Model& m, LONG& value) {
    value = m.DetectorIndexFromIdentifier(identifier);
    return S_OK;
  });
}

// As with detectors, the result code does not tell whether a beam splitter matched.
HRESULT Self::BeamSplitterIndexFromIdentifier(enumBeamSplitterIdentifier identifier, LONG* out) {
  return Answer(out, [&](const Model& m, LONG& value) {
    value = m.BeamSplitterIndexFromIdentifier(identifier);
    return S_OK;
  });
}

HRESULT Self::GetScannerName(LONG coordinate, BSTR* out) {
  // Three coordinates exist, 0 to 2. The test comes before Answer, so a bad coordinate gives
  // E_INVALIDARG even when no model is attached, and no lock is taken for it.
  if (coordinate < 0 || coordinate > 2) return E_INVALIDARG;
  return Answer(out, [&](const Model& m, BSTR& value) {
    CSafeString text;
    return Name(m.GetScannerName(coordinate, text), text, &value);
  });
}

HRESULT Self::GetCameraModeRGB(LONG camera, LONG mode, BOOL* out) {
  return Answer(out, [&](const Model& m, BOOL& value) {
    // The order matters: the mode count is asked only for a camera that exists, since || stops at
    // the first failed test.
    if (!InList(camera, m.GetNumberCameras()) || !InList(mode, m.GetCameraNumberModes(camera))) return E_FAIL;
    value = AutomationBool(m.GetCameraModeRGB(camera, mode));
    return S_OK;
  });
}

HRESULT Self::GetCameraModeRelativeIntensity(LONG camera, LONG mode, double* out) {
  return Answer(out, [&](const Model& m, double& value) {
    if (!InList(camera, m.GetNumberCameras()) || !InList(mode, m.GetCameraNumberModes(camera))) return E_FAIL;
    const double factor = m.GetCameraModeIntensityFactor(camera, mode);
    // The relative intensity is the reciprocal of the model's factor: a factor of 4 gives 0.25. A
    // factor of 1e-10 or less, zero and negative ones included, is passed on unchanged, which
    // avoids a division by zero.
    value = factor > 1e-10 ? 1.0 / factor : factor;
    return S_OK;
  });
}

// The missing model is tested before the result pointer here.
HRESULT Self::Dump(BSTR* out) {
  // Takes the lock itself because Answer would test the pointers in the other order: with no model
  // and a null out, this gives E_ACCESSDENIED where Answer gives E_INVALIDARG.
  CHold hold(lock_);
  if (!model_) return E_ACCESSDENIED;
  if (!out) return E_INVALIDARG;
  CSafeString text;
  return Name(model_->Dump(text), text, out);
}
