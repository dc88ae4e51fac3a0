/*
 * Runs the controls of a docked bar with two layouts: one for a single channel, with step and
 * threshold sliders, and one for two source channels with mask colours. Create builds the
 * children, binds the numbers and loads the channel names. Command handlers then save settings to
 * the profile, UpdateControls shows and enables the children for the current mode, and CalcLayout
 * fills the rectangles that WM_SIZE applies to the windows. PaintLabels draws into those same
 * rectangles, so a layout must have run before the labels are right. Changes of interest outside
 * the bar go through Post.
 */
#include "dataserver/toolbars/measure/HistogramDialogBar.h"

#include <algorithm>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/controls/LineWidthBitmap.h"
#include "dataserver/toolbars/controls/ColorPalette.h"
#include "dataserver/toolbars/measure/BarMeasures.h"

using namespace bar_measures;

IMPLEMENT_DYNCREATE(CHistogramDialogBar, CDialogBarWithPipes)

BEGIN_MESSAGE_MAP(CHistogramDialogBar, CDialogBarWithPipes)
ON_COMMAND(kCmdHistColocalisation, OnColocalisation)
ON_COMMAND(kCmdHistArea, OnArea)
ON_COMMAND(kCmdHistMask, OnMask)
ON_COMMAND(kCmdHistCrosshair, OnCrosshair)
ON_COMMAND(kCmdHistShowTable, OnShowTable)
ON_COMMAND(kCmdHistLineWidth, OnLineWidth)
ON_COMMAND(kCmdHistColor, OnColors)
ON_COMMAND_RANGE(kCmdHistCircle, kCmdHistCircle, OnDrawingRadio)
ON_COMMAND_RANGE(kCmdHistFreeShape, kCmdHistPolyline, OnDrawingRadio)
ON_COMMAND_RANGE(kCmdHistEllipse, kCmdHistEllipse, OnDrawingRadio)
ON_COMMAND_RANGE(kCmdHistRectangle, kCmdHistRectangle, OnDrawingRadio)
ON_COMMAND_RANGE(kCmdHistSelection, kCmdHistSelection, OnDrawingRadio)
ON_COMMAND_RANGE(kCmdHistHorizontalRange, kCmdHistVerticalRange, OnDrawingRadio)
ON_COMMAND(kCmdHistFloodFill, OnFloodFill)
ON_COMMAND(kCmdHistChannelToggle, OnChannelToggle)
ON_COMMAND_RANGE(kHistSourceColor1, kHistSourceColor2, OnSourceColor)
ON_COMMAND_RANGE(kHistMaskColor1, kHistMaskColor1, OnMaskColor)
ON_COMMAND_RANGE(kHistMaskColor2, kHistMaskColor3, OnMaskColor)
ON_COMMAND_RANGE(kCmdHistSource1, kCmdHistSource2, OnSource)
ON_COMMAND(kCmdHistMaskDisplay, OnMaskDisplay)
ON_COMMAND(kCmdHistChannel, OnChannel)
ON_COMMAND(kCmdHistInvertMask, OnEmpty)
ON_COMMAND(kCmdHistCopyTable, OnEmpty)
ON_COMMAND(kCmdHistSaveTable, OnEmpty)
END_MESSAGE_MAP()

namespace {

constexpr const char* kSection = "HistogramFlags";
// The order is that of m_selectors: 0 and 1 are the source colours, 2 to 4 the mask colours. The
// handlers rely on these positions, for example in m_selectors[2 + i].
const int kSelectorIds[5] = {kHistSourceColor1, kHistSourceColor2, kHistMaskColor1, kHistMaskColor2,
                             kHistMaskColor3};
const int kDrawingRadios[8] = {kCmdHistSelection, kCmdHistRectangle,       kCmdHistFreeShape,
                               kCmdHistPolyline,  kCmdHistEllipse,         kCmdHistCircle,
                               kCmdHistHorizontalRange, kCmdHistVerticalRange};
// Both tables are indexed by m_channelToggle, so their entries have to stay in step.
const char* const kToggleCaptions[3] = {"Channel Toggle", "Ch1", "Ch2"};
const int kTogglePictures[3] = {5227, 5228, 5229};

// One toolbar button as data; CreateToolButtons adds the rows in table order, which is therefore
// the order on the bar.
struct ButtonRow {
  int id;
  const char* caption;
  int style;
  int picture;  // the bitmap resource; the width and colour buttons take their popup's image
};

const ButtonRow kMainButtons[] = {
    {kCmdHistColocalisation, "Colocalisation", kButtonToggle, 5220},
    {kCmdHistArea, "Area", kButtonToggle, 5221},
    {kCmdHistCrosshair, "Crosshair", kButtonToggle, 5222},
    {kCmdHistSkipBlack, "Skip Black", kButtonToggle, 5223},
    {kCmdHistSkipWhite, "Skip White", kButtonToggle, 5224},
    {kCmdHistSkip4Percent, "Skip 4 %", kButtonToggle, 5225},
    {kCmdHistThreshold, "Threshold", 0, 5226},
    {kCmdHistChannelToggle, "Channel Toggle", 0, 5227},
    {kCmdHistShowTable, "Show Table", kButtonToggle, 1094},
    {kCmdHistCopyTable, "Copy Table", 0, 1091},
    {kCmdHistSaveTable, "Save Table", 0, 1093},
    {kCmdHistCutMask, "Cut Mask", 0, 5230},
    {kCmdHistInvertMask, "Invert Mask", kButtonToggle, 5231},
    {kCmdHistCopyValues, "Copy Values", 0, 5232},
};

const ButtonRow kDrawingButtons[] = {
    {kCmdHistSelection, "Sel", kButtonRadio, 1157},     {kCmdHistRectangle, "Rect", kButtonRadio, 1155},
    {kCmdHistFreeShape, "Free", kButtonRadio, 1140},    {kCmdHistPolyline, "Poly", kButtonRadio, 1141},
    {kCmdHistEllipse, "Ell", kButtonRadio, 1143},       {kCmdHistCircle, "Circ", kButtonRadio, 1137},
    {kCmdHistHorizontalRange, "HRng", kButtonRadio, 5233}, {kCmdHistVerticalRange, "VRng", kButtonRadio, 5234},
    {kCmdHistDelete, "Del", 0, 1142},                   {kCmdHistLineWidth, "Width", 0, 0},
    {kCmdHistColor, "Color", 0, 0},                  {kCmdHistMask, "Mask", kButtonToggle, 5235},
    {kCmdHistFloodFill, "Fill", kButtonToggle, 5236},   {kCmdHistClearMask, "Clear", 0, 5237},
    {kCmdHistLoadRois, "Load", 0, 5238},                {kCmdHistStoreRois, "Store", 0, 5239},
};

// Each item carries its colour as its value, so the stored colour can later be selected by value.
// The same popup serves the drawing colour and both threshold colours, only with other item sizes.
// It stops with FALSE at the first item that cannot be added.
BOOL AddColorPopup(CKqvToolbarControl& toolbar, int width, int height) {
  for (COLORREF color : CColorPalette::kColors)
    if (!toolbar.AddPopupColorItem(kCmdHistColor, kCmdHistColor, width, height, color, FALSE)) return FALSE;
  toolbar.SetPopupLayout(kCmdHistColor, 4, 5, FALSE);
  toolbar.SetPopupBorder(kCmdHistColor, 4);
  toolbar.SetPopupUpdatesImage(kCmdHistColor, TRUE);
  return TRUE;
}

RECT At(int x, int y, SIZE size) { return RECT{x, y, x + size.cx, y + size.cy}; }

// x is the centre and y the top. The half width is rounded down: a 27 wide slider centred at 100
// runs from 87 to 114.
RECT CenteredAt(int x, int y, SIZE size) { return At(x - size.cx / 2, y, size); }

}  // namespace

