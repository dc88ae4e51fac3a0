#pragma once
// CDriveInitializationDialog ("Warning", template 4088): tells the user
// which drives need their reference run and that they will move; Continue
// starts the run through the measure parameters' controller commands, stage
// first, then focus, and the dialog stays open, polling every 100 ms, until
// the drives report initialised (OK). Cancel, or a drive that stops without
// being initialised, ends it with Cancel; the caller then aborts both runs.
//
// Owner: its caller, for one question. Threads: the main thread.
#include "dataserver/dialogs/ExtendedDialog.h"

class CFcsMeasureParameters;

class CDriveInitializationDialog : public CExtendedDialog {
 public:
  // parameters: not owned.
  CDriveInitializationDialog(CFcsMeasureParameters* parameters, BOOL stage, BOOL focus, CWnd* parent = nullptr);
  ~CDriveInitializationDialog() override;
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  BOOL IsStageNeeded() const { return m_stage; }
  BOOL IsInitializing() const { return m_timer != 0; }

 private:
  void OnTimer();

  CFcsMeasureParameters* m_parameters;
  BOOL m_stage, m_focus;
  UINT_PTR m_timer = 0;
  HFONT m_font = nullptr;
};
