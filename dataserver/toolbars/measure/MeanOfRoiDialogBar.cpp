/*
 * Runs the bar for measuring regions over a series: drawing tools, region table, diagram options,
 * and low and high thresholds per channel. Button commands arrive through the message map; setters
 * store the new value, write lasting choices to the profile, update the button and post a command.
 * Threshold edits and sliders write bound variables, which OnBoundValueChanged copies into the
 * current channel's entry. The overlay holds the regions and their section ranges, so table cells
 * are read from it on demand. CalcLayout computes the rectangles that WM_SIZE and painting then
 * use, so it has to run before either places or draws anything.
 */
#include "dataserver/toolbars/measure/MeanOfRoiDialogBar.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/measure/RoiTypeImage.h"
#include "dataserver/toolbars/tools/RoiColors.h"
#include "dataserver/toolbars/measure/BarMeasures.h"
#include "dataserver/toolbars/measure/BarPopups.h"

using namespace bar_measures;

// Both macros name CRoiTableDialogBar as the base, so a command without an entry in this map is
// looked up in the base's map next.
IMPLEMENT_DYNCREATE(CMeanOfRoiDialogBar, CRoiTableDialogBar)

BEGIN_MESSAGE_MAP(CMeanOfRoiDialogBar, CRoiTableDialogBar)
ON_COMMAND(kCmdRoiLineWidth, OnWidthButton)
ON_COMMAND(kCmdRoiColor, OnColorButton)
ON_COMMAND(kCmdMeanRoiLowColor, OnLowColorButton)
ON_COMMAND(kCmdMeanRoiHighColor, OnHighColorButton)
ON_COMMAND(kCmdMeanRoiWidthChosen, OnWidthChosen)
ON_COMMAND(kCmdMeanRoiColorChosen, OnColorChosen)
ON_COMMAND(kCmdMeanRoiLowColorChosen, OnLowColorChosen)
ON_COMMAND(kCmdMeanRoiHighColorChosen, OnHighColorChosen)
ON_COMMAND(kCmdRoiShowTable, OnShowTable)
ON_COMMAND(kCmdRoiRectangle, OnTool)
ON_COMMAND(kCmdRoiPolyline, OnTool)
ON_COMMAND(kCmdRoiFreeShape, OnTool)
ON_COMMAND(kCmdRoiCircle, OnTool)
ON_COMMAND(kCmdRoiEllipse, OnTool)
ON_COMMAND(kCmdMeanRoiChannel, OnChannel)
ON_COMMAND(kMeanRoiZRangeCheck, OnZRangeCheck)
ON_COMMAND(kCmdRoiSelection, OnEmpty)
ON_COMMAND(kCmdRoiDelete, OnEmpty)
ON_COMMAND(kCmdRoiCopyTable, OnEmpty)
ON_COMMAND(kCmdRoiSaveTable, OnEmpty)
END_MESSAGE_MAP()

namespace {

// Used both to measure the title row in CalcLayout and to paint it in WM_PAINT, so the two cannot
// drift apart.
constexpr const char* kTitle = "Mean of ROIs";
constexpr DWORD kLowOnMemory = 0x13000D1D;
// The upper heading line. Center and Size each span two value columns, Start and End one each, and
// Type stands over the image column, which has no lower heading.
const char* const kHeaderTop[] = {"Type", "Center", "Size", "Start", "End"};
// The lower heading line, one entry for each value column in the numbering of CellText: 0 to 3 are
// centre and size, 4 and 5 the first and last section.
const char* const kHeaderCells[] = {"X", "Y", "X", "Y", "Z", "Z"};

// A rectangle of the size, its top at `top` of a row `height` high and centred in it.
RECT InRow(int left, int top, int height, SIZE size) {
  // A size of 15 in a row of 27 starts (27 - 15) / 2 = 6 pixels below the row's top.
  const int y = top + (height - size.cy) / 2;
  return RECT{left, y, left + size.cx, y + size.cy};
}

}  // namespace

// Takes the last choices from the profile, each with a default and limits. A COLORREF keeps red in
// its low byte, so the default 255 is red and 0xFF0000 is blue. The region colour alone may be -1,
// the value SetRoiColor stores for the automatic colour. Nothing is shown yet; Create passes these
// values to the setters once the controls exist.
CMeanOfRoiDialogBar::CMeanOfRoiDialogBar()
    : m_lowColorValue(static_cast<COLORREF>(GetProfileLong(kSection, "ThresholdLowColor", 255, 0, 0xFFFFFF))),
      m_highColorValue(static_cast<COLORREF>(GetProfileLong(kSection, "ThresholdHighColor", 0xFF0000, 0, 0xFFFFFF))),
      m_lineWidth(static_cast<int>(GetProfileLong(kSection, "LineWidth", 3, 1, 6))),
      m_roiColor(static_cast<COLORREF>(GetProfileLong(kSection, "Color", -1, -1, 0xFFFFFF))) {
  m_helper.SetValueChangeHandler(this);
}

