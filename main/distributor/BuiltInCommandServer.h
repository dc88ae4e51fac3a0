#pragma once
// CBuiltInCommandServer: the main program's own command-server part, kept
// inside its owner (the main object, the configuration manager, a dialog).
// The owner fills its record table from a static definition table; each
// named record is registered with the distributor under its index, and each
// forwarded call is answered by the record's callback into the owner, or by a
// fixed default when the record has none.
//
// Owner: the object that contains the part; the part's reference counting is
// the owner's. It holds one reference on its distributor. Threads: the main
// thread; callbacks may call the distributor again.
#include <cfloat>
#include <functional>
#include <utility>

#include "dataserver/foundation/OwningArray.h"
#include "interfaces/uiroot/Frontis.h"
#include "platform/atl/IDispatchImpl.h"

// The 23 callback slots of a record, in the order of the server's calls; the
// record's id comes first in each. Flags are 1/0.
struct CBuiltInCallbacks {
  std::function<int(LONG)> IsVisible, IsEnabled, IsChecked;
  std::function<double(LONG)> GetMinimum, GetMaximum;
  std::function<LONG(LONG)> GetListSize;
  std::function<int(LONG, LONG, CSmallString&)> GetListString;
  std::function<LONG(LONG, LONG)> GetListColor;
  std::function<double(LONG, LONG)> GetListDoubleValue;
  std::function<LONG(LONG, LONG)> GetListLongValue;
  std::function<double(LONG)> GetDoubleValue;
  std::function<LONG(LONG)> GetLongValue;
  std::function<int(LONG, CSmallString&)> GetStringValue;
  std::function<LONG(LONG)> GetColor;
  std::function<HRESULT(LONG, IUnknown**)> GetInterface;
  std::function<int(LONG)> ExecuteCommand;
  std::function<int(LONG, LONG)> ExecuteListCommand, ExecuteListSelection;
  std::function<int(LONG, double)> SetDoubleValue;
  std::function<int(LONG, LONG)> SetLongValue, SetColor;
  // The text is null when the caller passed a null BSTR.
  std::function<int(LONG, const char*)> SetStringValue, RequestForServer;
};

struct CBuiltInCommand {
  CBuiltInCommand() { Reset(); }
  // id 0, handle 0, the widest range, no callbacks; the name stays.
  void Reset() {
    id = 0;
    handle = 0;
    defaultMinimum = -DBL_MAX;
    defaultMaximum = DBL_MAX;
    callbacks = {};
  }
  CSmallString name;
  LONG id;
  LONG handle;  // the distributor's, 0 while unregistered
  double defaultMinimum;
  double defaultMaximum;
  CBuiltInCallbacks callbacks;
};

// One entry of an owner's static definition table: member functions of the
// owner, null where the record has no callback. A null name makes a record
// that is never registered.
template <class Owner>
struct BuiltInCommandDef {
  const char* name = nullptr;
  LONG id = 0;
  double defaultMinimum = -DBL_MAX;
  double defaultMaximum = DBL_MAX;
  int (Owner::*IsVisible)(LONG) = nullptr;
  int (Owner::*IsEnabled)(LONG) = nullptr;
  int (Owner::*IsChecked)(LONG) = nullptr;
  double (Owner::*GetMinimum)(LONG) = nullptr;
  double (Owner::*GetMaximum)(LONG) = nullptr;
  LONG (Owner::*GetListSize)(LONG) = nullptr;
  int (Owner::*GetListString)(LONG, LONG, CSmallString&) = nullptr;
  LONG (Owner::*GetListColor)(LONG, LONG) = nullptr;
  double (Owner::*GetListDoubleValue)(LONG, LONG) = nullptr;
  LONG (Owner::*GetListLongValue)(LONG, LONG) = nullptr;
  double (Owner::*GetDoubleValue)(LONG) = nullptr;
  LONG (Owner::*GetLongValue)(LONG) = nullptr;
  int (Owner::*GetStringValue)(LONG, CSmallString&) = nullptr;
  LONG (Owner::*GetColor)(LONG) = nullptr;
  HRESULT (Owner::*GetInterface)(LONG, IUnknown**) = nullptr;
  int (Owner::*ExecuteCommand)(LONG) = nullptr;
  int (Owner::*ExecuteListCommand)(LONG, LONG) = nullptr;
  int (Owner::*ExecuteListSelection)(LONG, LONG) = nullptr;
  int (Owner::*SetDoubleValue)(LONG, double) = nullptr;
  int (Owner::*SetLongValue)(LONG, LONG) = nullptr;
  int (Owner::*SetColor)(LONG, LONG) = nullptr;
  int (Owner::*SetStringValue)(LONG, const char*) = nullptr;
  int (Owner::*RequestForServer)(LONG, const char*) = nullptr;
};

