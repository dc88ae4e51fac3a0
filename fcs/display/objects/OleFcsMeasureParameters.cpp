#include "fcs/display/objects/OleFcsMeasureParameters.h"

#include "fcs/display/objects/AutomationFlag.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsFaceRegistry.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/objects/OleFcsMethodParts.h"
#include "platform/afx/OleLock.h"
#include "platform/com/Bstr.h"

namespace dispid = yrel::fcs;

BEGIN_DISPATCH_MAP(COleFcsMeasureParameters, CCmdTarget)
  DISP_INTERFACE(IFcsMeasureParameters)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(COleFcsMeasureParameters, CCmdTarget)
  INTERFACE_PART(COleFcsMeasureParameters, IID_IFcsMeasureParameters, IFcsMeasureParameters)
END_INTERFACE_MAP()

COleFcsMeasureParameters::COleFcsMeasureParameters(CFcsMeasureParameters* parameters) : m_parameters(parameters) {
  EnableAutomation();
  AfxOleLockApp();
  CFcsFaceRegistry<COleFcsMeasureParameters>::Add(this);
}

COleFcsMeasureParameters::~COleFcsMeasureParameters() {
  CFcsFaceRegistry<COleFcsMeasureParameters>::Remove(this);
  AfxOleUnlockApp();
}

CFcsMeasureParameters* COleFcsMeasureParameters::FromDispatch(IDispatch* object) {
  COleFcsMeasureParameters* face = CFcsFaceRegistry<COleFcsMeasureParameters>::Find(object);
  return face ? face->m_parameters : nullptr;
}

namespace {

HRESULT TextOut(const char* text, BSTR* value) {
  if (!value) return E_POINTER;
  *value = yrel::com::BstrFromUtf8(text ? text : "");
  return *value ? S_OK : E_OUTOFMEMORY;
}

HRESULT TextIn(CSafeString& text, BSTR value) {
  return text.Assign(yrel::com::BstrToUtf8(value).c_str()) ? S_OK : E_OUTOFMEMORY;
}

// An entry value as a number of the wanted type (0 for none).
double AsDouble(const COleVariant& value) {
  COleVariant converted;
  return SUCCEEDED(VariantChangeType(&converted, &value, 0, VT_R8)) ? converted.dblVal : 0.0;
}

LONG AsLong(const COleVariant& value) {
  COleVariant converted;
  return SUCCEEDED(VariantChangeType(&converted, &value, 0, VT_I4)) ? converted.lVal : 0;
}

}  // namespace

#define FCS_PARAMETERS_OR_FAIL(value)     \
  if (!(value)) return E_POINTER;         \
  if (!m_parameters) return E_UNEXPECTED; \
  CFcsMeasureParameters& p = *m_parameters
#define FCS_PARAMETERS_OR_UNEXPECTED      \
  if (!m_parameters) return E_UNEXPECTED; \
  CFcsMeasureParameters& p = *m_parameters

// ---- scalar members ----

// A text of the row: read through, written through.
#define FCS_TEXT_PROPERTY(name)                                    \
  STDMETHODIMP COleFcsMeasureParameters::get_##name(BSTR* value) { \
    FCS_PARAMETERS_OR_FAIL(value);                                 \
    return TextOut(p.ReadMember(p.name, #name), value);            \
  }                                                                \
  STDMETHODIMP COleFcsMeasureParameters::put_##name(BSTR value) {  \
    FCS_PARAMETERS_OR_UNEXPECTED;                                  \
    p.WriteMember(p.name, yrel::com::BstrToUtf8(value).c_str(), #name); \
    return S_OK;                                                   \
  }
// A text of memory and the data file only.
#define FCS_MEMORY_TEXT(name)                                      \
  STDMETHODIMP COleFcsMeasureParameters::get_##name(BSTR* value) { \
    FCS_PARAMETERS_OR_FAIL(value);                                 \
    return TextOut(p.name, value);                                 \
  }                                                                \
  STDMETHODIMP COleFcsMeasureParameters::put_##name(BSTR value) {  \
    FCS_PARAMETERS_OR_UNEXPECTED;                                  \
    return TextIn(p.name, value);                                  \
  }
// A number of the row; the write does what kind says.
#define FCS_VALUE_PROPERTY(name, type, kind, controller)                           \
  STDMETHODIMP COleFcsMeasureParameters::get_##name(type* value) {                 \
    FCS_PARAMETERS_OR_FAIL(value);                                                 \
    *value = p.ReadMember(p.name, #name);                                          \
    return S_OK;                                                                   \
  }                                                                                \
  STDMETHODIMP COleFcsMeasureParameters::put_##name(type value) {                  \
    FCS_PARAMETERS_OR_UNEXPECTED;                                                  \
    p.WriteMember(p.name, value, #name, FcsWrite::kind, controller);               \
    return S_OK;                                                                   \
  }
