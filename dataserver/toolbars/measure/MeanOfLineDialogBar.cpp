/*
 * Lets the user pick a range along the line, a range in time and a low and high threshold per
 * channel, together with drawing style, diagram mode and table buttons. Each number is a member
 * variable bound to an edit and a slider through m_helper, which reports changes to
 * OnBoundValueChanged; that keeps the pairs in order and stores thresholds for the current
 * channel. Colours and width run from button to popup to a chosen handler to a setter, which
 * saves, redraws and posts. CalcLayout fills the rectangles that WM_SIZE and PaintLabels use.
 */
#include "dataserver/toolbars/measure/MeanOfLineDialogBar.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/measure/BarMeasures.h"
#include "dataserver/toolbars/measure/BarPopups.h"

using namespace bar_measures;

IMPLEMENT_DYNCREATE(CMeanOfLineDialogBar, CDialogBarWithPipes)

BEGIN_MESSAGE_MAP(CMeanOfLineDialogBar, CDialogBarWithPipes)
ON_COMMAND(kCmdLineShowTable, OnShowTable)
ON_COMMAND(kCmdLineShowImage, OnShowImage)
ON_COMMAND(kCmdLineColorButton, OnColorButton)
ON_COMMAND(kCmdLineWidthButton, OnWidthButton)
ON_COMMAND(kCmdLineLowColorButton, OnLowColorButton)
ON_COMMAND(kCmdLineHighColorButton, OnHighColorButton)
ON_COMMAND(kCmdLineAll, OnAll)
ON_COMMAND(kCmdLineChannel, OnChannel)
ON_COMMAND(kCmdLineWidthChosen, OnWidthChosen)
ON_COMMAND(kCmdLineColorChosen, OnColorChosen)
ON_COMMAND(kCmdLineLowColorChosen, OnLowColorChosen)
ON_COMMAND(kCmdLineHighColorChosen, OnHighColorChosen)
ON_COMMAND(kCmdLineCopyTable, OnEmpty)
ON_COMMAND(kCmdLineSaveTable, OnEmpty)
ON_COMMAND(kCmdLineSelection, OnEmpty)
ON_COMMAND(kCmdLineRectangle, OnEmpty)
END_MESSAGE_MAP()

namespace {

constexpr const char* kSection = "MeanOfLineFlags";
constexpr DWORD kLowOnMemory = 0x13000D1D;
// The index is the row number in m_rows: 0 and 1 are the line range, 2 and 3 the time range, 4 and
// 5 the thresholds. WindowProc lists its edits and sliders in the same order.
const char* const kRowLabels[6] = {"Start", "End", "Start", "End", "Low", "High"};

}  // namespace

// Style values are read from the profile before there is a window; Create later shows them on the
// buttons. A COLORREF has red in its lowest byte, so the default 255 is red and 0xFF0000 is blue.
CMeanOfLineDialogBar::CMeanOfLineDialogBar()
    : m_lineWidth(static_cast<int>(GetProfileLong(kSection, "LineWidth", 3, 1, 6))),
      m_lowColorValue(static_cast<COLORREF>(GetProfileLong(kSection, "ThresholdLowColor", 255, 0, 0xFFFFFF))),
      m_highColorValue(static_cast<COLORREF>(GetProfileLong(kSection, "ThresholdHighColor", 0xFF0000, 0, 0xFFFFFF))),
      m_lineColor(static_cast<COLORREF>(GetProfileLong(kSection, "Color", 255, 0, 0xFFFFFF))) {
  m_helper.SetValueChangeHandler(this);
}

CMeanOfLineDialogBar::~CMeanOfLineDialogBar() {
  // The handler is detached first, so that no value change during the teardown can call back into
  // a bar that is being destroyed.
  m_helper.SetValueChangeHandler(nullptr);
  // The popups go before the toolbars whose buttons opened them.
  m_colorPopup.reset();
  m_lowPopup.reset();
  m_highPopup.reset();
  m_widthPopup.reset();
  for (CKqvToolbarControl* t : {&m_tools, &m_diagram, &m_channels, &m_lowColor, &m_highColor, &m_table, &m_image,
                                &m_whole})
    t->DestroyWindow();
}

