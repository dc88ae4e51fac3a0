/*
 * Builds a print or print set-up dialog from an in-memory template, runs it modally and writes the
 * user's choice into the caller's PRINTDLGA. RunPrintDialog creates the window and pumps messages,
 * while PrintDialogProc fills the controls from the record at the start and on OK has Take check
 * them and write them back. Procedure and loop talk through one PrintDialogHost, whose ended flag
 * stops the loop. The output file travels inside a DEVNAMES block, which NewPrinterNames writes
 * and PrinterOutput reads. AnswerWithPrintDialog goes through PrintDlgA and reduces the record to
 * a file name and a number of copies.
 */
#include "platform/win/PrintDialogHost.h"

#include "platform/win/PrintDialogAnswer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/Directory.h"
#include "platform/base/PathLayer.h"
#include "platform/base/ProgramFolder.h"
#include "platform/win/Controls.h"
#include "platform/win/DialogPaths.h"
#include "platform/win/Dialogs.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/PaperSizes.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {
namespace {

constexpr int kPaperList = 0x0471;
// Fits both the WORD nCopies and the signed short dmCopies that Take stores the number in.
constexpr int kMaxCopies = 999;
constexpr const char* kPrinter = "PDF";

// Lives on RunPrintDialog's stack; the window reaches it through DWLP_USER. result turns TRUE only
// after Take has accepted the fields.
struct PrintDialogHost {
  LPPRINTDLGA pd = nullptr;
  bool setup = false;
  bool ended = false;
  BOOL result = FALSE;
  std::string folder;  // where a file typed without a folder goes
};

// The file the last print of this process went to: the next print dialog offers it.
std::string& LastOutput() {
  // Changed only at the very end of a successful Take, so a refused or cancelled dialog leaves the
  // earlier offer in place.
  static std::string path;
  return path;
}

DialogTemplate Layout(bool setup) {
  DialogTemplate t;
  t.cx = 260;
  t.caption = setup ? "Print Setup" : "Print";
  // The printer frame is taller in the print form because it also holds the file field. Print: y
  // starts at 4 + 48 + 4 = 56, the lower frames add 68, and the height is 124 + 20 = 144. Set-up:
  // 38 + 40 + 20 = 98.
  const int printerHeight = setup ? 30 : 48;
  t.Add(WC_BUTTON, "Printer", -1, BS_GROUPBOX, 6, 4, 248, printerHeight);
  t.Add(WC_STATIC, "&Name:", -1, SS_LEFT, 14, 17, 36, 8);
  t.Add(WC_COMBOBOX, "", cmb4, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 52, 15, 194, 60);
  int y = 4 + printerHeight + 4;
  if (setup) {
    t.Add(WC_BUTTON, "Paper", -1, BS_GROUPBOX, 6, y, 130, 34);
    t.Add(WC_STATIC, "Si&ze:", -1, SS_LEFT, 14, y + 15, 24, 8);
    t.Add(WC_COMBOBOX, "", kPaperList, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 40, y + 13, 90, 80);
    t.Add(WC_BUTTON, "Orientation", -1, BS_GROUPBOX, 142, y, 112, 34);
    t.Add(WC_BUTTON, "P&ortrait", rad1, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 150, y + 14, 46, 10);
    t.Add(WC_BUTTON, "L&andscape", rad2, BS_AUTORADIOBUTTON, 198, y + 14, 54, 10);
    y += 40;
  } else {
    t.Add(WC_STATIC, "&File:", -1, SS_LEFT, 14, 33, 36, 8);
    t.Add(WC_EDIT, "", edt5, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 52, 31, 194, 12);
    t.Add(WC_BUTTON, "Print range", -1, BS_GROUPBOX, 6, y, 130, 62);
    t.Add(WC_BUTTON, "&All", rad1, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 14, y + 12, 60, 10);
    t.Add(WC_BUTTON, "Pa&ges", rad3, BS_AUTORADIOBUTTON, 14, y + 26, 60, 10);
    t.Add(WC_STATIC, "&from:", -1, SS_LEFT, 20, y + 43, 20, 8);
    t.Add(WC_EDIT, "", edt2, ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP, 42, y + 41, 24, 12);
    t.Add(WC_STATIC, "&to:", -1, SS_LEFT, 72, y + 43, 12, 8);
    t.Add(WC_EDIT, "", edt3, ES_NUMBER | WS_BORDER | WS_TABSTOP, 86, y + 41, 24, 12);
    t.Add(WC_BUTTON, "Copies", -1, BS_GROUPBOX, 142, y, 112, 62);
    t.Add(WC_STATIC, "Number of &copies:", -1, SS_LEFT, 150, y + 14, 64, 8);
    t.Add(WC_EDIT, "", edt4, ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP, 216, y + 12, 30, 12);
    y += 68;
  }
  t.Add(WC_BUTTON, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 148, y, 50, 14);
  t.Add(WC_BUTTON, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 204, y, 50, 14);
  t.cy = y + 20;
  // The frames go below the controls they hold, so that a click on a control
  // reaches it and not its frame.
  std::stable_partition(t.items.begin(), t.items.end(),
                        [](const DialogItemTemplate& item) { return (item.style & BS_TYPEMASK) != BS_GROUPBOX || item.className != WC_BUTTON;
                        });
  // The partition has to be stable: tab order follows item order, and the mnemonic of a label
  // moves the focus to the control that comes after it.
  return t;
}

// Outer spaces are dropped, so a field of blanks counts as empty. At most MAX_PATH - 1 characters
// are read.
std::string Text(HWND dialog, int id) {
  char text[MAX_PATH] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  std::string s = text;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

// A whole number of the field within [low, high]; -1 when it is none.
int Number(HWND dialog, int id, int low, int high) {
  const std::string text = Text(dialog, id);
  // Digits only, so signs and inner spaces are refused; the limit of six characters keeps atoi
  // within an int.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6) return -1;
  const int n = std::atoi(text.c_str());
  return n >= low && n <= high ? n : -1;
}

void EnablePages(HWND dialog) {
  const BOOL pages = IsDlgButtonChecked(dialog, rad3) == BST_CHECKED;
  EnableWindow(GetDlgItem(dialog, edt2), pages);
  EnableWindow(GetDlgItem(dialog, edt3), pages);
}

// The folder of the file the dialog offers, else the program folder's Data
// ("C:\Data"), else the current one.
std::string FolderShown(const std::string& offered) {
  // An offer with a separator decides the folder even if that folder is gone; Take checks its
  // existence later.
  if (offered.find_first_of("\\/") != std::string::npos) return ParentOf(offered);
  const std::string data = ToDataPath(ProgramFolder() + "/Data");
  if (IsFolder(data)) return data;
  char current[MAX_PATH] = {};
  return GetCurrentDirectoryA(sizeof current, current) ? current : std::string();
}

// A file named without a folder, in the folder.
std::string InFolder(const std::string& folder, const std::string& name) {
  // A name with a separator or a colon already says where it goes and stays as typed. Otherwise
  // "a.pdf" in "C:\Data" becomes "C:\Data\a.pdf"; the folder's own kind of separator is used, and
  // not doubled when the folder ends in it.
  if (folder.empty() || name.empty() || name.find_first_of("\\/:") != std::string::npos) return name;
  const char separator = folder.find('\\') != std::string::npos ? '\\' : '/';
  return folder.back() == separator ? folder + name : folder + separator + name;
}

void Fill(HWND dialog, PrintDialogHost& host) {
  const PRINTDLGA& pd = *host.pd;
  HWND printers = GetDlgItem(dialog, cmb4);
  SendMessageA(printers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kPrinter));
  SendMessageA(printers, CB_SETCURSEL, 0, 0);
  // mode is null when there are no device settings to lock; each use below then falls back to a
  // default (A4, portrait, one copy).
  const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(pd.hDevMode));
  if (host.setup) {
    HWND papers = GetDlgItem(dialog, kPaperList);
    const short chosen = mode && (mode->dmFields & DM_PAPERSIZE) ? mode->dmPaperSize : DMPAPER_A4;
    // Papers are added in table order to a list without CBS_SORT, so a list index is also an index
    // into kPaperSizes. Take relies on that.
    for (const gdi::PaperSize& paper : gdi::kPaperSizes) {
      const LRESULT at = SendMessageA(papers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(paper.name));
      if (paper.id == gdi::FindPaper(chosen).id) SendMessageA(papers, CB_SETCURSEL, at, 0);
    }
    const bool landscape = mode && (mode->dmFields & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE;
    CheckRadioButton(dialog, rad1, rad2, landscape ? rad2 : rad1);
  } else {
    std::string output = PrinterOutput(pd.hDevNames);
    // A file already named in the record wins over the one printed to last.
    if (output.empty()) output = LastOutput();
    SetDlgItemTextA(dialog, edt5, output.c_str());
    // Kept from the offered path, so that a bare name typed over it still lands in the same
    // folder.
    host.folder = FolderShown(output);
    const bool pages = (pd.Flags & PD_PAGENUMS) && !(pd.Flags & PD_NOPAGENUMS);
    CheckRadioButton(dialog, rad1, rad3, pages ? rad3 : rad1);
    SetDlgItemInt(dialog, edt2, pd.nFromPage ? pd.nFromPage : pd.nMinPage, FALSE);
    // A document of pages not yet counted offers its first page.
    SetDlgItemInt(dialog, edt3, pd.nToPage ? pd.nToPage : pd.nMaxPage == 0xFFFF ? pd.nMinPage : pd.nMaxPage, FALSE);
    if (pd.Flags & PD_NOPAGENUMS) EnableWindow(GetDlgItem(dialog, rad3), FALSE);
    EnablePages(dialog);
    // The record's count comes first, then the device settings', then 1; a count below 1 is shown
    // as 1.
    const int copies = pd.nCopies ? pd.nCopies : mode && (mode->dmFields & DM_COPIES) ? mode->dmCopies : 1;
    SetDlgItemInt(dialog, edt4, static_cast<UINT>(copies < 1 ? 1 : copies), FALSE);
  }
  if (mode) GlobalUnlock(pd.hDevMode);
}

// The choice into the record; false (with a beep and the focus on the
// field) while a field holds no valid value.
bool Take(HWND dialog, PrintDialogHost& host) {
  // In the print form all fields are checked before the record is touched, so a refusal leaves it
  // as it was and the dialog open.
  PRINTDLGA& pd = *host.pd;
  auto refuse = [&](int id) {
    MessageBeep(0);
    SetFocus(GetDlgItem(dialog, id));
    return false;
  };
  auto* mode = static_cast<DEVMODEA*>(GlobalLock(pd.hDevMode));
  if (!mode) return false;
  if (host.setup) {
    const LRESULT at = SendDlgItemMessageA(dialog, kPaperList, CB_GETCURSEL, 0, 0);
    // With nothing selected CB_GETCURSEL gives CB_ERR, which is negative, and the paper size keeps
    // its old value.
    if (at >= 0 && static_cast<size_t>(at) < std::size(gdi::kPaperSizes)) mode->dmPaperSize = gdi::kPaperSizes[at].id;
    mode->dmOrientation = IsDlgButtonChecked(dialog, rad2) == BST_CHECKED ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    mode->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
    GlobalUnlock(pd.hDevMode);
    return true;
  }
  // The print form needed the lock only to see that there are settings. It is given back before
  // the message boxes and early returns below and taken again for the copies.
  GlobalUnlock(pd.hDevMode);
  // The file the print goes to: named, in a folder that is there, and not
  // replacing a file the user did not mean to replace.
  const std::string output = InFolder(host.folder, Text(dialog, edt5));
  auto tell = [&](const std::string& text, UINT style) { return MessageBoxA(dialog, text.c_str(), "Print", style); };
  if (output.empty()) {
    tell("Type the name of the PDF file the print goes to.", MB_OK | MB_ICONEXCLAMATION);
    return refuse(edt5);
  }
  if (IsFolder(output) || !IsFolder(ParentOf(output))) {
    tell(output + (IsFolder(output) ? "\nThis is a folder.\nType the name of a file in it."
                                    : "\nPath does not exist.\nCheck the path and try again."),
         MB_OK | MB_ICONEXCLAMATION);
    return refuse(edt5);
  }
  // Asked only once the path is known to be usable; any answer but Yes leads back to the file
  // field.
  if (Exists(output) && tell(output + " already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
    return refuse(edt5);
  const bool pages = IsDlgButtonChecked(dialog, rad3) == BST_CHECKED;
  // With all pages chosen the record gets the document's own limits as its range.
  int from = pd.nMinPage, to = pd.nMaxPage;
  if (pages) {
    // A limit of 0 means none was given: the range is then open from 1 up to 0xFFFF, the largest
    // page a WORD holds.
    const int low = pd.nMinPage ? pd.nMinPage : 1, high = pd.nMaxPage ? pd.nMaxPage : 0xFFFF;
    if ((from = Number(dialog, edt2, low, high)) < 0) return refuse(edt2);
    // The first page is the lower bound of the last one: with pages 1 to 10, from 4 and to 3 is
    // refused with the focus on the "to" field.
    if ((to = Number(dialog, edt3, from, high)) < 0) return refuse(edt3);
  }
  const int copies = Number(dialog, edt4, 1, kMaxCopies);
  if (copies < 0) return refuse(edt4);
  // The new block is made before the old one is freed, so that a failed allocation leaves the
  // record with valid names.
  HGLOBAL names = NewPrinterNames(output);
  if (!names) return false;
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  pd.hDevNames = names;
  // PD_ALLPAGES is 0, so it is the clearing of PD_PAGENUMS that selects all pages.
  pd.Flags = (pd.Flags & ~PD_PAGENUMS) | (pages ? PD_PAGENUMS : PD_ALLPAGES);
  pd.nFromPage = static_cast<WORD>(from);
  pd.nToPage = static_cast<WORD>(to);
  pd.nCopies = static_cast<WORD>(copies);
  if ((mode = static_cast<DEVMODEA*>(GlobalLock(pd.hDevMode)))) {
    mode->dmCopies = static_cast<short>(copies);
    mode->dmFields |= DM_COPIES;
    GlobalUnlock(pd.hDevMode);
  }
  LastOutput() = output;
  return true;
}

// Never destroys the window itself: it sets ended and leaves the rest to the loop in
// RunPrintDialog.
INT_PTR CALLBACK PrintDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    Fill(dialog, *reinterpret_cast<PrintDialogHost*>(lParam));
    return TRUE;
  }
  auto* host = reinterpret_cast<PrintDialogHost*>(GetWindowLongPtrA(dialog, DWLP_USER));
  // Messages sent before WM_INITDIALOG find no host yet. Enter and Esc pass this test as well,
  // since IsDialogMessage sends them as IDOK and IDCANCEL with a high word of 0, the value of
  // BN_CLICKED.
  if (!host || message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK:
      if (Take(dialog, *host)) host->ended = true, host->result = TRUE;
      return TRUE;
    case IDCANCEL:
      host->ended = true;
      return TRUE;
    case rad1:
    case rad3:
      // In the set-up form rad1 is the portrait button and there are no page fields to switch.
      if (!host->setup) EnablePages(dialog);
      return FALSE;
  }
  return FALSE;
}

}  // namespace

