// The common dialogs through the UI service.
#include "platform/win/CommonDialogs.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/PathLayer.h"
#include "platform/win/FileDialogHost.h"
#include "platform/win/FontDialogHost.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/PrintDialogHost.h"
#include "platform/win/UiService.h"
#include "platform/win/qt/GuiApplication.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

thread_local DWORD t_error = 0;
std::atomic<bool> g_defaultPrinter{true};

// "Text (*.txt)\0*.txt\0\0" as "Text (*.txt)|*.txt".
std::string FilterText(LPCSTR filter) {
  std::string out;
  if (!filter) return out;
  for (const char* p = filter; *p; p += std::strlen(p) + 1) {
    if (!out.empty()) out += '|';
    out += p;
  }
  return out;
}

BOOL FileDialog(LPOPENFILENAMEA ofn, yrel::platform::UiKind kind) {
  t_error = 0;
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAMEA)) {
    t_error = CDERR_STRUCTSIZE;
    return FALSE;
  }
  // A hook or template, or a user on a desktop with nobody answering for
  // them: the program's own dialog, which takes and gives paths in the
  // program's spelling (C:\Data\x.qvb) as every other dialog does.
  const bool shown = !yrel::platform::IsHeadless() && !yrel::platform::UiAnswerScripted();
  if ((ofn->Flags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE)) || shown)
    return yrel::platform::win::RunHookedFileDialog(ofn, kind == yrel::platform::UiKind::SaveFile, t_error);
  yrel::platform::UiCall call;
  call.kind = kind;
  call.owner = ofn->hwndOwner;
  call.text = FilterText(ofn->lpstrFilter);
  call.caption = ofn->lpstrTitle ? ofn->lpstrTitle : (kind == yrel::platform::UiKind::OpenFile ? "Open" : "Save As");
  call.style = ofn->Flags;
  // The dialog starts at the file given, else in the initial folder.
  // The file buffer is read no further than its size: a caller's buffer
  // need not end in a zero.
  const std::string file = ofn->lpstrFile && ofn->nMaxFile
                               ? std::string(ofn->lpstrFile, ::strnlen(ofn->lpstrFile, ofn->nMaxFile))
                               : std::string();
  std::string start = !file.empty() && file.size() < ofn->nMaxFile ? file : std::string();
  // A bare name (no folder of its own) stands in the initial folder; a
  // pattern ("*.cal") only filters, so the dialog starts in that folder.
  if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir &&
      (start.empty() || start.find_first_of("\\/:") == std::string::npos)) {
    const std::string folder = ofn->lpstrInitialDir;
    const bool pattern = start.find_first_of("*?") != std::string::npos;
    start = start.empty() || pattern ? folder
                                     : folder + (folder.back() == '\\' || folder.back() == '/' ? "" : "\\") + start;
  }
  if (!start.empty() && !yrel::platform::ToPosixPath(start.c_str(), call.path)) call.path.clear();
  yrel::platform::UiAnswer answer = yrel::platform::AskUi(call);
  if (!answer.result || answer.text.empty()) return FALSE;
  // Several files (one name a line): "folder\0name\0name\0\0", the names of
  // the first one's folder; a name of another folder keeps its path.
  if (kind == yrel::platform::UiKind::OpenFile && (ofn->Flags & OFN_ALLOWMULTISELECT) &&
      answer.text.find('\n') != std::string::npos) {
    std::vector<std::string> names;
    for (size_t at = 0; at <= answer.text.size();) {
      const size_t end = std::min(answer.text.find('\n', at), answer.text.size());
      if (end > at) names.push_back(answer.text.substr(at, end - at));
      at = end + 1;
    }
    const size_t slash = names[0].find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : names[0].substr(0, slash);
    std::string list = folder + '\0';
    for (const std::string& name : names) {
      const bool here = !folder.empty() && name.size() > folder.size() + 1 && name.compare(0, folder.size(), folder) == 0 &&
                        (name[folder.size()] == '\\' || name[folder.size()] == '/');
      list += (here ? name.substr(folder.size() + 1) : name) + '\0';
    }
    list += '\0';
    if (!ofn->lpstrFile || list.size() > ofn->nMaxFile) {
      if (ofn->lpstrFile && ofn->nMaxFile >= 2) *reinterpret_cast<WORD*>(ofn->lpstrFile) = static_cast<WORD>(list.size());
      t_error = FNERR_BUFFERTOOSMALL;
      return FALSE;
    }
    std::memcpy(ofn->lpstrFile, list.data(), list.size());
    ofn->nFileOffset = static_cast<WORD>(folder.size() + 1);
    ofn->nFileExtension = 0;
    if (answer.number > 0) ofn->nFilterIndex = static_cast<DWORD>(answer.number);
    return TRUE;
  }
  std::string path = answer.text;
  // A saved name without an extension takes the default one.
  size_t slash = path.find_last_of("/\\");
  size_t name = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.find('.', name);
  if (dot == std::string::npos && ofn->lpstrDefExt && *ofn->lpstrDefExt) path += std::string(".") + ofn->lpstrDefExt;
  if (!ofn->lpstrFile || path.size() + 1 > ofn->nMaxFile) {
    // The caller's buffer is too small: its first WORD gets the size needed.
    if (ofn->lpstrFile && ofn->nMaxFile >= 2) *reinterpret_cast<WORD*>(ofn->lpstrFile) = static_cast<WORD>(path.size() + 1);
    t_error = FNERR_BUFFERTOOSMALL;
    return FALSE;
  }
  std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
  dot = path.rfind('.');
  ofn->nFileOffset = static_cast<WORD>(name);
  ofn->nFileExtension = static_cast<WORD>(dot == std::string::npos || dot < name ? path.size() : dot + 1);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
    std::string title = path.substr(name);
    size_t n = std::min<size_t>(title.size(), ofn->nMaxFileTitle - 1);
    std::memcpy(ofn->lpstrFileTitle, title.data(), n);
    ofn->lpstrFileTitle[n] = 0;
  }
  if (answer.number > 0) ofn->nFilterIndex = static_cast<DWORD>(answer.number);
  return TRUE;
}

}  // namespace

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) { return FileDialog(ofn, yrel::platform::UiKind::OpenFile); }
BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn) { return FileDialog(ofn, yrel::platform::UiKind::SaveFile); }

