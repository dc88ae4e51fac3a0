/*
 * Lets the user choose the diagram layout, the scaling and the table display of a point scan, and
 * keeps the stored options in step with the scaling choice. Creation reads the options into the
 * buttons and the bound fields; later a button command or an edited value writes the changed
 * option back through a short-lived CMeasureOptionCalls. Layout has two stages: CalcLayout stores
 * a rectangle for each part in the members, then the size handler moves the controls there and the
 * paint handler draws the labels from the same rectangles. UpdateControls decides which of two
 * edits sharing one place is visible, so it follows each change of scaling or size.
 */
#include "dataserver/toolbars/measure/PointScanDialogBar.h"

#include <algorithm>

#include "dataserver/toolbars/bars/TitledBarLayout.h"
#include "dataserver/toolbars/measure/MeasureOptionCalls.h"
#include "dataserver/toolbars/measure/BarMeasures.h"

using namespace bar_measures;

IMPLEMENT_DYNCREATE(CPointScanDialogBar, CDialogBarWithPipes)

BEGIN_MESSAGE_MAP(CPointScanDialogBar, CDialogBarWithPipes)
ON_COMMAND(kCmdPointScanShowTable, OnShowTable)
ON_COMMAND(kCmdPointScanAutomatic, OnScaling)
ON_COMMAND(kCmdPointScanTimeRange, OnScaling)
ON_COMMAND(kCmdPointScanCycles, OnScaling)
ON_COMMAND(kCmdPointScanCopyTable, OnEmpty)
ON_COMMAND(kCmdPointScanSaveTable, OnEmpty)
END_MESSAGE_MAP()

namespace {

constexpr const char* kTitle = "Point Scan";

// The toolbar number indexes the local array in CreateToolButtons, so the order there (diagram,
// scaling, table) has to match these numbers.
struct ButtonRow {
  int toolbar;  // 0 diagram, 1 scaling, 2 table
  int id;
  const char* caption;
  int style, state;
  int picture;  // the bitmap resource, 0 for none
};

// Within one toolbar the buttons are added in row order. Copy and save start with state 0, not
// enabled, until UpdateTableButtons or EnableShowTable finds a table to work on.
const ButtonRow kButtons[] = {
    {0, kCmdPointScanAllInOne, "1", kButtonRadio, kButtonEnabled, 1190},
    {0, kCmdPointScanPerChannel, "Chan", kButtonRadio, kButtonEnabled, 1186},
    {0, kCmdPointScanMono, "Mono", kButtonToggle, kButtonEnabled, 1189},
    {1, kCmdPointScanAutomatic, "Automatic", kButtonRadio, kButtonEnabled, 0},
    {1, kCmdPointScanTimeRange, "Time Range", kButtonRadio, kButtonEnabled, 0},
    {1, kCmdPointScanCycles, "Number Cycles", kButtonRadio, kButtonEnabled, 0},
    {2, kCmdPointScanShowTable, "Show Table", kButtonToggle, kButtonEnabled, 1094},
    {2, kCmdPointScanCopyTable, "Copy Table", 0, 0, 1091},
    {2, kCmdPointScanSaveTable, "Save Table", 0, 0, 1093},
};

}  // namespace

// Registers the bar as the handler for edited values, which then arrive in OnBoundValueChanged.
CPointScanDialogBar::CPointScanDialogBar() { m_helper.SetValueChangeHandler(this); }

CPointScanDialogBar::~CPointScanDialogBar() {
  // The handler is cleared before the windows go, so that no value change is reported to a bar
  // under destruction.
  m_helper.SetValueChangeHandler(nullptr);
  for (CKqvToolbarControl* t : {&m_diagram, &m_table, &m_scaling}) t->DestroyWindow();
}