BOOL CMeanOfLineDialogBar::CreateToolButtons() {
  // m_channels is left out because its buttons depend on the channel count and come from
  // SetChannels.
  for (CKqvToolbarControl* t : {&m_tools, &m_diagram, &m_lowColor, &m_highColor, &m_table, &m_image, &m_whole})
    t->RemoveAllButtons();
  struct Button {
    CKqvToolbarControl* toolbar;
    int id;
    const char* caption;
    int style, state;
    int picture;  // the bitmap resource; the colour and width buttons draw their own
    bool pictureOnly = false;  // the caption stands in for a picture the module lacks
  } buttons[] = {
      {&m_tools, kCmdLineSelection, "Sel", kButtonRadio, kButtonEnabled, 1157, true},
      {&m_tools, kCmdLineRectangle, "Rect", kButtonRadio, kButtonEnabled | kButtonDown, 1155, true},
      {&m_tools, kCmdLineColorButton, nullptr, 0, kButtonEnabled, 0},
      {&m_tools, kCmdLineWidthButton, nullptr, 0, kButtonEnabled, 0},
      {&m_lowColor, kCmdLineLowColorButton, nullptr, 0, kButtonEnabled, 0},
      {&m_highColor, kCmdLineHighColorButton, nullptr, 0, kButtonEnabled, 0},
      {&m_diagram, kCmdLineAllInOne, "1", kButtonRadio, kButtonEnabled, 1190},
      {&m_diagram, kCmdLinePerChannel, "Chan", kButtonRadio, kButtonEnabled | kButtonDown, 1186},
      {&m_diagram, kCmdLineMono, "Mono", kButtonToggle, kButtonEnabled, 1189},
      {&m_diagram, 0, nullptr, kButtonSeparator, kButtonEnabled, 0},
      {&m_diagram, kCmdLineLength, "Length", kButtonRadio, kButtonEnabled, 1130},
      {&m_diagram, kCmdLineMean, "Mean", kButtonRadio, kButtonEnabled | kButtonDown, 1128},
      {&m_table, kCmdLineShowTable, "Show Table", kButtonToggle, kButtonEnabled, 1094},
      {&m_table, kCmdLineCopyTable, "Copy Table", 0, 0, 1091},
      {&m_table, kCmdLineSaveTable, "Save Table", 0, 0, 1093},
      {&m_image, kCmdLineShowImage, "Show Image", kButtonToggle, kButtonEnabled, 1131},
      {&m_whole, kCmdLineAll, "All", 0, kButtonEnabled, 1129},
  };
  // A picture the module lacks leaves the button its caption alone.
  for (const Button& b : buttons) {
    // Two kinds of button: with pictureOnly the caption is just a fallback, otherwise caption and
    // picture are both given to the button. The result of setting the bitmap is not checked, so a
    // button without a picture does not stop the creation.
    if (b.pictureOnly) {
      if (!b.toolbar->AddPictureButton(b.id, b.picture, b.caption, b.style, b.state)) return FALSE;
      continue;
    }
    if (!b.toolbar->AddButtonFromHandle(b.id, nullptr, b.caption, b.style, b.state)) return FALSE;
    b.toolbar->SetButtonBitmapFromResource(b.id, b.picture);
  }
  // These four buttons open popups. They are released again by the chosen handlers, which call
  // SetButtonPushed with FALSE.
  m_tools.SetFireOnPress(kCmdLineWidthButton, TRUE);
  m_tools.SetFireOnPress(kCmdLineColorButton, TRUE);
  m_lowColor.SetFireOnPress(kCmdLineLowColorButton, TRUE);
  m_highColor.SetFireOnPress(kCmdLineHighColorButton, TRUE);
  return TRUE;
}

