/*
 * Shows a composed method report in a modal dialog and hands its text to the clipboard or a
 * printer. ShowMethodDetails composes the text first and opens the dialog only on success, so the
 * dialog itself does not read the database. The text and method name must be set before the modal
 * run, because OnInitDialog puts them into the title and the field. CopyAll and Print then work
 * from the stored text, not from the control.
 */
#include "fcs/methodui/dialogs/MethodDetailsDialog.h"

#include <cstring>

#include "fcs/methodui/FluxpanelResource.h"
#include "interfaces/controls/OutsideControls.h"
#include "platform/afx/DataExchange.h"
#include "platform/base/MulDiv.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {
constexpr int kReport = 1254;
constexpr int kPointSize = 8;
}  // namespace

BEGIN_EVENTSINK_MAP(CMethodDetailsDlg, CHostedDialog)
  ON_EVENT(CMethodDetailsDlg, 1260, outside::kClick, OnClickClose, VTS_NONE)
  ON_EVENT(CMethodDetailsDlg, 1262, outside::kClick, OnClickCopy, VTS_NONE)
  ON_EVENT(CMethodDetailsDlg, 1263, outside::kClick, OnClickPrint, VTS_NONE)
END_EVENTSINK_MAP()

CMethodDetailsDlg::CMethodDetailsDlg(CWnd* parent) : CHostedDialog(kTemplate, parent) {}

CMethodDetailsDlg::~CMethodDetailsDlg() {
  // The window goes before the font, which its report field still uses.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow();
  if (m_font) DeleteObject(m_font);
}

BOOL CMethodDetailsDlg::ShowMethodDetails(CHostedDialog& from, const MethodListRow* row) {
  if (!row) {
    ::MessageBoxA(from.m_hWnd, LoadMessage(IDS_FLUX_NO_METHOD_SELECTED), nullptr, MB_OK);
    return FALSE;
  }
  CFcsServerLink* link = from.GetLink();
  // Without a link there is no message, just FALSE.
  if (!link) return FALSE;
  CString text;
  UINT failure = 0;
  if (!CMethodDetailsReport::Compose(*link, *row, text, failure)) {
    ::MessageBoxA(from.m_hWnd, LoadMessage(failure), nullptr, MB_OK);
    return FALSE;
  }
  CMethodDetailsDlg dialog;
  dialog.AttachLink(link);
  dialog.SetReport(row->name, text);
  dialog.DoModal();
  if (from.m_hWnd) ::SetFocus(from.m_hWnd);
  return TRUE;
}

void CMethodDetailsDlg::DoDataExchange(CDataExchange* exchange) { DDX_Text(exchange, kReport, m_text); }

BOOL CMethodDetailsDlg::OnInitDialog() {
  CHostedDialog::OnInitDialog();
  HDC screen = ::GetDC(nullptr);
  // A negative height asks for the character height without internal leading: 8 points at 96 dpi
  // give 8 * 96 / 72, rounded to -11.
  const int height = -MulDiv(kPointSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ::ReleaseDC(nullptr, screen);
  m_font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
  if (m_font) ::SendDlgItemMessageA(m_hWnd, kReport, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
  SetTitleSuffix(m_methodName);
  UpdateData(FALSE);
  return TRUE;
}

BOOL CMethodDetailsDlg::CopyAll() {
  // CF_TEXT needs the terminating zero, so a text of 3 characters takes 4 bytes.
  const size_t size = static_cast<size_t>(m_text.GetLength()) + 1;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (!memory) return FALSE;
  if (void* bytes = GlobalLock(memory)) {
    std::memcpy(bytes, static_cast<LPCSTR>(m_text), size);
    GlobalUnlock(memory);
  }
  if (!OpenClipboard(m_hWnd)) {
    GlobalFree(memory);
    return FALSE;
  }
  EmptyClipboard();
  // Once SetClipboardData succeeds the system owns the memory and it must not be freed here; in
  // the failing cases it is still ours.
  const bool given = SetClipboardData(CF_TEXT, memory) != nullptr;
  CloseClipboard();
  if (!given) GlobalFree(memory);
  return given;
}

BOOL CMethodDetailsDlg::Print() {
  // The print set-up names the file of the one printer, the PDF printer.
  yrel::platform::UiCall call;
  call.kind = yrel::platform::UiKind::PrintSetup;
  call.owner = m_hWnd;
  call.caption = "Print";
  call.style = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
  const yrel::platform::UiAnswer answer = yrel::platform::AskUi(call);
  // Cancelling and an empty file name both end here, before a DC exists.
  if (answer.result != IDOK || answer.text.empty()) return FALSE;
  HDC dc = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
  if (!dc) return FALSE;
  RECT page{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
  POINT size{};
  if (Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size) > 0)
    OffsetRect(&page, GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY));
  DOCINFOA job{};
  job.cbSize = sizeof job;
  job.lpszDocName = "Cirvexon 2 Method Details";
  // The job points into `answer`, which therefore has to live until StartDocA has run.
  job.lpszOutput = answer.text.c_str();
  BOOL printed = FALSE;
  if (StartDocA(dc, &job) > 0) {
    if (StartPage(dc) > 0) {
      // DT_NOPREFIX keeps an "&" in a name or comment as it is, instead of underlining the next
      // character.
      DrawTextA(dc, m_text, -1, &page, DT_WORDBREAK | DT_NOPREFIX);
      printed = EndPage(dc) > 0;
    }
    // EndDoc stands first in the condition so that a started job is ended even when its page
    // failed.
    printed = EndDoc(dc) > 0 && printed;
  }
  DeleteDC(dc);
  return printed;
}
