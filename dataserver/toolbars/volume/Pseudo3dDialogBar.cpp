/*
 * Runs a tool bar whose rows depend on the pressed mode button. Create builds the child controls
 * and measures the texts once; each WM_SIZE has CalcLayout turn those sizes into rectangles and
 * moves the controls there, and WM_PAINT draws the labels from the same rectangles. An empty
 * rectangle marks a hidden row. Mode and palette are read from their toolbars, while channel and
 * line distance are kept as numbers.
 */
#include "dataserver/toolbars/volume/Pseudo3dDialogBar.h"

#include <algorithm>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/bars/TitledBarLayout.h"

IMPLEMENT_DYNCREATE(CPseudo3dDialogBar, CDialogBarWithPipes)

BEGIN_MESSAGE_MAP(CPseudo3dDialogBar, CDialogBarWithPipes)
ON_COMMAND_RANGE(kCmdPseudo3dFilled, kCmdPseudo3dProfile, OnMode)
ON_COMMAND_RANGE(kCmdPaletteMono, kCmdPaletteSixStep, OnPaletteButton)
ON_CBN_SELCHANGE(kPseudo3dChannelComboId, OnChannelChange)
END_MESSAGE_MAP()

namespace {

// Gives 0 x 0 without a window or when measuring fails; Create tests the title for this.
SIZE Measure(CWnd* bar, const char* text) {
  RECT r{};
  if (!bar || !bar->m_hWnd || !MeasureTextInWindow(text, bar, &r, nullptr, 0)) return SIZE{0, 0};
  return SIZE{r.right - r.left, r.bottom - r.top};
}

SIZE ToolbarSize(CKqvToolbarControl& toolbar) {
  RECT need{};
  toolbar.CalcSize(&need);
  return SIZE{need.right, need.bottom};
}

RECT At(int x, int y, SIZE size) { return RECT{x, y, x + size.cx, y + size.cy}; }

}  // namespace

CPseudo3dDialogBar::~CPseudo3dDialogBar() {
  m_mode.DestroyWindow();
  m_palette.DestroyWindow();
  m_channels.DestroyWindow();
  m_slider.DestroyWindow();
  m_edit.DestroyWindow();
  m_panel.DestroyWindow();
}

BOOL CPseudo3dDialogBar::CreateToolButtons() {
  // Cleared first so that a repeated call does not add each button twice.
  m_mode.RemoveAllButtons();
  m_palette.RemoveAllButtons();
  const struct {
    CKqvToolbarControl* toolbar;
    int id;
    const char* caption;
    int state, picture;  // picture: the bitmap resource
  } buttons[] = {
      {&m_mode, kCmdPseudo3dProfile, "Profile", kButtonEnabled | kButtonDown, 1009},
      {&m_mode, kCmdPseudo3dGrid, "Grid", kButtonEnabled, 1008},
      {&m_mode, kCmdPseudo3dFilled, "Filled", kButtonEnabled, 1007},
      {&m_palette, kCmdPaletteMono, "Mono", kButtonEnabled | kButtonDown, 5150},
      {&m_palette, kCmdPaletteRainbow, "Rainbow", kButtonEnabled, 5151},
      {&m_palette, kCmdPaletteSixStep, "Six Step", kButtonEnabled, 5152},
  };
  // A picture the module lacks leaves the button its caption alone.
  for (const auto& b : buttons) {
    if (!b.toolbar->AddButtonFromHandle(b.id, nullptr, b.caption, kButtonRadio, b.state)) return FALSE;
    b.toolbar->SetButtonBitmapFromResource(b.id, b.picture);
  }
  return TRUE;
}

