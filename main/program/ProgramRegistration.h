#pragma once
// The program's registration: the AppID keys of its registry script (the
// key of the AppID with the default value "YREL", and "YREL.EXE" naming the
// AppID) and its type library. The program registers no class.
#include "platform/base/WinTypes.h"

HRESULT RegisterProgram(const char* modulePath);
HRESULT UnregisterProgram();
