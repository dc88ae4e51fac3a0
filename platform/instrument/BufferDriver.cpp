/*
 * Simulates a driver that hands out zeroed memory blocks, each known to the caller by a 32-bit id.
 * Opening the device yields an object that owns its blocks, and its control call allocates or
 * frees them under the object's lock. One process-wide count limits the grants over all handles.
 * Where both locks are needed, the object's lock is taken first and the settings' lock second, and
 * new code must keep that order.
 */
#include "platform/instrument/BufferDriver.h"

#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/WinError.h"
#include "platform/instrument/BufferDriverControl.h"

namespace yrel::instrument {
namespace {

struct DriverSettings {
  std::mutex lock;
  bool installed = true;
  int grantLimit = 2;
  int granted = 0;  // over all handles
};

DriverSettings& Settings() {
  // Never destroyed, so a device object released late in process exit still finds the lock and the
  // count.
  static DriverSettings* settings = new DriverSettings();
  return *settings;
}

// One open driver handle and the buffers granted through it; the buffers go
// back when the handle closes, as the driver frees a process's buffers.
class BufferDevice : public yrel::platform::DeviceObject {
 public:
  BOOL Control(DWORD controlCode, void* input, DWORD inputSize, void* output, DWORD outputSize,
               DWORD* returned) override;
  std::mutex lock;
  std::map<DWORD, std::unique_ptr<BYTE[]>> buffers;
  // Ids count from 1 in each handle, so two handles can both have an id 1; an id means something
  // only together with its handle.
  DWORD nextId = 1;
  ~BufferDevice() override {
    DriverSettings& settings = Settings();
    std::lock_guard<std::mutex> guard(settings.lock);
    // Freed buffers have already left the map, so only those still held are given back here.
    settings.granted -= static_cast<int>(buffers.size());
  }
};

bool EqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

BOOL BufferDevice::Control(DWORD controlCode, void* input, DWORD inputSize, void* output, DWORD outputSize,
                           DWORD* returned) {
  BufferDevice* object = this;
  if (returned) *returned = 0;
  if (!input || inputSize < 4) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD word;
  std::memcpy(&word, input, 4);
  DriverSettings& settings = Settings();
  std::lock_guard<std::mutex> guard(object->lock);
  if (controlCode == IOCTL_KQVBUFFER_ALLOCATE) {
    if (!output || outputSize < 4 || word == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    {
      std::lock_guard<std::mutex> settingsGuard(settings.lock);
      // Test and increment share one lock, so two handles cannot both take the last grant.
      if (settings.granted >= settings.grantLimit) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
      }
      ++settings.granted;
    }
    const DWORD id = object->nextId++;
    object->buffers[id] = std::make_unique<BYTE[]>(word);
    std::memcpy(output, &id, 4);
    if (returned) *returned = 4;
    return TRUE;
  }
  if (controlCode == IOCTL_KQVBUFFER_FREE) {
    // Erasing releases the memory and ends the validity of its address. An unknown or already
    // freed id erases nothing and leaves the count alone.
    if (object->buffers.erase(word) == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    std::lock_guard<std::mutex> settingsGuard(settings.lock);
    --settings.granted;
    return TRUE;
  }
  SetLastError(ERROR_INVALID_FUNCTION);
  return FALSE;
}

}  // namespace

void SetBufferDriverInstalled(bool installed, int grantLimit) {
  DriverSettings& settings = Settings();
  std::lock_guard<std::mutex> guard(settings.lock);
  settings.installed = installed;
  // A lower limit takes nothing back: with 2 granted and a limit of 1, allocation fails until both
  // are freed. Handles already open keep working when the driver is set to not installed.
  settings.grantLimit = grantLimit;
}

int BufferDriverGrantedCount() {
  DriverSettings& settings = Settings();
  std::lock_guard<std::mutex> guard(settings.lock);
  return settings.granted;
}

BYTE* BufferDriverAddress(HANDLE device, DWORD bufferId) {
  auto object = yrel::platform::LookupHandleAs<BufferDevice>(device);
  if (!object) return nullptr;
  std::lock_guard<std::mutex> guard(object->lock);
  auto it = object->buffers.find(bufferId);
  return it == object->buffers.end() ? nullptr : it->second.get();
}

}  // namespace yrel::instrument

using namespace yrel::instrument;

HANDLE OpenDeviceDriver(LPCSTR devicePath) {
  DriverSettings& settings = Settings();
  {
    std::lock_guard<std::mutex> guard(settings.lock);
    if (!devicePath || !settings.installed || !EqualNoCase(devicePath, "\\\\.\\KQVBUFFER")) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
  }
  return yrel::platform::InsertHandle(std::make_shared<BufferDevice>());
}

