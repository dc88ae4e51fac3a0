/*
 * Wraps a received IDataObject: its formats are queried, its data fetched, and its format list
 * walked. Queries and fetches share one way of building the FORMATETC, and GetGlobalData goes
 * through GetData. The format enumerator belongs to the attached object, so it is dropped whenever
 * that object is let go. BeginEnumFormats must come before GetNextFormat.
 */
#include "platform/afx/OleDataObject.h"

#include <cstring>

#include "platform/win/DragDrop.h"
#include "platform/win/GlobalMemory.h"

namespace {
// A given FORMATETC is used whole, so cf and tymed count only without one.
FORMATETC FormatOf(CLIPFORMAT cf, LPFORMATETC given, DWORD tymed) {
  if (given) return *given;
  return FORMATETC{cf, nullptr, DVASPECT_CONTENT, -1, tymed};
}
constexpr DWORD kAnyMedium = TYMED_HGLOBAL | TYMED_FILE | TYMED_ISTREAM | TYMED_ISTORAGE | TYMED_GDI |
                             TYMED_MFPICT | TYMED_ENHMF;
}  // namespace

void COleDataObject::Attach(LPDATAOBJECT dataObject, BOOL bAutoRelease) {
  Release();
  m_lpDataObject = dataObject;
  m_bAutoRelease = bAutoRelease;
}

LPDATAOBJECT COleDataObject::Detach() {
  LPDATAOBJECT object = m_lpDataObject;
  m_lpDataObject = nullptr;
  if (m_lpEnumerator) m_lpEnumerator->Release();
  m_lpEnumerator = nullptr;
  return object;
}

void COleDataObject::Release() {
  if (m_lpEnumerator) m_lpEnumerator->Release();
  m_lpEnumerator = nullptr;
  if (m_lpDataObject && m_bAutoRelease) m_lpDataObject->Release();
  m_lpDataObject = nullptr;
}

BOOL COleDataObject::AttachClipboard() {
  LPDATAOBJECT clip = nullptr;
  if (FAILED(OleGetClipboard(&clip))) return FALSE;
  Attach(clip, TRUE);
  return TRUE;
}

LPDATAOBJECT COleDataObject::GetIDataObject(BOOL bAddRef) {
  if (m_lpDataObject && bAddRef) m_lpDataObject->AddRef();
  return m_lpDataObject;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cf, LPFORMATETC lpFormatEtc) {
  if (!m_lpDataObject) return FALSE;
  FORMATETC f = FormatOf(cf, lpFormatEtc, kAnyMedium);
  return m_lpDataObject->QueryGetData(&f) == S_OK;
}

BOOL COleDataObject::GetData(CLIPFORMAT cf, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc) {
  if (!m_lpDataObject || !lpStgMedium) return FALSE;
  FORMATETC f = FormatOf(cf, lpFormatEtc, kAnyMedium);
  *lpStgMedium = STGMEDIUM{};
  return m_lpDataObject->GetData(&f, lpStgMedium) == S_OK;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cf, LPFORMATETC lpFormatEtc) {
  FORMATETC f = FormatOf(cf, lpFormatEtc, TYMED_HGLOBAL | TYMED_MFPICT);
  // A given format may name other media: TYMED_HGLOBAL | TYMED_ISTREAM (5) is cut to 1, while
  // TYMED_ISTREAM alone becomes 0 and gives null without asking the object.
  f.tymed &= TYMED_HGLOBAL | TYMED_MFPICT;
  STGMEDIUM medium{};
  if (!f.tymed || !GetData(cf, &medium, &f)) return nullptr;
  if (medium.tymed != TYMED_HGLOBAL && medium.tymed != TYMED_MFPICT) {
    ReleaseStgMedium(&medium);
    return nullptr;
  }
  // Without pUnkForRelease the receiver owns the handle, so it passes straight to the caller.
  if (!medium.pUnkForRelease) return medium.hGlobal;
  // The block still belongs to the data object: hand out a copy.
  const SIZE_T size = GlobalSize(medium.hGlobal);
  // An empty block still gets one byte, because a movable allocation of size 0 yields a discarded
  // block that cannot be locked.
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
  const void* from = GlobalLock(medium.hGlobal);
  if (copy && from) {
    std::memcpy(GlobalLock(copy), from, size);
    GlobalUnlock(copy);
  }
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return copy;
}

void COleDataObject::BeginEnumFormats() {
  // Each call starts the walk again from the first format.
  if (m_lpEnumerator) m_lpEnumerator->Release();
  m_lpEnumerator = nullptr;
  if (m_lpDataObject) m_lpDataObject->EnumFormatEtc(DATADIR_GET, &m_lpEnumerator);
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC lpFormatEtc) {
  if (!m_lpEnumerator || !lpFormatEtc) return FALSE;
  return m_lpEnumerator->Next(1, lpFormatEtc, nullptr) == S_OK;
}
