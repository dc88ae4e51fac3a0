// The hooked file dialog: a real dialog window with the standard controls,
// the caller's child template below them (explorer style) or in their place
// (old style), and the hook told of start, selection, folder, type and OK.
// Headless the UI service answers it step by step (CommonDialogs.h).
#include "platform/win/FileDialogHost.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Directory.h"
#include "platform/base/FileApi.h"
#include "platform/base/PathLayer.h"
#include "platform/win/DialogPaths.h"
#include "platform/win/Dialogs.h"
#include "platform/win/UiService.h"
#include "platform/win/qt/GuiApplication.h"

namespace yrel::platform::win {
namespace {

// The most answers a headless dialog takes. A script whose answers keep leaving the dialog open
// would otherwise loop without end.
constexpr int kMaxScriptedSteps = 16;

// One running dialog; lives on the stack of RunHookedFileDialog and is
// reached from its window through the table below (DWLP_USER stays the
// hook's, whose procedure an old-style template shares).
struct FileDialogHost {
  // The caller's own record, not a copy: the filter index, the path and the offsets are written
  // straight into it.
  LPOPENFILENAMEA ofn = nullptr;
  bool save = false;
  bool explorer = false;
  HWND dialog = nullptr;
  HWND child = nullptr;  // the child template's window (explorer style)
  // The folder listed now, already folded; relative names are joined to it.
  std::string folder;
  // Kept without its leading dot once set through CDM_SETDEFEXT, since CheckFile adds the dot.
  std::string defaultExtension;
  std::vector<std::pair<std::string, std::string>> filters;  // description, patterns
  // Set by End and watched by the message loops. The window itself lives on until the loop has
  // finished.
  bool ended = false;
  BOOL result = FALSE;
  // Stays 0 for a plain cancel, so the caller can tell it from a buffer that was too small.
  DWORD error = 0;
};

// The running dialogs by window (main thread only; nested dialogs possible).
std::map<HWND, FileDialogHost*>& Hosts() {
  // Allocated once and not freed, so no destructor runs on it at exit.
  static auto* hosts = new std::map<HWND, FileDialogHost*>;
  return *hosts;
}

FileDialogHost* HostOf(HWND dialog) {
  const auto found = Hosts().find(dialog);
  // Null for a window that is not a running dialog, and also for messages that reach a dialog
  // before WM_INITDIALOG has registered it.
  return found == Hosts().end() ? nullptr : found->second;
}

std::vector<std::pair<std::string, std::string>> FilterPairs(LPCSTR filter) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!filter) return pairs;
  // The filter is a run of zero-terminated strings closed by an empty one. For "Text\0*.txt\0\0"
  // the pointer moves 5 bytes past the description and 6 past the pattern, then meets the closing
  // zero.
  for (const char* p = filter; *p;) {
    std::string description = p;
    p += description.size() + 1;
    // A description without a pattern is dropped, and the list ends there.
    if (!*p) break;
    std::string pattern = p;
    p += pattern.size() + 1;
    pairs.emplace_back(description, pattern);
  }
  return pairs;
}

// Matches a whole name without regard to case; "?" stands for one byte and "*" for any run,
// including an empty one. The "*" case tries the rest of the pattern at each later place in the
// name. For "*.t?t" and "a.TXT" the try at "a" fails and the one at ".TXT" succeeds.
bool GlobMatch(const char* pattern, const char* name) {
  for (; *pattern; ++pattern, ++name) {
    if (*pattern == '*') {
      for (const char* rest = name;; ++rest) {
        if (GlobMatch(pattern + 1, rest)) return true;
        // The rest of the pattern has been tried against the empty tail as well, so nothing is
        // left to match.
        if (!*rest) return false;
      }
    }
    if (!*name) return false;
    if (*pattern != '?' && std::tolower(static_cast<unsigned char>(*pattern)) !=
                               std::tolower(static_cast<unsigned char>(*name)))
      return false;
  }
  // The pattern is used up; characters left in the name mean no match.
  return !*name;
}

bool MatchesAny(const std::string& patterns, const std::string& name) {
  size_t at = 0;
  // The bound includes the end of the string, so the last pattern, which has no semicolon after
  // it, is tested too.
  while (at <= patterns.size()) {
    size_t end = patterns.find(';', at);
    if (end == std::string::npos) end = patterns.size();
    std::string one = patterns.substr(at, end - at);
    one.erase(0, one.find_first_not_of(' '));
    // "*.*" is taken apart from GlobMatch because it must also accept names without a dot, such as
    // "README".
    if (one == "*.*" || (!one.empty() && GlobMatch(one.c_str(), name.c_str()))) return true;
    at = end + 1;
  }
  return false;
}

bool IsAbsolute(const std::string& path) {
  // A drive prefix alone is enough, so "C:name" is not joined to a folder.
  return !path.empty() && (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':'));
}

