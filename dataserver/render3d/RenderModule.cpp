/*
 * Brings the rendering library up in a fixed order: instance handle, message tables, Direct3D
 * modules and back ends, and last the class factories, so the factories are offered only once the
 * renderers behind them are registered.
 */
#include "dataserver/render3d/RenderModule.h"

#include "dataserver/foundation/StringTable.h"
#include "dataserver/render3d/com/LibraryClassMap.h"
#include "dataserver/render3d/core/LibraryLock.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/direct3d/Direct3dBackEnds.h"
#include "platform/d3d/Direct3dModules.h"

HRESULT InitializeRenderModule(HINSTANCE instance) {
  SetRenderLibraryInstance(instance);
  const HRESULT started = RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts);
  if (FAILED(started)) return started;
  // Renderer kinds 2 to 4 draw through the platform's Direct3D.
  yrel::platform::d3d::RegisterDirect3dModules();
  RegisterDirect3dBackEnds();
  return RegisterLibraryClassObjects();
}

void TerminateRenderModule() { RevokeLibraryClassObjects(); }
