// The session operations that open, import, save and export recordings:
// each prepares a window and hands the reading or writing to a recording
// file job that the window keeps while it runs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "dataserver/dialogs/TopmostDocument.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewModes.h"
#include "dataserver/formats/ImageFormatRegistry.h"
#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/ExportImportDialog.h"
#include "dataserver/session/DatabaseFileDialogs.h"
#include "dataserver/session/LoadReductionDialog.h"
#include "platform/afx/RecentFileList.h"
#include "platform/afx/View.h"
#include "dataserver/session/RecordingFileJob.h"
#include "dataserver/session/SaveRecordGuard.h"
#include "dataserver/session/SaveToDatabaseDialog.h"
#include "dataserver/session/ScanStoreLayout.h"
#include "dataserver/session/SessionOperations.h"
#include "platform/win/WinUser.h"

namespace {
constexpr DWORD kMsgNoDatabase = 3362;         // "No database specified! ..."
constexpr DWORD kMsgNoImageData = 3396;        // "Action aborted. No image data. "
constexpr DWORD kMsgFormatNotSupported = 3273; // "The export format is not supported!"
constexpr DWORD kMsgCannotOpenDatabase = 3459; // "Unable to open database. \n%s"
constexpr DWORD kMsgAutoSaveNotOpened = 3268;  // the auto-save database could not be opened
constexpr DWORD kAskOverwriteRecord = 0x60000FFBu;  // 4091, yes/no
// The picture that WriteToDatabase stores with a record is 128 by 128.
constexpr int kThumbnailSize = 128;
// Slot numbers start at 1 while the arrays of stores passed to a job start at 0, so stores[0],
// stores[1] and stores[2] normally hold slots 1, 2 and 3.
constexpr int kMainSlot = 1, kSecondSlot = 2, kReadBackSlot = 3, kTopographySlot = 4, kTopographyCompanionSlot = 5;

// The one reference of the operation: a job that was never started is
// stopped and marked failed before it goes.
class JobReference {
 public:
  // The constructor creates the job and holds one reference. The destructor gives it back with
  // Release, not delete, because a window that took the job with AddScanJob goes on using it.
  JobReference() : m_job(new CRecordingFileJob) {}
  ~JobReference() {
    // This covers every early return and every exception of an operation, so none of them needs
    // its own clean-up. The job is marked failed before it is stopped, and released last because
    // the first two calls still use it.
    if (!m_started) {
      m_job->SetFailed();
      m_job->Stop(kDefaultStopTimeoutMs);
    }
    m_job->Release();
  }
  // A copy would release the same single reference a second time.
  JobReference(const JobReference&) = delete;
  JobReference& operator=(const JobReference&) = delete;
  CRecordingFileJob* operator->() const { return m_job; }
  CRecordingFileJob* get() const { return m_job; }
  // Call this only once the window has taken the job; from then on the destructor just releases it
  // and the reading or writing goes on.
  void Started() { m_started = true; }

