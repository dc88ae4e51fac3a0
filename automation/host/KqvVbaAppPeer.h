#pragma once
// CKqvVbaAppPeer: the application's dual site: the object through which the
// macro engine and automation clients see the host application (coclass
// Application, IVobrinApp). It loads, creates, lists, runs and unloads
// macro projects, records macros, shows the editor and hands out the root
// objects; every member forwards to the application. Made once per
// application, connected at start-up and disconnected at exit, after which
// it answers E_UNEXPECTED; the recording members and ProjectUnLoad go on
// with the application the site was made in.
//
// Owner: its references (no module lock); the application keeps one.
// Threads: the host's main thread.
#include "interfaces/automation/IVobrinApp.h"
#include "platform/vba/ApcDual.h"

class CKqvVbaApp;

class CKqvVbaAppPeer final : public CApcDualSite<CKqvVbaApp, IVobrinApp> {
 public:
  explicit CKqvVbaAppPeer(CKqvVbaApp* host);
  YREL_DISP_OVERRIDES(IVOBRINAPP_MEMBERS)

 protected:
  bool AnswersWithoutHost(DISPID member) const override {
    return member == 21 || member == 12 || member == 13 || member == 14;
  }

 private:
  // A project member: the out-object checked and cleared, Success 0 first.
  template <class Get>
  HRESULT Project(SHORT* success, IVobrinProject** project, Get&& get);

  // The module's application when the site was made, while it is still
  // the module's: the members that work without a host use it.
  CKqvVbaApp* Application() const;
  CKqvVbaApp* const application_;
};
