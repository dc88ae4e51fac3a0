#include "dataserver/toolbars/measure/ProfileDialogBar.h"

#include <algorithm>

#include "dataserver/toolbars/controls/LineWidthBitmap.h"

IMPLEMENT_DYNCREATE(CProfileDialogBar, CDialogBarWithPipes)

BEGIN_MESSAGE_MAP(CProfileDialogBar, CDialogBarWithPipes)
ON_COMMAND_RANGE(kCmdProfileWidth1, kCmdProfileWidth6, OnWidth)
ON_COMMAND(kCmdProfileShowTable, OnShowTable)
ON_COMMAND(kProfileColorWindowId, OnColor)
ON_COMMAND(kCmdProfileAutozoom, OnEmpty)
ON_COMMAND(kCmdProfileCopyTable, OnEmpty)
ON_COMMAND(kCmdProfileDiagramInImage, OnEmpty)
ON_COMMAND(kCmdProfileMarker1, OnEmpty)
ON_COMMAND(kCmdProfileMarker2, OnEmpty)
ON_COMMAND(kCmdProfileSaveTable, OnEmpty)
ON_COMMAND(kCmdProfileZoom, OnEmpty)
END_MESSAGE_MAP()

CProfileDialogBar::~CProfileDialogBar() {
  for (CKqvToolbarControl* t : {&m_modes, &m_widths, &m_diagramInImage, &m_markers, &m_table}) t->DestroyWindow();
}

BOOL CProfileDialogBar::CreateToolButtons() {
  for (CKqvToolbarControl* t : {&m_modes, &m_widths, &m_diagramInImage, &m_markers, &m_table}) t->RemoveAllButtons();
  if (!m_modes.AddButtonFromHandle(kCmdLineMoveMode, nullptr, "Move", kButtonRadio, kButtonEnabled) ||
      !m_modes.AddButtonFromHandle(kCmdLineSetMode, nullptr, "Set", kButtonRadio, kButtonEnabled) ||
      !m_modes.AddButtonFromHandle(kCmdProfilePolyLineMode, nullptr, "Poly", kButtonRadio, kButtonEnabled) ||
      !m_modes.AddButtonFromHandle(kCmdProfileFreeShapeMode, nullptr, "Free", kButtonRadio, kButtonEnabled))
    return FALSE;
  for (int w = 1; w <= 6; ++w) {
    HBITMAP image = LoadLineWidthPicture(w);
    if (!m_widths.AddButtonFromHandle(kCmdProfileWidth1 + w - 1, image, image ? nullptr : LineWidthCaption(w),
                                      kButtonRadio, kButtonEnabled))
      return FALSE;  // a button that could not be added deleted the picture
  }
  if (!m_diagramInImage.AddButtonFromHandle(kCmdProfileDiagramInImage, nullptr, "Diagr. in Image", kButtonToggle,
                                            kButtonEnabled) ||
      !m_markers.AddButtonFromHandle(kCmdProfileMarker1, nullptr, "Marker 1", kButtonRadio, kButtonEnabled) ||
      !m_markers.AddButtonFromHandle(kCmdProfileZoom, nullptr, "Zoom", kButtonRadio, kButtonEnabled | kButtonDown) ||
      !m_markers.AddButtonFromHandle(kCmdProfileMarker2, nullptr, "Marker 2", kButtonRadio, kButtonEnabled) ||
      !m_markers.AddButtonFromHandle(kCmdProfileAutozoom, nullptr, "Autozoom", 0, kButtonEnabled) ||
      !m_table.AddButtonFromHandle(kCmdProfileShowTable, nullptr, "Show Table", kButtonToggle, kButtonEnabled) ||
      !m_table.AddButtonFromHandle(kCmdProfileCopyTable, nullptr, "Copy Table", 0, kButtonEnabled) ||
      !m_table.AddButtonFromHandle(kCmdProfileSaveTable, nullptr, "Save Table", 0, kButtonEnabled))
    return FALSE;
  // The bitmap resources; a picture the module lacks leaves the button its caption alone.
  const struct {
    CKqvToolbarControl* toolbar;
    int id, picture;
  } pictures[] = {{&m_modes, kCmdLineMoveMode, 5190},        {&m_modes, kCmdLineSetMode, 5191},
                  {&m_modes, kCmdProfilePolyLineMode, 5192}, {&m_modes, kCmdProfileFreeShapeMode, 5193},
                  {&m_markers, kCmdProfileMarker1, 5195},    {&m_markers, kCmdProfileZoom, 5196},
                  {&m_markers, kCmdProfileMarker2, 5197},    {&m_markers, kCmdProfileAutozoom, 5198},
                  {&m_table, kCmdProfileShowTable, 1094},    {&m_table, kCmdProfileCopyTable, 1091},
                  {&m_table, kCmdProfileSaveTable, 1093},    {&m_diagramInImage, kCmdProfileDiagramInImage, 5199}};
  for (const auto& p : pictures) p.toolbar->SetButtonBitmapFromResource(p.id, p.picture);
  return TRUE;
}

