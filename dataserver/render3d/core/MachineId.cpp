#include "dataserver/render3d/core/MachineId.h"

#include <mutex>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/base/Module.h"
#include "platform/base/Uuid.h"
#include "platform/com/HResult.h"

namespace {

using UuidFunction = RPC_STATUS (*)(UUID*);

std::mutex g_lock;
CSafeString* g_known = nullptr;  // lives to the end of the process once computed

}  // namespace

HRESULT ComputeMachineId(CSafeString& id) {
  HMODULE rpc = LoadLibraryA("Rpcrt4.dll");
  if (!rpc) {
    CSafeString name;
    if (!name.GetEnvironmentVariable("COMPUTERNAME") || !id.Assign(name)) return RecordOutOfMemory();
    return S_OK;
  }
  FARPROC entry = GetProcAddress(rpc, "UuidCreateSequential");
  if (!entry) entry = GetProcAddress(rpc, "UuidCreate");
  if (!entry) {
    FreeLibrary(rpc);
    return RecordOsError(E_UNEXPECTED);
  }
  alignas(8) BYTE uuid[16] = {};
  const RPC_STATUS status = reinterpret_cast<UuidFunction>(reinterpret_cast<void*>(entry))(reinterpret_cast<UUID*>(uuid));
  FreeLibrary(rpc);
  if (status != RPC_S_OK && status != RPC_S_UUID_LOCAL_ONLY) return RecordOsError(E_UNEXPECTED);
  CSafeString text;
  if (!text.Format("%lx%lx%lx%lx%lx%lx", static_cast<unsigned long>(uuid[10]), static_cast<unsigned long>(uuid[11]),
                   static_cast<unsigned long>(uuid[12]), static_cast<unsigned long>(uuid[13]),
                   static_cast<unsigned long>(uuid[14]), static_cast<unsigned long>(uuid[15])) ||
      !id.Assign(text))
    return RecordOutOfMemory();
  return S_OK;
}

HRESULT GetMachineId(CSafeString& id) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (!g_known) {
    CSafeString computed;
    const HRESULT result = ComputeMachineId(computed);
    if (FAILED(result)) return result;
    g_known = new (std::nothrow) CSafeString(computed);
    if (!g_known) return RecordOutOfMemory();
  }
  return id.Assign(*g_known) ? S_OK : RecordOutOfMemory();
}
