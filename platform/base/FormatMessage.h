#pragma once
// FormatMessage for system texts (the English texts of the error codes of
// WinError.h, and of HRESULTs that carry one) and for message strings given
// by the caller. Inserts are %1 to %99 with an optional printf format between
// "!" ("%2!d!", default "!s!"); %n is a line break ("\r\n"), %0 ends the text
// without one, and %%, %., %! and "% " give the character itself.
#include <cstdarg>

#include "platform/base/WinTypes.h"

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF

#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define MAKELANGID(p, s) ((static_cast<WORD>(s) << 10) | static_cast<WORD>(p))

// The length of the text written (without the NUL), 0 on failure:
// ERROR_MR_MID_NOT_FOUND for a code without text, ERROR_INSUFFICIENT_BUFFER.
// With FORMAT_MESSAGE_ALLOCATE_BUFFER, buffer is an LPSTR* that receives a
// block to free with LocalFree. arguments is a va_list*, or with
// FORMAT_MESSAGE_ARGUMENT_ARRAY an array of DWORD_PTR values.
// FORMAT_MESSAGE_FROM_HMODULE reads the message table (MESSAGETABLE 1) of
// the module given as source (null: the executable); combined with
// FORMAT_MESSAGE_FROM_SYSTEM the system texts answer what the module lacks.
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                     va_list* arguments);
#define FormatMessage FormatMessageA

namespace yrel::platform {
// The system text of a code with its "\r\n", or null.
const char* SystemMessageText(DWORD code);
}  // namespace yrel::platform
