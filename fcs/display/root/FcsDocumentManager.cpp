/*
 * Turns requests on documents (open, save, export, measure, fit, reload) into work on the root's
 * documents. Most calls follow one path: check the root, resolve the document, make a
 * reference-counted job or engine, give it the session's parameters, start it and release the
 * manager's own reference. A file job that does not start is stopped and finished before that
 * release. Writing fit settings and reloading raw data use no such job; they run inside the call
 * and turn exceptions into messages. Results needed from a job are read before its release, since
 * that may be the last reference.
 */
#include "fcs/display/root/FcsDocumentManager.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/app/RawDataOptionsDialog.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/evaluation/FcsApplyToAllFitJob.h"
#include "fcs/display/evaluation/FcsAverageFitJob.h"
#include "fcs/display/evaluation/FcsFileJob.h"
#include "fcs/display/evaluation/FcsFitJob.h"
#include "fcs/display/evaluation/FcsMeasureEngine.h"
#include "fcs/display/evaluation/FcsRawRecorrelation.h"
#include "fcs/display/files/FcsDataFile.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/root/FcsSessionRoot.h"
#include "fcs/display/ui/ExportFcsDialog.h"
#include "fcs/display/ui/SaveFcsDialog.h"
#include "platform/afx/DocTemplate.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/WaitCursor.h"

namespace {

// The folder of a path (before its last separator).
std::string fs_parent(const char* path) {
  // A null path counts as empty, because building a std::string from null is undefined.
  const std::string whole = path ? path : "";
  const size_t slash = whole.find_last_of("\\/");
  // Either kind of slash counts, and the separator itself is dropped: "C:\data\a.fcs" gives
  // "C:\data". A bare file name gives an empty string.
  return slash == std::string::npos ? std::string() : whole.substr(0, slash);
}

// Null when there is no root or no session. Asking for the session creates it on first use, so
// this call can have that side effect.
CFcsMeasureParameters* CurrentParameters(CFcsSessionRoot* root) {
  CFcsControllerSession* session = root ? root->GetControllerSession() : nullptr;
  return session ? session->GetMeasureParameters() : nullptr;
}

// Shared by the three kinds of fit, which differ only in the Job class. The caller must have
// checked the root, which is dereferenced at once.
template <typename Job>
BOOL StartSingleFit(CFcsSessionRoot* root, CFcsDocument* document, int g, int repeat) {
  // From here on the variable holds the resolved document, so a null argument means the current
  // one. ResolveDocument has already reported a failure.
  if (!(document = root->ResolveDocument(document))) return FALSE;
  auto* job = new (std::nothrow) Job;
  if (!job) return ReportOutOfMemory(), FALSE;
  const BOOL started = job->Setup(root, document, kFcsFitSingleRun, g, repeat);
  // Released whether or not Setup succeeded. A running job must hold a reference of its own, and
  // one that failed to start ends here.
  job->Release();
  return started;
}

}  // namespace

CFcsDocumentManager::CFcsDocumentManager(CFcsSessionRoot* root) : m_root(root) {
  // Without a root the option chain has no next node; such a manager can still be built, and
  // HasRoot then stops its commands.
  SetParentLink(root ? root->GetOptionQuery() : nullptr);
}

// Must come first in each command's condition, since what follows dereferences m_root. It reports
// on every failing call, so callers add no message of their own.
BOOL CFcsDocumentManager::HasRoot() const {
  if (m_root) return TRUE;
  ReportMessage(kMsgManagerWithoutRoot);
  return FALSE;
}

