#pragma once
// Message codes: one 32-bit word names a message of the data server.
//   bits 0-15  string id of the printf format (0: no text of its own)
//   bit 20     append the system's text for the thread's last error
//   bit 21     silent: nothing is built or shown
//   bits 24-27 category (travels with the code; the reporter ignores it)
//   bits 28-31 box kind: 6 Yes/No, 3 Abort/Retry/Ignore, 4 OK/Cancel, else OK
#include "platform/base/WinTypes.h"

constexpr DWORD kMessageTextMask = 0x0000FFFFu;
constexpr DWORD kMessageAppendSystemText = 0x00100000u;
constexpr DWORD kMessageSilent = 0x00200000u;
constexpr DWORD kMessageCategoryMask = 0x0F000000u;
constexpr DWORD kMessageBoxKindMask = 0xF0000000u;

constexpr DWORD kCategoryInternal = 0x02000000u;
constexpr DWORD kCategorySystemResources = 0x03000000u;
constexpr DWORD kCategoryWindowResources = 0x04000000u;
constexpr DWORD kCategoryUserInput = 0x05000000u;
constexpr DWORD kCategoryHardware = 0x06000000u;
constexpr DWORD kCategoryNotSupported = 0x08000000u;

constexpr DWORD kBoxKindYesNo = 6;
constexpr DWORD kBoxKindAbortRetryIgnore = 3;
constexpr DWORD kBoxKindOkCancel = 4;

// Fixed codes.
constexpr DWORD kMsgOutOfMemory = 0x03000D1Du;        // "System is low on memory."
constexpr DWORD kMsgSilentAbort = kMessageSilent;     // abandon without a message
constexpr DWORD kMsgLowOnMemory = 0x13000D1Du;        // the same text, category 3 with box kind 1
constexpr DWORD kMsgThreadAbnormalEnd = 0x13100D5Fu;  // "Abnormal termination of a program thread"
constexpr DWORD kMsgCannotCreateDirectory = 0x14000C99u;

inline DWORD MessageBoxKind(DWORD code) { return code >> 28; }
// The code with the silent bit when silent is set.
inline DWORD SilentIf(DWORD code, BOOL silent) { return silent ? (code | kMessageSilent) : code; }
