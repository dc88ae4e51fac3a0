#pragma once
// CProfileDialogBar ("Profile"): the bar beside the intensity-profile view:
// how the profile line is drawn on the image (move, set, poly-line or free
// shape), its width (1 to 6) and colour, drawing the diagram into the image,
// the markers and zoom of the diagram, and the value table.
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only.
#include "dataserver/toolbars/bars/BarTitle.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "dataserver/toolbars/measure/LinscanXyDialogBar.h"
#include "dataserver/toolbars/measure/ProfileColorSelectWindow.h"

enum : int {
  kCmdProfilePolyLineMode = 2546,
  kCmdProfileFreeShapeMode = 2545,
  kCmdProfileWidth1 = 2424,
  kCmdProfileWidth6 = 2429,
  kCmdProfileDiagramInImage = 2540,
  kCmdProfileMarker1 = 2542,
  kCmdProfileZoom = 2550,
  kCmdProfileMarker2 = 2543,
  kCmdProfileAutozoom = 2536,
  kCmdProfileShowTable = 2549,
  kCmdProfileCopyTable = 2539,
  kCmdProfileSaveTable = 2547,
  kProfileColorWindowId = 2417,
};

class CProfileDialogBar : public CDialogBarWithPipes {
  DECLARE_DYNCREATE(CProfileDialogBar)
 public:
  CProfileDialogBar() = default;
  ~CProfileDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  BOOL IsMoveLineMode() const { return m_modes.IsButtonDown(kCmdLineMoveMode); }
  BOOL IsSetLineMode() const { return m_modes.IsButtonDown(kCmdLineSetMode); }
  BOOL IsPolyLineMode() const { return m_modes.IsButtonDown(kCmdProfilePolyLineMode); }
  BOOL IsFreeShapeMode() const { return m_modes.IsButtonDown(kCmdProfileFreeShapeMode); }
  void SelectSetLineMode() { m_modes.PressButton(kCmdLineSetMode, TRUE); }
  // Another tool took the mouse.
  void ReleaseLineModes() { m_modes.ReleaseAllButtons(); }
  // 1 to 6 presses its button; any other width releases them all.
  void SetLineWidth(int width);
  int GetLineWidth() const { return m_lineWidth; }
  COLORREF GetDrawingColor() const { return m_colors.GetSelectedColor(); }
  void SelectMarker1() { m_markers.PressButton(kCmdProfileMarker1, TRUE); }
  void SelectMarker2() { m_markers.PressButton(kCmdProfileMarker2, TRUE); }
  BOOL IsMarkerMode() const {
    return m_markers.IsButtonDown(kCmdProfileMarker2) || m_markers.IsButtonDown(kCmdProfileMarker1);
  }
  BOOL IsDiagramInImage() const { return m_diagramInImage.IsButtonDown(kCmdProfileDiagramInImage); }
  BOOL IsTableShown() const { return m_table.IsButtonDown(kCmdProfileShowTable); }

  CKqvToolbarControl m_modes, m_widths, m_diagramInImage, m_markers, m_table;
  CProfileColorSelectWindow m_colors;
  CBarTitle m_title{"Profile"};
  RECT m_modesRect{}, m_widthsRect{}, m_colorsRect{}, m_diagramInImageRect{}, m_markersRect{}, m_tableRect{};

 protected:
  void OnWidth(UINT id);
  void OnShowTable();
  void OnColor();
  void OnEmpty() {}
  DECLARE_MESSAGE_MAP()

 private:
  int m_lineWidth = 1;
};