// The caller owns the block and frees it with GlobalFree; null when memory runs out.
HGLOBAL NewPrinterNames(const std::string& output) {
  // "WINSPOOL", the printer, the output: offsets in characters behind the record.
  const std::string texts = std::string("WINSPOOL") + '\0' + kPrinter + '\0' + output + '\0';
  HGLOBAL block = GlobalAlloc(GHND, sizeof(DEVNAMES) + texts.size());
  auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
  if (!names) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  // The record is four WORDs, 8 bytes, so the driver name is at 8, the printer at 8 + 9 = 17 and
  // the output at 17 + 4 = 21. The last member, 1, marks the default printer.
  const WORD base = sizeof(DEVNAMES);
  *names = DEVNAMES{base, static_cast<WORD>(base + 9), static_cast<WORD>(base + 9 + std::strlen(kPrinter) + 1), 1};
  std::memcpy(reinterpret_cast<char*>(names) + base, texts.data(), texts.size());
  GlobalUnlock(block);
  return block;
}

std::string PrinterOutput(HGLOBAL block) {
  const auto* names = static_cast<const DEVNAMES*>(GlobalLock(block));
  if (!names) return {};
  const size_t size = GlobalSize(block);
  std::string output;
  // An offset beyond the block gives an empty output, and strnlen stops at the block's end if the
  // text has no terminator.
  if (names->wOutputOffset < size) {
    const char* text = reinterpret_cast<const char*>(names) + names->wOutputOffset;
    output.assign(text, strnlen(text, size - names->wOutputOffset));
  }
  GlobalUnlock(block);
  return output;
}

