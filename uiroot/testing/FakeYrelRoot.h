#pragma once
// FakeYrelRoot: a double of the user-interface root for the main program's
// tests, registered as "Frontis.YrelRoot.1" in test program folders only.
// Answers come from a script file ($YREL_FAKE_ROOT_SCRIPT), one line per
// answer: "<Method> <HRESULT in hex> [true|false|text]"; several lines of
// one method are taken in order and the last one stays. Every call is
// appended to a log file ($YREL_FAKE_ROOT_LOG), one line each. With a
// distributor the double serves "Fake.Counter" (a number that executing
// raises) and is a client of "CommandList", whose names it logs after each
// configuration load.
//
// Owner: the main program (one reference). Threads: the main thread.
#include <map>
#include <string>
#include <vector>

#include "interfaces/uiroot/Frontis.h"
#include "platform/atl/IDispatchImpl.h"

namespace yrel::uiroot::testing {

struct ScriptedAnswer {
  HRESULT result = S_OK;
  std::string value;
};

class FakeYrelRoot : public IDispatchImpl<IYrelRoot> {
 public:
  FakeYrelRoot();
  virtual ~FakeYrelRoot();

  STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  YREL_DISP_OVERRIDES(IYRELROOT_MEMBERS)

 private:
  class Counter;
  class ListClient;

  // The scripted answer of a method, or S_OK with no value.
  ScriptedAnswer Answer(const std::string& method);
  void Log(const std::string& line);
  void Attach(IYrelCommandDistributor* distributor);
  void LogCommandList();

  LONG m_refs = 1;
  std::map<std::string, std::vector<ScriptedAnswer>> m_script;
  std::map<std::string, size_t> m_taken;
  std::string m_logPath;
  IYrelCommandDistributor* m_distributor = nullptr;
  Counter* m_counter = nullptr;
  ListClient* m_listClient = nullptr;
  LONG m_counterHandle = 0;
  LONG m_listHandle = 0;
  bool m_offline = false;
};

}  // namespace yrel::uiroot::testing
