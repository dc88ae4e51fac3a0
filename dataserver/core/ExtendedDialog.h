#pragma once
// CExtendedDialog: the base of the data server's dialogs. A modal run
// disables every visible top-level window of this process, not only the
// parent, and restores exactly the earlier state; the embedded helper binds
// numbers to edit fields, sliders and spins; the window's centre can be
// saved and restored per settings section; closing suppresses the messages
// about rejected input.
//
// Owned by its caller; used on the thread that owns the dialog. The object
// may outlive its window; a new DoModal starts again from the template.
#include <vector>

#include "dataserver/core/DialogControlHelper.h"
#include "platform/afx/Dialog.h"

inline constexpr UINT kApplyCommand = 3;  // the dialogs' "Apply" button

class CExtendedDialog : public CDialog {
  DECLARE_DYNAMIC(CExtendedDialog)
 public:
  CExtendedDialog() = default;
  CExtendedDialog(UINT templateId, CWnd* parent);

  INT_PTR DoModal() override;
  BOOL CreateModeless();
  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  virtual void OnVScroll(UINT code, UINT position, CWnd* control);
  virtual void OnHScroll(UINT code, UINT position, CWnd* control);

  BOOL RestoreWindowPosition(const char* section);
  void SaveWindowPosition(const char* section);

  BOOL AddIntControl(int* variable, int editId, int sliderId, int spinId, double resolution, double displayFactor,
                     double minimum, double maximum, double lineStep, double pageStep) {
    return m_helper.AddIntControl(this, variable, editId, sliderId, spinId, resolution, displayFactor, minimum,
                                  maximum, lineStep, pageStep);
  }
  BOOL AddDoubleControl(double* variable, int editId, int sliderId, int spinId, double resolution,
                        double displayFactor, double minimum, double maximum, double lineStep, double pageStep) {
    return m_helper.AddDoubleControl(this, variable, editId, sliderId, spinId, resolution, displayFactor, minimum,
                                     maximum, lineStep, pageStep);
  }
  BOOL RefreshBinding(int controlId) { return m_helper.RefreshBinding(this, controlId); }
  BOOL SetBindingRange(int controlId, double minimum, double maximum) {
    return m_helper.SetBindingRange(this, controlId, minimum, maximum);
  }
  BOOL GetBindingRange(int controlId, double* minimum, double* maximum) const {
    return m_helper.GetBindingRange(controlId, minimum, maximum);
  }
  BOOL SetDisplayFactor(int controlId, double factor) { return m_helper.SetDisplayFactor(this, controlId, factor); }

  CDialogControlHelper& Helper() { return m_helper; }
  BOOL IsModeless() const { return m_isModeless; }

 protected:
  // The windows a modal run disabled, and those it found disabled.
  struct WindowLists {
    std::vector<HWND> enabled, disabled;
  };
  static bool DisableProcessWindows(WindowLists& lists);
  static void RestoreProcessWindows(WindowLists& lists);

  CDialogControlHelper m_helper;
  HWND m_hostWindow = nullptr;
  CWnd* m_parent = nullptr;
  BOOL m_isModeless = FALSE;
};
