#pragma once
// Binding a dispatch driver to a server by ProgID: a running object of the
// class first (the running-object table), else the driver's present binding,
// else a new object. The host's main thread.
#include "platform/afx/OleDispatchDriver.h"

// TRUE when the driver is bound to the server's object: a running one (the
// driver then owns that reference), the one it already held, or a new one.
BOOL CreateServerDispatch(COleDispatchDriver& driver, LPCSTR progId);
