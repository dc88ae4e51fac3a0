/*
 * Fills a vertical toolbar from a constant table and places it under a title text in a dialog bar.
 * InitBar adds the buttons once, CreateBar makes the windows and hands them to the stack, and
 * CalcBarSize leaves sizing to that stack layout. Callers then change the buttons by command id
 * through the press, enable and show methods, which check the id before they touch the toolbar.
 */
#include "fcs/display/ui/FcsViewSelectDialogBar.h"

#include <algorithm>

#include "fcs/display/CorvistoResource.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"

IMPLEMENT_DYNCREATE(CFcsViewSelectDialogBar, CFcsDialogBarWithPipes)

namespace {

constexpr int kViewPush = 0, kViewToggle = kButtonToggle, kViewRadio = kButtonRadio, kViewSeparator = kButtonSeparator;
// Each row gives command, bitmap, text, style and state, and the row order is the order in which
// InitBar adds the buttons. Separators carry command 0, so they cannot be addressed by id.
constexpr CKqvToolbarControl::ButtonSpec kViewButtons[] = {
    {kFcsCmdClose, 0, IDS_FCS_BAR_CLOSE, kViewPush, kButtonEnabled},
    {0, 0, 0, kViewSeparator, 0},
    {kFcsCmdCorrelationMode, IDB_FCS_CORRELATION, IDS_FCS_BAR_CORRELATION, kViewRadio, kButtonEnabled},
    {kFcsCmdFitMode, IDB_FCS_FIT, IDS_FCS_BAR_FIT, kViewRadio, kButtonEnabled},
    {kFcsCmdCoincidenceMode, IDB_FCS_COINCIDENCE, IDS_FCS_BAR_COINCIDENCE, kViewRadio, kButtonEnabled},
    {kFcsCmdCutMode, IDB_FCS_CUT, IDS_FCS_BAR_CUT, kViewRadio, kButtonEnabled},
    {kFcsCmdCarrierMode, IDB_FCS_CARRIER, IDS_FCS_BAR_CARRIER, kViewRadio, kButtonEnabled},
    {kFcsCmdKineticsMode, IDB_FCS_KINETICS, IDS_FCS_BAR_KINETICS, kViewRadio, kButtonEnabled},
    {kFcsCmdDiagramsMode, IDB_FCS_DIAGRAMS, IDS_FCS_BAR_DIAGRAMS, kViewRadio, kButtonEnabled},
    {kFcsCmdPreviewMode, IDB_FCS_PREVIEW, IDS_FCS_BAR_PREVIEW, kViewRadio, kButtonEnabled},
    {0, 0, 0, kViewSeparator, 0},
    {kFcsCmdSaveData, IDB_FCS_SAVE_DATA, IDS_FCS_BAR_SAVE_DATA, kViewPush, kButtonEnabled},
    {kFcsCmdSaveTable, IDB_FCS_SAVE_TABLE, IDS_FCS_BAR_SAVE_TABLE, kViewPush, kButtonEnabled},
    {kFcsCmdCopyTable, IDB_FCS_COPY_TABLE, IDS_FCS_BAR_COPY_TABLE, kViewPush, kButtonEnabled},
    {kFcsCmdCopyGraphs, IDB_FCS_COPY_GRAPHS, IDS_FCS_BAR_COPY_GRAPHS, kViewPush, kButtonEnabled},
    {kFcsCmdExport, IDB_FCS_EXPORT, IDS_FCS_BAR_EXPORT, kViewPush, kButtonEnabled},
    {kFcsCmdColumns, IDB_FCS_COLUMNS, IDS_FCS_BAR_COLUMNS, kViewToggle, kButtonEnabled},
    {kFcsCmdReuse, IDB_FCS_REUSE, IDS_FCS_BAR_REUSE, kViewPush, kButtonEnabled},
    {0, 0, 0, kViewSeparator, 0},
    {kFcsCmdInfo, IDB_FCS_INFO, IDS_FCS_BAR_INFO, kViewPush, kButtonEnabled},
    {0, 0, 0, kViewSeparator, 0},
    {0, 0, 0, kViewSeparator, 0},
    {kFcsCmdReload, IDB_FCS_RELOAD, IDS_FCS_BAR_RELOAD, kViewPush, kButtonEnabled},
};

// The range test relies on the mode ids between correlation and preview being consecutive in the
// resource header. Coincidence is tested by itself, so its id need not lie in that range.
bool IsModeCommand(UINT command) {
  return (command >= kFcsCmdCorrelationMode && command <= kFcsCmdPreviewMode) || command == kFcsCmdCoincidenceMode;
}

}  // namespace

