#pragma once
// The 3D library's module lock: one count for each live library object and
// each render device, so that the data server stays loaded while a client
// or a render thread holds one. Any thread; the count is atomic.
#include "platform/base/WinTypes.h"

void LockRenderLibrary();
void UnlockRenderLibrary();
LONG GetRenderLibraryLockCount();