BOOL CPseudo3dDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  // The chain stops at the first failure. The binding of m_lineDistance names the edit and slider
  // ids, so it follows the creation of both.
  if (!m_mode.CreateInWindow(this, nullptr, 0, nullptr) ||
      !m_helper.CreateCombo(&m_channels, kPseudo3dChannelComboId, CBS_DROPDOWNLIST | WS_VSCROLL, 0) ||
      !m_palette.CreateInWindow(this, nullptr, 0, nullptr) ||
      !m_helper.CreateSlider(&m_slider, kPseudo3dDistanceSliderId, TBS_HORZ, 0, 1, 20) ||
      !m_helper.CreateNumericEdit(&m_edit, kPseudo3dDistanceEditId, ES_CENTER | ES_MULTILINE, WS_EX_CLIENTEDGE) ||
      !m_panel.CreateIn(this, kPseudo3dPanelId) ||
      !m_helper.AddIntControl(&m_lineDistance, kPseudo3dDistanceEditId, kPseudo3dDistanceSliderId, 0, 1, 1, 1, 20, 1,
                              10) ||
      !m_mode.SetLayout(1, 3, TRUE))
    return FALSE;
  m_modeSize = ToolbarSize(m_mode);
  m_paletteSize = ToolbarSize(m_palette);
  RECT combo{};
  // A sample text sets the combo size, so long channel names do not widen the bar.
  if (!CDialogControlHelper::MeasureComboWidth(&m_channels, "Ch xxxx", &combo)) return FALSE;
  m_comboSize = SIZE{combo.right - combo.left + 28, combo.bottom - combo.top + 9};
  const SIZE edit = Measure(this, "100");
  m_editSize = SIZE{edit.cx + 4, edit.cy + 4};
  m_titleSize = Measure(this, "Pseudo 3D");
  m_channelSize = Measure(this, "Channel");
  m_paletteLabelSize = Measure(this, "Palette");
  m_gridSize = Measure(this, "Grid Distance");
  m_profileSize = Measure(this, "Profile Distance");
  RECT panel{};
  m_panel.CalcSize(&panel);
  m_panelSize = SIZE{panel.right, panel.bottom};
  if (m_titleSize.cx == 0) return FALSE;
  // The result is ignored: a bar whose channel names cannot be had still opens.
  SetChannelCount(m_channelCount);
  m_helper.RefreshBinding(this, kPseudo3dDistanceEditId);
  return TRUE;
}

int CPseudo3dDialogBar::SetChannelCount(int n) {
  // Kept before any test, so a count given before the window exists is used when Create calls this
  // again.
  m_channelCount = n;
  if (!m_channels.m_hWnd) return 0;
  CChannelColorTable* table = nullptr;
  if (!ImageDataPipe().GetChannelColorTable(reinterpret_cast<LinkWord>(&table)) || !table) return 0;
  m_channels.ResetContent();
  int result = 1;
  for (int i = 0; i < n && result; ++i) {
    CSafeString name;
    table->GetChannelName(name, i);
    if (m_channels.AddString(name) < 0) result = 0;
  }
  // Released on the failure path as well, hence the flag in the loop instead of a return.
  table->DropUse();
  if (!result) return 0;
  // GetCurSel yields -1 when nothing is selected, and OnChannelChange stores that as it is. A
  // selection of 3 with n = 3 leaves the list unselected but keeps the 3, so a later, larger count
  // selects it again.
  if (m_selectedChannel < 0) m_selectedChannel = 0;
  if (m_selectedChannel >= n) return 0;
  // SetCurSel sends no CBN_SELCHANGE, so filling the list does not run OnChannelChange.
  m_channels.SetCurSel(m_selectedChannel);
  if (!IsRectEmpty(&m_comboRect)) CDialogControlHelper::PlaceComboBox(&m_channels, m_comboRect);
  m_channels.Invalidate(TRUE);
  return 1;
}

void CPseudo3dDialogBar::SetLineDistance(int distance) {
  m_lineDistance = std::clamp(distance, 1, 20);
  if (m_hWnd) m_helper.RefreshBinding(this, kPseudo3dDistanceEditId);
}

// GetDisplayMode asks the toolbar, so there is no value to store; only the rows that depend on the
// mode need placing again.
void CPseudo3dDialogBar::OnMode(UINT) { RepeatLayout(); }

void CPseudo3dDialogBar::OnChannelChange() {
  // Stored before the command goes out, so that a receiver asking GetChannelSelection gets the new
  // channel.
  m_selectedChannel = m_channels.GetCurSel();
  m_helper.ForwardCommand(this, kPseudo3dChannelComboId, 0, FALSE);
}

