/*
 * Answers the macro engine's callbacks about older-layout project files, mostly with fixed values;
 * only the save flag and the item name are read from the borrowed document. Item numbers are
 * ignored, so item 0 and item 5 get the same answer. Each method tests its out pointers before
 * writing. Once Detach has cleared the document, those two answers become false and an empty name.
 */
#include "automation/host/ApcLegacyEvents.h"

#include "automation/core/KqvMember.h"
#include "automation/host/KqvVbaDoc.h"

STDMETHODIMP CApcLegacyEvents::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IApcLegacyEvents) return E_NOINTERFACE;
  *out = static_cast<IApcLegacyEvents*>(this);
  AddRef();
  return S_OK;
}

// The count starts at 0, so the creator must call AddRef before any Release. The local copy is
// returned because refs_ no longer exists after the delete.
STDMETHODIMP_(ULONG) CApcLegacyEvents::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP CApcLegacyEvents::GetLayoutVersion(LONG* version) {
  if (!version) return E_INVALIDARG;
  *version = 1;
  return S_OK;
}

STDMETHODIMP CApcLegacyEvents::GetSaveInOlderLayout(VARIANT_BOOL* older) {
  if (!older) return kNullOutPointer;
  *older = document_ && document_->GetSaveInOlderLayout() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CApcLegacyEvents::GetItemName(LONG, BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  return KqvPutString(name, document_ ? static_cast<LPCSTR>(document_->GetLegacyItemName()) : "");
}

STDMETHODIMP CApcLegacyEvents::GetItemKind(LONG, LONG* kind) {
  if (!kind) return E_INVALIDARG;
  *kind = 0;
  return S_OK;
}

STDMETHODIMP CApcLegacyEvents::GetItemFlags(LONG, LONG* flags) {
  if (!flags) return E_INVALIDARG;
  *flags = 0;
  return S_OK;
}

STDMETHODIMP CApcLegacyEvents::GetTypeLibrary(LONG, BSTR* library, SHORT* major, SHORT* minor, LONG* locale) {
  if (!library || !major || !minor || !locale) return kNullOutPointer;
  // The library's identifier as the older files name it.
  *library = SysAllocString(u"{FDC2AFEE-8DD2-11d3-A63C-00104B4C7EAF}");
  // On a failed allocation major, minor and locale stay unwritten. On success the caller owns the
  // BSTR and frees it.
  if (!*library) return kStringNotAllocated;
  *major = 1;
  *minor = 0;
  *locale = 1033;
  return S_OK;
}

STDMETHODIMP CApcLegacyEvents::GetLibraryFlags(LONG, LONG, SHORT* flags) {
  if (!flags) return kNullOutPointer;
  *flags = 1;
  return S_OK;
}
