#pragma once
// CKqvVbaAppPeer: the application's dual site: the object through which the
// macro engine and automation clients see the host application (coclass
// Application, IVobrinApp). Made once per application, connected to it at
// start-up and disconnected at exit, after which it answers E_UNEXPECTED.
// Its VBE answers the engine's (none: E_FAIL); Kqv7 hands out the root
// object, whose members are the macros' global names.
//
// Owner: its references (no module lock); the application keeps one.
// Threads: the host's main thread.
#include "interfaces/automation/IVobrinApp.h"
#include "platform/vba/ApcDual.h"

class CKqvVbaApp;

class CKqvVbaAppPeer final : public CApcDualSite<CKqvVbaApp, IVobrinApp> {
 public:
  using CApcDualSite::CApcDualSite;
  STDMETHOD(get_VBE)(IDispatch** value) override;
  STDMETHOD(get_Kqv7)(IKqv** value) override;
};
