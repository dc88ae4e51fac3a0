#pragma once
// COleMruList: a read-only automation view of a recent-file list. It does
// not own the list, which must outlive it (the session root binds its own);
// unbound it is empty. Reference counted through its dispatch interface;
// while it lives the application stays locked.
#include "interfaces/dataserver/IOleMruList.h"
#include "platform/afx/InterfacePart.h"

class CRecentFileList;

class COleMruList : public CCmdTarget, public AfxInterfacePart<COleMruList, IOleMruList> {
  DECLARE_DYNCREATE(COleMruList)
 public:
  explicit COleMruList(CRecentFileList* list = nullptr);
  ~COleMruList() override;

  void Bind(CRecentFileList* list) { m_pList = list; }

  // The entry at the 0-based Index; an empty string for an unbound list, an
  // index outside the list or an entry not used yet.
  STDMETHODIMP Item(LONG Index, BSTR* entry) override;
  // The list's number of entries, used or not; 0 when unbound.
  STDMETHODIMP Count(LONG* count) override;

  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  CRecentFileList* m_pList;
};
