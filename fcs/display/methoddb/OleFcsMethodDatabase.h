#pragma once
// COleFcsMethodDatabase: the automation face (IFcsMethodDatabase) of the
// FCS method database. It does not own the database object: the object
// makes it on the first request and detaches it when it goes, after which
// every member answers E_UNEXPECTED. A list that cannot be opened makes its
// members answer 0 (false), an empty text or null; the reason was shown.
//
// Owner: reference counted through its dispatch interface (the database
// object holds one reference). Threads: the thread of the automation call.
#include "interfaces/fcsdisplay/IFcsMethodDatabase.h"
#include "platform/afx/InterfacePart.h"

class CFcsMethodDatabase;

class COleFcsMethodDatabase : public CCmdTarget, public AfxInterfacePart<COleFcsMethodDatabase, IFcsMethodDatabase> {
 public:
  explicit COleFcsMethodDatabase(CFcsMethodDatabase* database);
  ~COleFcsMethodDatabase() override;
  void Detach() { m_database = nullptr; }

  YREL_DISP_OVERRIDES(IFCSMETHODDATABASE_MEMBERS)
  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  CFcsMethodDatabase* m_database;
};
