// A stand-in "DDRAW.DLL" for the loader tests. Built three times: exporting
// neither entry point, only DirectDrawCreateEx (STUB_CREATE), or both
// (STUB_CREATE and STUB_ENUMERATE). The enumeration reports two devices
// whose GUIDs' first fields are 1 and 2; creating device 2 fails. Its result
// follows the flags: 7 succeeds, 0 answers E_NOTIMPL, anything else E_FAIL.
// It links nothing of the tree.
#include <cstdint>

namespace {
struct StubGuid {
  uint32_t data1;
  uint16_t data2, data3;
  uint8_t data4[8];
};
using Callback = int (*)(StubGuid*, char*, char*, void*, void*);
int g_directDraw = 0;
constexpr int32_t kOk = 0;
constexpr int32_t kNotImpl = static_cast<int32_t>(0x80004001);
constexpr int32_t kFail = static_cast<int32_t>(0x80004005);
constexpr int32_t kNoDevice = static_cast<int32_t>(0x887600FE);
}  // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

#ifdef STUB_CREATE
EXPORT int32_t DirectDrawCreateEx(StubGuid* guid, void** directDraw, const void*, void*) {
  if (guid && guid->data1 == 2) return kNoDevice;
  *directDraw = &g_directDraw;
  return kOk;
}
#endif

#ifdef STUB_ENUMERATE
EXPORT int32_t DirectDrawEnumerateExA(Callback callback, void* context, uint32_t flags) {
  if (flags == 0) return kNotImpl;
  StubGuid devices[2] = {{1, 0, 0, {}}, {2, 0, 0, {}}};
  char description[] = "Stub display", driver[] = "stub";
  for (StubGuid& device : devices)
    if (!callback(&device, description, driver, context, nullptr)) break;
  return flags == 7 ? kOk : kFail;
}
#endif
