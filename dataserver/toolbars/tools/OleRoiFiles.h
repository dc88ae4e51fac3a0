#pragma once
// COleRoiFiles: the RoiFiles automation object. It keeps a catalogue of the
// region list folder with the region blocks, built at creation and rebuilt
// only by Reload, and loads an entry into the scan or bleach regions of its
// owner's scan recording. Failures are FALSE results and empty strings,
// never automation exceptions.
//
// Owner: the session root, which keeps one for the session and sets itself
// as owner before handing it out. Reference counted through its dispatch
// interface; while it lives the application stays locked. Main thread.
#include "dataserver/toolbars/tools/RoiFilesOwner.h"
#include "dataserver/toolbars/tools/RoiListCatalogue.h"
#include "interfaces/dataserver/IOleRoiFiles.h"
#include "platform/afx/InterfacePart.h"

class COleRoiFiles : public CCmdTarget, public AfxInterfacePart<COleRoiFiles, IOleRoiFiles> {
  DECLARE_DYNCREATE(COleRoiFiles)
 public:
  COleRoiFiles();
  ~COleRoiFiles() override;

  void SetOwner(IRoiFilesOwner* owner) { m_owner = owner; }
  const CRoiListCatalogue& Catalogue() const { return m_catalogue; }

  STDMETHODIMP GetNumberFiles(LONG* count) override;
  STDMETHODIMP GetROIsName(LONG Index, BSTR* name) override;
  STDMETHODIMP LoadScanROI(LONG Index, SHORT* loaded) override;
  STDMETHODIMP LoadBleachROI(LONG Index, SHORT* loaded) override;
  STDMETHODIMP Reload(SHORT* reloaded) override;

  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  BOOL LoadInto(LONG index, bool bleach);

  IRoiFilesOwner* m_owner = nullptr;
  CRoiListCatalogue m_catalogue;
};
