/*
 * Runs the bar that lists regions in a scrolling five-row table and holds the diagram, scaling and
 * image switches. SetRois copies the overlay's enabled elements into records, and the check boxes,
 * cell texts and shape images all find their record as m_firstRow plus the visible row. A change
 * of the list or of the first row therefore has to refresh both the check boxes, which are child
 * windows, and the cells, which are painted by hand. CalcLayout fills the rectangles that WM_SIZE
 * uses to place the controls and WM_PAINT uses to draw. Option changes go out through the session
 * pipe as they happen.
 */
#include "dataserver/toolbars/measure/ScanMeanOfRoiDialogBar.h"

#include <algorithm>
#include <new>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/measure/MeasureOptionCalls.h"
#include "dataserver/toolbars/measure/RoiTypeImage.h"
#include "dataserver/toolbars/measure/BarMeasures.h"
#include "dataserver/toolbars/measure/RowTableScroll.h"

using namespace bar_measures;

// The row check boxes are handled as one id range, 2606 to 2610, so their ids must stay
// consecutive; OnRowCheckCommand subtracts the first id to get the row. The three scaling buttons
// share one handler that looks up which of them is down.
IMPLEMENT_DYNCREATE(CScanMeanOfRoiDialogBar, CDialogBarWithPipes)

BEGIN_MESSAGE_MAP(CScanMeanOfRoiDialogBar, CDialogBarWithPipes)
ON_COMMAND(kCmdScanRoiShowImage, OnShowImage)
ON_COMMAND(kCmdScanRoiShowTable, OnShowTable)
ON_COMMAND(kCmdScanRoiAutomatic, OnScaling)
ON_COMMAND(kCmdScanRoiTimeRange, OnScaling)
ON_COMMAND(kCmdScanRoiCycles, OnScaling)
ON_COMMAND(kCmdScanRoiCopyTable, OnEmpty)
ON_COMMAND(kCmdScanRoiSaveTable, OnEmpty)
ON_COMMAND_RANGE(kScanRoiFirstRowCheck, kScanRoiFirstRowCheck + CScanMeanOfRoiDialogBar::kRows - 1,
                 OnRowCheckCommand)
END_MESSAGE_MAP()

namespace {

constexpr const char* kTitle = "Scan Mean of ROIs";
constexpr const char* kSection = "ScanMeanOfROIs";

// One button of the three toolbars; the toolbar field indexes the array in CreateToolButtons, so
// both must keep the same order.
struct ButtonRow {
  int toolbar;  // 0 diagram, 1 scaling, 2 image and table
  int id;
  const char* caption;
  int style, state;
  int picture;  // the bitmap resource, 0 for none
};

const ButtonRow kButtons[] = {
    {0, kCmdScanRoiAllInOne, "1", kButtonRadio, kButtonEnabled, 1190},
    {0, kCmdScanRoiPerChannel, "Chan", kButtonRadio, kButtonEnabled, 1186},
    {0, kCmdScanRoiPerRoi, "ROI", kButtonRadio, kButtonEnabled | kButtonDown, 1186},
    {0, kCmdScanRoiMono, "Mono", kButtonToggle, kButtonEnabled, 1189},
    {1, kCmdScanRoiAutomatic, "Automatic", kButtonRadio, kButtonEnabled, 0},
    {1, kCmdScanRoiTimeRange, "Time Range", kButtonRadio, kButtonEnabled, 0},
    {1, kCmdScanRoiCycles, "Number Cycles", kButtonRadio, kButtonEnabled, 0},
    {2, kCmdScanRoiShowImage, "Show Image", kButtonToggle, kButtonEnabled, 1192},
    {2, kCmdScanRoiShowTable, "Show Table", kButtonToggle, kButtonEnabled, 1094},
    {2, kCmdScanRoiCopyTable, "Copy Table", 0, 0, 1091},
    {2, kCmdScanRoiSaveTable, "Save Table", 0, 0, 1093},
};

// The fourth heading has no text here because PaintTable splits that cell into "Start" and "End".
const char* const kHeaderTop[] = {"Type", "Center", "Size", nullptr};
// In the column order of CellText; without show Z the first four are used.
const char* const kHeaderCells[] = {"X", "Y", "X", "Y", "Z", "Z"};

}  // namespace

