#pragma once
// The camera window: the camera view alone, the window sized to its
// picture; the view may ask for another size or to be closed.
//
// Ownership: made on the stack for one modal run by "Carrier Position".
// Threads: the host's main thread.
#include "fcs/methodui/dialogs/OutsideControlWrappers.h"
#include "platform/afx/Dialog.h"

class CCameraZoomDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 225;
  static constexpr int kView = 1247;

  explicit CCameraZoomDlg(CWnd* parent = nullptr);
  ~CCameraZoomDlg() override;

  // The view's requests: a client rectangle (the window keeps its top-left
  // corner), closing, and a failure told in a box.
  void OnViewResize(LONG left, LONG top, LONG right, LONG bottom);
  void OnViewClose() { EndDialog(IDOK); }
  void OnViewFailure();

 protected:
  BOOL OnInitDialog() override;
  DECLARE_EVENTSINK_MAP()

 private:
  CCamera m_view;
};