// A flag of the row: read back as -1 or 0, any non-zero value taken as TRUE.
#define FCS_FLAG_PROPERTY(name, type, kind, controller)                            \
  STDMETHODIMP COleFcsMeasureParameters::get_##name(type* value) {                 \
    FCS_PARAMETERS_OR_FAIL(value);                                                 \
    *value = AutomationFlag(p.ReadFlag(p.name, #name));                                      \
    return S_OK;                                                                   \
  }                                                                                \
  STDMETHODIMP COleFcsMeasureParameters::put_##name(type value) {                  \
    FCS_PARAMETERS_OR_UNEXPECTED;                                                  \
    p.WriteFlag(p.name, value != 0, #name, FcsWrite::kind, controller);            \
    return S_OK;                                                                   \
  }

FCS_TEXT_PROPERTY(MethodComment)
FCS_TEXT_PROPERTY(MethodCategory)
FCS_TEXT_PROPERTY(MethodStatus)
FCS_TEXT_PROPERTY(MethodUser)
FCS_MEMORY_TEXT(MeasureTask)
FCS_MEMORY_TEXT(MeasureSampleComment)
FCS_MEMORY_TEXT(MeasureUser)
FCS_VALUE_PROPERTY(WorkingDirection, LONG, kController, dispid::kDispWorkingDirection)
FCS_FLAG_PROPERTY(Kinetics, SHORT, kController, dispid::kDispKinetics)
FCS_VALUE_PROPERTY(KineticsMeasureDuration, DOUBLE, kController, dispid::kDispKineticsMeasureDuration)
FCS_VALUE_PROPERTY(KineticsCount, LONG, kController, dispid::kDispKineticsCount)
FCS_VALUE_PROPERTY(KineticsType, LONG, kController, dispid::kDispKineticsType)
FCS_FLAG_PROPERTY(DisplayCountRate, SHORT, kPlain, 0)
FCS_FLAG_PROPERTY(DisplayCorrelationCurve, SHORT, kPlain, 0)
FCS_FLAG_PROPERTY(DisplayCountRateHistogram, SHORT, kPlain, 0)
FCS_FLAG_PROPERTY(DisplayPulseDensityHistogram, SHORT, kPlain, 0)
FCS_FLAG_PROPERTY(AutoSave, SHORT, kPlain, 0)
FCS_TEXT_PROPERTY(AutoSaveDirectory)
FCS_FLAG_PROPERTY(AutoSaveCountRate, SHORT, kPlain, 0)
FCS_FLAG_PROPERTY(AutoSaveCorrelationCurve, SHORT, kPlain, 0)
FCS_FLAG_PROPERTY(AutoSaveCountRateHistogram, SHORT, kPlain, 0)
FCS_FLAG_PROPERTY(AutoSavePulseDensityHistogram, SHORT, kPlain, 0)
FCS_FLAG_PROPERTY(AutoSaveFitResults, SHORT, kPlain, 0)
FCS_VALUE_PROPERTY(AutoPrintMode, LONG, kPlain, 0)
FCS_VALUE_PROPERTY(FitAverageType, LONG, kDated, 0)
FCS_VALUE_PROPERTY(FitOutlierTest, LONG, kDated, 0)
FCS_VALUE_PROPERTY(MeasureTime, DOUBLE, kController, dispid::kDispMeasureTime)
FCS_VALUE_PROPERTY(BleachTime, DOUBLE, kController, dispid::kDispBleachTime)
FCS_VALUE_PROPERTY(MeasureRepeatCount, LONG, kController, dispid::kDispMeasureRepeatCount)
FCS_FLAG_PROPERTY(BaseLineCorrection, SHORT, kController, dispid::kDispBaseLineCorrection)
FCS_FLAG_PROPERTY(AutoCut, VARIANT_BOOL, kController, dispid::kDispAutoCut)
FCS_FLAG_PROPERTY(EnableAdditionalLaserShutter, VARIANT_BOOL, kController, dispid::kDispEnableAdditionalLaserShutter)
FCS_VALUE_PROPERTY(AOTFFactor, LONG, kController, dispid::kDispAOTFFactor)
FCS_FLAG_PROPERTY(HigherLaserPowerBleachMode, VARIANT_BOOL, kController, dispid::kDispHigherLaserPowerBleachMode)

STDMETHODIMP COleFcsMeasureParameters::get_MethodName(BSTR* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  return TextOut(p.ReadMethodName(), value);
}

STDMETHODIMP COleFcsMeasureParameters::put_MethodName(BSTR value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.PutMethodName(yrel::com::BstrToUtf8(value).c_str());
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_MethodDateTime(DATE* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = p.ReadDateMember(p.MethodDateTime, "MethodDateTime");
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::put_MethodDateTime(DATE value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.WriteDateMember(p.MethodDateTime, value, "MethodDateTime");
  return S_OK;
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

// The thresholds and their factor pairs (high, right).
#define FCS_FACTOR_PROPERTY(name, high, right)                                 \
  STDMETHODIMP COleFcsMeasureParameters::get_##name(LONG* value) {             \
    FCS_PARAMETERS_OR_FAIL(value);                                             \
    *value = p.GetAutoCutThresholdFactor(high, right);                         \
    return S_OK;                                                               \
  }                                                                            \
  STDMETHODIMP COleFcsMeasureParameters::put_##name(LONG value) {              \
    FCS_PARAMETERS_OR_UNEXPECTED;                                              \
    p.SetAutoCutThresholdFactor(high, right, value);                           \
    return S_OK;                                                               \
  }
FCS_FACTOR_PROPERTY(AutoCutThresholdFactorRightHighIntensity, TRUE, TRUE)
FCS_FACTOR_PROPERTY(AutoCutThresholdFactorLeftHighIntensity, TRUE, FALSE)
FCS_FACTOR_PROPERTY(AutoCutThresholdFactorRightLowIntensity, FALSE, TRUE)
FCS_FACTOR_PROPERTY(AutoCutThresholdFactorLeftLowIntensity, FALSE, FALSE)
#define FCS_THRESHOLD_PROPERTY(name, high)                                     \
  STDMETHODIMP COleFcsMeasureParameters::get_##name(DOUBLE* value) {           \
    FCS_PARAMETERS_OR_FAIL(value);                                             \
    *value = p.GetAutoCutThreshold(high);                                      \
    return S_OK;                                                               \
  }                                                                            \
  STDMETHODIMP COleFcsMeasureParameters::put_##name(DOUBLE value) {            \
    FCS_PARAMETERS_OR_UNEXPECTED;                                              \
    p.SetAutoCutThreshold(high, value);                                        \
    return S_OK;                                                               \
  }