int GetRoiRowCheckId(int row) {
  return row >= 0 && row < CScanMeanOfRoiDialogBar::kRows ? kScanRoiFirstRowCheck + row : 0;
}

// Registers the bar with the helper so that edits of the bound values arrive in
// OnBoundValueChanged; the destructor withdraws it before the members go.
CScanMeanOfRoiDialogBar::CScanMeanOfRoiDialogBar() { m_helper.SetValueChangeHandler(this); }

CScanMeanOfRoiDialogBar::~CScanMeanOfRoiDialogBar() {
  m_helper.SetValueChangeHandler(nullptr);
  for (CKqvToolbarControl* t : {&m_diagram, &m_imageTable, &m_scaling}) t->DestroyWindow();
}

// Clears and refills the toolbars, so it can run again without doubling buttons, then presses the
// buttons that match the stored options. "Show Table" is not restored and starts up.
BOOL CScanMeanOfRoiDialogBar::CreateToolButtons() {
  CKqvToolbarControl* toolbars[] = {&m_diagram, &m_scaling, &m_imageTable};
  for (CKqvToolbarControl* t : toolbars) t->RemoveAllButtons();
  // A picture the module lacks leaves the button its caption alone.
  for (const ButtonRow& b : kButtons) {
    if (!toolbars[b.toolbar]->AddButtonFromHandle(b.id, nullptr, b.caption, b.style, b.state)) return FALSE;
    toolbars[b.toolbar]->SetButtonBitmapFromResource(b.id, b.picture);
  }
  CMeasureOptionCalls options(SessionPipe());
  // The position in these arrays is the option's stored value, for example scaling 2 for the
  // number of cycles. OnScaling writes the same numbers, so the order must not change. The clamp
  // keeps an out-of-range option from indexing past the end: 7 is taken as 2.
  static const int kScaling[] = {kCmdScanRoiAutomatic, kCmdScanRoiTimeRange, kCmdScanRoiCycles};
  static const int kDiagram[] = {kCmdScanRoiAllInOne, kCmdScanRoiPerChannel, kCmdScanRoiPerRoi};
  m_scaling.PressButton(kScaling[std::clamp(options.GetMeanOfRoiScalingType(), 0, 2)], TRUE);
  m_diagram.PressButton(kDiagram[std::clamp(options.GetMeanOfRoiDiagramType(), 0, 2)], TRUE);
  m_imageTable.PressButton(kCmdScanRoiShowImage, GetProfileLong(kSection, "ShowImage", 0, 0, 1) != 0);
  m_diagram.PressButton(kCmdScanRoiMono, options.IsMeanOfRoiMonoDiagram());
  return TRUE;
}

