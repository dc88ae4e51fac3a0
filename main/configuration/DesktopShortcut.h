#pragma once
// Desktop shortcuts that start the program, through the shell module loaded
// by name ("SHELL32.DLL").
// Threads: the main thread.
#include "dataserver/foundation/SmallString.h"
#include "platform/com/HResult.h"

// The desktop folder's path; false when the shell cannot give it.
bool GetDesktopDirectory(CSmallString& path);
// A shortcut named name on the desktop: the target (null: this program),
// its arguments (null: none set), its icon (null: the program's first).
HRESULT CreateDesktopShortcut(const char* name, const char* target, const char* arguments, const char* iconFile,
                              int iconIndex);