FCS_THRESHOLD_PROPERTY(AutoCutThresholdHighIntensity, TRUE)
FCS_THRESHOLD_PROPERTY(AutoCutThresholdLowIntensity, FALSE)

// ---- passes to the controller ----

STDMETHODIMP COleFcsMeasureParameters::SetCurrentStage(BSTR bstrKey) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  try {
    p.SetCurrentStage(yrel::com::BstrToUtf8(bstrKey).c_str());
  } catch (CFcsControllerError* failure) {
    failure->Delete();
  }
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::IsStage(BSTR bstrKey, SHORT* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = AutomationFlag(p.IsStage(yrel::com::BstrToUtf8(bstrKey).c_str()));
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::GetCurrentStage(BSTR* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  CSafeString stage;
  try {
    p.GetCurrentStage(stage);
  } catch (CFcsControllerError* failure) {
    failure->Delete();
    stage.Empty();
  }
  return TextOut(stage, value);
}

STDMETHODIMP COleFcsMeasureParameters::IsStepDAC(VARIANT_BOOL* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = AutomationFlag(p.IsStepDac());
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::IsAdditionalLaserShutter(VARIANT_BOOL* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = AutomationFlag(p.IsAdditionalLaserShutter());
  return S_OK;
}

// ---- the lists ----

#define FCS_COUNT_PROPERTY(name, list)                                \
  STDMETHODIMP COleFcsMeasureParameters::get_##name(LONG* value) {    \
    FCS_PARAMETERS_OR_FAIL(value);                                    \
    *value = p.GetListCount(list);                                    \
    return S_OK;                                                      \
  }                                                                   \
  STDMETHODIMP COleFcsMeasureParameters::put_##name(LONG value) {     \
    FCS_PARAMETERS_OR_UNEXPECTED;                                     \
    p.SetListCount(list, value);                                      \
    return S_OK;                                                      \
  }
FCS_COUNT_PROPERTY(CorrelationCount, kFcsCorrelations)
FCS_COUNT_PROPERTY(LaserCount, kFcsLasers)
FCS_COUNT_PROPERTY(AttenuatorPowersCount, kFcsAttenuatorPowers)
FCS_COUNT_PROPERTY(PinholeDiametersCount, kFcsPinholeDiameters)

