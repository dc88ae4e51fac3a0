#include "fcs/display/objects/OleFcsMethodParts.h"

#include <vector>

#include "fcs/display/objects/FcsBeamPath.h"
#include "fcs/display/objects/FcsFaceRegistry.h"
#include "fcs/display/objects/FcsSampleCarrier.h"
#include "platform/afx/OleLock.h"
#include "platform/com/Bstr.h"
#include "platform/com/ByteArrayVariant.h"
#include "platform/com/SafeArray.h"
#include "platform/dao/OleVariant.h"

BEGIN_DISPATCH_MAP(COleFcsBeamPath, CCmdTarget)
  DISP_INTERFACE(IFcsBeamPath)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(COleFcsBeamPath, CCmdTarget)
  INTERFACE_PART(COleFcsBeamPath, IID_IFcsBeamPath, IFcsBeamPath)
END_INTERFACE_MAP()

BEGIN_DISPATCH_MAP(COleFcsSampleCarrier, CCmdTarget)
  DISP_INTERFACE(IFcsSampleCarrier)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(COleFcsSampleCarrier, CCmdTarget)
  INTERFACE_PART(COleFcsSampleCarrier, IID_IFcsSampleCarrier, IFcsSampleCarrier)
END_INTERFACE_MAP()

namespace {

HRESULT PartTextOut(const char* text, BSTR* value) {
  *value = yrel::com::BstrFromUtf8(text ? text : "");
  return *value ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

// ---- the beam path ----

COleFcsBeamPath::COleFcsBeamPath(CFcsBeamPath* path) : m_path(path) {
  EnableAutomation();
  AfxOleLockApp();
  CFcsFaceRegistry<COleFcsBeamPath>::Add(this);
}

COleFcsBeamPath::~COleFcsBeamPath() {
  CFcsFaceRegistry<COleFcsBeamPath>::Remove(this);
  if (m_owned) delete m_path;
  AfxOleUnlockApp();
}

CFcsBeamPath* COleFcsBeamPath::FromDispatch(IDispatch* object) {
  COleFcsBeamPath* face = CFcsFaceRegistry<COleFcsBeamPath>::Find(object);
  return face ? face->m_path : nullptr;
}

#define FCS_PATH_OR_FAIL(value)  \
  if (!(value)) return E_POINTER; \
  if (!m_path) return E_UNEXPECTED
#define FCS_PATH_OR_UNEXPECTED \
  if (!m_path) return E_UNEXPECTED

// An entry's text column, by index.
#define FCS_PATH_TEXT(property, list, column)                                             \
  STDMETHODIMP COleFcsBeamPath::get_##property(LONG Index, BSTR* value) {                \
    FCS_PATH_OR_FAIL(value);                                                              \
    const COleVariant entry = m_path->GetListValue(list, Index, column);                  \
    return PartTextOut(entry.vt == VT_BSTR ? yrel::com::BstrToUtf8(entry.bstrVal).c_str() : "", value); \
  }                                                                                       \
  STDMETHODIMP COleFcsBeamPath::put_##property(LONG Index, BSTR value) {                 \
    FCS_PATH_OR_UNEXPECTED;                                                               \
    m_path->SetListValue(list, Index, column, COleVariant(yrel::com::BstrToUtf8(value))); \
    return S_OK;                                                                          \
  }
// An entry's number column, by index.
#define FCS_PATH_NUMBER(property, list, column, type, member, kind)                         \
  STDMETHODIMP COleFcsBeamPath::get_##property(LONG Index, type* value) {                \
    FCS_PATH_OR_FAIL(value);                                                              \
    COleVariant entry = m_path->GetListValue(list, Index, column);                        \
    COleVariant converted;                                                                \
    *value = SUCCEEDED(VariantChangeType(&converted, &entry, 0, kind)) ? converted.member : 0; \
    return S_OK;                                                                          \
  }                                                                                       \
  STDMETHODIMP COleFcsBeamPath::put_##property(LONG Index, type value) {                 \
    FCS_PATH_OR_UNEXPECTED;                                                               \
    COleVariant entry;                                                                    \
    entry.vt = kind;                                                                      \
    entry.member = value;                                                                 \
    m_path->SetListValue(list, Index, column, entry);                                     \
    return S_OK;                                                                          \
  }
