#pragma once
// The reporter: turns a message code (MessageCodes.h) and its printf
// arguments into a text and shows it. Any thread may report; boxes appear
// only on the main thread. A worker's plain message is posted to the main
// frame and the worker goes on; a worker's question (Yes/No, Abort/Retry/
// Ignore, OK/Cancel) waits for the user's real answer from the main thread.
//
// Results: 1 for a silent code, a posted text or the last-resort box; -1
// without an application object; else the pressed button (IDOK ... IDNO).
// Nothing is thrown but std::bad_alloc of an exhausted heap.
#include <cstdarg>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/SafeString.h"

int ReportMessage(DWORD code, ...);
int ReportMessageV(DWORD code, va_list args);

// OR in the category, report, and return 0 whatever the user pressed.
int ReportInternalError(DWORD code, ...);
int ReportSystemResourcesError(DWORD code, ...);
int ReportUserInputError(DWORD code, ...);
int ReportNotSupportedError(DWORD code, ...);
int ReportOutOfMemory();
// The low-memory code of the current module's application (0x03000D1D
// without one).
DWORD LowOnMemoryCode();

// Builds the text of a code: the string's format with the arguments, then
// "\n" and the system's text of the last error when the code asks for it.
// FALSE when the string operations fail.
BOOL FormatMessageText(CSafeString& text, DWORD code, va_list args);
// Shows a built text as the code's silent flag and box kind say.
int ShowMessageText(DWORD code, const char* text);
// Hands a copy of the text to the main frame, which shows it with an OK box.
void PostMessageText(const char* text);

// The operating system's text for an error code as the system gives it
// (usually ending in a line break); false when it has none.
bool LoadSystemErrorText(DWORD error, CSafeString& out);

// The texts of the reporter's last resort.
extern const char kOutOfMemoryText[];   // "Out of Memory"
extern const char kLastResortCaption[];  // "Error"
