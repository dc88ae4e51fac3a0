#include "dataserver/render3d/core/LibraryWindowClass.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/win/ModuleWindowClass.h"
#include "platform/win/gdi/WinGdi.h"

HRESULT EnsureLibraryWindowClass(HINSTANCE instance, const char* name, WNDPROC procedure, UINT style) {
  WNDCLASSA wc{};
  wc.style = style;
  wc.lpfnWndProc = procedure;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  wc.lpszClassName = name;
  return RegisterModuleWindowClass(wc) ? S_OK : RecordOsError(kErrOsError);
}
