#pragma once
// The main program's entry: single instance, command line and registration
// switches, COM, OLE and control hosting, the shutdown monitor, the main
// object and its loop, and the teardown in a fixed order. The exit code is 0
// after a normal run, the registrar's result after a registration switch,
// and 1 when the shutdown event or the monitor thread cannot be made.
#include "platform/base/WinTypes.h"

inline constexpr const char* kSingleInstanceMutexName = "Gorm Kvist Yrel Window Detection Mutex Version 3.0";
inline constexpr const char* kRootProgId = "Frontis.YrelRoot.1";

// The entry function (the process's command line is read with GetCommandLine).
int YrelEntry();
// Brings the first instance's window to the front; true when one was found.
bool ActivateFirstInstance();
// Tells the user of a second start that a first instance runs, for when it
// has no window to bring to the front (it is starting or ending).
void ShowFirstInstanceRunning();
