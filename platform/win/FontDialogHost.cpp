/*
 * Shows a modal font chooser built from a built-in layout or the caller's template and writes the
 * choice back into the caller's LOGFONT. RunFontDialog keeps the shared state on its stack and
 * passes it to the dialog procedure, which fills the controls at WM_INITDIALOG and reads them back
 * on OK. Headless, a UI responder answers in place of the message loop. Both paths finish through
 * the same flags, and the dialog must stay alive until its controls have been read.
 */
#include "platform/win/FontDialogHost.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/qt/GuiApplication.h"

namespace yrel::platform::win {
namespace {

// The faces the system's texts ask for; each maps to a free face of the same metrics.
const char* const kFaces[] = {"Arial", "Courier New", "MS Sans Serif", "Times New Roman"};
// The order matters: the index is a bit mask, 1 for italic and 2 for bold, as StyleOf builds it
// and ReadControls takes it apart. Index 3 is therefore "Bold Italic".
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kScreenDpi = 96;

// Must outlive the dialog, which keeps a raw pointer to it in DWLP_USER. `ended` stops the modal
// loop; `result` stays FALSE unless OK ends the dialog.
struct FontDialogHost {
  LPCHOOSEFONTA cf = nullptr;
  bool ended = false;
  BOOL result = FALSE;
};

// The control ids are what FillControls and ReadControls look up, so a caller's template takes
// part only through the same ids. Positions are in dialog units, not pixels.
DialogTemplate CommonLayout() {
  DialogTemplate t;
  t.cx = 264;
  t.cy = 147;
  t.caption = "Font";
  t.Add(WC_STATIC, "&Font:", stc1, SS_LEFT, 6, 3, 40, 9);
  t.Add(WC_COMBOBOX, "", cmb1, CBS_SIMPLE | WS_VSCROLL | WS_TABSTOP, 6, 13, 94, 54);
  t.Add(WC_STATIC, "Font St&yle:", stc2, SS_LEFT, 108, 3, 44, 9);
  t.Add(WC_COMBOBOX, "", cmb2, CBS_SIMPLE | WS_VSCROLL | WS_TABSTOP, 108, 13, 64, 54);
  t.Add(WC_STATIC, "&Size:", stc3, SS_LEFT, 179, 3, 30, 9);
  t.Add(WC_COMBOBOX, "", cmb3, CBS_SIMPLE | WS_VSCROLL | WS_TABSTOP, 179, 13, 32, 54);
  t.Add(WC_BUTTON, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 218, 6, 40, 14);
  t.Add(WC_BUTTON, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 218, 23, 40, 14);
  t.Add(WC_BUTTON, "Sample", grp2, BS_GROUPBOX, 98, 72, 160, 49);
  t.Add(WC_STATIC, "AaBbYyZz", stc5, SS_CENTER, 104, 81, 149, 37);
  return t;
}

// Pixels to points, rounded to nearest and ignoring the sign: -13 gives (936 + 48) / 96 = 10.
int PointsOf(LONG height) { return static_cast<int>((std::labs(height) * 72 + kScreenDpi / 2) / kScreenDpi); }
int StyleOf(const LOGFONTA& font) { return (font.lfItalic ? 1 : 0) + (font.lfWeight >= FW_BOLD ? 2 : 0); }

std::string Selected(HWND combo) {
  const LRESULT at = combo ? SendMessageA(combo, CB_GETCURSEL, 0, 0) : CB_ERR;
  if (at < 0) return {};
  char text[LF_FACESIZE + 16] = {};
  SendMessageA(combo, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(text));
  return text;
}

// A text missing from the list is added, so a face or size outside the tables, such as 15, can
// still be shown as the current choice.
void Select(HWND combo, const std::string& text) {
  if (!combo) return;
  LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  if (at < 0) at = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageA(combo, CB_SETCURSEL, at, 0);
}

void FillControls(HWND dialog, const CHOOSEFONTA& cf) {
  const LOGFONTA& font = *cf.lpLogFont;
  const bool initial = (cf.Flags & CF_INITTOLOGFONTSTRUCT) != 0;
  if (HWND faces = GetDlgItem(dialog, cmb1)) {
    for (const char* face : kFaces) SendMessageA(faces, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face));
    Select(faces, initial && font.lfFaceName[0] ? font.lfFaceName : kFaces[0]);
  }
  if (HWND styles = GetDlgItem(dialog, cmb2)) {
    for (const char* style : kStyles) SendMessageA(styles, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style));
    SendMessageA(styles, CB_SETCURSEL, initial ? StyleOf(font) : 0, 0);
  }
  if (HWND sizes = GetDlgItem(dialog, cmb3)) {
    for (int size : kSizes) SendMessageA(sizes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(size).c_str()));
    // A height of 0 names no size, so 8 is shown instead of "0".
    Select(sizes, std::to_string(initial && font.lfHeight ? PointsOf(font.lfHeight) : 8));
  }
}

