/*
 * Fills a dialog's client area by tiling the host's bitmap as a brush; if bitmap or brush cannot
 * be made, nothing is drawn.
 */
#include "automation/core/DialogBackground.h"

#include "automation/VobrinResource.h"
#include "automation/core/KqvModuleState.h"
#include "platform/win/Resources.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

void DrawDialogBackground(HWND dialog, HDC dc) {
  if (!dialog || !dc) return;
  HBITMAP pattern = LoadBitmapA(KqvInstance(), MAKEINTRESOURCEA(IDB_DIALOG_BACKGROUND));
  if (!pattern) return;
  HBRUSH brush = CreatePatternBrush(pattern);
  RECT client{};
  GetClientRect(dialog, &client);
  if (brush) {
    HGDIOBJ previous = SelectObject(dc, brush);
    PatBlt(dc, client.left, client.top, client.right - client.left, client.bottom - client.top, PATCOPY);
    // The brush must leave the device context before it is deleted, and the context gets its
    // former brush back.
    SelectObject(dc, previous);
    DeleteObject(brush);
  }
  DeleteObject(pattern);
}
