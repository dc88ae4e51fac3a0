#pragma once
// CStageControlDialog: the stage control window. When the hardware's stage
// wrapper has the stage called "Stage" (any case) selected, it holds the
// stage panel and, below it, the tile-scan panel, each made once.
//
// Owner: itself; the tool functions keep a reference, which the window's
// end clears (onGone) before the object deletes itself. Threads: the host's
// main thread.
#include <functional>

#include "automation/tools/KqvDialogs.h"

class CKetraStages;
class CStageCldDlg;
class CTilescanCldDlg;

class CStageControlDialog : public CKqvNonModalDialog {
 public:
  CStageControlDialog(HWND parent, CKetraStages* stages, std::function<void()> onGone);
  BOOL Created() const { return m_hWnd != nullptr; }
  BOOL OnInitDialog() override;
  CStageCldDlg* GetStagePanel() const { return stage_; }
  CTilescanCldDlg* GetTilescanPanel() const { return tiles_; }

 protected:
  void PostNcDestroy() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CKetraStages* stages_;
  CStageCldDlg* stage_ = nullptr;  // its window is a child of this one
  CTilescanCldDlg* tiles_ = nullptr;
  std::function<void()> onGone_;
};