CHistogramDialogBar::CHistogramDialogBar() { m_helper.SetValueChangeHandler(this); }

// The handler is detached first, so that the helper cannot call OnBoundValueChanged on a bar that
// is being destroyed.
CHistogramDialogBar::~CHistogramDialogBar() {
  m_helper.SetValueChangeHandler(nullptr);
  for (CKqvToolbarControl* t :
       {&m_main, &m_drawing, &m_lowColor, &m_highColor, &m_channels, &m_source1, &m_source2, &m_maskDisplayBar})
    t->DestroyWindow();
}

// Starts by emptying the toolbars, so a second call does not double the buttons. m_channels is
// left out because SetChannelCount fills it. Stored settings are applied last, as they select
// popup items that must exist by then.
BOOL CHistogramDialogBar::CreateToolButtons() {
  for (CKqvToolbarControl* t :
       {&m_main, &m_drawing, &m_lowColor, &m_highColor, &m_source1, &m_source2, &m_maskDisplayBar})
    t->RemoveAllButtons();
  // A picture the module lacks leaves the button its caption alone.
  for (const ButtonRow& b : kMainButtons) {
    if (!m_main.AddButtonFromHandle(b.id, nullptr, b.caption, b.style, kButtonEnabled)) return FALSE;
    m_main.SetButtonBitmapFromResource(b.id, b.picture);
  }
  // The drawing tools carry their pictures alone.
  for (const ButtonRow& b : kDrawingButtons)
    if (!m_drawing.AddPictureButton(b.id, b.picture, b.caption, b.style, kButtonEnabled)) return FALSE;
  // The items are added in order of width, so popup index 0 is width 1 and index 5 is width 6. A
  // width without a picture shows its caption instead.
  for (int w = 1; w <= 6; ++w) {
    HBITMAP image = LoadLineWidthPicture(w);
    if (!m_drawing.AddPopupItemFromHandle(kCmdHistLineWidth, 2965 + w, image, image ? nullptr : LineWidthCaption(w)))
      return FALSE;  // the popup deleted the picture
  }
  m_drawing.SetPopupLayout(kCmdHistLineWidth, 2, 3, FALSE);
  m_drawing.SetPopupBorder(kCmdHistLineWidth, 4);
  m_drawing.SetPopupUpdatesImage(kCmdHistLineWidth, TRUE);
  if (!AddColorPopup(m_drawing, 20, 20)) return FALSE;
  for (CKqvToolbarControl* t : {&m_lowColor, &m_highColor})
    if (!t->AddButtonFromHandle(kCmdHistColor, nullptr, "Color", 0, kButtonEnabled) || !AddColorPopup(*t, 25, 8))
      return FALSE;
  if (!m_source1.AddButtonFromHandle(kCmdHistSource1, nullptr, "Ch xx", 0, kButtonEnabled) ||
      !m_source2.AddButtonFromHandle(kCmdHistSource2, nullptr, "Ch xx", 0, kButtonEnabled) ||
      !m_maskDisplayBar.AddButtonFromHandle(kCmdHistMaskDisplay, nullptr, "RGB", 0, kButtonEnabled) ||
      !m_maskDisplayBar.AddPopupItemFromHandle(kCmdHistMaskDisplay, 0, nullptr, "RGB") ||
      !m_maskDisplayBar.AddPopupItemFromHandle(kCmdHistMaskDisplay, 1, nullptr, "Overlay"))
    return FALSE;
  // The popup's index 0 is "RGB" and 1 is "Overlay"; any nonzero m_maskDisplay selects the second.
  m_maskDisplayBar.SelectPopupItemByIndex(kCmdHistMaskDisplay, m_maskDisplay != 0 ? 1 : 0);
  m_source1.SetPopupUpdatesText(kCmdHistSource1, TRUE);
  m_source2.SetPopupUpdatesText(kCmdHistSource2, TRUE);
  m_maskDisplayBar.SetPopupUpdatesText(kCmdHistMaskDisplay, TRUE);

  // The profile keeps the popup index, not the width: the default 3 selects width 4. OnLineWidth
  // writes the same index back.
  m_drawing.SelectPopupItemByIndex(kCmdHistLineWidth, static_cast<int>(GetProfileLong(kSection, "LineWidth", 3, 0, 5)));
  m_drawing.SelectPopupItemByValue(kCmdHistColor,
                                   static_cast<int>(GetProfileLong(kSection, "Color", 65280, 0, 0xFFFFFF)));
  for (int id : {kCmdHistLineWidth, kCmdHistColor}) m_drawing.ShowPictureAlone(id);
  // The default numbers are COLORREF values with blue in the highest byte, so 16711680 (0xFF0000)
  // is blue for the low threshold and 255 is red for the high one.
  m_lowColor.SelectPopupItemByValue(
      kCmdHistColor, static_cast<int>(GetProfileLong(kSection, "ThresholdLowColor", 16711680, 0, 0xFFFFFF)));
  m_highColor.SelectPopupItemByValue(kCmdHistColor,
                                     static_cast<int>(GetProfileLong(kSection, "ThresholdHighColor", 255, 0, 0xFFFFFF)));
  // These four states are restored under the keys that OnMask, OnCrosshair, OnArea and
  // OnColocalisation write. The crosshair is kept as "OverlayMode" and the area as "AreaModeMode",
  // so a renamed key would lose the user's setting.
  m_drawing.PressButton(kCmdHistMask, GetProfileLong(kSection, "MaskMode", 1, 0, 1) != 0);
  m_main.PressButton(kCmdHistCrosshair, GetProfileLong(kSection, "OverlayMode", 0, 0, 1) != 0);
  m_main.PressButton(kCmdHistArea, GetProfileLong(kSection, "AreaModeMode", 0, 0, 1) != 0);
  m_main.PressButton(kCmdHistColocalisation, GetProfileLong(kSection, "Colocalisation", 0, 0, 1) != 0);

  for (CColorSelectCtrl& s : m_selectors) s.ConnectPredefinedColors(&PredefinedColorsPipe());
  static const char* const kMaskKeys[3] = {"OverlayColor1", "OverlayColor2", "OverlayColor3"};
  for (int i = 0; i < 3; ++i) {
    m_maskColors[i] = static_cast<COLORREF>(GetProfileLong(kSection, kMaskKeys[i], 0xFFFFFF, 0, 0xFFFFFF));
    // The colour is held twice, in m_maskColors and in the selector that shows it; both have to be
    // set together.
    m_selectors[2 + i].m_color = m_maskColors[i];
  }
  m_selectors[0].m_color = m_sourceColor1;
  m_selectors[1].m_color = m_sourceColor2;
  return TRUE;
}