// Unhooks the value handler before anything else, so that no change reported while controls go
// away can reach a bar that is half destroyed.
CMeanOfRoiDialogBar::~CMeanOfRoiDialogBar() {
  m_helper.SetValueChangeHandler(nullptr);
  m_widthPopup.reset();
  m_colorPopup.reset();
  m_lowPopup.reset();
  m_highPopup.reset();
  for (CKqvToolbarControl* t :
       {&m_drawing, &m_color, &m_diagram, &m_channels, &m_lowColor, &m_highColor, &m_table, &m_zRangeBar})
    t->DestroyWindow();
}

// Empties the toolbars before filling them, so a repeated call does not double the buttons. The
// channel toolbar is left out because SetChannelCount fills it. Returns FALSE at the first button
// that cannot be added.
BOOL CMeanOfRoiDialogBar::CreateToolButtons() {
  for (CKqvToolbarControl* t : {&m_drawing, &m_color, &m_diagram, &m_lowColor, &m_highColor, &m_table, &m_zRangeBar})
    t->RemoveAllButtons();
  if (!AddListButtons()) return FALSE;
  // One row per button, added in this order, which is also the order on the toolbar. A state of 0
  // starts a button disabled: the three section range buttons wait in that state until
  // RefreshRowChecks finds a current region. The diagram starts with one plot per region and the
  // mean as its measure.
  struct Button {
    CKqvToolbarControl* toolbar;
    int id;
    const char* caption;
    int style, state;
    int picture;  // the bitmap resource; the width, colour and spot buttons take their popup's image
    bool pictureOnly = false;  // the caption stands in for a picture the module lacks
  } buttons[] = {
      {&m_drawing, kCmdRoiSelection, "Sel", kButtonRadio, kButtonEnabled, 1157, true},
      {&m_drawing, kCmdRoiRectangle, nullptr, kButtonRadio, kButtonEnabled, 1155},
      {&m_drawing, kCmdRoiFreeShape, nullptr, kButtonRadio, kButtonEnabled, 1140},
      {&m_drawing, kCmdRoiEllipse, nullptr, kButtonRadio, kButtonEnabled, 1143},
      {&m_drawing, kCmdRoiCircle, nullptr, kButtonRadio, kButtonEnabled, 1137},
      {&m_drawing, kCmdRoiPolyline, nullptr, kButtonRadio, kButtonEnabled, 1141},
      {&m_drawing, kCmdRoiDelete, "Del", 0, kButtonEnabled, 1142, true},
      {&m_drawing, kCmdRoiLineWidth, nullptr, 0, kButtonEnabled, 0},
      {&m_color, kCmdRoiColor, nullptr, 0, kButtonEnabled, 0},
      {&m_lowColor, kCmdMeanRoiLowColor, nullptr, 0, kButtonEnabled, 0},
      {&m_highColor, kCmdMeanRoiHighColor, nullptr, 0, kButtonEnabled, 0},
      {&m_diagram, kCmdMeanRoiAllInOne, "1", kButtonRadio, kButtonEnabled, 1190},
      {&m_diagram, kCmdMeanRoiPerChannel, "Chan", kButtonRadio, kButtonEnabled, 1186},
      {&m_diagram, kCmdMeanRoiPerRoi, "ROI", kButtonRadio, kButtonEnabled | kButtonDown, 1186},
      {&m_diagram, kCmdMeanRoiMono, "Mono", kButtonToggle, kButtonEnabled, 1189},
      {&m_diagram, kCmdMeanRoiArea, "Area", kButtonRadio, kButtonEnabled, 1184},
      {&m_diagram, kCmdMeanRoiMean, "Mean", kButtonRadio, kButtonEnabled | kButtonDown, 1188},
      {&m_table, kCmdRoiShowTable, "Show Table", kButtonToggle, kButtonEnabled, 1094},
      {&m_table, kCmdRoiCopyTable, "Copy Table", 0, 0, 1091},
      {&m_table, kCmdRoiSaveTable, "Save Table", 0, 0, 1093},
      {&m_zRangeBar, kCmdMeanRoiZStart, "Set start", 0, 0, 0},
      {&m_zRangeBar, kCmdMeanRoiZEnd, "Set end", 0, 0, 0},
      {&m_zRangeBar, kCmdMeanRoiZReset, "Reset", 0, 0, 0},
  };
  // Stops at the first failure and leaves the buttons added so far; the next call removes them
  // again.
  for (const Button& b : buttons)
    if (!AddToolButton(*b.toolbar, b.id, b.caption, b.style, b.state, b.picture, b.pictureOnly)) return FALSE;
  // These four open a popup, so they send their command when pressed. The button then stays pushed
  // while the popup is open, and the matching chosen handler lets it go.
  return m_drawing.SetFireOnPress(kCmdRoiLineWidth, TRUE) && m_color.SetFireOnPress(kCmdRoiColor, TRUE) &&
         m_lowColor.SetFireOnPress(kCmdMeanRoiLowColor, TRUE) && m_highColor.SetFireOnPress(kCmdMeanRoiHighColor, TRUE);
}

