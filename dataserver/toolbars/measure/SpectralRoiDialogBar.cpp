/*
 * Builds the bar's four toolbars, restores their state from the profile, lays the bar out and
 * passes the drawing choices on to the vector overlay. The popups of the region toolbar are the
 * source of line width, spot size and colour: the handlers read the selected entry, save it and
 * apply it to the overlay. Without an overlay nothing is saved or applied, so SetOverlay runs the
 * width and spot handlers again once one arrives. CalcLayout fills the member rectangles that
 * WindowProc then uses to move the toolbars and draw the labels, so a size change has to go
 * through it first.
 */
#include "dataserver/toolbars/measure/SpectralRoiDialogBar.h"

#include <algorithm>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/controls/LineWidthBitmap.h"
#include "dataserver/toolbars/measure/RoiTypeImage.h"
#include "dataserver/toolbars/tools/RoiColors.h"
#include "dataserver/toolbars/measure/BarMeasures.h"

using namespace bar_measures;

IMPLEMENT_DYNCREATE(CSpectralRoiDialogBar, CRoiTableDialogBar)

BEGIN_MESSAGE_MAP(CSpectralRoiDialogBar, CRoiTableDialogBar)
ON_COMMAND(kCmdRoiLineWidth, OnLineWidth)
ON_COMMAND(kCmdSpectralRoiSpotSize, OnSpotSize)
ON_COMMAND(kCmdRoiColor, OnColorCommand)
ON_COMMAND(kCmdRoiRectangle, OnTool)
ON_COMMAND(kCmdRoiFreeShape, OnTool)
ON_COMMAND(kCmdRoiEllipse, OnTool)
ON_COMMAND(kCmdRoiCircle, OnTool)
ON_COMMAND(kCmdRoiPolyline, OnTool)
ON_COMMAND(kCmdRoiCrossHair, OnTool)
ON_COMMAND(kCmdSpectralRoiAllInOne, OnDiagram)
ON_COMMAND(kCmdSpectralRoiPerRoi, OnDiagram)
ON_COMMAND(kCmdSpectralRoiMono, OnDiagram)
ON_COMMAND(kCmdSpectralRoiSingle, OnImage)
ON_COMMAND(kCmdSpectralRoiCoded, OnImage)
ON_COMMAND(kCmdSpectralRoiMax, OnImage)
ON_COMMAND(kCmdRoiShowTable, OnShowTable)
ON_COMMAND(kCmdRoiCopyTable, OnEmpty)
ON_COMMAND(kCmdRoiSaveTable, OnEmpty)
ON_COMMAND(kCmdRoiSelection, OnEmpty)
ON_COMMAND(kCmdRoiDelete, OnEmpty)
ON_COMMAND(kCmdSpectralRoiAce, OnEmpty)
END_MESSAGE_MAP()

const COLORREF CSpectralRoiDialogBar::kColors[kColorCount] = {
    RGB(255, 255, 0), RGB(0, 255, 0),   RGB(0, 192, 0),     RGB(0, 128, 0),     RGB(255, 0, 0),
    RGB(192, 0, 0),   RGB(128, 0, 0),   RGB(128, 0, 128),   RGB(255, 0, 255),   RGB(0, 255, 255),
    RGB(0, 128, 128), RGB(0, 0, 255),   RGB(0, 0, 192),     RGB(0, 0, 128),     RGB(255, 255, 255),
    RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64), RGB(0, 0, 0)};

namespace {

constexpr const char* kTitle = "Mean of ROIs";
constexpr const char* kEditorSection = "RoiEditorFlags";
// Indexed by the position in the spot size popup, so the order must match the six entries
// AddPopups adds: position 2 means 5 pixels.
constexpr int kSpotSizes[6] = {1, 2, 5, 10, 20, 50};

}  // namespace

CSpectralRoiDialogBar::CSpectralRoiDialogBar() = default;

