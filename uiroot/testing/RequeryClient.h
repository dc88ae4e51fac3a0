#pragma once
// A bound control as the distributor's clients behave: it registers for
// command names and, on each change notice, asks every state and value of
// that command again through the distributor and keeps the answers.
//
// Owner: the test (a plain object whose reference counting answers 1); it
// unregisters from the distributor it bound to when it goes. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "interfaces/uiroot/Frontis.h"

namespace frontis::testing {

class CRequeryClient final : public IYrelCommandClient {
 public:
  // What the client last read of one command (HRESULTs and values).
  struct View {
    HRESULT visibleResult = E_PENDING, enabledResult = E_PENDING, checkedResult = E_PENDING;
    HRESULT longResult = E_PENDING, doubleResult = E_PENDING, stringResult = E_PENDING, listResult = E_PENDING;
    bool visible = false, enabled = false, checked = false;
    LONG longValue = 0;
    double doubleValue = 0;
    std::string text;
    std::vector<std::string> list;
    int notices = 0;  // change and list notices received
  };

  explicit CRequeryClient(IYrelCommandDistributor* distributor);
  ~CRequeryClient();
  CRequeryClient(const CRequeryClient&) = delete;
  CRequeryClient& operator=(const CRequeryClient&) = delete;

  // Registers for the name and reads the command once; the distributor's answer.
  HRESULT Bind(const std::string& name);
  // The last view of a bound name (a default view for an unknown one).
  const View& Of(const std::string& name) const;
  // Reads every bound command again, as after a notice.
  void ReadAll();

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(SetCommandDistributor)(IYrelCommandDistributor* pServer) override;
  STDMETHOD(OnCommandChanged)(LONG lHandle) override;
  STDMETHOD(OnCommandListChanged)(LONG lHandle) override;

 private:
  void Read(LONG handle);

  IYrelCommandDistributor* distributor_;  // one reference
  std::map<std::string, LONG> handles_;
  std::map<LONG, View> views_;
};

}  // namespace frontis::testing
