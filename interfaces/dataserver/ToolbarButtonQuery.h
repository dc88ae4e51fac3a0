#pragma once
// The question a button strip answers about one of its buttons, sent to the
// strip's window (same process): registered message kToolbarButtonQuery,
// lParam a ToolbarButtonQuery. The strip fills the button's place (client
// coordinates) and answers 1 when it has a visible, enabled button of the
// caption (or, with no caption, of the command id); else 0. Used by the
// program's test operator to press a button as a user does, with a click at
// its middle.
#include "platform/base/WinTypes.h"

inline constexpr const char* kToolbarButtonQuery = "YREL_TOOLBAR_BUTTON";

struct ToolbarButtonQuery {
  const char* caption;  // the button's text; null to look for the command id
  int commandId;
  RECT place;  // out
};
