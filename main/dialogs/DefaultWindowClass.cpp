/*
 * Registers a window class for the program's own module on the first request for a name; a later
 * request finds it and succeeds, and the first window procedure stays in place.
 */
#include "main/dialogs/DefaultWindowClass.h"

#include "platform/base/Module.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

bool RegisterDefaultWindowClass(const char* name, WNDPROC proc) {
  HINSTANCE module = GetModuleHandle(nullptr);
  WNDCLASSEXA existing = {};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExA(module, name, &existing)) return true;
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  windowClass.lpfnWndProc = proc;
  windowClass.hInstance = module;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A system colour index passes for a brush here; the added one keeps index 0 apart from no
  // brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = name;
  return RegisterClassExA(&windowClass) != 0;
}
