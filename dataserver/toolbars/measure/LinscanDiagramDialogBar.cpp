/*
 * Stacks a title and two toolbars, one for markers and zoom and one for the value table, and keeps
 * the copy and save buttons in step with the table. Those two are enabled only when the show
 * button is down and m_tableAvailable is set; a change of either leads to UpdateTableButtons.
 * CalcLayout stores rectangles, which WM_SIZE applies to the toolbars and WM_PAINT relies on for
 * the title.
 */
#include "dataserver/toolbars/measure/LinscanDiagramDialogBar.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CLinscanDiagramDialogBar, CDialogBarWithPipes)

BEGIN_MESSAGE_MAP(CLinscanDiagramDialogBar, CDialogBarWithPipes)
ON_COMMAND(kCmdLinscanShowTable, UpdateTableButtons)
ON_COMMAND_RANGE(kCmdLinscanAutozoom, kCmdLinscanSaveTable, OnEmptyRange)
ON_COMMAND(kCmdLinscanZoom, OnEmpty)
END_MESSAGE_MAP()

CLinscanDiagramDialogBar::~CLinscanDiagramDialogBar() {
  m_markers.DestroyWindow();
  m_table.DestroyWindow();
}

BOOL CLinscanDiagramDialogBar::CreateToolButtons() {
  // Emptying both toolbars first lets a repeated call rebuild the buttons without duplicates.
  m_markers.RemoveAllButtons();
  m_table.RemoveAllButtons();
  // Pictures only; a caption stands in for a picture the module lacks.
  const struct {
    CKqvToolbarControl* toolbar;
    int id, picture;
    const char* standIn;
    int style, state;
  } buttons[] = {
      {&m_markers, kCmdLinscanMarker1, 5195, "Marker 1", kButtonRadio, kButtonEnabled},
      {&m_markers, kCmdLinscanZoom, 5196, "Zoom", kButtonRadio, kButtonEnabled | kButtonDown},
      {&m_markers, kCmdLinscanMarker2, 5197, "Marker 2", kButtonRadio, kButtonEnabled},
      {&m_markers, kCmdLinscanAutozoom, 5198, "Autozoom", 0, kButtonEnabled},
      {&m_table, kCmdLinscanShowTable, 1094, "Show Table", kButtonToggle, kButtonEnabled},
      {&m_table, kCmdLinscanCopyTable, 1091, "Copy Table", 0, kButtonEnabled},
      {&m_table, kCmdLinscanSaveTable, 1093, "Save Table", 0, kButtonEnabled},
  };
  for (const auto& b : buttons)
    if (!b.toolbar->AddPictureButton(b.id, b.picture, b.standIn, b.style, b.state)) return FALSE;
  return TRUE;
}

BOOL CLinscanDiagramDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  if (!m_markers.CreateInWindow(this, nullptr, 0, nullptr) || !m_table.CreateInWindow(this, nullptr, 0, nullptr) ||
      !m_title.Measure(this))
    return FALSE;
  m_markers.SetLayout(2, 2, TRUE);
  // Copy and save are added as enabled although the show button starts released; this brings them
  // into line.
  UpdateTableButtons();
  return TRUE;
}

void CLinscanDiagramDialogBar::SetTableAvailable(BOOL available) {
  m_tableAvailable = available;
  UpdateTableButtons();
}

void CLinscanDiagramDialogBar::UpdateTableButtons() {
  const BOOL on = IsTableShown() && m_tableAvailable;
  m_table.EnableButton(kCmdLinscanCopyTable, on);
  m_table.EnableButton(kCmdLinscanSaveTable, on);
}

CSize CLinscanDiagramDialogBar::CalcLayout(int minWidth, int minHeight) {
  RECT markers{}, table{};
  m_markers.CalcSize(&markers);
  m_table.CalcSize(&table);
  int c = std::max<int>({markers.right, table.right, m_title.GetSize().cx});
  // The content width is made even: 101 becomes 102. With minWidth 120, a is then 120 and x is 9.
  c += c % 2;
  const int a = std::max(minWidth, c + 8), x = (a - c) / 2;
  const SIZE title = m_title.GetSize();
  m_title.m_rect = RECT{(a - title.cx) / 2, 4, (a - title.cx) / 2 + title.cx, 4 + title.cy};
  m_markersRect = RECT{x, m_title.m_rect.bottom + 4, x + c, m_title.m_rect.bottom + 4 + markers.bottom};
  m_tableRect = RECT{x, m_markersRect.bottom + 4, x + c, m_markersRect.bottom + 4 + table.bottom};
  // Spare height goes between the two toolbars: a table ending at 150 with minHeight 200 moves
  // down 46 to end at 196, which keeps the 4 pixel margin.
  if (m_tableRect.bottom + 4 < minHeight) ::OffsetRect(&m_tableRect, 0, minHeight - 4 - m_tableRect.bottom);
  return CSize(a, m_tableRect.bottom + 4);
}

LRESULT CLinscanDiagramDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_markers.MoveTo(m_markersRect, TRUE);
    m_table.MoveTo(m_tableRect, TRUE);
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // The title goes on after the base class has painted, so that painting cannot cover it.
    m_title.Paint(this, nullptr);
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
