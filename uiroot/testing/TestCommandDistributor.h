#pragma once
// The command distributor as the command servers meet it, for tests: one
// entry per name holding the server, the server's handle and the clients;
// registration, unregistration and change notices follow the main program's
// rules (handles are entry number + 1, a name a client asked for first waits
// for its server, a freed entry is reused, the last free one first). Every
// query, execution and setting is forwarded to the entry's server with the
// server's handle; nothing is cached. Without a server a query answers the
// neutral value and an execution or setting fails. Every call to it is counted by kind.
//
// Owner: the test (a COM object; CreateInstance gives one reference). Main
// thread only.
#include <map>
#include <string>
#include <vector>

#include "interfaces/uiroot/Frontis.h"
#include "platform/atl/AtlBase.h"

namespace frontis::testing {

class CTestCommandDistributor : public CComObjectRootEx<CComSingleThreadModel>,
                                public IDispatchImpl<IYrelCommandDistributor> {
 public:
  BEGIN_COM_MAP(CTestCommandDistributor)
  COM_INTERFACE_ENTRY(IYrelCommandDistributor)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  // A new distributor with one reference held by the caller.
  static CTestCommandDistributor* Create();

  YREL_DISP_OVERRIDES(IYRELCOMMANDDISTRIBUTOR_MEMBERS)

  // The distributor handle of a name's entry, 0 when there is none.
  LONG HandleOf(const std::string& name) const;
  // Whether the name's entry has a server.
  bool IsServed(const std::string& name) const;
  // The names that have a server, in entry order.
  std::vector<std::string> ServedNames() const;
  size_t EntryCount() const { return entries_.size(); }
  // Calls received, by method name.
  int Calls(const std::string& method) const;
  void ForgetCalls() { calls_.clear(); }
  // A registration of this name is refused with E_FAIL as if out of names.
  void RefuseName(const std::string& name) { refused_ = name; }

  // Lets go of every server, as a distributor that goes away does; the entries stay.
  void DropServers();

  void FinalRelease();

 private:
  struct Entry {
    bool used = false;
    std::string name;
    IYrelCommandServer* server = nullptr;  // one reference
    LONG serverHandle = 0;
    std::vector<IYrelCommandClient*> clients;  // one reference each
  };
  Entry* EntryOf(LONG lHandle, HRESULT& failure);
  Entry* ServedEntry(LONG lHandle, HRESULT& failure, const char* method);
  LONG FindByName(const std::string& name) const;
  LONG FreeEntry();
  static void Notify(const Entry& entry, LONG lHandle, bool list, bool changed);

  std::vector<Entry> entries_;
  std::map<std::string, int> calls_;
  std::string refused_;
};

}  // namespace frontis::testing