BOOL CMeanOfLineDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  // The steps depend on each other: the bar window must exist before its child toolbars, edits and
  // sliders, and these before the setters at the end, which show values in them.
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  struct Layout {
    CKqvToolbarControl* toolbar;
    int rows, columns;
    BOOL columnFirst;
  } layouts[] = {{&m_image, 1, 1, TRUE},    {&m_tools, 2, 2, TRUE},     {&m_lowColor, 1, 1, TRUE},
                 {&m_highColor, 1, 1, TRUE}, {&m_diagram, 1, 6, FALSE}, {&m_table, 1, 3, TRUE},
                 {&m_channels, 4, 4, FALSE}, {&m_whole, 1, 1, TRUE}};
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
    int minimum, maximum;
  } pairs[] = {{&m_lowEdit, kLineLowEdit, &m_lowSlider, kLineLowSlider, &m_lowThreshold, 0, 4095},
               {&m_highEdit, kLineHighEdit, &m_highSlider, kLineHighSlider, &m_highThreshold, 0, 4095},
               {&m_lineStartEdit, kLineStartEdit, &m_lineStartSlider, kLineStartSlider, &m_lineStart, 1, m_lineLength},
               {&m_lineEndEdit, kLineEndEdit, &m_lineEndSlider, kLineEndSlider, &m_lineEnd, 1, m_lineLength},
               {&m_timeStartEdit, kTimeStartEdit, &m_timeStartSlider, kTimeStartSlider, &m_timeStart, 1, m_timeCount},
               {&m_timeEndEdit, kTimeEndEdit, &m_timeEndSlider, kTimeEndSlider, &m_timeEnd, 1, m_timeCount}};
  // Binds each variable by address, so edits write straight into the members. The edit id is the
  // key by which SetBindingRange and RefreshBinding find the binding later. A length or count of 0
  // would give the range 1 to 0; the maximum is raised to the minimum for the binding, which makes
  // it 1 to 1.
  for (const Pair& p : pairs)
    if (!m_helper.CreateNumericEdit(p.edit, p.editId, ES_CENTER, WS_EX_CLIENTEDGE) ||
        !m_helper.CreateSlider(p.slider, p.sliderId, 0, 0, p.minimum, p.maximum) ||
        !m_helper.AddIntControl(p.variable, p.editId, p.sliderId, 0, 1, 1, p.minimum, std::max(p.minimum, p.maximum), 1,
                                10))
      return FALSE;
  // With the controls in place, the setters bring the members' values onto the buttons. The four
  // style setters also write the profile and post their change commands, so creating the bar
  // already causes posts.
  SetChannels(m_channelCount, nullptr);
  SetLineWidth(m_lineWidth);
  SetLineColor(m_lineColor);
  SetThresholdLowColor(m_lowColorValue);
  SetThresholdHighColor(m_highColorValue);
  UpdateTableButtons();
  // Applies the state of the image toggle, which starts released, so the selection, rectangle,
  // colour and width buttons begin disabled.
  OnShowImage();
  return TRUE;
}

int CMeanOfLineDialogBar::GetLevels(int channel) const { return m_thresholds.Levels(channel); }

// Rebuilds the per-channel thresholds and the channel buttons, and returns 1 on success or 0 on
// failure. The new thresholds are built in a local object and moved into m_thresholds only after
// the buttons have been filled; until then a failure leaves the stored thresholds and the channel
// count as they were.
int CMeanOfLineDialogBar::SetChannels(int count, CImageDataStore* store) {
  CChannelColorTable* table = nullptr;
  if (!ImageDataPipe().GetChannelColorTable(reinterpret_cast<LinkWord>(&table)) || !table) return 0;
  ChannelThresholds next;
  if (!next.Rebuild(count, store, m_thresholds)) {
    // Once the colour table has been obtained, each way out must give up its use exactly once;
    // this path does so before reporting, the other one right after the buttons are filled.
    table->DropUse();
    ReportMessage(kLowOnMemory);
    return 0;
  }
  const bool filled = FillChannelButtons(m_channels, *table, next.Count(), kCmdLineChannel);
  table->DropUse();
  if (!filled) return 0;
  m_thresholds = std::move(next);
  m_channelCount = m_thresholds.Count();
  // A selection beyond the new count falls back to the first channel: with channel 3 current and 2
  // channels left, it becomes 0.
  if (m_currentChannel >= m_channelCount) m_currentChannel = 0;
  if (m_channelCount >= 1) {
    LoadChannelThresholds();
    // A button is pressed only when there are at least two channels to choose between.
    if (m_channelCount >= 2) m_channels.PressButtonAt(m_currentChannel, TRUE);
  }
  // The channel toolbar's size enters both the width and the height of the layout, so a changed
  // set of buttons needs a new layout.
  if (m_hWnd) RepeatLayout();
  return 1;
}

// Copies the current channel's thresholds into the two bound variables. Without a window only the
// variables are set, since there are no controls to update yet.
void CMeanOfLineDialogBar::LoadChannelThresholds() {
  const int levels = GetLevels(m_currentChannel);
  if (m_hWnd) {
    // Thresholds are grey levels counted from 0, so 256 levels give the range 0 to 255. The range
    // is set before the values are loaded: the loaded values then stand, whatever the range change
    // did to the variables, and the refresh shows them within the new limits.
    m_helper.SetBindingRange(this, kLineLowEdit, 0, levels - 1);
    m_helper.SetBindingRange(this, kLineHighEdit, 0, levels - 1);
  }
  m_lowThreshold = m_thresholds.Low(m_currentChannel);
  m_highThreshold = m_thresholds.High(m_currentChannel);
  if (m_hWnd) {
    m_helper.RefreshBinding(this, kLineLowEdit);
    m_helper.RefreshBinding(this, kLineHighEdit);
  }
}

