/*
 * Gives COM clients the program's constants, each getter passing through KqvMember with the
 * interface's IID. Texts go through one helper that takes a CConstants member function, plain
 * limits through another that takes the value itself. The channels per track are the exception:
 * they are worked out at each call from the data server, reached through the application object.
 */
#include "automation/host/CoConstants.h"

#include "automation/core/KqvMember.h"
#include "automation/host/Kqv.h"
#include "automation/host/KqvVbaApp.h"

void CoConstants::Initialize() {
  // The base runs first so that the class name set here is the one that stays.
  CKqvInterface::Initialize();
  m_strInterfaceClass = "CoConstants";
}

IKqvConstants* CoConstants::Create() {
  CComObject<CoConstants>* object = nullptr;
  if (FAILED(CComObject<CoConstants>::CreateInstance(&object))) return nullptr;
  // CreateInstance hands back an object with a count of 0; this AddRef is the one reference the
  // caller receives and must release.
  object->AddRef();
  return object;
}

// The member function is called inside the lambda, so reading the constant is also covered by
// KqvMember.
HRESULT CoConstants::Text(BSTR* out, CString (CConstants::*text)() const) {
  return KqvMember(IID_IKqvConstants, [&] { return KqvPutString(out, (constants_.*text)()); }, out);
}

HRESULT CoConstants::Number(LONG* out, LONG value) {
  return KqvMember(IID_IKqvConstants, [&] {
    *out = value;
    return S_OK;
  }, out);
}

STDMETHODIMP CoConstants::get_StandDrav(BSTR* value) { return Text(value, &CConstants::GetStandDrav); }
STDMETHODIMP CoConstants::get_StandUlvi(BSTR* value) { return Text(value, &CConstants::GetStandUlvi); }
STDMETHODIMP CoConstants::get_SubStandBaseport(BSTR* value) { return Text(value, &CConstants::GetSubStandBaseport); }
STDMETHODIMP CoConstants::get_SubStandSideport(BSTR* value) { return Text(value, &CConstants::GetSubStandSideport); }
STDMETHODIMP CoConstants::GetNothingString(BSTR* text) { return Text(text, &CConstants::GetNothingString); }

STDMETHODIMP CoConstants::get_MaxActiveChannelsPerTrack(LONG* value) {
  return KqvMember(IID_IKqvConstants, [&] {
    *value = 0;
    CKqvVbaApp* application = CKqvVbaApp::Get();
    // With no application object the answer stays 0 and the call still succeeds, so a client must
    // not take 0 as a real limit.
    if (application) *value = constants_.GetMaxActiveChannelsPerTrack(&application->GetKqv().GetDarvo());
    return S_OK;
  }, value);
}

STDMETHODIMP CoConstants::get_MaxActiveChannels(LONG* value) { return Number(value, CConstants::kMaxActiveChannels); }
STDMETHODIMP CoConstants::get_MaxTracks(LONG* value) { return Number(value, CConstants::kMaxTracks); }
STDMETHODIMP CoConstants::get_MaxBleachTracks(LONG* value) { return Number(value, CConstants::kMaxBleachTracks); }
STDMETHODIMP CoConstants::get_MaxLambdaTracks(LONG* value) { return Number(value, CConstants::kMaxLambdaTracks); }
STDMETHODIMP CoConstants::get_MaxNormalTracks(LONG* value) { return Number(value, CConstants::kMaxNormalTracks); }
