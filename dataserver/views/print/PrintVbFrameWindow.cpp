/*
 * Lets the base frame handle each message first, then stores the proposed centre while the frame
 * is being moved.
 */
#include "dataserver/views/print/PrintVbFrameWindow.h"

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/views/print/PrintSheetPlacement.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CPrintVbFrameWindow, CVbFrameWindow)

LRESULT CPrintVbFrameWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CVbFrameWindow::WindowProc(message, wParam, lParam);
  if (message == WM_MOVING && lParam) {
    const RECT* proposed = reinterpret_cast<const RECT*>(lParam);
    // For WM_MOVING, lParam points at the proposed rectangle: edges at 100 and 500 store 300.
    WriteProfileLong(print_placement::kFirstSection, print_placement::kCenterX, (proposed->left + proposed->right) / 2);
    WriteProfileLong(print_placement::kFirstSection, print_placement::kCenterY, (proposed->top + proposed->bottom) / 2);
  }
  return result;
}