// Builds the bar in dependency order: the window, the toolbars in it, the bound threshold
// controls, the region controls, and finally the stored settings. Any failing step returns FALSE
// at once. It calls CDialogBarWithPipes::Create by name and creates the region table's controls
// itself through CreateRegionControls.
BOOL CMeanOfRoiDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  struct Layout {
    CKqvToolbarControl* toolbar;
    int rows, columns;
    BOOL columnFirst;
  } layouts[] = {{&m_drawing, 2, 4, TRUE},  {&m_color, 2, 1, TRUE},     {&m_diagram, 1, 6, FALSE},
                 {&m_channels, 4, 4, FALSE}, {&m_lowColor, 1, 1, TRUE},  {&m_highColor, 1, 1, TRUE},
                 {&m_table, 1, 3, TRUE},     {&m_zRangeBar, 1, 3, TRUE}};
  for (const Layout& l : layouts) {
    if (!l.toolbar->CreateInWindow(this, nullptr, 0, nullptr)) return FALSE;
    l.toolbar->SetLayout(l.rows, l.columns, l.columnFirst);
  }
  struct Pair {
    CNumericEdit* edit;
    int editId;
    CSliderCtrl* slider;
    int sliderId;
    int* variable;
  } pairs[] = {{&m_lowEdit, kMeanRoiLowEdit, &m_lowSlider, kMeanRoiLowSlider, &m_lowThreshold},
               {&m_highEdit, kMeanRoiHighEdit, &m_highSlider, kMeanRoiHighSlider, &m_highThreshold}};
  // Ties each threshold variable to an edit and a slider. The range 0 to 4095 is only a start:
  // LoadChannelThresholds replaces it with the current channel's own range as soon as there is a
  // channel.
  for (const Pair& p : pairs)
    if (!m_helper.CreateNumericEdit(p.edit, p.editId, ES_CENTER | ES_MULTILINE, WS_EX_CLIENTEDGE) ||
        !m_helper.CreateSlider(p.slider, p.sliderId, 0, 0, 0, 4095) ||
        !m_helper.AddIntControl(p.variable, p.editId, p.sliderId, 0, 1, 1, 0, 4095, 1, 10))
      return FALSE;
  if (!CreateRegionControls() || !m_helper.CreateCheckBox(&m_zRangeCheck, kMeanRoiZRangeCheck, 0, 0, 0)) return FALSE;
  m_zRangeCheck.SetWindowText("Z-Range");
  // The setters run only now because they draw on buttons that must exist. They also write the
  // unchanged values back to the profile and post their commands, as they do for a user's choice.
  SetRoiColor(m_roiColor);
  SetThresholdLowColor(m_lowColorValue);
  SetThresholdHighColor(m_highColorValue);
  // Repeats the channel set-up with the count already held, so thresholds given before the window
  // existed now reach the edits and sliders.
  SetChannelCount(m_thresholds.Count(), nullptr);
  m_zRangeCheck.SetCheck(m_zRange ? BST_CHECKED : BST_UNCHECKED);
  if (!RefreshRoiListBox()) return FALSE;
  UpdateListButtons();
  UpdateRowControls();
  UpdateScrollBar();
  SetLineWidth(m_lineWidth);
  SetTableAvailable(TRUE);
  return TRUE;
}

void CMeanOfRoiDialogBar::RefreshRoiTable() {
  RefreshRowChecks();
  UpdateRowControls();
  RepaintTable();
}

// The count decides whether the Z-Range row takes up space and where CellText cuts off a region's
// last section, so checks and row controls are refreshed with it.
void CMeanOfRoiDialogBar::SetSectionCount(int count) {
  m_sectionCount = count;
  RefreshRowChecks();
  UpdateRowControls();
}

// Adds the section range toolbar to the base's refresh. Without a window it stops after the base
// call, so it may run before Create. The three buttons act on the current region and are enabled
// only while the overlay has one.
void CMeanOfRoiDialogBar::RefreshRowChecks() {
  CRoiTableDialogBar::RefreshRowChecks();
  if (!m_hWnd) return;
  m_zRangeBar.MoveTo(m_zBarRect, ShowsZRangeBar());
  const BOOL current = GetOverlay() && GetOverlay()->GetCurrentElementIndex() >= 0;
  for (int id : {kCmdMeanRoiZStart, kCmdMeanRoiZEnd, kCmdMeanRoiZReset}) m_zRangeBar.EnableButton(id, current);
}

void CMeanOfRoiDialogBar::UpdateExtraRowControls() {
  // With a single section there is no range to choose, so the check box is hidden and disabled.
  m_helper.EnableAndShowControl(this, kMeanRoiZRangeCheck, m_sectionCount > 1);
  m_zRangeBar.MoveTo(m_zBarRect, ShowsZRangeBar());
  const BOOL current = GetOverlay() && GetOverlay()->GetCurrentElementIndex() >= 0;
  for (int id : {kCmdMeanRoiZStart, kCmdMeanRoiZEnd, kCmdMeanRoiZReset}) m_zRangeBar.EnableButton(id, current);
}

// The one place that writes a section range to the overlay; start, end and reset all end here.
// Sections are zero-based and both ends are included. A missing overlay counts as no current
// region, so the test on current also guards the pointer.
BOOL CMeanOfRoiDialogBar::SetCurrentRange(int first, int last) {
  CVectorOverlay* overlay = GetOverlay();
  const int current = overlay ? overlay->GetCurrentElementIndex() : -1;
  if (current < 0 || !overlay->SetElementRange(current, first, last)) return FALSE;
  RefreshRoiTable();
  return TRUE;
}

