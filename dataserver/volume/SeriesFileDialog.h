#pragma once
// The file dialog of the series windows' "&Load" and "&Save": the filter
// given as "description|pattern|...||", the default extension, an initial
// name of the extension alone; saving asks before overwriting.
#include "dataserver/foundation/SafeString.h"
#include "platform/win/WinUser.h"

// FALSE when the user cancels; path holds the chosen file.
BOOL AskSeriesFilePath(HWND owner, BOOL save, const char* extension, const char* filter, CSafeString& path);
