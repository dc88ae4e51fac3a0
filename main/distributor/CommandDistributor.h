#pragma once
// CCommandDistributor: the meeting point of command servers and clients.
// One entry per name, in the order the names first appeared; the handle of an
// entry is its index + 1 and keeps naming it for the life of the program (a
// freed entry may later name another command). Every query, execution and
// setting is forwarded to the entry's server under the server's own handle;
// answers are cached until the server fires a change, which is passed on to
// every client of the entry. A kind the server does not serve is asked in
// another kind and converted.
//
// Owner: the main object, which adds the COM identity (AddRef, Release,
// QueryInterface). Threads: the main thread only; no lock. Calls may come
// back in from a server or client the distributor is calling.
#include <set>
#include <string>
#include <unordered_map>

#include "dataserver/foundation/OwningArray.h"
#include "main/distributor/CommandEntry.h"
#include "platform/atl/IDispatchImpl.h"

class CCommandDistributor : public IDispatchImpl<IYrelCommandDistributor> {
 public:
  CCommandDistributor() = default;
  CCommandDistributor(const CCommandDistributor&) = delete;
  CCommandDistributor& operator=(const CCommandDistributor&) = delete;
  virtual ~CCommandDistributor() = default;

  YREL_DISP_OVERRIDES(IYRELCOMMANDDISTRIBUTOR_MEMBERS)

  // The exit path: every entry gives up its server and all its clients; the
  // entries stay.
  void ReleaseAllServersAndClients();
  // Destroys every entry (servers and clients released).
  void DestroyEntries();

  // "CommandList": the entries that have a server, in entry order.
  int GetServedCount() const;
  // False when there is no index-th served entry.
  bool GetServedName(int index, CSmallString& name) const;

  int GetEntryCount() const { return m_entries.GetCount(); }

 protected:
  // The object to call for a registered server: the registered pointer, or,
  // when that is the owner's own server face, the server part behind it.
  virtual IYrelCommandServer* DirectServer(IYrelCommandServer* registered) { return registered; }

 private:
  // Handle check: E_INVALIDARG outside the entries, E_FAIL for a missing one.
  HRESULT Lookup(LONG handle, CCommandEntry** entry) const;
  // Held while the distributor calls it: the entry's server may leave meanwhile.
  IYrelCommandServer* TakeServer(CCommandEntry* entry);
  void Notify(LONG handle, bool list);
  // The name index: the entry of a name, or -1; the free entry of the
  // highest index, or -1. Names change only through these.
  int FindName(const CSmallString& name) const;
  int HighestFree() const { return m_free.empty() ? -1 : *m_free.rbegin(); }
  bool NameEntry(int index, const CSmallString& name);
  void FreeEntry(int index);

  // What a server's E_NOTIMPL for a single value means.
  enum class NotServed { kFail, kAnswer, kAnswerUncached };
  template <class T, class Ask>
  HRESULT AskSingle(LONG handle, T* out, CCachedValue<T> CCommandEntry::*cache, NotServed notServed,
                    T notServedValue, Ask ask);
  template <class T, class Ask>
  HRESULT AskListItem(LONG handle, LONG index, T* out, CValueArray<T> CCommandEntry::*values,
                      CValueArray<LONG> CCommandEntry::*valid, Ask ask);

  HRESULT FetchDouble(CCommandEntry* entry, IYrelCommandServer* server, double* value);
  HRESULT FetchLong(CCommandEntry* entry, IYrelCommandServer* server, LONG* value);
  HRESULT FetchString(CCommandEntry* entry, IYrelCommandServer* server, std::string* value);
  HRESULT FetchColor(CCommandEntry* entry, IYrelCommandServer* server, OLE_COLOR* value);
  HRESULT OfferString(IYrelCommandServer* server, LONG serverHandle, const std::string& text);
  HRESULT AfterSet(LONG handle, HRESULT hr);

  COwningArray<CCommandEntry> m_entries;
  std::unordered_map<std::string, int> m_byName;
  std::set<int> m_free;
};
