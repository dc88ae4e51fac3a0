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
  m_markers.RemoveAllButtons();
  m_table.RemoveAllButtons();
  if (!m_markers.AddButtonFromHandle(kCmdLinscanMarker1, nullptr, "Marker 1", kButtonRadio, kButtonEnabled) ||
      !m_markers.AddButtonFromHandle(kCmdLinscanZoom, nullptr, "Zoom", kButtonRadio, kButtonEnabled | kButtonDown) ||
      !m_markers.AddButtonFromHandle(kCmdLinscanMarker2, nullptr, "Marker 2", kButtonRadio, kButtonEnabled) ||
      !m_markers.AddButtonFromHandle(kCmdLinscanAutozoom, nullptr, "Autozoom", 0, kButtonEnabled) ||
      !m_table.AddButtonFromHandle(kCmdLinscanShowTable, nullptr, "Show Table", kButtonToggle, kButtonEnabled) ||
      !m_table.AddButtonFromHandle(kCmdLinscanCopyTable, nullptr, "Copy Table", 0, kButtonEnabled) ||
      !m_table.AddButtonFromHandle(kCmdLinscanSaveTable, nullptr, "Save Table", 0, kButtonEnabled))
    return FALSE;
  // The bitmap resources; a picture the module lacks leaves the button its caption alone.
  const struct {
    CKqvToolbarControl* toolbar;
    int id, picture;
  } pictures[] = {{&m_markers, kCmdLinscanMarker1, 5195}, {&m_markers, kCmdLinscanZoom, 5196},
                  {&m_markers, kCmdLinscanMarker2, 5197}, {&m_markers, kCmdLinscanAutozoom, 5198},
                  {&m_table, kCmdLinscanShowTable, 1094}, {&m_table, kCmdLinscanCopyTable, 1091},
                  {&m_table, kCmdLinscanSaveTable, 1093}};
  for (const auto& p : pictures) p.toolbar->SetButtonBitmapFromResource(p.id, p.picture);
  return TRUE;
}

BOOL CLinscanDiagramDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  if (!m_markers.CreateInWindow(this, nullptr, 0, nullptr) || !m_table.CreateInWindow(this, nullptr, 0, nullptr) ||
      !m_title.Measure(this))
    return FALSE;
  m_markers.SetLayout(2, 2, TRUE);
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
  c += c % 2;
  const int a = std::max(minWidth, c + 8), x = (a - c) / 2;
  const SIZE title = m_title.GetSize();
  m_title.m_rect = RECT{(a - title.cx) / 2, 4, (a - title.cx) / 2 + title.cx, 4 + title.cy};
  m_markersRect = RECT{x, m_title.m_rect.bottom + 4, x + c, m_title.m_rect.bottom + 4 + markers.bottom};
  m_tableRect = RECT{x, m_markersRect.bottom + 4, x + c, m_markersRect.bottom + 4 + table.bottom};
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
    m_title.Paint(this, nullptr);
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