// Clears the toolbars first, so a repeated call does not add the buttons twice. It returns FALSE
// at the first button that cannot be added, but a missing picture is no failure. The pressed
// buttons then come from the stored options.
BOOL CPointScanDialogBar::CreateToolButtons() {
  CKqvToolbarControl* toolbars[] = {&m_diagram, &m_scaling, &m_table};
  for (CKqvToolbarControl* t : toolbars) t->RemoveAllButtons();
  // A picture the module lacks leaves the button its caption alone.
  for (const ButtonRow& b : kButtons) {
    if (!toolbars[b.toolbar]->AddButtonFromHandle(b.id, nullptr, b.caption, b.style, b.state)) return FALSE;
    toolbars[b.toolbar]->SetButtonBitmapFromResource(b.id, b.picture);
  }
  CMeasureOptionCalls options(SessionPipe());
  // Indexed by scaling type: 0 automatic, 1 time range, 2 cycles. OnScaling maps the ids back to
  // the same numbers, so the two must change together.
  static const int kScalingIds[] = {kCmdPointScanAutomatic, kCmdPointScanTimeRange, kCmdPointScanCycles};
  m_scaling.PressButton(kScalingIds[std::clamp(options.GetPointScanScalingType(), 0, 2)], TRUE);
  m_diagram.PressButton(options.GetPointScanDiagramType() == 1 ? kCmdPointScanPerChannel : kCmdPointScanAllInOne,
                        TRUE);
  // The Mono button is added but kept hidden and released.
  m_diagram.ShowButton(kCmdPointScanMono, FALSE, FALSE);
  m_diagram.PressButton(kCmdPointScanMono, FALSE);
  return TRUE;
}

// The order matters: the base creates the window that the toolbars, edits and spins need as their
// parent, and the controls must exist before values are bound to them. Any step that fails ends
// the creation with FALSE.
BOOL CPointScanDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  if (!m_diagram.CreateInWindow(this, nullptr, 0, nullptr) || !m_scaling.CreateInWindow(this, nullptr, 0, nullptr) ||
      !m_table.CreateInWindow(this, nullptr, 0, nullptr))
    return FALSE;
  for (CKqvToolbarControl* t : {&m_diagram, &m_scaling, &m_table}) t->SetLayout(3, 1, TRUE);
  struct EditSpin {
    CNumericEdit* edit;
    int editId;
    CSpinButtonCtrl* spin;
    int spinId;
  } pairs[] = {{&m_timeRangeEdit, kPointScanTimeRangeEdit, &m_timeRangeSpin, kPointScanTimeRangeSpin},
               {&m_cyclesEdit, kPointScanCyclesEdit, &m_cyclesSpin, kPointScanCyclesSpin},
               {&m_averageEdit, kPointScanAverageEdit, &m_averageSpin, kPointScanAverageSpin}};
  for (const EditSpin& p : pairs)
    if (!m_helper.CreateNumericEdit(p.edit, p.editId, ES_CENTER, WS_EX_CLIENTEDGE) ||
        !m_helper.CreateSpin(p.spin, p.spinId, UDS_ARROWKEYS, 0))
      return FALSE;
  CMeasureOptionCalls options(SessionPipe());
  // The stored ranges are fetched before the fields are bound below, so the edits start from the
  // user's last values. The results are ignored on purpose: without a stored value the member
  // keeps its default.
  options.GetPointScanCycleRange(&m_cycles);
  options.GetPointScanSecondsRange(&m_timeRange);
  if (!m_helper.AddIntControl(&m_cycles, kPointScanCyclesEdit, 0, kPointScanCyclesSpin, 100, 1, 100, 100000000, 1000,
                              10000) ||
      !m_helper.AddDoubleControl(&m_timeRange, kPointScanTimeRangeEdit, 0, kPointScanTimeRangeSpin, 0.001, 1000,
                                 0.001, 100, 0.001, 0.01) ||
      !m_helper.AddIntControl(&m_average, kPointScanAverageEdit, 0, kPointScanAverageSpin, 1, 1, 1, 1000, 10, 100))
    return FALSE;
  // Follows the binding, because the display factor belongs to the time range edit that was bound
  // just above.
  SetTimeRangeInMilliseconds();
  UpdateControls();
  UpdateTableButtons();
  return TRUE;
}

void CPointScanDialogBar::SetTimeRangeInMilliseconds() {
  // The bound value stays in seconds, as the options expect it; the factor of 1000 affects the
  // display, so 0.25 s reads as 250. Without a window the call does nothing.
  if (m_hWnd) m_helper.SetDisplayFactor(this, kPointScanTimeRangeEdit, 1000);
}

void CPointScanDialogBar::EnableShowTable(BOOL enable) {
  m_table.EnableButton(kCmdPointScanShowTable, enable);
  // Copy and save need three things at once: the caller's permission, a pressed Show Table button
  // and an available table.
  const BOOL copy = enable && IsShowTable() && m_tableAvailable;
  m_table.EnableButton(kCmdPointScanCopyTable, copy);
  m_table.EnableButton(kCmdPointScanSaveTable, copy);
}

void CPointScanDialogBar::UpdateTableButtons() {
  const BOOL copy = IsShowTable() && m_tableAvailable;
  m_table.EnableButton(kCmdPointScanCopyTable, copy);
  m_table.EnableButton(kCmdPointScanSaveTable, copy);
}

