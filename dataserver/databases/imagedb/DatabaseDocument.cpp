/*
 * Serves one database window by mapping record indexes, counted from 0 in query order, to rows of
 * a single movable record set. Reload is the hub: it reopens the file, runs the query, lets the
 * views fill again and then selects a record, and the filter, paste and delete paths end in it
 * directly or through the host's broadcast. Reading any row moves the shared position, so the size
 * and load methods put it back on m_shownRecord when they are done. Selection flags and cached
 * sizes are kept by index and are valid only until the next Reload, while record IDs outlive it
 * and are what is passed to the host. Session services such as the transfer list come from the
 * host, which may be null until AttachSession is called.
 */
#include "dataserver/databases/imagedb/DatabaseDocument.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "dataserver/databases/imagedb/DataBaseFormView.h"
#include "dataserver/databases/imagedb/DataBaseGalleryView.h"
#include "dataserver/databases/imagedb/DataBaseListView.h"
#include "dataserver/databases/imagedb/DatabaseDialogBar.h"
#include "dataserver/databases/imagedb/DatabaseDocumentHost.h"
#include "dataserver/databases/imagedb/DatabaseRecordsetDialogBar.h"
#include "dataserver/databases/imagedb/DatabaseViewLink.h"
#include "dataserver/databases/imagedb/DatabaseViewStatusBar.h"
#include "dataserver/databases/imagedb/FilterQuery.h"
#include "dataserver/databases/imagedb/ImageDatabaseMessages.h"
#include "dataserver/databases/imagedb/ImageFilePlace.h"
#include "dataserver/databases/imagedb/RecordingTransferList.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"
#include "platform/base/FileApi.h"
#include "platform/base/PathLayer.h"
#include "platform/base/KernelObject.h"
#include "platform/afx/WinApp.h"
#include "platform/win/MessageBox.h"

namespace {

// Compares without regard to case but does not normalise: two spellings of one file, such as a
// relative and a full path, count as different. A null path equals nothing, not even another null.
bool SamePath(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

}  // namespace

IMPLEMENT_DYNCREATE(CDatabaseDocument, CDocument)

CDatabaseDocument::CDatabaseDocument() = default;

// Defined here, where the included headers complete the bar, access and description classes. The
// header only forward-declares most of them, and a unique_ptr cannot delete an incomplete type.
CDatabaseDocument::~CDatabaseDocument() = default;

// Write access is reported only when the file can be read as well; a file that can be written but
// not read falls through to kNoAccess.
CDatabaseDocument::FileAccess CDatabaseDocument::ProbeFileAccess(const char* path) {
  std::string posix;
  if (path == nullptr || !yrel::platform::ToPosixPath(path, posix)) return kNoAccess;
  if (::access(posix.c_str(), W_OK) == 0 && ::access(posix.c_str(), R_OK) == 0) return kWriteAccess;
  return ::access(posix.c_str(), R_OK) == 0 ? kReadAccess : kNoAccess;
}

BOOL CDatabaseDocument::OnOpenDocument(LPCSTR path) {
  if (path == nullptr) return FALSE;
  // The file is probed for writing, else for reading; a file the process
  // cannot write opens read-only. No handle is opened here: a database that
  // another window has open holds a lock that a share mode check would wait on.
  const DWORD attributes = GetFileAttributesA(path);
  const FileAccess access = ProbeFileAccess(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) || access == kNoAccess) {
    AfxMessageBox("Failed to open document.");
    return FALSE;
  }
  // Must be set before Reload, which chooses between opening for reading and for writing by this
  // flag.
  m_readOnly = access == kReadAccess ? TRUE : FALSE;
  DeleteContents();
  SetModifiedFlag(FALSE);
  if (!m_databasePath.Assign(path)) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  return Reload(-1);
}

