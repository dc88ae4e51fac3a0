/*
 * Turns the platform's main-thread test into a BOOL.
 */
#include "dataserver/foundation/UserInterfaceThread.h"

#include "platform/base/ThreadObject.h"

BOOL IsUserInterfaceThread() { return yrel::platform::IsMainThread() ? TRUE : FALSE; }
