#pragma once
// The windows that ask the user to move the tubus slider by hand and close
// by themselves when the hardware reports the position (asked every
// 100 ms): CFcsTubusSliderDialog for any position, asking the session
// root, and CFcsTubusSliderFcsDialog for the FCS position, asking the
// measure parameters. The first keeps its centre in the profile section of
// its caption, the second its corner in the registry's "InfoMsgForm" key
// (in twips of the dialog base units), which it never creates.
//
// Owner: the caller, for one run on the window thread.
#include "dataserver/dialogs/InfoMessageDialog.h"

class CFcsMeasureParameters;

// What the slider window asks: the hardware server's system state
// (0 undefined, 1 KQV, 2 FCS, 3 VIS, 4 TV).
class CFcsSystemStateTarget {
 public:
  virtual BOOL SetSystemState(LONG state) = 0;
  virtual LONG GetSystemState() = 0;

 protected:
  ~CFcsSystemStateTarget() = default;
};

class CFcsTubusSliderDialog : public CInfoMessageDialog {
 public:
  CFcsTubusSliderDialog();
  // TRUE when the slider is (or comes) in the position or the user presses
  // OK; FALSE without a root, for 0 (undefined) and for a position
  // outside 1..4 not reached.
  BOOL Show(LONG state, CFcsSystemStateTarget* root);
  int CheckDone() override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CFcsSystemStateTarget* m_root = nullptr;
  LONG m_state = 0;
};

class CFcsTubusSliderFcsDialog : public CInfoMessageDialog {
 public:
  CFcsTubusSliderFcsDialog();
  void SetTarget(CFcsMeasureParameters* parameters) { m_parameters = parameters; }
  // Under the module's resources.
  int Show(const char* text);
  int CheckDone() override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The registry key of the window position (under HKEY_CURRENT_USER).
  static constexpr const char* kPositionKey = "Software\\Gorm Kvist Pelm GmbH\\UI\\WindowPositions\\InfoMsgForm\\";

 private:
  CFcsMeasureParameters* m_parameters = nullptr;
};