 private:
  CRecordingFileJob* m_job;
  bool m_started = false;
};

// Looks a slot up without insisting on it: a null result means there is no such image, and callers
// pass that null on as an empty place in the job's stores.
CImageDataStore* Store(CRecordingDocument* window, int slot) {
  CImageDataStore* store = nullptr;
  if (slot == kMainSlot) return window->PeekMainStore();
  return window->GetStore(slot, &store, FALSE) ? store : nullptr;
}

// The recording of the window's main store, with a reference; null without one.
COleRecording* RecordingOf(CImageDataStore* main) {
  COleRecording* recording = nullptr;
  return main && main->GetRecording(&recording) ? recording : nullptr;
}

// The name the user knows the window's image by: its title, else the
// window's caption (a recording saved without a name).
std::string ImageNameOf(CRecordingDocument* window) {
  std::string name = static_cast<const char*>(window->GetTitle());
  if (!name.empty()) return name;
  if (CFrameWnd* frame = FirstFrameOf(window); frame && frame->m_hWnd) {
    // The buffer is zeroed, so a caption that can't be read gives an empty name; a longer caption
    // is cut to 255 characters.
    char caption[256] = {};
    ::GetWindowTextA(frame->m_hWnd, caption, sizeof caption);
    name = caption;
  }
  return name;
}

// Gives back the reference from RecordingOf at the end of the scope, also when an exception passes
// through. Don't copy it, since each copy would release the same reference.
struct RecordingRef {
  COleRecording* p;
  ~RecordingRef() {
    if (p) p->Release();
  }
};

// The title of an imported numbered series: the path without the three
// digits that end the name, when the file holds more than one picture.
CSafeString ImportTitle(const char* path) {
  CSafeString title;
  title.Assign(path);
  CImageFormatRegistry registry;
  CImageGeometry geometry;
  double voxels[3] = {1e-6, 1e-6, 1e-6};
  // The digits are dropped only for a file that can be read and holds several planes or time
  // points; a single picture keeps its full path as its title, digits included.
  if (registry.ReadGeometry(geometry, nullptr, 0, voxels, path, TRUE) != 1 ||
      (geometry.m_nPlanes <= 1 && geometry.m_nTimePoints <= 1))
    return title;
  CSafeString drive, folder, name, extension;
  if (!title.SplitPath(&drive, &folder, &name, &extension) || name.GetLength() <= 2) return title;
  // Points at the last three characters of the name, which the length test above guarantees. For
  // "cell012" the length is 7, so this is the "012" that starts at index 4.
  const char* digits = static_cast<const char*>(name) + name.GetLength() - 3;
  int number = 0;
  char rest = 0;
  // All three characters must be digits: "cell012" passes, while "cell_12" gives a span of 0 and
  // keeps its title.
  if (std::strspn(digits, "0123456789") != 3 || std::sscanf(digits, "%03d%c", &number, &rest) != 1) return title;
  CSafeString shorter, rebuilt;
  // Continues the example: Left keeps 7 - 3 = 4 characters, so "cell012.tif" becomes "cell.tif" in
  // the same folder. If any step fails, the unchanged path is the title.
  if (name.Left(shorter, name.GetLength() - 3) && rebuilt.Assign(drive) && rebuilt.Append(folder) &&
      rebuilt.Append(shorter) && rebuilt.Append(extension))
    return rebuilt;
  return title;
}

// Runs an operation that raises the data server's exceptions: they are
// shown (silent ones are not) and end it with 0.
template <class Operation>
int Guarded(Operation operation) {
  // The exceptions are thrown as pointers, so the handler must call Delete once the message is
  // shown. Anything else that is thrown is reported as lack of memory. Operations also return 0
  // themselves when the user cancels, so 0 means "not done" and not that a message was shown.
  try {
    return operation();
  } catch (CDarvoException* e) {
    e->ShowMessage();
    e->Delete();
  } catch (...) {
    ReportOutOfMemory();
  }
  return 0;
}

// The file's name and extension without its folder.
CSafeString FileTitle(const char* path) {
  CSafeString whole, drive, folder, name, extension, title;
  if (whole.Assign(path) && whole.SplitPath(&drive, &folder, &name, &extension) && title.Assign(name) &&
      title.Append(extension))
    return title;
  title.Assign(path);
  return title;
}
}  // namespace

// Shared by opening and importing. Every failure is thrown, so call it inside Guarded, and call
// Started only after it returns. The order matters: the stores must exist before the job is set up
// on them, and the window takes the job only once it is set up.
CRecordingDocument* CSessionOperations::StartReadIntoNewWindow(CRecordingFileJob* job, CRecordingDocument* window,
                                                               BOOL import) {
  CImageDataStore* main = window->PeekMainStore();
  if (!main && !window->GetMainStore(&main)) throw new CLowOnMemoryError;
  CImageDataStore* stores[3] = {main, nullptr, nullptr};
  // Creates the second and third stores only if the file has those images: i = 1 asks for slot 2
  // and i = 2 for slot 3. An absent image leaves its entry null.
  for (int i = 1; i < 3; ++i) {
    const BOOL present = import ? job->HasImportImage(i) : job->HasNativeImage(i);
    if (present && (!window->GetStore(i + 1, &stores[i], TRUE) || !stores[i])) throw new CLowOnMemoryError;
  }
  std::string swapFolder;
  m_root->Options().GetTemporaryFilesPath(swapFolder);
  const LONG useDisk = m_root->Options().IsUseDiskForImageMemory();
  // Set before SetUpImport, and for imports only.
  if (import) job->SetImportWindow(window->GetHandleId());
  const BOOL prepared = import ? job->SetUpImport(stores[0], stores[1], stores[2], swapFolder.c_str(), useDisk)
                               : job->SetUpLoad(stores[0], stores[1], stores[2], swapFolder.c_str(), useDisk);
  if (!prepared) throw new CDarvoException();
  window->SetScanned(TRUE);
  if (!window->SwitchDisplayMode(0, 0)) throw new CDarvoException();
  if (!window->AddScanJob(job)) throw new CDarvoException();
  // Cleared last, after the steps above have worked on the window, so a recording that was just
  // read doesn't count as changed.
  window->SetModifiedFlag(FALSE);
  return window;
}

