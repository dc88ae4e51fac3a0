#pragma once
// CInitDialog: the boot-progress window (dialog template 133): a progress
// bar from 0 to 100, the step being booted and Cancel. Titled "OFF LINE
// Initialization" for a dummy boot, else "Hardware Initialization"; its place
// is kept under "InitDialog". While its window exists it listens to the
// host's events: each boot-progress property event (21) moves the bar to
// its parameter (a double, truncated; 0 for another type) and shows the
// event's object name. Cancel asks the data-server connection to end the
// boot and leaves the window open.
//
// Owner: itself; the tool functions keep a reference, which the window's end
// clears (onGone) before the object deletes itself. Threads: the host's main thread.
#include <functional>

#include "automation/core/EventHandler.h"
#include "automation/tools/KqvDialogs.h"

class CEventRoute;
class CKqvDarvo;

class CInitDialog : public CKqvNonModalDialog, public CEventHandler {
 public:
  // Makes the window at once; Created() tells whether that worked.
  CInitDialog(HWND parent, SHORT bootMode, CEventRoute* route, CKqvDarvo* darvo, std::function<void()> onGone);
  BOOL Created() const { return m_hWnd != nullptr; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPropertyEvent(const LONG* eventNumber, const char* objectName, const LONG* propertyNumber,
                       const VARIANT* parameter) override;

 protected:
  void PostNcDestroy() override;

 private:
  SHORT bootMode_;
  CEventRoute* route_;
  CKqvDarvo* darvo_;
  std::function<void()> onGone_;
  bool listening_ = false;
};