// Moves the first section and pushes the last one along if needed, so the range never turns
// around. With a range of 2 to 5, a start of 7 gives 7 to 7; with 2 to 9 it gives 7 to 9.
BOOL CMeanOfRoiDialogBar::SetCurrentRegionZStart(int section) {
  CVectorOverlay* overlay = GetOverlay();
  const int current = overlay ? overlay->GetCurrentElementIndex() : -1;
  if (current < 0 || section < 0) return FALSE;
  return SetCurrentRange(section, std::max(section, overlay->GetElementRangeLast(current)));
}

// The mirror of the start: the first section is pulled down when the new end lies before it. With
// a range of 3 to 8, an end of 1 gives 1 to 1, and an end of 6 gives 3 to 6.
BOOL CMeanOfRoiDialogBar::SetCurrentRegionZEnd(int section) {
  CVectorOverlay* overlay = GetOverlay();
  const int current = overlay ? overlay->GetCurrentElementIndex() : -1;
  if (current < 0 || section < 0) return FALSE;
  return SetCurrentRange(std::min(section, overlay->GetElementRangeFirst(current)), section);
}

// INT_MAX as the last section means up to the end of the series whatever its length, so the range
// need not change when sections are added. CellText cuts it to the real count for display.
BOOL CMeanOfRoiDialogBar::ResetCurrentRegionZRange() { return SetCurrentRange(0, INT_MAX); }

// Answers the two section columns here and leaves columns 0 to 3 to the base. The row counts from
// the first visible one, so scrolling changes which region it means. A blank is returned when
// Z-Range is off, the row has no region, or the overlay gives no centre and size for it.
std::string CMeanOfRoiDialogBar::CellText(int row, int column) const {
  if (column < 4) return CRoiTableDialogBar::CellText(row, column);
  const int index = GetFirstVisibleRow() + row;
  CVectorOverlay* overlay = GetOverlay();
  if (!m_zRange || column > 5 || row < 0 || row >= kRows || !overlay || index >= overlay->GetElementCount() ||
      !overlay->GetElementCenterSize(index, nullptr, nullptr, nullptr, nullptr))
    return " ";
  // Cuts the stored range to the sections that exist and shows it one-based. With 20 sections, a
  // range of 0 to INT_MAX becomes 0 to 19 and reads 1 and 20. The first section is limited by the
  // cut last one, so it cannot show the larger number.
  const int last = std::min(overlay->GetElementRangeLast(index), m_sectionCount - 1);
  const int first = std::min(overlay->GetElementRangeFirst(index), last);
  CSafeString text;
  text.Format("%.0lf", static_cast<double>(column == 4 ? first : last) + 1);
  return static_cast<const char*>(text);
}

void CMeanOfRoiDialogBar::PaintTable(HDC dc) {
  for (int i = 0; i < 3; ++i) DrawCell(this, dc, kHeaderTop[i], m_headerTop[i]);
  // With Z-Range off, the headings of both section columns are drawn as blanks, matching the
  // blanks CellText returns for their cells.
  for (int i = 3; i < 5; ++i) DrawCell(this, dc, m_zRange ? kHeaderTop[i] : " ", m_headerTop[i]);
  for (int i = 0; i < 6; ++i) DrawCell(this, dc, i < 4 || m_zRange ? kHeaderCells[i] : " ", m_headerCells[i]);
  PaintRows(dc);
}

// Rebuilds thresholds and channel buttons for a new count. The new set is made aside from the old
// one, which goes into the rebuild as well, and replaces it only after the buttons are filled.
// Returns 1 on success; on 0 the previous thresholds and current channel remain.
int CMeanOfRoiDialogBar::SetChannelCount(int count, CImageDataStore* store) {
  CChannelColorTable* table = nullptr;
  if (!ImageDataPipe().GetChannelColorTable(reinterpret_cast<LinkWord>(&table)) || !table) return 0;
  ChannelThresholds next;
  if (!next.Rebuild(count, store, m_thresholds)) {
    // The colour table was obtained with a use that must be given back on every path from here, so
    // this early return drops it too.
    table->DropUse();
    ReportMessage(kLowOnMemory);
    return 0;
  }
  const bool filled = FillChannelButtons(m_channels, *table, next.Count(), kCmdMeanRoiChannel);
  // The table is needed only for filling the buttons; dropping it before the result is tested
  // covers success and failure alike.
  table->DropUse();
  if (!filled) return 0;
  m_thresholds = std::move(next);
  // A current channel that no longer exists falls back to the first: with channel 3 current and a
  // new count of 2, channel 0 is selected.
  if (m_currentChannel >= m_thresholds.Count()) m_currentChannel = 0;
  // With no channels, index 0 has no entry either, so nothing is loaded or pressed.
  if (m_thresholds.Count() > 0) {
    LoadChannelThresholds();
    m_channels.PressButtonAt(m_currentChannel, TRUE);
  }
  // The number of buttons changes the size of the channel toolbar, and with it the position of
  // everything below.
  if (m_hWnd) RepeatLayout();
  return 1;
}