// An entry's number by its column: got as getType (an integer's getter may
// answer a double), put as putType, with the controller member if any.
#define FCS_ENTRY_NUMBER(name, list, column, getType, putType, variant, controller)     \
  STDMETHODIMP COleFcsMeasureParameters::get_##name(LONG Index, getType* value) {       \
    FCS_PARAMETERS_OR_FAIL(value);                                                      \
    const COleVariant entry = p.GetListValue(list, Index, column);                      \
    *value = static_cast<getType>(AsDouble(entry));                                     \
    return S_OK;                                                                        \
  }                                                                                     \
  STDMETHODIMP COleFcsMeasureParameters::put_##name(LONG Index, putType value) {        \
    FCS_PARAMETERS_OR_UNEXPECTED;                                                       \
    p.SetListValue(list, Index, column, COleVariant(static_cast<variant>(value)), controller); \
    return S_OK;                                                                        \
  }
#define FCS_CORRELATION_NUMBER(name) FCS_ENTRY_NUMBER(name, kFcsCorrelations, #name, DOUBLE, DOUBLE, double, 0)
#define FCS_CORRELATION_INTEGER(name) FCS_ENTRY_NUMBER(name, kFcsCorrelations, #name, DOUBLE, LONG, long, 0)
FCS_ENTRY_NUMBER(CorrelationChannelA, kFcsCorrelations, "CorrelationChannelA", DOUBLE, LONG, long,
                 dispid::kDispCorrelationChannelA)
FCS_ENTRY_NUMBER(CorrelationChannelB, kFcsCorrelations, "CorrelationChannelB", DOUBLE, LONG, long,
                 dispid::kDispCorrelationChannelB)
FCS_CORRELATION_INTEGER(FitNumberComponents)
FCS_CORRELATION_NUMBER(FitDiffusionTime1)
FCS_CORRELATION_INTEGER(FitDiffusionTime1Type)
FCS_CORRELATION_NUMBER(FitDiffusionTime2)
FCS_CORRELATION_INTEGER(FitDiffusionTime2Type)
FCS_CORRELATION_NUMBER(FitDiffusionTime3)
FCS_CORRELATION_INTEGER(FitDiffusionTime3Type)
FCS_CORRELATION_NUMBER(FitFraction1)
FCS_CORRELATION_INTEGER(FitFraction1Type)
FCS_CORRELATION_NUMBER(FitFraction2)
FCS_CORRELATION_INTEGER(FitFraction2Type)
FCS_CORRELATION_NUMBER(FitFraction3)
FCS_CORRELATION_INTEGER(FitFraction3Type)
FCS_CORRELATION_NUMBER(FitNumberParticles)
FCS_CORRELATION_INTEGER(FitNumberParticlesType)
FCS_CORRELATION_NUMBER(FitStructureParam)
FCS_CORRELATION_INTEGER(FitStructureParamType)
FCS_CORRELATION_NUMBER(FitTripletFraction)
FCS_CORRELATION_INTEGER(FitTripletFractionType)
FCS_CORRELATION_NUMBER(FitTripletLifetime)
FCS_CORRELATION_INTEGER(FitTripletLifetimeType)
FCS_CORRELATION_NUMBER(FitChi)
FCS_ENTRY_NUMBER(FitSkipStartChannels, kFcsCorrelations, "FitSkipStartChannels", LONG, LONG, long, 0)
FCS_ENTRY_NUMBER(FitSkipEndChannels, kFcsCorrelations, "FitSkipEndChannels", LONG, LONG, long, 0)
FCS_ENTRY_NUMBER(NumberCutSections, kFcsCorrelations, "NumberCutSections", LONG, LONG, long, 0)
FCS_ENTRY_NUMBER(LaserPower, kFcsLasers, "LaserPower", DOUBLE, DOUBLE, double, 0)
FCS_ENTRY_NUMBER(LaserRelativePower, kFcsLasers, "LaserTubeCurrent", DOUBLE, DOUBLE, double, 0)
FCS_ENTRY_NUMBER(AttenuatorPowersWavelength, kFcsAttenuatorPowers, "AttenuatorWavelength", DOUBLE, DOUBLE, double, 0)
FCS_ENTRY_NUMBER(AttenuatorPowersPower, kFcsAttenuatorPowers, "AttenuatorRelativePower", DOUBLE, DOUBLE, double, 0)
FCS_ENTRY_NUMBER(PinholeDiametersDiameter, kFcsPinholeDiameters, "PinholeDiameter", DOUBLE, DOUBLE, double, 0)
#undef FCS_CORRELATION_NUMBER
#undef FCS_CORRELATION_INTEGER
#undef FCS_ENTRY_NUMBER