// A list's count.
#define FCS_PATH_COUNT(property, list)                          \
  STDMETHODIMP COleFcsBeamPath::get_##property(LONG* value) {  \
    FCS_PATH_OR_FAIL(value);                                    \
    *value = m_path->GetListCount(list);                        \
    return S_OK;                                                \
  }                                                             \
  STDMETHODIMP COleFcsBeamPath::put_##property(LONG value) {   \
    FCS_PATH_OR_UNEXPECTED;                                     \
    m_path->SetListCount(list, value);                          \
    return S_OK;                                                \
  }

STDMETHODIMP COleFcsBeamPath::get_Name(BSTR* value) {
  FCS_PATH_OR_FAIL(value);
  return PartTextOut(m_path->GetName(), value);
}

STDMETHODIMP COleFcsBeamPath::put_Name(BSTR value) {
  FCS_PATH_OR_UNEXPECTED;
  m_path->SetName(yrel::com::BstrToUtf8(value).c_str());
  return S_OK;
}

STDMETHODIMP COleFcsBeamPath::get_PinholeAdjustment(DATE* value) {
  FCS_PATH_OR_FAIL(value);
  *value = m_path->GetPinholeAdjustment();
  return S_OK;
}

STDMETHODIMP COleFcsBeamPath::put_PinholeAdjustment(DATE value) {
  FCS_PATH_OR_UNEXPECTED;
  m_path->SetPinholeAdjustment(value);
  return S_OK;
}

FCS_PATH_COUNT(DetectorCount, kFcsDetectors)
FCS_PATH_TEXT(DetectorName, kFcsDetectors, "DetectorName")
FCS_PATH_TEXT(DetectorPinholeName, kFcsDetectors, "DetectorPinholeName")
FCS_PATH_NUMBER(DetectorPinholeDiameter, kFcsDetectors, "DetectorPinholeDiameter", DOUBLE, dblVal, VT_R8)
FCS_PATH_NUMBER(DetectorPinholePositionX, kFcsDetectors, "DetectorPinholePositionX", DOUBLE, dblVal, VT_R8)
FCS_PATH_NUMBER(DetectorPinholePositionY, kFcsDetectors, "DetectorPinholePositionY", DOUBLE, dblVal, VT_R8)
FCS_PATH_NUMBER(DetectorPinholePositionZ, kFcsDetectors, "DetectorPinholePositionZ", DOUBLE, dblVal, VT_R8)
FCS_PATH_TEXT(DetectorFilterSet, kFcsDetectors, "DetectorFilterSet")
FCS_PATH_TEXT(DetectorFilterName, kFcsDetectors, "DetectorFilterName")
FCS_PATH_COUNT(AttenuatorCount, kFcsAttenuators)
FCS_PATH_NUMBER(AttenuatorWavelength, kFcsAttenuators, "AttenuatorWavelength", DOUBLE, dblVal, VT_R8)
FCS_PATH_NUMBER(AttenuatorRelativePower, kFcsAttenuators, "AttenuatorRelativePower", DOUBLE, dblVal, VT_R8)
FCS_PATH_COUNT(BeamSplitterCount, kFcsBeamSplitters)
FCS_PATH_TEXT(BeamSplitterFilterSet, kFcsBeamSplitters, "BeamSplitterFilterSet")
FCS_PATH_TEXT(BeamSplitterFilterName, kFcsBeamSplitters, "BeamSplitterFilter")
FCS_PATH_COUNT(CollimatorCount, kFcsCollimators)
FCS_PATH_TEXT(CollimatorName, kFcsCollimators, "CollimatorName")
FCS_PATH_NUMBER(CollimatorPosition, kFcsCollimators, "CollimatorPosition", LONG, lVal, VT_I4)

