#pragma once
// Filter files (".dfl"): a named condition list of the search filter (see
// FilterQuery.h). The file holds, in the ANSI code page, the name, then for
// each condition CR LF and its five texts separated by TAB, then one NUL.
#include <memory>

#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/SafeString.h"

// Writes the file; messages for bad arguments, a file that cannot be opened
// and a failed write.
BOOL WriteFilterFile(const char* path, const char* name, const CTextTable* conditions);
// The conditions of the file (at least one) and its name; null (reported,
// silently with bSilent) when the file cannot be read or is no filter file.
std::unique_ptr<CTextTable> ReadFilterFile(const char* path, CSafeString& name, BOOL bSilent);
// The conditions of a filter file's text (already in UTF-8); null when it
// is no filter file.
std::unique_ptr<CTextTable> ParseFilterText(const std::string& text, CSafeString& name);
