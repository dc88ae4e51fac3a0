/*
 * Keeps a list of format and medium pairs and serves them through a nested IDataObject to drop
 * targets and the clipboard. Each caching call ends in Add, and each request is matched by Find,
 * which leads either to a copy of the cached medium or to the OnRenderData hooks. An entry whose
 * medium is TYMED_NULL is the mark of delayed rendering. One process-wide pointer remembers which
 * source was last put on the clipboard.
 */
#include "platform/afx/OleDataSource.h"

#include <cstring>

#include "platform/win/DragDrop.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

BEGIN_INTERFACE_MAP(COleDataSource, CCmdTarget)
  INTERFACE_MEMBER(COleDataSource, IID_IDataObject, m_xDataObject)
END_INTERFACE_MAP()

namespace {

// A plain pointer without a reference, so the destructor must clear it before the source goes
// away.
COleDataSource* g_clipboardOwner = nullptr;

// A copy of a cached medium that the receiver owns; false for kinds that
// cannot be copied.
bool CopyMedium(const STGMEDIUM& from, STGMEDIUM& to) {
  // pUnkForRelease stays null in the copy, so the receiver's ReleaseStgMedium frees the copy
  // itself and never touches the source's medium.
  to = STGMEDIUM{};
  to.tymed = from.tymed;
  switch (from.tymed) {
    case TYMED_HGLOBAL:
    case TYMED_MFPICT: to.hGlobal = yrel::platform::CopyGlobalBlock(from.hGlobal); return to.hGlobal != nullptr;
    case TYMED_ENHMF: to.hEnhMetaFile = CopyEnhMetaFileA(from.hEnhMetaFile, nullptr); return to.hEnhMetaFile != nullptr;
    case TYMED_ISTREAM:
      to.pstm = from.pstm;
      // Streams and storages are not duplicated: the receiver gets one more reference to the same
      // object, which its ReleaseStgMedium gives back.
      if (to.pstm) to.pstm->AddRef();
      return to.pstm != nullptr;
    case TYMED_ISTORAGE:
      to.pstg = from.pstg;
      if (to.pstg) to.pstg->AddRef();
      return to.pstg != nullptr;
    default: return false;
  }
}

}  // namespace

COleDataSource::~COleDataSource() {
  if (g_clipboardOwner == this) g_clipboardOwner = nullptr;
  Empty();
}

void COleDataSource::Add(CLIPFORMAT cf, LPFORMATETC given, DWORD tymed, const STGMEDIUM* medium) {
  Entry e{};
  e.format = given ? *given : FORMATETC{cf, nullptr, DVASPECT_CONTENT, -1, tymed};
  // The cf argument wins over the one inside a given format, and the target device is dropped, so
  // entries never point at a caller's DVTARGETDEVICE.
  e.format.cfFormat = cf;
  e.format.ptd = nullptr;
  if (medium) {
    e.medium = *medium;
    // The medium's real kind replaces what the format claimed: a format naming TYMED_HGLOBAL |
    // TYMED_ISTREAM with a global block is stored as TYMED_HGLOBAL alone.
    e.format.tymed = medium->tymed;
  }
  // A format cached again replaces the old entry.
  for (Entry& old : m_entries)
    if (old.format.cfFormat == cf && old.format.dwAspect == e.format.dwAspect && old.format.tymed == e.format.tymed) {
      // The entry owns its medium, so the old one is freed before it is overwritten. For a delayed
      // entry the medium is TYMED_NULL and nothing is freed.
      ReleaseStgMedium(&old.medium);
      old = e;
      return;
    }
  m_entries.push_back(e);
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc) {
  STGMEDIUM medium{};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = hGlobal;
  Add(cfFormat, lpFormatEtc, TYMED_HGLOBAL, &medium);
}

void COleDataSource::CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc) {
  if (!lpStgMedium) return;
  Add(cfFormat, lpFormatEtc, lpStgMedium->tymed, lpStgMedium);
}

void COleDataSource::DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  // Global memory is only the default here; a given format keeps its own tymed, which may name
  // several kinds for OnRenderData to choose from.
  Add(cfFormat, lpFormatEtc, TYMED_HGLOBAL, nullptr);
}

void COleDataSource::Empty() {
  for (Entry& e : m_entries) ReleaseStgMedium(&e.medium);
  m_entries.clear();
}