// Positions count from 1, so an empty line or series still gets the range 1 to 1. Before the
// window exists nothing is done here; Create takes its limits from m_lineLength and m_timeCount.
void CMeanOfLineDialogBar::SetRange(int editId, int maximum) {
  if (m_hWnd) {
    m_helper.SetBindingRange(this, editId, 1, std::max(maximum, 1));
    m_helper.RefreshBinding(this, editId);
  }
}

void CMeanOfLineDialogBar::SetLineLength(int pixels) {
  m_lineLength = pixels;
  // Both ends are pulled into the new length: going from 512 to 256 pixels turns the range 100 to
  // 512 into 100 to 256. A longer line does not stretch the range. The variables must fit before
  // SetRange refreshes the controls from them.
  for (int* v : {&m_lineStart, &m_lineEnd}) *v = std::clamp(*v, 1, std::max(pixels, 1));
  SetRange(kLineStartEdit, pixels);
  SetRange(kLineEndEdit, pixels);
}

void CMeanOfLineDialogBar::SetTimeCount(int count) {
  m_timeCount = count;
  // Works as for the line length: the time range is only cut, never widened, and a count of 0
  // leaves both ends at 1.
  for (int* v : {&m_timeStart, &m_timeEnd}) *v = std::clamp(*v, 1, std::max(count, 1));
  SetRange(kTimeStartEdit, count);
  SetRange(kTimeEndEdit, count);
}

void CMeanOfLineDialogBar::SetLineStart(int index) {
  // The caller counts from 0 and the control from 1, so index 0 is shown as 1. Values outside the
  // line are clamped to its ends.
  m_lineStart = std::clamp(index + 1, 1, std::max(m_lineLength, 1));
  if (m_hWnd) m_helper.RefreshBinding(this, kLineStartEdit);
}

void CMeanOfLineDialogBar::SetLineEnd(int index) {
  // Nothing is added here: an index one past the last pixel equals that pixel's number counted
  // from 1. Pixels 10 to 19, given as start 10 and end 20, are shown as 11 to 20.
  m_lineEnd = std::clamp(index, 1, std::max(m_lineLength, 1));
  if (m_hWnd) m_helper.RefreshBinding(this, kLineEndEdit);
}

void CMeanOfLineDialogBar::SetTimeStart(int index) {
  // Converts as SetLineStart does: time index 0 is shown as 1.
  m_timeStart = std::clamp(index + 1, 1, std::max(m_timeCount, 1));
  if (m_hWnd) m_helper.RefreshBinding(this, kTimeStartEdit);
}

void CMeanOfLineDialogBar::SetTimeEnd(int index) {
  // Converts as SetLineEnd does, so the index passes through unchanged apart from the clamping.
  m_timeEnd = std::clamp(index, 1, std::max(m_timeCount, 1));
  if (m_hWnd) m_helper.RefreshBinding(this, kTimeEndEdit);
}

int CMeanOfLineDialogBar::GetLowThreshold(int channel) const { return m_thresholds.Low(channel); }

int CMeanOfLineDialogBar::GetHighThreshold(int channel) const { return m_thresholds.High(channel); }

// Runs after a bound variable has taken its new value. The lower and the upper value of a pair
// must not cross, so the one that was moved wins and pushes the other along.
void CMeanOfLineDialogBar::OnBoundValueChanged(int editId) {
  auto follow = [&](int& moved, int& other, int otherEdit, bool movedIsUpper) {
    // With start 10 and end 50, setting the end to 5 makes the start 5 as well. Equal values are
    // allowed and move nothing.
    if (movedIsUpper ? moved < other : other < moved) {
      other = moved;
      m_helper.RefreshBinding(this, otherEdit);
    }
  };
  switch (editId) {
    // The four range edits post a change once the pair is in order, so a receiver does not see
    // crossed ends. The two threshold edits post nothing here.
    case kLineEndEdit: follow(m_lineEnd, m_lineStart, kLineStartEdit, true); Post(kCmdLineRangeChanged); break;
    case kLineStartEdit: follow(m_lineStart, m_lineEnd, kLineEndEdit, false); Post(kCmdLineRangeChanged); break;
    case kTimeEndEdit: follow(m_timeEnd, m_timeStart, kTimeStartEdit, true); Post(kCmdLineRangeChanged); break;
    case kTimeStartEdit: follow(m_timeStart, m_timeEnd, kTimeEndEdit, false); Post(kCmdLineRangeChanged); break;
    case kLineHighEdit: follow(m_highThreshold, m_lowThreshold, kLineLowEdit, true); break;
    case kLineLowEdit: follow(m_lowThreshold, m_highThreshold, kLineHighEdit, false); break;
    default: break;
  }
  // Runs for every edit id. After a change of range it merely stores the current thresholds again.
  m_thresholds.Store(m_currentChannel, m_lowThreshold, m_highThreshold);
}

