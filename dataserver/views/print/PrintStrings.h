#pragma once
// Texts and message codes of the print sheet and the print preview.
#include "platform/base/WinTypes.h"

namespace print_strings {
constexpr UINT kPrintTitle = 4031;                   // "Print", the print bar's title too
constexpr DWORD kPrintError = 0x14100D5Eu;        // "Print error!" with the system's text
constexpr DWORD kCannotCreateBars = 0x12000C9Cu;  // "Internal program error. ... toolbar."
constexpr DWORD kBadImageData = 0x12000000u | 5453;  // "The image data ... could not be inserted."
constexpr DWORD kLowOnMemory = 0x13000D1Du;          // "System is low on memory."
}  // namespace print_strings