// Builds the children once the bar's own window exists, since they are created in it. Any failure
// returns FALSE at once and leaves the rest uncreated.
BOOL CScanMeanOfRoiDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  if (!m_diagram.CreateInWindow(this, nullptr, 0, nullptr) || !m_scaling.CreateInWindow(this, nullptr, 0, nullptr) ||
      !m_imageTable.CreateInWindow(this, nullptr, 0, nullptr))
    return FALSE;
  m_diagram.SetLayout(1, 6, FALSE);
  m_scaling.SetLayout(3, 1, TRUE);
  m_imageTable.SetLayout(2, 2, TRUE);
  if (!m_helper.CreateScrollBar(&m_scroll, kScanRoiScrollBar, SBS_VERT, 0)) return FALSE;
  for (int row = 0; row < kRows; ++row)
    if (!m_helper.CreateCheckBox(&m_rowChecks[row], GetRoiRowCheckId(row), 0, 0, 0)) return FALSE;
  // Both edit and spin pairs are created up front and later placed on the same spot;
  // UpdateControls shows at most one pair.
  if (!m_helper.CreateNumericEdit(&m_timeRangeEdit, kScanRoiTimeRangeEdit, ES_CENTER, WS_EX_CLIENTEDGE) ||
      !m_helper.CreateSpin(&m_timeRangeSpin, kScanRoiTimeRangeSpin, UDS_ARROWKEYS, 0) ||
      !m_helper.CreateNumericEdit(&m_cyclesEdit, kScanRoiCyclesEdit, ES_CENTER, WS_EX_CLIENTEDGE) ||
      !m_helper.CreateSpin(&m_cyclesSpin, kScanRoiCyclesSpin, UDS_ARROWKEYS, 0))
    return FALSE;
  // The stored values go into the members before these are bound to their edits below.
  CMeasureOptionCalls options(SessionPipe());
  options.GetMeanOfRoiCycleRange(&m_cycles);
  options.GetMeanOfRoiSecondsRange(&m_timeRange);
  if (!m_helper.AddIntControl(&m_cycles, kScanRoiCyclesEdit, 0, kScanRoiCyclesSpin, 1, 1, 1, 32767, 1, 10) ||
      !m_helper.AddDoubleControl(&m_timeRange, kScanRoiTimeRangeEdit, 0, kScanRoiTimeRangeSpin, 0.001, 1, 0.001,
                                 100000, 1, 10))
    return FALSE;
  // Regions may have been set before the window existed, when SetRois stops after filling the
  // list, so the controls catch up with it here.
  RefreshChecks();
  UpdateTimeUnit();
  UpdateControls();
  UpdateScrollBar();
  UpdateTableButtons();
  return TRUE;
}

void CScanMeanOfRoiDialogBar::UpdateTimeUnit() {
  if (m_hWnd) ShowTimeRangeIn(CMeasureOptionCalls(SessionPipe()).GetMeanOfRoisUnit());
}

// Changes the display alone; m_timeRange stays in seconds. A range of 5400 shows as 90 in minutes
// (unit 1) and as 1.5 in hours. Any unit other than 0 and 1 counts as hours.
void CScanMeanOfRoiDialogBar::ShowTimeRangeIn(int unit) {
  if (!m_hWnd) return;
  m_helper.SetDisplayFactor(this, kScanRoiTimeRangeEdit, unit == 0 ? 1.0 : (unit == 1 ? 1.0 / 60 : 1.0 / 3600));
}

// Rebuilds the list from scratch, so every region is shown again and earlier unchecked boxes are
// forgotten. The first visible row is kept as far as the new count allows.
void CScanMeanOfRoiDialogBar::SetRois(const CVectorOverlay* overlay) {
  m_rois.clear();
  const int enabled = overlay ? overlay->GetEnabledElementCount() : 0;
  if (enabled > 0) {
    bool reserved = true;
    try {
      // Reserving for all enabled elements first means the push_back calls below need no further
      // allocation; the loop's size check keeps them within that number.
      m_rois.reserve(static_cast<size_t>(enabled));
    } catch (const std::bad_alloc&) {
      reserved = false;  // the list stays empty, without a message
    }
    if (reserved) {
      const int count = overlay->GetElementCount();
      for (int j = 0; j < count && static_cast<int>(m_rois.size()) < enabled; ++j) {
        if (!overlay->IsElementEnabled(j)) continue;
        RoiRecord r;
        r.geometryValid = overlay->GetElementCenterSize(j, &r.centerX, &r.centerY, &r.sizeX, &r.sizeY);
        r.firstSection = overlay->GetElementRangeFirst(j);
        r.lastSection = overlay->GetElementRangeLast(j);
        CSafeString name;
        r.typeImage = overlay->GetElementKindName(j, name) ? RoiTypeImageOf(name) : 0;
        // The overlay's own index, not the place in the list: with element 1 of three disabled,
        // the records hold 0 and 2 and their check boxes read 1 and 3.
        r.elementIndex = j;
        r.shown = TRUE;
        m_rois.push_back(r);
      }
    }
  }
  if (!m_hWnd) return;
  RefreshChecks();
  UpdateControls();
  RepaintTable();
  // Comes last because it may move the first row, and then refreshes the checks and the table once
  // more. A list scrolled to row 7 that shrinks to 6 regions ends up at row 1.
  UpdateScrollBar();
}

