#pragma once
// CPrintDocument: the document of a print sheet window. It holds no data
// of its own (nothing of a sheet is saved); its title is "Print".
// Owner: its template; window thread only.
#include "platform/afx/Document.h"

class CDarvoSessionRoot;

class CPrintDocument : public CDocument {
  DECLARE_DYNCREATE(CPrintDocument)

 public:
  CPrintDocument();
  BOOL SetOwner(CDarvoSessionRoot* owner);
  CDarvoSessionRoot* GetOwner() const { return m_owner; }

 private:
  CDarvoSessionRoot* m_owner = nullptr;  // the session root that opened the sheet
};
