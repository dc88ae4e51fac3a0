#pragma once
// The "Desktop Icon" dialog: the user edits the name a desktop shortcut
// gets. "&Ok" is enabled only while the name is not empty.
// Threads: the main thread (a modal dialog).
#include "dataserver/foundation/SmallString.h"
#include "platform/base/WinTypes.h"

inline constexpr int kDesktopIconDialogId = 204;
inline constexpr int kDesktopIconNameId = 204;

// 1 after "&Ok" (name is the edited text), 2 after "&Cancel" and 0 when the
// dialog could not start (name unchanged either way); -1 when it could not
// be made.
INT_PTR AskDesktopIconName(HWND owner, CSmallString& name);
