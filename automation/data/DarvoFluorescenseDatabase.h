#pragma once
// CDarvoFluorescenseDatabase: the wrapper of the rows one query selected
// from a fluorescence database and of one selected row, whose properties
// are read and written (always written, no comparison). Opening selects the
// first row. Removing the selected row lets it go, so no later write reaches
// a deleted row.
//
// Owner: its automation object. Threads: the host's main thread.
#include "automation/data/DarvoObject.h"

class CDarvoFluorescenseDatabase : public CDarvoObject<IOleFlurescenceCollection> {
 public:
  CDarvoFluorescenseDatabase()
      : CDarvoObject("CDarvoFluorescenseDatabase", "FluorescenseDatabaseCollection") {}
  ~CDarvoFluorescenseDatabase() override { Detach(); }

  // The collection's reference is taken over; the first row is selected
  // (FALSE when it cannot be had). An empty result attaches with nothing selected.
  BOOL Attach(CKqvInterface* owner, IDispatch* collection);
  // The row first, then the collection.
  void Detach();

  LONG GetCount();
  BOOL SelectByIndex(LONG index);
  // A new row, selected; FALSE (nothing selected) when the server gives none.
  BOOL AddNew();
  // The server's answer; FALSE for an index outside 0 to GetCount() - 1.
  BOOL Remove(LONG index);

  CString GetName();
  void SetName(LPCSTR name);
  // The record's ranges: 0 to 3 excitation 1 from/to, excitation 2 from/to;
  // 4 to 7 the same of emission.
  LONG GetRange(int which);
  void SetRange(int which, LONG nanometres);

 private:
  CKqvProxy<IOleFlurescence> record_;
};
