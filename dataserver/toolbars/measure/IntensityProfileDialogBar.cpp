/*
 * Runs the control bar of the intensity profiles: seven number rows, each an edit and a slider
 * bound to one member variable, and five toolbars. User input arrives as commands or through
 * OnBoundValueChanged; range, channel and style changes are reported onwards with Post. The
 * setters bring in values from other code and refresh the bound controls. Create makes the windows
 * and bindings first and applies the starting state afterwards. CalcLayout computes the rectangles
 * that WindowProc uses to place the controls and paint the labels.
 */
#include "dataserver/toolbars/measure/IntensityProfileDialogBar.h"

#include <algorithm>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/measure/BarMeasures.h"
#include "dataserver/toolbars/measure/BarPopups.h"
#include "dataserver/toolbars/volume/PaletteRamps.h"

using namespace bar_measures;

// The range entry in the map relies on Filled, Grid and Profile having consecutive ids, 1303 to
// 1305. Commands routed to OnEmpty are claimed without any action by the bar.
IMPLEMENT_DYNCREATE(CIntensityProfileDialogBar, CDialogBarWithPipes)

BEGIN_MESSAGE_MAP(CIntensityProfileDialogBar, CDialogBarWithPipes)
ON_COMMAND_RANGE(kCmdProfileFilled, kCmdProfileProfile, OnDisplayMode)
ON_COMMAND(kCmdProfileShowImage, OnShowImage)
ON_COMMAND(kCmdProfileTable, OnShowTable)
ON_COMMAND(kCmdProfileTimeSlice, OnTimeSlice)
ON_COMMAND(kCmdProfileSpotSlice, OnSpotSlice)
ON_COMMAND(kCmdProfileToolAll, OnAll)
ON_COMMAND(kCmdProfileChannel, OnChannel)
ON_COMMAND(kCmdProfileToolColor, OnColorButton)
ON_COMMAND(kCmdProfileToolWidth, OnWidthButton)
ON_COMMAND(kCmdProfileWidthChosen, OnWidthChosen)
ON_COMMAND(kCmdProfileColorChosen, OnColorChosen)
ON_COMMAND(kCmdProfileTableCopy, OnEmpty)
ON_COMMAND(kCmdProfileTableSave, OnEmpty)
ON_COMMAND(kCmdProfileToolSelection, OnEmpty)
ON_COMMAND(kCmdProfileToolRectangle, OnEmpty)
END_MESSAGE_MAP()

namespace {

constexpr const char* kSection = "MeanOfLineFlags";
// A row number indexes the id, label, control and rectangle arrays alike, so their order must
// agree. CalcLayout also walks kDistance to kSlice and kLineStart to kTimeEnd as two blocks.
enum Row { kDistance, kFill, kSlice, kLineStart, kLineEnd, kTimeStart, kTimeEnd };
const int kEditIds[CIntensityProfileDialogBar::kValueRows] = {
    kProfileDistanceEdit,  kProfileFillEdit,      kProfileSliceEdit,   kProfileLineStartEdit,
    kProfileLineEndEdit,   kProfileTimeStartEdit, kProfileTimeEndEdit};
const int kSliderIds[CIntensityProfileDialogBar::kValueRows] = {
    kProfileDistanceSlider, kProfileFillSlider,      kProfileSliceSlider,  kProfileLineStartSlider,
    kProfileLineEndSlider,  kProfileTimeStartSlider, kProfileTimeEndSlider};
const char* const kLabels[CIntensityProfileDialogBar::kValueRows] = {
    "Profile Dist. :", "Fill Level :", "Slice :", "Line Start :", "Line End :", "Time Start :", "Time End :"};

}  // namespace

// Width and colour are read from the stored settings. A COLORREF keeps red in its low byte, so the
// default 255 is pure red.
CIntensityProfileDialogBar::CIntensityProfileDialogBar()
    : m_lineWidth(static_cast<int>(GetProfileLong(kSection, "LineWidth", 3, 1, 6))),
      m_lineColor(static_cast<COLORREF>(GetProfileLong(kSection, "Color", 255, 0, 0xFFFFFF))) {
  m_helper.SetValueChangeHandler(this);
}

