#pragma once
// CRecordingFileJob: reads a recording from a file into image data stores or
// writes stores to a file, on its own worker with a progress value, so the
// window stays alive and the user can cancel. Four kinds: load a native
// file, save a native file, import and export through the format registry.
//
// Owner: reference counted (CWorkerThread). The session operations make it
// with one reference, fill its records, set it up (which starts it), attach
// it to the recording window (whose job list holds a use of it) and
// release their own. The stores it reads into or writes
// from are held with a use each until the job ends. Threads: set-up on the
// main thread, Run on the job's thread; progress is read from any thread.
#include <atomic>
#include <functional>
#include <memory>

#include "dataserver/formats/ExportSettings.h"
#include "dataserver/foundation/JobThread.h"
#include "dataserver/session/RecordingFileOptions.h"
#include "interfaces/dataserver/ExportFormats.h"

class CImageDataStore;
class CSaveRecordGuard;

class CRecordingFileJob : public CJobThread {
 public:
  enum Kind { kLoadNative = 0, kSaveNative = 1, kImport = 2, kExport = 3 };
  static constexpr int kImages = 3;

  CRecordingFileJob();

  // Reading set-ups: every image gets the swap folder and memory mode, is
  // given its geometry from the file and allocated; then the worker starts.
  // FALSE after reporting (the images stay with the caller).
  BOOL SetUpLoad(CImageDataStore* image1, CImageDataStore* image2, CImageDataStore* image3, const char* swapFolder,
                 LONG useDisk);
  BOOL SetUpImport(CImageDataStore* image1, CImageDataStore* image2, CImageDataStore* image3,
                   const char* swapFolder, LONG useDisk);
  // Writing set-ups: attach the images and start the worker. A save is not
  // cut short when its window closes: it runs on, under the session, and
  // the session's end waits for it.
  BOOL SetUpSave(CImageDataStore* image1, CImageDataStore* image2, CImageDataStore* image3);
  BOOL SetUpExport(CImageDataStore* image1, CImageDataStore* image2, CImageDataStore* image3);

  // Whether the import file (export settings) or the native file (file
  // options) holds image `index` (0-based).
  BOOL HasImportImage(int index);
  BOOL HasNativeImage(int index);
  static BOOL GetExportFormatName(CSafeString& out, enumExportFormats value);

  CRecordingFileOptions& FileOptions() { return m_options; }
  CExportSettings& ExportSettings() { return m_export; }
  // The import (and export) file; the export's format name is in the settings.
  void SetKind(int kind) { m_kind = kind; }
  int GetKind() const { return m_kind; }
  BOOL IsReading() const { return m_reading; }
  // A save's window: when the run ends without the file written (failed or
  // cancelled) the job sets the outcome (CRecordingDocument::SaveOutcome)
  // and tells the window's view, when it has one (command
  // kCmdSaveNotWritten). Set before the set-up.
  void SetSavedWindow(std::shared_ptr<std::atomic<int>> outcome, HWND view) {
    m_saveOutcome = std::move(outcome);
    m_savedWindow = view;
  }
  // An import's window (its handle id): closed when the import refuses its
  // file, so that no window of a refused picture stays. Set before the set-up.
  void SetImportWindow(DWORD handleId) { m_importWindow = handleId; }
  // The database record the save wrote before its file: taken back when the
  // file is not written. Set before the set-up.
  void GuardRecord(std::unique_ptr<CSaveRecordGuard> guard);
  BOOL IsFirstImageReady() const { return m_firstImageReady.load() ? TRUE : FALSE; }
  void SetFailed() { m_failed = TRUE; }
  BOOL IsFailed() const { return m_failed; }
  // 1 done, -1 cancelled, 0 failed; 0 until the run ended.
  int GetResult() const { return m_result.load(); }
  CImageDataStore* ReadImage(int i) const { return m_read[i]; }
  CImageDataStore* WriteImage(int i) const { return m_write[i]; }

 protected:
  ~CRecordingFileJob() override;
  DWORD Run() override;
  void OnRunEnd() override;

 private:
  // The job's name from a string; FALSE without memory.
  BOOL UseTitle(UINT id);
  // Runs a reading set-up; on failure the images go back to the caller.
  BOOL SetUpRead(const std::function<bool()>& prepare);
  BOOL BeginReading(int kind, UINT title, CImageDataStore* const images[kImages], const char* swapFolder,
                    LONG useDisk, DWORD invalidMessage);
  BOOL PrepareImage(int index);
  void ShareDisplayTables();
  void ApplyImportParameters();
  BOOL StartWorker(DWORD failureMessage, const char* fileName);
  void Hold(CImageDataStore* (&slots)[kImages], int index, CImageDataStore* image);
  void ReleaseImages();
  int RunKind();

  std::atomic<bool> m_firstImageReady{false};
  BOOL m_failed = FALSE;
  BOOL m_reading = FALSE;
  CImageDataStore* m_write[kImages] = {};  // one use each
  CImageDataStore* m_read[kImages] = {};   // one use each
  CExportSettings m_export;
  CRecordingFileOptions m_options;
  int m_kind = kLoadNative;
  std::shared_ptr<std::atomic<int>> m_saveOutcome;
  HWND m_savedWindow = nullptr;
  DWORD m_importWindow = 0;
  std::atomic<bool> m_importTold{false};
  std::unique_ptr<CSaveRecordGuard> m_record;
  std::atomic<bool> m_outcomeTold{false};
  std::atomic<int> m_result{0};
};