// Copies the current channel's pair into the bound variables and then gives the controls its
// range, 0 to levels - 1: 0 to 255 for 256 levels. The variables are set even without a window.
// The caller makes sure that m_currentChannel is a valid index.
void CMeanOfRoiDialogBar::LoadChannelThresholds() {
  const int levels = m_thresholds.Levels(m_currentChannel);
  m_lowThreshold = m_thresholds.Low(m_currentChannel);
  m_highThreshold = m_thresholds.High(m_currentChannel);
  if (!m_hWnd) return;
  for (int edit : {kMeanRoiLowEdit, kMeanRoiHighEdit}) {
    m_helper.SetBindingRange(this, edit, 0, levels - 1);
    m_helper.RefreshBinding(this, edit);
  }
}

// Keeps low at or below high by moving the other threshold along with the one just edited. With
// high at 200, raising low to 300 sets both to 300; lowering high below low pulls low down
// instead. The pair is then stored for the current channel, so it is still there after switching
// channels and back.
void CMeanOfRoiDialogBar::OnBoundValueChanged(int editId) {
  if (editId == kMeanRoiLowEdit && m_highThreshold < m_lowThreshold) {
    m_highThreshold = m_lowThreshold;
    m_helper.RefreshBinding(this, kMeanRoiHighEdit);
  } else if (editId == kMeanRoiHighEdit && m_highThreshold < m_lowThreshold) {
    m_lowThreshold = m_highThreshold;
    m_helper.RefreshBinding(this, kMeanRoiLowEdit);
  }
  m_thresholds.Store(m_currentChannel, m_lowThreshold, m_highThreshold);
}

// Falls back to channel 0 when no button is down or the index is out of range. The thresholds are
// loaded before the command is posted, so whoever handles it finds channel and thresholds in
// agreement.
void CMeanOfRoiDialogBar::OnChannel() {
  int channel = m_channels.GetGroupDownIndex(kCmdMeanRoiChannel);
  if (channel < 0 || channel >= m_thresholds.Count()) channel = 0;
  m_currentChannel = channel;
  if (m_thresholds.Count() > 0) LoadChannelThresholds();
  Post(kCmdMeanRoiChannel);
}

// m_zRange is what CellText, PaintTable and CalcLayout read, so it is updated before the refresh
// and the repaint.
void CMeanOfRoiDialogBar::OnZRangeCheck() {
  m_zRange = m_zRangeCheck.GetCheck() == BST_CHECKED;
  RefreshRowChecks();
  RepaintTable();
}

void CMeanOfRoiDialogBar::EnableShowTable(BOOL enable) {
  m_table.EnableButton(kCmdRoiShowTable, enable);
  EnableTableButtons(m_table, enable);
}

void CMeanOfRoiDialogBar::SetTableAvailable(BOOL available) {
  m_tableAvailable = available;
  EnableTableButtons(m_table, TRUE);
}

void CMeanOfRoiDialogBar::OnWidthButton() {
  bar_popups::OpenWidthPopup(m_widthPopup, this, kCmdMeanRoiWidthChosen, m_lineWidth, m_drawing, kCmdRoiLineWidth);
}

void CMeanOfRoiDialogBar::OnColorButton() {
  // Destroys the previous popup first. Assigning the new one directly would build it while the old
  // one still existed.
  m_colorPopup.reset();
  m_colorPopup = std::make_unique<CRoiColorPopup>();
  m_colorPopup->Open(this, kCmdMeanRoiColorChosen, m_roiColor, ButtonScreenRect(m_color, kCmdRoiColor));
}

void CMeanOfRoiDialogBar::OnLowColorButton() {
  bar_popups::OpenColorPopup(m_lowPopup, this, kCmdMeanRoiLowColorChosen, m_lowColorValue, m_lowColor,
                             kCmdMeanRoiLowColor);
}

void CMeanOfRoiDialogBar::OnHighColorButton() {
  bar_popups::OpenColorPopup(m_highPopup, this, kCmdMeanRoiHighColorChosen, m_highColorValue, m_highColor,
                             kCmdMeanRoiHighColor);
}

// Releases the button even when there is no popup to read, since it would otherwise stay pushed.
// The other three chosen handlers follow the same pattern.
void CMeanOfRoiDialogBar::OnWidthChosen() {
  m_drawing.SetButtonPushed(kCmdRoiLineWidth, FALSE);
  if (m_widthPopup) SetLineWidth(m_widthPopup->GetLineWidth());
}

void CMeanOfRoiDialogBar::OnColorChosen() {
  m_color.SetButtonPushed(kCmdRoiColor, FALSE);
  if (m_colorPopup) SetRoiColor(m_colorPopup->GetChosenColor());
}

void CMeanOfRoiDialogBar::OnLowColorChosen() {
  m_lowColor.SetButtonPushed(kCmdMeanRoiLowColor, FALSE);
  if (m_lowPopup) SetThresholdLowColor(m_lowPopup->GetChosenColor());
}

void CMeanOfRoiDialogBar::OnHighColorChosen() {
  m_highColor.SetButtonPushed(kCmdMeanRoiHighColor, FALSE);
  if (m_highPopup) SetThresholdHighColor(m_highPopup->GetChosenColor());
}

