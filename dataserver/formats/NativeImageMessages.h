#pragma once
// Message codes of the native image file's reader and writer.
#include "platform/base/WinTypes.h"

namespace native_messages {
constexpr DWORD kNotValidFile = 0x15000D25;        // "\"%s\" is not a valid KQV - file."
constexpr DWORD kInvalidReadParameter = 0x12000D0A;   // "Invalid parameter on read image file."
constexpr DWORD kInvalidWriteParameter = 0x12000D0C;  // "Invalid parameter on write image file."
constexpr DWORD kInvalidInfoParameter = 0x12000CF4;   // "Invalid parameter for file read from image file"
constexpr DWORD kCannotOpen = 0x13100CA5;             // "%s\nCan not open file."
constexpr DWORD kLowOnMemory = 0x13000D1D;            // "System is low on memory."
constexpr DWORD kOutOfDiskSpace = 0x13000D5B;         // "%s\nOut of disk space."
constexpr DWORD kCannotWrite = 0x13000D99;            // "%s\nUnable to write to image file."
constexpr DWORD kSizeLimit = 0x1000114D;              // "File size limit of 4 GByte reached!"
constexpr DWORD kLastSystemError = 0x14100000;       // the system's text of the last error
constexpr DWORD kSilent = 0x00200000;
}  // namespace native_messages