CSpectralRoiDialogBar::~CSpectralRoiDialogBar() {
  // The toolbars are members of this class and are gone before the base destructors run, so their
  // windows are destroyed here while the objects still exist.
  for (CKqvToolbarControl* t : {&m_region, &m_diagram, &m_table, &m_image}) t->DestroyWindow();
}

// Empties the toolbars and fills them again, then presses the buttons and selects the popup
// entries stored in the profile. The stored state can only be restored at the end, since it refers
// to buttons and popup entries that must exist by then.
BOOL CSpectralRoiDialogBar::CreateToolButtons() {
  // Clearing first lets the method run again without doubling the buttons.
  for (CKqvToolbarControl* t : {&m_region, &m_diagram, &m_table, &m_image}) t->RemoveAllButtons();
  if (!AddListButtons()) return FALSE;
  struct Button {
    CKqvToolbarControl* toolbar;
    int id;
    const char* caption;
    int style, state;
    // Zero marks the buttons whose face comes from the popup entry selected later, see
    // SetPopupUpdatesImage in AddPopups.
    int picture;  // the bitmap resource; the width, colour and spot buttons take their popup's image
    bool pictureOnly = false;  // the caption stands in for a picture the module lacks
  } buttons[] = {
      {&m_region, kCmdRoiSelection, "Sel", kButtonRadio, kButtonEnabled, 1157, true},
      {&m_region, kCmdRoiFreeShape, nullptr, kButtonRadio, kButtonEnabled, 1140},
      {&m_region, kCmdRoiCircle, nullptr, kButtonRadio, kButtonEnabled, 1137},
      {&m_region, kCmdRoiRectangle, nullptr, kButtonRadio, kButtonEnabled, 1155},
      {&m_region, kCmdRoiEllipse, nullptr, kButtonRadio, kButtonEnabled, 1143},
      {&m_region, kCmdRoiPolyline, nullptr, kButtonRadio, kButtonEnabled, 1141},
      {&m_region, kCmdRoiCrossHair, nullptr, kButtonRadio, kButtonEnabled, 1279},
      {&m_region, kCmdRoiDelete, "Del", 0, kButtonEnabled, 1142, true},
      {&m_region, kCmdRoiLineWidth, nullptr, 0, kButtonEnabled, 0},
      {&m_region, kCmdRoiColor, nullptr, 0, kButtonEnabled, 0},
      {&m_region, kCmdSpectralRoiSpotSize, nullptr, 0, kButtonEnabled, 0},
      {&m_region, kCmdSpectralRoiAce, "ACE", 0, kButtonEnabled, 1278, true},
      {&m_image, kCmdSpectralRoiSingle, "Single", kButtonRadio, kButtonEnabled, 1065},
      {&m_image, kCmdSpectralRoiCoded, "Coded", kButtonRadio, kButtonEnabled | kButtonDown, 1050},
      {&m_image, kCmdSpectralRoiMax, "Max", kButtonRadio, kButtonEnabled, 1051},
      {&m_diagram, kCmdSpectralRoiAllInOne, "1", kButtonRadio, kButtonEnabled | kButtonDown, 1190},
      {&m_diagram, kCmdSpectralRoiPerRoi, "ROI", kButtonRadio, kButtonEnabled, 1186},
      {&m_diagram, kCmdSpectralRoiPseudo3d, "2.5 D", kButtonRadio, kButtonEnabled, 1191},
      {&m_diagram, kCmdSpectralRoiMono, "Mono", kButtonToggle, kButtonEnabled, 1189},
      {&m_table, kCmdRoiShowTable, "Show Table", kButtonToggle, kButtonEnabled, 1094},
      {&m_table, kCmdRoiCopyTable, "Copy Table", 0, 0, 1091},
      {&m_table, kCmdRoiSaveTable, "Save Table", 0, 0, 1093},
  };
  // The order of the table is the order on each toolbar, and the counts fill the grids set in
  // Create: twelve region buttons for 3 by 4, four diagram buttons, three each for image and
  // table.
  for (const Button& b : buttons)
    if (!AddToolButton(*b.toolbar, b.id, b.caption, b.style, b.state, b.picture, b.pictureOnly)) return FALSE;
  // The popups hang on the line width, spot size and colour buttons, so these have to be added
  // before.
  if (!AddPopups()) return FALSE;
  m_diagram.PressButton(static_cast<int>(GetProfileLong(kSection, "Diagram", kCmdSpectralRoiAllInOne, 0, 2147483647)),
                        TRUE);
  m_image.PressButton(static_cast<int>(GetProfileLong(kSection, "Image", kCmdSpectralRoiCoded, 0, 2147483647)), TRUE);
  // Mono is a toggle beside the three diagram radio buttons, so it has a setting of its own and is
  // restored separately.
  m_diagram.PressButton(kCmdSpectralRoiMono, GetProfileLong(kSection, "Mono", 0, 0, 1) != 0);
  // The profile counts from 1 and the popup from 0. The default 3 selects entry 2, which
  // OnLineWidth turns back into a width of 3.
  m_region.SelectPopupItemByIndex(kCmdRoiLineWidth, static_cast<int>(GetProfileLong(kEditorSection, "LineWidth", 3, 1, 6)) - 1);
  // Stored as a position, not as pixels: the default 3 selects entry 2, a spot of 5 pixels, the
  // same as the initial m_spotSize.
  m_region.SelectPopupItemByIndex(kCmdSpectralRoiSpotSize,
                                  static_cast<int>(GetProfileLong(kEditorSection, "SpotSize", 3, 1, 6)) - 1);
  // The range runs from -1, which stands for the automatic colour, to 16777215, the largest RGB
  // value (white).
  const long color = GetProfileLong(kEditorSection, "Color", -1, -1, 16777215);
  if (color == -1)
    m_region.SelectPopupItemByIndex(kCmdRoiColor, 0);
  else
    m_region.SelectPopupItemByValue(kCmdRoiColor, static_cast<int>(color));
  return TRUE;
}