CFcsDocument* CFcsDocumentManager::EvaluateFiles(const char* name) {
  if (!HasRoot()) return nullptr;
  // Done before the early exits, so the table is refreshed even when the user cancels the dialog.
  RebuildWindowTable(m_root->GetDocumentTemplate());
  std::string list = name ? name : "";
  if (list.empty()) {
    // The open dialog, several files at a time.
    static const char filter[] =
        "All Files\0*.*\0Fcs Data Files\0*.fcs\0Raw Data Files\0*FcsRaw*.*1*;*FcsRaw*.*2*;*FcsRaw*.*3*;"
        "*FcsRaw*.*4*;*FcsRaw*.*5*;*FcsRaw*.*6*;*FcsRaw*.*7*;*FcsRaw*.*8*;*FcsRaw*.*9*\0";
    // Large enough for many names, and zero-filled so that the byte after a single chosen path is
    // also zero, which is how the loop below recognises that case.
    std::vector<char> file(100000, 0);
    CSafeString title;
    title.LoadString(IDS_FCS_EVALUATE);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    // One less than the buffer, so the last byte stays zero and the scan over the names cannot run
    // past the end.
    ofn.nMaxFile = static_cast<DWORD>(file.size() - 1);
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY;
    std::string startFolder;
    m_root->EnterFcsFolder(startFolder);
    if (!startFolder.empty()) ofn.lpstrInitialDir = startFolder.c_str();
    if (!GetOpenFileNameA(&ofn)) return nullptr;
    // One path, or the folder and its names, each ended by a zero.
    std::vector<std::string> paths;
    const std::string folder = file.data();
    // Follows the style of the folder: a forward slash only when it has forward slashes and no
    // backslash.
    const char* separator = folder.find('\\') == std::string::npos && folder.find('/') != std::string::npos ? "/" : "\\";
    // Starts behind the folder's own zero and ends at an empty name. With a single file the
    // "folder" is the whole path and nothing follows, so the loop adds nothing.
    for (const char* name = file.data() + folder.size() + 1; *name; name += std::strlen(name) + 1) {
      const bool whole = std::strchr(name, '\\') || std::strchr(name, '/');
      const bool ended = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
      // A name with a separator in it is taken as a full path. Otherwise "D:\data" and "a.fcs"
      // become "D:\data\a.fcs", while "D:\" gets no second backslash.
      paths.push_back(whole ? std::string(name) : folder + (ended ? "" : separator) + name);
    }
    // With one file the folder variable holds the file's path, so its parent is handed over
    // instead. This has to happen before that path is pushed into the list.
    m_root->LeaveFcsFolder(paths.empty() ? fs_parent(folder.c_str()) : folder);
    if (paths.empty()) paths.push_back(folder);
    // Quoting keeps paths with blanks whole in the list, for example "C:\my data\a.fcs" "C:\my
    // data\b.fcs". The blank left at the end is trimmed below.
    for (const std::string& path : paths) list += path.rfind('"', 0) == 0 ? path : "\"" + path + "\" ";
  }
  const size_t first = list.find_first_not_of(" \t"), last = list.find_last_not_of(" \t");
  // A name made only of blanks or tabs is not empty, so it skips the dialog and ends here with
  // null, before a job is made.
  if (first == std::string::npos) return nullptr;
  // For "  a b " first is 2 and last is 4, so three characters, "a b", remain; blanks inside are
  // kept.
  list = list.substr(first, last - first + 1);
  auto* job = new (std::nothrow) CFcsFileJob(m_root);
  if (!job) return ReportOutOfMemory(), nullptr;
  job->SetMergeImports(m_root->m_saveVx1FilesInSameDocument != 0);
  // May be null when no session could be made; nothing is checked here.
  job->SetMeasureParameters(CurrentParameters(m_root));
  job->SetProgressDisplay(TRUE);
  // Asked while the job runs, so it may outlive this manager: it holds the
  // root, which waits for its jobs, and asks nothing once the root closes.
  job->SetRawOptionsQuestion([root = m_root](const char* path, CFcsDocument* document, FcsRawDataOptions& options,
                                              BOOL& reuse) {
    // Tested before the root is asked for anything else. The root's destructor sets this flag
    // first, so a question that arrives during shutdown is answered as cancelled.
    if (root->IsClosing()) return FALSE;
    // Owned by the window the file is read into, which the question would
    // otherwise come up behind (a file read before it shows that window).
    CWnd* owner = root->GetFrameOwner();
    // The first visible frame of the document wins; without one the root's frame owner stays,
    // which is null for this root.
    if (document)
      for (CFrameWnd* frame : document->WindowSet().GetFrames())
        if (frame && ::IsWindowVisible(frame->GetSafeHwnd())) {
          owner = frame;
          break;
        }
    CRawDataOptionsDialog dialog(path, owner, root->GetDocumentTemplate());
    if (dialog.DoModal() != IDOK) return FALSE;
    options.channel1 = dialog.m_channel1 != 0;
    options.channel2 = dialog.m_channel2 != 0;
    // The dialog's number is scaled by a thousandth: 50 becomes 0.05.
    options.integrationTime = dialog.m_integrationTime * 0.001;
    options.dustFilter = dialog.m_dustFilter;
    options.thresholdHigh = dialog.m_thresholdHigh;
    options.thresholdLow = dialog.m_thresholdLow;
    options.averageType = dialog.m_average;
    // Copies two values for each range, so cutSections must hold at least 2 * kRanges elements.
    std::copy(dialog.Ranges(), dialog.Ranges() + 2 * CRangePickDialog::kRanges, options.cutSections);
    // Written only after OK; a cancelled dialog leaves the caller's options and reuse flag as they
    // were.
    reuse = dialog.m_useForNextFiles != 0;
    return TRUE;
  });
  CFcsDocument* document = nullptr;
  CWaitCursor wait;
  if (job->OpenFiles(list.c_str())) {
    // Fetched while the manager still holds its reference, because the job may be gone after
    // Release.
    document = job->FirstDocument();
  } else {
    // The stop request comes before Finish, so a job that failed to open its files is wound up and
    // not left to go on.
    job->RequestStop();
    job->Finish();
  }
  job->Release();
  return document;
}