// The order is fixed by dependencies: the base window comes first as parent of all children, then
// the edits and sliders, then the bindings that name them by id. Channels and the refresh follow,
// and UpdateControls comes last because it shows and hides children that must exist. A failed step
// returns FALSE at once.
BOOL CHistogramDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  for (CKqvToolbarControl* t :
       {&m_main, &m_drawing, &m_lowColor, &m_highColor, &m_channels, &m_source1, &m_source2, &m_maskDisplayBar})
    if (!t->CreateInWindow(this, nullptr, 0, nullptr)) return FALSE;
  for (int i = 0; i < 5; ++i)
    if (!m_selectors[i].Create(this, nullptr, static_cast<UINT>(kSelectorIds[i]))) return FALSE;
  m_main.SetLayout(0, 2, TRUE);
  m_drawing.SetLayout(0, 4, TRUE);
  m_channels.SetLayout(0, 4, TRUE);
  const DWORD editStyle = ES_CENTER | ES_MULTILINE;
  if (!m_helper.CreateNumericEdit(&m_stepEdit, kHistStepEdit, editStyle, WS_EX_CLIENTEDGE) ||
      !m_helper.CreateNumericEdit(&m_lowEdit, kHistLowEdit, editStyle, WS_EX_CLIENTEDGE) ||
      !m_helper.CreateNumericEdit(&m_highEdit, kHistHighEdit, editStyle, WS_EX_CLIENTEDGE) ||
      !m_helper.CreateSlider(&m_stepSlider, kHistStepSlider, TBS_VERT, 0, 1, 64) ||
      !m_helper.CreateSlider(&m_lowSlider, kHistLowSlider, TBS_VERT, 0, 0, m_levels) ||
      !m_helper.CreateSlider(&m_highSlider, kHistHighSlider, TBS_VERT, 0, 0, m_levels))
    return FALSE;
  // Each binding ties one member to an edit and a slider. The step runs from 1 to 64; the
  // thresholds run from 0 to m_levels - 1 and get a new range in UpdateAreaChannel when the data
  // type changes.
  if (!m_helper.AddIntControl(&m_step, kHistStepEdit, kHistStepSlider, 0, 1, 1, 1, 64, 1, 10) ||
      !m_helper.AddIntControl(&m_lowThreshold, kHistLowEdit, kHistLowSlider, 0, 1, 1, 0, m_levels - 1, 1, 10) ||
      !m_helper.AddIntControl(&m_highThreshold, kHistHighEdit, kHistHighSlider, 0, 1, 1, 0, m_levels - 1, 1, 10))
    return FALSE;
  if (!m_title.Measure(this)) return FALSE;
  // A count set before the window was made is kept. Otherwise it is taken from the colour table,
  // if the pipe has one.
  if (m_channelCount == 0) {
    CChannelColorTable* table = nullptr;
    if (ImageDataPipe().GetChannelColorTable(reinterpret_cast<LinkWord>(&table)) && table) {
      const int count = table->GetColorCount();
      // The use is given back before SetChannelCount, which fetches the table for itself.
      table->DropUse();
      SetChannelCount(count);
    }
  }
  m_helper.RefreshBinding(this, kHistStepEdit);
  UpdateControls();
  return TRUE;
}

void CHistogramDialogBar::SetStep(int step) {
  // A step of 0 becomes 1 and 100 becomes 64. Before the window exists only the member is set;
  // Create shows it later.
  m_step = std::clamp(step, 1, 64);
  if (m_hWnd) m_helper.RefreshBinding(this, kHistStepEdit);
}

BOOL CHistogramDialogBar::IsNoDrawingTool() const {
  // Flood fill is a toggle outside the radio group, so an empty group alone does not mean that no
  // tool is chosen.
  return m_drawing.GetGroupDownId(kCmdHistSelection) == 0 && !IsFloodFillTool();
}

void CHistogramDialogBar::SetMaskMode(BOOL on) {
  m_drawing.PressButton(kCmdHistMask, on);
  Post(kCmdHistCrosshair);
}

void CHistogramDialogBar::SetQuadrantMode() {
  m_main.PressButton(kCmdHistCrosshair, TRUE);
  Post(kCmdHistCrosshair);
}

void CHistogramDialogBar::ClearQuadrantMode() {
  m_main.PressButton(kCmdHistCrosshair, FALSE);
  Post(kCmdHistCrosshair);
}

void CHistogramDialogBar::SelectSelectionTool() {
  m_drawing.PressButton(kCmdHistSelection, TRUE);
  m_drawing.PressButton(kCmdHistFloodFill, FALSE);
  Post(kCmdHistSelection);
}

void CHistogramDialogBar::SelectFloodFill() {
  // The toggle and the radio buttons do not release each other by themselves, so pressing one kind
  // has to release the other here, as it does in SelectSelectionTool and the two click handlers.
  m_drawing.PressButton(kCmdHistFloodFill, TRUE);
  m_drawing.ReleaseRadioButtons();
}

void CHistogramDialogBar::ReleaseDrawingTools() {
  m_drawing.ReleaseRadioButtons();
  m_drawing.PressButton(kCmdHistFloodFill, FALSE);
}

void CHistogramDialogBar::SetStatistics(double area, double standardDeviation, double mean) {
  m_statistics = HistogramChannelStatistics{area, standardDeviation, mean};
  // The numbers are stored in any mode but painted only in area mode, so nothing needs repainting
  // otherwise. Only the text block is invalidated.
  if (IsAreaMode() && m_hWnd) InvalidateRect(&m_statisticsRect, TRUE);
}

void CHistogramDialogBar::SetScatterStatistics(double area, double standardDeviation1, double standardDeviation2,
                                               double mean1, double mean2, int matching, int differing) {
  m_scatter = HistogramScatterStatistics{area, standardDeviation1, standardDeviation2, mean1, mean2, matching,
                                         differing};
  if (IsAreaMode() && m_hWnd) InvalidateRect(&m_statisticsRect, TRUE);
}