// Fills the three popups of the region toolbar. The position of an entry carries meaning:
// GetRoiColor, OnLineWidth and OnSpotSize work from the selected index, so entries must not be
// reordered or inserted without changing them too.
BOOL CSpectralRoiDialogBar::AddPopups() {
  for (int id : {static_cast<int>(kCmdRoiLineWidth), static_cast<int>(kCmdSpectralRoiSpotSize), static_cast<int>(kCmdRoiColor)}) {
    // Without this a second call would append the entries again and shift the meaning of the
    // indexes.
    m_region.ClearPopupItems(id);
    if (!m_region.SetPopupBorder(id, 4) || !m_region.SetPopupUpdatesImage(id, TRUE)) return FALSE;
  }
  for (int i = 0; i < 6; ++i) {
    HBITMAP width = LoadLineWidthPicture(i + 1);
    // If there is no picture for this width, the entry gets a caption in its place.
    if (!m_region.AddPopupItemFromHandle(kCmdRoiLineWidth, kCmdRoiLineWidth, width, width ? nullptr : LineWidthCaption(i + 1)) ||
        !m_region.AddPopupItemFromHandle(kCmdSpectralRoiSpotSize, kCmdSpectralRoiSpotSize, CreateSpotSizeBitmap(i),
                                         nullptr))
      return FALSE;
  }
  // The automatic colour has to come first, because GetRoiColor recognises it by index 0.
  if (!m_region.AddPopupItemFromHandle(kCmdRoiColor, kCmdRoiColor, CreateRoiColorSwatch(RECT{0, 0, 30, 20}, kAutoRoiColor),
                                       nullptr))
    return FALSE;
  for (COLORREF c : kColors)
    if (!m_region.AddPopupColorItem(kCmdRoiColor, kCmdRoiColor, 30, 20, c, FALSE)) return FALSE;
  // The grids hold exactly the entries added above: 2 by 3 for the six widths and the six spots, 4
  // by 5 for the automatic entry plus the 19 colours.
  return m_region.SetPopupLayout(kCmdRoiLineWidth, 2, 3, FALSE) &&
         m_region.SetPopupLayout(kCmdSpectralRoiSpotSize, 2, 3, FALSE) &&
         m_region.SetPopupLayout(kCmdRoiColor, 4, 5, FALSE);
}