// Used for the user's choice and for the stored value in Create. The overlay may be missing; the
// width is then only remembered and shown on the button.
void CMeanOfRoiDialogBar::SetLineWidth(int width) {
  m_lineWidth = width;
  WriteProfileLong(kSection, "LineWidth", width);
  bar_popups::ShowLineWidth(m_drawing, kCmdRoiLineWidth, width);
  if (GetOverlay()) GetOverlay()->SetLineWidth(width, TRUE);
  Post(kCmdRoiShownChanged);
}

void CMeanOfRoiDialogBar::SetRoiColor(COLORREF color) {
  m_roiColor = color;
  // The automatic colour is stored as -1, which lies outside the range of real colours and is the
  // constructor's default.
  WriteProfileLong(kSection, "Color", color == kAutoRoiColor ? -1L : static_cast<long>(color));
  HBITMAP image = CreateRoiColorSwatch(RECT{0, 0, 35, 50}, color);
  // The toolbar keeps the bitmap when it accepts it; if it refuses, the bitmap still belongs to
  // this method and is deleted here to avoid a leak.
  if (image && !m_color.SetButtonBitmap(kCmdRoiColor, image)) ::DeleteObject(image);
  ApplyRegionColor(color);
  Post(kCmdRoiShownChanged);
}

void CMeanOfRoiDialogBar::SetThresholdLowColor(COLORREF color) {
  m_lowColorValue = color;
  WriteProfileLong(kSection, "ThresholdLowColor", static_cast<long>(color));
  m_lowColor.SetButtonColorSwatch(kCmdMeanRoiLowColor, RECT{0, 0, 20, 10}, color, FALSE);
  Post(kCmdMeanRoiThresholdColorChanged);
}

void CMeanOfRoiDialogBar::SetThresholdHighColor(COLORREF color) {
  m_highColorValue = color;
  WriteProfileLong(kSection, "ThresholdHighColor", static_cast<long>(color));
  m_highColor.SetButtonColorSwatch(kCmdMeanRoiHighColor, RECT{0, 0, 20, 10}, color, FALSE);
  Post(kCmdMeanRoiThresholdColorChanged);
}

