/*
 * Finds the desktop folder and writes program shortcuts as desktop entries. A caller gets the
 * folder as an item list, reads its path and frees the list with ILFree. A link comes from
 * CreateShellLink, directly or through the class factory registered when the library loads; its
 * setters fill strings in memory, and only Save writes them to disk. Functions report failure by
 * result codes, and links live by reference count.
 */
#include "platform/win/Shell.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/base/AtomicFile.h"
#include "platform/base/Module.h"
#include "platform/base/PathLayer.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/Utf16.h"

// Made with new by SHGetSpecialFolderLocation and owned by the caller until ILFree.
struct ITEMIDLIST {
  std::string path;  // POSIX
};

namespace {

// stat follows symbolic links, so a link to a folder counts as one.
bool IsFolder(const std::string& path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A variable that is set but empty counts as missing. With neither variable the result is empty,
// which IsFolder refuses.
std::string DesktopFolder() {
  if (const char* xdg = std::getenv("XDG_DESKTOP_DIR"); xdg && *xdg) return xdg;
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) + "/Desktop" : std::string();
}

// Cuts text that does not fit and still succeeds: "abcdef" with size 4 gives "abc" and the
// terminator. The size check comes first because size - 1 is used as a length.
HRESULT CopyOut(const std::string& text, LPSTR out, int size) {
  if (!out || size <= 0) return E_INVALIDARG;
  const size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return S_OK;
}

// Keeps a copy, so the caller's text may go away afterwards. A null text leaves the field as it
// was, and a failed allocation becomes a result code instead of an exception leaving a COM method.
HRESULT Store(std::string& field, LPCSTR text) {
  if (!text) return E_INVALIDARG;
  try {
    field = text;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

// A shell link: the program it starts, its arguments and its icon, written
// as a desktop entry.
class CShellLink : public IShellLinkA, public IPersistFile {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    // Both bases derive from IUnknown, so the object has two such pointers. IUnknown is always
    // answered with the IShellLinkA one, since COM compares that pointer to tell whether two
    // interfaces belong to one object.
    if (iid == IID_IUnknown || iid == __uuidof(IShellLinkA)) *object = static_cast<IShellLinkA*>(this);
    else if (iid == __uuidof(IPersistFile) || iid == __uuidof(IPersist)) *object = static_cast<IPersistFile*>(this);
    else return *object = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(__atomic_add_fetch(&m_refs, 1, __ATOMIC_SEQ_CST)); }
  STDMETHOD_(ULONG, Release)() override {
    // The decision uses the value this call produced: once the count is lowered, another holder
    // may delete the object, so m_refs must not be read again.
    const LONG refs = __atomic_sub_fetch(&m_refs, 1, __ATOMIC_SEQ_CST);
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
  }

  STDMETHOD(GetPath)(LPSTR file, int size, void*, DWORD) override { return CopyOut(m_path, file, size); }
  STDMETHOD(GetIDList)(LPITEMIDLIST* list) override { return list ? (*list = nullptr, E_NOTIMPL) : E_POINTER; }
  STDMETHOD(SetIDList)(LPCITEMIDLIST list) override { return list ? Store(m_path, list->path.c_str()) : E_INVALIDARG; }
  STDMETHOD(GetDescription)(LPSTR name, int size) override { return CopyOut(m_description, name, size); }
  STDMETHOD(SetDescription)(LPCSTR name) override { return Store(m_description, name); }
  STDMETHOD(GetWorkingDirectory)(LPSTR folder, int size) override { return CopyOut(m_folder, folder, size); }
  STDMETHOD(SetWorkingDirectory)(LPCSTR folder) override { return Store(m_folder, folder); }
  STDMETHOD(GetArguments)(LPSTR arguments, int size) override { return CopyOut(m_arguments, arguments, size); }
  STDMETHOD(SetArguments)(LPCSTR arguments) override { return Store(m_arguments, arguments); }
  // Hotkey and show command are not stored: the setters accept any value and the getters give
  // fixed ones.
  STDMETHOD(GetHotkey)(WORD* hotkey) override { return hotkey ? (*hotkey = 0, S_OK) : E_POINTER; }
  STDMETHOD(SetHotkey)(WORD) override { return S_OK; }
  STDMETHOD(GetShowCmd)(int* show) override { return show ? (*show = SW_SHOWNORMAL, S_OK) : E_POINTER; }
  STDMETHOD(SetShowCmd)(int) override { return S_OK; }
  STDMETHOD(GetIconLocation)(LPSTR file, int size, int* index) override {
    if (index) *index = m_iconIndex;
    return CopyOut(m_icon, file, size);
  }
  STDMETHOD(SetIconLocation)(LPCSTR file, int index) override {
    m_iconIndex = index;
    return Store(m_icon, file);
  }
  STDMETHOD(SetRelativePath)(LPCSTR, DWORD) override { return S_OK; }
  STDMETHOD(Resolve)(HWND, DWORD) override { return S_OK; }
  STDMETHOD(SetPath)(LPCSTR file) override { return Store(m_path, file); }

  STDMETHOD(GetClassID)(CLSID* clsid) override { return clsid ? (*clsid = CLSID_ShellLink, S_OK) : E_POINTER; }
  STDMETHOD(IsDirty)() override { return S_OK; }
  STDMETHOD(Load)(LPCOLESTR, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(Save)(LPCOLESTR file, BOOL) override {
    if (!file) return E_INVALIDARG;
    std::string posix;
    if (!yrel::platform::ToPosixPath(yrel::com::Utf16ToUtf8(file).c_str(), posix)) return STG_E_PATHNOTFOUND;
    // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole text is taken.
    // "/home/me/Desktop/Game.lnk" gives "Game.lnk", then "Game"; a name without a dot stays whole.
    std::string name = posix.substr(posix.find_last_of('/') + 1);
    name = name.substr(0, name.rfind('.'));
    // The program is quoted by Quoted, while the arguments follow as the caller wrote them. The
    // icon index gets a line only when it is not 0.
    const std::string entry = "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + Quoted(m_path) +
                              (m_arguments.empty() ? "" : " " + m_arguments) + "\nIcon=" + m_icon + "\n" +
                              (m_iconIndex ? "X-Icon-Index=" + std::to_string(m_iconIndex) + "\n" : "");
    return yrel::platform::WriteFileAtomically(posix, entry) ? S_OK : STG_E_ACCESSDENIED;
  }
  STDMETHOD(SaveCompleted)(LPCOLESTR) override { return S_OK; }
  STDMETHOD(GetCurFile)(LPOLESTR* file) override { return file ? (*file = nullptr, E_NOTIMPL) : E_POINTER; }

 private:
  // Quotes keep a path with spaces as one word of the Exec line; other paths stay bare.
  static std::string Quoted(const std::string& path) {
    return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
  }
  // Private, so a link cannot live on the stack or be deleted from outside; Release ends it.
  virtual ~CShellLink() = default;
  // Starts with the creator's own reference, which CreateShellLink gives up.
  LONG m_refs = 1;
  std::string m_path, m_arguments, m_icon, m_description, m_folder;
  int m_iconIndex = 0;
};

// One static object serves all requests, so its counts are constants and QueryInterface need not
// call AddRef.
class CShellLinkFactory : public IClassFactory {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid != IID_IUnknown && iid != __uuidof(IClassFactory)) return *object = nullptr, E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 2; }  // static
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** object) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    return yrel::platform::win::CreateShellLink(iid, object);
  }
  STDMETHOD(LockServer)(BOOL) override { return S_OK; }
};