void CHistogramDialogBar::SetSourceColor1(COLORREF color) {
  m_sourceColor1 = color;
  // The selector keeps its own copy of the colour, which it paints and OnSourceColor reads back,
  // so both copies are set.
  m_selectors[0].m_color = color;
  if (m_selectors[0].m_hWnd) m_selectors[0].Invalidate(FALSE);
}

void CHistogramDialogBar::SetSourceColor2(COLORREF color) {
  m_sourceColor2 = color;
  m_selectors[1].m_color = color;
  if (m_selectors[1].m_hWnd) m_selectors[1].Invalidate(FALSE);
}

HWND CHistogramDialogBar::GetOpenColorPopup() const {
  for (const CColorSelectCtrl& s : m_selectors)
    if (HWND popup = s.GetPopupWindow()) return popup;
  return nullptr;
}

// Gives an empty string when there is no table or the channel has no name. The name is copied into
// the result before the table's use is given back.
std::string CHistogramDialogBar::SourceName(int channel) {
  CChannelColorTable* table = nullptr;
  std::string name;
  if (ImageDataPipe().GetChannelColorTable(reinterpret_cast<LinkWord>(&table)) && table) {
    CSafeString text;
    if (table->GetChannelName(text, channel)) name = static_cast<const char*>(text);
    table->DropUse();
  }
  return name;
}

// One line per entry for the current mode, empty outside area mode. PaintLabels shares the height
// of the statistics rectangle among these lines.
std::vector<std::string> CHistogramDialogBar::StatisticsLines() {
  if (!IsAreaMode()) return {};
  if (!IsScatterMode()) return ChannelStatisticsLines(m_statistics);
  return ScatterStatisticsLines(m_scatter, SourceName(m_sourceChannel1).c_str(), SourceName(m_sourceChannel2).c_str());
}

int CHistogramDialogBar::ChannelLevels(int channel) {
  CImageDataStore* store = nullptr;
  // Without an image the 8-bit scale is assumed.
  if (!ImageDataPipe().GetMainImageStore(reinterpret_cast<LinkWord>(&store)) || !store) return 256;
  return store->GetGeometry().GetChannelDataType(channel) == kImageType12Bit ? 4096 : 256;
}

// Brings channel, scale and thresholds into agreement with the pressed channel button and the
// image. When the same channel changes its data type the thresholds are rescaled; when another
// channel is chosen they are only clamped, so a high of 4095 becomes 255 on an 8-bit channel.
void CHistogramDialogBar::UpdateAreaChannel() {
  // With one channel there are no buttons and with none pressed the index is negative; both lead
  // to channel 0.
  int channel = std::max(m_channels.GetGroupDownIndex(kCmdHistChannel), 0);
  if (channel >= m_channelCount) channel = 0;
  const int levels = ChannelLevels(channel);
  int low = m_lowThreshold, high = m_highThreshold;
  BOOL changed = FALSE;
  // Scaling uses the highest values, not the level counts, so the top stays the top: 255 becomes
  // 4095. A threshold of 128 becomes 128 * 4095 / 255 = 2055. Division rounds down, so going back
  // gives 127.
  if (channel == m_areaChannel && levels != m_levels && m_levels > 1) {
    // The same channel's data changed: thresholds keep their place on the scale.
    low = static_cast<int>(static_cast<long long>(low) * (levels - 1) / (m_levels - 1));
    high = static_cast<int>(static_cast<long long>(high) * (levels - 1) / (m_levels - 1));
    changed = low != m_lowThreshold || high != m_highThreshold;
  }
  m_levels = levels;
  if (m_hWnd) {
    // The new range first (it clamps what the bindings hold), then the values.
    m_helper.SetBindingRange(this, kHistLowEdit, 0, levels - 1);
    m_helper.SetBindingRange(this, kHistHighEdit, 0, levels - 1);
  }
  // The wanted values were kept in locals because setting the range may already have changed the
  // members.
  m_lowThreshold = std::clamp(low, 0, levels - 1);
  m_highThreshold = std::clamp(high, 0, levels - 1);
  if (m_hWnd) {
    m_helper.RefreshBinding(this, kHistLowEdit);
    m_helper.RefreshBinding(this, kHistHighEdit);
  }
  // Only rescaling counts as a change here; values that were merely clamped to a new channel's
  // scale are not posted.
  if (changed) {
    Post(kHistLowEdit);
    Post(kHistHighEdit);
  }
  // Comparing with the last channel keeps a repeated call, for example after SetChannelCount with
  // the same channel, from posting again.
  if (channel != m_areaChannel) {
    m_areaChannel = channel;
    Post(kCmdHistChannel);
  }
}

// Rebuilds everything that lists channels, then picks valid sources and the area channel. It needs
// the colour table for names and colours and answers 0 without it or when an entry cannot be
// added. Each return after the table was fetched gives its use back.
int CHistogramDialogBar::SetChannelCount(int count) {
  m_main.EnableButton(kCmdHistColocalisation, count > 1);
  // Colocalisation compares two channels, so with fewer the mode is switched off besides its
  // button being disabled.
  if (count <= 1) m_main.PressButton(kCmdHistColocalisation, FALSE);
  CChannelColorTable* table = nullptr;
  if (!ImageDataPipe().GetChannelColorTable(reinterpret_cast<LinkWord>(&table)) || !table) return 0;
  m_channels.RemoveAllButtons();
  m_source1.ClearPopupItems(kCmdHistSource1);
  m_source2.ClearPopupItems(kCmdHistSource2);
  for (int i = 0; i < count; ++i) {
    // A single channel gets no radio button, as there is nothing to choose, but it still appears
    // in both source lists.
    CSafeString name;
    if (!table->GetChannelName(name, i) ||
        (count > 1 && !m_channels.AddButtonFromHandle(kCmdHistChannel, nullptr, name, kButtonRadio, kButtonEnabled)) ||
        !m_source1.AddPopupItemFromHandle(kCmdHistSource1, i, nullptr, name) ||
        !m_source2.AddPopupItemFromHandle(kCmdHistSource2, i, nullptr, name)) {
      table->DropUse();
      return 0;
    }
  }
  m_channelCount = count;
  if (m_areaChannel >= count) m_areaChannel = 0;
  if (m_sourceChannel1 < 0 || m_sourceChannel1 >= count) m_sourceChannel1 = 0;
  if (m_sourceChannel2 < 0 || m_sourceChannel2 >= count) m_sourceChannel2 = 0;
  // A colour value of 0, black, counts as no colour, since such a channel would not be seen in the
  // diagram.
  auto colored = [&](int i) { return table->GetChannelColor(i) != 0; };
  auto firstColored = [&](int except) {
    for (int i = 0; i < count; ++i)
      if (i != except && colored(i)) return i;
    return -1;
  };
  if (count > 0 && !colored(m_sourceChannel1))
    if (const int i = firstColored(-1); i >= 0) m_sourceChannel1 = i;
  // The second source should differ from the first. With colours {0, red, 0, green} and both
  // sources at 0, the first becomes channel 1 and the second channel 3. If no other coloured
  // channel exists, the second source stays as it is.
  if (count > 0 && (m_sourceChannel2 == m_sourceChannel1 || !colored(m_sourceChannel2)))
    if (const int i = firstColored(m_sourceChannel1); i >= 0) m_sourceChannel2 = i;
  if (count > 0) {
    // The buttons exist now: the down one decides the area channel.
    if (count > 1) m_channels.PressButtonAt(m_areaChannel, TRUE);
    // Reads the pressed button, so the button has to be down before this call; otherwise the area
    // channel would fall back to 0.
    UpdateAreaChannel();
    if (count > 1) m_channels.PressButtonAt(m_areaChannel, TRUE);
    m_source1.SelectPopupItemByIndex(kCmdHistSource1, m_sourceChannel1);
    m_source2.SelectPopupItemByIndex(kCmdHistSource2, m_sourceChannel2);
  }
  // Comes after the choice above, because the swatches show the colours of the channels finally
  // chosen.
  SetSourceColor1(static_cast<COLORREF>(table->GetChannelColor(m_sourceChannel1)));
  SetSourceColor2(static_cast<COLORREF>(table->GetChannelColor(m_sourceChannel2)));
  table->DropUse();
  for (int i = 0; i < 3; ++i) m_selectors[2 + i].m_color = m_maskColors[i];
  if (m_hWnd) {
    for (CColorSelectCtrl& s : m_selectors)
      if (s.m_hWnd) s.Invalidate(FALSE);
    RepeatLayout();
    Invalidate(TRUE);
  }
  return 1;
}