// Applies the session's start options to a document that may already be loaded, so it selects a
// record again and recomputes the command states, which depend on the host. A null host detaches
// the document and skips the options.
void CDatabaseDocument::AttachSession(IDatabaseDocumentHost* host) {
  m_host = host;
  if (host != nullptr) {
    long start = host->GetStartRecordOption();
    // The middle record, rounded down: with 10 records (10 - 1) / 2 gives index 4, with 5 records
    // index 2. Option 0 keeps the record already selected.
    if (start == 1 && m_recordCount > 0) SelectRecord((m_recordCount - 1) / 2);
    if (start == 2 && m_recordCount > 0) SelectRecord(m_recordCount - 1);
    long view = host->GetStartViewOption();
    if (view == 1 || view == 2) {
      // The option's numbers are crossed with those of ViewMode: option 1 is the table (mode 2)
      // and option 2 the gallery (mode 1), so the value cannot simply be cast. Without a frame the
      // mode is only remembered.
      ViewMode mode = view == 1 ? kTableView : kGalleryView;
      if (m_frame)
        SetViewMode(m_frame, mode);
      else
        m_viewMode = mode;
      if (m_commandBar) m_commandBar->PressViewButton(view);
    }
  }
  ApplyCommandStates();
  CSafeString title;
  if (m_routineMode && LoadModuleString(kStrRoutineModeTitle, title)) SetTitle(title);
  UpdateStatus(-1);
  UpdateViews();
  if (host != nullptr) host->MakeCurrentDatabaseDocument(this);
}

// Leaves a record set open on one of three queries: the filter's, the whole table's or the empty
// one. FALSE means that even the empty query could not be opened.
BOOL CDatabaseDocument::OpenQuery() {
  CSafeString query;
  std::vector<COleVariant> values;
  FilterQueryResult built = FilterQueryResult::kBuilt;
  if (IsFilterOn()) {
    built = BuildFilterQuery(query, values, &m_conditions);
    // A query that could not be built falls back to the whole table, whereas kNotRunnable goes on
    // to the empty query below. The values are dropped because they belong to the filter's query,
    // not to this one.
    if (built == FilterQueryResult::kFailed) {
      query.Assign(kWholeTableQuery);
      values.clear();
    }
  } else {
    query.Assign(kWholeTableQuery);
  }
  // A filter the database rejects, or one that cannot run, shows nothing.
  if (built != FilterQueryResult::kNotRunnable && m_access->OpenRecordset(query, values)) return TRUE;
  return m_access->OpenRecordset(kEmptyQuery);
}

BOOL CDatabaseDocument::Reload(long recordId) {
  // Has to be read before the state is cleared below, since m_currentRecordId is reset there.
  // Without a shown record the -1 stays and the first record is chosen.
  if (recordId == -1) recordId = m_shownRecord >= 0 ? m_currentRecordId : -1;
  m_description.reset();
  // The old access is closed before the new one is opened. If opening fails, m_access stays null,
  // which the other methods test for.
  m_access.reset();
  // Flags and sizes are stored by index, and the new query may put another record at the same
  // index.
  m_selected.clear();
  m_sizes.clear();
  m_currentRecordId = 0;
  auto access = std::make_unique<CDaoDatabaseAccess>();
  if (!(m_readOnly ? access->OpenForReading(m_databasePath, FALSE) : access->Open(m_databasePath, FALSE))) return FALSE;
  m_access = std::move(access);
  CSafeString guided;
  m_routineMode = GetGuidedModeDatabasePath(guided) && SamePath(guided, m_databasePath);
  CSafeString title;
  if (m_routineMode && LoadModuleString(kStrRoutineModeTitle, title)) SetTitle(title);
  m_databaseVersion = ReadDatabaseVersion(m_access.get());
  if (!OpenQuery()) {
    ReportMessage(kMsgImageDatabaseOpen, static_cast<const char*>(m_databasePath));
    m_access.reset();
    return FALSE;
  }
  m_recordCount = m_access->GetRecordCount();
  ApplyCommandStates();
  if (m_recordBar) {
    m_recordBar->SetFormLayout(m_viewMode == kFormView);
    m_recordBar->SetRecordCount(m_recordCount);
  }
  // The views fill again before SelectRecord below, because that call hands them an index into the
  // new record set.
  for (IDatabaseViewLink* view : m_views) view->RefreshRecords();
  int position = m_recordCount > 0 ? 0 : -1;
  if (recordId != -1 && m_recordCount > 0) {
    int index = 0;
    // Walks past the IDs up to the wanted one and steps back by one. With IDs 3, 5, 9 and a wanted
    // 7 the walk stops at index 2 and position becomes 1, the record with ID 5; a wanted 2 stops
    // at index 0 and stays there. This relies on the query returning ascending IDs.
    long id = 0;
    while (index < m_recordCount && RecordIdAt(index, id) && id <= recordId) ++index;
    position = index > 0 ? index - 1 : 0;
  }
  SelectRecord(position);
  UpdateStatus(-1);
  m_fieldEdited = FALSE;
  return TRUE;
}

