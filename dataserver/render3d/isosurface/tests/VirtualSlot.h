#pragma once
// The vtable slot of a virtual member, from its member pointer (the
// Itanium form: 1 + the byte offset in the vtable), for tests that check
// the order of a class's virtual operations.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace yrel::testing {

template <class Member>
ptrdiff_t VirtualSlot(Member member) {
  struct {
    uintptr_t pointer;
    ptrdiff_t adjust;
  } form;
  static_assert(sizeof(Member) == sizeof(form));
  std::memcpy(&form, &member, sizeof form);
  return static_cast<ptrdiff_t>((form.pointer - 1) / sizeof(void*));
}

}  // namespace yrel::testing
