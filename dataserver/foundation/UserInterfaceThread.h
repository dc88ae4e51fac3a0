#pragma once
// Whether the calling thread is the application's main (user-interface) thread.
#include "platform/base/WinTypes.h"

BOOL IsUserInterfaceThread();