// A null path matches whichever database is shown, which lets a broadcast reach every document.
void CDatabaseDocument::RefreshIfPath(const char* path) {
  if (path == nullptr || SamePath(path, m_databasePath)) Reload(-1);
}

// Closes the database but keeps the path, the record count and the shown index. Until the next
// Reload, MoveToRecord and the field methods return FALSE because m_access is null.
void CDatabaseDocument::ReleaseIfPath(const char* path) {
  if (path == nullptr || SamePath(path, m_databasePath)) {
    m_description.reset();
    m_access.reset();
  }
}

// Leaves the record set standing on index; a caller that needs the shown record afterwards must
// move back. An ID of -1 counts as failure.
BOOL CDatabaseDocument::RecordIdAt(int index, long& id) {
  if (!MoveToRecord(index)) return FALSE;
  id = GetCurrentRecordId();
  return id != -1;
}

// Index -1 stands for no record and ends with a current ID of -1.
void CDatabaseDocument::SelectRecord(int index) {
  m_shownRecord = m_recordCount > 0 ? index : -1;
  if (m_recordBar) m_recordBar->SetRecordNumber(index);
  for (IDatabaseViewLink* view : m_views) view->SetCurrentRecord(index);
  // The move comes after the views were told, so the ID is read from the row at index even if a
  // view moved the record set meanwhile.
  m_currentRecordId = MoveToRecord(index) ? GetCurrentRecordId() : -1;
  UpdateStatus(2);
  UpdateStatus(1);
}

// Computing a pane can read rows for sizes not cached yet, pane 0 for all records, so callers that
// change one thing name its pane instead of passing -1.
void CDatabaseDocument::UpdateStatus(int pane) {
  if (m_statusBar == nullptr) return;
  if (pane == -1 || pane == 0) m_statusBar->SetPaneValue(0, GetTotalSize());
  if (pane == -1 || pane == 1) m_statusBar->SetPaneValue(1, GetSelectionSize());
  if (pane == -1 || pane == 2) m_statusBar->SetPaneValue(2, GetCurrentRecordSize());
  if (pane == -1 || pane == 3) m_statusBar->SetPaneValue(3, GetCopyListSize());
  if (m_statusBar->m_hWnd) ::InvalidateRect(m_statusBar->m_hWnd, nullptr, FALSE);
}

// Null and already linked views are ignored, so a view is notified once per event. Links are not
// owned: a view has to be removed before it is destroyed, and the list must not change from within
// RefreshRecords or SetCurrentRecord, which are called while looping over it.
void CDatabaseDocument::AddViewLink(IDatabaseViewLink* view) {
  if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
}