// Gathers the options first, then creates the window, loads the record and starts the job that
// reads the image. Returns null if the session check fails, the user cancels or any step fails.
CRecordingDocument* CSessionOperations::OpenRecording(const char* databasePath, LONG recordId, BOOL withReduction) {
  if (!CheckSession()) return nullptr;
  JobReference job;
  // A reference into the job, so what is filled in here is what the job reads with.
  CRecordingFileOptions& options = job->FileOptions();
  if (withReduction) {
    CLoadReductionDialog dialog(nullptr);
    ReadLoadReductionSettings(dialog.Options());
    dialog.Options().m_databasePath.Assign(databasePath);
    dialog.Options().m_recordId = recordId;
    // The dialog runs before any window exists, so cancelling leaves nothing to close and the
    // stored settings untouched.
    if (dialog.DoModal() != IDOK) return nullptr;
    WriteLoadReductionSettings(dialog.Options());
    // Copies the whole record, including the database path and record id that were put into the
    // dialog's options above.
    options = dialog.Options();
  } else {
    options.m_databasePath.Assign(databasePath);
    options.m_recordId = recordId;
  }
  CRecordingDocument* window = m_root->NewRecordingDocument();
  if (!window) return nullptr;
  const int started = Guarded([&]() -> int {
    CImageDataStore* main = nullptr;
    if (!window->GetMainStore(&main) || !main) throw new CLowOnMemoryError;
    RecordingRef recording{RecordingOf(main)};
    if (!recording.p) throw new CLowOnMemoryError;
    // The record must be loaded first: the path of its image file is worked out from the sample
    // data that it brings, and the window's title from its name.
    if (!recording.p->LoadFromDatabase(databasePath, recordId, FALSE)) throw new CDarvoException();
    CSafeString imagePath;
    if (!recording.p->ResolveDatabasePath(imagePath, recording.p->GetSampleData(), databasePath))
      throw new CDarvoException(kMsgNoImageData | kCategoryUserInput);
    // Must be set before StartReadIntoNewWindow, which sets the job up from these options.
    options.m_fileName = imagePath;
    window->SetTitle(recording.p->GetName());
    StartReadIntoNewWindow(job.get(), window, FALSE);
    job.Started();
    return 1;
  });
  // The template chose the current window when the document was added, before
  // it had a frame: the window the user sees on top is the reopened one, and
  // the next "Save Image" is for it.
  if (started) {
    m_root->SetCurrentDocument(window);
    return window;
  }
  // The window was created before the record was read, so a failed opening has to close it again.
  window->OnCloseDocument();
  return nullptr;
}

CRecordingDocument* CSessionOperations::ImportRecording(const char* path) {
  if (!CheckSession()) return nullptr;
  JobReference job;
  // With a path the import runs without a dialog and only the file name is set; without one the
  // dialog supplies all the settings.
  if (path && *path) {
    job->ExportSettings().m_fileName = path;
  } else {
    CExportImportDialog dialog;
    if (!dialog.RunImport(m_root)) return nullptr;
    job->ExportSettings() = dialog.Settings();
  }
  // Keeps an own copy of the name, so that path stays valid to the end of the method whatever
  // happens to the job's settings or the caller's buffer.
  const std::string chosen = job->ExportSettings().m_fileName;
  path = chosen.c_str();
  CRecordingDocument* window = m_root->NewRecordingDocument();
  if (!window) return nullptr;
  const int started = Guarded([&]() -> int {
    window->SetTitle(ImportTitle(path));
    StartReadIntoNewWindow(job.get(), window, TRUE);
    job.Started();
    // Only an import that has started enters the recent list; a failure above throws past this
    // line.
    m_root->AddRecentRecording(path);
    return 1;
  });
  if (started) return window;
  window->OnCloseDocument();
  return nullptr;
}

