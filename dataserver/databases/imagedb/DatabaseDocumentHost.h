#pragma once
// IDatabaseDocumentHost: what an image database document needs of the
// session it is attached to (the session root implements it): the user
// options it starts with, the transfer list of copied recordings, opening
// recordings into image windows, reusing scan parameters and the refresh
// broadcast to every database window. Called on the main thread only.
#include <vector>

#include "platform/base/WinTypes.h"

class COleRecording;
class CDatabaseDocument;

class IDatabaseDocumentHost {
 public:
  virtual ~IDatabaseDocumentHost() = default;

  // "DatabaseFormInitalRecord": 0 first, 1 middle, 2 last record.
  virtual long GetStartRecordOption() = 0;
  // "DatabaseStartView": 0 form, 1 list, 2 gallery.
  virtual long GetStartViewOption() = 0;
  // "ReuseEnabled".
  virtual BOOL IsReuseEnabled() = 0;

  // The transfer list: FALSE when the session has none.
  virtual BOOL HasTransferList() = 0;
  virtual void ClearTransferList() = 0;
  virtual BOOL AddToTransferList(const char* databasePath, long recordingId, ULONGLONG fileSize) = 0;
  virtual long GetTransferListCount() = 0;
  virtual ULONGLONG GetTransferListSize() = 0;
  // Copies every listed recording into the database; FALSE on failure.
  virtual BOOL PasteTransferList(const char* targetDatabasePath) = 0;
  // Copies (and with move deletes after all copies) recordings of one database into another.
  virtual BOOL TransferRecordings(const char* sourcePath, const std::vector<long>& recordingIds,
                                  const char* targetPath, BOOL move) = 0;

  // Opens a stored recording in an image window (reduced: ask for a size reduction first).
  virtual BOOL OpenRecording(const char* databasePath, long recordingId, BOOL reduced) = 0;
  virtual void ReuseParameters(COleRecording* recording) = 0;
  // Reloads every database document showing that file (every one for null).
  virtual void RefreshDatabases(const char* databasePath) = 0;
  virtual void MakeCurrentDatabaseDocument(CDatabaseDocument* document) = 0;

  // The list view's columns ("DatabaseDocumentFlags"), by natural column index.
  virtual BOOL IsListColumnShown(int column) = 0;
  // The column at a display position; -1 when none is stored.
  virtual int GetColumnDisplayOrder(int position) = 0;
  // A column's width in pixels; -1 when none is stored.
  virtual int GetListColumnWidth(int column) = 0;
  virtual BOOL IsListAutoArrange() = 0;
  virtual BOOL SetColumnsDisplayOrder(const std::vector<int>& columnAtPosition) = 0;
  virtual BOOL SetColumnsWidth(const std::vector<int>& widths) = 0;
  // Every open database window applies its list columns again.
  virtual void UpdateAllDatabaseViews() = 0;
  // The gallery's caption lines ("DatabaseDocumentFlags"): 0 name, 1 date,
  // 2 type, 3 format, 4 stack size, 5 processed size; the name alone unless
  // the session says otherwise.
  virtual BOOL IsGalleryCaptionShown(int caption) { return caption == 0; }
};
