#pragma once
// Error-message tables: {HRESULT code, text} pairs ended by a code of 0.
// Texts may hold the inserts "%1", "%2", ... Tables are registered by
// pointer and must live as long as the process.
#include "platform/base/WinTypes.h"

struct ErrorMessageEntry {
  LONG code;  // HRESULT
  const char* text;
};

// The base table: the system's HRESULTs and the foundation's 0x8010xxxx codes.
extern const ErrorMessageEntry kBaseErrorMessages[];

// Codes of the foundation.
constexpr LONG kErrOsError = static_cast<LONG>(0x80100001);
constexpr LONG kErrNotSupported = static_cast<LONG>(0x80100002);
constexpr LONG kErrStringNotFound = static_cast<LONG>(0x80100003);
constexpr LONG kErrNoTempFileName = static_cast<LONG>(0x80100004);
constexpr LONG kErrSyntaxInLine = static_cast<LONG>(0x80100008);
constexpr LONG kErrCannotOpenFile = static_cast<LONG>(0x8010000E);
constexpr LONG kErrCannotReadFile = static_cast<LONG>(0x80100018);
