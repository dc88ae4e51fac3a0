/*
 * Builds the overlay tools and their width and colour popups, restores the last choices from the
 * settings and places the title above the toolbar. Plain tools have empty handlers here, while a
 * chosen width or colour is written to the settings at once. The text tool runs a modal dialog;
 * its notifications arrive in OnCommand, which updates the font record and forwards them to the
 * sheet. The rectangles set by CalcLayout are used by both Create and WM_SIZE to move the toolbar.
 */
#include "dataserver/views/print/PrintOverlayDialogBar.h"

#include <algorithm>
#include <new>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/toolbars/controls/LineWidthPopup.h"
#include "dataserver/views/print/PrintStrings.h"
#include "platform/win/Controls.h"

IMPLEMENT_DYNCREATE(CPrintOverlayDialogBar, CDialogBarWithPipes)

// Empty handlers keep the tool buttons enabled; the sheet acts on them.
BEGIN_MESSAGE_MAP(CPrintOverlayDialogBar, CDialogBarWithPipes)
ON_COMMAND(kCmdSheetSelect, OnEmpty)
ON_COMMAND(kCmdSheetLine, OnEmpty)
ON_COMMAND(kCmdSheetRectangle, OnEmpty)
ON_COMMAND(kCmdSheetClosedPolyline, OnEmpty)
ON_COMMAND(kCmdSheetOpenPolyline, OnEmpty)
ON_COMMAND(kCmdSheetEllipse, OnEmpty)
ON_COMMAND(kCmdSheetClosedFreeShape, OnEmpty)
ON_COMMAND(kCmdSheetOpenFreeShape, OnEmpty)
ON_COMMAND(kCmdSheetCircle, OnEmpty)
ON_COMMAND(kCmdSheetOpenArrow, OnEmpty)
ON_COMMAND(kCmdSheetClosedArrow, OnEmpty)
ON_COMMAND(kCmdSheetDeleteElement, OnEmpty)
ON_COMMAND(kCmdSheetLineWidth, OnLineWidthChosen)
ON_COMMAND(kCmdSheetColor, OnColorChosen)
ON_COMMAND(kCmdSheetText, OnTextTool)
END_MESSAGE_MAP()

namespace {

// The stored number is the popup index 0 to 5, one less than the line width.
constexpr const char* kLineWidthKey = "LineWidth";
constexpr const char* kColorKey = "Color";
constexpr int kWidthItem = 2966;  // text ids 2966-2971 stand for widths 1-6
// All swatches share this id, so a colour is selected and read back by its value, not by its item
// id.
constexpr int kColorItem = 2417;
constexpr int kSwatch = 20;
// The module's pictures of the widths 1 to 6; the first also stands on the
// width and colour buttons until a choice replaces it.
constexpr int kWidthPicture = static_cast<int>(CLineWidthPopup::kFirstWidthPicture);

// The colour popup's swatches, in order.
constexpr COLORREF kSwatches[20] = {0x00FFFF, 0x00C0C0, 0x00FF00, 0x00C000, 0x008000, 0x0000FF, 0x0000C0,
                                    0x000080, 0x800080, 0xFF00FF, 0xFFFF00, 0x808000, 0xFF0000, 0xC00000,
                                    0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};

struct Tool {
  int id;
  const char* caption;  // stand-in text where the module has no picture
  int style;
  int picture;  // the bitmap resource, 0 for a caption only
};

// The overlay tools' pictures, as the image window's overlay bar shows them.
const Tool kTools[] = {
    {kCmdSheetSelect, "Sel", kButtonRadio, 1157},            {kCmdSheetLine, "Line", kButtonRadio, 5200},
    {kCmdSheetRectangle, "Rect", kButtonRadio, 1155},        {kCmdSheetClosedPolyline, "CPoly", kButtonRadio, 5201},
    {kCmdSheetOpenPolyline, "OPoly", kButtonRadio, 5202},    {kCmdSheetEllipse, "Ell", kButtonRadio, 5203},
    {kCmdSheetClosedFreeShape, "CFree", kButtonRadio, 5204}, {kCmdSheetOpenFreeShape, "OFree", kButtonRadio, 5205},
    {kCmdSheetCircle, "Circ", kButtonRadio, 5206},           {kCmdSheetOpenArrow, "OArr", kButtonRadio, 5207},
    {kCmdSheetClosedArrow, "CArr", kButtonRadio, 5208},      {kCmdSheetText, "Text", 0, 5211},
    {kCmdSheetDeleteElement, "Del", 0, 5212},                {kCmdSheetLineWidth, "Width", 0, kWidthPicture},
    {kCmdSheetColor, "Color", 0, kWidthPicture},
};

const char* const kWidthCaptions[] = {"1", "2", "3", "4", "5", "6"};

}  // namespace