CIntensityProfileDialogBar::~CIntensityProfileDialogBar() {
  // Detached first, so that nothing done during the teardown can call OnBoundValueChanged on a bar
  // that is going away.
  m_helper.SetValueChangeHandler(nullptr);
  // The popups go before the toolbars, since they were opened from buttons of m_tools.
  m_colorPopup.reset();
  m_widthPopup.reset();
  for (CKqvToolbarControl* t : {&m_display, &m_channels, &m_palette, &m_tools, &m_options}) t->DestroyWindow();
}

BOOL CIntensityProfileDialogBar::CreateToolButtons() {
  // m_channels is left out because SetChannels clears and fills it. Clearing first lets this
  // method run again without doubling the buttons.
  for (CKqvToolbarControl* t : {&m_display, &m_palette, &m_tools, &m_options}) t->RemoveAllButtons();
  struct Button {
    CKqvToolbarControl* toolbar;
    int id;
    const char* caption;
    int style, state;
    int picture;  // the bitmap resource; the colour, width and palette buttons get theirs drawn
    bool pictureOnly = false;  // the caption stands in for a picture the module lacks
  } buttons[] = {
      {&m_display, kCmdProfileProfile, "Profile", kButtonRadio, kButtonEnabled | kButtonDown, 1009},
      {&m_display, kCmdProfileGrid, "Grid", kButtonRadio, kButtonEnabled, 1008},
      {&m_display, kCmdProfileFilled, "Filled", kButtonRadio, kButtonEnabled, 1007},
      {&m_tools, kCmdProfileToolSelection, "Sel", kButtonRadio, kButtonEnabled, 1157, true},
      {&m_tools, kCmdProfileToolRectangle, "Rect", kButtonRadio, kButtonEnabled | kButtonDown, 1155, true},
      {&m_tools, kCmdProfileToolColor, nullptr, 0, kButtonEnabled, 0},
      {&m_tools, kCmdProfileToolWidth, nullptr, 0, kButtonEnabled, 0},
      {&m_tools, kCmdProfileToolAll, "All", 0, kButtonEnabled, 1175, true},
      {&m_options, kCmdProfileShowImage, "Show Image", kButtonToggle, kButtonEnabled, 1180},
      {&m_options, kCmdProfileTimeSlice, "Time Slice", kButtonToggle, kButtonEnabled, 1182},
      {&m_options, kCmdProfileSpotSlice, "Spot Slice", kButtonToggle, kButtonEnabled, 1181},
      {&m_options, kCmdProfileTable, "Show Table", kButtonToggle, kButtonEnabled, 1094},
      {&m_options, kCmdProfileTableCopy, "Copy Table", 0, 0, 1091},
      {&m_options, kCmdProfileTableSave, "Save Table", 0, 0, 1093},
      {&m_palette, kCmdProfileMono, "Mono", kButtonRadio, kButtonEnabled | kButtonDown, 0},
      {&m_palette, kCmdProfileRainbow, "Rainbow", kButtonRadio, kButtonEnabled, 0},
      {&m_palette, kCmdProfileSixStep, "Six Step", kButtonRadio, kButtonEnabled, 0},
  };
  // A picture the module lacks leaves the button its caption alone.
  for (const Button& b : buttons) {
    if (b.pictureOnly) {
      if (!b.toolbar->AddPictureButton(b.id, b.picture, b.caption, b.style, b.state)) return FALSE;
      continue;
    }
    if (!b.toolbar->AddButtonFromHandle(b.id, nullptr, b.caption, b.style, b.state)) return FALSE;
    b.toolbar->SetButtonBitmapFromResource(b.id, b.picture);
  }
  // The palette buttons show a drawn ramp of their colours, made from the same id that the button
  // sends.
  for (int palette : {kCmdProfileMono, kCmdProfileRainbow, kCmdProfileSixStep}) {
    HBITMAP ramp = CreatePaletteBitmap(RECT{0, 0, 50, 10}, palette);
    if (!ramp || !m_palette.SetButtonBitmap(palette, ramp)) return FALSE;  // the button took it either way
  }
  // These two buttons open popups, so they act on the press; OnWidthChosen and OnColorChosen let
  // them up again.
  m_tools.SetFireOnPress(kCmdProfileToolWidth, TRUE);
  m_tools.SetFireOnPress(kCmdProfileToolColor, TRUE);
  // With no channel count set yet, the colour table supplies one. Its reference is dropped before
  // SetChannels, which fetches the table again for itself.
  if (m_channelCount == 0) {
    CChannelColorTable* table = nullptr;
    if (ImageDataPipe().GetChannelColorTable(reinterpret_cast<LinkWord>(&table)) && table) {
      const int count = table->GetColorCount();
      table->DropUse();
      SetChannels(count, nullptr);
    }
  }
  return TRUE;
}

