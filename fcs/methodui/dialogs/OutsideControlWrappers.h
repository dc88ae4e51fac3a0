#pragma once
// Typed faces of the outside dialog controls that several dialogs share:
// the table of measurement positions and of fit values, the option button's
// state, the slider, the 18-step transmission slider with its percentage
// label, and the camera view. Each wrapper is attached to a control of its dialog.
//
// Ownership: members of their dialog; the controls are the dialog's.
// Threads: the host's main thread.
#include "fcs/controls/BSlider.h"
#include "fcs/methodui/link/FcsServerLink.h"
#include "platform/afx/Wnd.h"

class CTable : public CWnd {
 public:
  // ---- positions picked in an image (micrometres) ----
  void SetupPositionTable(CFcsServerLink* link);
  void AddPosition(double x, double y, double z);
  BOOL DeleteCurrentPosition();
  BOOL ClearPositions();
  LONG PositionCount();
  LONG CurrentPosition();
  void WritePositionsToCarrier();
  void ReadPositionsFromCarrier();

  // ---- fit values of the evaluation page ----
  void SetupFitTable(LONG columns);
  void SetFitValue(LONG row, LONG column, double value);
  static CString FitValueText(LONG row, double value);

  // ---- members ----
  void SetColumnTitle(LONG column, LPCSTR title);
  void InsertRow(LONG row, const std::vector<CString>& texts);
  void DeleteRow(LONG row);
  void DeleteAllRows();
  void SetCellText(LONG row, LONG column, LPCSTR text);
  CString GetCellText(LONG row, LONG column);
  void SelectRow(LONG row);
  LONG RowCount();
  LONG SelectedRow();

 private:
  CFcsServerLink* m_link = nullptr;
};

class COptionButton : public CWnd {
 public:
  void SetState(BOOL on);
};

class CTransmissionSlider {
 public:
  static constexpr int kSteps = 18;
  static const double kScale[kSteps];

  // The slider control and its label, of the dialog.
  BOOL Attach(HWND dialog, int sliderId, int labelId);
  void Detach();
  void UpdateLabel();
  double Fraction() const;
  void SetFraction(double value);
  CBSlider& Slider() { return m_slider; }

 private:
  CBSlider m_slider;
  HWND m_dialog = nullptr;
  int m_labelId = 0;
};

// The camera view: a dispatch failure of a call goes on to its caller.
class CCamera : public CWnd {
 public:
  void GetImageSize(LONG& width, LONG& height);
  void StartAcquisition(LONG mode);  // 3: continuously
  void ReleaseCamera();
  void TakeCamera();
  // The reason of the view's last failure, from the thread's COM error
  // information (taken, so asked once); empty when there is none.
  static CString TakeFailureText();
};
