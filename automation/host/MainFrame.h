#pragma once
// CMainFrame: the hidden main window of the macro host, in which macro
// project windows will open. It receives message 1025 (the host's event
// records) and delivers the queued records in posting order, never one
// inside another: records posted while a listener pumps messages wait in
// the queue for the running delivery. It keeps the macro engine told of
// its activation, closing and enabling, and serves the host's menu commands
// and keys (the framework's own commands go on to the active project).
//
// Owner: the application object (made at start-up, destroyed at exit; the
// queue is freed with it). Threads: the client's apartment thread.
#include <vector>

#include "platform/afx/MdiFrameWnd.h"

class CKqvVbaApp;
struct CEventRecord;

class CMainFrame : public CMDIFrameWnd {
 public:
  explicit CMainFrame(CKqvVbaApp* application);
  ~CMainFrame() override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Records waiting for delivery.
  size_t QueuedRecords() const { return queue_.size() - next_; }
  BOOL IsDelivering() const { return delivering_; }

 private:
  struct Entry {
    WPARAM kind;
    CEventRecord* record;
  };
  LRESULT OnEventRecord(WPARAM kind, LPARAM record);
  // The framework's file and window items: new, open, save, save as and
  // close of the active project, the recent files, exit, a new window on the
  // active project, cascade and tile;
  // FALSE for other ids.
  BOOL OnFileCommand(UINT id);
  // A pop-up about to open: the editor items enabled while the engine exists,
  // the project items enabled and checked as the application says.
  void UpdatePopup(HMENU popup);
  // The recent files in place of the popup's "Recent File" item ("&1 name" ...,
  // the one grayed "Recent File" while the list is empty).
  void ShowRecentFiles(HMENU popup);
  // Opens entry `id` of the recent files; one that cannot be opened leaves the list.
  BOOL OpenRecentFile(UINT id);
  void Discard();

  CKqvVbaApp* application_;
  // First in, first out: entries from next_ on wait; the storage is kept
  // between deliveries, so a steady flow of events allocates nothing here.
  std::vector<Entry> queue_;
  size_t next_ = 0;
  BOOL delivering_ = FALSE;
};
