/*
 * Holds the drawing settings of the overlay and passes the user's choices on to the image window.
 * Four toolbars and a colour field are stacked under the title; the tool, multi-draw, measure and
 * hide states live in the buttons, while the width, font and stored text are members. The text
 * tool runs a modal dialog that posts its changes back to this bar, where WindowProc takes over
 * the font and forwards the command. While that dialog exists, it is the source for GetText;
 * afterwards m_text is.
 */
#include "dataserver/toolbars/bars/OverlayDialogBar.h"

#include <algorithm>
#include <new>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/toolbars/bars/TitledBarLayout.h"
#include "dataserver/toolbars/controls/LineWidthBitmap.h"

IMPLEMENT_DYNCREATE(COverlayDialogBar, CDialogBarWithPipes)

BEGIN_MESSAGE_MAP(COverlayDialogBar, CDialogBarWithPipes)
ON_COMMAND(kCmdOverlayText, OnTextTool)
ON_COMMAND(kCmdOverlayHide, OnHide)
ON_COMMAND(kCmdOverlayMultiDraw, OnMultiDraw)
ON_COMMAND_RANGE(kCmdOverlayWidth1, kCmdOverlayWidth6, OnWidth)
ON_COMMAND(kOverlayColorWindowId, OnColorChosen)
END_MESSAGE_MAP()

namespace {

constexpr const char* kSection = "Overlay";
constexpr const char* kMultiDrawKey = "MultiDraw";

struct OverlayButton {
  int id;
  const char* caption;  // stand-in text where the button carries an image
  int style;
  int picture;  // the bitmap resource, 0 for a caption only
};

// The first thirteen entries form one radio group of tools. Text and Delete are plain commands,
// and the last three are toggles that leave the current tool pressed. The 18 entries fill the 3 by
// 6 layout set in Create, so a new button needs a new layout too.
const OverlayButton kToolButtons[] = {
    {kCmdOverlaySelect, "Sel", kButtonRadio, 1157},        {kCmdOverlayLine, "Line", kButtonRadio, 5200},
    {kCmdOverlayRectangle, "Rect", kButtonRadio, 1155},    {kCmdOverlayClosedPolyline, "CPoly", kButtonRadio, 5201},
    {kCmdOverlayOpenPolyline, "OPoly", kButtonRadio, 5202}, {kCmdOverlayEllipse, "Ell", kButtonRadio, 5203},
    {kCmdOverlayClosedFreeShape, "CFree", kButtonRadio, 5204}, {kCmdOverlayOpenFreeShape, "OFree", kButtonRadio, 5205},
    {kCmdOverlayCircle, "Circ", kButtonRadio, 5206},       {kCmdOverlayOpenArrow, "OArr", kButtonRadio, 5207},
    {kCmdOverlayClosedArrow, "CArr", kButtonRadio, 5208},  {kCmdOverlayScaleBar, "Scale", kButtonRadio, 5209},
    {kCmdOverlayPalette, "Pal", kButtonRadio, 5210},       {kCmdOverlayText, "Text", 0, 5211},
    {kCmdOverlayDelete, "Del", 0, 5212},                   {kCmdOverlayMultiDraw, "Multi", kButtonToggle, 5213},
    {kCmdOverlayMeasure, "Meas", kButtonToggle, 5214},     {kCmdOverlayHide, "Hide", kButtonToggle, 5215},
};

const OverlayButton kRegionButtons[] = {
    {kCmdOverlayCutRoi, "Cut", 0, 0},
    {kCmdOverlayCopyRoi, "Copy", 0, 0},
    {kCmdOverlayPasteRoi, "Paste", 0, 0},
    {kCmdOverlayUndoPaste, "Undo", 0, 0},
};

// The buttons the hide button disables: all but multi-draw and hide itself.
bool FollowsShown(int id) {
  // The hide button has to stay enabled, or the user could not bring the overlay back.
  return id != kCmdOverlayMultiDraw && id != kCmdOverlayHide;
}

// Adds the half-open range first to last and stops at the first failure, leaving the buttons added
// before it in place.
BOOL AddAll(CKqvToolbarControl& toolbar, const OverlayButton* first, const OverlayButton* last) {
  // A button with its picture carries no caption; one whose picture the
  // module lacks keeps the stand-in text.
  for (const OverlayButton* b = first; b != last; ++b)
    if (!toolbar.AddPictureButton(b->id, b->picture, b->caption, b->style, kButtonEnabled)) return FALSE;
  return TRUE;
}

SIZE SizeOf(CKqvToolbarControl& toolbar) {
  RECT need{};
  toolbar.CalcSize(&need);
  return SIZE{need.right, need.bottom};
}

// Gives each row the common width and its own height; size.cx is not used. Below(4, 100, {80, 20})
// yields {4, 4, 104, 24}.
RECT Below(int top, int width, SIZE size) { return RECT{4, top, 4 + width, top + size.cy}; }

}  // namespace