// Measures every part, stacks the rows from top to bottom and leaves the result in the rectangle
// members; the return value is the size the bar needs, at least the minimum asked for. Each call
// overwrites the rectangles, so after a call with other sizes they no longer fit the window until
// the layout is repeated.
CSize CMeanOfRoiDialogBar::CalcLayout(int minWidth, int minHeight) {
  const SIZE title = MeasureLabel(this, kTitle), diagramLabel = MeasureLabel(this, "Diagram"),
             thresholdLabel = MeasureLabel(this, "Threshold : "), low = MeasureLabel(this, "Low"), high = MeasureLabel(this, "High"),
             tableLabel = MeasureLabel(this, "Table");
  // The table's labels are drawn in the cell font.
  const SIZE typeLabel = MeasureCell(this, "Type"), center = MeasureCell(this, "Center"), size = MeasureCell(this, "Size");
  const SIZE drawing = ToolbarSize(m_drawing), color = ToolbarSize(m_color), diagram = ToolbarSize(m_diagram),
             channels = ToolbarSize(m_channels), lowColor = ToolbarSize(m_lowColor),
             highColor = ToolbarSize(m_highColor), table = ToolbarSize(m_table), zBar = ToolbarSize(m_zRangeBar),
             list = ToolbarSize(m_listToolbar);
  const SIZE edit = MeasureLabel(this, "1000"), slider{100, 27}, scroll{18, 30};
  SIZE check = MeasureCell(this, "100");
  check.cx += 20;
  check.cy = std::max<LONG>(check.cy, 15);
  SIZE zCheck = MeasureLabel(this, "Z-Range");
  zCheck.cx += 20;
  zCheck.cy = std::max<LONG>(zCheck.cy, 15);
  RECT listBox{};
  CDialogControlHelper::MeasureCharBox(this, 15, 5, &listBox);  // five lines, each one pixel apart
  const int listWidth = listBox.right - listBox.left, listHeight = listBox.bottom - listBox.top;
  const SIZE cell = MeasureCell(this, "1000");
  // q is the width of one value column: the widest of a four-digit number and the short headings.
  // It grows when two columns plus 4 are narrower than Center or Size: with q at 30 and a heading
  // of 70, 64 is too little and q becomes 33.
  int q = cell.cx;
  for (const char* label : {"X", "Y", "Z", "Start", "End"}) q = std::max<int>(q, MeasureCell(this, label).cx);
  if (2 * q + 4 < center.cx) q = (center.cx - 4) / 2;
  if (2 * q + 4 < size.cx) q = (size.cx - 4) / 2;
  const int t = std::max<int>(kRoiImageWidth, typeLabel.cx);
  // A table row must hold the check box, the region image with a pixel above and below, and a line
  // of text.
  const int h = std::max<int>({check.cy, kRoiImageHeight + 2, cell.cy});
  const int labelWidth = std::max(low.cx, high.cx);
  const int colorWidth = std::max(lowColor.cx, highColor.cx);
  // The content width is that of the widest row, gaps included. The last entry is the table, which
  // counts six value columns with two or more sections and four otherwise.
  const int c = std::max<int>({diagramLabel.cx, tableLabel.cx, diagram.cx, table.cx, listWidth + list.cx + 4,
                               drawing.cx + color.cx, zCheck.cx + zBar.cx + 4,
                               labelWidth + slider.cx + edit.cx + colorWidth + 12, thresholdLabel.cx + channels.cx + 4,
                               t + (m_sectionCount >= 2 ? 6 : 4) * q + check.cx + scroll.cx + 8});
  // Leaves at least 4 pixels on each side and centres the content in a wider bar. With a content
  // width of 300 and a minimum of 400, it runs from 50 to 350.
  const int a = std::max(minWidth, c + 8), x0 = (a - c) / 2, right = x0 + c;

  m_titleRect = RECT{x0, 4, right, 4 + title.cy};
  const int listTop = m_titleRect.bottom + 4, listRow = std::max<int>(listHeight, list.cy);
  m_listToolbarRect = RECT{right - list.cx, listTop, right, listTop + listRow};
  m_listRect = RECT{x0, listTop, m_listToolbarRect.left - 4, listTop + listRow};
  const int headerTop = m_listRect.bottom + 4, lineHeight = typeLabel.cy;
  const int typeLeft = x0 + check.cx + 4, valueLeft = typeLeft + t + 4;
  // With Z-Range off, the section columns keep their places in the arrays but have no width, so
  // the loops below need no special case.
  const int zWidth = m_zRange ? q : 0;
  m_headerTop[0] = RECT{typeLeft, headerTop, typeLeft + t, headerTop + lineHeight};
  m_headerTop[1] = RECT{valueLeft, headerTop, valueLeft + 2 * q, headerTop + lineHeight};
  m_headerTop[2] = RECT{valueLeft + 2 * q, headerTop, valueLeft + 4 * q, headerTop + lineHeight};
  m_headerTop[3] = RECT{valueLeft + 4 * q, headerTop, valueLeft + 4 * q + zWidth, headerTop + lineHeight};
  m_headerTop[4] = RECT{valueLeft + 4 * q + zWidth, headerTop, valueLeft + 4 * q + 2 * zWidth, headerTop + lineHeight};
  int columnLeft[7];
  // Seven edges for six columns; the last one is where the scroll bar begins. With q at 40, column
  // 5 starts 200 pixels after the first value column when Z-Range is on. When it is off, edges 4
  // to 6 all fall at 160.
  for (int col = 0; col <= 6; ++col) columnLeft[col] = valueLeft + std::min(col, 4) * q + std::max(col - 4, 0) * zWidth;
  for (int col = 0; col < 6; ++col)
    m_headerCells[col] = RECT{columnLeft[col], headerTop + lineHeight, columnLeft[col + 1], headerTop + 2 * lineHeight};
  int top = headerTop + 2 * lineHeight;
  for (int r = 0; r < kRows; ++r, top += h) {
    m_checkRects[r] = InRow(x0, top, h, check);
    m_typeRects[r] = RECT{typeLeft, top, typeLeft + t, top + h};
    for (int col = 0; col < 6; ++col) m_valueRects[r][col] = RECT{columnLeft[col], top, columnLeft[col + 1], top + h};
  }
  m_scrollRect = RECT{columnLeft[6], headerTop, columnLeft[6] + scroll.cx, top};
  int y = top;
  const int zRow = std::max<int>(zCheck.cy, zBar.cy);
  m_zCheckRect = InRow(x0, y + 4, zRow, zCheck);
  m_zBarRect = RECT{x0 + zCheck.cx + 4, y + 4, right, y + 4 + zRow};
  // The Z-Range row gets its rectangles in any case but takes up height only with two or more
  // sections. Otherwise the drawing tools move up into its place.
  if (m_sectionCount >= 2) y += 4 + zRow;
  const int drawingRow = std::max<int>(drawing.cy, color.cy);
  m_drawingRect = RECT{x0, y + 4, right - color.cx, y + 4 + drawingRow};
  m_colorRect = RECT{right - color.cx, y + 4, right, y + 4 + drawingRow};
  m_diagramLabelRect = RECT{x0, m_drawingRect.bottom + 4, right, m_drawingRect.bottom + 4 + diagramLabel.cy};
  m_diagramRect = RECT{x0, m_diagramLabelRect.bottom, right, m_diagramLabelRect.bottom + diagram.cy};
  const int thresholdTop = m_diagramRect.bottom + 4, thresholdRow = std::max<int>(thresholdLabel.cy, channels.cy);
  m_thresholdLabelRect = InRow(x0, thresholdTop, thresholdRow, thresholdLabel);
  m_channelsRect = RECT{m_thresholdLabelRect.right + 4, thresholdTop + (thresholdRow - channels.cy) / 2, right,
                        thresholdTop + (thresholdRow - channels.cy) / 2 + channels.cy};
  const int rowHeight = std::max<int>({low.cy, high.cy, slider.cy, edit.cy, lowColor.cy, highColor.cy});
  y = thresholdTop + thresholdRow;
  for (int i = 0; i < 2; ++i, y += rowHeight) {
    ThresholdRow& row = m_thresholdRows[i];
    const SIZE swatch = i == 0 ? lowColor : highColor;
    row.label = InRow(x0, y, rowHeight, i == 0 ? low : high);
    // The slider takes what label, edit, swatch and the three gaps of 4 leave. It never falls
    // below its 100 pixels, because the content width already allows for them. With 300 in all and
    // 30, 40 and 30 for the parts, it gets 188.
    const int sliderWidth = c - edit.cx - swatch.cx - labelWidth - 12;
    row.slider = InRow(x0 + labelWidth + 4, y, rowHeight, SIZE{sliderWidth, slider.cy});
    row.edit = InRow(row.slider.right + 4, y, rowHeight, edit);
    row.color = InRow(row.edit.right + 4, y, rowHeight, swatch);
  }
  m_tableLabelRect = RECT{x0, y + 4, right, y + 4 + tableLabel.cy};
  m_tableRect = RECT{x0, m_tableLabelRect.bottom, right, m_tableLabelRect.bottom + table.cy};
  const int needed = m_tableRect.bottom + 4;
  if (minHeight <= needed) return CSize(a, needed);
  // Spreads spare height over five gaps between the blocks, while title and region list stay at
  // the top. Each block moves by its own multiple of a fifth, cut to whole pixels only at the end,
  // so rounding does not add up: 52 spare pixels give shifts of 10, 20, 31, 41 and 52.
  const int e = minHeight - needed;
  const double f = e / 5.0;
  auto shift = [](RECT& r, double by) { ::OffsetRect(&r, 0, static_cast<int>(by)); };
  for (RECT& r : m_headerTop) shift(r, f);
  for (RECT& r : m_headerCells) shift(r, f);
  for (int r = 0; r < kRows; ++r) {
    shift(m_checkRects[r], f);
    shift(m_typeRects[r], f);
    for (RECT& v : m_valueRects[r]) shift(v, f);
  }
  for (RECT* r : {&m_scrollRect, &m_zCheckRect, &m_zBarRect}) shift(*r, f);
  for (RECT* r : {&m_drawingRect, &m_colorRect}) shift(*r, 2 * f);
  for (RECT* r : {&m_diagramLabelRect, &m_diagramRect}) shift(*r, 3 * f);
  for (RECT* r : {&m_thresholdLabelRect, &m_channelsRect}) shift(*r, 4 * f);
  for (ThresholdRow& row : m_thresholdRows)
    for (RECT* r : {&row.label, &row.slider, &row.edit, &row.color}) shift(*r, 4 * f);
  // The last block moves by the whole spare height, not by a rounded multiple, so it keeps its 4
  // pixels above the bottom edge.
  for (RECT* r : {&m_tableLabelRect, &m_tableRect}) shift(*r, e);
  return CSize(a, minHeight);
}

