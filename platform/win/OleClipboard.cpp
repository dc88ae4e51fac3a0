// Storage media and the clipboard reached through data objects.
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/com/TaskMemory.h"
#include "platform/com/UnknownImpl.h"
#include "platform/win/Clipboard.h"
#include "platform/win/DragDrop.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// The clipboard's handle of a format as a medium of its own, or null.
HANDLE CopyClipboardHandle(UINT format, HANDLE handle) {
  if (!handle) return nullptr;
  if (format == CF_ENHMETAFILE) return CopyEnhMetaFileA(static_cast<HENHMETAFILE>(handle), nullptr);
  // A bitmap is a GDI object, not a global block, so it must not reach CopyGlobalBlock;
  // QueryGetData and EnumFormatEtc leave the format out as well.
  if (format == CF_BITMAP) return nullptr;
  return yrel::platform::CopyGlobalBlock(handle);
}

DWORD MediumOf(UINT format) { return format == CF_ENHMETAFILE ? TYMED_ENHMF : TYMED_HGLOBAL; }

// The lock guards both other fields. The formats are kept so that later calls can notice when the
// clipboard no longer holds what the current object put there.
struct OleClipboardState {
  std::mutex lock;
  IDataObject* current = nullptr;  // one reference
  std::vector<UINT> formats;       // what it put on the clipboard
};

OleClipboardState& State() {
  // Allocated once and never deleted, so calls made while statics are being destroyed still find
  // it.
  static auto* state = new OleClipboardState;
  return *state;
}

// A data object over the clipboard as it is when asked.
class ClipboardData final : public yrel::com::UnknownImpl<IDataObject> {
 public:
  STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_INVALIDARG;
    const HRESULT usable = QueryGetData(format);
    if (usable != S_OK) return usable;
    if (!OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
    // The handle stays the clipboard's and may be freed once somebody empties it, so the copy is
    // made before the clipboard is closed.
    HANDLE copy = CopyClipboardHandle(format->cfFormat, GetClipboardData(format->cfFormat));
    CloseClipboard();
    // Null also when the format went away between the query above and the opening.
    if (!copy) return E_OUTOFMEMORY;
    medium->tymed = MediumOf(format->cfFormat);
    medium->hGlobal = copy;
    // With no release object the caller owns the copy, and ReleaseStgMedium frees it by its tymed.
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryGetData(FORMATETC* format) override {
    if (!format) return E_INVALIDARG;
    if (format->cfFormat == CF_BITMAP || !IsClipboardFormatAvailable(format->cfFormat)) return DV_E_FORMATETC;
    // The caller's tymed is a set of bits, and one match is enough: for text, TYMED_HGLOBAL |
    // TYMED_ISTREAM passes, while TYMED_ENHMF alone gives DV_E_TYMED.
    if (!(format->tymed & MediumOf(format->cfFormat))) return DV_E_TYMED;
    return S_OK;
  }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
    if (!formats) return E_POINTER;
    *formats = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> list;
    if (OpenClipboard(nullptr)) {
      // Enumeration needs the clipboard open; 0 both starts it and marks its end.
      for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
        if (f != CF_BITMAP) list.push_back(FORMATETC{static_cast<CLIPFORMAT>(f), nullptr, DVASPECT_CONTENT, -1, MediumOf(f)});
      CloseClipboard();
    }
    return yrel::com::CreateFormatEtcEnum(list.data(), static_cast<ULONG>(list.size()), formats);
  }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

}  // namespace

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return;
  // A release object owns the storage: freeing a memory handle here too would free it twice.
  if (medium->pUnkForRelease) {
    medium->pUnkForRelease->Release();
  } else {
    switch (medium->tymed) {
      case TYMED_HGLOBAL:
      case TYMED_MFPICT:
        if (medium->hGlobal) GlobalFree(medium->hGlobal);
        break;
      case TYMED_ENHMF:
        if (medium->hEnhMetaFile) DeleteEnhMetaFile(medium->hEnhMetaFile);
        break;
      case TYMED_GDI:
        if (medium->hBitmap) DeleteObject(medium->hBitmap);
        break;
      case TYMED_ISTREAM:
        if (medium->pstm) medium->pstm->Release();
        break;
      case TYMED_ISTORAGE:
        if (medium->pstg) medium->pstg->Release();
        break;
      case TYMED_FILE:
        CoTaskMemFree(medium->lpszFileName);  // the file itself stays
        break;
      default: break;
    }
  }
  // The emptied medium can be released again without effect, as TYMED_NULL has no case above.
  medium->tymed = TYMED_NULL;
  medium->hGlobal = nullptr;
  medium->pUnkForRelease = nullptr;
}