int CSessionOperations::StartFileJob(CRecordingFileJob* job, CRecordingDocument* window,
                                     CImageDataStore* const stores[3]) {
  // Two cases count as an export: the kind set by StartExportJob, and a format name, which is how
  // Save asks for an automatic export without setting the kind.
  const BOOL exporting = job->GetKind() == CRecordingFileJob::kExport || !job->ExportSettings().m_formatName.empty();
  const BOOL started = exporting ? job->SetUpExport(stores[0], stores[1], stores[2])
                                 : job->SetUpSave(stores[0], stores[1], stores[2]);
  if (!started) return 0;
  // An export writes a copy: the window keeps naming what it holds. Only
  // a save that the options turn into an export names the window after
  // the file it is kept in.
  if (exporting && job->GetKind() != CRecordingFileJob::kExport && !job->FileOptions().m_fileName.IsEmpty())
    window->SetTitle(FileTitle(job->FileOptions().m_fileName));
  // The job is already set up here, so if the window doesn't take it, it must be stopped before
  // the failure is returned.
  if (!window->AddScanJob(job)) {
    job->Stop(kDefaultStopTimeoutMs);
    return 0;
  }
  return 1;
}

// Wraps StartFileJob for saves. The job learns the window and its first view, or a null handle if
// there is no view, before it starts. If it can't start, the scanned and modified flags stay as
// they were.
int CSessionOperations::StartSaveJob(CRecordingFileJob* job, CRecordingDocument* window,
                                     CImageDataStore* const stores[3]) {
  POSITION at = window->GetFirstViewPosition();
  CView* view = at ? window->GetNextView(at) : nullptr;
  job->SetSavedWindow(window->BeginSave(), view ? view->m_hWnd : nullptr);
  if (!StartFileJob(job, window, stores)) return 0;
  window->SetScanned(TRUE);
  window->SetModifiedFlag(FALSE);
  return 1;
}

