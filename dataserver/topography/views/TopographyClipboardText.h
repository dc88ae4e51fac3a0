#pragma once
// A text placed on the clipboard as CF_TEXT (with its NUL) in movable
// global memory; the clipboard owns it on success, else it is freed.
// FALSE when it could not be placed. UI thread.
#include <string>

#include "platform/win/WinUser.h"

BOOL PlaceTextOnClipboard(HWND owner, const std::string& text);
