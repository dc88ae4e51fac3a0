#pragma once
// The non-client sizes a window's styles give it (pixels), as the classic
// Windows metrics: frame, caption, scroll bars.
#include "platform/base/WinTypes.h"

namespace yrel::platform::win {

constexpr int kCaptionHeight = 19;       // SM_CYCAPTION
constexpr int kSmallCaptionHeight = 15;  // SM_CYSMCAPTION, tool windows
constexpr int kSizingFrame = 4;          // SM_CXFRAME
constexpr int kDialogFrame = 3;          // SM_CXDLGFRAME
constexpr int kBorder = 1;               // SM_CXBORDER
constexpr int kClientEdge = 2;           // SM_CXEDGE
constexpr int kScrollBarWidth = 16;      // SM_CXVSCROLL, SM_CYHSCROLL
constexpr int kMenuHeight = 19;          // SM_CYMENU

// The insets of the client area inside the window rectangle.
RECT NonClientInsets(DWORD style, DWORD exStyle, bool hasMenu);

}  // namespace yrel::platform::win