// The choice the controls show; a control the template hides or lacks leaves its part of the font.
void ReadControls(HWND dialog, LOGFONTA& font) {
  auto shown = [&](int id) {
    HWND control = GetDlgItem(dialog, id);
    // Tests the control's own style bit rather than IsWindowVisible, so the answer does not depend
    // on whether the dialog itself is showing.
    return control && (GetWindowLongPtrA(control, GWL_STYLE) & WS_VISIBLE) ? control : nullptr;
  };
  if (HWND faces = shown(cmb1)) {
    const std::string face = Selected(faces);
    if (!face.empty()) {
      std::memset(font.lfFaceName, 0, LF_FACESIZE);
      std::strncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    }
  }
  if (HWND styles = shown(cmb2)) {
    const LRESULT style = SendMessageA(styles, CB_GETCURSEL, 0, 0);
    // An unchanged style is left alone, which keeps finer weights: 900 shows as "Bold" and stays
    // 900 instead of falling to FW_BOLD.
    if (style >= 0 && style != StyleOf(font)) {
      font.lfItalic = (style & 1) ? 1 : 0;
      font.lfWeight = (style & 2) ? FW_BOLD : FW_NORMAL;
    }
  }
  if (HWND sizes = shown(cmb3)) {
    const int points = std::atoi(Selected(sizes).c_str());
    // Written only when the points differ, because several heights share one size: -14 and -15
    // both show 11, and rewriting would turn -14 into -15. For a new size of 10, -(960 + 36) / 72
    // truncates to -13; the negative sign asks for character height.
    if (points > 0 && points != PointsOf(font.lfHeight)) font.lfHeight = -(points * kScreenDpi + 36) / 72;
  }
}

// Does not destroy the window; RunFontDialog does that afterwards. On Cancel the caller's font is
// left untouched.
void End(HWND dialog, FontDialogHost& host, BOOL ok) {
  if (ok) ReadControls(dialog, *host.cf->lpLogFont);
  host.ended = true;
  host.result = ok;
}

INT_PTR CALLBACK FontDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* host = reinterpret_cast<FontDialogHost*>(lParam);
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    FillControls(dialog, *host->cf);
    return TRUE;
  }
  auto* host = reinterpret_cast<FontDialogHost*>(GetWindowLongPtrA(dialog, DWLP_USER));
  // Messages arriving before WM_INITDIALOG find no host yet. Combo box notifications carry another
  // code and drop out, while Enter and Escape, turned into commands by IsDialogMessageA, carry 0
  // like BN_CLICKED and pass.
  if (!host || message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
  if (LOWORD(wParam) == IDOK) End(dialog, *host, TRUE);
  else if (LOWORD(wParam) == IDCANCEL) End(dialog, *host, FALSE);
  else return FALSE;
  return TRUE;
}

void PumpFontDialogQueue() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace

// Expects cf and cf->lpLogFont to be non-null. After FALSE, `error` is 0 for Cancel and nonzero
// when the template or window could not be had.
BOOL RunFontDialog(LPCHOOSEFONTA cf, DWORD& error) {
  error = 0;
  DialogTemplate frame;
  if (cf->Flags & CF_ENABLETEMPLATE) {
    const DialogTemplate* custom = yrel::platform::FindDialogResource(cf->hInstance, cf->lpTemplateName);
    if (!custom) {
      error = CDERR_FINDRESFAILURE;
      return FALSE;
    }
    frame = *custom;
    // Works on a copy of the resource. A child style would not fit an owned top-level window, and
    // without WS_VISIBLE the dialog stays hidden until its controls are filled.
    frame.style = (frame.style & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP;
  } else {
    frame = CommonLayout();
  }
  FontDialogHost host;
  host.cf = cf;
  HWND owner = cf->hwndOwner ? GetAncestor(cf->hwndOwner, GA_ROOT) : nullptr;
  HWND dialog = CreateDialogIndirectParamA(cf->hInstance, &frame, owner, FontDialogProc, reinterpret_cast<LPARAM>(&host));
  if (!dialog) {
    error = CDERR_DIALOGFAILURE;
    return FALSE;
  }
  // Remembered so that an owner already disabled, for instance by an outer modal dialog, is not
  // enabled on the way out.
  const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOWNORMAL);
  if (yrel::platform::IsHeadless()) {
    PumpFontDialogQueue();
    yrel::platform::UiCall call;
    call.kind = yrel::platform::UiKind::ChooseFont;
    call.owner = cf->hwndOwner;
    call.window = dialog;
    call.caption = frame.caption.empty() ? "Font" : frame.caption;
    call.text = cf->lpLogFont->lfFaceName;
    call.style = cf->Flags;
    // The responder may choose in the controls or press a button itself;
    // an answer's face and height win over the controls.
    const yrel::platform::UiAnswer answer = yrel::platform::AskUi(call);
    // A button pressed by the responder has already ended the dialog, and that outcome stands over
    // answer.result.
    if (!host.ended && IsWindow(dialog)) End(dialog, host, answer.result ? TRUE : FALSE);
    if (host.result) {
      LOGFONTA& font = *cf->lpLogFont;
      if (!answer.text.empty()) {
        std::memset(font.lfFaceName, 0, LF_FACESIZE);
        std::strncpy(font.lfFaceName, answer.text.c_str(), LF_FACESIZE - 1);
      }
      // Taken as a raw lfHeight, not points; 0 keeps the height read from the controls.
      if (answer.number) font.lfHeight = answer.number;
      if (cf->Flags & CF_EFFECTS) cf->rgbColors = answer.color;
    }
  } else {
    MSG msg;
    while (!host.ended && IsWindow(dialog)) {
      const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
      if (got <= 0) {
        // WM_QUIT is posted again so that the caller's outer loop sees it too; the dialog then
        // returns FALSE.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (!IsDialogMessageA(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
  }
  // Enabled before the dialog is destroyed, so the owner already accepts input when activation
  // moves on.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return host.result;
}

}  // namespace yrel::platform::win
