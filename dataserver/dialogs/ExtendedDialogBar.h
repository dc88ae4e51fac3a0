#pragma once
// CExtendedDialogBar: the base of the data server's dialog bars. It starts
// from a nearly empty template (3099), creates its controls in code and
// places them itself on every size change (CalcLayout); it tells the frame
// the size it needs when docked. Its helper (owner: the bar, notification
// window: the frame) binds numbers and forwards the commands of the
// controls it created to the frame. A click on the bar's background
// neither drags nor floats it.
//
// Owned by its frame's owner (usually a member of the frame); destroyed with
// the frame; lives on the frame's window thread.
#include "dataserver/dialogs/DialogBarControlHelper.h"
#include "platform/afx/DialogBar.h"

inline constexpr UINT kDialogBarTemplate = 3099;

class CExtendedDialogBar : public CDialogBar {
  DECLARE_DYNCREATE(CExtendedDialogBar)
 public:
  CExtendedDialogBar();

  virtual void OnVScroll(UINT code, UINT position, CWnd* control);
  virtual void OnHScroll(UINT code, UINT position, CWnd* control);
  // Places the controls for the size and returns the size the bar needs.
  virtual CSize CalcLayout(int width, int height);
  // Concrete bars call this first, then create their controls.
  virtual BOOL Create(CWnd* parent, DWORD style, UINT id);
  // Concrete bars set up their tool buttons here.
  virtual BOOL CreateToolButtons() { return TRUE; }

  CSize CalcDynamicLayout(int length, DWORD mode) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  INT_PTR OnToolHitTest(POINT point, TOOLINFOA* info) const override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void SetDockLengthHint(int length);
  int GetDockLengthHint() const { return m_dockLengthHint; }
  int GetFloatingHeight();
  // Lays the bar out again at its last client size; the WM_SIZE result.
  LRESULT RepeatLayout();
  UINT GetBarId() const { return m_barId; }

  CDialogBarControlHelper m_helper;

 protected:
  UINT m_barId = 0;
  int m_dockLengthHint = 350;
  int m_clientWidth = 0, m_clientHeight = 0;
};

// The bar's starting template, made once and kept as a resource of every module.
void EnsureDialogBarTemplate();
