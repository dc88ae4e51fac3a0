/*
 * Runs the one-item popup menu synchronously and flips the caller's curve style, in memory and in
 * the profile, only if the item was chosen.
 */
#include "dataserver/databases/SplineMenu.h"

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/databases/DyeDatabaseTexts.h"
#include "dataserver/databases/SpectrumDiagram.h"
#include "platform/win/Menus.h"

BOOL TrackSplineMenu(HWND window, POINT client, long& spline) {
  HMENU menu = ::CreatePopupMenu();
  CSafeString text;
  if (!menu || !LoadDyeText(text, kTextSpline) ||
      !::AppendMenuA(menu, MF_STRING | (spline ? MF_CHECKED : 0), kSplineMenuCommand, text)) {
    if (menu) ::DestroyMenu(menu);
    ReportOutOfMemory();
    return FALSE;
  }
  POINT screen = client;
  ::ClientToScreen(window, &screen);
  // With these flags the choice comes back as the return value, 0 when dismissed, and the window
  // gets no WM_COMMAND.
  const UINT chosen = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, screen.x, screen.y, 0, window, nullptr));
  ::DestroyMenu(menu);
  if (chosen != kSplineMenuCommand) return FALSE;
  spline = spline ? 0 : 1;
  WriteSplineDiagramSetting(spline);
  return TRUE;
}
