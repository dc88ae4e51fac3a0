#pragma once
// The module's application object, whose profile every window of the
// method-development interface uses; null while the module is not started.
class CWinApp;

CWinApp* FluxpanelApp();
void SetFluxpanelApp(CWinApp* app);