// Takes an overlay element index. With an empty list element 0 counts as shown and all others do
// not; an index that is not listed, such as a disabled element, gives FALSE.
BOOL CScanMeanOfRoiDialogBar::IsRoiShown(int elementIndex) const {
  if (elementIndex < 0) return FALSE;
  if (m_rois.empty()) return elementIndex == 0;
  for (const RoiRecord& r : m_rois)
    if (r.elementIndex == elementIndex) return r.shown;
  return FALSE;
}

// Copy and save need the table switch enabled and down as well as a table available.
// UpdateTableButtons tests the last two conditions without the enable state.
void CScanMeanOfRoiDialogBar::EnableShowTable(BOOL enable) {
  m_imageTable.EnableButton(kCmdScanRoiShowTable, enable);
  const BOOL copy = enable && IsShowTable() && m_tableAvailable;
  m_imageTable.EnableButton(kCmdScanRoiCopyTable, copy);
  m_imageTable.EnableButton(kCmdScanRoiSaveTable, copy);
}

void CScanMeanOfRoiDialogBar::UpdateTableButtons() {
  const BOOL copy = IsShowTable() && m_tableAvailable;
  m_imageTable.EnableButton(kCmdScanRoiCopyTable, copy);
  m_imageTable.EnableButton(kCmdScanRoiSaveTable, copy);
}

void CScanMeanOfRoiDialogBar::OnShowImage() {
  WriteProfileLong(kSection, "ShowImage", m_imageTable.GetDownFlag(kCmdScanRoiShowImage) ? 1 : 0);
}

void CScanMeanOfRoiDialogBar::OnShowTable() { UpdateTableButtons(); }

// Stores which button of the group is down, then swaps the edit shown beside the toolbar;
// automatic scaling shows neither.
void CScanMeanOfRoiDialogBar::OnScaling() {
  const int down = m_scaling.GetGroupDownId(kCmdScanRoiAutomatic);
  CMeasureOptionCalls(SessionPipe())
      .SetMeanOfRoiScalingType(down == kCmdScanRoiCycles ? 2 : (down == kCmdScanRoiTimeRange ? 1 : 0));
  UpdateControls();
}

// The time range is passed on in seconds whatever unit the edit displays.
void CScanMeanOfRoiDialogBar::OnBoundValueChanged(int editId) {
  CMeasureOptionCalls options(SessionPipe());
  if (editId == kScanRoiCyclesEdit) options.SetMeanOfRoiCycleRange(m_cycles);
  if (editId == kScanRoiTimeRangeEdit) options.SetMeanOfRoiSecondsRange(m_timeRange);
}

// Maps the visible row to its record, so with first row 3 a click in row 1 changes record 4. The
// record is updated before the two commands go out, so a receiver that asks IsRoiShown gets the
// new state.
void CScanMeanOfRoiDialogBar::OnRowCheck(int row) {
  const int index = m_firstRow + row;
  if (row >= 0 && row < kRows && index < GetRoiCount())
    m_rois[static_cast<size_t>(index)].shown = m_rowChecks[row].GetCheck() == BST_CHECKED;
  m_helper.ForwardCommand(this, kCmdScanRoiShownChanged, 0, FALSE);
  m_helper.ForwardCommand(this, kCmdScanRoiShownChangedAfter, 0, FALSE);
}

