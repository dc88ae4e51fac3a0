/*
 * Fills the print bar's toolbar, stretches the inherited layout and passes button states to and
 * from the toolbar. No copy of the state is kept here: the queries ask the toolbar itself, so it
 * must hold its buttons before they mean anything.
 */
#include "dataserver/views/print/PrintBar.h"

IMPLEMENT_DYNCREATE(CPrintBar, CPrintDialogBar)

// Empty handlers keep the buttons enabled by the framework; the sheet acts.
BEGIN_MESSAGE_MAP(CPrintBar, CPrintDialogBar)
ON_COMMAND(kCmdSheetPaste, OnEmpty)
ON_COMMAND(kCmdSheetDelete, OnEmpty)
ON_COMMAND(kCmdSheetLandscape, OnEmpty)
ON_COMMAND(kCmdSheetPortrait, OnEmpty)
END_MESSAGE_MAP()

namespace {
constexpr int kLeastSliderHeight = 200;
}  // namespace

BOOL CPrintBar::CreateToolButtons() {
  // Clearing first lets the buttons be built again without doubling them.
  m_toolbar.RemoveAllButtons();
  struct Button {
    int id;
    const char* label;
    int style;
    int picture;  // shown above the label where the module has it
  };
  const Button buttons[] = {
      {kCmdSheetPaste, "Paste", 0, 1172},          {kCmdSheetDelete, "Delete", 0, 1170},
      {0, nullptr, kButtonSeparator, 0},           {kCmdPrintStart, "Print", 0, 1168},
      {kCmdPrintSetup, "Setup", 0, 1174},          {0, nullptr, kButtonSeparator, 0},
      {kCmdSheetLandscape, "Landsc.", kButtonRadio, 1171}, {kCmdSheetPortrait, "Portrait", kButtonRadio, 1173},
  };
  for (const Button& b : buttons) {
    if (!m_toolbar.AddButtonFromHandle(b.id, nullptr, b.label, b.style, kButtonEnabled)) return FALSE;
    // A picture that cannot be set is no failure, since the button already has its label.
    // Separators carry picture 0 and are skipped.
    if (b.picture) m_toolbar.SetButtonBitmapFromResource(b.id, b.picture);
  }
  return TRUE;
}

CSize CPrintBar::CalcLayout(int minWidth, int minHeight) {
  CSize size = CPrintDialogBar::CalcLayout(minWidth, minHeight);
  // A trackbar 120 pixels high grows by 80: its bottom edge, the edit field below and the total
  // height all move by the same 80. One of 200 or more stays as it is.
  const int grow = kLeastSliderHeight - (m_sliderRect.bottom - m_sliderRect.top);
  if (grow > 0) {
    m_sliderRect.bottom += grow;
    OffsetRect(&m_editRect, 0, grow);
    size.cy += grow;
  }
  return size;
}

void CPrintBar::EnableOrientation(bool on) {
  m_toolbar.EnableButton(kCmdSheetLandscape, on);
  m_toolbar.EnableButton(kCmdSheetPortrait, on);
}

void CPrintBar::SetOrientation(bool landscape) {
  m_toolbar.PressButton(landscape ? kCmdSheetLandscape : kCmdSheetPortrait, TRUE);
}

bool CPrintBar::IsPasteEnabled() const { return m_toolbar.IsButtonEnabled(kCmdSheetPaste) != FALSE; }

bool CPrintBar::IsDeleteEnabled() const { return m_toolbar.IsButtonEnabled(kCmdSheetDelete) != FALSE; }
