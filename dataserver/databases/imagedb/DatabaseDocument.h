#pragma once
// CDatabaseDocument: one open image database in one database window. It
// runs the record query (the whole "Recordings" table or the search
// filter's subset), keeps the current record, the selection and the image
// file sizes, and carries out the window's commands: copy, paste, drag and
// drop, delete, load and reuse. The file is never kept open by the
// document itself; the database access is remade by every Reload.
// Owner: the framework (one per database window); main thread only.
#include <memory>
#include <vector>

#include "dataserver/databases/imagedb/FastViewInformation.h"
#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/afx/Document.h"

class CDaoDatabaseAccess;
class IDatabaseDocumentHost;
class IDatabaseViewLink;
class CDatabaseViewStatusBar;
class CDatabaseDialogBar;
class CDatabaseRecordsetDialogBar;
class CDataBaseFormView;
class CDataBaseGalleryView;
class CDataBaseListView;
class CFrameWnd;
class CView;

class CDatabaseDocument : public CDocument {
  DECLARE_DYNCREATE(CDatabaseDocument)
 public:
  enum ViewMode { kNoView = 0, kGalleryView = 1, kTableView = 2, kFormView = 3 };
  // Which command bar buttons are enabled.
  struct CommandStates {
    BOOL paste, copy, refresh, reuse, load, subset, filter, remove;
  };

  CDatabaseDocument();
  ~CDatabaseDocument() override;

  BOOL OnOpenDocument(LPCSTR path) override;
  // The window's buttons, record bar and menu commands (see OnDatabaseCommand).
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

  // The frame's client creation: the three views (form shown, gallery and
  // table hidden) and the command, record and status bars; FALSE (views
  // gone, "Can not build the toolbar for the new Window.") when a bar fails.
  BOOL CreateViewsAndBars(CFrameWnd* frame);
  void DestroyViews(CFrameWnd* frame);
  // Shows the view of the mode in the frame's pane; the first switch also
  // places the window (cascading from the last database window).
  BOOL SetViewMode(CFrameWnd* frame, ViewMode mode);
  // The gallery and table fill again (their options changed).
  void UpdateViews();
  // Every database window applies its view options again.
  void UpdateAllDatabaseViews();
  void MakeCurrentDatabaseDocument();
  // The thumbnail stored in the row of the record-set position as a screen
  // bitmap (the caller owns it); null when there is none.
  HBITMAP GetCurrentThumbnail();
  CFrameWnd* GetFrame() const { return m_frame; }
  CDatabaseDialogBar* GetCommandBar() const { return m_commandBar.get(); }
  CDatabaseRecordsetDialogBar* GetRecordBar() const { return m_recordBar.get(); }
  CDatabaseViewStatusBar* GetStatusBar() const { return m_statusBar; }
  CDataBaseFormView* GetFormView() const { return m_formView; }
  CDataBaseGalleryView* GetGalleryView() const { return m_galleryView; }
  CDataBaseListView* GetListView() const { return m_listView; }
  // Runs the search filter dialog (1621); OK takes its conditions and reloads.
  BOOL EditFilter();
  void AttachSession(IDatabaseDocumentHost* host);
  IDatabaseDocumentHost* GetHost() const { return m_host; }
  // The views that follow the current record and re-queries.
  void AddViewLink(IDatabaseViewLink* view);
  void RemoveViewLink(IDatabaseViewLink* view);
  // The window's commands by id (1619 copy, 1644 paste, 1637 delete, 1641
  // load, 1620 subset, 1645 refresh, 1646 reuse); FALSE for other ids.
  BOOL OnDatabaseCommand(UINT id);
  // The status bar whose panes show the sizes (not owned; null for none).
  void SetStatusBar(CDatabaseViewStatusBar* bar) { m_statusBar = bar; }
  // Sets status panes from the sizes: pane 0 total, 1 selection, 2 current, 3 clipboard (-1 all).
  void UpdateStatus(int pane);
  // Reopens the database and re-runs the query, keeping recordId current
  // (-1: the current record); a record gone is replaced by the nearest one
  // before it in query order.
  BOOL Reload(long recordId);
  // What the process may do with a file, probed without opening it.
  enum FileAccess { kNoAccess, kReadAccess, kWriteAccess };
  static FileAccess ProbeFileAccess(const char* path);
  BOOL IsReadOnly() const { return m_readOnly; }
  void RefreshIfPath(const char* path);
  void ReleaseIfPath(const char* path);

