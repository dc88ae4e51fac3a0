#pragma once
// The application object's services for a test without the application:
// every member answers its neutral value (no window, no box shown, no event
// posted, nothing scanning). A test derives from it and overrides what it
// plays. Owner: the test; make it the library's with the module state.
#include "automation/core/KqvServices.h"
#include "platform/win/MessageBox.h"

namespace kqv::testing {

class NeutralServices : public CKqvServices {
 public:
  virtual ~NeutralServices() = default;
  HWND GetParentWindowHandle() const override { return nullptr; }
  HWND GetMessageOwner() const override { return nullptr; }
  int ShowHostMessageBox(const char*, UINT) override { return IDOK; }
  void ShowInformationWindow(const char*) override {}
  LONG GetInformationWindowSetting() const override { return 0; }
  CEventRoute& GetEventRoute() override { return *static_cast<CEventRoute*>(nullptr); }
  BOOL PostEvent(LONG, const VARIANT&) override { return FALSE; }
  BOOL PostPropertyEvent(LONG, const char*, LONG, const VARIANT&) override { return FALSE; }
  IDispatch* CreateEventHandler() override { return nullptr; }
  void SetEventDeliveryEnabled(BOOL) override {}
  BOOL IsEventDeliveryEnabled() const override { return FALSE; }
  CRecorderOutput* GetRecorderOutput() override { return nullptr; }
  void ShowBootProgress(SHORT) override {}
  void HideBootProgress() override {}
  BOOL IsLaserScanningSystem() const override { return FALSE; }
  BOOL IsDataServerScanning() override { return FALSE; }
  LONG GetCurrentTrackCount() override { return 0; }
};

}  // namespace kqv::testing
