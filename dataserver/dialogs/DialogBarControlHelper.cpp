/*
 * Creates the child controls of a dialog bar and passes on their value changes. The Create methods
 * differ in class, style and font, and share CreateControl, which also registers the new control's
 * id for forwarding. OnValueChanged later checks this registration before it notifies another
 * window.
 */
#include "dataserver/dialogs/DialogBarControlHelper.h"

#include <algorithm>

#include "dataserver/foundation/ModuleStrings.h"
#include "platform/win/WinUser.h"

void CDialogBarControlHelper::OnValueChanged(int editId) {
  // The handler is called directly and for every id, forwarded or not. The window's message is
  // posted, so it arrives later, with notification code 0 and the owner's handle, not the
  // control's, in lParam.
  if (m_valueHandler) m_valueHandler->OnBoundValueChanged(editId);
  CWnd* notify = GetNotifyWindow();
  if (!IsForwardId(editId) || !notify || !::IsWindow(notify->m_hWnd)) return;
  ::PostMessageA(notify->m_hWnd, WM_COMMAND, MAKEWPARAM(editId, 0),
                 reinterpret_cast<LPARAM>(m_owner ? m_owner->m_hWnd : nullptr));
}

// Callers pass either `given`, their own object, or `made`, a new one; the other is null. On
// failure only `made` is deleted, and a given object stays with the caller. The control starts
// with an empty rectangle, so it has to be placed afterwards.
template <typename Control>
Control* CDialogBarControlHelper::CreateControl(Control* given, Control* made, const char* windowClass,
                                                const char* text, int id, DWORD style, DWORD exStyle, bool withFont) {
  Control* control = given ? given : made;
  if (!m_owner || !::IsWindow(m_owner->m_hWnd) ||
      !control->CreateEx(exStyle, windowClass, text, style | WS_CHILD, RECT{0, 0, 0, 0}, m_owner,
                         static_cast<UINT>(id))) {
    delete made;
    return nullptr;
  }
  // Without a font handle the control keeps its default font; FALSE saves a repaint.
  if (withFont && Font().GetSafeHandle()) control->SetFont(Font(), FALSE);
  AddForwardId(id);
  return control;
}

CEdit* CDialogBarControlHelper::CreateEdit(CEdit* edit, int id, DWORD style, DWORD exStyle) {
  return CreateControl<CEdit>(edit, edit ? nullptr : new CEdit, WC_EDIT, "", id, style | WS_VISIBLE, exStyle, true);
}

CEdit* CDialogBarControlHelper::CreateNumericEdit(CEdit* edit, int id, DWORD style, DWORD exStyle) {
  // The numeric class applies only to an edit made here; one passed in keeps its own class and
  // behaviour.
  return CreateControl<CEdit>(edit, edit ? nullptr : new CNumericEdit, WC_EDIT, "", id, style | WS_VISIBLE, exStyle,
                              true);
}

CComboBox* CDialogBarControlHelper::CreateCombo(CComboBox* combo, int id, DWORD style, DWORD exStyle) {
  return CreateControl<CComboBox>(combo, combo ? nullptr : new CComboBox, WC_COMBOBOX, "", id,
                                  style | WS_CHILD | WS_VISIBLE, exStyle, true);
}

CListBox* CDialogBarControlHelper::CreateListBox(CListBox* list, int id, DWORD style, DWORD exStyle) {
  return CreateControl<CListBox>(list, list ? nullptr : new CListBox, WC_LISTBOX, "", id, style | WS_VISIBLE, exStyle,
                                 true);
}

CScrollBar* CDialogBarControlHelper::CreateScrollBar(CScrollBar* bar, int id, DWORD style, DWORD exStyle) {
  // No font is set, as a scroll bar shows no text; the spin button and the slider do the same.
  return CreateControl<CScrollBar>(bar, bar ? nullptr : new CScrollBar, WC_SCROLLBAR, "", id, style | WS_VISIBLE,
                                   exStyle, false);
}

CSpinButtonCtrl* CDialogBarControlHelper::CreateSpin(CSpinButtonCtrl* spin, int id, DWORD style, DWORD exStyle) {
  return CreateControl<CSpinButtonCtrl>(spin, spin ? nullptr : new CSpinButtonCtrl, UPDOWN_CLASS, "", id,
                                        style | WS_VISIBLE, exStyle, false);
}

CButton* CDialogBarControlHelper::CreateCheckBox(CButton* button, int id, DWORD style, DWORD exStyle, UINT stringId) {
  // Id 0 or a string that is not found gives an empty caption, and the check box is still created.
  const char* found = stringId ? FindModuleString(stringId) : nullptr;
  const char* text = found ? found : "";
  return CreateControl<CButton>(button, button ? nullptr : new CButton, WC_BUTTON, text, id,
                                style | WS_VISIBLE | BS_AUTOCHECKBOX, exStyle, true);
}

CSliderCtrl* CDialogBarControlHelper::CreateSlider(CSliderCtrl* slider, int id, DWORD style, DWORD exStyle,
                                                   double minimum, double maximum) {
  CSliderCtrl* made = CreateControl<CSliderCtrl>(slider, slider ? nullptr : new CSliderCtrl, TRACKBAR_CLASS, "", id,
                                                 style | WS_VISIBLE | WS_TABSTOP | TBS_VERT, exStyle, false);
  // CreateControl has already deleted its own object, so there is nothing to release here.
  if (!made) return nullptr;
  // The limits are converted to the control's units, and the conversion may reverse them: if 0.0
  // maps to 100 and 1.0 to 0, low is 100 and high is 0. The smaller one is therefore sent as the
  // range's minimum, giving 0 to 100.
  int low = static_cast<int>(ValueToControl(id, minimum)), high = static_cast<int>(ValueToControl(id, maximum));
  ::SendMessageA(made->m_hWnd, TBM_SETRANGEMIN, FALSE, std::min(low, high));
  ::SendMessageA(made->m_hWnd, TBM_SETRANGEMAX, FALSE, std::max(low, high));
  return made;
}
