#pragma once
// The shell's share of the program: the desktop folder and shell links
// (desktop shortcuts). Loaded by name ("SHELL32.DLL" is this library) or
// called directly. The desktop folder is $XDG_DESKTOP_DIR, else "Desktop" in
// the home folder; it must exist. A shell link is written as a desktop entry
// (the program, its arguments and its icon) under the name it is saved as.
// Threads: any; a link object is used by one thread.
#include "platform/com/Persist.h"
#include "platform/com/Unknown.h"
#include "platform/win/WinUser.h"

#define CSIDL_DESKTOP 0x0000

// An item list names one folder of the file system here.
struct ITEMIDLIST;
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;

extern "C" {
// Only CSIDL_DESKTOP is known; E_FAIL when the folder does not exist.
HRESULT SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* list);
// At most MAX_PATH characters and the terminator.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path);
void ILFree(LPITEMIDLIST list);
}

struct IShellLinkA : IUnknown {
  STDMETHOD(GetPath)(LPSTR file, int size, void* findData, DWORD flags) PURE;
  STDMETHOD(GetIDList)(LPITEMIDLIST* list) PURE;
  STDMETHOD(SetIDList)(LPCITEMIDLIST list) PURE;
  STDMETHOD(GetDescription)(LPSTR name, int size) PURE;
  STDMETHOD(SetDescription)(LPCSTR name) PURE;
  STDMETHOD(GetWorkingDirectory)(LPSTR folder, int size) PURE;
  STDMETHOD(SetWorkingDirectory)(LPCSTR folder) PURE;
  STDMETHOD(GetArguments)(LPSTR arguments, int size) PURE;
  STDMETHOD(SetArguments)(LPCSTR arguments) PURE;
  STDMETHOD(GetHotkey)(WORD* hotkey) PURE;
  STDMETHOD(SetHotkey)(WORD hotkey) PURE;
  STDMETHOD(GetShowCmd)(int* show) PURE;
  STDMETHOD(SetShowCmd)(int show) PURE;
  STDMETHOD(GetIconLocation)(LPSTR file, int size, int* index) PURE;
  STDMETHOD(SetIconLocation)(LPCSTR file, int index) PURE;
  STDMETHOD(SetRelativePath)(LPCSTR path, DWORD reserved) PURE;
  STDMETHOD(Resolve)(HWND window, DWORD flags) PURE;
  STDMETHOD(SetPath)(LPCSTR file) PURE;

 protected:
  ~IShellLinkA() = default;
};
YREL_DECLARE_IID(IShellLinkA, 0x000214EE, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IPersistFile : IPersist {
  STDMETHOD(IsDirty)() PURE;
  STDMETHOD(Load)(LPCOLESTR file, DWORD mode) PURE;
  STDMETHOD(Save)(LPCOLESTR file, BOOL remember) PURE;
  STDMETHOD(SaveCompleted)(LPCOLESTR file) PURE;
  STDMETHOD(GetCurFile)(LPOLESTR* file) PURE;

 protected:
  ~IPersistFile() = default;
};
YREL_DECLARE_IID(IPersistFile, 0x0000010B, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

inline constexpr CLSID CLSID_ShellLink = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace yrel::platform::win {
// A new shell link (CoCreateInstance of CLSID_ShellLink answers with one too).
HRESULT CreateShellLink(REFIID iid, void** object);
}  // namespace yrel::platform::win