// Each format is fetched and copied at once, not when somebody pastes. A null object instead takes
// back what the current one put there.
HRESULT OleSetClipboard(IDataObject* data) {
  OleClipboardState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
  if (!data) {
    // Only what the current object put there is taken away.
    bool ours = s.current != nullptr;
    // One missing format is enough to show that the contents were replaced; they are then left
    // alone, though the object is still let go.
    for (UINT f : s.formats) ours = ours && IsClipboardFormatAvailable(f);
    if (ours) EmptyClipboard();
  } else if (!EmptyClipboard()) {
    CloseClipboard();
    return CLIPBRD_E_CANT_EMPTY;
  }
  if (s.current) s.current->Release();
  s.current = nullptr;
  s.formats.clear();
  if (!data) return CloseClipboard() ? S_OK : CLIPBRD_E_CANT_CLOSE;

  IEnumFORMATETC* formats = nullptr;
  HRESULT hr = data->EnumFormatEtc(DATADIR_GET, &formats);
  if (SUCCEEDED(hr) && formats) {
    FORMATETC f;
    while (formats->Next(1, &f, nullptr) == S_OK) {
      const DWORD wanted = f.cfFormat == CF_ENHMETAFILE ? TYMED_ENHMF : TYMED_HGLOBAL;
      if (!(f.tymed & wanted)) continue;
      // Narrowed to one medium so that the source has no choice: TYMED_HGLOBAL | TYMED_ISTREAM is
      // asked for as TYMED_HGLOBAL.
      f.tymed = wanted;
      STGMEDIUM medium{};
      if (data->GetData(&f, &medium) != S_OK) continue;
      // SetClipboardData takes ownership of its handle, while the medium may still belong to the
      // source through pUnkForRelease. The clipboard therefore gets a copy, made before the medium
      // is released.
      HANDLE copy = medium.tymed == TYMED_ENHMF ? CopyEnhMetaFileA(medium.hEnhMetaFile, nullptr)
                    : medium.tymed == TYMED_HGLOBAL ? yrel::platform::CopyGlobalBlock(medium.hGlobal)
                                                    : nullptr;
      ReleaseStgMedium(&medium);
      if (copy && SetClipboardData(f.cfFormat, copy)) s.formats.push_back(f.cfFormat);
      else if (copy) hr = CLIPBRD_E_CANT_SET;
    }
    formats->Release();
  }
  CloseClipboard();
  if (FAILED(hr)) return hr;
  data->AddRef();
  s.current = data;
  return S_OK;
}

// The caller gets a new reader over the clipboard, not the object passed to OleSetClipboard, even
// while that one is current.
HRESULT OleGetClipboard(IDataObject** data) {
  if (!data) return E_INVALIDARG;
  *data = new ClipboardData;
  return S_OK;
}

// The contents stay on the clipboard but no longer count as ours: a later OleSetClipboard(nullptr)
// does not empty them, and OleIsCurrentClipboard answers S_FALSE.
HRESULT OleFlushClipboard() {
  OleClipboardState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  // Everything was rendered when it was set: only the object is let go.
  if (s.current) s.current->Release();
  s.current = nullptr;
  s.formats.clear();
  return S_OK;
}

// S_FALSE is a success code, so callers must compare with S_OK rather than use SUCCEEDED.
HRESULT OleIsCurrentClipboard(IDataObject* data) {
  OleClipboardState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!data || data != s.current) return S_FALSE;
  // The pointer alone is not enough, as others can replace the contents without changing this
  // state.
  for (UINT f : s.formats)
    if (!IsClipboardFormatAvailable(f)) return S_FALSE;
  return S_OK;
}
