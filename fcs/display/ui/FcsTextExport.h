#pragma once
// The text of a table or a diagram's values, as the FCS views hand it on:
// onto the clipboard as plain text, or as the whole content of a file.
//
// Threads: the main thread.
#include <string>

#include "platform/base/WinTypes.h"

// FALSE when the clipboard cannot be opened or does not take the block
// (the block is then freed).
BOOL CopyTextToClipboard(HWND owner, const std::string& text);
// The text (with its terminating zero byte when asked for, as a diagram's
// values are exported) is written beside the file and renamed over it only
// when whole: a failure ("System is low on memory.") leaves the old file as
// it was.
BOOL WriteTextFile(const char* path, const std::string& text, bool withTerminator);
