#pragma once
// The console of the process: its standard handles and the input modes of
// a terminal (line input, echo). A standard handle that is no terminal has
// no console mode (GetConsoleMode fails with ERROR_INVALID_HANDLE).
#include "platform/base/WinTypes.h"

#define STD_INPUT_HANDLE (static_cast<DWORD>(-10))
#define STD_OUTPUT_HANDLE (static_cast<DWORD>(-11))
#define STD_ERROR_HANDLE (static_cast<DWORD>(-12))

#define ENABLE_PROCESSED_INPUT 0x0001
#define ENABLE_LINE_INPUT 0x0002
#define ENABLE_ECHO_INPUT 0x0004

// A pseudo handle of the standard stream; INVALID_HANDLE_VALUE for another number.
HANDLE GetStdHandle(DWORD which);
BOOL GetConsoleMode(HANDLE console, LPDWORD mode);
BOOL SetConsoleMode(HANDLE console, DWORD mode);
