#pragma once
// The 3D rendering library's module start and end, called by the data
// server at its start (a negative answer fails the start) and at its exit.
// The start registers the library's message tables with the error registry
// and the string table (the calling thread becomes the registry's main
// thread) and its class factories with the COM runtime, so that the data
// server makes the library's objects by class id in its own process; the
// end revokes the factories. Both on the data server's main thread, which
// has initialised COM.
#include "platform/base/WinTypes.h"
#include "platform/com/HResult.h"

HRESULT InitializeRenderModule(HINSTANCE instance);
void TerminateRenderModule();