BOOL CFcsDocumentManager::SaveDocument(const char* name, CFcsDocument* document) {
  // The resolved document replaces the argument; null stands for the current document.
  if (!HasRoot() || !(document = m_root->ResolveDocument(document))) return FALSE;
  CSafeString path;
  BOOL text = FALSE;
  if (name && *name) {
    path.Assign(name);
  } else {
    CSaveFcsDialog dialog(nullptr, document->GetData(), m_root->m_currentFolder);
    // Cancel, or a dialog that yields no path, ends quietly before any job exists.
    if (dialog.DoModal() != IDOK || !dialog.GetFilePath(path)) return FALSE;
    text = dialog.IsTextFormat();
  }
  if (!path.TrimLeft() || !path.TrimRight() || path.IsEmpty()) return ReportOutOfMemory(), FALSE;
  auto* job = new (std::nothrow) CFcsFileJob(m_root);
  if (!job) return ReportOutOfMemory(), FALSE;
  job->SetMeasureParameters(CurrentParameters(m_root));
  job->SetTextForm(text);
  CWaitCursor wait;
  const BOOL started = job->SaveDocument(path, document);
  // Title and modified mark change only once the save has started. A refused save leaves both
  // alone, so the document still counts as unsaved.
  if (started) {
    document->SetTitle(path);
    document->SetModifiedFlag(FALSE);
  } else {
    job->RequestStop();
    job->Finish();
  }
  job->Release();
  return started;
}

BOOL CFcsDocumentManager::ExportDocument(CFcsDocument* document) {
  if (!HasRoot() || !(document = m_root->ResolveDocument(document))) return FALSE;
  CSafeString path;
  // The text fetched for index 0 becomes the base of the suggested file name; the extension is
  // added behind it.
  document->GetData()->GetMeasureTask(0, path);
  // The export writes JCAMP-DX text, not an FCS data file: its own extension.
  path.Append(".jdx");
  int selected = 0, current = 0;
  if (!RunExportDialog(path, selected, current)) return FALSE;
  // The document is resolved a second time in there. That matters because it may have been closed
  // while the dialog was up, and then it is no longer one of the template's.
  return ExportDocumentTo(path, document, selected, current);
}

BOOL CFcsDocumentManager::ExportDocumentTo(const char* path, CFcsDocument* document, BOOL selectedOnly,
                                           BOOL currentOnly) {
  if (!HasRoot() || !(document = m_root->ResolveDocument(document))) return FALSE;
  auto* job = new (std::nothrow) CFcsFileJob(m_root);
  if (!job) return ReportOutOfMemory(), FALSE;
  // Set before the export starts, as in the other file jobs.
  job->SetMeasureParameters(CurrentParameters(m_root));
  CWaitCursor wait;
  const BOOL started = job->ExportDocument(path, document, selectedOnly, currentOnly);
  if (!started) {
    job->RequestStop();
    job->Finish();
  }
  job->Release();
  return started;
}

// The document is passed on unresolved, so unlike in the fits a null does not turn into the
// current document here.
CFcsDocument* CFcsDocumentManager::StartMeasure(CFcsMeasureParameters* parameters, CFcsDocument* document) {
  if (!HasRoot()) return nullptr;
  auto* engine = new (std::nothrow) CFcsMeasureEngine(m_root);
  if (!engine) return ReportOutOfMemory(), nullptr;
  // The engine is asked for its document only after a successful start and before the Release
  // below, which may destroy it.
  CFcsDocument* measured =
      engine->StartMeasure(m_root->GetControllerSession(), document, parameters) ? engine->GetMeasuredDocument()
                                                                                 : nullptr;
  engine->Release();
  return measured;
}

