#pragma once
// The diagram library's error codes and their texts. Every failure is an
// HRESULT recorded with its text for the calling thread in the error
// registry (dataserver/foundation/ErrorRegistry.h), whose diagram flavour the
// library's start switches on.
#include "dataserver/foundation/ErrorMessageTable.h"

extern const ErrorMessageEntry kPlotwerkErrorMessages[];

// A system call failed: the text is the system's for the last error.
constexpr LONG kPlotwerkErrOsError = static_cast<LONG>(0x80100001);
constexpr LONG kPlotwerkErrEndOfFile = static_cast<LONG>(0x80100005);
constexpr LONG kPlotwerkErrInvalidFormat = static_cast<LONG>(0x80100006);
// A pen, brush, font, bitmap or device context could not be made.
constexpr LONG kPlotwerkErrDrawingResources = static_cast<LONG>(0x8010001B);
// A drawing context was given no usable target.
constexpr LONG kPlotwerkErrInvalidDevice = static_cast<LONG>(0x8010001C);

// What the library does once when it is loaded, on the loading thread: that
// thread becomes the registry's main thread, the registry takes the diagram
// flavour, and the table goes to the registry's tables and to the string
// table. S_OK or E_OUTOFMEMORY.
HRESULT StartPlotwerkErrors();
