// The configuration manager's loads and saves of configuration streams:
// the signature, the kind string and its body ("Dialog", "Configuration",
// "Switchboard"), from files, from the program's resources and to files.
#include <cstring>
#include <memory>
#include <vector>

#include "main/configuration/ConfigurationManager.h"
#include "main/configuration/DesktopIconDialog.h"
#include "main/configuration/DesktopShortcut.h"
#include "main/configuration/EmbeddedConfiguration.h"
#include "main/configuration/FileReports.h"
#include "main/dialogs/StreamValues.h"
#include "main/dialogs/YrelDialog.h"
#include "platform/win/CommonDialogs.h"

namespace {

// Sixteen characters of two bytes make the 32 bytes that are compared and written; the array's
// closing zero is not part of the file.
constexpr char16_t kSignature[] = u"Gorm Kvist YREL ";
constexpr ULONG kSignatureBytes = 32;
constexpr UINT kInvalidFileId = 120;

// Owns one reference to a stream and releases it on every way out of a scope. It is not to be
// copied, as both copies would release the same reference, and it has to be empty when its address
// goes to a creating call.
struct StreamRef {
  ~StreamRef() {
    if (stream) stream->Release();
  }
  IStream* stream = nullptr;
};

void ShowInvalidFile(const char* name) {
  CSmallString text;
  // A null name prints as empty, and the fixed text stands in when the resource cannot be
  // formatted.
  if (!text.FormatResource(kInvalidFileId, name ? name : "")) text.Assign("Insufficient memory");
  MessageBox(nullptr, text, nullptr, MB_OK);
}

// Gives 0 when the position or the size cannot be had, so that the callers' checks then refuse a
// positive count or a record length.
ULONGLONG BytesLeft(IStream* stream) {
  ULONGLONG at = 0;
  STATSTG stat = {};
  if (FAILED(StreamPosition(stream, &at)) || FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return 0;
  return stat.cbSize.QuadPart > at ? stat.cbSize.QuadPart - at : 0;
}

}  // namespace

// One dialog of a "Configuration" body, read whole before anything changes.
struct ConfigurationBodyEntry {
  bool open = false;
  CSmallString name;
  StreamRef record;
};

namespace {

using BodyEntry = ConfigurationBodyEntry;

// Reads a count and that many numbers, a count and that many strings, then the dialog's record.
// The first number says whether the dialog is open, the first string is its name; further ones are
// read and dropped, so an entry may carry more values than are used here. SaveConfigurationFile
// writes one of each.
HRESULT ReadBodyEntry(IStream* stream, BodyEntry& entry) {
  LONG k = 0, m = 0;
  if (HRESULT hr = ReadLongValue(&k, stream); FAILED(hr)) return hr;
  // Every number takes at least 6 bytes: a count beyond the bytes left is damage.
  if (k < 0 || static_cast<ULONGLONG>(k) > BytesLeft(stream) / 6) return E_UNEXPECTED;
  for (LONG i = 0; i < k; ++i) {
    LONG number = 0;
    if (HRESULT hr = ReadLongValue(&number, stream); FAILED(hr)) return hr;
    if (i == 0) entry.open = number > 0;
  }
  if (HRESULT hr = ReadLongValue(&m, stream); FAILED(hr)) return hr;
  // The same bound as for the numbers: with 60 bytes left a count of 10 passes, while 11 is
  // refused before the loop starts.
  if (m < 0 || static_cast<ULONGLONG>(m) > BytesLeft(stream) / 6) return E_UNEXPECTED;
  for (LONG i = 0; i < m; ++i) {
    CSmallString text;
    if (HRESULT hr = ReadStringValue(text, stream); FAILED(hr)) return hr;
    if (i == 0 && !entry.name.Assign(text)) return E_OUTOFMEMORY;
  }
  ULONGLONG at = 0;
  ULONG length = 0;
  if (HRESULT hr = StreamPosition(stream, &at); FAILED(hr)) return hr;
  // The record begins with its own length, so the word is read ahead and the stream set back: the
  // copy then takes the word along, and the dialog can later load the record from its start. A
  // length below 4 would not even cover the word itself.
  if (HRESULT hr = ReadWord(stream, &length); FAILED(hr)) return hr;
  if (HRESULT hr = SeekStream(stream, at); FAILED(hr)) return hr;
  if (length < 4 || length > BytesLeft(stream)) return E_UNEXPECTED;
  if (HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, &entry.record.stream); FAILED(hr)) return hr;
  ULARGE_INTEGER count = {}, read = {}, written = {};
  count.QuadPart = length;
  if (HRESULT hr = stream->CopyTo(entry.record.stream, count, &read, &written); FAILED(hr)) return hr;
  return read.QuadPart == length && written.QuadPart == length ? S_OK : E_UNEXPECTED;
}

// The dialog list of a "Configuration" body; nothing is kept on failure.
HRESULT ParseBody(IStream* stream, std::vector<std::unique_ptr<BodyEntry>>& body) {
  LONG count = 0;
  HRESULT hr = ReadLongValue(&count, stream);
  // A dialog takes at least 16 bytes of counts and a record length.
  if (SUCCEEDED(hr) && (count < 0 || static_cast<ULONGLONG>(count) > BytesLeft(stream) / 16)) hr = E_UNEXPECTED;
  for (LONG i = 0; SUCCEEDED(hr) && i < count; ++i) {
    // Held by pointer, so that a growing vector moves pointers and no StreamRef is copied.
    auto entry = std::make_unique<BodyEntry>();
    hr = ReadBodyEntry(stream, *entry);
    if (SUCCEEDED(hr)) body.push_back(std::move(entry));
  }
  if (FAILED(hr)) body.clear();
  return hr;
}

}  // namespace