// Keeps low <= high by moving the value that was not edited. With a high of 150, entering a low of
// 200 raises the high to 200; entering a high below the low pulls the low down.
void CHistogramDialogBar::OnBoundValueChanged(int editId) {
  if (editId == kHistLowEdit && m_highThreshold < m_lowThreshold) {
    m_highThreshold = m_lowThreshold;
    m_helper.RefreshBinding(this, kHistHighEdit);
  } else if (editId == kHistHighEdit && m_highThreshold < m_lowThreshold) {
    m_lowThreshold = m_highThreshold;
    m_helper.RefreshBinding(this, kHistLowEdit);
  }
}

// Derives the visibility and enabled state of all children from the modes, so each handler that
// changes a mode calls it instead of switching single controls. Before the window exists it does
// nothing.
void CHistogramDialogBar::UpdateControls() {
  if (!m_hWnd) return;
  const BOOL scatter = IsScatterMode(), area = IsAreaMode(), quadrant = IsQuadrantMode();
  for (int id : {kCmdHistSkipBlack, kCmdHistSkipWhite, kCmdHistSkip4Percent, kCmdHistCopyValues})
    m_main.ShowButton(id, !scatter, FALSE);
  for (int id : {kCmdHistCrosshair, kCmdHistThreshold, kCmdHistChannelToggle, kCmdHistInvertMask})
    m_main.ShowButton(id, scatter, FALSE);
  m_main.ShowButton(kCmdHistShowTable, TRUE, FALSE);
  m_main.ShowButton(kCmdHistCutMask, TRUE, TRUE);
  // Hidden or shown, these buttons also depend on other states: copying values needs the area
  // mode, and the table commands need the table to be shown.
  m_main.EnableButton(kCmdHistCopyValues, area);
  m_main.EnableButton(kCmdHistCopyTable, IsTableShown());
  m_main.EnableButton(kCmdHistSaveTable, IsTableShown());
  m_main.EnableButton(kCmdHistInvertMask, scatter && !quadrant);
  for (int id : {kCmdHistHorizontalRange, kCmdHistVerticalRange, kCmdHistLoadRois, kCmdHistStoreRois})
    m_drawing.ShowButton(id, scatter, FALSE);
  // Flood fill and clearing need the mask mode, and in the scatter diagram also that the quadrants
  // are off, since the three regions then define the mask.
  const BOOL maskTools = GetMaskModeFlag() && !(scatter && quadrant);
  m_drawing.EnableButton(kCmdHistFloodFill, maskTools);
  m_drawing.EnableButton(kCmdHistClearMask, maskTools);
  // This part must run only on a real change of the area mode, because it posts threshold
  // messages. WM_SIZE sets m_lastAreaState beforehand for that reason.
  if (area != m_lastAreaState) {
    // The threshold labels come and go with the area mode, as the text does.
    for (const RECT* r : {&m_lowLabelRect, &m_highLabelRect, &m_thresholdLabelRect, &m_statisticsRect})
      InvalidateRect(r, TRUE);
    // A low of 0 and a high at the top of the scale exclude nothing, so switching the area mode
    // makes no difference to them and no message is posted.
    if (m_lowThreshold != 0) Post(kHistLowEdit);
    if (m_highThreshold != m_levels - 1) Post(kHistHighEdit);
  }
  const BOOL single = !scatter && area;
  auto show = [](CWnd& w, BOOL on) {
    // SW_SHOWNA shows a child without activating it, so the focus stays where the user is working.
    if (w.m_hWnd) ::ShowWindow(w.m_hWnd, on ? SW_SHOWNA : SW_HIDE);
  };
  // The fifth selector belongs to the scatter mode with and without quadrants. The two selectors
  // shown below it in the code join only with quadrants, one colour per region.
  for (CWnd* w : {static_cast<CWnd*>(&m_source1), static_cast<CWnd*>(&m_source2),
                  static_cast<CWnd*>(&m_maskDisplayBar), static_cast<CWnd*>(&m_selectors[0]),
                  static_cast<CWnd*>(&m_selectors[1]), static_cast<CWnd*>(&m_selectors[4])})
    show(*w, scatter);
  show(m_selectors[2], scatter && quadrant);
  show(m_selectors[3], scatter && quadrant);
  // The histograms' step: the scatter diagram's rows take its place.
  show(m_stepSlider, !scatter);
  show(m_stepEdit, !scatter);
  for (CWnd* w : {static_cast<CWnd*>(&m_lowEdit), static_cast<CWnd*>(&m_highEdit), static_cast<CWnd*>(&m_lowSlider),
                  static_cast<CWnd*>(&m_highSlider), static_cast<CWnd*>(&m_lowColor),
                  static_cast<CWnd*>(&m_highColor)})
    show(*w, single);
  // The channel buttons need the single layout and a known channel count, while the drawing tools
  // appear in area mode for both layouts.
  show(m_channels, single && m_channelCount != 0);
  show(m_drawing, area);
  // Stored last, as the comparison above needs the former state.
  m_lastAreaState = area;
}

