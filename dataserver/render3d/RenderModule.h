#pragma once
// The 3D rendering library's module start and end, called by the data
// server at its start (a negative answer fails the start) and at its exit.
// The rendering library keeps no module state yet: both answer success.
#include "platform/base/WinTypes.h"
#include "platform/com/HResult.h"

HRESULT InitializeRenderModule(HINSTANCE instance);
void TerminateRenderModule();
