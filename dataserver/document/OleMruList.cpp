/*
 * Gives scripts two read-only calls on a recent-file list. A missing list or a bad index is no COM
 * error: the answer is S_OK with an empty string or a count of zero.
 */
#include "dataserver/document/OleMruList.h"

#include "platform/afx/OleLock.h"
#include "platform/afx/RecentFileList.h"
#include "platform/com/Bstr.h"

IMPLEMENT_DYNCREATE(COleMruList, CCmdTarget)

BEGIN_DISPATCH_MAP(COleMruList, CCmdTarget)
  DISP_INTERFACE(IOleMruList)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(COleMruList, CCmdTarget)
  INTERFACE_PART(COleMruList, IID_IOleMruList, IOleMruList)
END_INTERFACE_MAP()

COleMruList::COleMruList(CRecentFileList* list) : m_pList(list) {
  EnableAutomation();
  AfxOleLockApp();
}

COleMruList::~COleMruList() { AfxOleUnlockApp(); }

STDMETHODIMP COleMruList::Item(LONG Index, BSTR* entry) {
  if (!entry) return E_POINTER;
  // GetSize() is the first index outside: of 4 entries, index 3 is read and 4 gives "".
  const bool inList = m_pList && Index >= 0 && Index < m_pList->GetSize();
  *entry = yrel::com::BstrFromUtf8(inList ? static_cast<LPCSTR>((*m_pList)[Index]) : "");
  return *entry ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP COleMruList::Count(LONG* count) {
  if (!count) return E_POINTER;
  *count = m_pList ? m_pList->GetSize() : 0;
  return S_OK;
}