void CMeanOfLineDialogBar::OnChannel() {
  // No pressed button counts as the first channel, and so does an index beyond the channel count,
  // which keeps m_currentChannel usable as an index.
  int channel = std::max(m_channels.GetGroupDownIndex(kCmdLineChannel), 0);
  if (channel >= m_channelCount) channel = 0;
  m_currentChannel = channel;
  if (m_channelCount != 0) LoadChannelThresholds();
  // Posted last, so that whoever reacts finds the new channel and its thresholds in place.
  Post(kCmdLineChannel);
}

void CMeanOfLineDialogBar::OnAll() {
  m_lineStart = 0, m_lineEnd = m_lineLength, m_timeStart = 0, m_timeEnd = m_timeCount;
  for (int edit : {kLineStartEdit, kLineEndEdit, kTimeStartEdit, kTimeEndEdit}) m_helper.RefreshBinding(this, edit);
  Post(kCmdLineRangeChanged);
}

void CMeanOfLineDialogBar::EnableShowTable(BOOL enable) {
  m_table.EnableButton(kCmdLineShowTable, enable);
  // Disabling the show button takes copy and save with it, even if the toggle is still down. The
  // toggle's own state is not changed.
  const BOOL copy = enable && IsShowTable() && m_tableAvailable;
  m_table.EnableButton(kCmdLineCopyTable, copy);
  m_table.EnableButton(kCmdLineSaveTable, copy);
}

void CMeanOfLineDialogBar::UpdateTableButtons() {
  const BOOL copy = IsShowTable() && m_tableAvailable;
  m_table.EnableButton(kCmdLineCopyTable, copy);
  m_table.EnableButton(kCmdLineSaveTable, copy);
}

void CMeanOfLineDialogBar::OnShowTable() { UpdateTableButtons(); }

void CMeanOfLineDialogBar::OnShowImage() {
  // The four tools act on the image, so they follow its toggle. Create calls this too, to set the
  // first state.
  const BOOL on = IsShowImage();
  for (int id : {kCmdLineSelection, kCmdLineRectangle, kCmdLineColorButton, kCmdLineWidthButton})
    m_tools.EnableButton(id, on);
}

void CMeanOfLineDialogBar::OnColorButton() {
  // The choice comes back under an id of its own, so it reaches OnColorChosen and does not open
  // the popup again.
  bar_popups::OpenColorPopup(m_colorPopup, this, kCmdLineColorChosen, m_lineColor, m_tools, kCmdLineColorButton);
}

void CMeanOfLineDialogBar::OnWidthButton() {
  bar_popups::OpenWidthPopup(m_widthPopup, this, kCmdLineWidthChosen, m_lineWidth, m_tools, kCmdLineWidthButton);
}

void CMeanOfLineDialogBar::OnLowColorButton() {
  // The low and high colours have a popup member each, so a choice is read from the popup that
  // belongs to its button.
  bar_popups::OpenColorPopup(m_lowPopup, this, kCmdLineLowColorChosen, m_lowColorValue, m_lowColor,
                             kCmdLineLowColorButton);
}

void CMeanOfLineDialogBar::OnHighColorButton() {
  bar_popups::OpenColorPopup(m_highPopup, this, kCmdLineHighColorChosen, m_highColorValue, m_highColor,
                             kCmdLineHighColorButton);
}

void CMeanOfLineDialogBar::OnWidthChosen() {
  // The button is released first, whether or not there is a popup to read from.
  m_tools.SetButtonPushed(kCmdLineWidthButton, FALSE);
  if (m_widthPopup) SetLineWidth(m_widthPopup->GetLineWidth());
}

void CMeanOfLineDialogBar::OnColorChosen() {
  m_tools.SetButtonPushed(kCmdLineColorButton, FALSE);
  if (m_colorPopup) SetLineColor(m_colorPopup->GetChosenColor());
}

void CMeanOfLineDialogBar::OnLowColorChosen() {
  m_lowColor.SetButtonPushed(kCmdLineLowColorButton, FALSE);
  if (m_lowPopup) SetThresholdLowColor(m_lowPopup->GetChosenColor());
}

