/*
 * Builds the five toolbars and the colour window of the profile bar, stacks them in one column and
 * keeps dependent buttons in step. CalcLayout only computes rectangles; WM_SIZE runs it for the
 * client size and then moves the children to the result. The line mode, the markers and the table
 * switch have no copy in the bar: their getters ask the buttons. The width is also held in
 * m_lineWidth, which SetLineWidth and OnWidth both write. Several commands are mapped to an empty
 * handler, so the bar itself does nothing for them.
 */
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
  // m_colors is not in this list because its own destructor destroys its window.
  for (CKqvToolbarControl* t : {&m_modes, &m_widths, &m_diagramInImage, &m_markers, &m_table}) t->DestroyWindow();
}

BOOL CProfileDialogBar::CreateToolButtons() {
  for (CKqvToolbarControl* t : {&m_modes, &m_widths, &m_diagramInImage, &m_markers, &m_table}) t->RemoveAllButtons();
  // Pictures only, but for "Diagr. in Image"; a caption stands in for a
  // picture the module lacks.
  const struct {
    CKqvToolbarControl* toolbar;
    int id, picture;
    const char* standIn;
    int style, state;
  } buttons[] = {
      {&m_modes, kCmdLineMoveMode, 5190, "Move", kButtonRadio, kButtonEnabled},
      {&m_modes, kCmdLineSetMode, 5191, "Set", kButtonRadio, kButtonEnabled},
      {&m_modes, kCmdProfilePolyLineMode, 5192, "Poly", kButtonRadio, kButtonEnabled},
      {&m_modes, kCmdProfileFreeShapeMode, 5193, "Free", kButtonRadio, kButtonEnabled},
  };
  for (const auto& b : buttons)
    if (!b.toolbar->AddPictureButton(b.id, b.picture, b.standIn, b.style, b.state)) return FALSE;
  for (int w = 1; w <= 6; ++w) {
    HBITMAP image = LoadLineWidthPicture(w);
    if (!m_widths.AddButtonFromHandle(kCmdProfileWidth1 + w - 1, image, image ? nullptr : LineWidthCaption(w),
                                      kButtonRadio, kButtonEnabled))
      return FALSE;  // a button that could not be added deleted the picture
  }
  if (!m_diagramInImage.AddButtonFromHandle(kCmdProfileDiagramInImage, nullptr, "Diagr. in Image", kButtonToggle,
                                            kButtonEnabled))
    return FALSE;
  // The button already has its caption, so the outcome of this call is not checked: a missing
  // picture does not stop the bar from being made.
  m_diagramInImage.SetButtonBitmapFromResource(kCmdProfileDiagramInImage, 5199);
  const struct {
    CKqvToolbarControl* toolbar;
    int id, picture;
    const char* standIn;
    int style, state;
  } rest[] = {
      {&m_markers, kCmdProfileMarker1, 5195, "Marker 1", kButtonRadio, kButtonEnabled},
      {&m_markers, kCmdProfileZoom, 5196, "Zoom", kButtonRadio, kButtonEnabled | kButtonDown},
      {&m_markers, kCmdProfileMarker2, 5197, "Marker 2", kButtonRadio, kButtonEnabled},
      {&m_markers, kCmdProfileAutozoom, 5198, "Autozoom", 0, kButtonEnabled},
      {&m_table, kCmdProfileShowTable, 1094, "Show Table", kButtonToggle, kButtonEnabled},
      {&m_table, kCmdProfileCopyTable, 1091, "Copy Table", 0, kButtonEnabled},
      {&m_table, kCmdProfileSaveTable, 1093, "Save Table", 0, kButtonEnabled},
  };
  for (const auto& b : rest)
    if (!b.toolbar->AddPictureButton(b.id, b.picture, b.standIn, b.style, b.state)) return FALSE;
  return TRUE;
}

BOOL CProfileDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  for (CKqvToolbarControl* t : {&m_modes, &m_widths, &m_diagramInImage, &m_markers, &m_table})
    if (!t->CreateInWindow(this, nullptr, 0, nullptr)) return FALSE;
  if (!m_colors.CreateIn(this, kProfileColorWindowId) || !m_title.Measure(this)) return FALSE;
  // The first two numbers of each layout multiply to the number of buttons CreateToolButtons gives
  // that toolbar: 4, 6, 1, 4 and 3. Keep the two in step when a button is added or removed.
  m_modes.SetLayout(2, 2, FALSE);
  m_widths.SetLayout(3, 2, FALSE);
  m_diagramInImage.SetLayout(1, 1, FALSE);
  m_markers.SetLayout(2, 2, TRUE);
  m_table.SetLayout(3, 1, FALSE);
  // The two calls bring the buttons in line with the starting state: Copy and Save follow Show
  // Table, and the button of the present m_lineWidth is pressed.
  OnShowTable();
  SetLineWidth(m_lineWidth);
  return TRUE;
}

void CProfileDialogBar::SetLineWidth(int width) {
  // Stored even when no button fits: after a width of 9 no button is down and GetLineWidth still
  // returns 9.
  m_lineWidth = width;
  if (width >= 1 && width <= 6)
    m_widths.PressButton(kCmdProfileWidth1 + width - 1, TRUE);
  else
    m_widths.ReleaseAllButtons();
}

// The width ids have to stay consecutive and in order: id 2426 gives 2426 - 2424 + 1 = 3, and
// CreateToolButtons and SetLineWidth count the same way.
void CProfileDialogBar::OnWidth(UINT id) { m_lineWidth = static_cast<int>(id) - kCmdProfileWidth1 + 1; }

void CProfileDialogBar::OnShowTable() {
  const BOOL on = IsTableShown();
  m_table.EnableButton(kCmdProfileCopyTable, on);
  m_table.EnableButton(kCmdProfileSaveTable, on);
}

void CProfileDialogBar::OnColor() { m_helper.ForwardCommand(this, kProfileColorWindowId, 0, FALSE); }

// Stores the rectangles as a side effect of measuring, so a call with another height leaves them
// changed until the next call. The minimum width is ignored: the widest child or the title sets
// the column.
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
  // The colour window keeps its own width and is not widened to the column as the toolbars are.
  m_colorsRect.right = 4 + colors.right;
  m_diagramInImageRect = below(m_colorsRect, sizes[2].bottom);
  m_markersRect = below(m_diagramInImageRect, sizes[3].bottom);
  m_tableRect = below(m_markersRect, sizes[4].bottom);
  if (m_tableRect.bottom + 4 < minHeight) {
    // Spare height goes to the colour window. With a table bottom of 400 and a minimum height of
    // 500 the drop is 96: the last three toolbars move down by 96, the colours stretch to 4 above
    // the first of them, and the returned height is 500.
    const int drop = minHeight - 4 - m_tableRect.bottom;
    for (RECT* r : {&m_diagramInImageRect, &m_markersRect, &m_tableRect}) ::OffsetRect(r, 0, drop);
    m_colorsRect.bottom = m_diagramInImageRect.top - 4;
  }
  return CSize(c + 8, m_tableRect.bottom + 4);
}

LRESULT CProfileDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // Has to run before the moves below, which use the rectangles it stores; for WM_SIZE the two
    // words of lParam are the client width and height.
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
    // Painted after the base class has handled the message, so that its painting cannot cover the
    // title.
    m_title.Paint(this, nullptr);
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