COverlayDialogBar::~COverlayDialogBar() {
  // The list type is spelled out because the toolbars and the colour field have different pointer
  // types, from which none could be deduced.
  for (CWnd* w : std::initializer_list<CWnd*>{&m_tools, &m_widths, &m_regions, &m_extract, &m_colors})
    w->DestroyWindow();
}

BOOL COverlayDialogBar::CreateToolButtons() {
  // Clearing first lets the buttons be built again without duplicates.
  for (CKqvToolbarControl* t : {&m_tools, &m_widths, &m_regions, &m_extract}) t->RemoveAllButtons();
  if (!AddAll(m_tools, std::begin(kToolButtons), std::end(kToolButtons))) return FALSE;
  if (!AddAll(m_regions, std::begin(kRegionButtons), std::end(kRegionButtons))) return FALSE;
  if (!m_extract.AddButtonFromHandle(kCmdOverlayExtractRegion, nullptr, "Extract Region", 0, kButtonEnabled))
    return FALSE;
  // Button i stands for line width i + 1, so the ids run from kCmdOverlayWidth1 to
  // kCmdOverlayWidth6 without a gap. A width whose picture cannot be loaded shows a caption
  // instead.
  for (int i = 0; i < 6; ++i) {
    HBITMAP image = LoadLineWidthPicture(i + 1);
    if (!m_widths.AddButtonFromHandle(kCmdOverlayWidth1 + i, image, image ? nullptr : LineWidthCaption(i + 1),
                                      kButtonRadio, kButtonEnabled))
      return FALSE;  // a button that could not be added deleted the image
  }
  // Multi-draw is the one tool setting kept between sessions; OnMultiDraw writes it.
  const long multiDraw = GetProfileLong(kSection, kMultiDrawKey, 0, 0, 1);
  return m_tools.PressButton(kCmdOverlayMultiDraw, multiDraw != 0);
}

BOOL COverlayDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  for (CKqvToolbarControl* t : {&m_tools, &m_widths, &m_regions, &m_extract})
    if (!t->CreateInWindow(this, nullptr, 0, nullptr)) return FALSE;
  if (!m_colors.CreateIn(this, kOverlayColorWindowId)) return FALSE;
  if (!m_tools.SetLayout(3, 6, FALSE) || !m_widths.SetLayout(3, 2, FALSE) || !m_regions.SetLayout(2, 2, FALSE) ||
      !m_extract.SetLayout(1, 1, FALSE))
    return FALSE;
  RECT r{};
  if (!m_colors.CalcSize(&r) || !m_title.Measure(this)) return FALSE;
  // Presses the button that matches the stored width, which is 1 unless a caller set another
  // before.
  SetLineWidth(m_lineWidth);
  return TRUE;
}

// Width 3 presses id 2424 + 3 - 1 = 2426. A width outside 1 to 6 is still stored and returned by
// GetLineWidth, with no button down.
void COverlayDialogBar::SetLineWidth(int width) {
  m_lineWidth = width;
  if (width >= 1 && width <= 6)
    m_widths.PressButton(kCmdOverlayWidth1 + width - 1, TRUE);
  else
    m_widths.ReleaseRadioButtons();
}

