#pragma once
// Message codes of the image operation dialogs.
#include "platform/base/WinTypes.h"

inline constexpr DWORD kMsgDialogInitFailed = 0x12000D81u;  // "Unable to initialize the dialog box."
inline constexpr DWORD kMsgOperationLowOnMemory = 0x13000D1Du;  // "System is low on memory."
inline constexpr DWORD kMsgInvalidSourceOperand = 0x12000C94u;  // "Invalid source operand!"
