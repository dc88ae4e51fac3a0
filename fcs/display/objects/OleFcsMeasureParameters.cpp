#include "fcs/display/objects/OleFcsMeasureParameters.h"

#include "fcs/display/objects/FcsMeasureParameters.h"
#include "platform/afx/OleLock.h"
#include "platform/com/Bstr.h"

BEGIN_DISPATCH_MAP(COleFcsMeasureParameters, CCmdTarget)
  DISP_INTERFACE(IFcsMeasureParameters)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(COleFcsMeasureParameters, CCmdTarget)
  INTERFACE_PART(COleFcsMeasureParameters, IID_IFcsMeasureParameters, IFcsMeasureParameters)
END_INTERFACE_MAP()

COleFcsMeasureParameters::COleFcsMeasureParameters(CFcsMeasureParameters* parameters) : m_parameters(parameters) {
  EnableAutomation();
  AfxOleLockApp();
}

COleFcsMeasureParameters::~COleFcsMeasureParameters() { AfxOleUnlockApp(); }

namespace {

HRESULT TextOut(const CSafeString& text, BSTR* value) {
  if (!value) return E_POINTER;
  *value = yrel::com::BstrFromUtf8(static_cast<const char*>(text));
  return *value ? S_OK : E_OUTOFMEMORY;
}

HRESULT TextIn(CSafeString& text, BSTR value) {
  return text.Assign(yrel::com::BstrToUtf8(value).c_str()) ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

#define FCS_PARAMETERS_OR_FAIL(value)          \
  if (!value) return E_POINTER;                \
  if (!m_parameters) return E_UNEXPECTED;      \
  CFcsMeasureParameters& p = *m_parameters
#define FCS_PARAMETERS_OR_UNEXPECTED \
  if (!m_parameters) return E_UNEXPECTED;    \
  CFcsMeasureParameters& p = *m_parameters


// A text member held in a field of the object.
#define FCS_TEXT_PROPERTY(name)                                             \
  STDMETHODIMP COleFcsMeasureParameters::get_##name(BSTR* value) {         \
    FCS_PARAMETERS_OR_FAIL(value);                                          \
    return TextOut(p.name, value);                                          \
  }                                                                         \
  STDMETHODIMP COleFcsMeasureParameters::put_##name(BSTR value) {          \
    FCS_PARAMETERS_OR_UNEXPECTED;                                           \
    return TextIn(p.name, value);                                           \
  }
// A number held in a field of the object.
#define FCS_VALUE_PROPERTY(name, type)                                      \
  STDMETHODIMP COleFcsMeasureParameters::get_##name(type* value) {         \
    FCS_PARAMETERS_OR_FAIL(value);                                          \
    *value = p.name;                                                        \
    return S_OK;                                                            \
  }                                                                         \
  STDMETHODIMP COleFcsMeasureParameters::put_##name(type value) {          \
    FCS_PARAMETERS_OR_UNEXPECTED;                                           \
    p.name = value;                                                         \
    return S_OK;                                                            \
  }
// A flag: read back as -1 or 0, any non-zero value taken as TRUE.
#define FCS_FLAG_PROPERTY(name, type)                                       \
  STDMETHODIMP COleFcsMeasureParameters::get_##name(type* value) {         \
    FCS_PARAMETERS_OR_FAIL(value);                                          \
    *value = p.name ? -1 : 0;                                               \
    return S_OK;                                                            \
  }                                                                         \
  STDMETHODIMP COleFcsMeasureParameters::put_##name(type value) {          \
    FCS_PARAMETERS_OR_UNEXPECTED;                                           \
    p.name = value != 0 ? TRUE : FALSE;                                     \
    return S_OK;                                                            \
  }
// A threshold or factor read from its field and written through the setter
// that keeps the other in step.
#define FCS_LINKED_PROPERTY(name, type, setter)                             \
  STDMETHODIMP COleFcsMeasureParameters::get_##name(type* value) {         \
    FCS_PARAMETERS_OR_FAIL(value);                                          \
    *value = p.name;                                                        \
    return S_OK;                                                            \
  }                                                                         \
  STDMETHODIMP COleFcsMeasureParameters::put_##name(type value) {          \
    FCS_PARAMETERS_OR_UNEXPECTED;                                           \
    p.setter;                                                               \
    return S_OK;                                                            \
  }

FCS_TEXT_PROPERTY(MethodComment)
FCS_TEXT_PROPERTY(MethodCategory)
FCS_TEXT_PROPERTY(MethodStatus)
FCS_TEXT_PROPERTY(MethodUser)
FCS_VALUE_PROPERTY(MethodDateTime, DATE)
FCS_TEXT_PROPERTY(MeasureTask)
FCS_TEXT_PROPERTY(MeasureSampleComment)
FCS_TEXT_PROPERTY(MeasureUser)
FCS_VALUE_PROPERTY(MeasureDateTime, DATE)
FCS_VALUE_PROPERTY(WorkingDirection, LONG)
FCS_FLAG_PROPERTY(Kinetics, SHORT)
FCS_VALUE_PROPERTY(KineticsMeasureDuration, DOUBLE)
FCS_VALUE_PROPERTY(KineticsCount, LONG)
FCS_VALUE_PROPERTY(KineticsType, LONG)
FCS_FLAG_PROPERTY(DisplayCountRate, SHORT)
FCS_FLAG_PROPERTY(DisplayCorrelationCurve, SHORT)
FCS_FLAG_PROPERTY(DisplayCountRateHistogram, SHORT)
FCS_FLAG_PROPERTY(DisplayPulseDensityHistogram, SHORT)
FCS_FLAG_PROPERTY(AutoSave, SHORT)
FCS_TEXT_PROPERTY(AutoSaveDirectory)
FCS_FLAG_PROPERTY(AutoSaveCountRate, SHORT)
FCS_FLAG_PROPERTY(AutoSaveCorrelationCurve, SHORT)
FCS_FLAG_PROPERTY(AutoSaveCountRateHistogram, SHORT)
FCS_FLAG_PROPERTY(AutoSavePulseDensityHistogram, SHORT)
FCS_FLAG_PROPERTY(AutoSaveFitResults, SHORT)
FCS_VALUE_PROPERTY(AutoPrintMode, LONG)
FCS_VALUE_PROPERTY(FitAverageType, LONG)
FCS_VALUE_PROPERTY(FitOutlierTest, LONG)
FCS_VALUE_PROPERTY(MeasureTime, DOUBLE)
FCS_VALUE_PROPERTY(BleachTime, DOUBLE)
FCS_VALUE_PROPERTY(MeasureRepeatCount, LONG)
FCS_FLAG_PROPERTY(BaseLineCorrection, SHORT)
FCS_FLAG_PROPERTY(AutoCut, VARIANT_BOOL)
FCS_FLAG_PROPERTY(EnableAdditionalLaserShutter, VARIANT_BOOL)
FCS_VALUE_PROPERTY(AOTFFactor, LONG)
FCS_FLAG_PROPERTY(HigherLaserPowerBleachMode, VARIANT_BOOL)
FCS_LINKED_PROPERTY(AutoCutThresholdHighIntensity, DOUBLE, SetAutoCutThreshold(TRUE, value))
FCS_LINKED_PROPERTY(AutoCutThresholdLowIntensity, DOUBLE, SetAutoCutThreshold(FALSE, value))
FCS_LINKED_PROPERTY(AutoCutThresholdFactorRightHighIntensity, LONG, SetAutoCutThresholdFactor(TRUE, TRUE, value))
FCS_LINKED_PROPERTY(AutoCutThresholdFactorLeftHighIntensity, LONG, SetAutoCutThresholdFactor(TRUE, FALSE, value))
FCS_LINKED_PROPERTY(AutoCutThresholdFactorRightLowIntensity, LONG, SetAutoCutThresholdFactor(FALSE, TRUE, value))
FCS_LINKED_PROPERTY(AutoCutThresholdFactorLeftLowIntensity, LONG, SetAutoCutThresholdFactor(FALSE, FALSE, value))

// The method name goes through its setter's character rules.
STDMETHODIMP COleFcsMeasureParameters::get_MethodName(BSTR* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  return TextOut(p.GetMethodNameText(), value);
}
STDMETHODIMP COleFcsMeasureParameters::put_MethodName(BSTR value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  return p.SetMethodName(yrel::com::BstrToUtf8(value).c_str()) ? S_OK : E_OUTOFMEMORY;
}
