/*
 * Builds and frees length-prefixed strings, with one function, AllocateBytes, making each block.
 * Callers hold a pointer to the characters, and BlockOf steps back over the prefix to reach the
 * length or the address that malloc gave. The size therefore comes from the prefix and not from a
 * search for a zero.
 */
#include "platform/com/Bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/com/Utf16.h"
#include "platform/com/testing/BstrFault.h"

namespace {

// The allocation: [UINT32 byte length][characters][two zero bytes].
constexpr size_t kPrefix = sizeof(UINT32);

// Per thread: a test arms the fault for its own calls, and the allocations
// of the process's other threads (timers, workers) neither take it nor fail.
thread_local int t_failingAllocations = 0;

// Takes one of the calling thread's failing allocations, if any are left.
bool AllocationFails() {
  if (t_failingAllocations <= 0) return false;
  --t_failingAllocations;
  return true;
}

BSTR AllocateBytes(const void* data, UINT bytes) {
  if (AllocationFails()) return nullptr;
  if (bytes > std::numeric_limits<UINT32>::max() - kPrefix - 2) return nullptr;
  auto* block = static_cast<BYTE*>(std::malloc(kPrefix + bytes + 2 + 1));
  if (!block) return nullptr;
  UINT32 length = bytes;
  std::memcpy(block, &length, kPrefix);
  if (data) std::memcpy(block + kPrefix, data, bytes);
  else std::memset(block + kPrefix, 0, bytes);
  // Three zero bytes let an odd length end in a whole zero character: with 5 bytes, byte 5
  // completes the third character and bytes 6 and 7 are the terminator.
  std::memset(block + kPrefix + bytes, 0, 3);
  return reinterpret_cast<BSTR>(block + kPrefix);
}

BYTE* BlockOf(BSTR text) { return reinterpret_cast<BYTE*>(text) - kPrefix; }

size_t Length(const OLECHAR* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(Length(text)));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  // Checked before multiplying, as the byte count must fit a UINT: 0x80000001 characters would
  // otherwise become a request for 2 bytes.
  if (length > (std::numeric_limits<UINT32>::max() - 8) / sizeof(OLECHAR)) return nullptr;
  return AllocateBytes(text, length * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(LPCSTR text, UINT length) { return AllocateBytes(text, length); }

INT SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length) {
  if (!target) return FALSE;
  // The copy is made before the old string is freed, so text may point into *target, and a failed
  // allocation leaves *target as it was.
  BSTR fresh = SysAllocStringLen(text, length);
  if (!fresh) return FALSE;
  SysFreeString(*target);
  *target = fresh;
  return TRUE;
}

INT SysReAllocString(BSTR* target, const OLECHAR* text) {
  return SysReAllocStringLen(target, text, text ? static_cast<UINT>(Length(text)) : 0);
}

void SysFreeString(BSTR text) {
  if (text) std::free(BlockOf(text));
}

UINT SysStringByteLen(BSTR text) {
  if (!text) return 0;
  UINT32 length;
  std::memcpy(&length, BlockOf(text), kPrefix);
  return length;
}

// An odd trailing byte is not counted: 5 bytes give 2 characters.
UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }

namespace yrel::com {

void testing::FailBstrAllocations(int count) { t_failingAllocations = count < 0 ? 0 : count; }

BSTR BstrFromUtf8(std::string_view text) {
  std::u16string wide = Utf8ToUtf16(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string BstrToUtf8(BSTR text) { return Utf16ToUtf8(BstrView(text)); }

}  // namespace yrel::com