void CScanMeanOfRoiDialogBar::RefreshChecks() {
  if (!m_hWnd) return;
  for (int row = 0; row < kRows; ++row) {
    const int index = m_firstRow + row;
    // Rows past the end keep their old caption and check; UpdateControls hides them.
    if (index >= GetRoiCount()) continue;
    const RoiRecord& r = m_rois[static_cast<size_t>(index)];
    m_rowChecks[row].SetCheck(r.shown ? BST_CHECKED : BST_UNCHECKED);
    CSafeString text, present;
    text.Format("%ld", static_cast<long>(r.elementIndex + 1));
    CDialogControlHelper::GetControlText(this, GetRoiRowCheckId(row), present);
    // Setting the text redraws the check box, so it is left alone when the number is already
    // right.
    if (present.Compare(text) != 0) m_rowChecks[row].SetWindowText(text);
  }
}

// Shows the controls that the region count and the scaling call for.
void CScanMeanOfRoiDialogBar::UpdateControls() {
  if (!m_hWnd) return;
  const int count = GetRoiCount();
  const BOOL cycles = IsScalingCycles(), range = !cycles && IsScalingTimeRange();
  m_helper.BeginControlLayout();
  // Comparing the count with the row alone is enough: up to five regions the first row is 0, and
  // beyond that UpdateScrollBar keeps the page full.
  for (int row = 0; row < kRows; ++row) m_helper.EnableAndShowControl(this, GetRoiRowCheckId(row), count > row);
  m_helper.EnableAndShowControl(this, kScanRoiScrollBar, count > kRows);
  m_helper.EnableAndShowControl(this, kScanRoiCyclesEdit, cycles);
  m_helper.EnableAndShowControl(this, kScanRoiCyclesSpin, cycles);
  m_helper.EnableAndShowControl(this, kScanRoiTimeRangeEdit, range);
  m_helper.EnableAndShowControl(this, kScanRoiTimeRangeSpin, range);
  m_helper.EndControlLayout();
}

// Brings the first row back into range before the bar is told its position.
void CScanMeanOfRoiDialogBar::UpdateScrollBar() {
  const int count = GetRoiCount();
  const int before = m_firstRow;
  if (count <= kRows) m_firstRow = 0;
  // With 12 regions the first row can be at most 7; with 3 the limit would be -2, and the outer
  // max makes it 0.
  m_firstRow = std::max(0, std::min(m_firstRow, count - kRows));
  if (!m_hWnd) return;
  if (m_firstRow != before) {
    RefreshChecks();
    RepaintTable();
  }
  UpdateControls();
  SetRowTableScroll(m_scroll, count, kRows, m_firstRow);
}

void CScanMeanOfRoiDialogBar::OnVScroll(UINT code, UINT position, CWnd* control) {
  // Spin buttons also report to their parent with WM_VSCROLL, so whatever does not come from the
  // table's bar goes to the base class.
  if (!control || control->m_hWnd != m_scroll.m_hWnd) {
    CDialogBarWithPipes::OnVScroll(code, position, control);
    return;
  }
  // Stores the new row in m_firstRow itself; false means nothing moved and nothing needs
  // redrawing.
  if (!ScrollRowTable(m_scroll, code, position, m_firstRow)) return;
  RefreshChecks();
  RepaintTable();
}

// Row is the visible row, not the record index.
std::string CScanMeanOfRoiDialogBar::CellText(int row, int column) const {
  const int index = m_firstRow + row;
  if (row < 0 || row >= kRows || index >= GetRoiCount() || column < 0 || column > 5) return " ";
  const RoiRecord& r = m_rois[static_cast<size_t>(index)];
  if (!r.geometryValid) return " ";
  // Sections are stored from zero and shown from one, so a first section of 0 reads "1". The
  // format rounds to whole numbers, for example 127.6 to "128".
  const double values[] = {r.centerX, r.centerY, r.sizeX, r.sizeY, r.firstSection + 1, r.lastSection + 1};
  CSafeString text;
  text.Format("%.0lf", values[column]);
  return static_cast<const char*>(text);
}