// Expects the database path in the job's options. It returns 1 or throws, so a caller may call
// Started right after it. The record is written first and the image file follows through the job.
int CSessionOperations::WriteToDatabase(CRecordingFileJob* job, CRecordingDocument* window, BOOL newRecord) {
  CImageDataStore* main = window->PeekMainStore();
  RecordingRef recording{RecordingOf(main)};
  if (!recording.p) throw new CUserInputError(kMsgNoImageData);
  CRecordingFileOptions& options = job->FileOptions();
  // Points into the options' own string, so m_databasePath must not change until this method is
  // done.
  const char* database = options.m_databasePath;
  // A new record comes with a file name already chosen. When Save overwrites a record the name is
  // empty, and the file is found from the recording's sample data.
  if (options.m_fileName.IsEmpty() &&
      !recording.p->ResolveDatabasePath(options.m_fileName, recording.p->GetSampleData(), database))
    throw new CUserInputError(kMsgNoImageData);
  if (!recording.p->SetSampleDataPath(database, options.m_fileName)) throw new CLowOnMemoryError;
  // The record goes in before the file is written; the guard takes it back
  // when the file is not.
  auto guard = std::make_unique<CSaveRecordGuard>();
  // Remembered because SaveToDatabase may change m_recordingId. If the id was 12 and is 15
  // afterwards, the guard is told that a record was added, even when newRecord is false.
  const long earlierId = recording.p->m_recordingId;
  if (!newRecord) guard->KeepEarlier(database, earlierId);
  // The record (its description among it) goes in before the file it could
  // read them from: a recording no scan gave its image counts (an
  // operation's result) takes them from the store it saves.
  bool counted = true;
  // One negative count is enough for all of them to be taken from the main store's geometry.
  for (int kind = 0; kind < COleRecording::kImageCountKinds; ++kind) counted = counted && recording.p->GetImageCount(kind) >= 0;
  if (!counted) {
    const CImageGeometry size = main->GetGeometry();
    recording.p->SetImageCounts(static_cast<long>(size.m_nSamples), static_cast<long>(size.m_nLines),
                                static_cast<long>(size.m_nPlanes), static_cast<long>(size.m_nTimePoints),
                                static_cast<long>(size.m_nChannels));
  }
  // A note that outlives a crash at any point from here on: the next opening
  // of the database cleans up after a save that did not end.
  guard->Journal().Begin(database, options.m_fileName, recording.p->GetSampleData());
  BYTE* thumbnail = window->RenderThumbnail(kThumbnailSize, kThumbnailSize);
  const BOOL written = recording.p->SaveToDatabase(database, thumbnail, newRecord ? FALSE : TRUE);
  // Freed before the result is tested, so that the throw below doesn't leak it.
  std::free(thumbnail);
  if (!written) throw new CDarvoException();
  guard->Written(database, recording.p->m_recordingId, newRecord || recording.p->m_recordingId != earlierId,
                 options.m_fileName);
  // From here the job owns the guard and this pointer is empty. An exception before this line
  // destroys the guard as it leaves this method.
  job->GuardRecord(std::move(guard));
  window->SetTitle(recording.p->GetName());
  CImageDataStore* stores[3] = {main, Store(window, kSecondSlot), Store(window, kReadBackSlot)};
  CImageDataStore* topography = Store(window, kTopographySlot);
  // For a topography-only save, slots 4 and 5 take the places of the main and second images and
  // the third place stays empty. Without a topography store the choice is ignored and the usual
  // images are saved.
  if (options.m_topographyOnly && topography) {
    stores[0] = topography;
    stores[1] = Store(window, kTopographyCompanionSlot);
    stores[2] = nullptr;
  }
  if (!StartSaveJob(job, window, stores)) throw new CDarvoException();
  return 1;
}

