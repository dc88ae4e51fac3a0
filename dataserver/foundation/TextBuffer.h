#pragma once
// Plain text slots: a `char*` that is null, points at the one shared empty
// text, or owns a heap buffer (new[]). Freeing is always safe, and the
// shared empty text is never freed or written. Formatting into bounded
// buffers reports a cut text instead of overrunning.
// Threads: as safe as the slot; the Locked forms take the caller's lock.
#include <cstdarg>

#include "platform/base/CriticalSection.h"
#include "platform/base/WinTypes.h"

extern char g_emptyText[1];

void StrFree(char** slot);
void StrSetEmpty(char** slot);
BOOL StrAssign(char** slot, const char* text);
BOOL StrAssignLocked(char** slot, const char* text, CRITICAL_SECTION* lock);
BOOL StrAttachLocked(char** slot, char* buffer, CRITICAL_SECTION* lock);
BOOL StrAppend(char** slot, const char* text);
BOOL StrAllocate(char** slot, int size);
char* StrDuplicate(const char* text);
char* StrDuplicateN(const char* text, int n);
BOOL IsEmptyText(const char* text);
BOOL StrEqual(const char* a, const char* b, BOOL ignoreCase);

// A new 256-byte buffer with the module's string `id` (cut to 255
// characters); null when it is missing.
char* LoadResourceString(UINT id);
BOOL StrAppendResourceString(char** slot, UINT id);

BOOL FormatToBufferV(char* buffer, int size, const char* format, va_list args);
BOOL FormatToBuffer(char* buffer, int size, const char* format, ...);
BOOL StrFormatAlloc(char** slot, int size, const char* format, ...);
BOOL StrFormatResource(char** slot, UINT id, ...);
