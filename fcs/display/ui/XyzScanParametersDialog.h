#pragma once
// CFcsXyzScanParametersDialog ("X, Y, Z - Scan"): the channels, the scan
// direction and per axis the start, end (metres, shown in micrometres) and
// step distance (micrometres) of a position scan, edited in the caller's
// variables; "Refresh positions" centres the three windows on the current
// stage and focus positions. "Piezo active" is shown when a piezo stage is
// in use.
//
// Owner: the caller, for one run on the window thread. The controller is
// not owned.
#include "dataserver/dialogs/ExtendedDialog.h"
#include "platform/com/Dispatch.h"

class CFcsXyzScanParametersDialog : public CExtendedDialog {
 public:
  CFcsXyzScanParametersDialog(IDispatch* controller, BOOL piezo, CWnd* parent = nullptr);

  // The values are edited in place; FALSE without running when a pointer is
  // missing, else whether the dialog ended with OK.
  BOOL RunScanParameters(double* start[3], double* end[3], double* step[3], const double range[3],
                         const double resolution[2], const double current[3], int* channels, BOOL freeChannels);
  // The direction chosen: 0 X, 1 X-Y, 2 Y, 3 X-Z, 4 Z, 5 Y-Z (the radios
  // in their order), -1 none.
  int m_direction = -1;

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnBoundValueChanged(int editId) override;

 private:
  void RefreshPositions();
  void ShowDirection();
  void ShowPositions();

  IDispatch* m_controller;
  BOOL m_piezo;
  double* m_start[3] = {};
  double* m_end[3] = {};
  double* m_step[3] = {};
  double m_range[3] = {0.01, 0.01, 0.01};
  double m_resolution[2] = {1e-7, 1e-7};
  double m_current[3] = {};  // metres
  int* m_channels = nullptr;
  BOOL m_freeChannels = FALSE;
};
