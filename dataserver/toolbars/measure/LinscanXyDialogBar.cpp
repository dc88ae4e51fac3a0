/*
 * Offers three exclusive line modes and two popup buttons, for width and colour, in a single
 * toolbar below a title. CreateToolButtons fills the popups and then restores the last choices
 * from the profile, so the popup items must exist before anything is selected. The toolbar holds
 * the current selection; the bar keeps no copy, and the command handlers write the selection back
 * to the profile. CalcLayout stores the rectangles that WM_SIZE and WM_PAINT use.
 */
#include "dataserver/toolbars/measure/LinscanXyDialogBar.h"

#include <algorithm>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/toolbars/controls/LineWidthBitmap.h"
#include "dataserver/toolbars/controls/ColorPalette.h"

IMPLEMENT_DYNCREATE(CLinscanXyDialogBar, CDialogBarWithPipes)

BEGIN_MESSAGE_MAP(CLinscanXyDialogBar, CDialogBarWithPipes)
ON_COMMAND(kCmdLineWidth, OnLineWidth)
ON_COMMAND(kCmdLineColor, OnLineColor)
ON_COMMAND(kCmdLineMoveMode, OnEmpty)
ON_COMMAND(kCmdLineSetMode, OnEmpty)
ON_COMMAND(kCmdLineSplineMode, OnEmpty)
END_MESSAGE_MAP()

namespace {
constexpr const char* kSection = "LinescanXY";
}  // namespace

CLinscanXyDialogBar::~CLinscanXyDialogBar() { m_toolbar.DestroyWindow(); }

BOOL CLinscanXyDialogBar::CreateToolButtons() {
  m_toolbar.RemoveAllButtons();
  // Pictures only; a caption stands in for a picture the module lacks. The
  // width and colour buttons show their popup's choice.
  HBITMAP widthPicture = LoadLineWidthPicture(1);
  // The width 1 picture is loaded only to learn whether pictures can be had, and is deleted at
  // once. If there is none, the button gets a caption so that it does not stay blank.
  const bool widthPictures = widthPicture != nullptr;
  if (widthPicture) ::DeleteObject(widthPicture);
  if (!m_toolbar.AddPictureButton(kCmdLineMoveMode, 5190, "Move", kButtonRadio, kButtonEnabled) ||
      !m_toolbar.AddPictureButton(kCmdLineSetMode, 5191, "Set", kButtonRadio, kButtonEnabled) ||
      !m_toolbar.AddPictureButton(kCmdLineSplineMode, 5194, "Spline", kButtonRadio, kButtonEnabled) ||
      !m_toolbar.AddButtonFromHandle(0, nullptr, nullptr, kButtonSeparator, kButtonEnabled) ||
      !m_toolbar.AddButtonFromHandle(kCmdLineWidth, nullptr, widthPictures ? nullptr : "Width", 0, kButtonEnabled) ||
      !m_toolbar.AddButtonFromHandle(kCmdLineColor, nullptr, nullptr, 0, kButtonEnabled))
    return FALSE;
  // The order of the items fixes the meaning of the index: width w sits at index w - 1, which
  // SetLineWidth, GetLineWidth and the profile value rely on.
  for (int w = 1; w <= 6; ++w) {
    HBITMAP image = LoadLineWidthPicture(w);
    if (!m_toolbar.AddPopupItemFromHandle(kCmdLineWidth, kCmdLineWidth, image, image ? nullptr : LineWidthCaption(w)))
      return FALSE;  // the popup deleted the picture
  }
  for (COLORREF color : CColorPalette::kColors)
    if (!m_toolbar.AddPopupColorItem(kCmdLineColor, kCmdLineColor, 35, 33, color, FALSE)) return FALSE;
  for (int id : {kCmdLineWidth, kCmdLineColor}) {
    m_toolbar.SetPopupBorder(id, 4);
    m_toolbar.SetPopupUpdatesImage(id, TRUE);
  }
  m_toolbar.SetPopupLayout(kCmdLineWidth, 2, 3, FALSE);
  m_toolbar.SetPopupLayout(kCmdLineColor, 4, 5, FALSE);
  // The profile keeps the index and not the width, so the default 3 selects width 4.
  m_toolbar.SelectPopupItemByIndex(kCmdLineWidth, static_cast<int>(GetProfileLong(kSection, "ProfileLineWidth", 3, 0, 5)));
  // A stored colour outside the palette leaves the button without a swatch.
  if (!m_toolbar.SelectPopupItemByValue(kCmdLineColor,
                                        static_cast<int>(GetProfileLong(kSection, "ProfileColor", 255, 0, 0xFFFFFF))))
    m_toolbar.SetButtonText(kCmdLineColor, "Color");
  return TRUE;
}

BOOL CLinscanXyDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  if (!m_toolbar.CreateInWindow(this, nullptr, 0, nullptr) || !m_title.Measure(this)) return FALSE;
  m_toolbar.SetLayout(6, 1, TRUE);
  return TRUE;
}

void CLinscanXyDialogBar::SetLineWidth(int width) {
  // Clamping comes before the step to an index: width 0 gives index 0, width 9 gives index 5.
  m_toolbar.SelectPopupItemByIndex(kCmdLineWidth, std::clamp(width, 1, 6) - 1);
}

void CLinscanXyDialogBar::OnLineWidth() {
  WriteProfileLong(kSection, "ProfileLineWidth", m_toolbar.GetPopupSelectedIndex(kCmdLineWidth));
}

void CLinscanXyDialogBar::OnLineColor() {
  WriteProfileLong(kSection, "ProfileColor", m_toolbar.GetPopupSelectedValue(kCmdLineColor));
}

// The minimum width is ignored. Spare height stays empty below the toolbar.
CSize CLinscanXyDialogBar::CalcLayout(int, int minHeight) {
  RECT need{};
  m_toolbar.CalcSize(&need);
  const SIZE title = m_title.GetSize();
  const int c = std::max<int>(need.right, title.cx);
  m_title.m_rect = RECT{4, 4, 4 + c, 4 + title.cy};
  // A toolbar narrower than the title is centred below it: with 30 against 50, left is 4 + 10 =
  // 14.
  const int left = 4 + (c - need.right) / 2;
  m_toolbarRect = RECT{left, m_title.m_rect.bottom + 4, left + need.right, m_title.m_rect.bottom + 4 + need.bottom};
  return CSize(m_toolbarRect.right + 4, std::max<int>(minHeight, m_toolbarRect.bottom + 4));
}

LRESULT CLinscanXyDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_toolbar.MoveTo(m_toolbarRect, TRUE);
    // The title is painted on the bar itself and not by a child window, so the whole bar is
    // redrawn after a resize.
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    m_title.Paint(this, nullptr);
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
