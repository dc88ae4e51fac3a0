/*
 * Answers automation calls by turning each property or choice method into a read or write on the
 * attached option store. Three macro tables are expanded here into method bodies that pass through
 * the private helpers; properties with their own store accessors are written out by hand. A null
 * result pointer is refused with E_POINTER before anything else. Apply and IsFcsMoveDuringMeasure
 * ask the session instead of the store.
 */
#include "dataserver/session/OleOptions.h"

#include "dataserver/session/DarvoSessionRoot.h"
#include "platform/afx/OleLock.h"
#include "platform/com/Bstr.h"

IMPLEMENT_DYNCREATE(COleOptions, CCmdTarget)

BEGIN_DISPATCH_MAP(COleOptions, CCmdTarget)
  DISP_INTERFACE(IOleOptions)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(COleOptions, CCmdTarget)
  INTERFACE_PART(COleOptions, IID_IOleOptions, IOleOptions)
END_INTERFACE_MAP()

namespace {
// Automation represents true as -1, all bits set, so a client's bitwise Not turns it into 0.
constexpr SHORT kOn = -1;
constexpr SHORT kOff = 0;
}  // namespace

COleOptions::COleOptions() {
  EnableAutomation();
  // Paired with the unlock in the destructor, so each living object holds exactly one application
  // lock.
  AfxOleLockApp();
}

COleOptions::~COleOptions() { AfxOleUnlockApp(); }

HRESULT COleOptions::GetFlag(CUserOptions::IntegerOption option, SHORT* value) const {
  if (!value) return E_POINTER;
  *value = m_pOptions && m_pOptions->Is(option) ? kOn : kOff;
  return S_OK;
}

HRESULT COleOptions::PutFlag(CUserOptions::IntegerOption option, SHORT value) {
  // Any nonzero value counts as on and is stored as 1; a client's -1 never reaches the store.
  if (m_pOptions) m_pOptions->Set(option, value ? 1 : 0);
  return S_OK;
}

HRESULT COleOptions::GetText(CUserOptions::TextOption option, BSTR* value) const {
  if (!value) return E_POINTER;
  *value = nullptr;
  // An empty text is returned as a null BSTR, which automation treats as an empty string. Leaving
  // here keeps that case apart from a null after the conversion below, which is reported as out of
  // memory.
  if (!m_pOptions || m_pOptions->GetText(option).empty()) return S_OK;
  *value = yrel::com::BstrFromUtf8(m_pOptions->GetText(option));
  return *value ? S_OK : E_OUTOFMEMORY;
}

HRESULT COleOptions::PutText(CUserOptions::TextOption option, BSTR value) {
  if (m_pOptions) m_pOptions->SetText(option, yrel::com::BstrToUtf8(value));
  return S_OK;
}

// Without a store the answer is off even for choice 0, because the pointer is tested before the
// comparison.
HRESULT COleOptions::IsChoice(CUserOptions::IntegerOption option, long choice, SHORT* result) const {
  if (!result) return E_POINTER;
  *result = m_pOptions && m_pOptions->Get(option) == choice ? kOn : kOff;
  return S_OK;
}

HRESULT COleOptions::SetChoice(CUserOptions::IntegerOption option, long choice) {
  if (m_pOptions) m_pOptions->Set(option, choice);
  return S_OK;
}

#define YREL_OLEOPTIONS_FLAG_BODY_(name, option)                                                            \
  STDMETHODIMP COleOptions::get_##name(SHORT* value) { return GetFlag(CUserOptions::k##option, value); } \
  STDMETHODIMP COleOptions::put_##name(SHORT value) { return PutFlag(CUserOptions::k##option, value); }
// For example, the row (BeepBeep, Beep) becomes get_BeepBeep and put_BeepBeep on
// CUserOptions::kBeep. The macro adds the k here, whereas the rows of the text table already carry
// it.
YREL_OLEOPTIONS_FLAGS(YREL_OLEOPTIONS_FLAG_BODY_)
#undef YREL_OLEOPTIONS_FLAG_BODY_

#define YREL_OLEOPTIONS_TEXT_BODY_(name, option)                                                           \
  STDMETHODIMP COleOptions::get_##name(BSTR* value) { return GetText(CUserOptions::option, value); } \
  STDMETHODIMP COleOptions::put_##name(BSTR value) { return PutText(CUserOptions::option, value); }
YREL_OLEOPTIONS_TEXTS(YREL_OLEOPTIONS_TEXT_BODY_)
#undef YREL_OLEOPTIONS_TEXT_BODY_

#define YREL_OLEOPTIONS_CHOICE_BODY_(test, setter, option, choice)                                          \
  STDMETHODIMP COleOptions::Is##test(SHORT* result) { return IsChoice(CUserOptions::k##option, choice, result); } \
  STDMETHODIMP COleOptions::Set##setter() { return SetChoice(CUserOptions::k##option, choice); }
YREL_OLEOPTIONS_CHOICES(YREL_OLEOPTIONS_CHOICE_BODY_)
#undef YREL_OLEOPTIONS_CHOICE_BODY_

STDMETHODIMP COleOptions::get_AutosaveCount(LONG* value) {
  if (!value) return E_POINTER;
  *value = m_pOptions ? m_pOptions->GetAutoSaveCount() : 0;
  return S_OK;
}

// Kept as given for the session; the store clamps it at its next load.
STDMETHODIMP COleOptions::put_AutosaveCount(LONG value) {
  if (m_pOptions) m_pOptions->SetAutoSaveCount(value);
  return S_OK;
}

// Any auto-save mode is on; switching on chooses mode 1.
STDMETHODIMP COleOptions::get_UseAutosaveName(SHORT* value) { return GetFlag(CUserOptions::kUseAutoSave, value); }

STDMETHODIMP COleOptions::put_UseAutosaveName(SHORT value) {
  if (m_pOptions) m_pOptions->SetUseAutoSave(value ? 1 : 0);
  return S_OK;
}

STDMETHODIMP COleOptions::get_ReuseEnabled(SHORT* value) {
  if (!value) return E_POINTER;
  *value = m_pOptions && m_pOptions->IsReuseEnabled() ? kOn : kOff;
  return S_OK;
}

STDMETHODIMP COleOptions::put_ReuseEnabled(SHORT value) {
  // Turns a client's -1 into TRUE, which is 1.
  if (m_pOptions) m_pOptions->SetReuseEnabled(value ? TRUE : FALSE);
  return S_OK;
}

STDMETHODIMP COleOptions::get_CropEnabled(SHORT* value) {
  if (!value) return E_POINTER;
  *value = m_pOptions && m_pOptions->IsCropEnabled() ? kOn : kOff;
  return S_OK;
}

STDMETHODIMP COleOptions::put_CropEnabled(SHORT value) {
  if (m_pOptions) m_pOptions->SetCropEnabled(value ? TRUE : FALSE);
  return S_OK;
}

STDMETHODIMP COleOptions::Apply() {
  // Option writes do not repaint anything by themselves; a client sets several options and then
  // calls this once.
  if (m_pSession) m_pSession->RefreshAllImageWindows(FALSE);
  return S_OK;
}

STDMETHODIMP COleOptions::IsFcsMoveDuringMeasure(SHORT* result) {
  if (!result) return E_POINTER;
  *result = m_pSession && m_pSession->IsFcsMoveDuringMeasure() ? kOn : kOff;
  return S_OK;
}