int CScanMeanOfRoiDialogBar::RowTypeImage(int row) const {
  const int index = m_firstRow + row;
  return row >= 0 && row < kRows && index < GetRoiCount() ? m_rois[static_cast<size_t>(index)].typeImage : 0;
}

// Goes through all five rows even when fewer are filled, because a row's image id of 0 fills its
// type cell with the face and so wipes an old shape. The rectangles come from CalcLayout, which
// must have run with the current m_showZ, or the section columns are still empty.
void CScanMeanOfRoiDialogBar::PaintTable(HDC dc) {
  const bool any = GetRoiCount() > 0;
  const int columns = m_showZ ? 6 : 4;
  for (int i = 0; i < 3; ++i) DrawCell(this, dc, any ? kHeaderTop[i] : "", m_headerTop[i]);
  if (m_showZ) {
    RECT start = m_headerTop[3], end = m_headerTop[3];
    // The fourth heading spans both section columns, so its middle is their common border.
    start.right = end.left = (m_headerTop[3].left + m_headerTop[3].right) / 2;
    DrawCell(this, dc, any ? "Start" : "", start);
    DrawCell(this, dc, any ? "End" : "", end);
  }
  for (int c = 0; c < columns; ++c) DrawCell(this, dc, any ? kHeaderCells[c] : "", m_headerCells[c]);
  for (int row = 0; row < kRows; ++row) {
    DrawRoiTypeImage(dc, m_typeRects[row], RowTypeImage(row));
    for (int c = 0; c < columns; ++c) DrawCell(this, dc, CellText(row, c).c_str(), m_valueRects[row][c]);
  }
}

// Paints at once through a window context instead of invalidating, so scrolling does not redraw
// the toolbars and labels.
void CScanMeanOfRoiDialogBar::RepaintTable() {
  if (!m_hWnd) return;
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return;
  PaintTable(dc);
  ::ReleaseDC(m_hWnd, dc);
}

