/*
 * Asks before a scan drives the focus, showing the focus range and a collision warning in a modal
 * template. The caller's DoModal runs OnInitDialog, which fills both texts, and the button pressed
 * comes back as the result. The font made there must outlive the controls, so the destructor frees
 * it.
 */
#include "fcs/display/ui/ZScanWarningDialog.h"

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsMessages.h"
#include "platform/win/WinUser.h"

CFcsZScanWarningDialog::CFcsZScanWarningDialog(CWnd* parent, double start, double end)
    : CExtendedDialog(IDD_FCS_DRIVE_INITIALIZATION, parent), m_start(start), m_end(end) {}

CFcsZScanWarningDialog::~CFcsZScanWarningDialog() {
  if (m_font) DeleteObject(m_font);
}

INT_PTR CFcsZScanWarningDialog::DoModal() {
  CFcsModuleResources resources;
  return CExtendedDialog::DoModal();
}

BOOL CFcsZScanWarningDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  CSafeString range, warning;
  m_font = CreateFontByName("MS Sans Serif", 14);
  // Metres become millimetres here: a start of 0.0015 is shown as 1.5.
  if (!m_font || !range.FormatResource(IDS_FCS_Z_SCAN_RANGE, m_start * 1000, m_end * 1000) ||
      !warning.LoadString(IDS_FCS_Z_SCAN_COLLISION) || !::SetDlgItemTextA(m_hWnd, 1800, range) ||
      !::SetDlgItemTextA(m_hWnd, 1801, warning)) {
    // Without font or texts the question can't be shown, so it ends as IDCANCEL and the scan
    // counts as declined.
    ReportMessage(kMsgFcsLowOnMemory);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  ::SendDlgItemMessageA(m_hWnd, 1800, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
  ::SendDlgItemMessageA(m_hWnd, 1801, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
  return TRUE;
}