BOOL CProfileDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  for (CKqvToolbarControl* t : {&m_modes, &m_widths, &m_diagramInImage, &m_markers, &m_table})
    if (!t->CreateInWindow(this, nullptr, 0, nullptr)) return FALSE;
  if (!m_colors.CreateIn(this, kProfileColorWindowId) || !m_title.Measure(this)) return FALSE;
  m_modes.SetLayout(2, 2, FALSE);
  m_widths.SetLayout(3, 2, FALSE);
  m_diagramInImage.SetLayout(1, 1, FALSE);
  m_markers.SetLayout(2, 2, TRUE);
  m_table.SetLayout(3, 1, FALSE);
  OnShowTable();
  SetLineWidth(m_lineWidth);
  return TRUE;
}

void CProfileDialogBar::SetLineWidth(int width) {
  m_lineWidth = width;
  if (width >= 1 && width <= 6)
    m_widths.PressButton(kCmdProfileWidth1 + width - 1, TRUE);
  else
    m_widths.ReleaseAllButtons();
}

void CProfileDialogBar::OnWidth(UINT id) { m_lineWidth = static_cast<int>(id) - kCmdProfileWidth1 + 1; }

void CProfileDialogBar::OnShowTable() {
  const BOOL on = IsTableShown();
  m_table.EnableButton(kCmdProfileCopyTable, on);
  m_table.EnableButton(kCmdProfileSaveTable, on);
}

void CProfileDialogBar::OnColor() { m_helper.ForwardCommand(this, kProfileColorWindowId, 0, FALSE); }

CSize CProfileDialogBar::CalcLayout(int, int minHeight) {
  RECT sizes[5]{}, colors{};
  CKqvToolbarControl* toolbars[] = {&m_modes, &m_widths, &m_diagramInImage, &m_markers, &m_table};
  int c = std::max<int>(m_title.GetSize().cx, 0);
  for (int i = 0; i < 5; ++i) {
    toolbars[i]->CalcSize(&sizes[i]);
    c = std::max<int>(c, sizes[i].right);
  }
  m_colors.CalcSize(&colors);
  c = std::max<int>(c, colors.right);
  c += c % 2;
  auto below = [&](const RECT& above, int height) { return RECT{4, above.bottom + 4, 4 + c, above.bottom + 4 + height}; };
  m_title.m_rect = RECT{4, 4, 4 + c, 4 + m_title.GetSize().cy};
  m_modesRect = below(m_title.m_rect, sizes[0].bottom);
  m_widthsRect = below(m_modesRect, sizes[1].bottom);
  m_colorsRect = below(m_widthsRect, colors.bottom);
  m_colorsRect.right = 4 + colors.right;
  m_diagramInImageRect = below(m_colorsRect, sizes[2].bottom);
  m_markersRect = below(m_diagramInImageRect, sizes[3].bottom);
  m_tableRect = below(m_markersRect, sizes[4].bottom);
  if (m_tableRect.bottom + 4 < minHeight) {
    const int drop = minHeight - 4 - m_tableRect.bottom;
    for (RECT* r : {&m_diagramInImageRect, &m_markersRect, &m_tableRect}) ::OffsetRect(r, 0, drop);
    m_colorsRect.bottom = m_diagramInImageRect.top - 4;
  }
  return CSize(c + 8, m_tableRect.bottom + 4);
}

LRESULT CProfileDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_modes.MoveTo(m_modesRect, TRUE);
    m_widths.MoveTo(m_widthsRect, TRUE);
    m_diagramInImage.MoveTo(m_diagramInImageRect, TRUE);
    m_markers.MoveTo(m_markersRect, TRUE);
    m_table.MoveTo(m_tableRect, TRUE);
    m_colors.MoveWindow(&m_colorsRect, TRUE);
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
