/*
 * Stands in for the session in document tests: the answers come from public fields the test sets
 * beforehand, and the calls leave their traces in other public fields for it to check afterwards.
 * No files are touched and no recordings are moved. The one call that reaches back into documents
 * is RefreshDatabases, which passes the path to those the test has registered. Column order and
 * widths are both answer and record, so what a view stores is what it reads back next.
 */
#pragma once
// A session for database documents in tests: options as set, a transfer
// list kept as entries, and every open, reuse and refresh recorded.
#include <string>
#include <vector>

#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "dataserver/databases/imagedb/DatabaseDocumentHost.h"

class FakeDatabaseDocumentHost : public IDatabaseDocumentHost {
 public:
  // Used for two records: in the transfer list size is the size passed in, in the opened list it
  // holds the reduced flag as 0 or 1.
  struct Entry {
    std::string path;
    long id;
    ULONGLONG size;
  };
  struct Transfer {
    std::string source, target;
    std::vector<long> ids;
    BOOL move;
  };

  long GetStartRecordOption() override { return startRecord; }
  long GetStartViewOption() override { return startView; }
  BOOL IsReuseEnabled() override { return reuseEnabled; }
  // A flag of its own, independent of whether the list holds entries.
  BOOL HasTransferList() override { return hasTransferList; }
  void ClearTransferList() override { list.clear(); }
  BOOL AddToTransferList(const char* path, long id, ULONGLONG size) override {
    list.push_back({path, id, size});
    return TRUE;
  }
  long GetTransferListCount() override { return static_cast<long>(list.size()); }
  ULONGLONG GetTransferListSize() override {
    ULONGLONG total = 0;
    for (const Entry& e : list) total += e.size;
    return total;
  }
  // Records the target only. The list keeps its entries, so count and size stay the same after a
  // paste.
  BOOL PasteTransferList(const char* target) override {
    pastedInto.push_back(target);
    return pasteResult;
  }
  BOOL TransferRecordings(const char* source, const std::vector<long>& ids, const char* target, BOOL move) override {
    transfers.push_back({source, target, ids, move});
    return transferResult;
  }
  BOOL OpenRecording(const char* path, long id, BOOL reduced) override {
    opened.push_back({path, id, static_cast<ULONGLONG>(reduced)});
    return openResult;
  }
  void ReuseParameters(COleRecording*) override { ++reused; }
  // A null path is recorded as an empty string but handed on to the documents unchanged. The loop
  // walks the documents vector itself, so a refresh must not add or remove entries there.
  void RefreshDatabases(const char* path) override {
    refreshed.push_back(path ? path : "");
    for (CDatabaseDocument* d : documents) d->RefreshIfPath(path);
  }
  void MakeCurrentDatabaseDocument(CDatabaseDocument* document) override { current = document; }
  // Columns beyond the end of the vector count as shown, so an empty vector shows them all. The
  // index must not be negative.
  BOOL IsListColumnShown(int column) override { return column < static_cast<int>(shown.size()) ? shown[column] : TRUE; }
  int GetColumnDisplayOrder(int position) override {
    return position < static_cast<int>(order.size()) ? order[position] : -1;
  }
  int GetListColumnWidth(int column) override { return column < static_cast<int>(widths.size()) ? widths[column] : -1; }
  BOOL IsListAutoArrange() override { return autoArrange; }
  BOOL SetColumnsDisplayOrder(const std::vector<int>& columns) override {
    order = columns;
    return TRUE;
  }
  BOOL SetColumnsWidth(const std::vector<int>& w) override {
    widths = w;
    return TRUE;
  }
  void UpdateAllDatabaseViews() override { ++viewUpdates; }
  // Without a setting only caption 0 is shown.
  BOOL IsGalleryCaptionShown(int caption) override {
    return caption < static_cast<int>(captions.size()) ? captions[caption] : caption == 0;
  }

  long startRecord = 0, startView = 0;
  BOOL reuseEnabled = TRUE, hasTransferList = TRUE, pasteResult = TRUE, transferResult = TRUE, openResult = TRUE;
  std::vector<Entry> list, opened;
  std::vector<std::string> pastedInto, refreshed;
  std::vector<Transfer> transfers;
  // Plain pointers that are not owned; a document must be taken out before it is destroyed if a
  // refresh can still follow.
  std::vector<CDatabaseDocument*> documents;  // reloaded by RefreshDatabases
  CDatabaseDocument* current = nullptr;
  int reused = 0;
  std::vector<BOOL> shown, captions;
  std::vector<int> order, widths;
  BOOL autoArrange = FALSE;
  int viewUpdates = 0;
};
