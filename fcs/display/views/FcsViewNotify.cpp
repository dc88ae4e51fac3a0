/*
 * Each send is synchronous and the sending view's own window is not skipped, so a handler that
 * sends the same command again would recurse.
 */
#include "fcs/display/views/FcsViewNotify.h"

#include <vector>

#include "platform/afx/Document.h"
#include "platform/afx/View.h"
#include "platform/win/WinUser.h"

void SendCommandToDocumentViews(CView& from, UINT command) {
  CDocument* document = from.GetDocument();
  if (!document) return;
  // The windows first: a view may leave the document while handling it.
  std::vector<HWND> windows;
  for (POSITION at = document->GetFirstViewPosition(); at;)
    if (CView* view = document->GetNextView(at); view && view->GetSafeHwnd()) windows.push_back(view->GetSafeHwnd());
  // An earlier handler may have destroyed a later window, hence the check per handle.
  for (HWND window : windows)
    if (::IsWindow(window)) ::SendMessageA(window, WM_COMMAND, command, 0);
}
