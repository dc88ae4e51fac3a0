// The application's macro commands: projects found, made, loaded, listed,
// run and unloaded, and the recording of a macro started, paused, resumed,
// ended and cancelled.
#include "automation/host/KqvVbaApp.h"

#include <strings.h>
#include <sys/stat.h>

#include <ctime>

#include "automation/VobrinResource.h"
#include "automation/core/HostMessages.h"
#include "automation/host/MainFrame.h"
#include "automation/host/KqvVbaDoc.h"
#include "automation/host/VobrinProjectInterface.h"
#include "automation/tools/ProgramOptions.h"
#include "automation/tools/WinHandleList.h"
#include "platform/afx/DocTemplate.h"
#include "platform/base/SystemTime.h"
#include "platform/base/PathLayer.h"
#include "platform/com/OleControl.h"
#include "platform/com/Utf16.h"
#include "platform/vba/Apc.h"
#include "platform/win/CommonDialogs.h"

namespace {

constexpr DISPID kAmbientUserMode = -709;

// The project's embedded controls read the ambient user mode again.
void TellUserModeChanged(CKqvVbaDoc* project) {
  // GetNextClientItem moves the position on and gives null after the last item, which ends the
  // loop. Items without a loaded object, or whose object is no control, are passed over.
  POSITION at = project->GetStartPosition();
  while (COleClientItem* item = project->GetNextClientItem(at)) {
    IOleControl* control = nullptr;
    if (item->m_lpObject &&
        SUCCEEDED(item->m_lpObject->QueryInterface(IID_IOleControl, reinterpret_cast<void**>(&control))) && control) {
      control->OnAmbientPropertyChange(kAmbientUserMode);
      control->Release();
    }
  }
}

bool FileExists(LPCSTR path) {
  std::string posix;
  if (!path || !yrel::platform::ToPosixPath(path, posix)) return false;
  struct stat info {};
  // A directory or other special file of that name does not count as a macro file.
  return stat(posix.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// Builds a new list at each call, in the template's order, so a caller may close projects while it
// walks its copy. Indexes and the fallback of ActiveProject rest on this order.
std::vector<CKqvVbaDoc*> CKqvVbaApp::Projects() const {
  std::vector<CKqvVbaDoc*> projects;
  if (!projects_) return projects;
  for (CDocument* document : projects_->Documents())
    if (auto* project = DYNAMIC_DOWNCAST(CKqvVbaDoc, document)) projects.push_back(project);
  return projects;
}

// Only the pointer's value is compared and the document is never read, so a pointer to a project
// already deleted may be asked about.
BOOL CKqvVbaApp::IsOpenProject(const CKqvVbaDoc* document) const {
  if (!document) return FALSE;
  for (CKqvVbaDoc* project : Projects())
    if (project == document) return TRUE;
  return FALSE;
}

CKqvVbaDoc* CKqvVbaApp::FindProjectByPath(LPCSTR path) const {
  // The path gets the project extension exactly as ProjectLoad gives it, so a name typed without
  // it still finds the open project. Case is ignored.
  const CString wanted = EnsureProjectExtension(path);
  for (CKqvVbaDoc* project : Projects())
    if (strcasecmp(project->GetPathName(), wanted) == 0) return project;
  return nullptr;
}

CKqvVbaDoc* CKqvVbaApp::FindProjectByTitle(LPCSTR title) const {
  if (!title) return nullptr;
  for (CKqvVbaDoc* project : Projects())
    if (strcasecmp(project->GetTitle(), title) == 0) return project;
  return nullptr;
}

CKqvVbaDoc* CKqvVbaApp::ProjectByIndex(LONG index) const {
  const std::vector<CKqvVbaDoc*> projects = Projects();
  // Indexes count from 0: with three projects, 2 is the last and 3 gives null.
  if (index < 0 || index >= static_cast<LONG>(projects.size())) return nullptr;
  return projects[static_cast<size_t>(index)];
}

// Wraps a project for the caller, who must release the result. `success` is set to 1 only when an
// object was made and is otherwise left untouched, so the caller has to clear it beforehand.
IVobrinProject* CKqvVbaApp::ProjectObject(CKqvVbaDoc* document, SHORT* success) {
  if (!document) return nullptr;
  IVobrinProject* project = CoVobrinProjectInterface::Create(document);
  if (project && success) *success = 1;
  return project;
}

IVobrinProject* CKqvVbaApp::ProjectNew(SHORT* success) {
  if (!projects_) return nullptr;
  auto* document = DYNAMIC_DOWNCAST(CKqvVbaDoc, projects_->OpenDocumentFile(nullptr, TRUE));
  if (!document) return nullptr;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  CString title;
  // The title is the local time of day: at 9:05:07 it becomes "Kqv090507".
  title.Format("Kqv%02u%02u%02u", now.wHour, now.wMinute, now.wSecond);
  document->SetTitle(title);
  // Marked as changed so that unloading asks about saving a project that has no file yet.
  document->SetModifiedFlag(TRUE);
  return ProjectObject(document, success);
}

IVobrinProject* CKqvVbaApp::ProjectLoad(LPCSTR path, SHORT* success) {
  if (!path || !*path || !projects_) return nullptr;
  // A project that is already open is returned as it is, without being read again and without its
  // start macro running a second time.
  CKqvVbaDoc* document = FindProjectByPath(path);
  if (!document) {
    const CString file = EnsureProjectExtension(path);
    if (!FileExists(file)) {
      ShowErrorMessage("Macro file not exist!");
      return nullptr;
    }
    document = DYNAMIC_DOWNCAST(CKqvVbaDoc, projects_->OpenDocumentFile(file, TRUE));
    if (!document) return nullptr;
    RunAutoStart(document);
  }
  return ProjectObject(document, success);
}

void CKqvVbaApp::RunAutoStart(CKqvVbaDoc* document) {
  if (!options_ || !options_->GetAutoStart()) return;
  const CString wanted = options_->GetAutoStartMacroName();
  // Macro names come as "Module.Macro", and only the part after the first point is compared. For
  // "NewMacros.Start" the point is at 9, so Mid(10) gives "Start". The first match in any module
  // is taken and the rest are ignored. RunMacro merely schedules it, so the load returns before
  // the macro runs.
  for (LONG i = 0, count = document->MacroCount(); i < count; ++i) {
    const CString full = document->MacroName(i);
    const int point = full.Find('.');
    if (point >= 0 && strcasecmp(full.Mid(point + 1), wanted) == 0) {
      document->RunMacro(full);
      return;
    }
  }
}

IVobrinProject* CKqvVbaApp::ProjectLoadDialog(SHORT* success) {
  char file[260] = {};
  // The dialog structure keeps bare pointers into these three strings, so they must be named
  // locals that live until the dialog returns.
  const std::string filter = ProjectFileFilter();
  const CString extension = ProjectDefaultExtension();
  const CString initial = options_ ? options_->GetProjectFilePath() : CString();
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = frame_ ? frame_->m_hWnd : nullptr;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file;
  dialog.nMaxFile = sizeof file;
  dialog.lpstrInitialDir = initial;
  dialog.lpstrDefExt = extension;
  dialog.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  BOOL chosen;
  {
    // Modal over all the program's windows, as the host's own dialogs are:
    // a click on the main window does not bring it over the dialog.
    CWinHandleList modal(TRUE);
    chosen = GetOpenFileNameA(&dialog);
  }
  if (!chosen) {
    if (success) *success = 1;  // a cancelled choice is no failure
    return nullptr;
  }
  return ProjectLoad(file, success);
}

IVobrinProject* CKqvVbaApp::GetProjectObject(LPCSTR title, SHORT* success) {
  return ProjectObject(FindProjectByTitle(title), success);
}

IVobrinProject* CKqvVbaApp::ProjectObjectByIndex(LONG index, SHORT* success) {
  return ProjectObject(ProjectByIndex(index), success);
}

CString CKqvVbaApp::ProjectTitle(LONG index, SHORT* success) const {
  CKqvVbaDoc* document = ProjectByIndex(index);
  if (!document) return CString();
  if (success) *success = 1;
  return document->GetTitle();
}

CString CKqvVbaApp::ProjectPath(LONG index, SHORT* success) const {
  CKqvVbaDoc* document = ProjectByIndex(index);
  if (!document) return CString();
  if (success) *success = 1;
  // A project never saved has no path, so its title stands in and the caller still gets a name.
  return document->GetPathName().IsEmpty() ? document->GetTitle() : document->GetPathName();
}

// Answers FALSE only when the user wanted to save and the save did not happen. Answering no to the
// question drops the changes.
BOOL CKqvVbaApp::UnloadProject(CKqvVbaDoc* document) {
  if (document->IsModified()) {
    CString question;
    question.Format("Save this project:\n%s", static_cast<LPCSTR>(document->GetTitle()));
    // A save that did not happen (its Save As cancelled, or failed) keeps
    // the project open with its changes.
    if (AskYesNoQuestion(question) == IDYES && !document->Save()) return FALSE;
  }
  // The flag is cleared first, as the question of saving has been settled above. Closing can
  // delete the document, so the caller must not use the pointer after TRUE.
  document->SetModifiedFlag(FALSE);
  document->OnCloseDocument();
  return TRUE;
}

void CKqvVbaApp::ProjectUnLoad(LPCSTR title) {
  if (CKqvVbaDoc* document = FindProjectByTitle(title)) UnloadProject(document);
}

BOOL CKqvVbaApp::ProjectCloseAll() {
  // Recording and macros are stopped before any project closes, and they stay stopped even if a
  // project then refuses to close.
  MacroRecordCancel();
  CancelMacros();
  std::vector<CKqvVbaDoc*> projects = Projects();
  // Works from the newest entry back through a copy of the list, and checks that each project is
  // still open, since closing one may have taken another with it. The first refusal ends the walk;
  // projects closed by then remain closed.
  for (auto it = projects.rbegin(); it != projects.rend(); ++it)
    if (IsOpenProject(*it) && !UnloadProject(*it)) return FALSE;
  return TRUE;
}

BOOL CKqvVbaApp::MacroRun(LPCSTR path, LPCSTR macro) {
  if (!path || !*path || !macro) return FALSE;
  SHORT success = 0;
  CKqvVbaDoc* document = FindProjectByPath(path);
  if (!document) {
    IVobrinProject* opened = ProjectLoad(path, &success);
    if (!opened) return FALSE;
    // Only the document is wanted, so the wrapper is released at once; the project stays open in
    // the template and is looked up again by its path.
    opened->Release();
    document = FindProjectByPath(path);
    if (!document) return FALSE;
  }
  // TRUE tells that the run was scheduled, not that the macro has finished or succeeded.
  return document->RunMacro(macro);
}

BOOL CKqvVbaApp::MacroRunByTitle(LPCSTR title, LPCSTR macro) {
  CKqvVbaDoc* document = FindProjectByTitle(title);
  return document && macro ? document->RunMacro(macro) : FALSE;
}

BOOL CKqvVbaApp::IsMacroRecording() {
  if (!m_pEngineRecorder) return FALSE;
  // Preset to false, so a failed query counts as not recording.
  VARIANT_BOOL recording = VARIANT_FALSE;
  m_pEngineRecorder->get_IsRecording(&recording);
  return recording != VARIANT_FALSE;
}

BOOL CKqvVbaApp::MacroRecordStart(LPCSTR title, LPCSTR macro, LPCSTR description) {
  if (!title) return FALSE;
  if (IsMacroRecording()) {
    ShowErrorMessage("Allready recording!\n. Stopp recording first!");
    return FALSE;
  }
  CKqvVbaDoc* document = FindProjectByTitle(title);
  if (!document) return FALSE;
  const CString name = macro && *macro ? macro : "Macro";
  CString full;
  full.Format("NewMacros.%s", static_cast<LPCSTR>(name));
  // The name is looked up both as given and inside the module "NewMacros", because a caller may
  // pass "Test" or a full "Module.Test".
  if (document->MacroExists(name) || document->MacroExists(full)) {
    ShowErrorMessage("Macro allready exist!\nRecording stopped.");
    return FALSE;
  }
  // A recorder can be held without recording, for instance after its Start failed. It blocks a new
  // recording until MacroRecordEnd or MacroRecordCancel drops it.
  if (m_pEngineRecorder) return FALSE;
  m_declared.clear();
  CString recordingName;
  // The counter is appended to the name: "Test" with the counter at 3 is recorded as "Test3". The
  // counter moves on even when the start fails below, so a number is not used twice.
  recordingName.Format("%s%ld", static_cast<LPCSTR>(name), static_cast<long>(m_recordingCounter));
  ++m_recordingCounter;
  IApcRecorder* recorder = nullptr;
  // Without a recorder of the engine nothing is recorded, and the start says so.
  if (!engine_ || FAILED(engine_->CreateRecorder(&recorder)) || !recorder) return FALSE;
  const std::u16string wide = yrel::com::Utf8ToUtf16(static_cast<LPCSTR>(recordingName));
  if (SUCCEEDED(recorder->Start(document->GetEngineProject(), wide.c_str()))) {
    SetEngineRecorder(recorder);
    m_output.BeginMacro(description);
  } else {
    SetEngineRecorder(recorder);  // released by the end or the cancel
  }
  // Gives back the reference from CreateRecorder; the one held through SetEngineRecorder keeps the
  // recorder alive.
  recorder->Release();
  return TRUE;
}

BOOL CKqvVbaApp::MacroRecordEnd() {
  if (!m_pEngineRecorder) return FALSE;
  // The output is finished while the recorder is still held and running; only then is the recorder
  // stopped and dropped. The cancel goes the other way round and discards the output last.
  m_output.EndMacro();
  m_pEngineRecorder->Stop();
  SetEngineRecorder(nullptr);
  return TRUE;
}

BOOL CKqvVbaApp::MacroRecordPause() {
  if (!m_pEngineRecorder) return FALSE;
  m_pEngineRecorder->Pause();
  return TRUE;
}

BOOL CKqvVbaApp::MacroRecordResume() {
  if (!m_pEngineRecorder) return FALSE;
  m_pEngineRecorder->Resume();
  return TRUE;
}

BOOL CKqvVbaApp::MacroRecordCancel() {
  if (!m_pEngineRecorder) return FALSE;
  m_pEngineRecorder->Cancel();
  SetEngineRecorder(nullptr);
  m_output.CancelMacro();
  return TRUE;
}

// The frame's active document is preferred, provided it is a macro project and still in the
// template's list. Otherwise the last project of the list is taken, or null when none is open.
CKqvVbaDoc* CKqvVbaApp::ActiveProject() const {
  if (frame_)
    if (auto* active = DYNAMIC_DOWNCAST(CKqvVbaDoc, frame_->GetActiveDocument()); active && IsOpenProject(active))
      return active;
  const std::vector<CKqvVbaDoc*> projects = Projects();
  return projects.empty() ? nullptr : projects.back();
}

BOOL CKqvVbaApp::IsProjectCommandEnabled(UINT id, BOOL* checked) {
  if (checked) *checked = FALSE;
  switch (id) {
    case ID_RECORD_MACRO:
      return !IsMacroRecording() && ActiveProject();
    case ID_PAUSE_RECORDING:
    case ID_RESUME_RECORDING:
    case ID_STOP_RECORDING:
      // Holding a recorder is enough, so a paused recording can still be resumed or stopped.
      return m_pEngineRecorder != nullptr;
    case ID_DESIGN_MODE: {
      CKqvVbaDoc* project = ActiveProject();
      // Stands when there is no engine project to ask, which leaves the command unchecked but
      // still enabled.
      LONG mode = APC_MODE_RUN;
      if (project && project->GetEngineProject()) project->GetEngineProject()->get_Mode(&mode);
      if (checked) *checked = mode == APC_MODE_DESIGN;
      return project != nullptr;
    }
    default:
      return FALSE;
  }
}

// TRUE means the command belongs here, even when there was nothing to do, such as a pause without
// a recorder. FALSE is kept for ids this function does not know.
BOOL CKqvVbaApp::OnProjectCommand(UINT id) {
  CKqvVbaDoc* project = ActiveProject();
  switch (id) {
    case ID_RECORD_MACRO:
      // The empty name makes MacroRecordStart use "Macro" and its counter, so with the counter at
      // 4 this records "Macro4".
      if (project && !IsMacroRecording()) MacroRecordStart(project->GetTitle(), "", "");
      return TRUE;
    case ID_PAUSE_RECORDING:
      MacroRecordPause();
      return TRUE;
    case ID_RESUME_RECORDING:
      MacroRecordResume();
      return TRUE;
    case ID_STOP_RECORDING:
      MacroRecordEnd();
      return TRUE;
    case ID_DESIGN_MODE:
      if (project && project->GetEngineProject()) {
        LONG mode = APC_MODE_RUN;
        project->GetEngineProject()->get_Mode(&mode);
        // Design mode goes to run mode, and whatever else was read goes to design mode.
        project->GetEngineProject()->put_Mode(mode == APC_MODE_DESIGN ? APC_MODE_RUN : APC_MODE_DESIGN);
        // Must follow put_Mode: the notice makes the controls read the user mode again, and before
        // the switch they would find the old one.
        TellUserModeChanged(project);
        project->UpdateAllViews(nullptr);
      }
      return TRUE;
    default:
      return FALSE;
  }
}
