#pragma once
// Where the frame grabbers' vendor libraries are loaded from: the folder of
// the data server's own module first; a board whose library is not there is
// looked for by plain file name on the system's library search path, where
// the vendor's installation puts it. Tests may name another folder.
#include "dataserver/foundation/SafeString.h"
#include "platform/base/Module.h"

// The full path of a vendor library file ("MIL.DLL"); FALSE when the
// module's folder cannot be had.
BOOL GetGrabberLibraryPath(CSafeString& out, const char* fileName);
// A folder used instead of the module's (null: the module's again).
void SetGrabberLibraryFolder(const char* folder);
// Loads a board's library and, when second is given, the library that goes
// with it: both from the folder when the first loads from there, else both by
// plain file name. TRUE when every library asked for is loaded; the handles
// of those that loaded are set either way (null otherwise), for the caller's
// unload.
BOOL LoadGrabberLibraries(const char* first, HMODULE& firstModule, const char* second = nullptr,
                          HMODULE* secondModule = nullptr);
