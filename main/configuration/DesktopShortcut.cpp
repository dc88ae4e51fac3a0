#include "main/configuration/DesktopShortcut.h"

#include "platform/base/Module.h"

namespace {

constexpr int kCsidlDesktop = 0;
using GetFolderLocation = HRESULT (*)(HWND, int, void**);
using GetPathFromIdList = BOOL (*)(const void*, char*);
using FreeIdList = void (*)(void*);

}  // namespace

bool GetDesktopDirectory(CSmallString& path) {
  HMODULE shell = LoadLibraryA("SHELL32.DLL");
  if (!shell) return false;
  auto location = reinterpret_cast<GetFolderLocation>(reinterpret_cast<void*>(GetProcAddress(shell, "SHGetSpecialFolderLocation")));
  auto toPath = reinterpret_cast<GetPathFromIdList>(reinterpret_cast<void*>(GetProcAddress(shell, "SHGetPathFromIDListA")));
  auto release = reinterpret_cast<FreeIdList>(reinterpret_cast<void*>(GetProcAddress(shell, "ILFree")));
  bool stored = false;
  void* list = nullptr;
  if (location && toPath && SUCCEEDED(location(nullptr, kCsidlDesktop, &list)) && list) {
    char buffer[MAX_PATH + 1] = {};
    stored = toPath(list, buffer) && path.Assign(buffer);
    if (release) release(list);
  }
  FreeLibrary(shell);
  return stored;
}

HRESULT CreateDesktopShortcut(const char* name, const char*, const char*, const char*, int) {
  if (!name) return E_POINTER;
  CSmallString folder;
  if (!GetDesktopDirectory(folder)) return E_FAIL;
  // The platform has no shell link object yet.
  return REGDB_E_CLASSNOTREG;
}
