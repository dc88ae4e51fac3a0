/*
 * Stores an address and size as an object in the handle table and passes its handle around as a
 * 32-bit id.
 */
#include "platform/base/MemoryGrant.h"

#include <memory>

#include "platform/base/KernelObject.h"

namespace yrel::platform {
namespace {

class Grant : public KernelObject {
 public:
  Grant(void* b, size_t s) : base(b), size(s) {}
  void* base;
  size_t size;
};

HANDLE AsHandle(uint32_t id) { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(id)); }

}  // namespace

uint32_t GrantMemory(void* base, size_t size) {
  if (!base) return 0;
  const auto value = reinterpret_cast<uintptr_t>(InsertHandle(std::make_shared<Grant>(base, size)));
  // A handle beyond 32 bits would be cut to another number, so the grant is withdrawn.
  if (value > 0xFFFFFFFFu) {
    RemoveHandle(reinterpret_cast<HANDLE>(value));
    return 0;
  }
  return static_cast<uint32_t>(value);
}

void* GrantedMemory(uint32_t id, size_t* size) {
  if (!id) return nullptr;
  auto grant = LookupHandleAs<Grant>(AsHandle(id));
  if (!grant) return nullptr;
  if (size) *size = grant->size;
  return grant->base;
}

bool RevokeMemory(uint32_t id) {
  // The type check keeps the handle of an event or file from being closed here.
  if (!id || !LookupHandleAs<Grant>(AsHandle(id))) return false;
  return RemoveHandle(AsHandle(id));
}

}  // namespace yrel::platform