BOOL CFcsViewSelectDialogBar::InitBar() {
  // A repeated call must not add the buttons a second time; a toolbar that already has some is
  // left as it is.
  if (m_toolbar.GetButtonCount() > 0) return TRUE;
  m_toolbar.SetRepaintChangedOnly(TRUE);
  for (const auto& b : kViewButtons)
    if (!m_toolbar.AddButton(b.commandId, b.bitmapId, b.stringId, b.style, b.state)) return FALSE;
  // The count comes from the table, separators included, so a new row needs no change here.
  m_toolbar.SetLayout(static_cast<int>(std::size(kViewButtons)), 1, FALSE);
  // Hiding needs the button to exist, so this follows the loop. ShowCommand can bring it back; its
  // enabled state is separate.
  m_toolbar.ShowButton(kFcsCmdReuse, FALSE, FALSE);
  return TRUE;
}

BOOL CFcsViewSelectDialogBar::CreateBar(CWnd* parentFrame, DWORD style, UINT id) {
  if (!CFcsDialogBarWithPipes::CreateBar(parentFrame, style, id)) return FALSE;
  HWND title = AddText(IDS_FCS_BAR_TITLE_DISPLAY);
  if (!title || !m_toolbar.CreateInWindow(this, nullptr, 0, nullptr)) return FALSE;
  // The stack takes window handles, so it is filled only after both windows exist, and before the
  // layout is repeated.
  m_stack = {{title}, {m_toolbar.GetSafeHwnd(), nullptr, 4, true}};
  RepeatLayout();
  return TRUE;
}

void CFcsViewSelectDialogBar::CalcBarSize(SIZE& size, int proposedWidth, int proposedHeight) {
  LayOutStack(size, proposedWidth, proposedHeight);
}

BOOL CFcsViewSelectDialogBar::PressModeButton(UINT command) {
  return IsModeCommand(command) && m_toolbar.PressButton(static_cast<int>(command), TRUE);
}

// An id outside the list gives FALSE and leaves the toolbar alone. The copy and save commands are
// accepted as an id range, so their numbering matters here too.
BOOL CFcsViewSelectDialogBar::EnableCommand(UINT command, BOOL enable) {
  const bool known = IsModeCommand(command) || command == kFcsCmdReuse || command == kFcsCmdClose ||
                     command == kFcsCmdInfo || command == kFcsCmdReload ||
                     (command >= kFcsCmdCopyGraphs && command <= kFcsCmdSaveTable);
  return known && m_toolbar.EnableButton(static_cast<int>(command), enable);
}

// The list differs from the one in EnableCommand: close is not named here.
BOOL CFcsViewSelectDialogBar::ShowCommand(UINT command, BOOL show) {
  const bool known = IsModeCommand(command) || command == kFcsCmdInfo || command == kFcsCmdReload ||
                     command == kFcsCmdReuse || (command >= kFcsCmdCopyGraphs && command <= kFcsCmdSaveTable);
  return known && m_toolbar.ShowButton(static_cast<int>(command), show, TRUE);
}

BOOL CFcsViewSelectDialogBar::IsColumnsButtonDown() const { return m_toolbar.IsButtonDown(kFcsCmdColumns); }