class CBuiltInCommandServer : public IDispatchImpl<IYrelCommandServer> {
 public:
  // The owner's identity counts the part's references.
  explicit CBuiltInCommandServer(IUnknown* owner);
  CBuiltInCommandServer(const CBuiltInCommandServer&) = delete;
  CBuiltInCommandServer& operator=(const CBuiltInCommandServer&) = delete;
  virtual ~CBuiltInCommandServer();

  STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override { return m_owner->AddRef(); }
  STDMETHOD_(ULONG, Release)() override { return m_owner->Release(); }
  YREL_DISP_OVERRIDES(IYRELCOMMANDSERVER_MEMBERS)

  // The interface registered with the distributor: the part itself unless
  // the owner serves through a face of its own.
  void SetRegisteredFace(IYrelCommandServer* face) { m_face = face; }
  IYrelCommandServer* GetRegisteredFace() const { return m_face; }

  template <class Owner>
  HRESULT SetUp(Owner* owner, const BuiltInCommandDef<Owner>* table, int count);
  HRESULT SetDistributor(IYrelCommandDistributor* distributor);
  IYrelCommandDistributor* GetDistributor() const { return m_distributor; }
  HRESULT RegisterAll();
  HRESULT UnregisterAll();
  HRESULT RegisterOne(int index);
  HRESULT UnregisterOne(int index);
  HRESULT UnregisterById(LONG id);
  CBuiltInCommand* FindById(LONG id);
  CBuiltInCommand* GetFreeRecord(int* index);
  HRESULT FireChangedById(LONG id);
  HRESULT FireListChangedById(LONG id);

  COwningArray<CBuiltInCommand>& Records() { return m_records; }

 private:
  HRESULT Find(LONG handle, CBuiltInCommand** record);
  // The list size for a list call, and the index checked against it.
  HRESULT CheckListIndex(LONG handle, LONG index);
  HRESULT ResizeTable(int count);

  IUnknown* m_owner;
  IYrelCommandServer* m_face;
  IYrelCommandDistributor* m_distributor = nullptr;
  COwningArray<CBuiltInCommand> m_records;
};

template <class Owner>
HRESULT CBuiltInCommandServer::SetUp(Owner* owner, const BuiltInCommandDef<Owner>* table, int count) {
  if (HRESULT hr = UnregisterAll(); FAILED(hr)) return hr;
  if (!table) return S_OK;
  if (HRESULT hr = ResizeTable(count); FAILED(hr)) return hr;
  for (int i = 0; i < count; ++i) {
    CBuiltInCommand* record = m_records.GetAt(i);
    if (!record) return E_UNEXPECTED;
    const BuiltInCommandDef<Owner>& def = table[i];
    if (!record->name.Assign(def.name)) return E_OUTOFMEMORY;
    record->Reset();
    record->id = def.id;
    record->defaultMinimum = def.defaultMinimum;
    record->defaultMaximum = def.defaultMaximum;
    CBuiltInCallbacks& c = record->callbacks;
    auto bind = [owner](auto& slot, auto member) {
      if (member) slot = [owner, member](auto&&... args) { return (owner->*member)(std::forward<decltype(args)>(args)...); };
    };
    bind(c.IsVisible, def.IsVisible);
    bind(c.IsEnabled, def.IsEnabled);
    bind(c.IsChecked, def.IsChecked);
    bind(c.GetMinimum, def.GetMinimum);
    bind(c.GetMaximum, def.GetMaximum);
    bind(c.GetListSize, def.GetListSize);
    bind(c.GetListString, def.GetListString);
    bind(c.GetListColor, def.GetListColor);
    bind(c.GetListDoubleValue, def.GetListDoubleValue);
    bind(c.GetListLongValue, def.GetListLongValue);
    bind(c.GetDoubleValue, def.GetDoubleValue);
    bind(c.GetLongValue, def.GetLongValue);
    bind(c.GetStringValue, def.GetStringValue);
    bind(c.GetColor, def.GetColor);
    bind(c.GetInterface, def.GetInterface);
    bind(c.ExecuteCommand, def.ExecuteCommand);
    bind(c.ExecuteListCommand, def.ExecuteListCommand);
    bind(c.ExecuteListSelection, def.ExecuteListSelection);
    bind(c.SetDoubleValue, def.SetDoubleValue);
    bind(c.SetLongValue, def.SetLongValue);
    bind(c.SetColor, def.SetColor);
    bind(c.SetStringValue, def.SetStringValue);
    bind(c.RequestForServer, def.RequestForServer);
  }
  return SetDistributor(m_distributor);
}
