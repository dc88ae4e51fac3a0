#pragma once
// CLinscanDiagramDialogBar ("Diagram"): the bar beside the line-scan diagram:
// the two markers and the diagram zoom, autozoom, and the value table with
// its copy and save buttons (usable only while the view has a table).
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only.
#include "dataserver/toolbars/bars/BarTitle.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"

enum : int {
  kCmdLinscanMarker1 = 2172,
  kCmdLinscanZoom = 2176,
  kCmdLinscanMarker2 = 2173,
  kCmdLinscanAutozoom = 2170,
  kCmdLinscanShowTable = 2175,
  kCmdLinscanCopyTable = 2171,
  kCmdLinscanSaveTable = 2174,
};

class CLinscanDiagramDialogBar : public CDialogBarWithPipes {
  DECLARE_DYNCREATE(CLinscanDiagramDialogBar)
 public:
  CLinscanDiagramDialogBar() = default;
  ~CLinscanDiagramDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void SelectMarker1() { m_markers.PressButton(kCmdLinscanMarker1, TRUE); }
  void SelectMarker2() { m_markers.PressButton(kCmdLinscanMarker2, TRUE); }
  BOOL IsMarkerMode() const {
    return m_markers.IsButtonDown(kCmdLinscanMarker1) || m_markers.IsButtonDown(kCmdLinscanMarker2);
  }
  BOOL IsTableShown() const { return m_table.IsButtonDown(kCmdLinscanShowTable); }
  void SetTableAvailable(BOOL available);

  CKqvToolbarControl m_markers, m_table;
  CBarTitle m_title{"Diagram"};
  BOOL m_tableAvailable = 1;
  RECT m_markersRect{}, m_tableRect{};

 protected:
  void UpdateTableButtons();
  void OnEmpty() {}
  void OnEmptyRange(UINT) {}
  DECLARE_MESSAGE_MAP()
};