// Creates the bar's window, then the toolbar windows inside it and the region controls, and last
// brings buttons, rows and overlay in line with the restored settings. A failure at any creation
// step returns FALSE at once and leaves what was already created in place.
BOOL CSpectralRoiDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  struct Layout {
    CKqvToolbarControl* toolbar;
    int rows, columns;
    BOOL columnFirst;
  } layouts[] = {{&m_region, 3, 4, FALSE}, {&m_diagram, 1, 4, FALSE}, {&m_table, 1, 3, TRUE}, {&m_image, 1, 3, TRUE}};
  for (const Layout& l : layouts) {
    if (!l.toolbar->CreateInWindow(this, nullptr, 0, nullptr)) return FALSE;
    l.toolbar->SetLayout(l.rows, l.columns, l.columnFirst);
  }
  if (!CreateRegionControls() || !RefreshRoiListBox()) return FALSE;
  UpdateListButtons();
  UpdateRowControls();
  UpdateScrollBar();
  // These three calls carry the restored popup choices to an overlay that is already set. With
  // none set, only OnSpotSize has an effect, as it still updates m_spotSize.
  OnLineWidth();
  OnSpotSize();
  ApplyRoiColor();
  EnableTableButtons(m_table, TRUE);
  return TRUE;
}

void CSpectralRoiDialogBar::SetOverlay(CVectorOverlay* overlay) {
  // The base takes the overlay first, because both handlers below fetch it through GetOverlay.
  // Passing null is fine for them: they then neither apply nor save anything.
  CRoiTableDialogBar::SetOverlay(overlay);
  OnSpotSize();
  OnLineWidth();
}

COLORREF CSpectralRoiDialogBar::GetRoiColor() const {
  // The popup getters are not const, hence the cast; the call only reads the selection.
  auto& region = const_cast<CKqvToolbarControl&>(m_region);
  return region.GetPopupSelectedIndex(kCmdRoiColor) == 0
             ? kAutoRoiColor
             : static_cast<COLORREF>(region.GetPopupSelectedValue(kCmdRoiColor));
}

void CSpectralRoiDialogBar::ApplyRoiColor() {
  if (!GetOverlay()) return;
  const COLORREF color = GetRoiColor();
  // The automatic colour is written as -1, the value CreateToolButtons checks for, and not as the
  // number of the constant.
  WriteProfileLong(kEditorSection, "Color", color == kAutoRoiColor ? -1L : static_cast<long>(color));
  ApplyRegionColor(color);
}

void CSpectralRoiDialogBar::OnLineWidth() {
  if (!GetOverlay()) return;
  // With nothing selected the index is negative and is raised to 0, which gives a width of 1.
  // Entry 4 gives a width of 5.
  const int width = std::max(m_region.GetPopupSelectedIndex(kCmdRoiLineWidth), 0) + 1;
  WriteProfileLong(kEditorSection, "LineWidth", width);
  GetOverlay()->SetLineWidth(width, TRUE);
}

void CSpectralRoiDialogBar::OnSpotSize() {
  const int index = m_region.GetPopupSelectedIndex(kCmdSpectralRoiSpotSize);
  // Set before the overlay is checked, so GetSpotSize follows the popup even while there is no
  // overlay. Entry 4 gives 20 pixels; an index outside the popup gives 1.
  m_spotSize = index >= 0 && index < 6 ? kSpotSizes[index] : 1;
  if (!GetOverlay()) return;
  // The cross hairs already measured keep their spot: only the next ones take it.
  GetOverlay()->SetSpotSize(m_spotSize, FALSE);
  // Saved counting from 1, as CreateToolButtons reads it. No selection is saved as 1, which
  // matches the fallback of one pixel above.
  WriteProfileLong(kEditorSection, "SpotSize", std::max(index, 0) + 1);
}