void CHistogramDialogBar::OnColocalisation() {
  WriteProfileLong(kSection, "Colocalisation", m_main.GetDownFlag(kCmdHistColocalisation) ? 1 : 0);
  // The controls are switched before the layout is repeated, because the toolbar sizes measured
  // there depend on which buttons are shown. The whole bar is repainted since the two layouts
  // share hardly any label positions.
  UpdateControls();
  RepeatLayout();
  Invalidate(TRUE);
}

void CHistogramDialogBar::OnArea() {
  WriteProfileLong(kSection, "AreaModeMode", m_main.GetDownFlag(kCmdHistArea) ? 1 : 0);
  // No new layout is needed: CalcLayout does not look at the area mode and keeps the room for
  // thresholds, statistics and drawing tools free in either state.
  UpdateControls();
}

void CHistogramDialogBar::OnMask() {
  WriteProfileLong(kSection, "MaskMode", GetMaskModeFlag() ? 1 : 0);
  UpdateControls();
}

void CHistogramDialogBar::OnCrosshair() {
  WriteProfileLong(kSection, "OverlayMode", m_main.GetDownFlag(kCmdHistCrosshair) ? 1 : 0);
  // The old label rectangles are invalidated while they still hold their positions; the new layout
  // may move or empty them.
  for (const RECT& r : m_regionLabelRects) InvalidateRect(&r, TRUE);
  UpdateControls();
  RepeatLayout();
}

void CHistogramDialogBar::OnShowTable() { UpdateControls(); }

void CHistogramDialogBar::OnLineWidth() {
  // Stores the index in the popup, as CreateToolButtons expects it.
  WriteProfileLong(kSection, "LineWidth", m_drawing.GetPopupSelectedIndex(kCmdHistLineWidth));
}

// The drawing colour and both threshold colours use the same command id, so it is not known which
// one was chosen and all three are written.
void CHistogramDialogBar::OnColors() {
  WriteProfileLong(kSection, "Color", static_cast<long>(GetDrawingColor()));
  WriteProfileLong(kSection, "ThresholdLowColor", static_cast<long>(GetLowThresholdColor()));
  WriteProfileLong(kSection, "ThresholdHighColor", static_cast<long>(GetHighThresholdColor()));
}

void CHistogramDialogBar::OnDrawingRadio(UINT) { m_drawing.PressButton(kCmdHistFloodFill, FALSE); }

void CHistogramDialogBar::OnFloodFill() { m_drawing.ReleaseRadioButtons(); }

void CHistogramDialogBar::OnChannelToggle() {
  // Cycles 0, 1, 2 and back to 0; caption and picture follow the same index.
  m_channelToggle = (m_channelToggle + 1) % 3;
  m_main.SetButtonText(kCmdHistChannelToggle, kToggleCaptions[m_channelToggle]);
  m_main.SetButtonBitmapFromResource(kCmdHistChannelToggle, kTogglePictures[m_channelToggle]);
}

void CHistogramDialogBar::OnSourceColor(UINT id) {
  const int i = id == kHistSourceColor1 ? 0 : 1;
  (i == 0 ? m_sourceColor1 : m_sourceColor2) = m_selectors[i].m_color;
  // A new source colour ends the single channel display, so the toggle button returns to its first
  // caption and picture.
  if (m_channelToggle != 0) {
    m_channelToggle = 0;
    m_main.SetButtonText(kCmdHistChannelToggle, kToggleCaptions[0]);
    m_main.SetButtonBitmapFromResource(kCmdHistChannelToggle, kTogglePictures[0]);
  }
  Post(static_cast<int>(id));
}

// Whichever mask swatch changed, all three are copied and stored and the same id is posted. A
// receiver has to read all three colours, as the id does not tell which one is new.
void CHistogramDialogBar::OnMaskColor(UINT) {
  static const char* const kKeys[3] = {"OverlayColor1", "OverlayColor2", "OverlayColor3"};
  for (int i = 0; i < 3; ++i) {
    m_maskColors[i] = m_selectors[2 + i].m_color;
    WriteProfileLong(kSection, kKeys[i], static_cast<long>(m_maskColors[i]));
  }
  Post(kHistMaskColor2);
}

void CHistogramDialogBar::OnSource(UINT id) {
  // With nothing selected the popup index is negative, and channel 0 is used.
  if (id == kCmdHistSource1)
    m_sourceChannel1 = std::max(m_source1.GetPopupSelectedIndex(kCmdHistSource1), 0);
  else
    m_sourceChannel2 = std::max(m_source2.GetPopupSelectedIndex(kCmdHistSource2), 0);
  Post(static_cast<int>(id));
}

void CHistogramDialogBar::OnMaskDisplay() {
  m_maskDisplay = m_maskDisplayBar.GetPopupSelectedIndex(kCmdHistMaskDisplay) > 0 ? 1 : 0;
  Post(kCmdHistMaskDisplay);
}

void CHistogramDialogBar::OnChannel() { UpdateAreaChannel(); }