// The separator of a path's spelling: a drive or a leading backslash makes a
// Windows path, a leading slash a POSIX one, whatever the later names use.
char SeparatorOf(const std::string& folder) {
  if ((folder.size() > 1 && folder[1] == ':') || (!folder.empty() && folder[0] == '\\')) return '\\';
  if (!folder.empty() && folder[0] == '/') return '/';
  // A relative path gets a backslash only when it already uses backslashes and no slash: "a\b"
  // does, while "a" and "a/b\c" get a slash.
  return folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos ? '\\' : '/';
}

std::string Join(const std::string& folder, const std::string& name) {
  // An absolute name replaces the folder. An empty name is not absolute, so Join(folder, "") gives
  // the folder ending in one separator, which PressOkForSeveral uses to measure a prefix.
  if (IsAbsolute(name) || folder.empty()) return name;
  const char last = folder.back();
  return last == '/' || last == '\\' ? folder + name : folder + SeparatorOf(folder) + name;
}

std::string TextOf(HWND control) {
  if (!control) return std::string();
  const int length = GetWindowTextLengthA(control);
  // One byte more than the reported length, for the terminating zero; the text is then cut at its
  // first zero.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(control, text.data(), length + 1);
  text.resize(std::strlen(text.c_str()));
  return text;
}

