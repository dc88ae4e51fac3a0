#pragma once
// CDarvoMruList: the wrapper of the session's list of recently used
// databases.
//
// Owner: its automation object. Threads: the host's main thread.
#include "automation/data/DarvoObject.h"

class CDarvoMruList : public CDarvoObject<IOleMruList> {
 public:
  CDarvoMruList() : CDarvoObject("CDarvoMruList", "DarvoMruList") {}

  LONG GetCount();
  // Empty for an index outside 0 to GetCount() - 1 (the server is not asked).
  CString GetName(LONG index);
};