// Works from top to bottom: measure everything, find the content width, place title and main
// buttons, then the block of the current mode, the statistics and the drawing tools. Only the
// member rectangles are set; moving the windows is left to WM_SIZE. It returns the size needed, or
// minHeight when there is more room, with the surplus spread over the block.
CSize CHistogramDialogBar::CalcLayout(int minWidth, int minHeight) {
  const BOOL scatter = IsScatterMode(), quadrant = IsQuadrantMode();
  const SIZE main = ToolbarSize(m_main), drawing = ToolbarSize(m_drawing), channels = ToolbarSize(m_channels);
  const SIZE title = m_title.GetSize();
  // The labels are measured in the font they are painted in.
  const SIZE threshold = MeasureCell(this, "Threshold"), stepLabel = MeasureCell(this, "Step "), low = MeasureCell(this, "Low"),
             high = MeasureCell(this, "High");
  const SIZE stepEdit = MeasureLabel(this, "1000"), thresholdEdit = MeasureLabel(this, "10000");
  const SIZE slider{27, 100};
  const SIZE lowColor = ToolbarSize(m_lowColor), highColor = ToolbarSize(m_highColor);
  const SIZE source1 = MeasureCell(this, "Source 1"), source2 = MeasureCell(this, "Source 2"), mask = MeasureCell(this, "Mask");
  const SIZE region = MeasureCell(this, "Region3");
  const SIZE bar1 = ToolbarSize(m_source1), bar2 = ToolbarSize(m_source2), bar3 = ToolbarSize(m_maskDisplayBar);
  RECT selector{};
  m_selectors[0].CalcSize(&selector);
  const SIZE selectorSize = SizeOf(selector);
  // The statistics block: as wide as its widest sample line.
  int statisticsWidth = 0, lineHeight = 0;
  {
    // The samples hold large values so that the block is wide enough for ordinary results. Both
    // modes are measured, which keeps the width of the bar the same when the mode changes.
    HistogramChannelStatistics sampleChannel{100e-12 * 1e4, 4096, 4096};
    HistogramScatterStatistics sampleScatter{10000e-6, 4096, 4096, 4096, 4096, 1000000, 1000000};
    std::vector<std::string> samples = ChannelStatisticsLines(sampleChannel);
    for (const std::string& s : ScatterStatisticsLines(sampleScatter, "Ch xxxx", "Ch xxxx")) samples.push_back(s);
    for (const std::string& s : samples) {
      const SIZE size = MeasureLabel(this, s.c_str());
      statisticsWidth = std::max<int>(statisticsWidth, size.cx);
      lineHeight = std::max<int>(lineHeight, size.cy);
    }
  }
  // "Threshold" stands over two columns with a gap of 4 between them, so each needs half of it
  // less 2: a 50 wide text needs columns of 23, as 23 + 4 + 23 = 50.
  const int column = std::max<int>({stepLabel.cx, low.cx, high.cx, stepEdit.cx, thresholdEdit.cx, slider.cx,
                                    lowColor.cx, highColor.cx, threshold.cx / 2 - 2});
  const int labelColumn = std::max<int>({source1.cx, source2.cx, mask.cx});
  const int sourceBar = std::max<int>({bar1.cx, bar2.cx, bar3.cx});
  const int scatterRow = labelColumn + mask.cx + 2 * sourceBar + 8;
  const int c = std::max<int>({main.cx, drawing.cx, statisticsWidth, title.cx, channels.cx, 3 * column + 8, scatterRow});
  // The content keeps at least 4 pixels at each side and is centred in a wider dock: with c = 200
  // and minWidth = 300 it starts at x0 = 50.
  const int a = std::max(minWidth, c + 8), x0 = (a - c) / 2;
  m_title.m_rect = RECT{x0, 4, x0 + c, 4 + title.cy};
  m_mainRect = RECT{x0, m_title.m_rect.bottom + 4, x0 + c, m_title.m_rect.bottom + 4 + main.cy};
  const int block = m_mainRect.bottom + 4;
  int bottom = block;
  // Rectangles of the other mode would otherwise stay from an earlier layout. An empty one makes
  // PaintLabels skip the label and gives the hidden control no room.
  for (RECT& r : m_sourceLabelRects) r = RECT{};
  for (RECT& r : m_sourceBarRects) r = RECT{};
  for (RECT& r : m_selectorRects) r = RECT{};
  for (RECT& r : m_regionLabelRects) r = RECT{};
  m_channelsRect = m_statisticsRect = RECT{};
  if (scatter) {
    const SIZE labels[3] = {source1, source2, mask};
    const SIZE bars[3] = {bar1, bar2, bar3};
    // All three rows get the height of the tallest part, so bars, labels and swatches line up.
    // With a row height of 28 and block = 100 the rows start at 100, 132 and 164.
    const int rowHeight = std::max<int>({bar1.cy, selectorSize.cy, source1.cy});
    // The label column takes half the width the rows do not need.
    const int barLeft = x0 + 4 + labelColumn + (c - scatterRow) / 2;
    const int colorLeft = x0 + c - selectorSize.cx;
    for (int row = 0; row < 3; ++row) {
      const int top = block + row * (rowHeight + 4);
      m_sourceLabelRects[row] = At(x0, top + (rowHeight - labels[row].cy) / 2, labels[row]);
      // The bar takes all the width up to 4 pixels before the colour column, so long channel names
      // have room.
      m_sourceBarRects[row] = RECT{barLeft, top, colorLeft - 4, top + bars[row].cy};
      bottom = top + rowHeight;
    }
    // Colour column: sources 1 and 2 beside their rows, the mask colours below each other.
    m_selectorRects[0] = At(colorLeft, block, selectorSize);
    m_selectorRects[1] = At(colorLeft, block + rowHeight + 4, selectorSize);
    const int maskTop = block + 2 * (rowHeight + 4);
    for (int i = 0; i < 3; ++i) {
      m_selectorRects[2 + i] = At(colorLeft, maskTop + i * (selectorSize.cy + 4), selectorSize);
      m_regionLabelRects[i] = At(m_sourceLabelRects[2].right + 4, maskTop + i * (selectorSize.cy + 4), region);
    }
    // Without quadrants only the fifth selector is shown of the mask colours, so it moves up to
    // the first mask place beside the "Mask" row.
    if (!quadrant) m_selectorRects[4] = m_selectorRects[2];
    bottom = std::max<int>(bottom, quadrant ? m_selectorRects[4].bottom : m_selectorRects[2].bottom);
    bottom += 4;
  } else {
    // Three equal columns (step, low, high); "Threshold" over the last two.
    // Centres taken from the bar's width a, (2a - c) / 6, c / 2 and
    // (7c - 2a) / 6, meet in one place when a = 2c and leave the content
    // when the dock is wide: the columns divide the content width instead.
    const int centres[3] = {x0 + c / 6, x0 + c / 2, x0 + 5 * c / 6};
    // Two thirds of the content width is the middle between the low and high columns. With x0 = 4
    // and c = 300 the column centres are 54, 154 and 254, and "Threshold" is centred at 204.
    m_thresholdLabelRect = CenteredAt(x0 + 2 * c / 3, block, threshold);
    const int labelTop = m_thresholdLabelRect.bottom;
    m_stepLabelRect = CenteredAt(centres[0], labelTop, stepLabel);
    m_lowLabelRect = CenteredAt(centres[1], labelTop, low);
    m_highLabelRect = CenteredAt(centres[2], labelTop, high);
    const int sliderTop = labelTop + std::max<int>({stepLabel.cy, low.cy, high.cy}) + 2;
    m_stepSliderRect = CenteredAt(centres[0], sliderTop, slider);
    m_lowSliderRect = CenteredAt(centres[1], sliderTop, slider);
    m_highSliderRect = CenteredAt(centres[2], sliderTop, slider);
    // Sliders, edits and colour buttons follow below each other with 2 pixels between them, each
    // starting from the bottom of the one above.
    const int editTop = sliderTop + slider.cy + 2;
    m_stepEditRect = CenteredAt(centres[0], editTop, stepEdit);
    m_lowEditRect = CenteredAt(centres[1], editTop, thresholdEdit);
    m_highEditRect = CenteredAt(centres[2], editTop, thresholdEdit);
    const int colorTop = editTop + thresholdEdit.cy + 2;
    m_lowColorRect = CenteredAt(centres[1], colorTop, lowColor);
    m_highColorRect = CenteredAt(centres[2], colorTop, highColor);
    bottom = colorTop + std::max<int>(lowColor.cy, highColor.cy) + 4;
    // The channel buttons take room only when channels are known; otherwise the rectangle stays
    // empty and the statistics move up.
    if (m_channelCount != 0) {
      m_channelsRect = RECT{x0, bottom, x0 + c, bottom + channels.cy};
      bottom = m_channelsRect.bottom;
    }
    // Three lines are reserved for one channel and nine for the scatter diagram below. The counts
    // have to fit the number of lines that StatisticsLines returns, because PaintLabels divides
    // the height by that number.
    m_statisticsRect = RECT{x0, bottom, x0 + c, bottom + 3 * lineHeight};
    bottom = m_statisticsRect.bottom + 4;
  }
  if (scatter) {
    m_statisticsRect = RECT{x0, bottom, x0 + c, bottom + 9 * lineHeight};
    bottom = m_statisticsRect.bottom + 4;
  }
  m_drawingRect = RECT{x0, bottom, x0 + c, bottom + drawing.cy};
  const int needed = m_drawingRect.bottom + 4;
  if (minHeight <= needed) return CSize(a, needed);
  // The surplus height opens the gaps between the groups. The drawing tools move by all of it and
  // so stay at the bottom of the bar.
  const int e = minHeight - needed;
  auto shift = [](RECT& r, int by) { ::OffsetRect(&r, 0, by); };
  if (scatter) {
    for (RECT* rs : {m_sourceLabelRects, m_sourceBarRects, m_regionLabelRects})
      for (int i = 0; i < 3; ++i) shift(rs[i], e / 3);
    for (RECT& r : m_selectorRects) shift(r, e / 3);
    shift(m_statisticsRect, e / 3);
  } else {
    // The surplus is dealt out in fifths and the sliders grow by two of them. With e = 50, labels
    // and sliders move down 10, the sliders become 20 longer, edits and colour buttons move 30,
    // and channels and statistics 40.
    for (RECT* r : {&m_stepLabelRect, &m_lowLabelRect, &m_highLabelRect}) shift(*r, e / 5);
    for (RECT* r : {&m_stepSliderRect, &m_lowSliderRect, &m_highSliderRect}) {
      shift(*r, e / 5);
      r->bottom += 2 * e / 5;
    }
    for (RECT* r : {&m_stepEditRect, &m_lowEditRect, &m_highEditRect, &m_lowColorRect, &m_highColorRect})
      shift(*r, 3 * e / 5);
    shift(m_channelsRect, 4 * e / 5);
    shift(m_statisticsRect, 4 * e / 5);
  }
  shift(m_drawingRect, e);
  return CSize(a, minHeight);
}