// Tries its routes in order: automatic export, overwriting the recording's own record, auto-save
// under a counted name, and last the save dialog. With saveAs only the dialog is left.
int CSessionOperations::Save(CRecordingDocument* window, BOOL saveAs) {
  if (!CheckSession()) return 0;
  // The image of a scan whose controller still winds down is saved once the
  // scan's end has been handled: its time stamps and parameters are the end's.
  AwaitGrabbedScanEnd(m_root->GetRecordingDocument(window, TRUE));
  JobReference job;
  const int result = Guarded([&]() -> int {
    CUserOptions& userOptions = m_root->Options();
    // A save that may need the dialog must have a database to offer. One non-empty entry in the
    // recent list is enough; otherwise the user is asked to open one, and giving none ends the
    // save with a message.
    if (window && (saveAs || userOptions.GetUseAutoSave() == 0) && m_root->GetCurrentImageDatabase().empty()) {
      const CRecentFileList* recent = m_root->RecentDatabases();
      bool listed = false;
      for (int i = 0; recent && i < recent->GetSize() && !listed; ++i) listed = !(*recent)[i].IsEmpty();
      if (!listed && OpenImageDatabase(m_root, "").empty()) throw new CUserInputError(kMsgNoDatabase);
    }
    window = m_root->GetRecordingDocument(window, FALSE);
    if (!window) return 0;
    CImageDataStore* main = window->PeekMainStore();
    RecordingRef recording{RecordingOf(main)};
    if (!main || !recording.p) throw new CUserInputError(kMsgNoImageData);
    CRecordingFileOptions& options = job->FileOptions();
    std::string exportPath, exportFormat;
    // Both a format name and a path must be set, or the save goes on to the database routes.
    if (!saveAs && userOptions.GetAutoSaveExportFormatName(exportFormat) &&
        userOptions.GetAutoSaveExportPath(exportPath)) {
      CExportSettings& settings = job->ExportSettings();
      settings.m_fileName = exportPath;
      settings.m_formatName = exportFormat;
      settings.m_window = &window->ViewManager();
      options.m_fileName.Assign(exportPath.c_str());
      options.m_databasePath.Assign(exportFormat.c_str());
      // An automatic export writes the main image only.
      CImageDataStore* stores[3] = {main, nullptr, nullptr};
      if (!StartSaveJob(job.get(), window, stores)) return 0;
      job.Started();
      return 1;
    }
    const CSafeString database = recording.p->GetDatabasePath();
    if (!database.IsEmpty()) {
      // Any answer but yes turns the save into a "save as": the old record is kept and the dialog
      // below asks for a new place.
      if (!saveAs && userOptions.GetDatabaseWarnOverwrite() && ReportMessage(kAskOverwriteRecord) != IDYES)
        saveAs = TRUE;
      if (!saveAs) {
        options.m_databasePath = database;
        const int result = WriteToDatabase(job.get(), window, FALSE);
        job.Started();
        return result;
      }
    } else if (!saveAs && userOptions.GetUseAutoSave() == 1 &&
               !userOptions.GetText(CUserOptions::kAutoSaveBaseName).empty()) {
      CSafeString name;
      // With the base name "Cell" and a count of 7 the recording is named "Cell 7" and the stored
      // count becomes 8. The count goes up even if no unique file name is found.
      const long count = userOptions.GetAutoSaveCount();
      if (!name.Format("%s %ld", userOptions.GetText(CUserOptions::kAutoSaveBaseName).c_str(), count))
        throw new CLowOnMemoryError;
      recording.p->SetName(name);
      const std::string& autoDatabase = userOptions.GetText(CUserOptions::kAutoSaveDatabasePath);
      CDaoDatabaseAccess access;
      if (access.Open(autoDatabase.c_str(), TRUE)) {
        const BOOL named = MakeUniqueImageFileName(options.m_fileName, name, autoDatabase.c_str(),
                                                   userOptions.GetSaveModel() == 0);
        // The access was needed only to check that the database opens and to choose the file name;
        // it is closed before WriteToDatabase writes the record.
        access.Close();
        userOptions.SetAutoSaveCount(count + 1);
        if (named) {
          options.m_databasePath.Assign(autoDatabase.c_str());
          const int result = WriteToDatabase(job.get(), window, TRUE);
          job.Started();
          return result;
        }
      } else {
        // This is reported, not thrown, so the save goes on to the dialog and the user can still
        // choose another database.
        ReportUserInputError(kMsgAutoSaveNotOpened, autoDatabase.c_str());
      }
    }
    if (RunSaveDialog(window, job.get(), saveAs) != IDOK) return 0;
    const int result = WriteToDatabase(job.get(), window, TRUE);
    job.Started();
    return result;
  });
  // Runs after failures too, since the job's options outlive the operation; a save that never got
  // as far as a database path is ignored there.
  TellDatabaseWindows(job.get());
  return result;
}

void CSessionOperations::TellDatabaseWindows(CRecordingFileJob* job) {
  // An auto-save export carries a format name where a save has its database.
  if (!job || job->ExportSettings().m_formatName.size()) return;
  const char* database = job->FileOptions().m_databasePath;
  if (database && *database) m_root->RefreshDatabaseWindows(database);
}