BOOL CIntensityProfileDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  struct Layout {
    CKqvToolbarControl* toolbar;
    int rows, columns;
    BOOL columnFirst;
  } layouts[] = {{&m_display, 1, 3, TRUE},
                 {&m_palette, 1, 3, TRUE},
                 {&m_channels, 8, 4, FALSE},
                 {&m_tools, 1, 5, TRUE},
                 {&m_options, 2, 3, FALSE}};
  for (const Layout& l : layouts) {
    if (!l.toolbar->CreateInWindow(this, nullptr, 0, nullptr)) return FALSE;
    l.toolbar->SetLayout(l.rows, l.columns, l.columnFirst);
  }
  // The controls are bound to the members themselves. Code that sets such a member therefore has
  // to call RefreshBinding to bring the new value to the screen.
  int* variables[kValueRows] = {&m_profileDistance, &m_fillLevel, &m_sliceValue, &m_lineStart,
                                &m_lineEnd,         &m_timeStart, &m_timeEnd};
  const int minimum[kValueRows] = {1, 0, 1, 1, 1, 1, 1};
  const int maximum[kValueRows] = {m_profileDistanceMax, 4096, m_timeCount, m_lineLength,
                                   m_lineLength,         m_timeCount, m_timeCount};
  // A maximum below the minimum, such as a time count of 0, is raised to the minimum in the
  // binding, which so never gets an inverted range.
  for (int i = 0; i < kValueRows; ++i)
    if (!m_helper.CreateNumericEdit(&m_edits[i], kEditIds[i], ES_CENTER, WS_EX_CLIENTEDGE) ||
        !m_helper.CreateSlider(&m_sliders[i], kSliderIds[i], 0, 0, minimum[i], maximum[i]) ||
        !m_helper.AddIntControl(variables[i], kEditIds[i], kSliderIds[i], 0, 1, 1, minimum[i],
                                std::max(minimum[i], maximum[i]), 1, 10))
      return FALSE;
  // The windows and bindings exist from here on, so the setters can push the starting state into
  // the controls. SetLineWidth and SetLineColor also write their values back to the settings and
  // post a style change.
  SetLineColor(m_lineColor);
  SetChannels(m_channelCount, nullptr);
  UpdateSliceControls();
  SetProfileDistanceMax(m_profileDistanceMax);
  SetProfileDistance(m_profileDistance);
  SetLineWidth(m_lineWidth);
  SetLineColor(m_lineColor);
  // The enabled states are derived from the buttons that are down, so these calls need the
  // finished toolbars.
  OnShowImage();
  EnableShowTable(IsTimeSlice() || IsSpotSlice());
  ApplyDisplayMode();
  return TRUE;
}