// Measures texts and toolbars, stacks the blocks from top to bottom in the rectangle members and
// returns the size needed, which may exceed the minimum passed in.
CSize CScanMeanOfRoiDialogBar::CalcLayout(int minWidth, int minHeight) {
  const SIZE title = MeasureLabel(this, kTitle), diagramLabel = MeasureLabel(this, "Diagram"),
             imageTableLabel = MeasureLabel(this, "Image / Table"), scalingLabel = MeasureLabel(this, "Scaling");
  const SIZE typeLabel = MeasureLabel(this, "Type"), center = MeasureLabel(this, "Center"), size = MeasureLabel(this, "Size");
  const SIZE diagram = ToolbarSize(m_diagram), scaling = ToolbarSize(m_scaling),
             imageTable = ToolbarSize(m_imageTable);
  const SIZE rangeEdit = MeasureLabel(this, "10000000.00"), cyclesEdit = MeasureLabel(this, "1000000 ");
  RECT spinRect{};
  CDialogControlHelper::GetDefaultSpinRect(&spinRect);
  const SIZE spin = SizeOf(spinRect), scroll{spin.cx, spin.cy};
  SIZE check = MeasureCell(this, "100");
  // Adds room for the box beside the number.
  check.cx += 20;
  check.cy = std::max<LONG>(check.cy, 15);
  const SIZE cell = MeasureCell(this, "10000");
  // "Center" and "Size" each span two columns, so a column needs just half their width: a cell of
  // 34, "Center" of 40 and "Size" of 26 give max(34, 20, 13) = 34.
  const int q = std::max<int>({cell.cx, center.cx / 2, size.cx / 2});
  const int typeWidth = std::max<int>(kRoiImageWidth, typeLabel.cx);
  const int columns = m_showZ ? 6 : 4;
  const int tableWidth = check.cx + 4 + typeWidth + 4 + columns * q + 4 + scroll.cx;
  // The 8 in the scaling rows is the gap of 4 between toolbar and edit plus the gap of 4 between
  // edit and spin.
  const int c = std::max<int>({diagramLabel.cx, imageTableLabel.cx, scalingLabel.cx, imageTable.cx, diagram.cx,
                               tableWidth, scaling.cx + rangeEdit.cx + spin.cx + 8,
                               scaling.cx + cyclesEdit.cx + spin.cx + 8, title.cx});
  // The content keeps its width c and is centred: with c at 200, a minimum of 0 gives width 208
  // and x0 4, and a minimum of 300 gives x0 50.
  const int a = std::max<int>(minWidth, c + 8);
  const int x0 = (a - c) / 2, right = x0 + c;
  auto row = [&](int top, int height) { return RECT{x0, top, right, top + height}; };

  m_titleRect = row(4, title.cy);
  // Table: header, two lines, then five rows.
  const int headerTop = m_titleRect.bottom + 4, lineHeight = typeLabel.cy;
  const int typeLeft = x0 + check.cx + 4, valueLeft = typeLeft + typeWidth + 4;
  m_headerTop[0] = RECT{typeLeft, headerTop, typeLeft + typeWidth, headerTop + lineHeight};
  m_headerTop[1] = RECT{valueLeft, headerTop, valueLeft + 2 * q, headerTop + lineHeight};
  m_headerTop[2] = RECT{valueLeft + 2 * q, headerTop, valueLeft + 4 * q, headerTop + lineHeight};
  m_headerTop[3] = m_showZ ? RECT{valueLeft + 4 * q, headerTop, valueLeft + 6 * q, headerTop + lineHeight} : RECT{};
  // Columns not in use get empty rectangles, which clears positions left from a layout with show
  // Z.
  for (int col = 0; col < 6; ++col)
    m_headerCells[col] = col < columns ? RECT{valueLeft + col * q, headerTop + lineHeight, valueLeft + (col + 1) * q,
                                              headerTop + 2 * lineHeight}
                                       : RECT{};
  const int rowHeight = std::max<int>({check.cy, kRoiImageHeight + 2, cell.cy});
  int top = headerTop + 2 * lineHeight;
  for (int r = 0; r < kRows; ++r, top += rowHeight) {
    m_checkRects[r] = RECT{x0, top + (rowHeight - check.cy) / 2, x0 + check.cx, top + (rowHeight - check.cy) / 2 + check.cy};
    m_typeRects[r] = RECT{typeLeft, top, typeLeft + typeWidth, top + rowHeight};
    for (int col = 0; col < 6; ++col)
      m_valueRects[r][col] = col < columns ? RECT{valueLeft + col * q, top, valueLeft + (col + 1) * q, top + rowHeight}
                                           : RECT{};
  }
  const int scrollLeft = valueLeft + columns * q + 4;
  // After the loop top is the lower edge of the last row, so the bar spans the header and all five
  // rows.
  m_scrollRect = RECT{scrollLeft, headerTop, scrollLeft + scroll.cx, top};
  m_diagramLabelRect = row(m_scrollRect.bottom + 4, diagramLabel.cy);
  m_diagramRect = row(m_diagramLabelRect.bottom, diagram.cy);
  m_scalingLabelRect = row(m_diagramRect.bottom + 4, scalingLabel.cy);
  const int scalingTop = m_scalingLabelRect.bottom;
  m_scalingRect = RECT{x0, scalingTop, x0 + scaling.cx, scalingTop + scaling.cy};
  const int middle = scalingTop + scaling.cy / 2;
  const int editWidth = std::max(rangeEdit.cx, cyclesEdit.cx);
  m_rangeSpinRect = RECT{right - spin.cx, middle - spin.cy / 2, right, middle - spin.cy / 2 + spin.cy};
  // One rectangle serves both edits, so it takes the wider of the two.
  m_rangeEditRect = RECT{m_rangeSpinRect.left - 4 - editWidth, middle - rangeEdit.cy / 2, m_rangeSpinRect.left - 4,
                         middle - rangeEdit.cy / 2 + rangeEdit.cy};
  // The spin may reach lower than the toolbar, and the next label must clear both.
  const int scalingBottom = std::max<int>(m_scalingRect.bottom, m_rangeSpinRect.bottom);
  m_imageTableLabelRect = row(scalingBottom + 4, imageTableLabel.cy);
  m_imageTableRect = row(m_imageTableLabelRect.bottom, imageTable.cy);
  const int needed = m_imageTableRect.bottom + 4;
  if (minHeight <= needed) return CSize(a, needed);
  // Spare height is spread over the four blocks while the title stays put: 40 spare pixels move
  // the table by 10, the diagram by 20, the scaling by 30 and the image and table block by 40,
  // which widens each gap by 10.
  const int spare = minHeight - needed;
  auto shift = [](RECT& r, int by) { ::OffsetRect(&r, 0, by); };
  for (RECT& r : m_headerTop) shift(r, spare / 4);
  for (RECT& r : m_headerCells) shift(r, spare / 4);
  for (int r = 0; r < kRows; ++r) {
    shift(m_checkRects[r], spare / 4);
    shift(m_typeRects[r], spare / 4);
    for (RECT& v : m_valueRects[r]) shift(v, spare / 4);
  }
  shift(m_scrollRect, spare / 4);
  for (RECT* r : {&m_diagramLabelRect, &m_diagramRect}) shift(*r, spare / 2);
  for (RECT* r : {&m_scalingLabelRect, &m_scalingRect, &m_rangeEditRect, &m_rangeSpinRect}) shift(*r, spare * 3 / 4);
  for (RECT* r : {&m_imageTableLabelRect, &m_imageTableRect}) shift(*r, spare);
  return CSize(a, minHeight);
}