// Places the controls on WM_SIZE and draws the texts on WM_PAINT; other messages go straight to
// the base. In both cases the base runs first and its result is returned.
LRESULT CMeanOfRoiDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CRoiTableDialogBar::WindowProc(message, wParam, lParam);
    // For WM_SIZE, lParam carries the new client width in its low word and the height in its high
    // word.
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_drawing.MoveTo(m_drawingRect, TRUE);
    m_color.MoveTo(m_colorRect, TRUE);
    m_diagram.MoveTo(m_diagramRect, TRUE);
    m_channels.MoveTo(m_channelsRect, TRUE);
    m_lowColor.MoveTo(m_thresholdRows[0].color, TRUE);
    m_highColor.MoveTo(m_thresholdRows[1].color, TRUE);
    m_table.MoveTo(m_tableRect, TRUE);
    m_zRangeBar.MoveTo(m_zBarRect, ShowsZRangeBar());
    CDialogControlHelper::PlaceControl(&m_lowEdit, m_thresholdRows[0].edit, TRUE, TRUE);
    CDialogControlHelper::PlaceControl(&m_highEdit, m_thresholdRows[1].edit, TRUE, TRUE);
    CDialogControlHelper::PlaceSlider(&m_lowSlider, m_thresholdRows[0].slider, TRUE);
    CDialogControlHelper::PlaceSlider(&m_highSlider, m_thresholdRows[1].slider, TRUE);
    CDialogControlHelper::PlaceControl(&m_zRangeCheck, m_zCheckRect, FALSE, FALSE);
    PlaceRegionControls();
    // The labels are painted on the bar and are not child windows, so after a move the whole bar
    // has to be erased and drawn again.
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    const LRESULT result = CRoiTableDialogBar::WindowProc(message, wParam, lParam);
    // Brings the rectangles back in line with the client area before drawing, as CalcLayout may
    // have been called with another size since the last WM_SIZE.
    LayoutToClient();
    const struct {
      const char* text;
      const RECT* rect;
    } labels[] = {{kTitle, &m_titleRect},
                  {"Diagram", &m_diagramLabelRect},
                  {"Threshold : ", &m_thresholdLabelRect},
                  {"Low", &m_thresholdRows[0].label},
                  {"High", &m_thresholdRows[1].label},
                  {"Table", &m_tableLabelRect}};
    // Drawn after the base has handled the paint, so that erasing the background cannot wipe the
    // labels out.
    for (const auto& l : labels) CDialogControlHelper::PaintCenteredText(this, l.text, *l.rect);
    RepaintTable();
    return result;
  }
  return CRoiTableDialogBar::WindowProc(message, wParam, lParam);
}
