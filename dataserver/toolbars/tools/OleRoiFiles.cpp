/*
 * Serves the region list catalogue to automation clients and copies a chosen list into the
 * recording's regions. LoadScanROI and LoadBleachROI differ only in the overlay that LoadInto
 * picks; the owner must be set first, since without one a load ends in FALSE. Indices refer to the
 * last scan, so Reload can change what an index means.
 */
#include "dataserver/toolbars/tools/OleRoiFiles.h"

#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "platform/afx/OleLock.h"
#include "platform/com/Bstr.h"

IMPLEMENT_DYNCREATE(COleRoiFiles, CCmdTarget)

BEGIN_DISPATCH_MAP(COleRoiFiles, CCmdTarget)
  DISP_INTERFACE(IOleRoiFiles)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(COleRoiFiles, CCmdTarget)
  INTERFACE_PART(COleRoiFiles, IID_IOleRoiFiles, IOleRoiFiles)
END_INTERFACE_MAP()

COleRoiFiles::COleRoiFiles() {
  EnableAutomation();
  AfxOleLockApp();
  m_catalogue.Scan(TRUE);
}

COleRoiFiles::~COleRoiFiles() {
  m_catalogue.Clear();
  AfxOleUnlockApp();
}

STDMETHODIMP COleRoiFiles::GetNumberFiles(LONG* count) {
  if (!count) return E_POINTER;
  *count = m_catalogue.GetCount();
  return S_OK;
}

STDMETHODIMP COleRoiFiles::GetROIsName(LONG Index, BSTR* name) {
  if (!name) return E_POINTER;
  const CRoiListFile* entry = m_catalogue.GetAt(Index);
  // An index without an entry and an entry without a description both give an empty string and
  // S_OK.
  const char* text = entry && entry->GetDescription() ? entry->GetDescription() : "";
  *name = yrel::com::BstrFromUtf8(text);
  return *name ? S_OK : E_OUTOFMEMORY;
}

BOOL COleRoiFiles::LoadInto(LONG index, bool bleach) {
  CRoiListFile* entry = m_catalogue.GetAt(index);
  if (!entry || !m_owner) return FALSE;
  COleRecording* recording = m_owner->GetScanRecording();
  if (!recording) return FALSE;
  CVectorOverlay* overlay = bleach ? recording->GetBleachRoiOverlay(0) : recording->GetRoiOverlay();
  if (!overlay) return FALSE;
  // The block is read from the file here only when the entry does not hold one yet.
  if (!entry->GetRegionBlock() && !entry->LoadRegions()) return FALSE;
  // A damaged block leaves the regions read before the fault (the overlay
  // checks every element before it takes it); the load still counts as done
  // and the views are told what the overlay now holds.
  overlay->LoadFromBuffer(entry->GetRegionBlock(), entry->GetRegionBlockSize(), 1.0, 1.0);
  // The pipe repaints and attaches the overlay only if it accepts the change; without a pipe the
  // regions are loaded all the same.
  IOverlayEditPipe* pipe = m_owner->GetOverlayEditPipe();
  if (pipe && pipe->OnOverlayChanged()) {
    pipe->RefreshOverlay();
    pipe->AttachOverlay(reinterpret_cast<LinkWord>(overlay));
  }
  return TRUE;
}

STDMETHODIMP COleRoiFiles::LoadScanROI(LONG Index, SHORT* loaded) {
  if (!loaded) return E_POINTER;
  *loaded = LoadInto(Index, false) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP COleRoiFiles::LoadBleachROI(LONG Index, SHORT* loaded) {
  if (!loaded) return E_POINTER;
  *loaded = LoadInto(Index, true) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP COleRoiFiles::Reload(SHORT* reloaded) {
  if (!reloaded) return E_POINTER;
  *reloaded = m_catalogue.Scan(TRUE) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