STDMETHODIMP COleFcsBeamPath::get_AttenuatorAcquire(LONG Index, SHORT* value) {
  FCS_PATH_OR_FAIL(value);
  const COleVariant entry = m_path->GetListValue(kFcsAttenuators, Index, "AttenuatorAcquire");
  *value = entry.vt == VT_BOOL && entry.boolVal ? -1 : 0;
  return S_OK;
}

STDMETHODIMP COleFcsBeamPath::put_AttenuatorAcquire(LONG Index, SHORT value) {
  FCS_PATH_OR_UNEXPECTED;
  m_path->SetListValue(kFcsAttenuators, Index, "AttenuatorAcquire", COleVariant(static_cast<long>(value != 0)));
  return S_OK;
}

#undef FCS_PATH_COUNT
#undef FCS_PATH_NUMBER
#undef FCS_PATH_TEXT

// ---- the sample carrier ----

COleFcsSampleCarrier::COleFcsSampleCarrier(CFcsSampleCarrier* carrier) : m_carrier(carrier) {
  EnableAutomation();
  AfxOleLockApp();
  CFcsFaceRegistry<COleFcsSampleCarrier>::Add(this);
}

COleFcsSampleCarrier::~COleFcsSampleCarrier() {
  CFcsFaceRegistry<COleFcsSampleCarrier>::Remove(this);
  if (m_owned) delete m_carrier;
  AfxOleUnlockApp();
}

CFcsSampleCarrier* COleFcsSampleCarrier::FromDispatch(IDispatch* object) {
  COleFcsSampleCarrier* face = CFcsFaceRegistry<COleFcsSampleCarrier>::Find(object);
  return face ? face->m_carrier : nullptr;
}

#define FCS_CARRIER_OR_FAIL(value) \
  if (!(value)) return E_POINTER;   \
  if (!m_carrier) return E_UNEXPECTED
#define FCS_CARRIER_OR_UNEXPECTED \
  if (!m_carrier) return E_UNEXPECTED

STDMETHODIMP COleFcsSampleCarrier::get_Name(BSTR* value) {
  FCS_CARRIER_OR_FAIL(value);
  return PartTextOut(m_carrier->GetName(), value);
}

STDMETHODIMP COleFcsSampleCarrier::put_Name(BSTR value) {
  FCS_CARRIER_OR_UNEXPECTED;
  m_carrier->PutName(yrel::com::BstrToUtf8(value).c_str());
  return S_OK;
}

#define FCS_CARRIER_DOUBLE(property)                                    \
  STDMETHODIMP COleFcsSampleCarrier::get_##property(DOUBLE* value) {   \
    FCS_CARRIER_OR_FAIL(value);                                         \
    *value = m_carrier->Read##property();                               \
    return S_OK;                                                        \
  }                                                                     \
  STDMETHODIMP COleFcsSampleCarrier::put_##property(DOUBLE value) {    \
    FCS_CARRIER_OR_UNEXPECTED;                                          \
    m_carrier->Put##property(value);                                    \
    return S_OK;                                                        \
  }
FCS_CARRIER_DOUBLE(ReferencePositionX)
FCS_CARRIER_DOUBLE(ReferencePositionY)
FCS_CARRIER_DOUBLE(RowGap)
FCS_CARRIER_DOUBLE(ColumnGap)
#undef FCS_CARRIER_DOUBLE

STDMETHODIMP COleFcsSampleCarrier::get_Rows(LONG* value) {
  FCS_CARRIER_OR_FAIL(value);
  m_carrier->ReadDistribution();
  *value = m_carrier->GetRows();
  return S_OK;
}

STDMETHODIMP COleFcsSampleCarrier::put_Rows(LONG value) {
  FCS_CARRIER_OR_UNEXPECTED;
  m_carrier->PutRows(value);
  return S_OK;
}