void CPointScanDialogBar::OnShowTable() { UpdateTableButtons(); }

void CPointScanDialogBar::OnScaling() {
  // The id given here names the radio group; the answer is whichever of its buttons is down.
  // Cycles gives 2, time range 1 and anything else 0.
  const int down = m_scaling.GetGroupDownId(kCmdPointScanAutomatic);
  CMeasureOptionCalls(SessionPipe())
      .SetPointScanScalingType(down == kCmdPointScanCycles ? 2 : (down == kCmdPointScanTimeRange ? 1 : 0));
  // The edit shown has to follow the new scaling.
  UpdateControls();
}

void CPointScanDialogBar::UpdateControls() {
  if (!m_hWnd) return;
  // At most one of the two is true. With automatic scaling both are false, so neither range edit
  // is shown, while the average stays visible in every mode.
  const BOOL cycles = IsScalingCycles(), range = !cycles && IsScalingTimeRange();
  m_helper.BeginControlLayout();
  for (int id : {kPointScanCyclesEdit, kPointScanCyclesSpin}) m_helper.EnableAndShowControl(this, id, cycles);
  for (int id : {kPointScanTimeRangeEdit, kPointScanTimeRangeSpin}) m_helper.EnableAndShowControl(this, id, range);
  for (int id : {kPointScanAverageEdit, kPointScanAverageSpin}) m_helper.EnableAndShowControl(this, id, TRUE);
  m_helper.EndControlLayout();
}

// The helper has already bound the edits to the members, so the new value is read from the member
// and only the option of the edited field is written. The average has no option here and stays in
// the bar.
void CPointScanDialogBar::OnBoundValueChanged(int editId) {
  CMeasureOptionCalls options(SessionPipe());
  if (editId == kPointScanCyclesEdit) options.SetPointScanCycleRange(m_cycles);
  if (editId == kPointScanTimeRangeEdit) options.SetPointScanSecondsRange(m_timeRange);
}