// The hide button is down while the overlay is hidden, hence the negation. Region and extract
// buttons are left as they are, and nothing is forwarded from here.
void COverlayDialogBar::SetOverlayShown(BOOL shown) {
  m_tools.PressButton(kCmdOverlayHide, !shown);
  for (const OverlayButton& b : kToolButtons)
    if (FollowsShown(b.id)) m_tools.EnableButton(b.id, shown);
  for (int i = 0; i < 6; ++i) m_widths.EnableButton(kCmdOverlayWidth1 + i, shown);
  if (m_colors.m_hWnd) m_colors.ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

// Returns FALSE if the text could not be copied.
BOOL COverlayDialogBar::GetText(CSafeString& text) const {
  if (m_textDialog) return m_textDialog->GetText(text);
  return text.Assign(m_text) >= 0;
}

// Null counts as empty text. The copy in m_text outlives the dialog, so GetText can still return
// it after a cancel.
void COverlayDialogBar::SetText(const char* text) {
  if (!m_textDialog) return;
  m_text.Assign(text ? text : "");
  m_textDialog->SetText(m_text);
}

void COverlayDialogBar::NotifyTextChanged() { m_helper.ForwardCommand(this, kOverlayTextDialogId, EN_CHANGE, FALSE); }

void COverlayDialogBar::OnTextTool() {
  // DoModal runs its own message loop, so the command can arrive again while the dialog is open.
  if (m_textDialog) return;
  COverlayTextDialog* dialog = new (std::nothrow) COverlayTextDialog(this);
  if (!dialog) {
    ReportMessage(kMsgOutOfMemory);
    return;
  }
  // Stored before anything is forwarded, so that GetTextDialog and GetText already reach the new
  // dialog during the calls below.
  m_textDialog.reset(dialog);
  m_text.Empty();
  // Text is no radio button, so the selection tool is pressed in its place and the views are told
  // with the same command a click would give.
  m_tools.PressButton(kCmdOverlaySelect, TRUE);
  m_helper.ForwardCommand(this, kCmdOverlaySelect, 0, FALSE);
  dialog->m_font = m_font;
  // OK empties the stored text and sends no notice. Any other result, a dialog that failed to open
  // included, keeps what SetText last stored and reports a text change.
  if (dialog->DoModal() == IDOK)
    m_text.Empty();
  else
    NotifyTextChanged();
  m_textDialog.reset();
}

// The toggle has already flipped when the command arrives: button down means shown is FALSE, and
// SetOverlayShown presses it to the state it has.
void COverlayDialogBar::OnHide() { SetOverlayShown(!m_tools.GetDownFlag(kCmdOverlayHide)); }

void COverlayDialogBar::OnMultiDraw() {
  WriteProfileLong(kSection, kMultiDrawKey, m_tools.GetDownFlag(kCmdOverlayMultiDraw) ? 1 : 0);
}

// The inverse of SetLineWidth: id 2426 gives 2426 - 2424 + 1 = 3.
void COverlayDialogBar::OnWidth(UINT id) { m_lineWidth = static_cast<int>(id) - kCmdOverlayWidth1 + 1; }

void COverlayDialogBar::OnColorChosen() { m_helper.ForwardCommand(this, kOverlayColorWindowId, 0, FALSE); }

// Stacks the rows with a gap of 4, except that the extract button sits directly under the region
// buttons. The widest part sets the width of each row. Besides returning the size, it stores the
// rectangles that WM_SIZE and the title painting use.
CSize COverlayDialogBar::CalcLayout(int minWidth, int minHeight) {
  const SIZE tools = SizeOf(m_tools), widths = SizeOf(m_widths), regions = SizeOf(m_regions),
             extract = SizeOf(m_extract), title = m_title.GetSize();
  RECT c{};
  m_colors.CalcSize(&c);
  const SIZE colors{c.right - c.left, c.bottom - c.top};
  const int width = std::max({tools.cx, widths.cx, regions.cx, extract.cx, title.cx, colors.cx});
  m_title.m_rect = Below(4, width, title);
  m_toolsRect = Below(m_title.m_rect.bottom + 4, width, tools);
  m_widthsRect = Below(m_toolsRect.bottom + 4, width, widths);
  m_regionsRect = Below(m_widthsRect.bottom + 4, width, regions);
  m_extractRect = Below(m_regionsRect.bottom, width, extract);
  m_colorsRect = Below(m_extractRect.bottom + 4, width, colors);
  const CSize size(std::max(minWidth, width + 8), std::max(minHeight, static_cast<int>(m_colorsRect.bottom) + 4));
  // Extra height goes to the colour field until it has twice its natural height; beyond that, it
  // is split into three equal gaps. With colors.cy 50 and room 180, gap is 80 / 3 = 26: widths
  // move down 26, regions and extract 52, and the colour field's top 78, which leaves it 102 high.
  if (minHeight > m_colorsRect.bottom + 4) {
    m_colorsRect.bottom = minHeight - 4;
    const int room = m_colorsRect.bottom - m_colorsRect.top;
    if (room > 2 * colors.cy) {
      const int gap = (room - 2 * colors.cy) / 3;
      OffsetRect(&m_widthsRect, 0, gap);
      OffsetRect(&m_regionsRect, 0, 2 * gap);
      OffsetRect(&m_extractRect, 0, 2 * gap);
      m_colorsRect.top += 3 * gap;
    }
  }
  return size;
}

LRESULT COverlayDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == kOverlayTextDialogId) {
    const int code = HIWORD(wParam);
    // The font is taken over before forwarding, so a receiver that asks GetTextFont gets the new
    // one. The message was posted, so the dialog may be gone by now.
    if (code == 0 && m_textDialog) m_font = m_textDialog->m_font;
    if (code == EN_CHANGE || code == 0) m_helper.ForwardCommand(this, kOverlayTextDialogId, code, FALSE);
    return 0;
  }
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_tools.MoveTo(m_toolsRect, TRUE);
    m_widths.MoveTo(m_widthsRect, TRUE);
    m_regions.MoveTo(m_regionsRect, TRUE);
    m_extract.MoveTo(m_extractRect, TRUE);
    if (m_colors.m_hWnd)
      m_colors.MoveWindow(m_colorsRect.left, m_colorsRect.top, m_colorsRect.right - m_colorsRect.left,
                          m_colorsRect.bottom - m_colorsRect.top, TRUE);
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    // The base class paints first, so that the title is drawn over its result.
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    m_title.Paint(this, nullptr);
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