// The selected entry of a list box; empty without a selection.
std::string SelectedText(HWND list) {
  const LRESULT at = list ? SendMessageA(list, LB_GETCURSEL, 0, 0) : -1;
  // LB_ERR is -1, so a missing list and a list without a selection end here alike.
  if (at < 0) return std::string();
  std::string text(static_cast<size_t>(SendMessageA(list, LB_GETTEXTLEN, at, 0)) + 1, '\0');
  SendMessageA(list, LB_GETTEXT, at, reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

HWND Control(FileDialogHost& host, int id) { return GetDlgItem(host.dialog, id); }

bool MultiSelect(const FileDialogHost& host) { return host.ofn->Flags & OFN_ALLOWMULTISELECT; }

// What the name field shows of the files chosen in the list: the name of
// one, each of several in quotes ("a.fcs" "b.fcs").
std::string ChosenNames(FileDialogHost& host) {
  HWND files = Control(host, lst1);
  if (!MultiSelect(host)) return SelectedText(files);
  const LRESULT count = files ? SendMessageA(files, LB_GETSELCOUNT, 0, 0) : 0;
  // Covers an empty selection, a missing list and the negative error a single-selection list
  // returns.
  if (count <= 0) return std::string();
  std::vector<INT> chosen(static_cast<size_t>(count));
  SendMessageA(files, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(chosen.data()));
  std::string names;
  for (INT at : chosen) {
    std::string name(static_cast<size_t>(SendMessageA(files, LB_GETTEXTLEN, at, 0)) + 1, '\0');
    SendMessageA(files, LB_GETTEXT, at, reinterpret_cast<LPARAM>(name.data()));
    name.resize(std::strlen(name.c_str()));
    // A lone name stays unquoted, so the field reads the same as in a single-selection dialog.
    names += count == 1 ? name : (names.empty() ? "" : " ") + ("\"" + name + "\"");
  }
  return names;
}

// The names typed in the name field: each quoted one, else the whole text.
std::vector<std::string> TypedNames(const std::string& typed) {
  std::vector<std::string> names;
  if (typed.find('"') == std::string::npos) {
    if (!typed.empty()) names.push_back(typed);
    return names;
  }
  // Walks from quote to quote. In "a.txt" "b c.txt", quotes included, the first pair is at 0 and
  // 6, the search goes on at 7, and the second pair is at 8 and 16. An opening quote without a
  // partner ends the walk, and an empty pair gives no name.
  for (size_t at = typed.find('"'); at != std::string::npos; at = typed.find('"', at)) {
    const size_t end = typed.find('"', at + 1);
    if (end == std::string::npos) break;
    if (end > at + 1) names.push_back(typed.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return names;
}

// Sends a CDN_ notice to the window the hook serves: the child in explorer style, otherwise the
// dialog, where DialogProc passes it to the hook. Without a hook or a target the result is 0,
// which the OK handlers read as consent to close.
LRESULT Notify(FileDialogHost& host, UINT code, LPSTR file = nullptr) {
  HWND target = host.explorer ? host.child : host.dialog;
  if (!target || !host.ofn->lpfnHook) return 0;
  OFNOTIFYA notice{};
  notice.hdr.hwndFrom = host.dialog;
  notice.hdr.idFrom = 0;
  notice.hdr.code = code;
  notice.lpOFN = host.ofn;
  notice.pszFile = file;
  return SendMessageA(target, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
}

// Lists the folder's subfolders and the files of the chosen type.
void FillLists(FileDialogHost& host) {
  // A caller's template may leave out any of these controls, so each is tested before use.
  HWND files = Control(host, lst1), folders = Control(host, lst2), shown = Control(host, cmb2);
  if (files) SendMessageA(files, LB_RESETCONTENT, 0, 0);
  if (folders) SendMessageA(folders, LB_RESETCONTENT, 0, 0);
  if (shown) {
    SendMessageA(shown, CB_RESETCONTENT, 0, 0);
    SendMessageA(shown, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(host.folder.c_str()));
    SendMessageA(shown, CB_SETCURSEL, 0, 0);
  }
  std::string posix;
  // The lists were emptied first, so a folder that cannot be translated shows nothing rather than
  // the previous folder's files.
  if (!yrel::platform::ToPosixPath(host.folder.c_str(), posix)) return;
  std::vector<std::string> fileNames, folderNames;
  std::error_code error;
  // With the error code a folder that cannot be opened yields an empty listing instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(posix, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory(error)) folderNames.push_back(name);
    else fileNames.push_back(name);
  }
  std::sort(fileNames.begin(), fileNames.end());
  std::sort(folderNames.begin(), folderNames.end());
  if (folders) {
    // The root has no parent to offer. Elsewhere ".." is an ordinary entry, which Folded resolves
    // when it is entered.
    if (posix != "/") SendMessageA(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(".."));
    for (const auto& name : folderNames) SendMessageA(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  if (!files || (host.ofn->Flags & OFN_DIRECTORYONLY)) return;
  // The record counts types from 1, and 0 falls back to the first. An index past the list, or a
  // dialog without filters, shows all files.
  const size_t type = host.ofn->nFilterIndex ? host.ofn->nFilterIndex - 1 : 0;
  const std::string patterns = type < host.filters.size() ? host.filters[type].second : std::string("*.*");
  for (const auto& name : fileNames)
    if (MatchesAny(patterns, name)) SendMessageA(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

// `path` with "." and ".." names folded away, in its own spelling.
std::string Folded(const std::string& path) {
  const char separator = SeparatorOf(path);
  std::vector<std::string> names;
  size_t at = 0;
  std::string head;
  // A drive prefix is set aside so that ".." cannot remove it: "C:\a\..\b" keeps "C:" as head,
  // drops "a" and becomes "C:\b".
  if (path.size() > 1 && path[1] == ':') head = path.substr(0, 2), at = 2;
  const bool rooted = at < path.size() && (path[at] == '/' || path[at] == '\\');
  while (at <= path.size()) {
    size_t end = path.find_first_of("/\\", at);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(at, end - at);
    if (name == "..") {
      // At the top there is nothing left to remove, so "/.." folds to "/".
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    // Steps over the separator. Doubled or trailing ones give empty names, which are skipped
    // above.
    at = end + 1;
  }
  std::string out = head + (rooted ? std::string(1, separator) : std::string());
  for (size_t i = 0; i < names.size(); ++i) out += (i ? std::string(1, separator) : std::string()) + names[i];
  // A path that folds away entirely becomes a single separator, so the result is not empty.
  return out.empty() ? std::string(1, separator) : out;
}

void EnterFolder(FileDialogHost& host, const std::string& folder) {
  // Takes a plain name, ".." or an absolute path, since Join lets an absolute one replace the
  // current folder. Whether the folder exists is not tested here.
  host.folder = Folded(Join(host.folder, folder));
  SetWindowTextA(Control(host, edt1), "");
  FillLists(host);
  // Sent last, so a hook that asks for the folder or looks at the lists finds the new ones.
  Notify(host, CDN_FOLDERCHANGE);
}

void SelectType(FileDialogHost& host, int index) {
  // Types count from 1 here. The combo box's "no selection" arrives as -1 + 1 = 0 and is ignored.
  if (index < 1 || static_cast<size_t>(index) > host.filters.size()) return;
  SendMessageA(Control(host, cmb1), CB_SETCURSEL, index - 1, 0);
  // Choosing the current type again neither rebuilds the list nor tells the hook.
  if (host.ofn->nFilterIndex == static_cast<DWORD>(index)) return;
  // Must come before FillLists, which reads the type from the record.
  host.ofn->nFilterIndex = static_cast<DWORD>(index);
  FillLists(host);
  Notify(host, CDN_TYPECHANGE);
}

bool Ask(FileDialogHost& host, const std::string& text, UINT style) {
  const int answer = MessageBoxA(host.dialog, text.c_str(), host.ofn->lpstrTitle ? host.ofn->lpstrTitle : "", style);
  // A message with only an OK button thus counts as agreed; the result matters for the Yes/No
  // question.
  return answer == IDYES || answer == IDOK;
}

// Fills the caller's record with `path`; false when its buffer is too small.
bool StorePath(FileDialogHost& host, const std::string& path) {
  OPENFILENAMEA& ofn = *host.ofn;
  if (!ofn.lpstrFile || path.size() + 1 > ofn.nMaxFile) {
    // When the buffer is too small, its first two bytes carry the size needed, the zero included,
    // provided it has room for them.
    if (ofn.lpstrFile && ofn.nMaxFile >= 2) *reinterpret_cast<WORD*>(ofn.lpstrFile) = static_cast<WORD>(path.size() + 1);
    host.error = FNERR_BUFFERTOOSMALL;
    return false;
  }
  std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
  const size_t slash = path.find_last_of("/\\");
  // Offsets into the stored path. For "/home/u/a.fcs" the last slash is at 7 and the dot at 9, so
  // the name starts at 8 and the extension at 10.
  const size_t name = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.rfind('.');
  ofn.nFileOffset = static_cast<WORD>(name);
  // A dot before the name belongs to a folder. Without an extension the offset points at the
  // terminating zero.
  ofn.nFileExtension = static_cast<WORD>(dot == std::string::npos || dot < name ? path.size() : dot + 1);
  if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
    const std::string title = path.substr(name);
    // The title is cut to its buffer; unlike the full path, a short buffer here is no error.
    const size_t n = std::min<size_t>(title.size(), ofn.nMaxFileTitle - 1);
    std::memcpy(ofn.lpstrFileTitle, title.data(), n);
    ofn.lpstrFileTitle[n] = 0;
  }
  return true;
}

void End(FileDialogHost& host, BOOL result) {
  // Only marks and hides. Handlers further up the call stack still use the window, so
  // RunHookedFileDialog destroys it once its loop is done.
  host.ended = true;
  host.result = result;
  ShowWindow(host.dialog, SW_HIDE);
}

// A file path typed, with the default extension, checked against the
// flags as the user is told; false when the dialog stays open.
bool CheckFile(FileDialogHost& host, std::string& path) {
  // Position of the last separator, used to tell a dot in the name from one in a folder. With
  // default extension "fcs", "/v1.2/data" has its dot at 3 and its slash at 5, so it becomes
  // "/v1.2/data.fcs". The caller's string is changed, so the extended path is what gets stored.
  const size_t name = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  if ((dot == std::string::npos || (name != std::string::npos && dot < name)) && !host.defaultExtension.empty())
    path += "." + host.defaultExtension;
  const DWORD flags = host.ofn->Flags;
  // Either flag requires the parent folder, and it is tested first so that the message names the
  // right cause.
  if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolder(ParentOf(path))) {
    Ask(host, path + "\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if ((flags & OFN_FILEMUSTEXIST) && !Exists(path)) {
    Ask(host, path + "\nFile not found.\nCheck the file name and try again.", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // The question is put only for an existing file in a save dialog with the flag set; just a
  // refusal keeps the dialog open.
  return !(host.save && (flags & OFN_OVERWRITEPROMPT) && Exists(path) &&
           !Ask(host, path + " already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION));
}

// OK with several files (a list that allows it): each is checked, then the
// record gets the folder and the names, each ended by a zero, and a zero
// after the last; a name with a folder of its own keeps it.
void PressOkForSeveral(FileDialogHost& host, const std::vector<std::string>& names) {
  // Folder "/d" with names "a" and "b" gives "/d\0a\0b\0\0", 8 bytes in all.
  std::string list = host.folder + '\0';
  for (const std::string& name : names) {
    std::string path = Join(host.folder, name);
    // The first name that fails leaves the dialog open and the caller's record as it was.
    if (!CheckFile(host, path)) return;
    // Cuts the folder and its separator off the checked path rather than using the typed name, so
    // an added default extension is kept.
    list += (IsAbsolute(name) ? path : path.substr(Join(host.folder, "").size())) + '\0';
  }
  list += '\0';
  OPENFILENAMEA& ofn = *host.ofn;
  if (!ofn.lpstrFile || list.size() > ofn.nMaxFile) {
    if (ofn.lpstrFile && ofn.nMaxFile >= 2) *reinterpret_cast<WORD*>(ofn.lpstrFile) = static_cast<WORD>(list.size());
    host.error = FNERR_BUFFERTOOSMALL;
    End(host, FALSE);
    return;
  }
  std::memcpy(ofn.lpstrFile, list.data(), list.size());
  // Points at the first name, just past the folder's zero: 3 for "/d".
  ofn.nFileOffset = static_cast<WORD>(host.folder.size() + 1);
  ofn.nFileExtension = 0;
  if (Notify(host, CDN_FILEOK)) return;
  End(host, TRUE);
}

// OK: a folder typed is entered (and chosen in directory-only mode); a file
// is checked, stored and offered to the hook, which may keep the dialog open.
void PressOk(FileDialogHost& host) {
  std::string typed = TextOf(Control(host, edt1));
  while (!typed.empty() && typed.back() == ' ') typed.pop_back();
  const bool directoryOnly = host.ofn->Flags & OFN_DIRECTORYONLY;
  // Quotes mean a list of names only where several files may be chosen; elsewhere they stay part
  // of the text.
  if (MultiSelect(host) && !directoryOnly && TypedNames(typed).size() > 1) {
    PressOkForSeveral(host, TypedNames(typed));
    return;
  }
  // A single quoted name loses its quotes here and then goes the ordinary way.
  if (MultiSelect(host) && !directoryOnly && TypedNames(typed).size() == 1) typed = TypedNames(typed)[0];
  std::string path = typed.empty() ? host.folder : Join(host.folder, typed);
  // OK on an empty field does nothing, except in directory-only mode, where it takes the folder
  // shown.
  if (typed.empty()) {
    if (!directoryOnly) return;
  } else if (IsFolder(path)) {
    // EnterFolder changes host.folder to its folded form, so in directory-only mode the path is
    // read back from there before it is stored.
    EnterFolder(host, path);
    if (!directoryOnly) return;
    path = host.folder;
  } else if (directoryOnly) {
    Ask(host, path + "\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONEXCLAMATION);
    return;
  } else if (!CheckFile(host, path)) {
    return;
  }
  if (!StorePath(host, path)) {
    // Ends with FALSE; StorePath has already set the error that the caller will get.
    End(host, FALSE);
    return;
  }
  // The record is filled before the hook is asked, so the hook can inspect the choice. A nonzero
  // answer leaves the dialog open with those values in the record.
  if (Notify(host, CDN_FILEOK)) return;
  End(host, TRUE);
}

// Answers the hook's CDM_ requests through DWLP_MSGRESULT.
bool Request(FileDialogHost& host, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
  // Copies at most wParam - 1 bytes and a zero, yet answers with the full size: "abc" into 3 bytes
  // gives "ab" and the answer 4. A caller can thus ask with no buffer to learn the size.
  auto give = [&](const std::string& text) {
    if (lParam && wParam > 0) {
      const size_t n = std::min<size_t>(text.size(), wParam - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = 0;
    }
    answer = static_cast<LRESULT>(text.size() + 1);
  };
  switch (message) {
    case CDM_GETSPEC: give(TextOf(Control(host, edt1))); return true;
    case CDM_GETFILEPATH: {
      const std::string typed = TextOf(Control(host, edt1));
      // The text as typed, joined to the folder; the default extension is not added until OK.
      give(typed.empty() ? host.folder : Join(host.folder, typed));
      return true;
    }
    case CDM_GETFOLDERPATH: give(host.folder); return true;
    case CDM_SETCONTROLTEXT:
      answer = SetWindowTextA(Control(host, static_cast<int>(wParam)), reinterpret_cast<LPCSTR>(lParam));
      return true;
    // ShowWindow returns the former visibility, so its result is replaced with TRUE.
    case CDM_HIDECONTROL: answer = ShowWindow(Control(host, static_cast<int>(wParam)), SW_HIDE), answer = TRUE; return true;
    case CDM_SETDEFEXT:
      host.defaultExtension = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      // CheckFile adds its own dot, so ".fcs" is stored as "fcs".
      if (!host.defaultExtension.empty() && host.defaultExtension[0] == '.') host.defaultExtension.erase(0, 1);
      answer = TRUE;
      return true;
  }
  return false;
}

void InitControls(FileDialogHost& host) {
  HWND types = Control(host, cmb1);
  for (const auto& [description, pattern] : host.filters)
    if (types) SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(description.c_str()));
  if (types && !host.filters.empty()) {
    // A reference into the caller's record: an index outside the filters becomes 1 there too. This
    // has to happen before FillLists, which uses the index to pick its patterns.
    DWORD& index = host.ofn->nFilterIndex;
    if (index < 1 || index > host.filters.size()) index = 1;
    SendMessageA(types, CB_SETCURSEL, index - 1, 0);
  }
  if (host.ofn->lpstrFile && *host.ofn->lpstrFile)
    SetWindowTextA(Control(host, edt1),
                   std::string(host.ofn->lpstrFile, ::strnlen(host.ofn->lpstrFile, host.ofn->nMaxFile)).c_str());
  if (host.ofn->Flags & OFN_HIDEREADONLY) ShowWindow(Control(host, chx1), SW_HIDE);
  if (!(host.ofn->Flags & OFN_SHOWHELP)) ShowWindow(Control(host, pshHelp), SW_HIDE);
  // Comes last, once the folder and the type are settled.
  FillLists(host);
}

INT_PTR CallHook(FileDialogHost& host, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return host.ofn->lpfnHook ? static_cast<INT_PTR>(host.ofn->lpfnHook(hwnd, message, wParam, lParam)) : 0;
}

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Runs inside the call that creates the window, so the table and host.dialog are set before that
  // call returns. The controls are filled before an old-style hook starts, which lets the hook
  // change them.
  if (message == WM_INITDIALOG) {
    auto* host = reinterpret_cast<FileDialogHost*>(lParam);
    Hosts()[hwnd] = host;
    host->dialog = hwnd;
    InitControls(*host);
    // Old style: the hook is the template's own procedure and starts with it.
    if (!host->explorer) CallHook(*host, hwnd, WM_INITDIALOG, wParam, reinterpret_cast<LPARAM>(host->ofn));
    return TRUE;
  }
  FileDialogHost* host = HostOf(hwnd);
  if (!host) return FALSE;
  // Requests are answered before the old-style hook sees messages, since they come from the hook
  // itself.
  if (message >= CDM_FIRST && message <= CDM_SETDEFEXT) {
    LRESULT answer = 0;
    if (!Request(*host, message, wParam, lParam, answer)) return FALSE;
    // A dialog procedure returns only handled or not; the sender of the message gets its value
    // from this slot.
    SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, answer);
    return TRUE;
  }
  // An old-style hook sees each remaining message first, the notices from Notify included, and a
  // nonzero result keeps the standard handling from running.
  if (!host->explorer && CallHook(*host, hwnd, message, wParam, lParam)) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == IDOK && code == BN_CLICKED) PressOk(*host);
  else if (id == IDCANCEL && code == BN_CLICKED) End(*host, FALSE);
  else if (id == lst1 && code == LBN_SELCHANGE) {
    const std::string name = ChosenNames(*host);
    if (name.empty()) return TRUE;
    // The field is set before the notice, so a hook that asks for CDM_GETSPEC or CDM_GETFILEPATH
    // gets the new name.
    SetWindowTextA(Control(*host, edt1), name.c_str());
    Notify(*host, CDN_SELCHANGE);
  } else if (id == lst1 && code == LBN_DBLCLK) {
    // A double click on a file takes it, as its name and OK would.
    const std::string name = ChosenNames(*host);
    if (name.empty()) return TRUE;
    SetWindowTextA(Control(*host, edt1), name.c_str());
    PressOk(*host);
  } else if (id == lst2 && code == LBN_DBLCLK) {
    const std::string name = SelectedText(Control(*host, lst2));
    // The entry may be "..", which leads to the parent folder.
    if (!name.empty()) EnterFolder(*host, name);
  } else if (id == cmb1 && code == CBN_SELCHANGE) {
    SelectType(*host, static_cast<int>(SendMessageA(Control(*host, cmb1), CB_GETCURSEL, 0, 0)) + 1);
  } else {
    return FALSE;
  }
  return TRUE;
}

// The child template's procedure: the caller's hook, called as the hook type.
INT_PTR CALLBACK ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The dialog is registered before the child is created, so the hook receives the child's
  // WM_INITDIALOG, with the caller's record as its lParam.
  FileDialogHost* host = HostOf(GetParent(hwnd));
  return host ? CallHook(*host, hwnd, message, wParam, lParam) : 0;
}

// The standard controls of the explorer-style dialog, in dialog units.
DialogTemplate StandardTemplate(const FileDialogHost& host, const char* title) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CONTROL;
  t.cx = 280;
  // RunHookedFileDialog places the child template at this height and then makes the frame taller.
  t.cy = 190;
  t.caption = title;
  t.Add(WC_STATIC, "Look &in:", stc4, SS_LEFT, 7, 8, 40, 8);
  t.Add(WC_COMBOBOX, "", cmb2, CBS_DROPDOWNLIST | WS_TABSTOP, 50, 6, 160, 100);
  t.Add(WC_LISTBOX, "", lst2, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 7, 24, 80, 110);
  // The list's style has to follow the same flag as MultiSelect, because single and extended lists
  // answer different selection messages.
  t.Add(WC_LISTBOX, "", lst1,
        LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | (host.ofn->Flags & OFN_ALLOWMULTISELECT ? LBS_EXTENDEDSEL : 0),
        92, 24, 181, 110);
  t.Add(WC_STATIC, "File &name:", stc3, SS_LEFT, 7, 142, 50, 8);
  t.Add(WC_EDIT, "", edt1, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 60, 140, 150, 12);
  t.Add(WC_STATIC, "Files of &type:", stc2, SS_LEFT, 7, 158, 50, 8);
  t.Add(WC_COMBOBOX, "", cmb1, CBS_DROPDOWNLIST | WS_TABSTOP, 60, 156, 150, 100);
  t.Add(WC_BUTTON, "Open as &read-only", chx1, BS_AUTOCHECKBOX | WS_TABSTOP, 60, 174, 100, 10);
  t.Add(WC_BUTTON, host.save ? "&Save" : "&Open", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 220, 139, 53, 14);
  t.Add(WC_BUTTON, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 220, 155, 53, 14);
  t.Add(WC_BUTTON, "&Help", pshHelp, BS_PUSHBUTTON | WS_TABSTOP, 220, 171, 53, 14);
  return t;
}

// Clicks a button as the user would (a check box toggles).
void PressButton(FileDialogHost& host, int id) {
  HWND control = GetDlgItem(host.dialog, id);
  // The standard controls come first, so an id used in both windows means the dialog's own.
  if (!control && host.child) control = GetDlgItem(host.child, id);
  if (control && IsWindowEnabled(control)) SendMessageA(control, BM_CLICK, 0, 0);
}

void PumpQueue() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // WM_QUIT is meant for the outer message loop, so it is posted again rather than swallowed.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void Apply(FileDialogHost& host, const yrel::platform::UiAnswer& answer) {
  if (answer.result == 0 || answer.result == IDCANCEL) {
    End(host, FALSE);
  } else if (answer.result == IDOK) {
    // Type first, then name: if the hook changes the field on the type notice, the answer's text
    // still wins. An empty text keeps the name already there.
    if (answer.number > 0) SelectType(host, answer.number);
    if (!answer.text.empty()) SetWindowTextA(Control(host, edt1), answer.text.c_str());
    // May leave the dialog open, for instance when the text names a folder; the loop then asks for
    // another answer.
    PressOk(host);
  } else if (answer.result > 0) {
    // Other positive results are taken as the id of a button, in the dialog or in the caller's
    // child.
    PressButton(host, answer.result);
  }
}

}  // namespace

BOOL RunHookedFileDialog(LPOPENFILENAMEA ofn, bool save, DWORD& error) {
  FileDialogHost host;
  // However it ends, the table forgets the dialog.
  struct Forget {
    FileDialogHost* host;
    ~Forget() {
      // Searches by host rather than by window, because host.dialog may be null when creation
      // fails. The host is on this function's stack, so an entry left behind would dangle.
      for (auto it = Hosts().begin(); it != Hosts().end();) it = it->second == host ? Hosts().erase(it) : std::next(it);
    }
  } forget{&host};
  host.ofn = ofn;
  host.save = save;
  host.explorer = ofn->Flags & OFN_EXPLORER;
  host.filters = FilterPairs(ofn->lpstrFilter);
  host.defaultExtension = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
  if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir) {
    // Shown and handed back with one separator ("/home/u\IMAGES" is a POSIX path).
    host.folder = Folded(ofn->lpstrInitialDir);
  } else {
    char current[MAX_PATH] = {};
    host.folder = GetCurrentDirectoryA(sizeof current, current) ? current : "/";
  }
  const char* title = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Save As" : "Open");
  const DialogTemplate* custom = nullptr;
  if (ofn->Flags & OFN_ENABLETEMPLATE) {
    custom = yrel::platform::FindDialogResource(ofn->hInstance, ofn->lpTemplateName);
    if (!custom) {
      // Reported before any window exists, so there is nothing to undo.
      error = CDERR_FINDRESFAILURE;
      return FALSE;
    }
  }
  // The caller may pass a control inside its window; the top-level window is the one to disable.
  HWND owner = ofn->hwndOwner ? GetAncestor(ofn->hwndOwner, GA_ROOT) : nullptr;
  DialogTemplate frame;
  if (host.explorer || !custom) {
    frame = StandardTemplate(host, title);
  } else {
    frame = *custom;
    // The template becomes a hidden top-level window, shown only after the hook has had
    // CDN_INITDONE.
    frame.style = (frame.style & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP;
    if (ofn->lpstrTitle || frame.caption.empty()) frame.caption = title;
  }
  if (host.explorer) {
    // The child template (an empty one for a hook alone) goes below the standard controls.
    DialogTemplate child = custom ? *custom : DialogTemplate{};
    child.style = (child.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME)) | WS_CHILD | WS_VISIBLE | DS_CONTROL;
    child.x = 0;
    // Read before the frame grows: with a child 60 units high, it stands at 190 and the frame
    // becomes 250.
    child.y = frame.cy;
    child.caption.clear();
    frame.cy += child.cy;
    host.dialog = CreateDialogIndirectParamA(ofn->hInstance, &frame, owner, DialogProc, reinterpret_cast<LPARAM>(&host));
    if (!host.dialog) {
      error = CDERR_DIALOGFAILURE;
      return FALSE;
    }
    // A hook without a template still needs a child window, as Notify sends its notices there.
    if (ofn->lpfnHook || custom) {
      host.child = CreateDialogIndirectParamA(ofn->hInstance, &child, host.dialog, ChildProc,
                                              reinterpret_cast<LPARAM>(ofn));
      if (!host.child) {
        DestroyWindow(host.dialog);
        error = CDERR_DIALOGFAILURE;
        return FALSE;
      }
    }
  } else {
    host.dialog = CreateDialogIndirectParamA(ofn->hInstance, &frame, owner, DialogProc, reinterpret_cast<LPARAM>(&host));
    if (!host.dialog) {
      error = CDERR_DIALOGFAILURE;
      return FALSE;
    }
  }
  // Both windows exist by now, so the hook can reach the child and the dialog's controls.
  Notify(host, CDN_INITDONE);
  // An owner that was already disabled, as under another modal dialog, must not be enabled at the
  // end.
  const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  // The hook may have ended the dialog during the notice; showing it again would undo the hiding
  // in End.
  if (!host.ended) ShowWindow(host.dialog, SW_SHOWNORMAL);
  if (yrel::platform::IsHeadless()) {
    for (int step = 0; !host.ended && IsWindow(host.dialog); ++step) {
      // Posted messages are handled before each question, so the answer meets the dialog in its
      // current state.
      PumpQueue();
      if (host.ended) break;
      if (step == kMaxScriptedSteps) {
        std::fprintf(stderr, "file dialog \"%s\" did not end; cancelled\n", title);
        End(host, FALSE);
        break;
      }
      yrel::platform::UiCall call;
      call.kind = save ? yrel::platform::UiKind::SaveFile : yrel::platform::UiKind::OpenFile;
      call.owner = ofn->hwndOwner;
      call.window = host.dialog;
      call.caption = title;
      call.style = ofn->Flags;
      // Descriptions and patterns alternate in one string, such as "Text|*.txt|All|*.*".
      for (const auto& [description, pattern] : host.filters)
        call.text += (call.text.empty() ? "" : "|") + description + "|" + pattern;
      const yrel::platform::UiAnswer answer = yrel::platform::AskUi(call);
      // Tested again after asking, so an answer is not applied to a dialog that has ended or is
      // gone.
      if (!host.ended && IsWindow(host.dialog)) Apply(host, answer);
    }
  } else {
    MSG msg;
    while (!host.ended && IsWindow(host.dialog)) {
      const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
      // 0 is WM_QUIT, which is posted again for the outer loop. The dialog has not ended by itself
      // then, so the result is FALSE.
      if (got <= 0) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      // Each of the two dialog windows gets a chance at keyboard input such as Tab before the
      // message is dispatched in the ordinary way.
      if (!IsDialogMessageA(host.dialog, &msg) && !(host.child && IsDialogMessageA(host.child, &msg))) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
  }
  // Before the dialog is destroyed: with its owner still disabled, Windows would activate some
  // other window.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (IsWindow(host.dialog)) DestroyWindow(host.dialog);
  error = host.error;
  return host.ended ? host.result : FALSE;
}

}  // namespace yrel::platform::win

namespace yrel::platform {

using win::FileDialogHost;

HWND FileDialogChild(HWND dialog) {
  FileDialogHost* host = win::HostOf(dialog);
  if (!host) return nullptr;
  // The window whose messages the hook receives. Null in explorer style when there is neither a
  // hook nor a template.
  return host->explorer ? host->child : host->dialog;
}

bool FileDialogSelect(HWND dialog, const char* name) {
  FileDialogHost* host = win::HostOf(dialog);
  HWND files = host ? GetDlgItem(dialog, lst1) : nullptr;
  if (!files || !name) return false;
  // The start index -1 searches the whole list.
  const LRESULT at = SendMessageA(files, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
  if (at < 0) return false;
  if (win::MultiSelect(*host)) {
    // The index -1 clears the whole selection, so that just the named file ends up chosen.
    SendMessageA(files, LB_SETSEL, FALSE, -1);
    SendMessageA(files, LB_SETSEL, TRUE, at);
  } else {
    SendMessageA(files, LB_SETCURSEL, at, 0);
  }
  // A selection made by message sends no LBN_SELCHANGE, so it is sent here; DialogProc then fills
  // the name field and tells the hook, as after a click.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), reinterpret_cast<LPARAM>(files));
  return true;
}

bool FileDialogEnterFolder(HWND dialog, const char* folder) {
  FileDialogHost* host = win::HostOf(dialog);
  if (!host || !folder) return false;
  const std::string path = win::Join(host->folder, folder);
  // Tested before entering, as EnterFolder would accept a missing folder and show empty lists.
  if (!win::IsFolder(path)) return false;
  win::EnterFolder(*host, path);
  return true;
}

bool FileDialogSelectType(HWND dialog, int index) {
  FileDialogHost* host = win::HostOf(dialog);
  if (!host || index < 1 || static_cast<size_t>(index) > host->filters.size()) return false;
  // Also true when the type was already selected, although the hook then gets no notice.
  win::SelectType(*host, index);
  return true;
}

}  // namespace yrel::platform
