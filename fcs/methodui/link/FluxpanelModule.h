#pragma once
// The module's application object, whose profile every window of the
// method-development interface uses; null while the module is not started.
// And the scope under which its windows load their templates, strings and
// bitmaps from this module, not from the host that loaded it.
#include "platform/afx/ResourceScope.h"
#include "platform/base/Module.h"

class CWinApp;

CWinApp* FluxpanelApp();
void SetFluxpanelApp(CWinApp* app);

class CFluxpanelResources : public CAfxResourceScope {
 public:
  CFluxpanelResources() : CAfxResourceScope(YREL_THIS_MODULE()) {}
};
