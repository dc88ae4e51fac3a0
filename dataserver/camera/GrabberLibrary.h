#pragma once
// Where the frame grabbers' vendor libraries are loaded from: the folder of
// the data server's own module, never a search path. Tests may name another
// folder.
#include "dataserver/foundation/SafeString.h"

// The full path of a vendor library file ("MIL.DLL"); FALSE when the
// module's folder cannot be had.
BOOL GetGrabberLibraryPath(CSafeString& out, const char* fileName);
// A folder used instead of the module's (null: the module's again).
void SetGrabberLibraryFolder(const char* folder);