int CSessionOperations::RunSaveDialog(CRecordingDocument* window, CRecordingFileJob* job, BOOL saveAs) {
  CImageDataStore* main = window->PeekMainStore();
  CImageDataStore* second = Store(window, kSecondSlot);
  CSaveToDatabaseDialog dialog(nullptr, window);
  dialog.SetSaveAs(saveAs);
  const int kind = main ? main->GetImageKind() : 0;
  const BOOL meanOfRois = kind == kImageKindMeanOfRoi;
  // The selection image is offered when the main or second image is a mean of regions, or when the
  // main image is one of the other kinds listed here.
  if ((second && second->GetImageKind() == kImageKindMeanOfRoi) || meanOfRois || kind == kImageKindLineScan ||
      kind == kImageKindPointScan || kind == kImageKind8)
    dialog.SetSelectionImageAvailable(TRUE);
  // Topography is offered only if there is no second image.
  if (!second && Store(window, kTopographySlot)) dialog.SetTopographyAvailable(TRUE);
  dialog.SetSelectionCaptionId(meanOfRois ? CSaveToDatabaseDialog::kStrSaveRoisImage
                                          : CSaveToDatabaseDialog::kStrSaveSelectionImage);
  if (dialog.DoModal() != IDOK) return IDCANCEL;
  CRecordingFileOptions& options = job->FileOptions();
  const CRecordingFileOptions& chosen = dialog.Options();
  // Copied field by field, unlike in OpenRecording: m_recordId is left alone.
  options.m_fileName = chosen.m_fileName;
  options.m_databasePath = chosen.m_databasePath;
  options.m_compress = chosen.m_compress;
  options.m_saveSelectionImage = chosen.m_saveSelectionImage;
  options.m_topographyOnly = chosen.m_topographyOnly;
  options.m_everyNthPixel = chosen.m_everyNthPixel;
  options.m_everyNthPlane = chosen.m_everyNthPlane;
  options.m_everyNthStack = chosen.m_everyNthStack;
  options.m_force8Bit = chosen.m_force8Bit;
  return IDOK;
}

// Saves a new record without a dialog and returns its id, or 0 if nothing was saved.
LONG CSessionOperations::SaveToDatabase(CRecordingDocument* window, const char* databasePath,
                                        const char* recordingName) {
  if (!CheckSession()) return 0;
  JobReference job;
  const LONG id = Guarded([&]() -> int {
    window = m_root->GetRecordingDocument(window, FALSE);
    if (!window) return 0;
    CImageDataStore* main = window->PeekMainStore();
    RecordingRef recording{RecordingOf(main)};
    if (!main || !recording.p) throw new CUserInputError(kMsgNoImageData);
    recording.p->SetName(recordingName ? recordingName : "");
    CRecordingFileOptions& options = job->FileOptions();
    {
      // The inner block ends the access before WriteToDatabase runs.
      CDaoDatabaseAccess access;
      if (!databasePath || !access.Open(databasePath, TRUE))
        throw new CUserInputError(kMsgCannotOpenDatabase, databasePath ? databasePath : "");
      if (!MakeUniqueImageFileName(options.m_fileName, recording.p->GetName(), databasePath,
                                   m_root->Options().GetSaveModel() == 0))
        throw new CLowOnMemoryError;
    }
    options.m_databasePath.Assign(databasePath);
    // A never written setting reads as 0, and the range allowed is 0 to 1.
    options.m_compress = GetProfileLong("Save", "Compression", 0, 0, 1);
    options.m_saveSelectionImage = GetProfileLong("Save", "SaveBackground", 0, 0, 1);
    WriteToDatabase(job.get(), window, TRUE);
    job.Started();
    return recording.p->m_recordingId;
  });
  TellDatabaseWindows(job.get());
  return id;
}

int CSessionOperations::ExportRecording(CRecordingDocument* window) {
  if (!CheckSession()) return 0;
  JobReference job;
  return Guarded([&]() -> int {
    window = m_root->GetRecordingDocument(window, FALSE);
    if (!window) return 0;
    CImageDataStore* main = window->PeekMainStore();
    if (!main) throw new CUserInputError(kMsgNoImageData);
    CExportImportDialog dialog;
    CExportSettings& settings = dialog.Settings();
    if (!settings.SetDefaults(main)) return 0;
    // What the window shows decides what of it can be exported: the contents
    // of its image and analysis views, and in the single image view also a
    // series of them and both at full resolution.
    const int view = window->GetViewMode();
    // Two separate ranges of view modes can export their window contents; a mode that lies between
    // them can't.
    settings.m_windowSingleAvailable = (view >= kViewModeXY && view <= kViewModeLineSelect) ||
                                       (view >= kViewModeTopography && view <= kViewModeLambdaMean);
    settings.m_windowSeriesAvailable = settings.m_fullSingleAvailable = settings.m_fullSeriesAvailable =
        view == kViewModeXY;
    // The gallery offers itself at its whole size and the halves below it.
    int cx = 0, cy = 0;
    settings.m_galleryAvailable = window->ViewManager().GetGallerySize(&cx, &cy) && cx > 0 && cy > 0;
    if (settings.m_galleryAvailable) settings.m_fullGalleryWidth = cx, settings.m_fullGalleryHeight = cy;
    // A single raw picture is the plane and time point the window shows.
    const CImageGeometry g = main->GetGeometry();
    if (CImageDisplay* display = window->ViewManager().GetImageDisplay()) {
      const CDisplayParameters& shown = display->Parameters();
      // Keeps the shown position within the image: with 10 planes a section of 12 becomes 9, and
      // with no planes the upper bound is 0, so the index is 0.
      settings.m_indexZ = std::clamp(shown.m_sectionZ, 0, std::max(0, static_cast<int>(g.m_nPlanes) - 1));
      settings.m_indexT = std::clamp(shown.m_timeIndex, 0, std::max(0, static_cast<int>(g.m_nTimePoints) - 1));
    }
    dialog.SetImageName(ImageNameOf(window));
    if (!dialog.RunExport(m_root)) return 0;
    // settings refers to the dialog's own record, so the choices reach the job only after the
    // dialog was confirmed.
    job->ExportSettings() = settings;
    if (!StartExportJob(job.get(), window)) return 0;
    job.Started();
    return 1;
  });
}

