#pragma once
// The dialog side a control frame sees in the dialogs' tests: a site that
// selects nothing and hands out the test's command distributor.
#include "interfaces/main/YrelControls.h"

namespace yrel::testing {

class ControlSiteDouble : public IYrelControlSite {
 public:
  STDMETHOD(QueryInterface)(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetSelectedWindow)(HWND* window) override { return *window = nullptr, S_OK; }
  STDMETHOD(SelectWindow)(HWND) override { return S_OK; }
  STDMETHOD(GetSiteDistributor)(IYrelCommandDistributor** out) override {
    *out = distributor;
    distributor->AddRef();
    return S_OK;
  }
  STDMETHOD(GetFlagSlot6)(VARIANT_BOOL* flag) override { return *flag = VARIANT_FALSE, S_OK; }
  STDMETHOD(NotifySlot7)() override { return S_OK; }
  IYrelCommandDistributor* distributor = nullptr;
};

}  // namespace yrel::testing