// Position and chamber come first here but last in the engine's call; keep the two orders apart
// when changing either.
CFcsDocument* CFcsDocumentManager::StartMeasureOnePosition(LONG position, LONG chamber, CFcsDocument* document,
                                                           CFcsMeasureParameters* parameters) {
  if (!HasRoot()) return nullptr;
  auto* engine = new (std::nothrow) CFcsMeasureEngine(m_root);
  if (!engine) return ReportOutOfMemory(), nullptr;
  CFcsDocument* measured = engine->StartMeasureOnePosition(m_root->GetControllerSession(), document, parameters,
                                                           position, chamber)
                               ? engine->GetMeasuredDocument()
                               : nullptr;
  engine->Release();
  return measured;
}

BOOL CFcsDocumentManager::StartFit(CFcsDocument* document, int g, int repeat) {
  if (!HasRoot()) return FALSE;
  return StartSingleFit<CFcsFitJob>(m_root, document, g, repeat);
}

BOOL CFcsDocumentManager::StartApplyToAllFit(CFcsDocument* document, int g, int repeat) {
  if (!HasRoot()) return FALSE;
  return StartSingleFit<CFcsApplyToAllFitJob>(m_root, document, g, repeat);
}

BOOL CFcsDocumentManager::StartAverageFit(CFcsDocument* document, int g, int repeat) {
  if (!HasRoot()) return FALSE;
  return StartSingleFit<CFcsAverageFitJob>(m_root, document, g, repeat);
}

// Runs directly in the caller's thread with no job, so the result is known on return. Parameters
// may be null, since callers pass on whatever the session gives.
BOOL CFcsDocumentManager::WriteFitToMethod(CFcsMeasureParameters* parameters, CFcsDocument* document, int g,
                                           int repeat) {
  try {
    if (!HasRoot() || !(document = m_root->ResolveDocument(document))) return FALSE;
    return CFcsFitJob::WriteFitParametersToMethod(parameters, document->GetData(), g, repeat);
  } catch (CFcsException* e) {
    // The exception arrives as a pointer, so it is shown first and then freed with Delete.
    e->ShowMessage();
    e->Delete();
  } catch (...) {
    ReportOutOfMemory();
  }
  return FALSE;
}

BOOL CFcsDocumentManager::ReloadRawData(CFcsDocument* document) {
  if (!HasRoot() || !(document = m_root->ResolveDocument(document))) return FALSE;
  CSafeString path;
  FcsRawDataOptions options;
  // FALSE without a message when the document names no raw data source.
  if (!document->GetRawDataSource(path, options)) return FALSE;
  CFcsMeasureParameters* current = CurrentParameters(m_root);
  // Checked before the pointer is dereferenced for SetUp below.
  if (!current) return ReportMessage(kMsgNoMeasureParameters), FALSE;
  CWaitCursor wait;
  try {
    // The file may have gone or been replaced since it was opened.
    const char* name = path;
    CSafeString messages;
    int kind = kFcsFileUnknown;
    // A file that cannot be examined shows the text gathered by the detection, not a fixed
    // message.
    if (!CFcsDataFile::DetectFileType(name, messages, kind)) return ShowMessageText(kCategoryUserInput, messages), FALSE;
    // Thrown so that it is shown and freed by the one handler below. The value combines the
    // category bits with the string's ID, and the file name goes with it.
    if (kind != kFcsFileRawData) throw new CFcsException(kCategoryUserInput | IDS_FCS_DETECT_NOT_VALID, name);
    CFcsRawRecorrelation recorrelation;
    if (!recorrelation.SetUp(options, *current)) throw new CFcsException(kCategoryInternal | IDS_FCS_FIT_NO_MATH);
    // The document is handed over only here, after the file type and the setup have passed, so
    // earlier failures cannot touch its data.
    if (!recorrelation.ReloadRawFile(document, name, m_root))
      throw new CFcsException(kCategoryUserInput | IDS_FCS_NO_CORRELATION_DATA, name);
    return TRUE;
  } catch (CFcsException* e) {
    e->ShowMessage();
    e->Delete();
  } catch (...) {
    ReportOutOfMemory();
  }
  return FALSE;
}
