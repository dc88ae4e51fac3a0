#pragma once
// The message codes the diagrams and the pseudo-3D surfaces report
// (MessageCodes.h); each gets kMessageSilent added when the caller asks
// for silence.
#include "dataserver/foundation/MessageCodes.h"

inline constexpr DWORD kMsgNoDrawingResources = 0x13000D5Cu;    // "Out of drawing resources."
inline constexpr DWORD kMsgInvalidDiagram = 0x15000CE3u;        // "Invalid parameter for diagram."
inline constexpr DWORD kMsgInvalid3dDiagram = 0x15000CDAu;      // "Invalid parameter for 3D diagram drawing."
inline constexpr DWORD kMsgInvalidOutputBitmap = 0x12000D04u;   // "Invalid parameter for preparing image output."
inline constexpr DWORD kMsgOutputLowOnMemory = 0x14000D1Du;     // "System is low on memory."
inline constexpr DWORD kMsgLastSystemError = 0x14100000u;       // the system's text of the last error alone