LRESULT CScanMeanOfRoiDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // Must precede the placing below, which reads the rectangles it fills.
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_diagram.MoveTo(m_diagramRect, TRUE);
    m_scaling.MoveTo(m_scalingRect, TRUE);
    m_imageTable.MoveTo(m_imageTableRect, TRUE);
    for (int row = 0; row < kRows; ++row)
      CDialogControlHelper::PlaceControl(&m_rowChecks[row], m_checkRects[row], FALSE, FALSE);
    CDialogControlHelper::PlaceControl(&m_scroll, m_scrollRect, FALSE, FALSE);
    for (CWnd* w : {static_cast<CWnd*>(&m_timeRangeEdit), static_cast<CWnd*>(&m_cyclesEdit)})
      CDialogControlHelper::PlaceControl(w, m_rangeEditRect, FALSE, FALSE);
    for (CWnd* w : {static_cast<CWnd*>(&m_timeRangeSpin), static_cast<CWnd*>(&m_cyclesSpin)})
      CDialogControlHelper::PlaceControl(w, m_rangeSpinRect, FALSE, FALSE);
    UpdateControls();
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    // The base class paints first, as its painting may erase the background and would wipe labels
    // and cells drawn earlier.
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    const struct {
      const char* text;
      const RECT* rect;
    } labels[] = {{kTitle, &m_titleRect},
                  {"Diagram", &m_diagramLabelRect},
                  {"Image / Table", &m_imageTableLabelRect},
                  {"Scaling", &m_scalingLabelRect}};
    for (const auto& l : labels) CDialogControlHelper::PaintCenteredText(this, l.text, *l.rect);
    RepaintTable();
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
