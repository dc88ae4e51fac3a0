/*
 * Buffers come from NewBuffer, which answers a failed allocation with null instead of an
 * exception, and go back through StrFree, which tells the shared empty text from an owned buffer.
 * Assigning frees the old text first, appending builds the joined text first, so only appending
 * keeps the old value when memory runs out. The formatting functions end in FormatToBufferV, which
 * decides whether the text fitted.
 */
#include "dataserver/foundation/TextBuffer.h"

#include <strings.h>

#include <cstring>
#include <new>

#include "dataserver/foundation/ModuleStrings.h"
#include "platform/base/WinPrintf.h"

char g_emptyText[1] = {0};

namespace {

char* NewBuffer(size_t size) { return new (std::nothrow) char[size]; }

// A null lock makes the guard do nothing, which lets StrAssign share the locked path.
class SlotLock {
 public:
  explicit SlotLock(CRITICAL_SECTION* lock) : m_lock(lock) {
    if (m_lock) EnterCriticalSection(m_lock);
  }
  ~SlotLock() {
    if (m_lock) LeaveCriticalSection(m_lock);
  }

 private:
  CRITICAL_SECTION* m_lock;
};

constexpr int kResourceBufferSize = 256;
constexpr int kFormatBufferSize = 1024;

}  // namespace

void StrFree(char** slot) {
  if (!slot) return;
  if (*slot && *slot != g_emptyText) delete[] *slot;
  *slot = nullptr;
}

void StrSetEmpty(char** slot) {
  StrFree(slot);
  if (slot) *slot = g_emptyText;
}

BOOL StrAssignLocked(char** slot, const char* text, CRITICAL_SECTION* lock) {
  SlotLock guard(lock);
  // The old text goes first, so text must not point into the slot's own buffer, and a failed
  // allocation leaves the slot at the shared empty text.
  StrSetEmpty(slot);
  if (!text) return TRUE;
  size_t size = std::strlen(text) + 1;
  char* copy = NewBuffer(size);
  if (!copy) return FALSE;
  std::memcpy(copy, text, size);
  *slot = copy;
  return TRUE;
}

BOOL StrAssign(char** slot, const char* text) { return StrAssignLocked(slot, text, nullptr); }

BOOL StrAttachLocked(char** slot, char* buffer, CRITICAL_SECTION* lock) {
  SlotLock guard(lock);
  StrFree(slot);
  *slot = buffer;
  return buffer != nullptr;
}

BOOL StrAppend(char** slot, const char* text) {
  if (!text || !*text) return TRUE;
  if (!*slot) return StrAssign(slot, text);
  size_t old = std::strlen(*slot), add = std::strlen(text);
  // Built before the old buffer is freed, so text may point into the slot itself; "ab" plus "cde"
  // takes 2 + 3 + 1 = 6 bytes.
  char* joined = NewBuffer(old + add + 1);
  if (!joined) return FALSE;
  std::memcpy(joined, *slot, old);
  std::memcpy(joined + old, text, add + 1);
  StrFree(slot);
  *slot = joined;
  return TRUE;
}

BOOL StrAllocate(char** slot, int size) {
  char* buffer = NewBuffer(static_cast<size_t>(size > 0 ? size : 256));
  if (!buffer) return FALSE;
  buffer[0] = 0;
  StrFree(slot);
  *slot = buffer;
  return TRUE;
}

// Null text yields the shared empty text, not a heap buffer, so the result is released with
// StrFree, not delete[].
char* StrDuplicate(const char* text) {
  char* copy = nullptr;
  if (!StrAssign(&copy, text)) return nullptr;
  return copy;
}

char* StrDuplicateN(const char* text, int n) {
  size_t length = text ? std::strlen(text) : 0;
  // A non-negative n fixes the size even for shorter text: "abc" with n = 10 gets 11 bytes and
  // copies 3, with n = 2 it gets 3 bytes and holds "ab".
  size_t size = n < 0 ? length + 1 : static_cast<size_t>(n) + 1;
  char* copy = NewBuffer(size);
  if (!copy) return nullptr;
  size_t count = n < 0 ? length : (length < static_cast<size_t>(n) ? length : static_cast<size_t>(n));
  if (count) std::memcpy(copy, text, count);
  copy[count] = 0;
  return copy;
}

BOOL IsEmptyText(const char* text) { return !text || !*text; }

BOOL StrEqual(const char* a, const char* b, BOOL ignoreCase) {
  if (!a || !b) return FALSE;
  return (ignoreCase ? strcasecmp(a, b) : std::strcmp(a, b)) == 0;
}

char* LoadResourceString(UINT id) {
  const char* text = FindModuleString(id);
  if (!text) return nullptr;
  char* buffer = NewBuffer(kResourceBufferSize);
  if (!buffer) return nullptr;
  std::strncpy(buffer, text, kResourceBufferSize - 1);
  buffer[kResourceBufferSize - 1] = 0;
  return buffer;
}

BOOL StrAppendResourceString(char** slot, UINT id) {
  char* text = LoadResourceString(id);
  if (!text) return FALSE;
  BOOL appended = StrAppend(slot, text);
  StrFree(&text);
  return appended;
}

BOOL FormatToBufferV(char* buffer, int size, const char* format, va_list args) {
  if (!buffer || size <= 0) return FALSE;
  int written = _vsnprintf(buffer, static_cast<size_t>(size), format, args);
  // A count equal to size left no room for the NUL: "abcd" in 4 bytes becomes "abc" and returns
  // FALSE.
  if (written >= 0 && written < size) return TRUE;
  buffer[size - 1] = 0;
  return FALSE;
}

BOOL FormatToBuffer(char* buffer, int size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  BOOL fitted = FormatToBufferV(buffer, size, format, args);
  va_end(args);
  return fitted;
}

BOOL StrFormatAlloc(char** slot, int size, const char* format, ...) {
  // Only a buffer made here may be taken as 1024 bytes; a given one is as
  // large as the caller says.
  if (!*slot) {
    if (size == 0) size = kFormatBufferSize;
    if (!StrAllocate(slot, size)) return FALSE;
  }
  va_list args;
  va_start(args, format);
  BOOL fitted = FormatToBufferV(*slot, size, format, args);
  va_end(args);
  return fitted;
}

BOOL StrFormatResource(char** slot, UINT id, ...) {
  char* format = LoadResourceString(id);
  BOOL fitted = FALSE;
  if (format && (*slot || StrAllocate(slot, kFormatBufferSize))) {
    va_list args;
    va_start(args, id);
    fitted = FormatToBufferV(*slot, kFormatBufferSize, format, args);
    va_end(args);
  }
  StrFree(&format);
  // A cut text is not kept: the slot ends null even if it held a buffer on entry.
  if (!fitted) StrFree(slot);
  return fitted;
}