// Picking a tool hands over the current popup colour, so the next region is drawn in it.
void CSpectralRoiDialogBar::OnTool() { PrepareNewRegionColor(GetRoiColor()); }

void CSpectralRoiDialogBar::OnDiagram() {
  // The pseudo 3D choice is never written here, so the last of the other two layouts stays in the
  // profile. The check is needed because the Mono button also ends up in this handler, and it can
  // be clicked while pseudo 3D is down.
  if (!IsPseudo3dDiagram()) WriteProfileLong(kSection, "Diagram", DiagramDownId());
  WriteProfileLong(kSection, "Mono", m_diagram.GetDownFlag(kCmdSpectralRoiMono) ? 1 : 0);
}

// The Single button only names the radio group; the result is whichever button of that group is
// down.
void CSpectralRoiDialogBar::OnImage() { WriteProfileLong(kSection, "Image", m_image.GetGroupDownId(kCmdSpectralRoiSingle)); }

void CSpectralRoiDialogBar::EnableShowTable(BOOL enable) {
  // The pseudo 3D diagram overrides the caller: the table toggle and its buttons stay disabled as
  // long as it is chosen.
  if (IsPseudo3dDiagram()) enable = FALSE;
  m_table.EnableButton(kCmdRoiShowTable, enable);
  EnableTableButtons(m_table, enable);
}

void CSpectralRoiDialogBar::SetTableAvailable(BOOL available) {
  m_tableAvailable = available;
  EnableTableButtons(m_table, TRUE);
}

void CSpectralRoiDialogBar::SetPseudo3dAvailable(BOOL available) {
  // Read before the button is disabled, so that the answer does not depend on what disabling does
  // to its state.
  const BOOL wasDown = IsPseudo3dDiagram();
  m_diagram.EnableButton(kCmdSpectralRoiPseudo3d, available);
  if (!available && wasDown) {
    m_diagram.PressButton(kCmdSpectralRoiAllInOne, TRUE);
    // Pressing the button from code is followed by the command a click would send, so the owner
    // learns of the changed layout. It is posted, so this method returns before the owner handles
    // it.
    if (CWnd* notify = m_helper.GetNotifyWindow())
      notify->PostMessage(WM_COMMAND, MAKEWPARAM(kCmdSpectralRoiAllInOne, 0), reinterpret_cast<LPARAM>(m_hWnd));
  }
}

// Draws the two heading lines in the rectangles last computed by CalcLayout, then leaves the rows
// to the base.
void CSpectralRoiDialogBar::PaintTable(HDC dc) {
  const char* const top[] = {"Type", "Center", "Size"};
  const char* const cells[] = {"X", "Y", "X", "Y"};
  for (int i = 0; i < 3; ++i) DrawCell(this, dc, top[i], m_headerTop[i]);
  for (int i = 0; i < 4; ++i) DrawCell(this, dc, cells[i], m_headerCells[i]);
  PaintRows(dc);
}

