#pragma once
// CExtendedDialog: the base of the data server's dialogs. A modal run
// disables every visible top-level window of this process, not only the
// parent, and restores exactly the earlier state; dialogs are parented to
// the host program's main window when one is known; the embedded helper
// binds numbers to edit fields, sliders and spins and offers the control
// utilities; tab controls get pages whose controls come from page
// templates; the window's centre can be saved and restored per settings
// section; group boxes 2009 to 2013 become sunken, titled panels on a
// textured background; closing suppresses the messages about rejected input.
//
// Owned by its caller; used on the thread that owns the dialog. The object
// may outlive its window; a new DoModal starts again from the template.
#include <vector>

#include "dataserver/dialogs/DialogControlHelper.h"
#include "platform/afx/Dialog.h"

inline constexpr UINT kApplyCommand = 3;  // the dialogs' "Apply" button
inline constexpr int kFirstPanelId = 2009, kLastPanelId = 2013;
inline constexpr int kFirstFcsPanelId = 9620, kLastFcsPanelId = 9624;  // the FCS display server's
inline constexpr UINT kProgramIcon = 100;

class CExtendedDialog : public CDialog {
  DECLARE_DYNAMIC(CExtendedDialog)
 public:
  CExtendedDialog() = default;
  CExtendedDialog(UINT templateId, CWnd* parent);

  // -1 when the dialog did not run (no template, no memory for the window lists).
  INT_PTR DoModal() override;
  BOOL CreateModeless();
  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Every scroll message of the dialog comes here: a control's goes to the
  // helper, the dialog's own scroll bars (no control) to the default handling.
  // Derived dialogs override them for scroll bars of their own.
  virtual void OnVScroll(UINT code, UINT position, CWnd* control);
  virtual void OnHScroll(UINT code, UINT position, CWnd* control);
  virtual BOOL DrawButton(int buttonId, UINT bitmapId, HBITMAP bitmap, UINT iconId, BOOL pressed) {
    return m_helper.DrawButton(m_hWnd, buttonId, bitmapId, bitmap, iconId, pressed);
  }
  // Shows the selected page of the tab control and hides its other pages.
  virtual BOOL ShowTabPage(int tabId);

  BOOL RestoreWindowPosition(const char* section);
  void SaveWindowPosition(const char* section);

  // The dialog that was activated last in this process, null while none is active.
  static HWND GetActiveDialog();

  // Tab pages: the page template's controls join the dialog's template.
  BOOL AddTabPage(int tabId, UINT pageTemplateId) {
    return m_helper.TabPages().AddPage(m_helper.InMemoryTemplate(), m_helper.GetTemplateId(), tabId, pageTemplateId);
  }
  BOOL SetTabPageControlState(int tabId, int controlId, BOOL flag) {
    return m_helper.TabPages().SetControlState(tabId, controlId, flag);
  }
  BOOL SetTabPageControlVisible(int tabId, int controlId, BOOL flag) {
    return m_helper.TabPages().SetControlVisible(tabId, controlId, flag);
  }
  BOOL SetTabPageControlEnabled(int tabId, int controlId, BOOL flag) {
    return m_helper.TabPages().SetControlEnabled(tabId, controlId, flag);
  }
  int GetTabPageOfControl(int tabId, int controlId) const {
    return m_helper.TabPages().GetPageOfControl(tabId, controlId);
  }

  BOOL AddIntControl(int* variable, int editId, int sliderId, int spinId, double resolution, double displayFactor,
                     double minimum, double maximum, double lineStep, double pageStep, BOOL exponent = FALSE) {
    return m_helper.AddIntControl(this, variable, editId, sliderId, spinId, resolution, displayFactor, minimum,
                                  maximum, lineStep, pageStep, exponent);
  }
  BOOL AddDoubleControl(double* variable, int editId, int sliderId, int spinId, double resolution,
                        double displayFactor, double minimum, double maximum, double lineStep, double pageStep,
                        BOOL exponent = FALSE) {
    return m_helper.AddDoubleControl(this, variable, editId, sliderId, spinId, resolution, displayFactor, minimum,
                                     maximum, lineStep, pageStep, exponent);
  }
  BOOL RefreshBinding(int controlId) { return m_helper.RefreshBinding(this, controlId); }
  BOOL SetBindingRange(int controlId, double minimum, double maximum) {
    return m_helper.SetBindingRange(this, controlId, minimum, maximum);
  }
  BOOL GetBindingRange(int controlId, double* minimum, double* maximum) const {
    return m_helper.GetBindingRange(controlId, minimum, maximum);
  }
  // The edit of the binding shows its value times the scale.
  BOOL SetDisplayFactor(int controlId, double scale) { return m_helper.SetDisplayFactor(this, controlId, scale); }

