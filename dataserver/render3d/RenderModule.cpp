#include "dataserver/render3d/RenderModule.h"

#include "dataserver/foundation/StringTable.h"
#include "dataserver/render3d/com/LibraryClassMap.h"
#include "dataserver/render3d/core/LibraryLock.h"
#include "dataserver/render3d/core/LibraryMessages.h"

HRESULT InitializeRenderModule(HINSTANCE instance) {
  SetRenderLibraryInstance(instance);
  const HRESULT started = RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts);
  if (FAILED(started)) return started;
  return RegisterLibraryClassObjects();
}

void TerminateRenderModule() { RevokeLibraryClassObjects(); }
