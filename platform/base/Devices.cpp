#include "platform/base/Devices.h"

#include <cctype>
#include <map>
#include <mutex>
#include <string>

#include "platform/base/LastError.h"
#include "platform/base/WinError.h"

namespace yrel::platform {
namespace {

struct Registry {
  std::mutex lock;
  std::map<std::string, DeviceOpener> openers;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry();
  return *registry;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

BOOL Unsupported() {
  SetLastError(ERROR_INVALID_FUNCTION);
  return FALSE;
}

}  // namespace

BOOL DeviceObject::Read(void*, DWORD, DWORD*) { return Unsupported(); }
BOOL DeviceObject::Write(const void*, DWORD, DWORD*) { return Unsupported(); }
BOOL DeviceObject::Control(DWORD, void*, DWORD, void*, DWORD, DWORD*) { return Unsupported(); }
BOOL DeviceObject::GetCommState(DCB*) { return Unsupported(); }
BOOL DeviceObject::SetCommState(const DCB*) { return Unsupported(); }
BOOL DeviceObject::GetCommTimeouts(COMMTIMEOUTS*) { return Unsupported(); }
BOOL DeviceObject::SetCommTimeouts(const COMMTIMEOUTS*) { return Unsupported(); }
BOOL DeviceObject::SetupComm(DWORD, DWORD) { return Unsupported(); }
BOOL DeviceObject::PurgeComm(DWORD) { return Unsupported(); }
BOOL DeviceObject::ClearCommError(DWORD*, COMSTAT*) { return Unsupported(); }

void RegisterDevice(const char* name, DeviceOpener opener) {
  if (!name) return;
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> hold(registry.lock);
  if (opener)
    registry.openers[Upper(name)] = std::move(opener);
  else
    registry.openers.erase(Upper(name));
}

bool DeviceNameOf(const char* path, std::string* name) {
  if (!path) return false;
  std::string text = path;
  const bool devicePath = text.size() > 4 && (text[0] == '\\' || text[0] == '/') &&
                          (text[1] == '\\' || text[1] == '/') && text[2] == '.' && (text[3] == '\\' || text[3] == '/');
  if (devicePath) {
    if (name) *name = Upper(text.substr(4));
    return true;
  }
  // "COM1" to "COM255", optionally with a colon.
  std::string upper = Upper(text);
  if (!upper.empty() && upper.back() == ':') upper.pop_back();
  if (upper.size() < 4 || upper.size() > 6 || upper.compare(0, 3, "COM") != 0) return false;
  for (size_t i = 3; i < upper.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(upper[i]))) return false;
  if (upper[3] == '0') return false;
  if (name) *name = upper;
  return true;
}

HANDLE OpenDevice(const char* name, DWORD access, DWORD share) {
  DeviceOpener opener;
  {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    auto it = registry.openers.find(Upper(name ? name : ""));
    if (it != registry.openers.end()) opener = it->second;
  }
  if (!opener) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::shared_ptr<DeviceObject> device = opener(access, share);
  if (!device) return INVALID_HANDLE_VALUE;
  return InsertHandle(std::move(device));
}

}  // namespace yrel::platform

BOOL DeviceIoControl(HANDLE device, DWORD controlCode, LPVOID input, DWORD inputSize, LPVOID output,
                     DWORD outputSize, LPDWORD returned, LPVOID) {
  auto object = yrel::platform::LookupHandleAs<yrel::platform::DeviceObject>(device);
  if (returned) *returned = 0;
  if (!object) return FALSE;
  DWORD scratch = 0;
  return object->Control(controlCode, input, inputSize, output, outputSize, returned ? returned : &scratch);
}