void CHistogramDialogBar::PaintLabels(HDC dc) {
  const BOOL scatter = IsScatterMode(), area = IsAreaMode();
  auto label = [&](const char* text, const RECT& r) {
    RECT copy = r;
    // Labels without a place in the current layout have an empty rectangle and are skipped. The
    // copy keeps the drawing function from changing the layout.
    if (!::IsRectEmpty(&copy))
      DrawTextWithFontName(m_hWnd, dc, text, &copy, "MS Sans Serif", 8, DT_CENTER | DT_SINGLELINE, RGB(0, 0, 0),
                           ::GetSysColor(COLOR_BTNFACE), 0);
  };
  m_title.Paint(this, dc);
  if (scatter) {
    label("Source 1", m_sourceLabelRects[0]);
    label("Source 2", m_sourceLabelRects[1]);
    label("Mask", m_sourceLabelRects[2]);
    if (IsQuadrantMode()) {
      label("Region1", m_regionLabelRects[0]);
      label("Region2", m_regionLabelRects[1]);
      label("Region3", m_regionLabelRects[2]);
    }
  } else {
    label("Step ", m_stepLabelRect);
    // The step label belongs to the single layout at all times, while the threshold labels show
    // only together with their controls in area mode.
    if (area) {
      label("Threshold", m_thresholdLabelRect);
      label("Low", m_lowLabelRect);
      label("High", m_highLabelRect);
    }
  }
  if (!area) return;
  const std::vector<std::string> lines = StatisticsLines();
  // The test for no lines also avoids a division by zero. A block 39 high with three lines gives
  // rows of 13 pixels.
  const int lineHeight = lines.empty() ? 0 : (m_statisticsRect.bottom - m_statisticsRect.top) / static_cast<int>(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    RECT r{m_statisticsRect.left, m_statisticsRect.top + static_cast<int>(i) * lineHeight, m_statisticsRect.right,
           m_statisticsRect.top + static_cast<int>(i + 1) * lineHeight};
    DrawTextWithFontName(m_hWnd, dc, lines[i].c_str(), &r, "MS Sans Serif", 8, DT_LEFT | DT_SINGLELINE, RGB(0, 0, 0),
                         ::GetSysColor(COLOR_BTNFACE), 0);
  }
}

LRESULT CHistogramDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    // The base class handles the new size first; the layout then uses the client size from the
    // message.
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_main.MoveTo(m_mainRect, TRUE);
    m_drawing.MoveTo(m_drawingRect, TRUE);
    m_channels.MoveTo(m_channelsRect, TRUE);
    m_lowColor.MoveTo(m_lowColorRect, TRUE);
    m_highColor.MoveTo(m_highColorRect, TRUE);
    m_source1.MoveTo(m_sourceBarRects[0], TRUE);
    m_source2.MoveTo(m_sourceBarRects[1], TRUE);
    m_maskDisplayBar.MoveTo(m_sourceBarRects[2], TRUE);
    // The positions must match the order in which Create made the selectors, as rectangles and
    // controls are paired by index alone.
    for (int i = 0; i < 5; ++i) m_selectors[i].MoveWindow(&m_selectorRects[i], TRUE);
    CDialogControlHelper::PlaceSlider(&m_stepSlider, m_stepSliderRect, TRUE);
    CDialogControlHelper::PlaceControl(&m_stepEdit, m_stepEditRect, TRUE, TRUE);
    CDialogControlHelper::PlaceSlider(&m_lowSlider, m_lowSliderRect, TRUE);
    CDialogControlHelper::PlaceSlider(&m_highSlider, m_highSliderRect, TRUE);
    CDialogControlHelper::PlaceControl(&m_lowEdit, m_lowEditRect, FALSE, FALSE);
    CDialogControlHelper::PlaceControl(&m_highEdit, m_highEditRect, FALSE, FALSE);
    m_lastAreaState = IsAreaMode();  // the move alone changes no mode
    // Moving can leave controls of the other mode visible at their new places, so the visibility
    // is set again after all moves.
    UpdateControls();
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    // The base class paints first and the labels go on top. The DC from GetDC is not limited to
    // the invalid area, so all labels are drawn each time, whatever part was to be repainted.
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    if (HDC dc = ::GetDC(m_hWnd)) {
      PaintLabels(dc);
      ::ReleaseDC(m_hWnd, dc);
    }
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