bool CConfigurationManager::LoadConfigurationByName(const char* name) {
  if (!name) return false;
  // Start-up resources are tried first, then configuration resources, and at last the name is
  // taken as a file path. A resource that cannot be loaded passes the turn on, but one that loads
  // and is then refused by LoadFromStream ends the search.
  for (const char* type : {kRawStartupType, kRawConfigurationType}) {
    StreamRef memory;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &memory.stream))) return false;
    if (FAILED(LoadEmbeddedConfiguration(memory.stream, name, type))) continue;
    int index = -1;
    if (FAILED(LoadFromStream(&index, name, memory.stream))) return false;
    // The index can still be -1 after success, as it is for a whole configuration or when another
    // load is running. A dialog from a start-up resource becomes the switchboard even if its
    // stream states the kind "Dialog".
    if (type == kRawStartupType && index >= 0 && index < GetDialogCount()) GetEntry(index)->kind = Switchboard;
    return true;
  }
  return LoadConfigurationFile(name);
}

bool CConfigurationManager::LoadConfigurationFile(const char* path) {
  if (!path) return false;
  std::string bare(path);
  // One quote comes off each end, since the desktop shortcut made below passes its path in quotes;
  // a path without quotes is left as it is.
  if (!bare.empty() && bare.front() == '"') bare.erase(0, 1);
  if (!bare.empty() && bare.back() == '"') bare.pop_back();
  StreamRef memory;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &memory.stream))) return false;
  if (FAILED(ReadFileToStream(memory.stream, bare.c_str()))) return false;
  int index = -1;
  return SUCCEEDED(LoadFromStream(&index, bare.c_str(), memory.stream));
}