  // The helper's control utilities on this dialog.
  void BeginControlLayout() { m_helper.BeginControlLayout(); }
  BOOL EndControlLayout() { return m_helper.EndControlLayout(); }
  BOOL GetControlRect(int id, RECT* out) { return m_helper.GetControlRect(this, id, out); }
  BOOL MoveControl(int id, const RECT& rect) { return m_helper.MoveControl(this, id, rect); }
  BOOL OffsetControl(int id, int dx, int dy) { return m_helper.OffsetControl(this, id, dx, dy); }
  BOOL ShowControl(int id, BOOL show) { return m_helper.ShowControl(this, id, show); }
  BOOL IsControlVisible(int id) { return m_helper.IsControlVisible(this, id); }
  BOOL IsControlEnabled(int id) { return m_helper.IsControlEnabled(this, id); }
  BOOL EnableControl(int id, BOOL enable) { return m_helper.EnableControl(this, id, enable); }
  BOOL EnableAndShowControl(int id, BOOL flag) { return m_helper.EnableAndShowControl(this, id, flag); }
  BOOL SetControlText(int id, const char* text) { return m_helper.SetControlText(this, id, text); }
  BOOL GetControlText(int id, CSafeString& text) { return m_helper.GetControlText(this, id, text); }
  char* GetControlTextCopy(int id) { return m_helper.GetControlTextCopy(this, id); }
  BOOL ResetListBox(int id) { return m_helper.ResetListBox(this, id); }
  BOOL AddListBoxString(int id, const char* text) { return m_helper.AddListBoxString(this, id, text); }
  BOOL AddListBoxResourceString(int id, UINT stringId) { return m_helper.AddListBoxResourceString(this, id, stringId); }
  int GetListBoxSel(int id) { return m_helper.GetListBoxSel(this, id); }
  BOOL SetListBoxSel(int id, int index) { return m_helper.SetListBoxSel(this, id, index); }
  DWORD_PTR GetListBoxSelData(int id) { return m_helper.GetListBoxSelData(this, id); }
  BOOL GetListBoxSelText(int id, CSafeString& text) { return m_helper.GetListBoxSelText(this, id, text); }
  int FindListBoxString(int id, int start, const char* text) { return m_helper.FindListBoxString(this, id, start, text); }
  BOOL LimitText(int id, int count) { return m_helper.LimitText(this, id, count); }
  BOOL SetCheck(int id, int state) { return m_helper.SetCheck(this, id, state); }
  int GetCheck(int id) { return m_helper.GetCheck(this, id); }
  int GetTabSel(int id) { return m_helper.GetTabSel(this, id); }
  BOOL RedrawControl(int id, BOOL erase) { return m_helper.RedrawControl(this, id, erase); }

  CDialogControlHelper& Helper() { return m_helper; }
  BOOL IsModeless() const { return m_isModeless; }

 protected:
  // The windows a modal run disabled, and those it found disabled.
  struct WindowLists {
    std::vector<HWND> enabled, disabled;
  };
  static bool DisableProcessWindows(WindowLists& lists);
  static void RestoreProcessWindows(WindowLists& lists);
  // The panel background; false when it could not be painted.
  bool PaintPanels(HDC hdc);

  // Called after the user changed a bound value (its edit field's id).
  virtual void OnBoundValueChanged(int /*editId*/) {}

  class BoundValueHelper : public CDialogControlHelper {
   public:
    explicit BoundValueHelper(CExtendedDialog* owner) : m_owner(owner) {}
    void OnValueChanged(int editId) override { m_owner->OnBoundValueChanged(editId); }

   private:
    CExtendedDialog* m_owner;
  };
  BoundValueHelper m_helper{this};
  HWND m_hostWindow = nullptr;
  CWnd* m_parent = nullptr;
  BOOL m_isModeless = FALSE;
};
