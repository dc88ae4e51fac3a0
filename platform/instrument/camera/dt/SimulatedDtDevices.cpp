// The device library of the simulated monochrome frame grabber: one board,
// "DT3152-1". It asks the frame library, loaded beside it, whether opening
// is to fail.
#include <dlfcn.h>

#include <cstring>
#include <string>

#include "platform/instrument/camera/dt/DtApi.h"

#define DT_ENTRY extern "C" __attribute__((visibility("default")))

namespace {

int DeviceFault() {
  // The frame library of the same folder.
  Dl_info info{};
  if (!dladdr(reinterpret_cast<const void*>(&DeviceFault), &info) || !info.dli_fname) return 0;
  std::string path = info.dli_fname;
  path = path.substr(0, path.find_last_of('/') + 1) + "OLFG32.DLL";
  void* frames = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!frames) return 0;
  auto fault = reinterpret_cast<int (*)()>(dlsym(frames, "SimulatedDtDeviceFault"));
  const int answer = fault ? fault() : 0;
  dlclose(frames);
  return answer;
}

}  // namespace

DT_ENTRY uint32_t OlImgGetDeviceInfo(DtDeviceInfo* record, uint32_t size) {
  if (!record || size < sizeof(DtDeviceInfo) || record->size != sizeof(DtDeviceInfo)) return 1;
  std::memset(record->alias, 0, sizeof record->alias);
  std::strcpy(record->alias, "DT3152-1");
  return 0;
}

DT_ENTRY uint32_t OlImgOpenDevice(const char* alias, DtDevice* device) {
  if (!alias || !device || std::strcmp(alias, "DT3152-1") != 0 || DeviceFault() == 1) return 1;
  *device = 1;
  return 0;
}

DT_ENTRY uint32_t OlImgCloseDevice(DtDevice device) { return device == 1 ? 0 : 1; }