// Returns 1 on success and 0 if the colour table, a channel name or a button cannot be had.
int CIntensityProfileDialogBar::SetChannels(int count, CImageDataStore* store) {
  CChannelColorTable* table = nullptr;
  if (!ImageDataPipe().GetChannelColorTable(reinterpret_cast<LinkWord>(&table)) || !table) return 0;
  // One 12-bit channel is enough to raise the common scale to 4096 levels; without a store it is
  // 256.
  int levels = 256;
  if (store)
    for (int i = 0; i < count; ++i)
      if (store->GetGeometry().GetChannelDataType(i) == kImageType12Bit) levels = 4096;
  m_channels.RemoveAllButtons();
  // A single channel leaves nothing to choose, so it gets no button. The buttons share one command
  // id and are told apart by position alone; OnChannel relies on their being added in channel
  // order.
  if (count >= 2) {
    for (int i = 0; i < count; ++i) {
      CSafeString name;
      if (!table->GetChannelName(name, i) ||
          !m_channels.AddButtonFromHandle(kCmdProfileChannel, nullptr, name, kButtonRadio, kButtonEnabled)) {
        // The reference taken from the pipe has to be dropped on this exit too.
        table->DropUse();
        return 0;
      }
    }
  }
  table->DropUse();
  // Assigned only after the buttons have succeeded, so a failure keeps the former level and
  // channel counts.
  m_levels = levels;
  m_channelCount = count;
  if (m_currentChannel >= count) m_currentChannel = 0;
  if (count >= 1) {
    // With a window the binding takes the new range; without one the member is clamped by hand.
    // With 256 levels, a fill level of 3000 becomes 255.
    if (m_hWnd)
      m_helper.SetBindingRange(this, kProfileFillEdit, 0, levels - 1);
    else
      m_fillLevel = std::clamp(m_fillLevel, 0, levels - 1);
    if (count >= 2) m_channels.PressButtonAt(m_currentChannel, TRUE);
  }
  // The number of buttons changes the size of the channel toolbar, so the bar is laid out anew.
  if (m_hWnd) RepeatLayout();
  return 1;
}

namespace {

// Forces a one-based value into 1 to maximum and hands the same range to its controls; a maximum
// of 0 counts as 1. Values are pulled down but not pushed up again: an end of 1000000 becomes 512
// on a line of 512 pixels and stays 512 if the line grows to 1024.
void ClampInto(CDialogBarControlHelper& helper, CWnd* bar, int editId, int* value, int maximum) {
  *value = std::clamp(*value, 1, std::max(maximum, 1));
  // Before the window exists there is no control to update; Create takes its ranges from the
  // members later.
  if (bar->m_hWnd) {
    helper.SetBindingRange(bar, editId, 1, std::max(maximum, 1));
    helper.RefreshBinding(bar, editId);
  }
}

}  // namespace

void CIntensityProfileDialogBar::SetLineLength(int pixels) {
  m_lineLength = pixels;
  ClampInto(m_helper, this, kProfileLineStartEdit, &m_lineStart, pixels);
  ClampInto(m_helper, this, kProfileLineEndEdit, &m_lineEnd, pixels);
}

void CIntensityProfileDialogBar::SetTimeCount(int count) {
  m_timeCount = count;
  ClampInto(m_helper, this, kProfileTimeStartEdit, &m_timeStart, count);
  ClampInto(m_helper, this, kProfileTimeEndEdit, &m_timeEnd, count);
}

// The index is zero-based and the member one-based, so 0 is stored as 1.
void CIntensityProfileDialogBar::SetLineStart(int index) {
  m_lineStart = std::clamp(index + 1, 1, std::max(m_lineLength, 1));
  if (m_hWnd) m_helper.RefreshBinding(this, kProfileLineStartEdit);
  FollowSlice(true);
}

// The index is stored without adding 1, which fits an exclusive zero-based end: SetLineStart(0)
// with SetLineEnd(100) selects 1 to 100.
void CIntensityProfileDialogBar::SetLineEnd(int index) {
  m_lineEnd = std::clamp(index, 1, std::max(m_lineLength, 1));
  if (m_hWnd) m_helper.RefreshBinding(this, kProfileLineEndEdit);
  FollowSlice(true);
}

