#include "dataserver/render3d/RenderModule.h"

HRESULT InitializeRenderModule(HINSTANCE) { return S_OK; }

void TerminateRenderModule() {}