// Checks signature and kind, then takes one of three ways: a dialog is added beside those present,
// while a switchboard or a configuration replaces them. m_loading marks a replacement and has to
// be cleared on each way out once it is set, or later replacements would be ignored. S_OK does not
// prove that something was loaded: a nested call and a refusal by one of the Pre calls return it
// too, with index left at -1.
HRESULT CConfigurationManager::LoadFromStream(int* index, const char* name, IStream* stream) {
  CKeepAlive alive(this);
  if (index) *index = -1;
  if (!stream) {
    ReportFileError(false, name, E_UNEXPECTED);
    return E_UNEXPECTED;
  }
  if (FAILED(SeekStream(stream, 0))) {
    ReportFileError(false, name, E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  // A stream too short for the signature is no such file; a stream that
  // cannot be read is reported as a read failure.
  char16_t signature[16] = {};
  ULONG got = 0;
  if (HRESULT hr = stream->Read(signature, kSignatureBytes, &got); FAILED(hr)) {
    ReportFileError(false, name, hr);
    return hr;
  }
  if (got != kSignatureBytes || std::memcmp(signature, kSignature, kSignatureBytes) != 0) {
    ShowInvalidFile(name);
    return E_INVALIDARG;
  }
  CSmallString kind, dialogKind, configurationKind, switchboardKind;
  if (!dialogKind.LoadString(kKindDialog) || !configurationKind.LoadString(kKindConfiguration) ||
      !switchboardKind.LoadString(kKindSwitchboard)) {
    ReportFileError(false, name, E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  if (HRESULT hr = ReadStringValue(kind, stream); FAILED(hr)) {
    ReportFileError(false, name, hr);
    return hr;
  }

  if (std::strcmp(kind, dialogKind) == 0) {
    int at = -1;
    if (HRESULT hr = AddDialog(m_appWindow, &at, true, false); FAILED(hr)) {
      ReportFileError(false, name, hr);
      return hr;
    }
    // The entry exists before its record is read, so a failed load has to take it away again.
    if (HRESULT hr = GetEntry(at)->dialog->Load(stream); FAILED(hr)) {
      DiscardNewDialog(at);
      ReportFileError(false, name, hr);
      return hr;
    }
    ShowWindow(GetDialogWindow(at), SW_SHOW);
    if (index) *index = at;
    return S_OK;
  }

  const bool isSwitchboard = std::strcmp(kind, switchboardKind) == 0;
  if (!isSwitchboard && std::strcmp(kind, configurationKind) != 0) {
    ShowInvalidFile(name);
    return E_INVALIDARG;
  }
  // The message pumping below can lead back into this function. The inner request is dropped here,
  // before it can delete dialogs the outer load is working on; single dialogs were handled above
  // and are not held back.
  if (m_loading) return S_OK;

  // A configuration is parsed whole before any dialog goes: a damaged one
  // changes nothing.
  std::vector<std::unique_ptr<BodyEntry>> body;
  StreamRef record;
  if (isSwitchboard) {
    BodyEntry single;
    ULONGLONG at = 0;
    // The same look ahead at the record's length as in ReadBodyEntry; the record is copied out
    // whole, so a damaged length is found before an open dialog is closed.
    ULONG length = 0;
    HRESULT hr = StreamPosition(stream, &at);
    if (SUCCEEDED(hr)) hr = ReadWord(stream, &length);
    if (SUCCEEDED(hr)) hr = SeekStream(stream, at);
    if (SUCCEEDED(hr) && (length < 4 || length > BytesLeft(stream))) hr = E_UNEXPECTED;
    if (SUCCEEDED(hr)) hr = CreateStreamOnHGlobal(nullptr, TRUE, &record.stream);
    if (SUCCEEDED(hr)) {
      ULARGE_INTEGER count = {}, read = {}, written = {};
      count.QuadPart = length;
      hr = stream->CopyTo(record.stream, count, &read, &written);
      if (SUCCEEDED(hr) && read.QuadPart != length) hr = E_UNEXPECTED;
    }
    if (FAILED(hr)) {
      ReportFileError(false, name, hr);
      return hr;
    }
  } else {
    if (HRESULT hr = ParseBody(stream, body); FAILED(hr)) {
      ReportFileError(false, name, hr);
      return hr;
    }
  }

  m_loading = true;
  // The unload pair, PreConfigurationUnload and PostConfigurationUnload, runs just when there are
  // dialogs and none is a switchboard. A refusal at this point leaves the dialogs as they were.
  bool unload = GetDialogCount() > 0 && FindSwitchboard() < 0;
  if (unload && !PreConfigurationUnload()) {
    m_loading = false;
    CheckDialogs();
    return S_OK;
  }
  // Closing is a pass of its own, with messages pumped before the entries are deleted further
  // down. The UI editor stays open for a developer.
  for (int i = 0; i < GetDialogCount(); ++i)
    if (!(GetEntry(i)->kind == UiEditor && m_developer)) CloseDialogAt(i);
  PumpPendingMessages();
  if (unload) PostConfigurationUnload();
  // A refusal here comes later than the one above: the old dialogs have been closed by now, but
  // their entries are not yet deleted.
  if (!isSwitchboard && !PreConfigurationLoad()) {
    m_loading = false;
    CheckDialogs();
    return S_OK;
  }
  // Runs backwards, so that removing an entry does not shift those still to be visited: with
  // entries 0 to 3, deleting 3 leaves 0 to 2 in place. A refused deletion ends the load just when
  // the entry still holds a dialog or a saved state.
  for (int i = GetDialogCount() - 1; i >= 0; --i) {
    const DialogKind k = GetEntry(i)->kind;
    if (k == Switchboard || (k == UiEditor && m_developer)) continue;
    if (!DeleteDialog(i, false) && i < GetDialogCount() && (GetEntry(i)->dialog || GetEntry(i)->savedState)) {
      ReportFileError(false, name, E_UNEXPECTED);
      m_loading = false;
      return E_UNEXPECTED;
    }
  }
  PumpPendingMessages();

  if (isSwitchboard) {
    int at = -1;
    HRESULT hr = AddDialog(m_appWindow, &at, true, false);
    // Copying left the record's position at its end, so it goes back to the start before the
    // dialog reads from it.
    if (SUCCEEDED(hr) && SUCCEEDED(hr = SeekStream(record.stream, 0))) hr = GetEntry(at)->dialog->Load(record.stream);
    if (SUCCEEDED(hr)) {
      GetEntry(at)->kind = Switchboard;
      ShowWindow(GetDialogWindow(at), SW_SHOW);
      SetForegroundWindow(GetDialogWindow(at));
      if (index) *index = at;
    } else {
      if (at >= 0) DiscardNewDialog(at);
      ReportFileError(false, name, hr);
    }
    CheckDialogs();
    m_loading = false;
    return hr;
  }

  if (HRESULT hr = AddBodyDialogs(body); FAILED(hr)) {
    ReportFileError(false, name, hr);
    CheckDialogs();
    m_loading = false;
    return hr;
  }
  CheckDialogs();
  for (int i = 0; i < GetDialogCount(); ++i)
    if (GetEntry(i)->kind == Main && IsDialogOpen(i)) SetForegroundWindow(GetDialogWindow(i));
  PostConfigurationLoad();
  // Cleared before the list changes go out, so that a load started in answer to them is carried
  // out and not dropped as a nested one.
  m_loading = false;
  FireListChanges();
  return S_OK;
}

// Expects the stream to stand at the body, behind signature and kind. Unlike LoadFromStream it
// closes no dialogs, makes no Pre or Post calls and reports nothing itself.
HRESULT CConfigurationManager::ReadConfigurationBody(IStream* stream) {
  if (!stream) return E_POINTER;
  std::vector<std::unique_ptr<BodyEntry>> body;
  if (HRESULT hr = ParseBody(stream, body); FAILED(hr)) return hr;
  return AddBodyDialogs(body);
}

HRESULT CConfigurationManager::AddBodyDialogs(std::vector<std::unique_ptr<ConfigurationBodyEntry>>& body) {
  bool anyOpen = false;
  for (auto& read : body) {
    const int at = GetDialogCount();
    DialogEntry* entry = m_dialogs.InsertNewAt(at);
    if (!entry || !entry->name.Assign(read->name)) return E_OUTOFMEMORY;
    // ShowDialog below is given no more than the index, so the name and the saved state have to be
    // in the entry before it is called.
    entry->SetSavedState(read->record.stream);
    AddDialogShowCommand(at);
    if (read->open && ShowDialog(nullptr, at)) anyOpen = true;
  }
  if (anyOpen) return S_OK;
  // When no dialog was opened, the first ordinary one that can be shown takes the main role, so a
  // configuration saved with its dialogs closed can still bring up a window. The search covers the
  // whole list, not just the new entries.
  for (int i = 0; i < GetDialogCount(); ++i) {
    if (GetEntry(i)->kind != Ordinary || !ShowDialog(nullptr, i)) continue;
    SetMainDialogRole(GetEntry(i)->dialog, true);
    break;
  }
  return S_OK;
}

namespace {

// The record of an entry: its live dialog's, else its saved state.
HRESULT WriteEntryRecord(DialogEntry* entry, IStream* stream) {
  // A live dialog comes before the saved state, as the user may have changed it since that state
  // was taken.
  if (entry->dialog && entry->dialog->GetWindow()) return entry->dialog->Save(stream);
  if (!entry->savedState) return E_UNEXPECTED;
  if (HRESULT hr = SeekStream(entry->savedState, 0); FAILED(hr)) return hr;
  STATSTG stat = {};
  if (HRESULT hr = entry->savedState->Stat(&stat, STATFLAG_NONAME); FAILED(hr)) return hr;
  ULARGE_INTEGER read = {}, written = {};
  HRESULT hr = entry->savedState->CopyTo(stream, stat.cbSize, &read, &written);
  // A short copy is turned into an error, so that a cut-off record does not pass as a good one.
  if (SUCCEEDED(hr) && written.QuadPart != stat.cbSize.QuadPart) hr = STG_E_MEDIUMFULL;
  return hr;
}

}  // namespace

// Builds the whole content in memory before the path is touched, so a failure while gathering it
// leaves an existing file unchanged. Dialog and switchboard files hold one record, that of index;
// for a configuration, index is not used.
HRESULT CConfigurationManager::SaveConfigurationFile(const char* path, UINT kind, int index, bool* reported) {
  if (reported) *reported = false;
  if (!path) return E_INVALIDARG;
  StreamRef memory;
  CSmallString kindText;
  if (!kindText.LoadString(kind)) return E_OUTOFMEMORY;
  HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, &memory.stream);
  if (FAILED(hr)) return hr;
  IStream* stream = memory.stream;
  ULONG written = 0;
  if (FAILED(hr = stream->Write(kSignature, kSignatureBytes, &written))) return hr;
  if (FAILED(hr = WriteStringValue(kindText, stream))) return hr;
  if (kind == kKindDialog || kind == kKindSwitchboard) {
    if (index < 0 || index >= GetDialogCount()) return E_UNEXPECTED;
    if (FAILED(hr = WriteEntryRecord(GetEntry(index), stream))) return hr;
  } else if (kind == kKindConfiguration) {
    // The same test serves the count and the writing loop: were they to differ, the count in the
    // file would not match its entries and ParseBody would misread them. The switchboard is left
    // out of a configuration.
    auto saved = [&](const DialogEntry* e) {
      return e->kind != Switchboard && ((e->dialog && e->dialog->GetWindow()) || e->savedState);
    };
    LONG count = 0;
    for (int i = 0; i < GetDialogCount(); ++i) count += saved(GetEntry(i)) ? 1 : 0;
    if (FAILED(hr = WriteLongValue(count, stream))) return hr;
    for (int i = 0; i < GetDialogCount(); ++i) {
      DialogEntry* entry = GetEntry(i);
      if (!saved(entry)) continue;
      // The main dialog is marked open even without a window, so that the next load tries to show
      // it.
      const bool open = (entry->dialog && entry->dialog->GetWindow()) || entry->kind == Main;
      if (FAILED(hr = WriteLongValue(1, stream)) || FAILED(hr = WriteLongValue(open ? 1 : 0, stream)) ||
          FAILED(hr = WriteLongValue(1, stream)) || FAILED(hr = WriteStringValue(entry->name, stream)) ||
          FAILED(hr = WriteEntryRecord(entry, stream)))
        return hr;
    }
  } else {
    return E_INVALIDARG;
  }
  if (reported) *reported = true;  // the write reports its own failures
  return WriteStreamToFile(path, stream);
}

bool CConfigurationManager::OpenWithFileDialog() {
  CSmallString filter, title, extension, initial;
  if (!filter.LoadString(104) || !title.LoadString(105) || !extension.LoadString(101)) return false;
  if (!initial.Format("*.%s", extension.GetText())) return false;
  std::vector<char> filterBytes(filter.GetText(), filter.GetText() + filter.GetLength() + 1);
  // The file dialog wants its filter as null-separated strings closed by an empty one. A text such
  // as Files|*.x| becomes Files, *.x and the empty string, because the vector also holds the
  // text's own terminator.
  for (char& c : filterBytes) c = c == '|' ? '\0' : c;
  char path[261] = {};
  std::strncpy(path, initial, sizeof path - 1);
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFilter = filterBytes.data();
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  ofn.lpstrTitle = title;
  ofn.lpstrDefExt = extension;
  ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_EXPLORER;
  // Leaving the dialog without a choice counts as success. A chosen path is posted and not loaded
  // here, so the load runs when m_openFileMessage is handled.
  if (!GetOpenFileName(&ofn)) return true;
  if (m_posted.Post(m_openFileMessage, path)) return true;
  ReportFileError(false, path, E_OUTOFMEMORY);
  return false;
}

bool CConfigurationManager::SaveWithFileDialog(UINT kind) {
  if (!m_appWindow) return false;
  // Stays -1 for a whole configuration. A single dialog has to be selected in the list and open,
  // and a switchboard has to exist, before the user is asked for a path.
  int index = -1;
  if (kind == kKindDialog) {
    if (!IsDialogOpen(m_listSelection)) return false;
    index = m_listSelection;
  } else if (kind == kKindSwitchboard) {
    if ((index = FindSwitchboard()) < 0) return false;
  }
  CSmallString proposed, extension, filter, title;
  if (!extension.LoadString(101) || !filter.LoadString(102) || !title.LoadString(103)) return false;
  if (index >= 0 && IsDialogOpen(index)) {
    char caption[261] = {};
    GetWindowText(GetDialogWindow(index), caption, sizeof caption);
    if (!proposed.Assign(caption)) return false;
    // A window caption may hold characters that a file name cannot. Without an open dialog to name
    // it, the proposal is just the dot and the extension.
    proposed.MakeValidFileName();
  }
  if (!proposed.AppendFormat(".%s", extension.GetText())) return false;
  std::vector<char> filterBytes(filter.GetText(), filter.GetText() + filter.GetLength() + 1);
  for (char& c : filterBytes) c = c == '|' ? '\0' : c;
  char path[261] = {};
  std::strncpy(path, proposed, sizeof path - 1);
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetLastActivePopup(m_appWindow);
  ofn.lpstrFilter = filterBytes.data();
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  ofn.lpstrTitle = title;
  ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER;
  if (!GetSaveFileName(&ofn)) return true;
  bool reported = false;
  if (HRESULT hr = SaveConfigurationFile(path, kind, index, &reported); FAILED(hr)) {
    // A failed write has already told the user, so just the failures before it are reported here.
    if (!reported) ReportFileError(true, path, hr);
    return false;
  }
  if (kind == kKindDialog) return true;
  return OfferDesktopShortcut(path);
}

bool CConfigurationManager::OfferDesktopShortcut(const char* path) {
  CSmallString question, caption, name, arguments, line;
  if (!question.LoadString(122) || !caption.LoadString(103)) return false;
  HWND owner = m_appWindow ? GetLastActivePopup(m_appWindow) : nullptr;
  // The file is saved by now, so a "no" here and a cancelled name below both count as success.
  if (MessageBox(owner, question, caption, MB_YESNO) != IDYES) return true;
  CSmallString source;
  if (!source.Assign(path) || !source.SplitPath(nullptr, nullptr, &name, nullptr)) return false;
  const INT_PTR answer = AskDesktopIconName(owner, name);
  if (answer < 0) return false;
  if (answer != 1) return true;  // cancelled
  // The path is quoted so that one with blanks stays a single argument.
  if (!name.MakeValidFileName() || name.GetLength() == 0 || !arguments.Format("\"%s\"", path)) return false;
  // The present command line follows the quoted path, so the shortcut starts the program with the
  // same options: with the line /q, the arguments become "C:\a b.x" /q.
  if (GetCommandLine(line) && line.GetLength() > 0 && !arguments.AppendFormat(" %s", line.GetText())) return false;
  return SUCCEEDED(CreateDesktopShortcut(name, nullptr, arguments, nullptr, 1));
}
