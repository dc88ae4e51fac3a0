#pragma once
// The message codes of the engine's entry points; the silent flag of a call
// adds kSilentMessage.
#include "platform/base/WinTypes.h"

inline constexpr DWORD kMsgPaintInvalid = 0x12000D05u;        // "Invalid parameter on painting image."
inline constexpr DWORD kMsgPaintModeInvalid = 0x12000D10u;    // "Invalid image paint mode specified."
inline constexpr DWORD kMsgScreenToImageInvalid = 0x12000D06u;  // image and screen coordinates
inline constexpr DWORD kMsgImageToScreenInvalid = 0x12000D07u;  // screen and image coordinates
inline constexpr DWORD kMsgPointDistanceInvalid = 0x12000D03u;
inline constexpr DWORD kMsgEngineLowOnMemory = 0x13000D1Du;   // "System is low on memory."
inline constexpr DWORD kMsgHistogramInvalid = 0x12000CE8u;   // "Invalid parameter for histogram calculation."
inline constexpr DWORD kMsgProfileInvalid = 0x12000CEFu;     // "Invalid parameter for profile calculation."
inline constexpr DWORD kMsgStretchInvalid = 0x12000D0Fu;     // "Invalid parameter for bytemap stretching."
inline constexpr DWORD kSilentMessage = 0x200000u;

// Reports the code once, silently when asked; returns 0.
int ReportEngineFailure(DWORD code, BOOL silent);