// An entry's flag: -1 or 0.
#define FCS_ENTRY_FLAG(name, list, column)                                               \
  STDMETHODIMP COleFcsMeasureParameters::get_##name(LONG Index, SHORT* value) {          \
    FCS_PARAMETERS_OR_FAIL(value);                                                       \
    *value = AutomationFlag(AsLong(p.GetListValue(list, Index, column)) != 0);                     \
    return S_OK;                                                                         \
  }                                                                                      \
  STDMETHODIMP COleFcsMeasureParameters::put_##name(LONG Index, SHORT value) {           \
    FCS_PARAMETERS_OR_UNEXPECTED;                                                        \
    p.SetListValue(list, Index, column, COleVariant(static_cast<long>(value != 0)));     \
    return S_OK;                                                                         \
  }
FCS_ENTRY_FLAG(LaserAcquire, kFcsLasers, "LaserAcquire")
FCS_ENTRY_FLAG(AttenuatorPowersAcquire, kFcsAttenuatorPowers, "AttenuatorAcquire")
#undef FCS_ENTRY_FLAG

STDMETHODIMP COleFcsMeasureParameters::get_LaserName(LONG Index, BSTR* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  CSafeString name;
  p.GetLaserNameText(Index, name);
  return TextOut(name, value);
}

STDMETHODIMP COleFcsMeasureParameters::put_LaserName(LONG Index, BSTR value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.SetListValue(kFcsLasers, Index, "LaserName", COleVariant(yrel::com::BstrToUtf8(value).c_str()));
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::get_PinholeDiametersName(LONG Index, BSTR* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  CSafeString name;
  p.GetPinholeDiametersNameText(Index, name);
  return TextOut(name, value);
}

STDMETHODIMP COleFcsMeasureParameters::put_PinholeDiametersName(LONG Index, BSTR value) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.SetListValue(kFcsPinholeDiameters, Index, "PinholeName", COleVariant(yrel::com::BstrToUtf8(value).c_str()));
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::GetAttenuatorPowersHighBleachPower(LONG Index, LONG, DOUBLE* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = AsDouble(p.GetListValue(kFcsAttenuatorPowers, Index, "AttenuatorRelativeHighBleachPower"));
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::SetAttenuatorPowersHighBleachPower(LONG Index, LONG lChannel, DOUBLE Power) {
  FCS_PARAMETERS_OR_UNEXPECTED;
  p.SetAttenuatorHighBleachPower(Index, lChannel, Power);
  return S_OK;
}

// ---- the method parts and whole sets ----

STDMETHODIMP COleFcsMeasureParameters::BeamPath(IDispatch** value) {
  FCS_PARAMETERS_OR_FAIL(value);
  CFcsBeamPath* path = p.EnsureBeamPath();
  *value = path ? path->GetAutomationObject() : nullptr;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::SampleCarrier(IDispatch** value) {
  FCS_PARAMETERS_OR_FAIL(value);
  CFcsSampleCarrier* carrier = p.EnsureSampleCarrier();
  *value = carrier ? carrier->GetAutomationObject() : nullptr;
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::Copy(IDispatch* Source, SHORT* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = 0;
  CFcsMeasureParameters* source = FromDispatch(Source);
  if (!source) return S_OK;
  try {
    if (!p.CopyParameters(*source)) return S_OK;
    *value = AutomationFlag(!p.HasController() || p.DownloadToController());
  } catch (CFcsControllerError* failure) {
    failure->Delete();
  }
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::SetBeamPath(IDispatch* BeamPath, SHORT* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = 0;
  CFcsBeamPath* source = BeamPath ? COleFcsBeamPath::FromDispatch(BeamPath) : nullptr;
  if (BeamPath && !source) return S_OK;
  *value = AutomationFlag(p.ReplaceBeamPath(source));
  return S_OK;
}

STDMETHODIMP COleFcsMeasureParameters::SetSampleCarrier(IDispatch* SampleCarrier, SHORT* value) {
  FCS_PARAMETERS_OR_FAIL(value);
  *value = 0;
  CFcsSampleCarrier* source = SampleCarrier ? COleFcsSampleCarrier::FromDispatch(SampleCarrier) : nullptr;
  if (SampleCarrier && !source) return S_OK;
  *value = AutomationFlag(p.ReplaceSampleCarrier(source));
  return S_OK;
}