// Stacks everything from top to bottom in one centred column: title, lists, region table, region
// tools, then image, diagram and table, each under its label. Returns the size needed, or the
// given minimum where that is larger. It stores the rectangles as a side effect, so a call made
// only to measure also changes the layout.
CSize CSpectralRoiDialogBar::CalcLayout(int minWidth, int minHeight) {
  const SIZE title = MeasureLabel(this, kTitle), listLabel = MeasureLabel(this, "ROI Lists"),
             diagramLabel = MeasureLabel(this, "Diagram"), imageLabel = MeasureLabel(this, "Image"),
             tableLabel = MeasureLabel(this, "Table");
  // The table's labels are drawn in the cell font.
  const SIZE typeLabel = MeasureCell(this, "Type"), center = MeasureCell(this, "Center"), size = MeasureCell(this, "Size"),
             xLabel = MeasureCell(this, "X"), yLabel = MeasureCell(this, "Y");
  const SIZE region = ToolbarSize(m_region), diagram = ToolbarSize(m_diagram), table = ToolbarSize(m_table),
             image = ToolbarSize(m_image), list = ToolbarSize(m_listToolbar);
  // The width of a three-digit number plus 20 pixels for the box itself; the height is at least 15
  // pixels.
  SIZE check = MeasureCell(this, "100");
  check.cx += 20;
  check.cy = std::max<LONG>(check.cy, 15);
  const SIZE scroll{18, 30};
  RECT listBox{};
  CDialogControlHelper::MeasureCharBox(this, 15, 5, &listBox);  // five lines, each one pixel apart
  const int listWidth = listBox.right - listBox.left, listHeight = listBox.bottom - listBox.top;
  const SIZE cell = MeasureCell(this, "1000");
  int q = std::max<int>({cell.cx, xLabel.cx, yLabel.cx});
  // A heading spans two value columns and the 4-pixel gap between them, so each column needs half
  // of the rest, rounded up. A heading 45 pixels wide gives (45 - 4 + 1) / 2 = 21, and 2 * 21 + 4
  // = 46 holds it.
  q = std::max<int>({q, (center.cx - 4 + 1) / 2, (size.cx - 4 + 1) / 2});
  const int t = std::max<int>(kRoiImageWidth, typeLabel.cx);
  // The content is as wide as its widest part. The 24 pixels in the table's sum cover the gaps
  // between its columns and the scroll bar.
  const int c = std::max<int>({listLabel.cx, imageLabel.cx, diagramLabel.cx, tableLabel.cx, region.cx, table.cx,
                               image.cx, diagram.cx, listWidth + list.cx + 4, check.cx + t + 4 * q + scroll.cx + 24,
                               title.cx});
  // At least 4 pixels remain on each side. In a wider bar the content keeps its width and is
  // centred: a = 300 and c = 200 give x0 = 50.
  const int a = std::max(minWidth, c + 8), x0 = (a - c) / 2, right = x0 + c;
  auto line = [&](int top, int height) { return RECT{x0, top, right, top + height}; };

  m_titleRect = line(4, title.cy);
  const int listTop = m_titleRect.bottom + 4, listRowHeight = std::max<int>(listHeight, list.cy);
  m_listToolbarRect = RECT{right - list.cx, listTop, right, listTop + listRowHeight};
  m_listRect = RECT{x0, listTop, m_listToolbarRect.left - 4, listTop + listRowHeight};
  const int headerTop = m_listRect.bottom + 4, lineHeight = typeLabel.cy;
  const int typeLeft = x0 + check.cx + 4, centerLeft = typeLeft + t + 4, sizeLeft = centerLeft + 2 * q + 4;
  m_headerTop[0] = RECT{typeLeft, headerTop, typeLeft + t, headerTop + lineHeight};
  m_headerTop[1] = RECT{centerLeft, headerTop, centerLeft + 2 * q + 4, headerTop + lineHeight};
  m_headerTop[2] = RECT{sizeLeft, headerTop, sizeLeft + 2 * q + 4, headerTop + lineHeight};
  const int columnLeft[4] = {centerLeft, centerLeft + q + 4, sizeLeft, sizeLeft + q + 4};
  for (int col = 0; col < 4; ++col)
    m_headerCells[col] = RECT{columnLeft[col], headerTop + lineHeight, columnLeft[col] + q, headerTop + 2 * lineHeight};
  // A row has to hold the check box, the type image with a pixel above and below, and a line of
  // cell text.
  const int rowHeight = std::max<int>({check.cy, kRoiImageHeight + 2, cell.cy});
  int top = headerTop + 2 * lineHeight;
  for (int r = 0; r < kRows; ++r, top += rowHeight) {
    m_checkRects[r] = RECT{x0, top + (rowHeight - check.cy) / 2, x0 + check.cx, top + (rowHeight - check.cy) / 2 + check.cy};
    m_typeRects[r] = RECT{typeLeft, top, typeLeft + t, top + rowHeight};
    for (int col = 0; col < 4; ++col) m_valueRects[r][col] = RECT{columnLeft[col], top, columnLeft[col] + q, top + rowHeight};
  }
  const int scrollLeft = m_headerTop[2].right + 4;
  // After the loop top is the lower edge of the last row, so the scroll bar runs beside both
  // heading lines and all rows.
  m_scrollRect = RECT{scrollLeft, headerTop, scrollLeft + scroll.cx, top};
  m_regionRect = line(top + 4, region.cy);
  m_imageLabelRect = line(m_regionRect.bottom + 4, imageLabel.cy);
  m_imageRect = line(m_imageLabelRect.bottom, image.cy);
  m_diagramLabelRect = line(m_imageRect.bottom + 4, diagramLabel.cy);
  m_diagramRect = line(m_diagramLabelRect.bottom, diagram.cy);
  m_tableLabelRect = line(m_diagramRect.bottom + 4, tableLabel.cy);
  m_tableRect = line(m_tableLabelRect.bottom, table.cy);
  const int needed = m_tableRect.bottom + 4;
  if (minHeight <= needed) return CSize(a, needed);
  // Spare height is shared out in fifths between the five groups below the lists, while title and
  // lists stay in place. With 50 spare pixels the region table moves down by 10, the tools by 20,
  // image by 30, diagram by 40 and table by 50.
  const int s = minHeight - needed;
  auto shift = [](RECT& r, int by) { ::OffsetRect(&r, 0, by); };
  for (RECT& r : m_headerTop) shift(r, s / 5);
  for (RECT& r : m_headerCells) shift(r, s / 5);
  for (int r = 0; r < kRows; ++r) {
    shift(m_checkRects[r], s / 5);
    shift(m_typeRects[r], s / 5);
    for (RECT& v : m_valueRects[r]) shift(v, s / 5);
  }
  shift(m_scrollRect, s / 5);
  shift(m_regionRect, 2 * s / 5);
  // A label moves by the same amount as its toolbar, so the two stay together.
  for (RECT* r : {&m_imageLabelRect, &m_imageRect}) shift(*r, 3 * s / 5);
  for (RECT* r : {&m_diagramLabelRect, &m_diagramRect}) shift(*r, 4 * s / 5);
  for (RECT* r : {&m_tableLabelRect, &m_tableRect}) shift(*r, s);
  return CSize(a, minHeight);
}

