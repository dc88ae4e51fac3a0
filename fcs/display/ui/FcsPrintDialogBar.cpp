/*
 * Builds the print bar from a title and one toolbar, and answers which print choices are in force.
 * The radio buttons themselves hold the state: the query methods read the toolbar and no member
 * mirrors it. InitBar fills the toolbar that CreateBar makes and presses the buttons named by the
 * profile, while OnCommand writes a newly chosen report kind back. The orientation comes from the
 * caller through SetLandscape, not from the profile.
 */
#include "fcs/display/ui/FcsPrintDialogBar.h"

#include <iterator>

#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"

IMPLEMENT_DYNCREATE(CFcsPrintDialogBar, CFcsDialogBarWithPipes)

namespace {

constexpr char kPrintSection[] = "FcsPrint";
constexpr int kPrintRadio = kButtonRadio, kPrintSeparator = kButtonSeparator;
constexpr CKqvToolbarControl::ButtonSpec kPrintButtons[] = {
    {kFcsCmdPrint, IDB_FCS_PRINT, IDS_FCS_BAR_PRINT, 0, kButtonEnabled},
    {kFcsCmdPrintSetup, IDB_FCS_SETUP, IDS_FCS_BAR_SETUP, 0, kButtonEnabled},
    {0, 0, 0, kPrintSeparator, 0},
    {kFcsCmdLandscape, IDB_FCS_LANDSCAPE, IDS_FCS_BAR_LANDSCAPE, kPrintRadio, kButtonEnabled},
    {kFcsCmdPortrait, IDB_FCS_PORTRAIT, IDS_FCS_BAR_PORTRAIT, kPrintRadio, kButtonEnabled},
    {0, 0, 0, kPrintSeparator, 0},
    {kFcsCmdCompressedReport, IDB_FCS_COMPRESSED, IDS_FCS_BAR_COMPRESSED, kPrintRadio, kButtonEnabled},
    {kFcsCmdStandardReport, IDB_FCS_STANDARD, IDS_FCS_BAR_STANDARD, kPrintRadio, kButtonEnabled},
    {kFcsCmdFullReport, IDB_FCS_FULL, IDS_FCS_BAR_FULL, kPrintRadio, kButtonEnabled},
    {0, 0, 0, kPrintSeparator, 0},
    {kFcsCmdPrintAll, IDB_FCS_ALL, IDS_FCS_BAR_ALL, kPrintRadio, kButtonEnabled},
    {kFcsCmdPrintSelection, IDB_FCS_SELECTION, IDS_FCS_BAR_SELECTION, kPrintRadio, kButtonEnabled},
    {kFcsCmdPrintCurrent, IDB_FCS_CURRENT, IDS_FCS_BAR_CURRENT, kPrintRadio, kButtonEnabled},
};
// The position in each of these arrays is the number kept in the profile, so reordering them
// changes the meaning of settings already stored. The report kinds count 0 compressed, 1 standard,
// 2 full, which is not the 1 to 3 numbering that IFcsReport::BuildReport takes.
constexpr UINT kReportKinds[3] = {kFcsCmdCompressedReport, kFcsCmdStandardReport, kFcsCmdFullReport};
constexpr UINT kSelections[3] = {kFcsCmdPrintAll, kFcsCmdPrintSelection, kFcsCmdPrintCurrent};

}  // namespace

BOOL CFcsPrintDialogBar::InitBar() {
  // The buttons are added just once; a further call on a filled toolbar only presses the stored
  // choices again.
  if (m_toolbar.GetButtonCount() == 0) {
    for (const auto& b : kPrintButtons)
      if (!m_toolbar.AddButton(b.commandId, b.bitmapId, b.stringId, b.style, b.state)) return FALSE;
    m_toolbar.SetLayout(static_cast<int>(std::size(kPrintButtons)), 1, FALSE);
  }
  // The profile value is used directly as an array index, so it must lie within 0 to 2; a stored 1
  // presses the standard report button.
  m_toolbar.PressButton(static_cast<int>(kReportKinds[GetProfileLong(kPrintSection, "ReportType", 0, 0, 2)]), TRUE);
  m_toolbar.PressButton(static_cast<int>(kSelections[GetProfileLong(kPrintSection, "Selection", 0, 0, 2)]), TRUE);
  return TRUE;
}

BOOL CFcsPrintDialogBar::CreateBar(CWnd* parentFrame, DWORD style, UINT id) {
  if (!CFcsDialogBarWithPipes::CreateBar(parentFrame, style, id)) return FALSE;
  HWND title = AddText(IDS_FCS_BAR_TITLE_PRINT);
  // The toolbar is created as a child of this bar, so the base window has to exist first.
  if (!title || !m_toolbar.CreateInWindow(this, nullptr, 0, nullptr)) return FALSE;
  m_stack = {{title}, {m_toolbar.GetSafeHwnd()}};
  RepeatLayout();
  return TRUE;
}

void CFcsPrintDialogBar::CalcBarSize(SIZE& size, int proposedWidth, int proposedHeight) {
  LayOutStack(size, proposedWidth, proposedHeight);
}

BOOL CFcsPrintDialogBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The kind is stored before the base class handles the command, and the command is passed on in
  // either case, so the profile entry is a side effect and does not consume the click.
  for (int kind = 0; kind < 3; ++kind)
    if (LOWORD(wParam) == kReportKinds[kind]) WriteProfileLong(kPrintSection, "ReportType", kind);
  return CFcsDialogBarWithPipes::OnCommand(wParam, lParam);
}

BOOL CFcsPrintDialogBar::IsCompressedReport() const { return m_toolbar.IsButtonDown(kFcsCmdCompressedReport); }
BOOL CFcsPrintDialogBar::IsStandardReport() const { return m_toolbar.IsButtonDown(kFcsCmdStandardReport); }
BOOL CFcsPrintDialogBar::IsFullReport() const { return m_toolbar.IsButtonDown(kFcsCmdFullReport); }

void CFcsPrintDialogBar::EnableOrientation(BOOL enable) {
  m_toolbar.EnableButton(kFcsCmdLandscape, enable);
  m_toolbar.EnableButton(kFcsCmdPortrait, enable);
}

void CFcsPrintDialogBar::SetLandscape(BOOL landscape) {
  m_toolbar.PressButton(landscape ? kFcsCmdLandscape : kFcsCmdPortrait, TRUE);
}

BOOL CFcsPrintDialogBar::IsLandscape() const { return m_toolbar.IsButtonDown(kFcsCmdLandscape); }
BOOL CFcsPrintDialogBar::IsPrintAll() const { return m_toolbar.IsButtonDown(kFcsCmdPrintAll); }
BOOL CFcsPrintDialogBar::IsPrintSelection() const { return m_toolbar.IsButtonDown(kFcsCmdPrintSelection); }
BOOL CFcsPrintDialogBar::IsPrintCurrent() const { return m_toolbar.IsButtonDown(kFcsCmdPrintCurrent); }
