/*
 * Answers a client's questions about the system by passing them to one CInfo, info_, which Bind
 * connects to the root. Create makes the object, takes the client's reference and binds it. Yes/no
 * questions go through Fact, single detector counts through Count, and version and name texts
 * through Text; members with several or unusual results write their own body. Each body runs
 * inside KqvMember, which also gets the result pointers.
 */
#include "automation/host/CoKqvInfo.h"

#include "automation/core/KqvMember.h"
#include "interfaces/automation/Kqv7VbaEvents.h"

using namespace kqv7vba;

void CoKqvInfo::Initialize() {
  CKqvInterface::Initialize();
  m_strInterfaceClass = "CoKqvInfo";
}

void CoKqvInfo::Bind(CKqv* root) {
  root_ = root;
  m_pBound = root;
  // The outcome of binding is only recorded here. Create hands the object out either way, so a
  // non-null return doesn't mean that info_ is connected.
  m_bInterfaceConnected = info_.Bind(root);
}

IKqvInfo* CoKqvInfo::Create(CKqv* root) {
  CComObject<CoKqvInfo>* object = nullptr;
  if (FAILED(CComObject<CoKqvInfo>::CreateInstance(&object))) return nullptr;
  // The reference is taken before Bind because the object starts with a count of 0: a paired
  // AddRef and Release during binding would otherwise bring it back to 0 and delete it.
  object->AddRef();
  object->Bind(root);
  return object;
}

// The CInfo answer is a BOOL, where true is usually 1, while clients expect VARIANT_TRUE, which is
// -1; KqvPutBool stands between the two.
HRESULT CoKqvInfo::Fact(VARIANT_BOOL* out, BOOL (CInfo::*fact)() const) {
  return KqvMember(IID_IKqvInfo, [&] { return KqvPutBool(out, (info_.*fact)()); }, out);
}

// Unlike Fact and Count, this doesn't call KqvMember. Callers wrap it themselves so that the CInfo
// getter producing the value also runs inside the wrapper; a new text member must do the same.
HRESULT CoKqvInfo::Text(BSTR* out, CString value) { return KqvPutString(out, value); }

// Sums the detectors of the listed types. With counts of 2 and 1 for two listed types, out goes
// from 0 to 2 to 3. The result is true even when the sum is 0: it says that the count was made,
// not that a detector exists.
HRESULT CoKqvInfo::Count(LONG* out, VARIANT_BOOL* result, std::initializer_list<int> types) {
  return KqvMember(IID_IKqvInfo, [&] {
    *out = 0;
    *result = VARIANT_FALSE;
    // The array is indexed by the detector type values, so a type passed in must lie between 0 and
    // 6. It isn't cleared here; CountDetectors has to fill the entries that are read.
    LONG counts[7];
    info_.CountDetectors(counts);
    for (int type : types) *out += counts[type];
    return KqvPutBool(result, TRUE);
  }, out, result);
}

STDMETHODIMP CoKqvInfo::NumberOfPmtsInSystem(LONG* normal, LONG* monitor, LONG* transmission, VARIANT_BOOL* result) {
  return KqvMember(IID_IKqvInfo, [&] {
    *normal = *monitor = *transmission = 0;
    // One CountDetectors call serves all three results, so they describe the same moment.
    // External, NDD and ZOV detectors are not included; they have their own members below.
    LONG counts[7];
    info_.CountDetectors(counts);
    *normal = counts[eTypeInt];
    *monitor = counts[eTypeMonitor];
    *transmission = counts[eTypeTransmission];
    return KqvPutBool(result, TRUE);
  }, normal, monitor, transmission, result);
}
STDMETHODIMP CoKqvInfo::NumberOfExternalPmtsInSystem(LONG* external, VARIANT_BOOL* result) {
  return Count(external, result, {eTypeExt});
}
STDMETHODIMP CoKqvInfo::NumberOfNDDPmtsInSystem(LONG* ndd, VARIANT_BOOL* result) { return Count(ndd, result, {eTypeNDD}); }
STDMETHODIMP CoKqvInfo::NumberOfZOVPmtsInSystem(LONG* zov, VARIANT_BOOL* result) { return Count(zov, result, {eTypeZOV}); }