LRESULT CSpectralRoiDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    // The base handles the new size first; after it this class computes its rectangles and moves
    // its own controls, so its placement is the one that stands.
    const LRESULT result = CRoiTableDialogBar::WindowProc(message, wParam, lParam);
    // For WM_SIZE the low word of lParam is the client width and the high word the height. The
    // returned size is not needed, only the rectangles.
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_region.MoveTo(m_regionRect, TRUE);
    m_image.MoveTo(m_imageRect, TRUE);
    m_diagram.MoveTo(m_diagramRect, TRUE);
    m_table.MoveTo(m_tableRect, TRUE);
    PlaceRegionControls();
    UpdateRowControls();
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    // Labels and table are drawn after the base has handled the paint message, so they end up on
    // top of what it paints.
    const LRESULT result = CRoiTableDialogBar::WindowProc(message, wParam, lParam);
    LayoutToClient();
    const struct {
      const char* text;
      const RECT* rect;
    } labels[] = {{kTitle, &m_titleRect},
                  {"Image", &m_imageLabelRect},
                  {"Diagram", &m_diagramLabelRect},
                  {"Table", &m_tableLabelRect}};
    for (const auto& l : labels) CDialogControlHelper::PaintCenteredText(this, l.text, *l.rect);
    RepaintTable();
    return result;
  }
  return CRoiTableDialogBar::WindowProc(message, wParam, lParam);
}
