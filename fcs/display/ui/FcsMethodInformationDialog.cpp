/*
 * Shows a text report on the measure parameters of the current data set and lets the user copy or
 * print it. The report is built once during initialisation and put into a text field. Copying and
 * printing read that field back, so they give out exactly what is shown without building the
 * report again. The accessor must be linked to a document before the dialog runs, because the
 * report is fetched through it.
 */
#include "fcs/display/ui/FcsMethodInformationDialog.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "dataserver/dialogs/DialogControlHelper.h"
#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/report/ReportEditor.h"
#include "fcs/display/ui/MethodDetailsReport.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr int kReportText = 2124, kCopyAll = 2117, kPrint = 2121;

// One byte more than the length leaves room for the terminating null; an empty field gives a
// one-byte buffer and an empty string.
std::string TextOf(HWND control) {
  std::vector<char> text(static_cast<size_t>(::GetWindowTextLengthA(control)) + 1);
  ::GetWindowTextA(control, text.data(), static_cast<int>(text.size()));
  return text.data();
}

}  // namespace

CFcsMethodInformationDialog::CFcsMethodInformationDialog(CWnd* parent)
    : CExtendedDialog(IDD_FCS_METHOD_INFORMATION, parent) {}

CFcsMethodInformationDialog::~CFcsMethodInformationDialog() {
  // The text field only borrows the font, so the dialog deletes it once its run is over.
  if (m_font) DeleteObject(m_font);
}

INT_PTR CFcsMethodInformationDialog::DoModal() {
  CFcsModuleResources resources;
  return CExtendedDialog::DoModal();
}

BOOL CFcsMethodInformationDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  // The result is not needed: without a report the dialog still opens, with the field as the
  // template made it.
  BuildMethodReport();
  m_font = CreateFontA(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_TT_ALWAYS,
                       PROOF_QUALITY, 5, "Courier New");
  if (m_font) ::SendDlgItemMessageA(m_hWnd, kReportText, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
  return TRUE;
}

BOOL CFcsMethodInformationDialog::BuildMethodReport() {
  int current = 0, second = 0;
  if (!m_accessor.GetCurrentDataSet(current, second)) return 0;
  // The cast gives null both when the data set has no measure parameters and when they are of
  // another type; the field is left alone in either case.
  auto* parameters = dynamic_cast<CFcsMeasureParameters*>(m_accessor.GetDataSetMeasureParameters(current));
  if (!parameters) return 0;
  try {
    const std::string text = BuildMethodDetailsText(*parameters);
    // The selection is then reset by a posted message, which is handled only after the dialog has
    // finished opening, so that giving the field the focus does not leave the whole report marked.
    const BOOL set = ::SetDlgItemTextA(m_hWnd, kReportText, text.c_str());
    ::PostMessageA(::GetDlgItem(m_hWnd, kReportText), EM_SETSEL, 0, 0);
    return set;
  } catch (CDarvoException* e) {
    // Caught by pointer, so the exception has to be deleted here once its message has been shown.
    e->ShowMessage();
    e->Delete();
  } catch (...) {
    ReportOutOfMemory();
  }
  return 0;
}

void CFcsMethodInformationDialog::CopyAll() {
  const std::string text = TextOf(::GetDlgItem(m_hWnd, kReportText));
  if (!::OpenClipboard(m_hWnd)) return;
  ::EmptyClipboard();
  // CF_TEXT needs a movable block with a terminating null, hence the extra byte in size and copy.
  if (HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1)) {
    std::memcpy(::GlobalLock(block), text.c_str(), text.size() + 1);
    ::GlobalUnlock(block);
    // On success the system owns the block and it must not be freed here; only a refused block is
    // still ours.
    if (!::SetClipboardData(CF_TEXT, block)) ::GlobalFree(block);
  }
  ::CloseClipboard();
}

void CFcsMethodInformationDialog::PrintReport() {
  // The print dialog names the printer's file (the printer is a PDF printer).
  yrel::platform::UiCall call;
  call.kind = yrel::platform::UiKind::PrintSetup;
  call.owner = m_hWnd;
  call.caption = "Print";
  // One page of text: no page range, no selection; the copies go through the device settings.
  call.style = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIES;
  const yrel::platform::UiAnswer answer = yrel::platform::AskUi(call);
  // The text of the answer is the output file, so an empty one is treated like a cancelled dialog.
  if (answer.result != IDOK || answer.text.empty()) return;
  HWND field = ::GetDlgItem(m_hWnd, kReportText);
  if (!field) return;
  const std::string text = TextOf(field);
  HDC printer = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
  if (!printer) return;
  RECT page{0, 0, GetDeviceCaps(printer, HORZRES), GetDeviceCaps(printer, VERTRES)};
  POINT offset{};
  // The offset read by the second escape overwrites the page size read by the first, and it alone
  // shifts the rectangle. Without it the rectangle stays at 0, 0 with the printable width and
  // height.
  if (Escape(printer, GETPHYSPAGESIZE, 0, nullptr, &offset) >= 0 &&
      Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset) > 0)
    OffsetRect(&page, offset.x, offset.y);
  DOCINFOA info{};
  info.cbSize = sizeof info;
  info.lpszDocName = "Cirvexon 2 Method Details";
  info.lpszOutput = answer.text.c_str();
  if (StartDocA(printer, &info) > 0) {
    if (StartPage(printer) > 0) {
      // Long lines wrap at the page width, and text below the bottom edge is cut off since no
      // second page is started.
      DrawTextA(printer, text.c_str(), static_cast<int>(text.size()), &page, DT_WORDBREAK | DT_LEFT | DT_TOP);
      EndPage(printer);
    }
    // Once StartDoc has succeeded the document is closed even if no page could be started.
    if (EndDoc(printer) <= 0) ReportEditorError(kReportSpoolerError);
  } else {
    ReportEditorError(kReportPrinterInit);
  }
  DeleteDC(printer);
}

LRESULT CFcsMethodInformationDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == kCopyAll) {
      CopyAll();
      return 0;
    }
    if (LOWORD(wParam) == kPrint) {
      PrintReport();
      return 0;
    }
  }
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // The two buttons draw themselves with a bitmap each; other owner-drawn items go to the base
    // class.
    if (item && (item->CtlID == kCopyAll || item->CtlID == kPrint))
      return CDialogControlHelper::DrawButtonItem(item, item->CtlID == kCopyAll ? IDB_FCS_COPY_ALL : IDB_FCS_PREVIEW,
                                                  nullptr, 0);
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