STDMETHODIMP COleFcsSampleCarrier::get_Columns(LONG* value) {
  FCS_CARRIER_OR_FAIL(value);
  m_carrier->ReadDistribution();
  *value = m_carrier->GetColumns();
  return S_OK;
}

STDMETHODIMP COleFcsSampleCarrier::put_Columns(LONG value) {
  FCS_CARRIER_OR_UNEXPECTED;
  m_carrier->PutColumns(value);
  return S_OK;
}

STDMETHODIMP COleFcsSampleCarrier::get_NumberSamplePositions(LONG* value) {
  FCS_CARRIER_OR_FAIL(value);
  *value = m_carrier->GetNumberSamplePositions();
  return S_OK;
}

STDMETHODIMP COleFcsSampleCarrier::put_NumberSamplePositions(LONG value) {
  FCS_CARRIER_OR_UNEXPECTED;
  m_carrier->PutNumberSamplePositions(value);
  return S_OK;
}

#define FCS_CARRIER_POSITION(axisName, axis)                                          \
  STDMETHODIMP COleFcsSampleCarrier::get_SamplePosition##axisName(LONG Index, DOUBLE* value) { \
    FCS_CARRIER_OR_FAIL(value);                                                       \
    *value = m_carrier->GetSamplePosition##axisName(Index);                           \
    return S_OK;                                                                      \
  }                                                                                   \
  STDMETHODIMP COleFcsSampleCarrier::put_SamplePosition##axisName(LONG Index, DOUBLE value) { \
    FCS_CARRIER_OR_UNEXPECTED;                                                        \
    m_carrier->PutSamplePosition(Index, axis, value);                                 \
    return S_OK;                                                                      \
  }
FCS_CARRIER_POSITION(X, 0)
FCS_CARRIER_POSITION(Y, 1)
FCS_CARRIER_POSITION(Z, 2)
#undef FCS_CARRIER_POSITION

STDMETHODIMP COleFcsSampleCarrier::get_SampleDistribution(VARIANT* value) {
  FCS_CARRIER_OR_FAIL(value);
  VariantInit(value);
  m_carrier->ReadDistribution();
  const LONG chambers = m_carrier->GetRows() * m_carrier->GetColumns();
  if (chambers < 1) return S_OK;
  std::vector<BYTE> bytes;
  for (LONG i = 0; i < chambers; ++i) {
    const BYTE flag = m_carrier->GetSampleInChamber(i) ? 1 : 0;
    bytes.insert(bytes.end(), {flag, 0, 0, 0});  // 32-bit little-endian
  }
  return MakeByteArrayVariant(value, bytes.data(), static_cast<ULONG>(bytes.size())) ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP COleFcsSampleCarrier::put_SampleDistribution(VARIANT value) {
  FCS_CARRIER_OR_UNEXPECTED;
  m_carrier->PutSampleDistribution(value);
  return S_OK;
}

STDMETHODIMP COleFcsSampleCarrier::get_SampleInChamber(LONG Index, SHORT* value) {
  FCS_CARRIER_OR_FAIL(value);
  m_carrier->ReadDistribution();
  *value = m_carrier->GetSampleInChamber(Index) ? -1 : 0;
  return S_OK;
}

STDMETHODIMP COleFcsSampleCarrier::put_SampleInChamber(LONG Index, SHORT value) {
  FCS_CARRIER_OR_UNEXPECTED;
  m_carrier->PutSampleInChamber(Index, value != 0);
  return S_OK;
}

STDMETHODIMP COleFcsSampleCarrier::get_KqvPositions(SHORT* value) {
  FCS_CARRIER_OR_FAIL(value);
  *value = m_carrier->UsesFreePositions() ? -1 : 0;
  return S_OK;
}

STDMETHODIMP COleFcsSampleCarrier::put_KqvPositions(SHORT value) {
  FCS_CARRIER_OR_UNEXPECTED;
  m_carrier->PutKqvPositions(value != 0);
  return S_OK;
}
