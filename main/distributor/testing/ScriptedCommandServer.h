#pragma once
// Test doubles of the command world: a command server whose answers are set
// per kind (a kind without an answer is E_NOTIMPL) and which counts every
// call, and a command client that records its notifications in order. Both
// are COM objects with real reference counts.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "interfaces/uiroot/Frontis.h"
#include "main/distributor/CommandDistributor.h"
#include "platform/atl/IDispatchImpl.h"

namespace yrel::testing {

class ScriptedCommandServer : public IDispatchImpl<IYrelCommandServer> {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  STDMETHOD_(ULONG, Release)() override { return --refs; }
  YREL_DISP_OVERRIDES(IYRELCOMMANDSERVER_MEMBERS)

  // Answers; unset kinds answer E_NOTIMPL, a set failure answers that HRESULT.
  std::optional<VARIANT_BOOL> visible, enabled, checked;
  std::optional<double> minimum, maximum, doubleValue;
  std::optional<LONG> listSize, longValue;
  std::optional<OLE_COLOR> color;
  std::optional<std::string> stringValue;
  std::vector<std::string> listStrings;  // with listSize
  std::optional<LONG> listLong;          // every index
  std::vector<LONG> listLongs;           // per index, ahead of listLong
  std::optional<double> listDouble;
  std::vector<OLE_COLOR> listColors;     // per index
  HRESULT failure = S_OK;                // when set, every call answers it

  // Which setter kinds accept (S_OK) a value; the others answer E_NOTIMPL.
  bool acceptsDouble = false, acceptsLong = false, acceptsString = false, acceptsColor = false;
  HRESULT executeResult = S_OK;

  // Calls in order as "Name(handle[,arg])"; counts by name.
  std::vector<std::string> calls;
  std::map<std::string, int> counts;
  std::function<void(LONG handle, const std::string& command)> onRequest;
  std::function<void(LONG handle)> onExecute;
  LONG refs = 1;

 private:
  void Record(const std::string& name, LONG handle, const std::string& argument = {});
};

class RecordingCommandClient : public IYrelCommandClient {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  STDMETHOD_(ULONG, Release)() override { return --refs; }
  STDMETHOD(SetCommandDistributor)(IYrelCommandDistributor* distributor) override;
  STDMETHOD(OnCommandChanged)(LONG handle) override;
  STDMETHOD(OnCommandListChanged)(LONG handle) override;

  std::vector<std::string> events;  // "changed 1", "list 1"
  std::function<void(LONG handle)> onChanged;
  LONG refs = 1;
};

// A distributor with a COM identity of its own, as the main object gives it.
class CountedDistributor : public CCommandDistributor {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  STDMETHOD_(ULONG, Release)() override { return --refs; }
  LONG refs = 1;
};

// One that goes with its last reference, as a COM object made for a caller.
class OwnedDistributor : public CountedDistributor {
 public:
  STDMETHOD_(ULONG, Release)() override {
    const ULONG left = --refs;
    if (left == 0) delete this;
    return left;
  }
};

}  // namespace yrel::testing