BOOL ChooseColorA(LPCHOOSECOLORA cc) {
  t_error = 0;
  if (!cc || cc->lStructSize != sizeof(CHOOSECOLORA)) {
    t_error = CDERR_STRUCTSIZE;
    return FALSE;
  }
  yrel::platform::UiCall call;
  call.kind = yrel::platform::UiKind::ChooseColor;
  call.owner = cc->hwndOwner;
  call.caption = "Color";
  call.style = cc->Flags;
  if (cc->Flags & CC_RGBINIT) call.text = std::to_string(cc->rgbResult);
  yrel::platform::UiAnswer answer = yrel::platform::AskUi(call);
  if (!answer.result) return FALSE;
  cc->rgbResult = answer.color;
  return TRUE;
}

BOOL ChooseFontA(LPCHOOSEFONTA cf) {
  t_error = 0;
  if (!cf || cf->lStructSize != sizeof(CHOOSEFONTA) || !cf->lpLogFont) {
    t_error = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (!yrel::platform::win::RunFontDialog(cf, t_error)) return FALSE;
  // Point size from the height at the screen's resolution.
  cf->iPointSize = std::abs(cf->lpLogFont->lfHeight) * 720 / 96;
  return TRUE;
}

BOOL PrintDlgA(LPPRINTDLGA pd) {
  t_error = 0;
  if (!pd || pd->lStructSize != sizeof(PRINTDLGA)) {
    t_error = CDERR_STRUCTSIZE;
    return FALSE;
  }
  // On a desktop, unless a script answers for the user, the dialog is shown
  // over the printer's settings and names.
  const bool shown = !(pd->Flags & PD_RETURNDEFAULT) && !yrel::platform::IsHeadless() &&
                     !yrel::platform::UiAnswerScripted();
  if (!(pd->Flags & PD_RETURNDEFAULT) && !shown) {
    yrel::platform::UiCall call;
    call.kind = yrel::platform::UiKind::PrintSetup;
    call.owner = pd->hwndOwner;
    call.caption = "Print";
    call.style = pd->Flags;
    yrel::platform::UiAnswer answer = yrel::platform::AskUi(call);
    if (!answer.result) return FALSE;
  }
  if (!g_defaultPrinter.load()) {
    t_error = PDERR_NODEFAULTPRN;
    return FALSE;
  }
  // The one printer's settings and names, when the caller has none yet.
  if (!pd->hDevMode) {
    pd->hDevMode = GlobalAlloc(GHND, sizeof(DEVMODEA));
    if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(pd->hDevMode))) {
      DocumentPropertiesA(pd->hwndOwner, nullptr, nullptr, mode, nullptr, DM_OUT_BUFFER);
      GlobalUnlock(pd->hDevMode);
    }
  }
  if (!pd->hDevNames) pd->hDevNames = yrel::platform::win::NewPrinterNames("");
  if (shown && !yrel::platform::win::RunPrintDialog(pd, t_error)) return FALSE;
  if (pd->Flags & PD_RETURNDC) {
    const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(pd->hDevMode));
    pd->hDC = CreateDCA("WINSPOOL", "PDF", nullptr, mode);
    if (mode) GlobalUnlock(pd->hDevMode);
  }
  if (!(pd->Flags & PD_PAGENUMS)) pd->nFromPage = pd->nMinPage, pd->nToPage = pd->nMaxPage;
  return TRUE;
}

DWORD CommDlgExtendedError() { return t_error; }

void yrel::platform::SetDefaultPrinterPresent(bool present) { g_defaultPrinter.store(present); }
