#pragma once
// CCommandEntry: the distributor's record of one command name: its clients,
// its server with the server's own handle, and the answers cached since the
// server last reported a change. An empty name marks a free entry.
//
// Owner: the distributor's entry array; the entry holds one reference on its
// server and on each client. Threads: the main thread only.
#include "dataserver/foundation/OwningArray.h"
#include "interfaces/uiroot/Frontis.h"
#include "main/distributor/ValueArray.h"
#include "platform/com/Bstr.h"

// One client interface pointer (one reference), or null for a free cell.
struct CClientCell {
  CClientCell() = default;
  CClientCell(const CClientCell&) = delete;
  CClientCell& operator=(const CClientCell&) = delete;
  ~CClientCell() { Clear(); }
  void Clear() {
    if (client) client->Release();
    client = nullptr;
  }
  IYrelCommandClient* client = nullptr;
};

// One owned BSTR, or null.
struct CBstrCell {
  CBstrCell() = default;
  CBstrCell(const CBstrCell&) = delete;
  CBstrCell& operator=(const CBstrCell&) = delete;
  ~CBstrCell() { Clear(); }
  void Clear() {
    SysFreeString(text);
    text = nullptr;
  }
  BSTR text = nullptr;
};

template <class T>
struct CCachedValue {
  BOOL valid = FALSE;
  T value{};
};

class CCommandEntry {
 public:
  CCommandEntry() = default;
  CCommandEntry(const CCommandEntry&) = delete;
  CCommandEntry& operator=(const CCommandEntry&) = delete;
  ~CCommandEntry();

  bool IsFree() const { return name.GetLength() == 0; }
  bool HasLiveClient() const;
  // Clears every valid flag of the single values (the stored string is freed).
  void ResetValues();
  // Clears the list size flag and empties the list caches' valid flags.
  void ResetLists();
  void ReleaseServer();
  void ReleaseClients();  // every cell's pointer released and cleared; cells stay
  // The cells removed and the name emptied: the entry is free.
  void MakeFree();

  COwningArray<CClientCell> clients;
  IYrelCommandServer* server = nullptr;
  CSmallString name;
  LONG serverHandle = 0;

  CCachedValue<VARIANT_BOOL> visible, enabled, checked;
  CCachedValue<double> minimum, maximum;
  CCachedValue<LONG> listSize;
  CCachedValue<double> doubleValue;
  CCachedValue<LONG> longValue;
  CCachedValue<BSTR> stringValue;  // owned
  CCachedValue<OLE_COLOR> color;

  CValueArray<LONG> listStringValid;
  COwningArray<CBstrCell> listStrings;
  CValueArray<LONG> listColorValid;
  CValueArray<OLE_COLOR> listColors;
  CValueArray<LONG> listDoubleValid;
  CValueArray<double> listDoubles;
  CValueArray<LONG> listLongValid;
  CValueArray<LONG> listLongs;
};