BOOL RunPrintDialog(LPPRINTDLGA pd, DWORD& error) {
  error = 0;
  // The window keeps a pointer to this local, so the dialog must be destroyed before the function
  // returns.
  PrintDialogHost host;
  host.pd = pd;
  host.setup = (pd->Flags & PD_PRINTSETUP) != 0;
  const DialogTemplate frame = Layout(host.setup);
  // The top-level window is the one to disable, even when the caller names a child as the owner.
  HWND owner = pd->hwndOwner ? GetAncestor(pd->hwndOwner, GA_ROOT) : nullptr;
  HWND dialog = CreateDialogIndirectParamA(nullptr, &frame, owner, PrintDialogProc, reinterpret_cast<LPARAM>(&host));
  if (!dialog) {
    error = CDERR_DIALOGFAILURE;
    return FALSE;
  }
  // An owner that was disabled before the call must not come out of it enabled.
  const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOWNORMAL);
  MSG msg;
  // IsWindow ends the loop too when the window was destroyed by other means than OK or Cancel.
  while (!host.ended && IsWindow(dialog)) {
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0) {
      // WM_QUIT was meant for the caller's loop, so it is posted again; the dialog then ends like
      // a Cancel.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // The owner is enabled before the dialog goes away; otherwise Windows would pass the activation
  // to some other window.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return host.result;
}

UiAnswer AnswerWithPrintDialog(const UiCall& call) {
  UiAnswer answer;
  answer.result = 0;
  PRINTDLGA pd{};
  pd.lStructSize = sizeof(pd);
  pd.hwndOwner = call.owner;
  // PD_RETURNDEFAULT would answer without a dialog, PD_RETURNDC would leave a device context to
  // delete, and the set-up form has no file field.
  pd.Flags = call.style & ~(PD_RETURNDC | PD_RETURNDEFAULT | PD_PRINTSETUP);
  pd.nCopies = 1;
  if (PrintDlgA(&pd)) {
    answer.text = PrinterOutput(pd.hDevNames);
    answer.number = pd.nCopies;
    // OK without a file name counts as Cancel.
    answer.result = answer.text.empty() ? 0 : IDOK;
  }
  // The handles in the record belong to this function after either outcome.
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  return answer;
}

}  // namespace yrel::platform::win