void CMeanOfLineDialogBar::OnHighColorChosen() {
  m_highColor.SetButtonPushed(kCmdLineHighColorButton, FALSE);
  if (m_highPopup) SetThresholdHighColor(m_highPopup->GetChosenColor());
}

// Creation and the popup's choice both come through here, so member, profile, button and listeners
// stay in agreement. The width is stored as given, without a range check. The post comes last,
// when the new value can already be read.
void CMeanOfLineDialogBar::SetLineWidth(int width) {
  m_lineWidth = width;
  WriteProfileLong(kSection, "LineWidth", width);
  bar_popups::ShowLineWidth(m_tools, kCmdLineWidthButton, width);
  Post(kCmdLineStyleChanged);
}

void CMeanOfLineDialogBar::SetLineColor(COLORREF color) {
  m_lineColor = color;
  WriteProfileLong(kSection, "Color", static_cast<long>(color));
  // The colour button has no caption or picture, so this swatch is all it shows.
  m_tools.SetButtonColorSwatch(kCmdLineColorButton, RECT{0, 0, 30, 25}, color, FALSE);
  Post(kCmdLineStyleChanged);
}

void CMeanOfLineDialogBar::SetThresholdLowColor(COLORREF color) {
  m_lowColorValue = color;
  WriteProfileLong(kSection, "ThresholdLowColor", static_cast<long>(color));
  m_lowColor.SetButtonColorSwatch(kCmdLineLowColorButton, RECT{0, 0, 20, 10}, color, FALSE);
  // Threshold colours have their own change command, apart from the one for line colour and width.
  Post(kCmdLineThresholdColorChanged);
}

void CMeanOfLineDialogBar::SetThresholdHighColor(COLORREF color) {
  m_highColorValue = color;
  WriteProfileLong(kSection, "ThresholdHighColor", static_cast<long>(color));
  m_highColor.SetButtonColorSwatch(kCmdLineHighColorButton, RECT{0, 0, 20, 10}, color, FALSE);
  Post(kCmdLineThresholdColorChanged);
}

