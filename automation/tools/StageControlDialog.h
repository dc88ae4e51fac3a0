#pragma once
// CStageControlDialog: the stage control window. When the hardware's stage
// wrapper has the stage called "Stage" (any case) selected, it holds the
// stage panel and, below it, the tile-scan panel, each made once. It runs
// the tile scan (TileScan.h) of the tile panel's counts and the current
// recording's frame size, stepped by a timer of its own, and stops it on
// request or when its window goes.
//
// Owner: itself; the tool functions keep a reference, which the window's
// end clears (onGone) before the object deletes itself. Threads: the host's
// main thread.
#include <functional>

#include "automation/tools/KqvDialogs.h"
#include "automation/tools/TileScan.h"

class CDarvoRecording;
class CKetraStages;
class CStageCldDlg;
class CTilescanCldDlg;

class CStageControlDialog : public CKqvNonModalDialog {
 public:
  static constexpr UINT_PTR kTileTimer = 1;
  static constexpr UINT kTileTimerMs = 50;

  // recording: the current recording, whose frame gives the tile size.
  CStageControlDialog(HWND parent, CKetraStages* stages, CDarvoRecording* recording, CTileScan::Devices devices,
                      std::function<void()> onGone);
  BOOL Created() const { return m_hWnd != nullptr; }
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  CStageCldDlg* GetStagePanel() const { return stage_; }
  CTilescanCldDlg* GetTilescanPanel() const { return tiles_; }

  // FALSE (nothing started) without the tile panel, while one runs, for a
  // recording without a frame size or a whole frame above the panel's
  // pixel limit in an axis.
  BOOL StartTileScan();
  // The running tile scan ended (its scan halted); nothing when none runs.
  void StopTileScan();
  BOOL IsTileScanRunning() const { return tileScan_.IsRunning(); }
  const CTileScan& GetTileScan() const { return tileScan_; }

 protected:
  void PostNcDestroy() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void TileScanChanged();

  CKetraStages* stages_;
  CDarvoRecording* recording_;
  CTileScan tileScan_;
  CStageCldDlg* stage_ = nullptr;  // its window is a child of this one
  CTilescanCldDlg* tiles_ = nullptr;
  std::function<void()> onGone_;
};
