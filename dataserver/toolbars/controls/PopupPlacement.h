#pragma once
// Where a popup palette opens: its top-left corner at the anchor's top-right
// corner, kept on the desktop; when it would leave the desktop on the right
// it opens below the anchor's bottom-left corner instead.
#include "platform/win/WinUser.h"

// The window rectangle of a popup of the size beside the anchor (screen
// coordinates) on the desktop.
RECT PlacePopupBeside(const RECT& anchor, SIZE size, const RECT& desktop);