// Works in two passes: first everything is measured and stacked from top to bottom at its smallest
// height, then spare height is shared out between the groups. It only fills the rectangle members
// and moves no window.
CSize CMeanOfLineDialogBar::CalcLayout(int minWidth, int minHeight) {
  const SIZE title = MeasureLabel(this, "Mean of Line"), lineLabel = MeasureLabel(this, "Line ( pixel ) :"),
             timeLabel = MeasureLabel(this, "Time Index :"), diagramLabel = MeasureLabel(this, "Diagram"),
             thresholdLabel = MeasureLabel(this, "Threshold : "), tableLabel = MeasureLabel(this, "Table");
  const SIZE start = MeasureLabel(this, "Start"), end = MeasureLabel(this, "End"), low = MeasureLabel(this, "Low"),
             high = MeasureLabel(this, "High");
  // Sample numbers set the edit widths: seven digits for positions, four for thresholds, which
  // start with the range 0 to 4095.
  const SIZE rangeEdit = MeasureLabel(this, "1000000"), thresholdEdit = MeasureLabel(this, "1000");
  RECT sliderRect{};
  CDialogControlHelper::GetDefaultSliderRects(nullptr, &sliderRect);
  const SIZE slider{sliderRect.right, sliderRect.bottom};  // the default lying slider, 100 x 27
  const SIZE diagram = ToolbarSize(m_diagram), table = ToolbarSize(m_table), image = ToolbarSize(m_image),
             whole = ToolbarSize(m_whole), tools = ToolbarSize(m_tools), channels = ToolbarSize(m_channels),
             lowColor = ToolbarSize(m_lowColor), highColor = ToolbarSize(m_highColor);
  const int rangeLabel = std::max(start.cx, end.cx), thresholdLabelWidth = std::max(low.cx, high.cx);
  const int colorWidth = std::max(lowColor.cx, highColor.cx);
  // The widest row decides the content width. A range row has two gaps of 4 pixels, hence 8; a
  // threshold row has a colour button as well and three gaps, hence 12.
  const int c = std::max<int>({title.cx, lineLabel.cx, timeLabel.cx, diagramLabel.cx, tableLabel.cx, diagram.cx,
                               table.cx, rangeLabel + slider.cx + rangeEdit.cx + 8, image.cx + whole.cx + tools.cx,
                               thresholdLabelWidth + slider.cx + thresholdEdit.cx + colorWidth + 12,
                               thresholdLabel.cx + channels.cx + 4});
  // The content is centred with at least 4 pixels on each side: c 180 and minWidth 200 give a 200,
  // x0 10 and right 190.
  const int a = std::max(minWidth, c + 8), x0 = (a - c) / 2, right = x0 + c;
  auto line = [&](int top, SIZE size) { return RECT{x0, top, x0 + size.cx, top + size.cy}; };
  // Lays out label, slider and edit in one row and returns its bottom. The tallest part sets the
  // height and the others are centred in it: a label of 13 beside a slider of 27 starts 7 lower.
  // The label and edit keep their widths, and the slider takes what is left between them.
  auto rangeRow = [&](Row& row, int top, SIZE label) {
    const int h = std::max<int>({label.cy, slider.cy, rangeEdit.cy});
    row.label = RECT{x0, top + (h - label.cy) / 2, x0 + rangeLabel, top + (h - label.cy) / 2 + label.cy};
    row.edit = RECT{right - rangeEdit.cx, top + (h - rangeEdit.cy) / 2, right, top + (h - rangeEdit.cy) / 2 + rangeEdit.cy};
    row.slider = RECT{row.label.right + 4, top + (h - slider.cy) / 2, row.edit.left - 4, top + (h - slider.cy) / 2 + slider.cy};
    // Only the threshold rows have a colour button, so the rectangle stays empty here.
    row.color = RECT{};
    return top + h;
  };
  m_titleRect = RECT{x0, 4, right, 4 + title.cy};
  m_lineLabelRect = line(m_titleRect.bottom + 4, lineLabel);
  int y = rangeRow(m_rows[0], m_lineLabelRect.bottom, start);
  y = rangeRow(m_rows[1], y, end);
  const int timeTop = y + 4;
  m_timeLabelRect = line(timeTop, timeLabel);
  y = rangeRow(m_rows[2], m_timeLabelRect.bottom, start);
  y = rangeRow(m_rows[3], y, end);
  const int toolbarTop = y + 4;
  const int toolbarHeight = std::max<int>({image.cy, whole.cy, tools.cy});
  // Spare width in the toolbar row is split between two toolbars: of 50 pixels, m_whole gets 16
  // and m_tools, which runs to the right edge, gets 34.
  const int spareRow = std::max(0, c - image.cx - whole.cx - tools.cx);
  m_imageRect = RECT{x0, toolbarTop, x0 + image.cx, toolbarTop + image.cy};
  m_wholeRect = RECT{m_imageRect.right, toolbarTop, m_imageRect.right + whole.cx + spareRow / 3, toolbarTop + whole.cy};
  m_toolsRect = RECT{m_wholeRect.right, toolbarTop, right, toolbarTop + tools.cy};
  const int diagramTop = toolbarTop + toolbarHeight + 4;
  m_diagramLabelRect = line(diagramTop, diagramLabel);
  m_diagramRect = RECT{x0, m_diagramLabelRect.bottom, right, m_diagramLabelRect.bottom + diagram.cy};
  const int thresholdTop = m_diagramRect.bottom + 4;
  m_thresholdLabelRect = line(thresholdTop, thresholdLabel);
  m_channelsRect = RECT{m_thresholdLabelRect.right + 4, thresholdTop, m_thresholdLabelRect.right + 4 + channels.cx,
                        thresholdTop + channels.cy};
  // The channel toolbar stands beside the threshold label and may reach lower, so the rows start
  // below the lower of the two.
  y = std::max<int>(m_thresholdLabelRect.bottom, m_channelsRect.bottom);
  // These rows are built from the right edge inwards, colour button, then edit, so that both line
  // up; the slider again fills the rest.
  for (int i = 4; i < 6; ++i) {
    const SIZE label = i == 4 ? low : high;
    const SIZE color = i == 4 ? lowColor : highColor;
    const int h = std::max<int>({label.cy, slider.cy, thresholdEdit.cy, color.cy});
    Row& row = m_rows[i];
    row.label = RECT{x0, y + (h - label.cy) / 2, x0 + thresholdLabelWidth, y + (h - label.cy) / 2 + label.cy};
    row.color = RECT{right - color.cx, y + (h - color.cy) / 2, right, y + (h - color.cy) / 2 + color.cy};
    row.edit = RECT{row.color.left - 4 - thresholdEdit.cx, y + (h - thresholdEdit.cy) / 2, row.color.left - 4,
                    y + (h - thresholdEdit.cy) / 2 + thresholdEdit.cy};
    row.slider = RECT{row.label.right + 4, y + (h - slider.cy) / 2, row.edit.left - 4, y + (h - slider.cy) / 2 + slider.cy};
    y += h;
  }
  m_tableLabelRect = line(y + 4, tableLabel);
  m_tableRect = RECT{x0, m_tableLabelRect.bottom, right, m_tableLabelRect.bottom + table.cy};
  const int needed = m_tableRect.bottom + 4;
  // A window that is too low still gets the full layout, and the returned height is then larger
  // than minHeight.
  if (minHeight <= needed) return CSize(a, needed);
  // The line group stays at the top and each group below moves a fifth further: 50 spare pixels
  // shift them by 10, 20, 30, 40 and 50. Multiplying before dividing keeps rounding errors from
  // adding up: for 52 the shifts are 10, 20, 31, 41 and 52.
  const int s = minHeight - needed;
  auto shiftRow = [](Row& r, int by) {
    for (RECT* x : {&r.label, &r.slider, &r.edit, &r.color}) ::OffsetRect(x, 0, by);
  };
  ::OffsetRect(&m_timeLabelRect, 0, s / 5);
  shiftRow(m_rows[2], s / 5);
  shiftRow(m_rows[3], s / 5);
  for (RECT* r : {&m_imageRect, &m_wholeRect, &m_toolsRect}) ::OffsetRect(r, 0, 2 * s / 5);
  for (RECT* r : {&m_diagramLabelRect, &m_diagramRect}) ::OffsetRect(r, 0, 3 * s / 5);
  for (RECT* r : {&m_thresholdLabelRect, &m_channelsRect}) ::OffsetRect(r, 0, 4 * s / 5);
  shiftRow(m_rows[4], 4 * s / 5);
  shiftRow(m_rows[5], 4 * s / 5);
  // The table gets the whole of the spare height and so ends 4 pixels above minHeight.
  for (RECT* r : {&m_tableLabelRect, &m_tableRect}) ::OffsetRect(r, 0, s);
  return CSize(a, minHeight);
}