// Converts like SetLineStart, but is limited by the time count and concerns the time slice only.
void CIntensityProfileDialogBar::SetTimeStart(int index) {
  m_timeStart = std::clamp(index + 1, 1, std::max(m_timeCount, 1));
  if (m_hWnd) m_helper.RefreshBinding(this, kProfileTimeStartEdit);
  FollowSlice(false);
}

// Stores the index unshifted, like SetLineEnd.
void CIntensityProfileDialogBar::SetTimeEnd(int index) {
  m_timeEnd = std::clamp(index, 1, std::max(m_timeCount, 1));
  if (m_hWnd) m_helper.RefreshBinding(this, kProfileTimeEndEdit);
  FollowSlice(false);
}

// While the slice mode is down, its range follows the line or time range
// and its position the (clamped) slice value.
void CIntensityProfileDialogBar::FollowSlice(bool spot) {
  // A spot slice picks a place on the line and a time slice a time index, so a moved range matters
  // only to its own mode.
  if (!(spot ? IsSpotSlice() : IsTimeSlice()) || !m_hWnd) return;
  m_helper.SetBindingRange(this, kProfileSliceEdit, spot ? m_lineStart : m_timeStart, spot ? m_lineEnd : m_timeEnd);
  (spot ? m_spotPosition : m_timeSlicePosition) = m_sliceValue;
}

// Runs on each press of a slice button, whether it went down or up. Both modes share the slice row
// and m_sliceValue, but each keeps its own position, so returning to a mode brings back the place
// where it was left.
void CIntensityProfileDialogBar::StartSlice(bool spot) {
  int& position = spot ? m_spotPosition : m_timeSlicePosition;
  const int first = spot ? m_lineStart : m_timeStart, last = spot ? m_lineEnd : m_timeEnd;
  // A negative position marks a mode not used yet. It starts in the middle: 1 to 100 gives 50.
  if (position < 0) position = (first + last) / 2;
  // The range goes first, because the row may still carry the limits of the other mode when the
  // value is shown.
  m_helper.SetBindingRange(this, kProfileSliceEdit, first, last);
  m_sliceValue = position;
  m_helper.RefreshBinding(this, kProfileSliceEdit);
  // Read back so that the stored position agrees with the bound value after the refresh.
  position = m_sliceValue;
  // The slice buttons are separate toggles and not a radio group, so the other one is released
  // here to keep the modes exclusive. The calls below read the button states and must come after
  // it.
  m_options.PressButton(spot ? kCmdProfileTimeSlice : kCmdProfileSpotSlice, FALSE);
  UpdateSliceControls();
  Post(kProfileSliceEdit);
  EnableShowTable(IsTimeSlice() || IsSpotSlice());
}

void CIntensityProfileDialogBar::OnTimeSlice() { StartSlice(false); }

void CIntensityProfileDialogBar::OnSpotSlice() { StartSlice(true); }

void CIntensityProfileDialogBar::UpdateSliceControls() {
  const BOOL on = IsTimeSlice() || IsSpotSlice();
  CDialogControlHelper::EnableControl(this, kProfileSliceEdit, on);
  CDialogControlHelper::EnableControl(this, kProfileSliceSlider, on);
}

void CIntensityProfileDialogBar::EnableShowTable(BOOL enable) {
  m_options.EnableButton(kCmdProfileTable, enable);
  // Copy and Save need three things at once: the table button enabled, the same button down, and a
  // table available.
  const BOOL copy = enable && IsShowTable() && m_tableAvailable;
  m_options.EnableButton(kCmdProfileTableCopy, copy);
  m_options.EnableButton(kCmdProfileTableSave, copy);
}

// The button's own enabled state is passed back in, so only Copy and Save can change.
void CIntensityProfileDialogBar::OnShowTable() { EnableShowTable(m_options.IsButtonEnabled(kCmdProfileTable)); }

// These tools concern the selection in the image and are disabled while it is not shown. All stays
// usable, as it only resets the ranges.
void CIntensityProfileDialogBar::OnShowImage() {
  const BOOL on = IsShowImage();
  for (int id : {kCmdProfileToolSelection, kCmdProfileToolRectangle, kCmdProfileToolColor, kCmdProfileToolWidth})
    m_tools.EnableButton(id, on);
}

