#pragma once
// CDialogControlHelper: keeps bound numbers - each shown by an edit field and
// optionally a slider and a spin control - in step with their program
// variables, ranges, resolutions and steps. Embedded in the data server's
// dialogs, dialog bars and dialog views; the owner routes its scroll
// messages, commands and the edit fields' key notifications here.
//
// Lives on the owner's window thread. A binding lasts until Clear; the bound
// variable must outlive the owner's window, the helper writes it on every change.
#include <vector>

#include "dataserver/core/NumericEdit.h"
#include "platform/afx/Wnd.h"

class CDialogControlHelper {
 public:
  struct Binding {
    BOOL isInt = FALSE;
    int editId = 0, sliderId = 0, spinId = 0;
    double minimum = 0, maximum = 0;  // value units
    double lineStep = 0, pageStep = 0;
    double displayFactor = 1;  // the edit shows value x displayFactor
    int* intVariable = nullptr;
    double value = 0;  // the current value unless doubleVariable is set
    double* doubleVariable = nullptr;
    double resolution = 0;   // smallest meaningful difference
    double sliderScale = 1;  // slider position = value x sliderScale
    double spinScale = 1;    // spin position = (value + spinOffset) x spinScale
    double spinOffset = 0;
    BOOL spinReady = FALSE;
    CWnd* editObject = nullptr;  // the CNumericEdit attached, owned here
  };

  CDialogControlHelper() = default;
  virtual ~CDialogControlHelper() { Clear(); }
  CDialogControlHelper(const CDialogControlHelper&) = delete;
  CDialogControlHelper& operator=(const CDialogControlHelper&) = delete;

  // Slider and spin positions pass through this pair with the control's id.
  virtual double ControlToValue(int controlId, double position);
  virtual double ValueToControl(int controlId, double value);
  virtual void OnValueChanged(int editId);

  BOOL AddIntControl(CWnd* dialog, int* variable, int editId, int sliderId, int spinId, double resolution,
                     double displayFactor, double minimum, double maximum, double lineStep, double pageStep);
  BOOL AddDoubleControl(CWnd* dialog, double* variable, int editId, int sliderId, int spinId, double resolution,
                        double displayFactor, double minimum, double maximum, double lineStep, double pageStep);
  BOOL RefreshBinding(CWnd* dialog, int controlId);
  BOOL SetBindingRange(CWnd* dialog, int controlId, double minimum, double maximum);
  BOOL GetBindingRange(int controlId, double* minimum, double* maximum) const;
  BOOL SetDisplayFactor(CWnd* dialog, int controlId, double factor);
  BOOL ValidateAll(CWnd* dialog);
  BOOL OnEditCommand(CWnd* dialog, int controlId, int notification);
  BOOL OnEditKey(CWnd* dialog, int controlId, int keyCode);
  BOOL OnScroll(CWnd* dialog, int scrollCode, int position, CWnd* control);

  BOOL Reset(UINT templateId);
  void Clear();

  // 15 below 1e-15, else how often x is multiplied by 10 to reach 1.
  static int Decimals(double x);

  const Binding* FindBinding(int controlId) const;
  int GetBindingCount() const { return static_cast<int>(m_bindings.size()); }
  BOOL ReportsInvalidInput() const { return m_reportInvalidInput; }
  void SetReportInvalidInput(BOOL on) { m_reportInvalidInput = on; }
  UINT GetTemplateId() const { return m_templateId; }

 private:
  BOOL AddBinding(CWnd* dialog, Binding binding, double variable);
  Binding* Find(int controlId);
  static double Current(const Binding& b) { return b.doubleVariable ? *b.doubleVariable : b.value; }
  static void Store(Binding& b, double value);
  void ShowValue(CWnd* dialog, const Binding& b);
  void RefreshSlider(CWnd* dialog, Binding& b);
  void RefreshSpin(CWnd* dialog, Binding& b);
  BOOL EditToValue(CWnd* dialog, Binding& b);
  void Refuse(CWnd* dialog, const Binding& b, const char* text);
  void ImitateSpinPress(CWnd* dialog, Binding& b, int keyCode);

  BOOL m_reportInvalidInput = FALSE;
  UINT m_templateId = 0;
  std::vector<Binding> m_bindings;
};