// Exports without a dialog. The caller's plane, time point and channels go into the settings as
// given, and only the format is checked, by looking up its name.
int CSessionOperations::ExportRecordingTo(CRecordingDocument* window, LONG format, const char* fileName,
                                          BOOL series, LONG windowImage, LONG indexZ, LONG indexT, BOOL mono,
                                          LONG red, LONG green, LONG blue) {
  if (!CheckSession()) return 0;
  JobReference job;
  return Guarded([&]() -> int {
    window = m_root->GetRecordingDocument(window, FALSE);
    if (!window) return 0;
    CImageDataStore* main = window->PeekMainStore();
    if (!main) throw new CUserInputError(kMsgNoImageData);
    CSafeString formatName;
    if (!CRecordingFileJob::GetExportFormatName(formatName, static_cast<enumExportFormats>(format)))
      throw new CUserInputError(kMsgFormatNotSupported);
    CExportSettings& settings = job->ExportSettings();
    settings.m_fileName = fileName ? fileName : "";
    settings.m_formatName = static_cast<const char*>(formatName);
    // windowImage picks the source: 0 or less is raw data, 1 the window's contents, 2 or more full
    // resolution. So series with 1 gives eWindowSeries, and 2 without series gives
    // eFullResolutionSingle.
    if (series)
      settings.m_series = windowImage >= 2   ? CExportSettings::eFullResolutionSeries
                          : windowImage == 1 ? CExportSettings::eWindowSeries
                                             : CExportSettings::eRawDataSeries;
    else
      settings.m_series = windowImage >= 2   ? CExportSettings::eFullResolutionSingle
                          : windowImage == 1 ? CExportSettings::eWindowSingle
                                             : CExportSettings::eRawDataSingle;
    settings.m_mono = mono != FALSE;
    settings.m_indexZ = indexZ;
    settings.m_indexT = indexT;
    settings.m_channelForRed = red;
    settings.m_channelForGreen = green;
    settings.m_channelForBlue = blue;
    settings.m_frameRate = GetProfileDouble("Export", "FrameRate", 8.0, 0.001, 100.0);
    if (!StartExportJob(job.get(), window)) return 0;
    job.Started();
    return 1;
  });
}

// Expects the file and format names in the job's export settings and copies them to the file
// options, where the format name takes the database path's place.
int CSessionOperations::StartExportJob(CRecordingFileJob* job, CRecordingDocument* window) {
  CExportSettings& settings = job->ExportSettings();
  settings.m_window = &window->ViewManager();
  job->FileOptions().m_fileName.Assign(settings.m_fileName.c_str());
  job->FileOptions().m_databasePath.Assign(settings.m_formatName.c_str());
  // Must be set before StartFileJob, which otherwise would rename the window after the exported
  // file.
  job->SetKind(CRecordingFileJob::kExport);
  CImageDataStore* stores[3] = {window->PeekMainStore(), Store(window, kSecondSlot), Store(window, kReadBackSlot)};
  return StartFileJob(job, window, stores);
}