void CIntensityProfileDialogBar::SetDisplayMode(int commandId) {
  m_display.PressButton(commandId, TRUE);
  ApplyDisplayMode();
}

void CIntensityProfileDialogBar::OnDisplayMode(UINT) { ApplyDisplayMode(); }

void CIntensityProfileDialogBar::ApplyDisplayMode() {
  // The id passed in only names the radio group; the result is the button that is down in it.
  const int mode = m_display.GetGroupDownId(kCmdProfileProfile);
  // Filled uses the fill level and palette but no distance, Grid the distance alone, and Profile
  // both.
  const BOOL fill = mode != kCmdProfileGrid, distance = mode != kCmdProfileFilled;
  CDialogControlHelper::EnableControl(this, kProfileFillEdit, fill);
  CDialogControlHelper::EnableControl(this, kProfileFillSlider, fill);
  for (int id : {kCmdProfileMono, kCmdProfileRainbow, kCmdProfileSixStep}) m_palette.EnableButton(id, fill);
  CDialogControlHelper::EnableControl(this, kProfileDistanceEdit, distance);
  CDialogControlHelper::EnableControl(this, kProfileDistanceSlider, distance);
}

// The scale is inverted: fill level 0 gives 1, and level 64 of 256 gives 192 / 256 = 0.75.
double CIntensityProfileDialogBar::GetFillFraction() const {
  if (m_levels <= 0) return 0;
  return static_cast<double>(m_levels - m_fillLevel) / m_levels;
}

void CIntensityProfileDialogBar::SetProfileDistance(int distance) {
  m_profileDistance = std::clamp(distance, 1, std::max(m_profileDistanceMax, 1));
  if (m_hWnd) m_helper.RefreshBinding(this, kProfileDistanceEdit);
}

// A maximum below 1 still leaves 1 as the one permitted distance.
void CIntensityProfileDialogBar::SetProfileDistanceMax(int maximum) {
  m_profileDistanceMax = maximum;
  if (m_hWnd)
    m_helper.SetBindingRange(this, kProfileDistanceEdit, 1, std::max(maximum, 1));
  else
    m_profileDistance = std::clamp(m_profileDistance, 1, std::max(maximum, 1));
}

void CIntensityProfileDialogBar::OnBoundValueChanged(int editId) {
  // Keeps first at or below last by moving the end that the user did not touch. With 10 to 50,
  // setting the last to 5 gives 5 to 5, and setting the first to 60 gives 60 to 60.
  auto order = [&](int& first, int& last, int otherEdit, bool lastMoved) {
    if (last >= first) return;
    if (lastMoved)
      first = last;
    else
      last = first;
    m_helper.RefreshBinding(this, otherEdit);
  };
  switch (editId) {
    case kProfileLineEndEdit:
    case kProfileLineStartEdit:
      order(m_lineStart, m_lineEnd, editId == kProfileLineEndEdit ? kProfileLineStartEdit : kProfileLineEndEdit,
            editId == kProfileLineEndEdit);
      // The slice range may follow only once the ends are in order, and the command goes out last
      // so that its receiver finds settled values.
      FollowSlice(true);
      Post(kCmdProfileRangeChanged);
      break;
    case kProfileTimeEndEdit:
    case kProfileTimeStartEdit:
      order(m_timeStart, m_timeEnd, editId == kProfileTimeEndEdit ? kProfileTimeStartEdit : kProfileTimeEndEdit,
            editId == kProfileTimeEndEdit);
      FollowSlice(false);
      Post(kCmdProfileRangeChanged);
      break;
    case kProfileSliceEdit:
      // m_sliceValue is just the variable bound to the row; the position belongs to the mode that
      // is down.
      if (IsTimeSlice()) m_timeSlicePosition = m_sliceValue;
      if (IsSpotSlice()) m_spotPosition = m_sliceValue;
      break;
    default:
      break;
  }
}

