#pragma once
// The tables of a recording database of the current version (3.3): the
// parameter tree's tables with their cascading relationships and the
// "Version" row.
#include "platform/base/WinTypes.h"

// The schema in the database engine's SQL.
const char* RecordingDatabaseScript();
// A new empty recording database; FALSE (reported) when the file exists or cannot be made.
BOOL CreateEmptyUserDatabase(const char* path);