// The labels are drawn on the bar and are not child windows. Their texts, trailing blank included,
// have to match the ones measured in CalcLayout, or the rectangles will not fit them.
void CMeanOfLineDialogBar::PaintLabels() {
  const struct {
    const char* text;
    const RECT* rect;
  } labels[] = {{"Mean of Line", &m_titleRect}, {"Line ( pixel ) :", &m_lineLabelRect},
                {"Time Index :", &m_timeLabelRect}, {"Diagram", &m_diagramLabelRect},
                {"Threshold : ", &m_thresholdLabelRect}, {"Table", &m_tableLabelRect}};
  for (const auto& l : labels) CDialogControlHelper::PaintCenteredText(this, l.text, *l.rect);
  for (int i = 0; i < 6; ++i) CDialogControlHelper::PaintCenteredText(this, kRowLabels[i], m_rows[i].label);
}

LRESULT CMeanOfLineDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // Called for the rectangles it stores; the returned size is not needed, because the window
    // already has its size.
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_image.MoveTo(m_imageRect, TRUE);
    m_whole.MoveTo(m_wholeRect, TRUE);
    m_tools.MoveTo(m_toolsRect, TRUE);
    m_diagram.MoveTo(m_diagramRect, TRUE);
    m_channels.MoveTo(m_channelsRect, TRUE);
    m_table.MoveTo(m_tableRect, TRUE);
    m_lowColor.MoveTo(m_rows[4].color, TRUE);
    m_highColor.MoveTo(m_rows[5].color, TRUE);
    // Edits, sliders and m_rows must keep the same order, since one index places all three. A
    // swapped entry would put a control beside the wrong label.
    CNumericEdit* edits[6] = {&m_lineStartEdit, &m_lineEndEdit, &m_timeStartEdit, &m_timeEndEdit, &m_lowEdit, &m_highEdit};
    CSliderCtrl* sliders[6] = {&m_lineStartSlider, &m_lineEndSlider, &m_timeStartSlider, &m_timeEndSlider,
                               &m_lowSlider, &m_highSlider};
    for (int i = 0; i < 6; ++i) {
      CDialogControlHelper::PlaceControl(edits[i], m_rows[i].edit, TRUE, TRUE);
      CDialogControlHelper::PlaceSlider(sliders[i], m_rows[i].slider, TRUE);
    }
    // The labels move with the layout, so the whole bar is erased and redrawn.
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // Comes after the base class has painted, so that its painting cannot cover the labels.
    PaintLabels();
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
