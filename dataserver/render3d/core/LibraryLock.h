#pragma once
// The 3D library's module lock: one count for each live library object and
// each render device, so that the data server stays loaded while a client
// or a render thread holds one. Any thread; the count is atomic.
#include "platform/base/WinTypes.h"

void LockRenderLibrary();
void UnlockRenderLibrary();
LONG GetRenderLibraryLockCount();

// The module whose resources the library's dialogs come from (set by the
// module start; null until then).
void SetRenderLibraryInstance(HINSTANCE instance);
HINSTANCE GetRenderLibraryInstance();