CSize CPseudo3dDialogBar::CalcLayout(int minWidth, int minHeight) {
  // c is the width of the widest row; the 8 added below is a margin of 4 on each side. With c =
  // 128 the bar is 136 wide and x = 4; a minWidth of 200 leaves c alone and moves x to 36.
  int c = std::max<int>({m_modeSize.cx, m_comboSize.cx, m_paletteSize.cx, m_paletteLabelSize.cx, m_panelSize.cx});
  c = std::max<int>(c, m_editSize.cx + m_sliderSize.cx + 4);
  const int width = std::max(minWidth, c + 8);
  const int x = (width - c) / 2;
  m_titleRect = At((width - m_titleSize.cx) / 2, 4, m_titleSize);
  m_modeRect = At(x, m_titleRect.bottom + 4, m_modeSize);
  m_channelLabelRect = At(x, m_modeRect.bottom + 4, m_channelSize);
  m_comboRect = At(x, m_channelLabelRect.bottom, SIZE{c, m_comboSize.cy});
  // Cleared on each pass, or the rows of the previous mode would stay visible.
  m_paletteLabelRect = m_paletteRect = m_gridLabelRect = m_profileLabelRect = m_sliderRect = m_editRect = RECT{};
  int next = 0;
  const int mode = GetDisplayMode();
  if (mode == kCmdPseudo3dFilled) {
    m_paletteLabelRect = At(x, m_comboRect.bottom + 4, m_paletteLabelSize);
    m_paletteRect = At(x, m_paletteLabelRect.bottom, m_paletteSize);
    next = m_paletteRect.bottom;
  } else {
    // A mode that is neither filled nor grid gets the profile row.
    RECT& label = mode == kCmdPseudo3dGrid ? m_gridLabelRect : m_profileLabelRect;
    label = At(x, m_comboRect.bottom + 4, mode == kCmdPseudo3dGrid ? m_gridSize : m_profileSize);
    // The taller of edit and slider sets the row height and the other is centred: heights of 20
    // and 27 put the edit 3 pixels down.
    const int r = std::max<int>(m_editSize.cy, m_sliderSize.cy);
    m_editRect = At(x, label.bottom + (r - m_editSize.cy) / 2, m_editSize);
    m_sliderRect = At(m_editRect.right + 4, label.bottom + (r - m_sliderSize.cy) / 2, m_sliderSize);
    next = label.bottom + r;
  }
  m_panelRect = At(x, next + 4, SIZE{c, m_panelSize.cy});
  // Spare height goes to the panel: with its bottom at 180 and a minHeight of 240 it grows to 236.
  if (m_panelRect.bottom + 4 < minHeight) m_panelRect.bottom = minHeight - 4;
  return CSize(width, m_panelRect.bottom + 4);
}

LRESULT CPseudo3dDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // Called for the rectangles it leaves in the members; the returned size is not needed here.
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_palette.MoveTo(m_paletteRect, !IsRectEmpty(&m_paletteRect));
    m_mode.MoveTo(m_modeRect, TRUE);
    CDialogControlHelper::PlaceComboBox(&m_channels, m_comboRect);
    CDialogControlHelper::PlaceSlider(&m_slider, m_sliderRect, !IsRectEmpty(&m_sliderRect));
    CDialogControlHelper::PlaceControl(&m_edit, m_editRect, TRUE, !IsRectEmpty(&m_editRect));
    CDialogControlHelper::PlaceControl(&m_panel, m_panelRect, TRUE, !IsRectEmpty(&m_panelRect));
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    struct Label {
      const char* text;
      const RECT* rect;
    };
    for (const Label& l : {Label{"Pseudo 3D", &m_titleRect}, Label{"Channel", &m_channelLabelRect},
                           Label{"Palette", &m_paletteLabelRect}, Label{"Grid Distance", &m_gridLabelRect},
                           Label{"Profile Distance", &m_profileLabelRect}})
      if (!IsRectEmpty(l.rect)) CDialogControlHelper::PaintCenteredText(this, l.text, *l.rect);
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