void CDatabaseDocument::RemoveViewLink(IDatabaseViewLink* view) {
  m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

BOOL CDatabaseDocument::OnDatabaseCommand(UINT id) {
  switch (id) {
    case 1619: CopyChosen(); return TRUE;
    case 1644: PasteFromList(); return TRUE;
    case 1637: DeleteChosen(); return TRUE;
    case 1641: LoadChosen(FALSE); return TRUE;
    case 1620: LoadChosen(TRUE); return TRUE;
    case 1645: Reload(-1); return TRUE;
    case 1646: ReuseShownRecord(); return TRUE;
    case kCmdDatabaseForm:
    case kCmdMenuForm:
      // The record bar's record is selected first, so the form opens on the record the bar shows.
      if (m_recordBar) SelectRecord(m_recordBar->GetRecordIndex());
      if (m_frame) SetViewMode(m_frame, kFormView);
      return TRUE;
    case kCmdDatabaseGallery:
    case kCmdMenuGallery:
      if (m_frame) SetViewMode(m_frame, kGalleryView);
      return TRUE;
    case kCmdDatabaseTable:
    case kCmdMenuTable:
      if (m_frame) SetViewMode(m_frame, kTableView);
      return TRUE;
    case kCmdDatabaseFilter: EditFilter(); return TRUE;
    case kCmdDatabaseFilterToggle:
      // The toolbar button holds the new state; it is copied before Reload so that the query is
      // chosen with it.
      if (m_commandBar) m_filterPressed = m_commandBar->m_toolbar.IsButtonDown(kCmdDatabaseFilterToggle);
      Reload(-1);
      return TRUE;
    case kCmdRecordNumber:
    case kCmdRecordSlider:
    case kCmdRecordLast:
    case kCmdRecordFirst:
    case kCmdRecordPrevious:
    case kCmdRecordNext:
      // The document follows the number already in the record bar; a number of 0 or below selects
      // the first record.
      if (m_recordBar) SelectRecord(m_recordBar->GetRecordNumber() > 0 ? m_recordBar->GetRecordIndex() : 0);
      return TRUE;
    default: return FALSE;
  }
}

// Drops the cached description even when the move fails, as it describes the row being left. A
// TRUE result also tells the caller that m_access is not null.
BOOL CDatabaseDocument::MoveToRecord(int index) {
  m_description.reset();
  if (!m_access || m_recordCount == 0 || index < 0 || index >= m_recordCount) return FALSE;
  return m_access->MoveTo(index, FALSE);
}

long CDatabaseDocument::GetCurrentRecordId() {
  long id = -1;
  if (!m_access || !m_access->GetFieldLong(id, "IDRecording", -1, INT32_MIN, INT32_MAX)) return -1;
  return id;
}

BOOL CDatabaseDocument::GetFieldText(CSafeString& out, const char* column, const char* def) {
  return m_access && m_access->GetFieldString(out, column, def);
}

BOOL CDatabaseDocument::GetFieldLong(long& out, const char* column, long def, long minimum, long maximum) {
  return m_access && m_access->GetFieldLong(out, column, def, minimum, maximum);
}

BOOL CDatabaseDocument::SetFieldText(const char* text, const char* column) {
  m_fieldEdited = TRUE;
  return m_access && m_access->SetFieldString(text, column, TRUE);
}

// The document owns the result, and the pointer is good only until the next MoveToRecord, Reload,
// release or delete. At the end of the record set the description is returned without being
// loaded.
CFastViewInformation* CDatabaseDocument::GetDescription() {
  if (!m_access) return nullptr;
  if (!m_description) {
    m_description = std::make_unique<CFastViewInformation>();
    if (!m_access->IsEOF())
      m_description->LoadFromRow(m_databasePath, m_access.get(), m_databaseVersion, "FastViewInformation");
  }
  return m_description.get();
}

BOOL CDatabaseDocument::SetRecordSelected(int index) {
  if (index < 0) return FALSE;
  try {
    // The flags grow on demand: selecting index 4 in an empty list makes five entries, the first
    // four 0. An index beyond the record count is accepted here and skipped later by
    // GetChosenRecords.
    if (static_cast<size_t>(index) >= m_selected.size()) m_selected.resize(static_cast<size_t>(index) + 1, 0);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  m_selected[static_cast<size_t>(index)] = 1;
  UpdateStatus(1);
  return TRUE;
}

// A negative index clears the whole selection.
void CDatabaseDocument::ClearRecordSelected(int index) {
  if (index < 0)
    std::fill(m_selected.begin(), m_selected.end(), 0);
  else if (static_cast<size_t>(index) < m_selected.size())
    m_selected[static_cast<size_t>(index)] = 0;
  UpdateStatus(1);
}

int CDatabaseDocument::IsRecordSelected(int index) const {
  return index >= 0 && static_cast<size_t>(index) < m_selected.size() ? m_selected[static_cast<size_t>(index)] : 0;
}

int CDatabaseDocument::GetSelectedCount() const {
  // The form works on the shown record alone, so flags left from the gallery or table do not count
  // there.
  if (m_viewMode == kFormView) return 0;
  int count = 0;
  for (int flag : m_selected) count += flag ? 1 : 0;
  return count;
}

// Falls back to the shown record when nothing is selected. In the table with flags 0, 1, 0, 1 the
// result is 1 and 3; in the form with record 2 shown it is just 2. It is empty only when there is
// no shown record either.
std::vector<int> CDatabaseDocument::GetChosenRecords() const {
  std::vector<int> chosen;
  if (m_viewMode != kFormView)
    for (size_t i = 0; i < m_selected.size() && static_cast<int>(i) < m_recordCount; ++i)
      if (m_selected[i]) chosen.push_back(static_cast<int>(i));
  if (chosen.empty() && m_shownRecord >= 0) chosen.push_back(m_shownRecord);
  return chosen;
}

// A cached size is returned without touching the record set, but a miss moves it to index, so
// callers must restore the position. Since 0 means not known, a record whose file is missing or
// empty is looked up again on each call.
ULONGLONG CDatabaseDocument::GetRecordFileSize(int index) {
  if (index < 0 || index >= m_recordCount) return 0;
  if (static_cast<size_t>(index) >= m_sizes.size()) m_sizes.resize(static_cast<size_t>(index) + 1, 0);
  if (m_sizes[static_cast<size_t>(index)] > 0) return m_sizes[static_cast<size_t>(index)];
  CSafeString stored, path;
  if (!MoveToRecord(index) || !m_access->GetFieldString(stored, "SampleData", "") || stored.IsEmpty() ||
      !COleRecording::ExpandDatabasePath(path, stored, m_databasePath))
    return 0;
  return m_sizes[static_cast<size_t>(index)] = ImageFileSize(path);
}

// Counts the database file itself as well as the image files.
ULONGLONG CDatabaseDocument::GetTotalSize() {
  ULONGLONG total = ImageFileSize(m_databasePath);
  for (int i = 0; i < m_recordCount; ++i) total += GetRecordFileSize(i);
  // Puts the record set back on the shown record, which the field methods read and write;
  // otherwise an edit would go to the last row visited.
  MoveToRecord(m_shownRecord);
  return total;
}

ULONGLONG CDatabaseDocument::GetCurrentRecordSize() {
  ULONGLONG size = GetRecordFileSize(m_shownRecord);
  MoveToRecord(m_shownRecord);
  return size;
}

ULONGLONG CDatabaseDocument::GetSelectionSize() {
  ULONGLONG total = 0;
  for (int index : GetChosenRecords()) total += GetRecordFileSize(index);
  MoveToRecord(m_shownRecord);
  return total;
}

ULONGLONG CDatabaseDocument::GetCopyListSize() {
  return m_host && m_host->HasTransferList() ? m_host->GetTransferListSize() : 0;
}

CDatabaseDocument::CommandStates CDatabaseDocument::GetCommandStates() const {
  bool any = m_recordCount > 0, routine = m_routineMode != 0;
  CommandStates s{};
  s.paste = m_host && m_host->HasTransferList() && m_host->GetTransferListCount() > 0 && !routine;
  s.copy = any && !routine;
  s.refresh = TRUE;
  s.reuse = any && m_host && m_host->IsReuseEnabled();
  s.load = any && !routine;
  s.subset = any && !routine;
  // Stays enabled while a filter is on even if it finds no records; otherwise an empty result
  // could not be switched off again.
  s.filter = any || IsFilterOn();
  s.remove = any;
  return s;
}

BOOL CDatabaseDocument::SetFilterConditions(const CTextTable& conditions) {
  if (!m_conditions.CopyFrom(&conditions)) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  bool any = m_conditions.GetLineCount() > 0;
  // An empty condition list both releases and disables the toggle, so the reload shows the whole
  // table.
  SetFilterToggle(any, any);
  return Reload(-1);
}

BOOL CDatabaseDocument::LoadRecordAt(int index, BOOL bReduced) {
  // Routine mode reports success without opening anything, so LoadChosen runs through without an
  // error.
  if (m_routineMode) return TRUE;
  if (!m_access) {
    ReportMessage(kMsgNoDatabaseInformation);
    return FALSE;
  }
  if (m_host == nullptr) {
    ReportMessage(kMsgNoSessionRoot);
    return FALSE;
  }
  long id = 0;
  if (!RecordIdAt(index, id)) return FALSE;
  // The position is restored before the host is called, so it is right whatever the outcome of
  // opening.
  MoveToRecord(m_shownRecord);
  return m_host->OpenRecording(m_databasePath, id, bReduced);
}

BOOL CDatabaseDocument::LoadChosen(BOOL bReduced) {
  for (int index : GetChosenRecords())
    if (!LoadRecordAt(index, bReduced)) return FALSE;
  return TRUE;
}

// Reloading clears the selection, the sizes and the record set, so callers do this last and keep
// no indexes across it.
void CDatabaseDocument::ReloadWindowsOf(const char* path) {
  if (m_host)
    m_host->RefreshDatabases(path);
  else
    Reload(-1);
}

void CDatabaseDocument::CopyChosen() {
  if (!m_access) {
    ReportMessage(kMsgNoDatabaseInformation);
    return;
  }
  if (m_host == nullptr || !m_host->HasTransferList()) {
    ReportMessage(kMsgNoSessionRoot);
    return;
  }
  m_host->ClearTransferList();
  for (int index : GetChosenRecords()) {
    ULONGLONG size = GetRecordFileSize(index);
    long id = 0;
    // Needed even though the size was just fetched: a cached size does not move the record set.
    if (!RecordIdAt(index, id)) break;
    m_host->AddToTransferList(m_databasePath, id, size);
  }
  // A null path refreshes every database window, because the paste button and the clipboard size
  // pane of each depend on the transfer list.
  ReloadWindowsOf(nullptr);
}

BOOL CDatabaseDocument::PasteFromList() {
  if (!m_access) {
    ReportMessage(kMsgNoDatabaseInformation);
    return FALSE;
  }
  if (m_host == nullptr || !m_host->HasTransferList()) {
    ReportMessage(kMsgNoSessionRoot);
    return FALSE;
  }
  BOOL ok = m_host->PasteTransferList(m_databasePath);
  ReloadWindowsOf(m_databasePath);
  return ok;
}

HGLOBAL CDatabaseDocument::CreateClipboardData() {
  if (!m_access) {
    ReportMessage(kMsgNoDatabaseInformation);
    return nullptr;
  }
  std::vector<int> ids;
  for (int index : GetChosenRecords()) {
    long id = 0;
    // One unreadable record cancels the whole payload, so a drag never carries only part of the
    // choice.
    if (!RecordIdAt(index, id)) return nullptr;
    ids.push_back(static_cast<int>(id));
  }
  MoveToRecord(m_shownRecord);
  if (ids.empty()) return nullptr;
  CParameterArchive archive;
  archive.StartWriting();
  CSafeString path;
  int count = static_cast<int>(ids.size());
  BOOL ok = path.Assign(m_databasePath) && archive.ExchangeBinaryString(path) && archive.ExchangeBinaryInt(count);
  // The order path, count, IDs must match ReadClipboardData. The loop takes references because the
  // same exchange call is used for reading and writing.
  for (int& id : ids) ok = ok && archive.ExchangeBinaryInt(id);
  HGLOBAL block = ok ? archive.CopyBufferToGlobal() : nullptr;
  if (block == nullptr) ReportMessage(kMsgLowOnMemory);
  return block;
}

// On FALSE, ids may already hold some entries and sourcePath may be changed; use them only after
// TRUE.
BOOL CDatabaseDocument::ReadClipboardData(HGLOBAL payload, CSafeString& sourcePath, std::vector<long>& ids) {
  ids.clear();
  CParameterArchive archive;
  archive.StartReading();
  int count = 0;
  if (payload == nullptr || !archive.SetBufferFromGlobal(payload) || !archive.ExchangeBinaryString(sourcePath) ||
      !archive.ExchangeBinaryInt(count) || count < 1)
    return FALSE;
  // Every ID is one 12-byte item: a count beyond the payload is no payload.
  if (static_cast<DWORD>(count) > archive.GetSize() / 12) return FALSE;
  for (int i = 0; i < count; ++i) {
    int id = 0;
    if (!archive.ExchangeBinaryInt(id)) return FALSE;
    ids.push_back(id);
  }
  return TRUE;
}

BOOL CDatabaseDocument::PasteRecords(HGLOBAL payload, BOOL bMove) {
  if (!m_access) {
    ReportMessage(kMsgNoDatabaseInformation);
    return FALSE;
  }
  if (m_host == nullptr || !m_host->HasTransferList()) {
    ReportMessage(kMsgNoSessionRoot);
    return FALSE;
  }
  CSafeString source;
  std::vector<long> ids;
  if (!ReadClipboardData(payload, source, ids)) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  BOOL ok = m_host->TransferRecordings(source, ids, m_databasePath, bMove);
  ReloadWindowsOf(m_databasePath);
  // A move also takes records out of the source, so its windows reload too, unless source and
  // target are the same file and were reloaded just above.
  if (bMove && !SamePath(source, m_databasePath)) ReloadWindowsOf(source);
  return ok;
}

void CDatabaseDocument::DeleteChosen() {
  if (m_recordCount == 0) return;
  std::vector<long> ids;
  // All IDs are collected before the first deletion, because indexes no longer fit once rows are
  // gone.
  for (int index : GetChosenRecords()) {
    long id = 0;
    if (!RecordIdAt(index, id)) {
      ReportMessage(kMsgNoDatabaseAccess);
      break;
    }
    ids.push_back(id);
  }
  if (!ids.empty()) {
    int answer = IDNO;
    if (ids.size() == 1) {
      CSafeString name;
      // With a single ID the record set still stands on that record, so this reads the name of the
      // one to be deleted.
      m_access->GetFieldString(name, "RecordingName", "");
      answer = ReportMessage(kMsgAskDeleteOne, static_cast<const char*>(name));
    } else {
      answer = ReportMessage(kMsgAskDeleteMany, static_cast<long>(ids.size()));
    }
    if (answer == IDYES)
      for (long id : ids)
        if (!DeleteRecordById(id)) break;
  }
  // Runs after a No as well, which also brings the record set back to the shown record. Deletion
  // stops at the first failure and earlier ones stand, so the windows have to be read again in
  // that case too.
  ReloadWindowsOf(m_databasePath);
}

BOOL CDatabaseDocument::DeleteRecordById(long id) {
  if (!m_access) {
    ReportMessage(kMsgNoDatabaseInformation);
    return FALSE;
  }
  {
    // A database open for reading only refuses before anything is touched.
    CDaoDatabaseAccess row(*m_access);
    if (!row.OpenRecordset("SELECT * FROM [Recordings] WHERE [IDRecording] = ?;", {COleVariant(id)}) || row.IsEOF()) {
      ReportMessage(kMsgNoDatabaseAccess);
      return FALSE;
    }
    if (!row.CanUpdate()) {
      ReportMessage(kMsgDeleteReadOnly);
      return FALSE;
    }
  }
  // The cached description may belong to the row about to go, so the next GetDescription has to
  // load it anew.
  m_description.reset();
  return DeleteDatabaseRecording(m_databasePath, id);
}

void CDatabaseDocument::ReuseShownRecord() {
  if (!m_access || m_host == nullptr || m_recordCount == 0) return;
  long id = 0;
  if (!RecordIdAt(m_shownRecord, id)) return;
  COleRecording* recording = new COleRecording;
  if (recording->LoadFromDatabase(m_databasePath, id, TRUE)) {
    if (!recording->HasTrackOne())
      ReportMessage(kMsgNoScanParameters);
    else
      m_host->ReuseParameters(recording);
  }
  // Reached whether loading succeeded or not; the recording is given up through Release and not
  // with delete, so the host may hold a reference of its own.
  recording->Release();
}