// Aspect and medium are bit masks, so one shared bit is enough: a request for 5 (TYMED_HGLOBAL |
// TYMED_ISTREAM) matches an entry of 1. The entry cached first wins. The pointer holds only until
// m_entries changes.
COleDataSource::Entry* COleDataSource::Find(const FORMATETC& wanted) {
  for (Entry& e : m_entries)
    if (e.format.cfFormat == wanted.cfFormat && (e.format.dwAspect & wanted.dwAspect) &&
        (e.format.tymed & wanted.tymed))
      return &e;
  return nullptr;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT, COleDropSource* pDropSource) {
  COleDropSource own;
  COleDropSource* source = pDropSource ? pDropSource : &own;
  DWORD effect = DROPEFFECT_NONE;
  // The call returns only when the drag has ended, so the local drop source outlives its use.
  const HRESULT hr = ::DoDragDrop(GetDataObject(), source->GetDropSource(), dwEffects, &effect);
  return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

void COleDataSource::SetClipboard() {
  if (SUCCEEDED(OleSetClipboard(GetDataObject()))) g_clipboardOwner = this;
  // The clipboard holds its own reference; the creator's goes with this call.
  InternalRelease();
}

void COleDataSource::FlushClipboard() {
  // Flushing leaves rendered data on the clipboard in place of the data object, so no source owns
  // it afterwards.
  g_clipboardOwner = nullptr;
  OleFlushClipboard();
}

COleDataSource* COleDataSource::GetClipboardOwner() {
  // The pointer alone proves nothing, since another program may have filled the clipboard since;
  // OLE is asked whether this object is still the current one.
  if (g_clipboardOwner && OleIsCurrentClipboard(g_clipboardOwner->GetDataObject()) == S_OK) return g_clipboardOwner;
  return nullptr;
}

BOOL COleDataSource::OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium) {
  if (!(lpFormatEtc->tymed & TYMED_HGLOBAL)) return FALSE;
  HGLOBAL block = nullptr;
  if (!OnRenderGlobalData(lpFormatEtc, &block) || !block) return FALSE;
  *lpStgMedium = STGMEDIUM{};
  lpStgMedium->tymed = TYMED_HGLOBAL;
  lpStgMedium->hGlobal = block;
  return TRUE;
}

BOOL COleDataSource::OnRenderGlobalData(LPFORMATETC, HGLOBAL*) { return FALSE; }

HRESULT COleDataSource::XDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (!format || !medium) return E_INVALIDARG;
  Entry* e = Outer()->Find(*format);
  // Find has just failed, so QueryGetData fails too and supplies the precise error code.
  if (!e) return QueryGetData(format);
  if (e->medium.tymed == TYMED_NULL) {
    FORMATETC asked = *format;
    // The hook sees only kinds both asked for and offered: a request for 5 on an entry of 1
    // arrives as 1.
    asked.tymed &= e->format.tymed;
    return Outer()->OnRenderData(&asked, medium) ? S_OK : E_FAIL;
  }
  return CopyMedium(e->medium, *medium) ? S_OK : E_OUTOFMEMORY;
}

HRESULT COleDataSource::XDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

HRESULT COleDataSource::XDataObject::QueryGetData(FORMATETC* format) {
  if (!format) return E_INVALIDARG;
  if (Outer()->Find(*format)) return S_OK;
  // The first entry with the same clipboard format decides the error: if its aspect fits, the
  // medium was the obstacle, otherwise the aspect was.
  for (const Entry& e : Outer()->m_entries)
    if (e.format.cfFormat == format->cfFormat) return (e.format.dwAspect & format->dwAspect) ? DV_E_TYMED : DV_E_DVASPECT;
  return DV_E_FORMATETC;
}

HRESULT COleDataSource::XDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
  if (out) out->ptd = nullptr;
  return DATA_S_SAMEFORMATETC;
}

HRESULT COleDataSource::XDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

HRESULT COleDataSource::XDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
  if (!formats) return E_POINTER;
  *formats = nullptr;
  if (direction != DATADIR_GET) return E_NOTIMPL;
  std::vector<FORMATETC> list;
  for (const Entry& e : Outer()->m_entries) list.push_back(e.format);
  return yrel::com::CreateFormatEtcEnum(list.data(), static_cast<ULONG>(list.size()), formats);
}

HRESULT COleDataSource::XDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT COleDataSource::XDataObject::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT COleDataSource::XDataObject::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }
