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


STDMETHODIMP COleFcsMeasureParameters::get_MethodComment(BSTR* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  return TextOut(p.MethodComment, value);
}
STDMETHODIMP COleFcsMeasureParameters::put_MethodComment(BSTR value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  return TextIn(p.MethodComment, value);
}

STDMETHODIMP COleFcsMeasureParameters::get_MethodCategory(BSTR* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  return TextOut(p.MethodCategory, value);
}
STDMETHODIMP COleFcsMeasureParameters::put_MethodCategory(BSTR value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  return TextIn(p.MethodCategory, value);
}

STDMETHODIMP COleFcsMeasureParameters::get_MethodStatus(BSTR* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  return TextOut(p.MethodStatus, value);
}
STDMETHODIMP COleFcsMeasureParameters::put_MethodStatus(BSTR value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  return TextIn(p.MethodStatus, value);
}

STDMETHODIMP COleFcsMeasureParameters::get_MethodUser(BSTR* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  return TextOut(p.MethodUser, value);
}
STDMETHODIMP COleFcsMeasureParameters::put_MethodUser(BSTR value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  return TextIn(p.MethodUser, value);
}

STDMETHODIMP COleFcsMeasureParameters::get_MethodDateTime(DATE* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.MethodDateTime;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_MethodDateTime(DATE value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.MethodDateTime = value;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_MeasureTask(BSTR* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  return TextOut(p.MeasureTask, value);
}
STDMETHODIMP COleFcsMeasureParameters::put_MeasureTask(BSTR value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  return TextIn(p.MeasureTask, value);
}

STDMETHODIMP COleFcsMeasureParameters::get_MeasureSampleComment(BSTR* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  return TextOut(p.MeasureSampleComment, value);
}
STDMETHODIMP COleFcsMeasureParameters::put_MeasureSampleComment(BSTR value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  return TextIn(p.MeasureSampleComment, value);
}

STDMETHODIMP COleFcsMeasureParameters::get_MeasureUser(BSTR* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  return TextOut(p.MeasureUser, value);
}
STDMETHODIMP COleFcsMeasureParameters::put_MeasureUser(BSTR value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  return TextIn(p.MeasureUser, value);
}

STDMETHODIMP COleFcsMeasureParameters::get_MeasureDateTime(DATE* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.MeasureDateTime;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_MeasureDateTime(DATE value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.MeasureDateTime = value;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_WorkingDirection(LONG* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.WorkingDirection;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_WorkingDirection(LONG value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.WorkingDirection = value;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_Kinetics(SHORT* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.Kinetics ? -1 : 0;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_Kinetics(SHORT value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.Kinetics = value != 0 ? TRUE : FALSE;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_KineticsMeasureDuration(DOUBLE* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.KineticsMeasureDuration;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_KineticsMeasureDuration(DOUBLE value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.KineticsMeasureDuration = value;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_KineticsCount(LONG* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.KineticsCount;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_KineticsCount(LONG value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.KineticsCount = value;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_KineticsType(LONG* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.KineticsType;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_KineticsType(LONG value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.KineticsType = value;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_DisplayCountRate(SHORT* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.DisplayCountRate ? -1 : 0;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_DisplayCountRate(SHORT value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.DisplayCountRate = value != 0 ? TRUE : FALSE;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_DisplayCorrelationCurve(SHORT* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.DisplayCorrelationCurve ? -1 : 0;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_DisplayCorrelationCurve(SHORT value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.DisplayCorrelationCurve = value != 0 ? TRUE : FALSE;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_DisplayCountRateHistogram(SHORT* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.DisplayCountRateHistogram ? -1 : 0;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_DisplayCountRateHistogram(SHORT value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.DisplayCountRateHistogram = value != 0 ? TRUE : FALSE;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_DisplayPulseDensityHistogram(SHORT* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.DisplayPulseDensityHistogram ? -1 : 0;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_DisplayPulseDensityHistogram(SHORT value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.DisplayPulseDensityHistogram = value != 0 ? TRUE : FALSE;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_AutoSave(SHORT* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.AutoSave ? -1 : 0;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_AutoSave(SHORT value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.AutoSave = value != 0 ? TRUE : FALSE;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_AutoSaveDirectory(BSTR* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  return TextOut(p.AutoSaveDirectory, value);
}
STDMETHODIMP COleFcsMeasureParameters::put_AutoSaveDirectory(BSTR value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  return TextIn(p.AutoSaveDirectory, value);
}

STDMETHODIMP COleFcsMeasureParameters::get_AutoSaveCountRate(SHORT* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.AutoSaveCountRate ? -1 : 0;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_AutoSaveCountRate(SHORT value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.AutoSaveCountRate = value != 0 ? TRUE : FALSE;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_AutoSaveCorrelationCurve(SHORT* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.AutoSaveCorrelationCurve ? -1 : 0;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_AutoSaveCorrelationCurve(SHORT value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.AutoSaveCorrelationCurve = value != 0 ? TRUE : FALSE;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_AutoSaveCountRateHistogram(SHORT* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.AutoSaveCountRateHistogram ? -1 : 0;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_AutoSaveCountRateHistogram(SHORT value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.AutoSaveCountRateHistogram = value != 0 ? TRUE : FALSE;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_AutoSavePulseDensityHistogram(SHORT* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.AutoSavePulseDensityHistogram ? -1 : 0;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_AutoSavePulseDensityHistogram(SHORT value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.AutoSavePulseDensityHistogram = value != 0 ? TRUE : FALSE;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_AutoSaveFitResults(SHORT* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.AutoSaveFitResults ? -1 : 0;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_AutoSaveFitResults(SHORT value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.AutoSaveFitResults = value != 0 ? TRUE : FALSE;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_AutoPrintMode(LONG* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.AutoPrintMode;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_AutoPrintMode(LONG value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.AutoPrintMode = value;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_FitAverageType(LONG* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.FitAverageType;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_FitAverageType(LONG value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.FitAverageType = value;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_FitOutlierTest(LONG* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.FitOutlierTest;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_FitOutlierTest(LONG value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.FitOutlierTest = value;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_MeasureTime(DOUBLE* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.MeasureTime;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_MeasureTime(DOUBLE value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.MeasureTime = value;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_BleachTime(DOUBLE* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.BleachTime;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_BleachTime(DOUBLE value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.BleachTime = value;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_MeasureRepeatCount(LONG* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.MeasureRepeatCount;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_MeasureRepeatCount(LONG value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.MeasureRepeatCount = value;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_BaseLineCorrection(SHORT* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.BaseLineCorrection ? -1 : 0;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_BaseLineCorrection(SHORT value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.BaseLineCorrection = value != 0 ? TRUE : FALSE;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_AutoCut(VARIANT_BOOL* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.AutoCut ? -1 : 0;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_AutoCut(VARIANT_BOOL value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.AutoCut = value != 0 ? TRUE : FALSE;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_EnableAdditionalLaserShutter(VARIANT_BOOL* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.EnableAdditionalLaserShutter ? -1 : 0;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_EnableAdditionalLaserShutter(VARIANT_BOOL value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.EnableAdditionalLaserShutter = value != 0 ? TRUE : FALSE;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_AOTFFactor(LONG* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.AOTFFactor;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_AOTFFactor(LONG value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.AOTFFactor = value;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_HigherLaserPowerBleachMode(VARIANT_BOOL* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.HigherLaserPowerBleachMode ? -1 : 0;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_HigherLaserPowerBleachMode(VARIANT_BOOL value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.HigherLaserPowerBleachMode = value != 0 ? TRUE : FALSE;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_MethodName(BSTR* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  return TextOut(p.GetMethodNameText(), value);
}
STDMETHODIMP COleFcsMeasureParameters::put_MethodName(BSTR value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  return p.SetMethodName(yrel::com::BstrToUtf8(value).c_str()) ? S_OK : E_OUTOFMEMORY;
}


STDMETHODIMP COleFcsMeasureParameters::get_AutoCutThresholdHighIntensity(DOUBLE* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.AutoCutThresholdHighIntensity;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_AutoCutThresholdHighIntensity(DOUBLE value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.SetAutoCutThreshold(TRUE, value);
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_AutoCutThresholdFactorRightHighIntensity(LONG* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.AutoCutThresholdFactorRightHighIntensity;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_AutoCutThresholdFactorRightHighIntensity(LONG value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.SetAutoCutThresholdFactor(TRUE, TRUE, value);
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_AutoCutThresholdFactorLeftHighIntensity(LONG* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.AutoCutThresholdFactorLeftHighIntensity;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_AutoCutThresholdFactorLeftHighIntensity(LONG value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.SetAutoCutThresholdFactor(TRUE, FALSE, value);
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_AutoCutThresholdLowIntensity(DOUBLE* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.AutoCutThresholdLowIntensity;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_AutoCutThresholdLowIntensity(DOUBLE value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.SetAutoCutThreshold(FALSE, value);
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_AutoCutThresholdFactorRightLowIntensity(LONG* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.AutoCutThresholdFactorRightLowIntensity;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_AutoCutThresholdFactorRightLowIntensity(LONG value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.SetAutoCutThresholdFactor(FALSE, TRUE, value);
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_AutoCutThresholdFactorLeftLowIntensity(LONG* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.AutoCutThresholdFactorLeftLowIntensity;
  return S_OK;
}
STDMETHODIMP COleFcsMeasureParameters::put_AutoCutThresholdFactorLeftLowIntensity(LONG value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.SetAutoCutThresholdFactor(FALSE, FALSE, value);
  return S_OK;
}