// Stacks the parts from top to bottom, stores their rectangles and returns the size needed, never
// less than the minimum asked for. Each call overwrites the rectangles, so they fit the size
// passed last.
CSize CPointScanDialogBar::CalcLayout(int minWidth, int minHeight) {
  const SIZE title = MeasureLabel(this, kTitle), diagramLabel = MeasureLabel(this, "Diagram"),
             scalingLabel = MeasureLabel(this, "Scaling"), tableLabel = MeasureLabel(this, "Table"),
             averageLabel = MeasureLabel(this, "Average");
  const SIZE diagram = ToolbarSize(m_diagram), scaling = ToolbarSize(m_scaling), table = ToolbarSize(m_table);
  // The edits are sized from fixed sample texts rather than their current values, so typing a
  // longer number does not change the layout.
  const SIZE rangeEdit = MeasureLabel(this, "10000000.00"), cyclesEdit = MeasureLabel(this, "100000000.0");
  RECT spinRect{};
  CDialogControlHelper::GetDefaultSpinRect(&spinRect);
  const SIZE spin = SizeOf(spinRect);
  const int c = std::max<int>({diagramLabel.cx, tableLabel.cx, scalingLabel.cx, diagram.cx, scaling.cx, table.cx,
                               rangeEdit.cx + spin.cx + 4, cyclesEdit.cx + spin.cx + 4});
  // Leaves at least 4 on either side of the column. With a content width c of 100, a minimum of 0
  // gives a = 108 and x0 = 4; a minimum of 140 gives a = 140, x0 = 20 and right = 120.
  const int a = std::max<int>(minWidth, c + 8);
  const int x0 = (a - c) / 2, right = x0 + c;
  auto row = [&](int top, int height) { return RECT{x0, top, right, top + height}; };

  m_titleRect = row(4, title.cy);
  m_diagramLabelRect = row(m_titleRect.bottom + 4, diagramLabel.cy);
  m_diagramRect = row(m_diagramLabelRect.bottom, diagram.cy);
  m_scalingLabelRect = row(m_diagramRect.bottom + 4, scalingLabel.cy);
  m_scalingRect = row(m_scalingLabelRect.bottom, scaling.cy);
  // Time range or cycles: the spin at the right edge, the edit 4 to its left.
  const int rowHeight = std::max<int>({rangeEdit.cy, cyclesEdit.cy, spin.cy});
  const int rowTop = m_scalingRect.bottom + 4;
  // Both edits share this rectangle, so it takes the wider sample. The column width c already
  // allows for either edit plus the gap and the spin, so the left edge does not pass x0.
  const int editWidth = std::max(rangeEdit.cx, cyclesEdit.cx);
  // Spin and edit are centred vertically in the row: a spin 20 high in a row 24 high starting at
  // 100 spans 102 to 122.
  m_rangeSpinRect = RECT{right - spin.cx, rowTop + (rowHeight - spin.cy) / 2, right,
                         rowTop + (rowHeight - spin.cy) / 2 + spin.cy};
  m_rangeEditRect = RECT{m_rangeSpinRect.left - 4 - editWidth, rowTop + (rowHeight - rangeEdit.cy) / 2,
                         m_rangeSpinRect.left - 4, rowTop + (rowHeight - rangeEdit.cy) / 2 + rangeEdit.cy};
  const int rangeBottom = rowTop + rowHeight;
  m_tableLabelRect = row(rangeBottom + 4, tableLabel.cy);
  m_tableRect = row(m_tableLabelRect.bottom, table.cy);
  m_averageLabelRect = RECT{x0, m_tableRect.bottom + 4, x0 + averageLabel.cx, m_tableRect.bottom + 4 + averageLabel.cy};
  const int averageTop = m_averageLabelRect.bottom + 4;
  const int averageHeight = std::max(cyclesEdit.cy, spin.cy);
  m_averageSpinRect = RECT{right - spin.cx, averageTop + (averageHeight - spin.cy) / 2, right,
                           averageTop + (averageHeight - spin.cy) / 2 + spin.cy};
  m_averageEditRect = RECT{m_averageSpinRect.left - 4 - cyclesEdit.cx, averageTop + (averageHeight - cyclesEdit.cy) / 2,
                           m_averageSpinRect.left - 4,
                           averageTop + (averageHeight - cyclesEdit.cy) / 2 + cyclesEdit.cy};
  const int needed = averageTop + averageHeight + 4;
  // Too little height leaves the parts stacked closely, and the returned height may exceed the one
  // asked for.
  if (minHeight <= needed) return CSize(a, needed);
  const int spare = minHeight - needed;
  // Spare height spreads the groups: with 60 left over, title and diagram stay at the top, the
  // scaling group with its range row moves down 30, and the table and average groups move down the
  // full 60 to the bottom.
  for (RECT* r : {&m_scalingLabelRect, &m_scalingRect, &m_rangeEditRect, &m_rangeSpinRect})
    ::OffsetRect(r, 0, spare / 2);
  for (RECT* r : {&m_tableLabelRect, &m_tableRect, &m_averageLabelRect, &m_averageEditRect, &m_averageSpinRect})
    ::OffsetRect(r, 0, spare);
  return CSize(a, minHeight);
}

void CPointScanDialogBar::PaintLabels() {
  const struct {
    const char* text;
    const RECT* rect;
  } labels[] = {{kTitle, &m_titleRect},
                {"Diagram", &m_diagramLabelRect},
                {"Scaling", &m_scalingLabelRect},
                {"Table", &m_tableLabelRect},
                {"Average", &m_averageLabelRect}};
  for (const auto& l : labels) CDialogControlHelper::PaintCenteredText(this, l.text, *l.rect);
}

LRESULT CPointScanDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // The returned size is not needed here; the call is made for the rectangles, which must fit
    // the new client size before anything is moved.
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_diagram.MoveTo(m_diagramRect, TRUE);
    m_scaling.MoveTo(m_scalingRect, TRUE);
    m_table.MoveTo(m_tableRect, TRUE);
    // Cycles and time range share the row; UpdateControls shows one of them.
    CDialogControlHelper::PlaceControl(&m_timeRangeEdit, m_rangeEditRect, FALSE, FALSE);
    CDialogControlHelper::PlaceControl(&m_cyclesEdit, m_rangeEditRect, FALSE, FALSE);
    CDialogControlHelper::PlaceControl(&m_timeRangeSpin, m_rangeSpinRect, FALSE, FALSE);
    CDialogControlHelper::PlaceControl(&m_cyclesSpin, m_rangeSpinRect, FALSE, FALSE);
    CDialogControlHelper::PlaceControl(&m_averageEdit, m_averageEditRect, FALSE, FALSE);
    CDialogControlHelper::PlaceControl(&m_averageSpin, m_averageSpinRect, FALSE, FALSE);
    // Comes after the placing, since two pairs of controls now lie on top of each other and only
    // the one for the current scaling may show.
    UpdateControls();
    // The labels are painted, not controls, so they have to be redrawn at their new places.
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // The base handles the message first; labels drawn before it could be painted over.
    PaintLabels();
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