void CIntensityProfileDialogBar::OnAll() {
  // Line and time range are reset together, so a single command reports both.
  m_lineStart = 1, m_lineEnd = m_lineLength, m_timeStart = 1, m_timeEnd = m_timeCount;
  for (int edit : {kProfileLineStartEdit, kProfileLineEndEdit, kProfileTimeStartEdit, kProfileTimeEndEdit})
    m_helper.RefreshBinding(this, edit);
  Post(kCmdProfileRangeChanged);
}

void CIntensityProfileDialogBar::OnChannel() {
  // The position of the button is the channel number. A negative result, with no button down,
  // counts as channel 0.
  int channel = std::max(m_channels.GetGroupDownIndex(kCmdProfileChannel), 0);
  m_currentChannel = channel < m_channelCount ? channel : 0;
  Post(kCmdProfileChannel);
}

void CIntensityProfileDialogBar::OnColorButton() {
  // The choice comes back as kCmdProfileColorChosen. The popup stays in m_colorPopup, where
  // OnColorChosen asks it for the colour.
  bar_popups::OpenColorPopup(m_colorPopup, this, kCmdProfileColorChosen, m_lineColor, m_tools, kCmdProfileToolColor);
}

void CIntensityProfileDialogBar::OnWidthButton() {
  bar_popups::OpenWidthPopup(m_widthPopup, this, kCmdProfileWidthChosen, m_lineWidth, m_tools, kCmdProfileToolWidth);
}

void CIntensityProfileDialogBar::OnWidthChosen() {
  // The button is let up even when there is no popup to ask for a width.
  m_tools.SetButtonPushed(kCmdProfileToolWidth, FALSE);
  if (m_widthPopup) SetLineWidth(m_widthPopup->GetLineWidth());
}

void CIntensityProfileDialogBar::OnColorChosen() {
  m_tools.SetButtonPushed(kCmdProfileToolColor, FALSE);
  if (m_colorPopup) SetLineColor(m_colorPopup->GetChosenColor());
}

void CIntensityProfileDialogBar::SetLineWidth(int width) {
  m_lineWidth = width;
  // Written on each change, so that a bar constructed later starts with this width.
  WriteProfileLong(kSection, "LineWidth", width);
  bar_popups::ShowLineWidth(m_tools, kCmdProfileToolWidth, width);
  Post(kCmdProfileStyleChanged);
}

void CIntensityProfileDialogBar::SetLineColor(COLORREF color) {
  m_lineColor = color;
  WriteProfileLong(kSection, "Color", static_cast<long>(color));
  m_tools.SetButtonColorSwatch(kCmdProfileToolColor, RECT{0, 0, 25, 18}, color, FALSE);
  Post(kCmdProfileStyleChanged);
}

