/*
 * Gives up an entry's references and voids its cached answers in separate steps, so the server,
 * the clients and the caches can each be dropped without the others.
 */
#include "main/distributor/CommandEntry.h"

CCommandEntry::~CCommandEntry() {
  ReleaseServer();
  ResetValues();
}

bool CCommandEntry::HasLiveClient() const {
  for (int i = 0; i < clients.GetCount(); ++i) {
    const CClientCell* cell = clients.GetAt(i);
    if (cell && cell->client) return true;
  }
  return false;
}

void CCommandEntry::ResetValues() {
  visible.valid = enabled.valid = checked.valid = FALSE;
  minimum.valid = maximum.valid = FALSE;
  doubleValue.valid = longValue.valid = color.valid = FALSE;
  stringValue.valid = FALSE;
  SysFreeString(stringValue.value);
  stringValue.value = nullptr;
}

// A valid array answers 0 for reads outside it, so emptying it voids every index at once; the list
// values themselves stay stored.
void CCommandEntry::ResetLists() {
  listSize.valid = FALSE;
  listStringValid.RemoveAll();
  listColorValid.RemoveAll();
  listDoubleValid.RemoveAll();
  listLongValid.RemoveAll();
}

void CCommandEntry::ReleaseServer() {
  if (server) server->Release();
  server = nullptr;
  serverHandle = 0;
}

void CCommandEntry::ReleaseClients() {
  for (int i = 0; i < clients.GetCount(); ++i)
    if (CClientCell* cell = clients.GetAt(i)) cell->Clear();
}

// The server is left alone: ReleaseServer is a separate step.
void CCommandEntry::MakeFree() {
  clients.RemoveAll();
  name.Empty();
}