// "SHELL32.DLL" is this library, and its link class is in-process.
const bool g_registered = [] {
  char path[4096] = {};
  GetModuleFileNameA(YREL_THIS_MODULE(), path, sizeof path);
  for (const char* name : {"SHELL32.DLL", "SHELL32"}) yrel::platform::RegisterLibraryAlias(name, path);
  // Static because the class registration keeps using the factory after this initializer has
  // returned.
  static CShellLinkFactory factory;
  DWORD cookie = 0;
  CoRegisterClassObject(CLSID_ShellLink, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  return true;
}();

}  // namespace

HRESULT yrel::platform::win::CreateShellLink(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  CShellLink* link = new (std::nothrow) CShellLink;
  if (!link) return E_OUTOFMEMORY;
  // On success the count goes from 1 to 2 and Release brings it back to 1, the caller's. For an
  // unknown interface it stays 1, and Release deletes the link.
  const HRESULT hr = link->QueryInterface(iid, object);
  link->Release();
  return hr;
}

extern "C" HRESULT SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* list) {
  if (!list) return E_INVALIDARG;
  *list = nullptr;
  // The list is already null here, so no failure leaves the caller with a stale pointer.
  if (folder != CSIDL_DESKTOP) return E_INVALIDARG;
  const std::string desktop = DesktopFolder();
  if (!IsFolder(desktop)) return E_FAIL;
  *list = new (std::nothrow) ITEMIDLIST{desktop};
  return *list ? S_OK : E_OUTOFMEMORY;
}

extern "C" BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path) {
  // A path that is too long is refused, not cut, and the buffer stays untouched.
  if (!list || !path || list->path.size() > MAX_PATH) return FALSE;
  std::memcpy(path, list->path.c_str(), list->path.size() + 1);
  return TRUE;
}

// A null list is allowed, as delete ignores it.
extern "C" void ILFree(LPITEMIDLIST list) { delete list; }
