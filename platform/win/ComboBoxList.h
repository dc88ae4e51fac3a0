#pragma once
// The dropped-down list of a combo box: a pop-up window of its own (owned by
// the box's top-level window, so it is drawn over everything and, on a
// desktop, gets an on-screen peer), below the box's field or above it where
// the screen has no room below, as wide as the box or the least width the
// box was given (CB_SETDROPPEDWIDTH). A list box shows the
// items, with a scroll bar beside it when they are more than fit. The list
// holds the mouse while it is open: moves highlight, a release over an item
// chooses it, a press anywhere outside it cancels. The keyboard stays with
// the combo box, which moves the highlight. Internal.
//
// Threads: the combo box's.
#include "platform/win/ItemList.h"
#include "platform/win/WinUser.h"

namespace yrel::platform::win {

// The most items the list shows at once; more scroll.
constexpr int kComboListRows = 8;

// Opens the list of `combo` with its items, `current` highlighted; null
// when the window cannot be made. The owner of an owner-drawn box draws the
// items (WM_DRAWITEM for the box, in the list's coordinates).
HWND OpenComboList(HWND combo, const ItemList& items, int current, int itemHeight, HFONT font, bool ownerDrawn,
                   int leastWidth = 0);
// The highlighted item; -1 when none.
int ComboListHighlight(HWND list);
// Highlights an item (clamped to the list) and scrolls it into view.
void SetComboListHighlight(HWND list, int index);
// The first item the list shows.
int ComboListTop(HWND list);
// Shuts the list without a word to the combo box.
void CloseComboList(HWND list);

// The user ended the list: chosen (its highlighted item) or cancelled. The
// combo box defines it; the list is still open when it is called.
void ComboListEnded(HWND combo, bool chosen);

void RegisterComboListClass();

}  // namespace yrel::platform::win
