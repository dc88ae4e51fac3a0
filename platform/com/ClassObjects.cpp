#include "platform/com/ClassObjects.h"

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Module.h"
#include "platform/com/Apartment.h"
#include "platform/com/ServerRegistry.h"

namespace {

struct RegisteredClass {
  CLSID clsid;
  IUnknown* classObject;
  DWORD context;
};

struct ServerLibrary {
  HMODULE module = nullptr;
  LPFNGETCLASSOBJECT getClassObject = nullptr;
  LPFNCANUNLOADNOW canUnloadNow = nullptr;
  int busy = 0;  // calls into the library in progress
  std::thread::id loader;  // the thread whose apartment loaded it
};

struct ClassTables {
  std::mutex lock;
  std::map<DWORD, RegisteredClass> registered;
  DWORD nextCookie = 1;
  std::map<std::string, ServerLibrary> libraries;  // by path
};

ClassTables& Tables() {
  static ClassTables* tables = new ClassTables;  // outlives static destructors of loaded servers
  return *tables;
}

bool AnyInProcessContext(DWORD context) {
  return (context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER)) != 0;
}

// The server library at path, loaded on first use and marked busy until
// DoneWithServer, so CoFreeUnusedLibraries never unloads it under a call.
// The library is loaded outside the lock: its start may create objects too.
HRESULT UseServer(const std::string& path, ServerLibrary* out) {
  ClassTables& tables = Tables();
  {
    std::lock_guard<std::mutex> guard(tables.lock);
    auto it = tables.libraries.find(path);
    if (it != tables.libraries.end()) {
      ++it->second.busy;
      *out = it->second;
      return S_OK;
    }
  }
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) return CO_E_DLLNOTFOUND;
  ServerLibrary library;
  library.module = module;
  library.loader = std::this_thread::get_id();
  library.getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(
      reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
  library.canUnloadNow =
      reinterpret_cast<LPFNCANUNLOADNOW>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
  if (!library.getClassObject) {
    FreeLibrary(module);
    return CO_E_ERRORINDLL;
  }
  std::lock_guard<std::mutex> guard(tables.lock);
  auto [it, inserted] = tables.libraries.emplace(path, library);
  if (!inserted) FreeLibrary(module);  // another thread loaded it meanwhile; keep one reference
  ++it->second.busy;
  *out = it->second;
  return S_OK;
}

void DoneWithServer(const std::string& path) {
  ClassTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  auto it = tables.libraries.find(path);
  if (it != tables.libraries.end()) --it->second.busy;
}

}  // namespace

namespace {

// The class object; *busyPath names a library left marked busy (the caller
// ends it with DoneWithServer once it no longer calls into the library).
HRESULT FindClassObject(REFCLSID clsid, DWORD context, REFIID riid, LPVOID* object, std::string* busyPath) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!yrel::com::IsComInitialized()) return CO_E_NOTINITIALIZED;
  if (!AnyInProcessContext(context)) return REGDB_E_CLASSNOTREG;
  IUnknown* registered = nullptr;
  {
    ClassTables& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    for (auto& [cookie, entry] : tables.registered) {
      if (entry.clsid == clsid && (entry.context & context)) {
        registered = entry.classObject;
        registered->AddRef();
        break;
      }
    }
  }
  if (registered) {
    HRESULT hr = registered->QueryInterface(riid, object);
    registered->Release();
    return hr;
  }
  std::string path;
  HRESULT hr = yrel::com::InprocServerPath(clsid, &path);
  if (FAILED(hr)) return hr;
  ServerLibrary library;
  hr = UseServer(path, &library);
  if (FAILED(hr)) return hr;
  *busyPath = path;
  return library.getClassObject(clsid, riid, object);
}

}  // namespace

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, COSERVERINFO*, REFIID riid, LPVOID* object) {
  std::string busy;
  HRESULT hr = FindClassObject(clsid, context, riid, object, &busy);
  if (!busy.empty()) DoneWithServer(busy);
  return hr;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID riid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  std::string busy;
  IClassFactory* factory = nullptr;
  HRESULT hr = FindClassObject(clsid, context, IID_IClassFactory, reinterpret_cast<void**>(&factory), &busy);
  if (SUCCEEDED(hr)) {
    hr = factory->CreateInstance(outer, riid, object);
    factory->Release();
  }
  if (!busy.empty()) DoneWithServer(busy);
  return hr;
}

HRESULT CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN classObject, DWORD context, DWORD, LPDWORD cookie) {
  if (!classObject || !cookie) return E_INVALIDARG;
  ClassTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  classObject->AddRef();
  *cookie = tables.nextCookie++;
  tables.registered[*cookie] = RegisteredClass{clsid, classObject, context ? context : DWORD(CLSCTX_ALL)};
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  IUnknown* classObject = nullptr;
  {
    ClassTables& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    auto it = tables.registered.find(cookie);
    if (it == tables.registered.end()) return E_INVALIDARG;
    classObject = it->second.classObject;
    tables.registered.erase(it);
  }
  classObject->Release();
  return S_OK;
}

namespace {

// One pass over the libraries (those the calling thread loaded, when asked);
// answers how many were unloaded.
size_t FreeUnusedOnce(bool loadedByThisThread) {
  std::vector<HMODULE> unload;
  {
    ClassTables& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    const std::thread::id self = std::this_thread::get_id();
    for (auto it = tables.libraries.begin(); it != tables.libraries.end();) {
      const ServerLibrary& library = it->second;
      if ((!loadedByThisThread || library.loader == self) && library.busy == 0 && library.canUnloadNow &&
          library.canUnloadNow() == S_OK) {
        unload.push_back(library.module);
        it = tables.libraries.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (HMODULE module : unload) FreeLibrary(module);
  return unload.size();
}

}  // namespace

void CoFreeUnusedLibraries() { FreeUnusedOnce(false); }

void CoFreeUnusedLibrariesEx(DWORD, DWORD) { CoFreeUnusedLibraries(); }

namespace yrel::com {
void FreeUnusedLibrariesOfThisThread() {
  // A library's end releases what it held of other servers, which may then go too.
  while (FreeUnusedOnce(true) > 0) {
  }
}

bool IsServerLibraryLoaded(const char* path) {
  ClassTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  return tables.libraries.count(path) != 0;
}
}  // namespace yrel::com