  void SelectRecord(int index);
  BOOL MoveToRecord(int index);
  long GetCurrentRecordId();
  // The record the record bar shows (-1 without records).
  int GetShownRecord() const { return m_shownRecord; }
  int GetRecordCount() const { return m_recordCount; }
  const char* GetDatabasePath() const { return m_databasePath; }
  long GetDatabaseVersion() const { return m_databaseVersion; }
  BOOL IsRoutineMode() const { return m_routineMode; }
  BOOL HasDatabaseAccess() const { return m_access != nullptr; }

  BOOL GetFieldText(CSafeString& out, const char* column, const char* def);
  BOOL GetFieldLong(long& out, const char* column, long def, long minimum, long maximum);
  BOOL SetFieldText(const char* text, const char* column);
  // The description of the record-set position, made on first request.
  CFastViewInformation* GetDescription();

  BOOL SetRecordSelected(int index);
  void ClearRecordSelected(int index);
  int IsRecordSelected(int index) const;
  int GetSelectedCount() const;
  // The records a load, copy, delete or drag works on.
  std::vector<int> GetChosenRecords() const;

  ULONGLONG GetRecordFileSize(int index);
  ULONGLONG GetTotalSize();
  ULONGLONG GetCurrentRecordSize();
  ULONGLONG GetSelectionSize();
  ULONGLONG GetCopyListSize();

  BOOL LoadRecordAt(int index, BOOL bReduced);
  // Load (1641) and Subset (1620).
  BOOL LoadChosen(BOOL bReduced);
  // Copy (1619): the chosen records become the session's transfer list.
  void CopyChosen();
  // Paste (1644): the transfer list is copied into this database.
  BOOL PasteFromList();
  // The drag payload: a binary parameter archive of the database path, the
  // count and the IDs of the chosen records, in a movable global block.
  HGLOBAL CreateClipboardData();
  // Reads a drag payload; FALSE for anything that is not a whole one.
  static BOOL ReadClipboardData(HGLOBAL payload, CSafeString& sourcePath, std::vector<long>& ids);
  BOOL PasteRecords(HGLOBAL payload, BOOL bMove);
  // Delete (1637): asks, then deletes the chosen records with their image files.
  void DeleteChosen();
  // Deletes the row with its child rows; its image file goes too when it lies
  // in the database's folder tree and no other row names it.
  BOOL DeleteRecordById(long id);
  // Reuse (1646).
  void ReuseShownRecord();

  ViewMode GetViewMode() const { return m_viewMode; }
  void SetViewModeValue(ViewMode mode) { m_viewMode = mode; }
  CommandStates GetCommandStates() const;
  // The toggle (1648) is pressed and enabled: the command bar's when it exists.
  BOOL IsFilterOn() const;
  void SetFilterToggle(BOOL pressed, BOOL enabled);
  // The search conditions (see FilterQuery.h); a new list presses the
  // filter toggle when it holds a condition and reloads.
  const CTextTable& GetFilterConditions() const { return m_conditions; }
  BOOL SetFilterConditions(const CTextTable& conditions);

 private:
  BOOL OpenQuery();
  BOOL RecordIdAt(int index, long& id);
  void ReloadWindowsOf(const char* path);

  IDatabaseDocumentHost* m_host = nullptr;
  std::unique_ptr<CDaoDatabaseAccess> m_access;
  long m_databaseVersion = 0;
  std::vector<int> m_selected;       // 1 = selected, by record index
  int m_recordCount = 0;
  std::vector<ULONGLONG> m_sizes;    // image file sizes in bytes, 0 = not known yet
  long m_currentRecordId = -1;
  int m_shownRecord = -1;
  CSafeString m_databasePath;
  BOOL m_fieldEdited = FALSE;
  BOOL m_routineMode = FALSE;
  BOOL m_readOnly = FALSE;  // the file could not be opened for writing
  CTextTable m_conditions;
  BOOL m_filterPressed = FALSE, m_filterEnabled = FALSE;
  ViewMode m_viewMode = kNoView;
  std::unique_ptr<CFastViewInformation> m_description;
  std::vector<IDatabaseViewLink*> m_views;
  CDatabaseViewStatusBar* m_statusBar = nullptr;

  // The window: not owned views (windows delete themselves), owned bars.
  void ApplyCommandStates();
  void PlaceFirstWindow(CFrameWnd* frame);
  CView* ViewOf(ViewMode mode) const;
  CFrameWnd* m_frame = nullptr;
  CDataBaseFormView* m_formView = nullptr;
  CDataBaseGalleryView* m_galleryView = nullptr;
  CDataBaseListView* m_listView = nullptr;
  std::unique_ptr<CDatabaseDialogBar> m_commandBar;
  std::unique_ptr<CDatabaseRecordsetDialogBar> m_recordBar;
  std::unique_ptr<CDatabaseViewStatusBar> m_ownedStatusBar;
};
