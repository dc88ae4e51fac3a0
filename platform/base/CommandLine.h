#pragma once
// The process's command line as one text, the program first, each argument
// quoted by the Windows rules where it needs it (blanks, quotes), so code
// that splits it the Windows way gets the arguments back.
#include "platform/base/WinTypes.h"

LPSTR GetCommandLineA();
#define GetCommandLine GetCommandLineA
