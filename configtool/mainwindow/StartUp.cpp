// Start-up of the main window: single instance, administrator test, the
// system database, the working, hidden and template copies, the pages.
#include <cstdlib>

#include "configtool/mainwindow/FileSystem.h"
#include "configtool/mainwindow/Form1.h"
#include "configtool/mainwindow/TemplateDatabase.h"
#include "configtool/tools/IsAdmin.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/base/LastError.h"
#include "platform/base/MutexObject.h"
#include "platform/base/PathLayer.h"
#include "platform/base/WinError.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

namespace yrel::setarn {

bool Form1::AcquireSingleInstance() {
  if (instance_) return true;
  HANDLE mutex = CreateMutexA(nullptr, FALSE, kMutexName);
  const DWORD error = GetLastError();
  if (!mutex) return true;  // no mutex to hold: nothing tells of another instance
  if (error == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return false;
  }
  instance_ = mutex;
  // A second start finds this instance here; without the channel it only beeps.
  channel_.Listen(kHandOverChannel, [this] {
    ++handOvers_;
    if (options_.bringToFront) options_.bringToFront();
  });
  return true;
}

void Form1::Load() {
  // 1. A second instance beeps, brings the running one to the front and
  // ends; when that one does not answer, it ends all the same.
  if (!AcquireSingleInstance()) {
    Beep();
    platform::CInstanceChannel::RequestHandOver(kHandOverChannel, kHandOverWaitMs);
    Unload();
    return;
  }
  // 2. Administrators only.
  if (!mIsAdmin::IsAdministrator()) {
    Beep();
    ShowMessage("You have no administrator rights ! Exit!");
    LockWindow();
    return;
  }
  ScanHeadWasNone = false;
  flash_.Show();
  // While a store re-runs the start-up no database is open: no events are let through then.
  if (!storing_) {
    options_.wait(200);
    Tools::ProcessPendingEvents();
  }
  DefaultMousePointer = forms::kDefaultPointer;
  bool started = false;
  try {
    started = StartUp();
  } catch (CDaoException* e) {
    CloseDatabases();
    LockWindow();
    ReportFailure("The configuration tool cannot start", e);
  } catch (const files::FileError& e) {
    CloseDatabases();
    LockWindow();
    Beep();
    ShowMessage(std::string("The configuration tool cannot start: ") + e.what());
  }
  (void)started;
  flash_.Unload();
}

bool Form1::StartUp() {
  DatabasePath = Tools::GetMachineRegistryString(Tools::kDatabaseKey, "Path");
  // The path shows where the file lies on this machine.
  std::string shown;
  Text("LDatabasePath").SetText(platform::ToPosixPath(DatabasePath.c_str(), shown) ? shown : DatabasePath);
  const size_t slash = DatabasePath.rfind('\\');
  DatabaseFolder = slash == std::string::npos ? std::string() : DatabasePath.substr(0, slash + 1);
  if (DatabasePath.empty() || !files::FileExists(DatabasePath)) {
    ShowMessage("No system database found ! Exit configuration tool !");
    Beep();
    LockWindow();
    return false;
  }
  // The version check reads the system database itself.
  std::string version;
  {
    CDaoDatabase database;
    database.Open(DatabasePath.c_str(), FALSE, TRUE);
    CDaoRecordset versions(&database);
    versions.Open(dbOpenSnapshot, "System Versions");
    if (versions.IsEOF()) dao::ThrowDaoError(dao::kErrNoCurrentRecord, "System Versions");
    version = Tools::NullToEmpty(versions.GetFieldValue("Version Name"));
    versions.Close();
    database.Close();
  }
  Caption("LVersion").SetCaption(version);
  const size_t dot = version.find('.');
  const std::string major = dot == std::string::npos ? std::string() : version.substr(0, dot + 1);
  if (std::atof(major.c_str()) < 3) {
    Beep();
    ShowMessage("Database Version < 3.0 not allowed ! Exit!");
    LockWindow();
    return false;
  }
  if (!files::FolderExists(DatabaseFolder + "BackupDB")) files::CreateFolder(DatabaseFolder + "BackupDB");
  ShowMessage("");
  WorkingCopyPath = DatabaseFolder + "BackupDB\\Temp.mdb";
  files::ClearReadOnly(DatabasePath);
  if (files::FileExists(WorkingCopyPath)) files::ClearReadOnly(WorkingCopyPath);
  files::CopyOver(DatabasePath, WorkingCopyPath);
  UnsavedEdits = false;
  PrepareHiddenCopy();
  const std::string templatePath = std::string("C:\\") + kTemplateFileName;
  if (!files::FileExists(templatePath)) dao::ThrowDaoError(dao::kErrFileNotFound, kTemplateFileName);
  files::ClearReadOnly(templatePath);

  OpenDatabases();
  StandChangeActive = false;

  // The loads run as one action: a failing one leaves the working copy as copied.
  CDaoWorkspace* workspace = CDaoWorkspace::Default();
  ++actionDepth_;
  workspace->BeginTrans();
  try {
    for (const auto& [list, entries] :
         {std::pair<const char*, std::vector<const char*>>{"ComboNDDTransm", {"NDD1", "NDD4"}},
          std::pair<const char*, std::vector<const char*>>{"ComboNDDRefl", {"NDD2", "NDD3"}}}) {
      forms::ComboBox& combo = Combo(list);
      combo.Clear();
      for (const char* entry : entries) combo.AddItem(entry);
      combo.SetListIndex(0);
    }
    LoadAllPages();
    Button("CmdSetSCSI").SetEnabled(false);
    Button("CmdFocusStep").SetEnabled(false);
    LoadHistoryList();
    RunLoader("LoadAttenuatorChannels");
    workspace->CommitTrans();
  } catch (...) {
    workspace->Rollback();
    --actionDepth_;
    throw;
  }
  --actionDepth_;
  return true;
}

void Form1::OpenDatabases() {
  system_ = std::make_unique<CDaoDatabase>();
  system_->Open(WorkingCopyPath.c_str());
  SetSystemDatabase(system_.get());
  const short relations = system_->GetRelationCount();
  for (short i = 0; i < relations; ++i) {
    CDaoRelationInfo info;
    system_->GetRelationInfo(i, info);
    if (info.m_strName == "Available InterfacesAvailable Shutters") {
      system_->DeleteRelation(info.m_strName.c_str());
      break;
    }
  }
  template_ = std::make_unique<CDaoDatabase>();
  template_->Open((std::string("C:\\") + kTemplateFileName).c_str());
}

void Form1::PrepareHiddenCopy() {
  const std::string hidden = HiddenCopyPath();
  if (hidden.empty() || files::FileExists(hidden)) return;
  files::CopyOver(DatabasePath, hidden);
  files::MakeReadOnlyAndHidden(hidden);
}

}  // namespace yrel::setarn
