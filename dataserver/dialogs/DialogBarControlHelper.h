#pragma once
// CDialogBarControlHelper: the control helper of a dialog bar or dialog
// view. Its owner is that bar or view; it creates the bar's controls in code
// (placed later by the bar's layout) and forwards their commands, and a
// bound value changed by the user, to its notification window.
//
// Embedded in its owner; lives on the owner's window thread. The control
// objects it creates belong to the caller (the concrete bar).
#include "dataserver/dialogs/DialogControlHelper.h"
#include "platform/afx/Button.h"
#include "platform/afx/ComboBox.h"
#include "platform/afx/Edit.h"
#include "platform/afx/ListBox.h"
#include "platform/afx/ScrollBar.h"
#include "platform/afx/SliderCtrl.h"
#include "platform/afx/SpinButtonCtrl.h"

class CDialogBarControlHelper : public CDialogControlHelper {
 public:
  // A bar whose sliders or spins stand for values in its own way converts
  // the helper's scaled values (value / resolution) to positions and back.
  struct IValueConversion {
    virtual double ControlToValue(int controlId, double position) = 0;
    virtual double ValueToControl(int controlId, double value) = 0;

   protected:
    ~IValueConversion() = default;
  };

  // A bar that reacts to its own bound values hears of each change before
  // the change is passed on.
  struct IValueChangeHandler {
    virtual void OnBoundValueChanged(int editId) = 0;

   protected:
    ~IValueChangeHandler() = default;
  };

  explicit CDialogBarControlHelper(CWnd* owner) : m_owner(owner) {}
  void SetValueChangeHandler(IValueChangeHandler* handler) { m_valueHandler = handler; }

  // Null: positions are the scaled values unchanged.
  void SetValueConversion(IValueConversion* conversion) { m_conversion = conversion; }
  double ControlToValue(int controlId, double position) override {
    return m_conversion ? m_conversion->ControlToValue(controlId, position)
                        : CDialogControlHelper::ControlToValue(controlId, position);
  }
  double ValueToControl(int controlId, double value) override {
    return m_conversion ? m_conversion->ValueToControl(controlId, value)
                        : CDialogControlHelper::ValueToControl(controlId, value);
  }

  CWnd* GetOwner() const { return m_owner; }

  // Posts WM_COMMAND (edit id, code 0, the owner's window) to the
  // notification window when the edit's id is a forwarded one.
  void OnValueChanged(int editId) override;

  BOOL AddIntControl(int* variable, int editId, int sliderId, int spinId, double resolution, double displayFactor,
                     double minimum, double maximum, double lineStep, double pageStep, BOOL exponent = FALSE) {
    return CDialogControlHelper::AddIntControl(m_owner, variable, editId, sliderId, spinId, resolution, displayFactor,
                                               minimum, maximum, lineStep, pageStep, exponent);
  }
  BOOL AddDoubleControl(double* variable, int editId, int sliderId, int spinId, double resolution,
                        double displayFactor, double minimum, double maximum, double lineStep, double pageStep,
                        BOOL exponent = FALSE) {
    return CDialogControlHelper::AddDoubleControl(m_owner, variable, editId, sliderId, spinId, resolution,
                                                  displayFactor, minimum, maximum, lineStep, pageStep, exponent);
  }

  // Each creates the control in the owner with an empty rectangle, visible,
  // with the helper's font (not scroll bars, spins and sliders), and
  // registers its id for forwarding. A null object is allocated here (and
  // deleted again on failure). The control object, or null.
  CEdit* CreateEdit(CEdit* edit, int id, DWORD style, DWORD exStyle);
  CEdit* CreateNumericEdit(CEdit* edit, int id, DWORD style, DWORD exStyle);
  CComboBox* CreateCombo(CComboBox* combo, int id, DWORD style, DWORD exStyle);
  CListBox* CreateListBox(CListBox* list, int id, DWORD style, DWORD exStyle);
  CScrollBar* CreateScrollBar(CScrollBar* bar, int id, DWORD style, DWORD exStyle);
  CSpinButtonCtrl* CreateSpin(CSpinButtonCtrl* spin, int id, DWORD style, DWORD exStyle);
  CButton* CreateCheckBox(CButton* button, int id, DWORD style, DWORD exStyle, UINT stringId);
  CSliderCtrl* CreateSlider(CSliderCtrl* slider, int id, DWORD style, DWORD exStyle, double minimum, double maximum);

 private:
  template <typename Control>
  Control* CreateControl(Control* given, Control* made, const char* windowClass, const char* text, int id,
                         DWORD style, DWORD exStyle, bool withFont);

  CWnd* m_owner;
  IValueChangeHandler* m_valueHandler = nullptr;
  IValueConversion* m_conversion = nullptr;
};