CPrintOverlayDialogBar::CPrintOverlayDialogBar() = default;

// The toolbar's window is destroyed here, while the bar's members still exist.
CPrintOverlayDialogBar::~CPrintOverlayDialogBar() { m_toolbar.DestroyWindow(); }

BOOL CPrintOverlayDialogBar::CreateToolButtons() {
  m_toolbar.RemoveAllButtons();
  for (const Tool& t : kTools) {
    if (!m_toolbar.AddButtonFromHandle(t.id, nullptr, t.caption, t.style, kButtonEnabled)) return FALSE;
    // The caption is removed only once the picture is in place, so a button is not left without
    // both.
    if (t.picture && m_toolbar.SetButtonBitmapFromResource(t.id, t.picture)) m_toolbar.SetButtonText(t.id, nullptr);
  }
  // Like the buttons, the popups are emptied first so that a repeated call does not append a
  // second set of items.
  m_toolbar.ClearPopupItems(kCmdSheetLineWidth);
  // A module without the width pictures shows the numbers.
  for (int i = 0; i < 6; ++i)
    if (!m_toolbar.AddPopupItem(kCmdSheetLineWidth, kWidthItem + i, kWidthPicture + i, 0) &&
        !m_toolbar.AddPopupItemFromHandle(kCmdSheetLineWidth, kWidthItem + i, nullptr, kWidthCaptions[i]))
      return FALSE;
  // The grid of 2 by 3 matches the six widths, as the 4 by 5 below matches the twenty swatches;
  // keep them in step when items are added.
  m_toolbar.SetPopupLayout(kCmdSheetLineWidth, 2, 3, FALSE);
  m_toolbar.SetPopupBorder(kCmdSheetLineWidth, 4);
  m_toolbar.SetPopupUpdatesImage(kCmdSheetLineWidth, TRUE);
  m_toolbar.SetPopupUpdatesText(kCmdSheetLineWidth, TRUE);
  m_toolbar.ClearPopupItems(kCmdSheetColor);
  for (COLORREF c : kSwatches)
    if (!m_toolbar.AddPopupColorItem(kCmdSheetColor, kColorItem, kSwatch, kSwatch, c, FALSE)) return FALSE;
  m_toolbar.SetPopupLayout(kCmdSheetColor, 4, 5, FALSE);
  m_toolbar.SetPopupBorder(kCmdSheetColor, 4);
  m_toolbar.SetPopupUpdatesImage(kCmdSheetColor, TRUE);
  // The stored settings: width index 0-5 (default 3), colour (default green).
  m_toolbar.SelectPopupItemByIndex(kCmdSheetLineWidth, static_cast<int>(GetProfileLong(kSection, kLineWidthKey, 3, 0, 5)));
  // A COLORREF holds blue, green and red from the high byte down, so 0x0000FF is red and the
  // default 0x00FF00 is green.
  const COLORREF colour = static_cast<COLORREF>(GetProfileLong(kSection, kColorKey, 0x00FF00, 0, 0xFFFFFF));
  // A stored colour that cannot be selected, such as one that is no longer among the swatches,
  // gives way to green.
  if (!m_toolbar.SelectPopupItemByValue(kCmdSheetColor, static_cast<int>(colour)))
    m_toolbar.SelectPopupItemByValue(kCmdSheetColor, 0x00FF00);
  return TRUE;
}

BOOL CPrintOverlayDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  // The base call above comes first because the toolbar is created inside this window and the
  // title is measured against it.
  if (!m_toolbar.CreateInWindow(this, nullptr, 0, nullptr) || !m_toolbar.SetLayout(20, 1, FALSE) ||
      !m_title.Measure(this))
    return FALSE;
  // The tools are placed now: a bar docked at the size it was made with
  // hears no further WM_SIZE, and would show its title alone.
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  CalcLayout(client.right, client.bottom);
  m_toolbar.MoveTo(m_toolbarRect, TRUE);
  return TRUE;
}

void CPrintOverlayDialogBar::SetLineWidth(int width) {
  // A width of 9 becomes 6 and is stored as index 5; GetLineWidth adds the 1 back.
  width = std::clamp(width, 1, 6);
  WriteProfileLong(kSection, kLineWidthKey, width - 1);
  m_toolbar.SelectPopupItemByIndex(kCmdSheetLineWidth, width - 1);
}

int CPrintOverlayDialogBar::GetLineWidth() { return m_toolbar.GetPopupSelectedIndex(kCmdSheetLineWidth) + 1; }

