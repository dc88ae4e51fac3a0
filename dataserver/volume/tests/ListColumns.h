#pragma once
// Where the columns of a list box's first row begin in the picture the list
// is shown in, and where its tab stops lie, for the series windows' tests.
#include <cstdlib>
#include <vector>

#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

namespace series_testing {

// The x of each dark run of the list's first row that follows a blank gap of
// at least `gap` pixels (the first run too): the columns' starts.
inline std::vector<int> ColumnStarts(HWND list, int gap = 6) {
  ::UpdateWindow(list);
  HBITMAP bitmap = yrel::platform::win::CaptureWindow(list);
  DIBSECTION ds{};
  ::GetObjectA(bitmap, sizeof ds, &ds);
  const int rowHeight = static_cast<int>(::SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  RECT client{}, window{};
  ::GetClientRect(list, &client);
  ::GetWindowRect(list, &window);
  POINT origin{0, 0};
  ::ClientToScreen(list, &origin);
  const int top = origin.y - window.top, left = origin.x - window.left;
  std::vector<int> starts;
  int blank = gap;
  for (int x = left; x < left + client.right && x < ds.dsBm.bmWidth; ++x) {
    bool dark = false;
    for (int y = top; y < top + rowHeight && y < ds.dsBm.bmHeight; ++y) {
      const DWORD v = static_cast<const DWORD*>(ds.dsBm.bmBits)[y * ds.dsBm.bmWidth + x];
      dark = dark || ((v >> 16) & 0xFF) < 0x80;
    }
    if (dark && blank >= gap) starts.push_back(x - left);
    blank = dark ? 0 : blank + 1;
  }
  ::DeleteObject(bitmap);
  return starts;
}

// Horizontal dialog units of the dialog in pixels.
inline int DialogUnitsX(HWND dialog, int units) {
  RECT r{0, 0, units, 0};
  ::MapDialogRect(dialog, &r);
  return r.right;
}

}  // namespace series_testing