// Fills the rectangle members and returns the size needed, which is at least the given minimum. No
// control is moved here; WM_SIZE does that.
CSize CIntensityProfileDialogBar::CalcLayout(int minWidth, int minHeight) {
  const SIZE title = MeasureLabel(this, "Intensity Profile");
  const SIZE display = ToolbarSize(m_display), palette = ToolbarSize(m_palette), channels = ToolbarSize(m_channels),
             tools = ToolbarSize(m_tools), options = ToolbarSize(m_options);
  RECT sliderRect{};
  CDialogControlHelper::GetDefaultSliderRects(nullptr, &sliderRect);
  int labelColumn = 0, editColumn = 0, rowHeight = sliderRect.bottom;
  for (int i = 0; i < kValueRows; ++i) {
    // Sample texts fix the column width, so that it does not change with the values. Seven digits
    // cover the initial limit of 1000000, and four are enough for a fill level.
    const SIZE label = MeasureLabel(this, kLabels[i]), edit = MeasureLabel(this, i == kFill ? "1000" : "1000000");
    labelColumn = std::max<int>(labelColumn, label.cx);
    editColumn = std::max<int>(editColumn, edit.cx);
    rowHeight = std::max<int>({rowHeight, label.cy, edit.cy});
  }
  const int sliderColumn = sliderRect.right;
  // The widest element decides the content width. The 8 stands for the gaps of 4 pixels on both
  // sides of the slider.
  const int c = std::max<int>({title.cx, display.cx, palette.cx, channels.cx, tools.cx, options.cx,
                               labelColumn + sliderColumn + editColumn + 8});
  // The content is centred with a margin of at least 4 pixels: a content width of 200 in a bar of
  // 260 runs from x0 = 30 to right = 230.
  const int a = std::max(minWidth, c + 8), x0 = (a - c) / 2, right = x0 + c;
  auto full = [&](int top, int height) { return RECT{x0, top, right, top + height}; };
  auto valueRow = [&](int i, int top) {
    m_labelRects[i] = RECT{x0, top, x0 + labelColumn, top + rowHeight};
    m_editRects[i] = RECT{right - editColumn, top, right, top + rowHeight};
    // The slider takes what label and edit leave over, which is never less than its default width
    // because c includes that.
    m_sliderRects[i] = RECT{m_labelRects[i].right + 4, top, m_editRects[i].left - 4, top + rowHeight};
    return top + rowHeight;
  };
  m_titleRect = full(4, title.cy);
  m_displayRect = full(m_titleRect.bottom + 4, display.cy);
  m_paletteRect = full(m_displayRect.bottom, palette.cy);
  m_channelsRect = full(m_paletteRect.bottom + 4, channels.cy);
  int y = m_channelsRect.bottom + 4;
  for (int i = kDistance; i <= kSlice; ++i) y = valueRow(i, y);
  m_optionsRect = full(y + 4, options.cy);
  y = m_optionsRect.bottom + 4;
  for (int i = kLineStart; i <= kTimeEnd; ++i) y = valueRow(i, y);
  m_toolsRect = full(y + 4, tools.cy);
  const int needed = m_toolsRect.bottom + 4;
  if (minHeight <= needed) return CSize(a, needed);
  // Spare height is spread as five equal gaps. With 50 pixels to spare, the channels move down by
  // 10, the first rows by 20, the options by 30, the line and time rows by 40 and the tools by 50.
  // Title, display and palette stay at the top.
  const int s = minHeight - needed;
  auto shiftRow = [&](int i, int by) {
    for (RECT* r : {&m_labelRects[i], &m_sliderRects[i], &m_editRects[i]}) ::OffsetRect(r, 0, by);
  };
  ::OffsetRect(&m_channelsRect, 0, s / 5);
  for (int i = kDistance; i <= kSlice; ++i) shiftRow(i, 2 * s / 5);
  ::OffsetRect(&m_optionsRect, 0, 3 * s / 5);
  for (int i = kLineStart; i <= kTimeEnd; ++i) shiftRow(i, 4 * s / 5);
  ::OffsetRect(&m_toolsRect, 0, s);
  return CSize(a, minHeight);
}

LRESULT CIntensityProfileDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // Called for the rectangles it stores; the returned size is not needed. In a window smaller
    // than required the layout keeps its full size.
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_display.MoveTo(m_displayRect, TRUE);
    m_palette.MoveTo(m_paletteRect, TRUE);
    m_channels.MoveTo(m_channelsRect, TRUE);
    m_options.MoveTo(m_optionsRect, TRUE);
    m_tools.MoveTo(m_toolsRect, TRUE);
    for (int i = 0; i < kValueRows; ++i) {
      CDialogControlHelper::PlaceControl(&m_edits[i], m_editRects[i], TRUE, TRUE);
      CDialogControlHelper::PlaceSlider(&m_sliders[i], m_sliderRects[i], TRUE);
    }
    // The title and labels are painted text and not controls, so they have to be drawn again at
    // their new places.
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    // The base class paints first, so that its drawing cannot cover the title and labels.
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    CDialogControlHelper::PaintCenteredText(this, "Intensity Profile", m_titleRect);
    for (int i = 0; i < kValueRows; ++i) CDialogControlHelper::PaintCenteredText(this, kLabels[i], m_labelRects[i]);
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