COLORREF CPrintOverlayDialogBar::GetColor() {
  return static_cast<COLORREF>(m_toolbar.GetPopupSelectedValue(kCmdSheetColor));
}

void CPrintOverlayDialogBar::SetFontRecord(const LOGFONTA* font) {
  // A null font leaves the earlier record in place.
  if (font) m_fontRecord = *font;
}

BOOL CPrintOverlayDialogBar::GetText(CSafeString& out) const {
  if (m_textDialog) return m_textDialog->GetText(out);
  return out.Assign(m_text) >= 0;
}

void CPrintOverlayDialogBar::SetText(const char* text) {
  // Without an open dialog the text is dropped and m_text stays as it was. With one, a null text
  // counts as empty and m_text keeps a copy of what the dialog is given.
  if (!m_textDialog) return;
  m_text.Assign(text ? text : "");
  m_textDialog->SetText(m_text);
}

void CPrintOverlayDialogBar::OnLineWidthChosen() {
  const int index = m_toolbar.GetPopupSelectedIndex(kCmdSheetLineWidth);
  // A negative index means nothing is selected and must not reach the settings.
  if (index >= 0) WriteProfileLong(kSection, kLineWidthKey, index);
}

void CPrintOverlayDialogBar::OnColorChosen() { WriteProfileLong(kSection, kColorKey, static_cast<long>(GetColor())); }

void CPrintOverlayDialogBar::OnTextTool() {
  // The bar still receives commands while the dialog's modal loop runs; a second click on the tool
  // must not replace the dialog in use.
  if (m_textDialog) return;
  COverlayTextDialog* dialog = new (std::nothrow) COverlayTextDialog(this);
  if (!dialog) {
    ReportMessage(print_strings::kLowOnMemory);
    return;
  }
  m_textDialog.reset(dialog);
  m_text.Empty();
  // The bar goes back to the select tool before the dialog opens, and the forwarded command tells
  // the notified window about it.
  PressSelectButton();
  m_helper.ForwardCommand(this, kCmdSheetSelect, 0, FALSE);
  // The font goes in before the dialog runs; a font chosen there comes back through OnCommand, not
  // from here.
  dialog->m_font = m_fontRecord;
  // After OK the kept text is cleared. Any other result sends one more EN_CHANGE, so that the
  // sheet looks at the text again.
  if (dialog->DoModal() == IDOK) m_text.Empty();
  else m_helper.ForwardCommand(this, kOverlayTextDialogId, EN_CHANGE, FALSE);
  // Released last: until here GetText, GetTextDialog and OnCommand still work on this dialog.
  m_textDialog.reset();
}

BOOL CPrintOverlayDialogBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The text dialog reports typing (EN_CHANGE) and a chosen font (0) as 3121.
  if (LOWORD(wParam) == kOverlayTextDialogId) {
    // The record is updated before the command is forwarded, so a receiver that calls
    // GetFontRecord finds the new font.
    if (HIWORD(wParam) == 0 && m_textDialog) m_fontRecord = m_textDialog->m_font;
    // A font notification without a dialog has no font to deliver and ends here; other
    // notification codes are forwarded either way.
    if (HIWORD(wParam) == 0 && !m_textDialog) return TRUE;
    m_helper.ForwardCommand(this, kOverlayTextDialogId, HIWORD(wParam), FALSE);
    return TRUE;
  }
  return CDialogBarWithPipes::OnCommand(wParam, lParam);
}

CSize CPrintOverlayDialogBar::CalcLayout(int minWidth, int) {
  RECT need{};
  m_toolbar.CalcSize(&need);
  const SIZE title = m_title.GetSize();
  // Title and toolbar share a left margin of 4. With a title of 50 by 14 and a toolbar of 40 by
  // 500, the title takes (4, 4, 54, 18) and the toolbar (4, 22, 44, 522).
  const int width = std::max<int>(need.right, title.cx);
  m_title.m_rect = RECT{4, 4, 4 + width, 4 + title.cy};
  m_toolbarRect = RECT{4, m_title.m_rect.bottom + 4, 4 + need.right, m_title.m_rect.bottom + 4 + need.bottom};
  return CSize(width + 8, std::max<int>(m_toolbarRect.bottom + 4, minWidth));
}

LRESULT CPrintOverlayDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_toolbar.MoveTo(m_toolbarRect, TRUE);
    // The title is drawn by this class and is no child window, so a new size needs a repaint to
    // show it properly.
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // Drawn after the base has handled the paint message, so that the base's painting does not
    // cover it.
    m_title.Paint(this, nullptr);
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
