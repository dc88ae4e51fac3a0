#include "main/configuration/DesktopShortcut.h"

#include "platform/base/Module.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/Utf16.h"
#include "platform/win/Shell.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"

namespace {

using GetFolderLocation = HRESULT (*)(HWND, int, LPITEMIDLIST*);
using GetPathFromIdList = BOOL (*)(LPCITEMIDLIST, LPSTR);
using FreeIdList = void (*)(LPITEMIDLIST);

template <class Function>
Function Entry(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

struct Released {
  ~Released() {
    if (link) link->Release();
    if (file) file->Release();
  }
  IShellLinkA* link = nullptr;
  IPersistFile* file = nullptr;
};

}  // namespace

bool GetDesktopDirectory(CSmallString& path) {
  HMODULE shell = LoadLibraryA("SHELL32.DLL");
  if (!shell) return false;
  auto location = Entry<GetFolderLocation>(shell, "SHGetSpecialFolderLocation");
  auto toPath = Entry<GetPathFromIdList>(shell, "SHGetPathFromIDListA");
  auto release = Entry<FreeIdList>(shell, "ILFree");
  bool stored = false;
  LPITEMIDLIST list = nullptr;
  if (location && toPath && SUCCEEDED(location(nullptr, CSIDL_DESKTOP, &list)) && list) {
    char buffer[MAX_PATH + 1] = {};
    stored = toPath(list, buffer) && path.Assign(buffer);
    if (release) release(list);
  }
  FreeLibrary(shell);
  return stored;
}

HRESULT CreateDesktopShortcut(const char* name, const char* target, const char* arguments, const char* iconFile,
                              int iconIndex) {
  if (!name) return E_POINTER;
  Released objects;
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IShellLinkA),
                                reinterpret_cast<void**>(&objects.link));
  if (FAILED(hr)) return hr;
  if (FAILED(hr = objects.link->QueryInterface(__uuidof(IPersistFile), reinterpret_cast<void**>(&objects.file))))
    return hr;
  char program[261] = {};
  if (!target) {
    GetModuleFileNameA(nullptr, program, sizeof program - 1);
    target = program;
  }
  if (FAILED(hr = objects.link->SetPath(target))) return hr;
  if (arguments && FAILED(hr = objects.link->SetArguments(arguments))) return hr;
  CSmallString linkFile;
  if (!GetDesktopDirectory(linkFile)) return E_FAIL;
  if (!linkFile.AppendFormat("\\%s.lnk", name)) return E_OUTOFMEMORY;
  if (!iconFile) {  // the program's own first icon
    if (!program[0]) GetModuleFileNameA(nullptr, program, sizeof program - 1);
    iconFile = program;
    iconIndex = 0;
  }
  if (FAILED(hr = objects.link->SetIconLocation(iconFile, iconIndex))) return hr;
  const std::u16string wide = yrel::com::Utf8ToUtf16(linkFile.GetText());
  if (FAILED(hr = objects.file->Save(wide.c_str(), TRUE))) return hr;
  SendMessage(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0);
  return S_OK;
}
