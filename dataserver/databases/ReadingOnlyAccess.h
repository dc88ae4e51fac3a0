#pragma once
// Opening a database file so that nothing done through the access can change
// it: read-only and shared, with only reading statements allowed on it.
#include "platform/base/WinTypes.h"

class CDaoDatabaseAccess;

// A missing file fails (reported unless silent); nothing is ever created.
BOOL OpenReadingOnly(CDaoDatabaseAccess& access, const char* path, BOOL bSilent);