STDMETHODIMP CoKqvInfo::VersionKetra(BSTR* version) {
  return KqvMember(IID_IKqvInfo, [&] { return Text(version, info_.GetKetraVersion()); }, version);
}
STDMETHODIMP CoKqvInfo::VersionDarvo(BSTR* version) {
  return KqvMember(IID_IKqvInfo, [&] { return Text(version, info_.GetDarvoVersion()); }, version);
}
STDMETHODIMP CoKqvInfo::VersionIs(BSTR* version) {
  return KqvMember(IID_IKqvInfo, [&] { return Text(version, info_.GetOwnVersion()); }, version);
}
STDMETHODIMP CoKqvInfo::StandType(BSTR* type) {
  return KqvMember(IID_IKqvInfo, [&] { return Text(type, info_.GetStandType()); }, type);
}
STDMETHODIMP CoKqvInfo::StandSubType(BSTR* type) {
  return KqvMember(IID_IKqvInfo, [&] { return Text(type, info_.GetStandSubType()); }, type);
}
STDMETHODIMP CoKqvInfo::SystemDbVersion(BSTR* version) {
  return KqvMember(IID_IKqvInfo, [&] { return Text(version, info_.GetDatabaseVersion()); }, version);
}
STDMETHODIMP CoKqvInfo::FirmwareVersion(BSTR Name, BSTR* version) {
  // The name is converted from the client's BSTR inside the lambda, so that step runs under
  // KqvMember too.
  return KqvMember(IID_IKqvInfo, [&] { return Text(version, info_.GetFirmwareVersion(KqvText(Name))); }, version);
}
STDMETHODIMP CoKqvInfo::GetTubusSliderState(LONG* state) {
  // Zero is written first so that the client reads 0 if the query leaves by an exception. The
  // state members further down follow the same pattern.
  return KqvMember(IID_IKqvInfo, [&] {
    *state = 0;
    *state = info_.GetTubusSliderState();
    return S_OK;
  }, state);
}
STDMETHODIMP CoKqvInfo::SystemVersion(BSTR* version) {
  return KqvMember(IID_IKqvInfo, [&] { return Text(version, info_.GetSystemVersion()); }, version);
}
STDMETHODIMP CoKqvInfo::Configuration(BSTR* name) {
  return KqvMember(IID_IKqvInfo, [&] { return Text(name, info_.GetConfiguration()); }, name);
}
STDMETHODIMP CoKqvInfo::FCSUnit(BSTR* name) {
  return KqvMember(IID_IKqvInfo, [&] { return Text(name, info_.GetFcsUnit()); }, name);
}
// The interface name and the CInfo question don't always match: IsFS asks IsFixedStage and
// IsUlvikton asks IsUlvi. IsDravinel and IsDravinel2 are separate questions, so check the CInfo
// member named on the line before changing one.
STDMETHODIMP CoKqvInfo::IsFCS(VARIANT_BOOL* result) { return Fact(result, &CInfo::IsFcs); }
STDMETHODIMP CoKqvInfo::IsKQV(VARIANT_BOOL* result) { return Fact(result, &CInfo::IsKqv); }
STDMETHODIMP CoKqvInfo::IsFS(VARIANT_BOOL* result) { return Fact(result, &CInfo::IsFixedStage); }
STDMETHODIMP CoKqvInfo::IsKaltor(VARIANT_BOOL* result) { return Fact(result, &CInfo::IsKaltor); }
STDMETHODIMP CoKqvInfo::IsDravinel(VARIANT_BOOL* result) { return Fact(result, &CInfo::IsDravinel); }
STDMETHODIMP CoKqvInfo::IsTolmarin(VARIANT_BOOL* result) { return Fact(result, &CInfo::IsTolmarin); }
STDMETHODIMP CoKqvInfo::IsUlvikton(VARIANT_BOOL* result) { return Fact(result, &CInfo::IsUlvi); }
STDMETHODIMP CoKqvInfo::IsKaltorLaserModule(VARIANT_BOOL* result) { return Fact(result, &CInfo::IsKaltorLaserModule); }
STDMETHODIMP CoKqvInfo::IsFiberOut(VARIANT_BOOL* result) { return Fact(result, &CInfo::IsFiberOut); }
STDMETHODIMP CoKqvInfo::IsDravinel2(VARIANT_BOOL* result) { return Fact(result, &CInfo::IsDravinel2); }
STDMETHODIMP CoKqvInfo::IsDuviroze2r(VARIANT_BOOL* result) { return Fact(result, &CInfo::IsDuviroze2r); }
STDMETHODIMP CoKqvInfo::IsUlvikton100M(VARIANT_BOOL* result) { return Fact(result, &CInfo::IsUlvikton100M); }
STDMETHODIMP CoKqvInfo::IsDizaruzo200D(VARIANT_BOOL* result) { return Fact(result, &CInfo::IsDizaruzo200D); }
STDMETHODIMP CoKqvInfo::IsZOV(VARIANT_BOOL* result) { return Fact(result, &CInfo::IsZov); }
STDMETHODIMP CoKqvInfo::IsVelmoral(VARIANT_BOOL* result) { return Fact(result, &CInfo::IsVelmoral); }

// State and Kind go to info_ as the client gave them; only result is cleared here and handed to
// KqvMember.
STDMETHODIMP CoKqvInfo::GetSystemState(LONG* State, LONG* Kind, SHORT* result) {
  return KqvMember(IID_IKqvInfo, [&] {
    *result = 0;
    *result = info_.GetSystemState(State, Kind);
    return S_OK;
  }, result);
}
// The lambda returns S_OK whatever info_ answers, so a client learns the outcome from result and
// not from the HRESULT.
STDMETHODIMP CoKqvInfo::SetSystemState(LONG State, SHORT* result) {
  return KqvMember(IID_IKqvInfo, [&] {
    *result = 0;
    *result = info_.SetSystemState(State);
    return S_OK;
  }, result);
}
STDMETHODIMP CoKqvInfo::IsAnyHardwareBusy(SHORT* result) {
  return KqvMember(IID_IKqvInfo, [&] {
    *result = 0;
    *result = info_.IsAnyHardwareBusy();
    return S_OK;
  }, result);
}
STDMETHODIMP CoKqvInfo::GetImageAxisState(VARIANT_BOOL* exchangeXY, VARIANT_BOOL* mirrorX, VARIANT_BOOL* mirrorY) {
  return KqvMember(IID_IKqvInfo, [&] {
    *exchangeXY = *mirrorX = *mirrorY = VARIANT_FALSE;
    // CInfo writes BOOLs of four bytes, while the client's VARIANT_BOOLs have two, so its answers
    // go into locals first and are then converted one by one. An exchange of TRUE with both
    // mirrors FALSE reaches the client as -1, 0, 0.
    BOOL exchange = FALSE, x = FALSE, y = FALSE;
    info_.GetImageAxisState(&exchange, &x, &y);
    KqvPutBool(exchangeXY, exchange);
    KqvPutBool(mirrorX, x);
    return KqvPutBool(mirrorY, y);
  }, exchangeXY, mirrorX, mirrorY);
}
