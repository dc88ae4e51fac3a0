#include "platform/com/RunningObjects.h"

#include <map>
#include <mutex>

namespace {

struct ActiveObject {
  CLSID clsid;
  IUnknown* object;
  bool strong;
};

struct ActiveTable {
  std::mutex lock;
  std::map<DWORD, ActiveObject> entries;  // by cookie, in order of registration
  DWORD nextCookie = 1;
};

ActiveTable& Table() {
  static ActiveTable* table = new ActiveTable;
  return *table;
}

}  // namespace

HRESULT RegisterActiveObject(IUnknown* object, REFCLSID clsid, DWORD flags, DWORD* cookie) {
  if (!object || !cookie) return E_INVALIDARG;
  ActiveTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  bool already = false;
  for (auto& [key, entry] : table.entries) already = already || entry.clsid == clsid;
  bool strong = (flags & ACTIVEOBJECT_WEAK) == 0;
  if (strong) object->AddRef();
  *cookie = table.nextCookie++;
  table.entries[*cookie] = ActiveObject{clsid, object, strong};
  return already ? MK_S_MONIKERALREADYREGISTERED : S_OK;
}

HRESULT RevokeActiveObject(DWORD cookie, void*) {
  ActiveObject entry{};
  {
    ActiveTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.entries.find(cookie);
    if (it == table.entries.end()) return E_INVALIDARG;
    entry = it->second;
    table.entries.erase(it);
  }
  if (entry.strong) entry.object->Release();
  return S_OK;
}

HRESULT GetActiveObject(REFCLSID clsid, void*, IUnknown** object) {
  if (!object) return E_INVALIDARG;
  *object = nullptr;
  ActiveTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  for (auto& [key, entry] : table.entries)
    if (entry.clsid == clsid) return entry.object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(object));
  return MK_E_UNAVAILABLE;
}

HRESULT OleRun(IUnknown* object) {
  if (!object) return E_INVALIDARG;
  IRunnableObject* runnable = nullptr;
  if (FAILED(object->QueryInterface(IID_IRunnableObject, reinterpret_cast<void**>(&runnable)))) return S_OK;
  HRESULT hr = runnable->Run(nullptr);
  runnable->Release();
  return hr;
}
