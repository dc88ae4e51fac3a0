// Store, restore, history and save-as.
#include <cstdlib>
#include <ctime>

#include "configtool/mainwindow/FileSystem.h"
#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/com/OleDate.h"
#include "platform/base/PathLayer.h"
#include "platform/com/Utf16.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

namespace yrel::setarn {
namespace {

DATE Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(local.tm_year + 1900);
  time.wMonth = static_cast<WORD>(local.tm_mon + 1);
  time.wDay = static_cast<WORD>(local.tm_mday);
  time.wHour = static_cast<WORD>(local.tm_hour);
  time.wMinute = static_cast<WORD>(local.tm_min);
  time.wSecond = static_cast<WORD>(local.tm_sec);
  DATE date = 0;
  SystemTimeToVariantTime(&time, &date);
  return date;
}

std::string DateText(const VARIANT& value) {
  COleVariant date;
  if (value.vt == VT_NULL || FAILED(date.ChangeType(VT_DATE, &value))) return {};
  return com::Utf16ToUtf8(com::DateToText(date.date));
}

}  // namespace

void Form1::LoadHistoryList() {
  forms::ComboBox& list = Combo("ComboHistory");
  list.Clear();
  CDaoRecordset history(TemplateDatabase());
  history.Open(dbOpenSnapshot, "SELECT * FROM [History] ORDER BY [No]");
  int count = 0;
  for (; !history.IsEOF(); history.MoveNext()) {
    const COleVariant number = history.GetFieldValue("No");
    COleVariant no;
    if (number.vt == VT_NULL || FAILED(no.ChangeType(VT_I4, &number))) continue;
    const std::string path = Tools::NullToEmpty(history.GetFieldValue("Path"));
    std::string entry = std::to_string(no.lVal) + ". -  " + DateText(history.GetFieldValue("Date"));
    // A backup that has gone is shown as missing; only Clear History deletes records.
    if (path.empty() || !files::FileExists(path)) entry += "  (backup missing)";
    list.AddItem(entry);
    list.SetItemData(count++, no.lVal);
  }
  if (count > 0) list.SetListIndex(count - 1);
}

void Form1::WriteNddFlag() {
  const bool ndd = Check("CheckNDD").Checked() && (Check("CheckNDD1").Checked() || Check("CheckNDD2").Checked());
  Tools::UpdateFirstRecord("Available Systems", "NDD", COleVariant(short(ndd ? -1 : 0), VT_BOOL));
}

void Form1::StoreClick() {
  if (storeBusy_) return;
  storeBusy_ = true;
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{storeBusy_};
  if (!Ask("Are you sure, you want to store the new system database ?")) return;
  // The NDD switch cannot be stored on without one of its detectors; a store
  // that wrote it off would say it stored what the page does not hold.
  if (Check("CheckNDD").Checked() && !Check("CheckNDD1").Checked() && !Check("CheckNDD2").Checked()) {
    const char* const refusal =
        "NDD is not stored: none of its detectors is in use. Switch on NDD1 or NDD2 on the page \"NDD\", or "
        "untick NDD. Nothing was stored.";
    Beep();
    ShowMessage(refusal);
    MessageBoxA(nullptr, refusal, kTitle, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Voltages no step can have stop the store before anything is written.
  if (const std::string refusal = DampeningRefusal(); !refusal.empty()) {
    Beep();
    ShowMessage(refusal);
    MessageBoxA(nullptr, refusal.c_str(), kTitle, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const int pointer = MousePointer();
  SetMousePointer(forms::kHourglass);
  for (const char* button : {"CmdCancel", "CmdClearHistory", "CmdRestore"}) Button(button).SetEnabled(false);
  const bool stored = StoreSystemDatabase();
  SetMousePointer(pointer);
  for (const char* button : {"CmdCancel", "CmdClearHistory", "CmdRestore"}) Button(button).SetEnabled(true);
  if (stored) UnsavedEdits = false;
}

bool Form1::StoreSystemDatabase() {
  try {
    WriteNddFlag();
  } catch (CDaoException* e) {
    ReportFailure("Nothing was stored", e);
    return false;
  }

  // The backup of the old system database; its history record follows the replacement.
  long number = 1;
  std::string backup;
  bool backupExisted = false;
  try {
    CDaoRecordset history(TemplateDatabase());
    history.Open(dbOpenSnapshot, "SELECT * FROM [History] ORDER BY [No]");
    if (!history.IsEOF()) {
      history.MoveLast();
      COleVariant last;
      const COleVariant value = history.GetFieldValue("No");
      if (value.vt != VT_NULL && SUCCEEDED(last.ChangeType(VT_I4, &value))) number = last.lVal + 1;
    }
    backup = DatabaseFolder + "BackupDB\\Temp" + std::to_string(number) + ".mdb";
    backupExisted = files::FileExists(backup);
    files::CopyOver(DatabasePath, backup);
  } catch (CDaoException* e) {
    ReportFailure("Nothing was stored", e);
    return false;
  } catch (const files::FileError& error) {
    Beep();
    const std::string text = std::string("Nothing was stored: ") + error.what();
    ShowMessage(text);
    MessageBoxA(nullptr, text.c_str(), kTitle, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }

  // The window takes no input while no database is open.
  SetEnabled(false);
  CloseDatabases();
  const std::string fresh = DatabasePath + ".new";
  std::string failure;
  try {
    files::Delete(fresh);
    CDaoWorkspace::CompactDatabase(WorkingCopyPath.c_str(), fresh.c_str());
    if (options_.beforeReplace && !options_.beforeReplace()) throw files::FileError("Replacing " + DatabasePath + " failed");
    files::Replace(fresh, DatabasePath);
  } catch (CDaoException* e) {
    failure = e->m_pErrorInfo ? e->m_pErrorInfo->m_strDescription : std::string("database error");
    e->Delete();
  } catch (const files::FileError& error) {
    failure = error.what();
  }
  if (!failure.empty()) {
    // Nothing happened: the working copy keeps the edits for another store,
    // and the backup of this attempt goes with it.
    try {
      files::Delete(fresh);
      if (!backupExisted) files::Delete(backup);
    } catch (const files::FileError&) {
    }
    try {
      OpenDatabases();
    } catch (CDaoException* e) {
      SetEnabled(true);
      LockWindow();
      ReportFailure("The working copy cannot be opened", e);
      return false;
    }
    SetEnabled(true);
    Beep();
    // The paths as the page shows them, not in the drive form the tool keeps.
    for (const std::string& path : {fresh, DatabasePath}) {
      std::string shown;
      if (!platform::ToPosixPath(path.c_str(), shown)) continue;
      for (size_t at = failure.find(path); at != std::string::npos; at = failure.find(path, at + shown.size()))
        failure.replace(at, path.size(), shown);
    }
    const std::string text = "The system database was not replaced, it is unchanged: " + failure +
                             ".\nThe changes are kept; store them again once the cause is removed.";
    ShowMessage(text);
    MessageBoxA(nullptr, text.c_str(), kTitle, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }

  const std::pair<const char*, std::string> voltages[] = {{"EU100", StepDacVoltage0},
                                                          {"EU10", StepDacVoltage1},
                                                          {"EU1", StepDacVoltage2},
                                                          {"EU01", StepDacVoltage3}};
  std::string unwritten;
  for (size_t i = 0; i < 4; ++i) {
    const std::string& text = Text(voltages[i].first).Text();
    if (text.empty() || text == voltages[i].second) continue;
    Tools::CreateMachineRegistryKey("\\Ketra\\StepDAC");
    if (!Tools::SetMachineRegistryString("\\Ketra\\StepDAC", "Voltage " + std::to_string(i), text))
      unwritten += " " + text;
  }
  // The start-up runs again, on the new system database.
  storing_ = true;
  Load();
  storing_ = false;
  SetEnabled(true);
  if (!TemplateDatabase()) return true;  // the start-up said why it stopped
  std::string outcome = "The new system database is stored; the one before is history entry " +
                        std::to_string(number) + ".";
  try {
    CDaoRecordset history(TemplateDatabase());
    history.Open(dbOpenDynaset, "History");
    history.AddNew();
    history.SetFieldValue("No", COleVariant(number));
    history.SetFieldValue("Date", COleVariant(Now(), VT_DATE));
    history.SetFieldValue("Path", COleVariant(backup));
    history.Update();
    LoadHistoryList();
  } catch (CDaoException* e) {
    outcome = "The new system database is stored; its history entry is missing: " +
              (e->m_pErrorInfo ? e->m_pErrorInfo->m_strDescription : std::string()) + " (the one before is " + backup +
              ").";
    e->Delete();
  }
  if (!unwritten.empty()) {
    ShowMessage(outcome + " The dampening voltages" + unwritten + " could not be written to the registry !");
    return true;
  }
  ShowNote(outcome);
  return true;
}

void Form1::RestoreClick() {
  forms::ComboBox& list = Combo("ComboHistory");
  const int index = list.ListIndex();
  if (index < 0 || list.ItemData(index) <= 0) return;
  std::string path;
  try {
    CDaoRecordset history(TemplateDatabase());
    history.Open(dbOpenSnapshot, "SELECT * FROM [History] WHERE [No] = ?", {COleVariant(list.ItemData(index))});
    if (history.IsEOF()) return;
    path = Tools::NullToEmpty(history.GetFieldValue("Path"));
  } catch (CDaoException* e) {
    ReportFailure("Nothing was restored", e);
    return;
  }
  if (!files::FileExists(path)) {
    ShowMessage("File: " + path + " not found !");
    Beep();
    return;
  }
  if (!ConfirmDiscard()) return;
  const int pointer = MousePointer();
  SetMousePointer(forms::kHourglass);
  if (SystemDatabase() == system_.get()) SetSystemDatabase(nullptr);
  system_->Close();
  std::string failure;
  try {
    files::CopyOver(path, WorkingCopyPath);
  } catch (const files::FileError& error) {
    failure = error.what();
  }
  try {
    system_->Open(WorkingCopyPath.c_str());
    SetSystemDatabase(system_.get());
    UserAction([this] { LoadAllPages(); }, false);
  } catch (CDaoException* e) {
    SetEnabled(false);
    LockWindow();
    ReportFailure("The working copy cannot be opened", e);
    SetMousePointer(pointer);
    return;
  }
  SetMousePointer(pointer);
  if (!failure.empty()) {
    Beep();
    ShowMessage("Nothing was restored: " + failure);
    return;
  }
  UnsavedEdits = true;
  ShowNote("You must store this restored configuraton to make it active !");
}

void Form1::ClearHistoryClick() {
  if (clearHistoryBusy_) return;
  clearHistoryBusy_ = true;
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{clearHistoryBusy_};
  if (!Ask("Are you sure ? All older versions are lost !")) return;
  try {
    CDaoRecordset history(TemplateDatabase());
    history.Open(dbOpenDynaset, "History");
    for (; !history.IsEOF(); history.MoveNext()) {
      const std::string path = Tools::NullToEmpty(history.GetFieldValue("Path"));
      if (!path.empty()) files::Delete(path);
      history.Delete();
    }
  } catch (CDaoException* e) {
    ReportFailure("The history was not cleared completely", e);
  } catch (const files::FileError& error) {
    Beep();
    ShowMessage(std::string("The history was not cleared completely: ") + error.what());
  }
  Combo("ComboHistory").Clear();
  LoadHistoryList();
}

void Form1::SaveAsClick() {
  std::string path = DatabasePath;
  if (!Tools::ShowSaveFileDialog(path, "mdb files", "*.mdb")) return;
  const int pointer = MousePointer();
  SetMousePointer(forms::kHourglass);
  UserAction([this] { WriteNddFlag(); }, false);
  // The open working copy is locked against readers: it is closed for the copy and opened again.
  if (SystemDatabase() == system_.get()) SetSystemDatabase(nullptr);
  system_->Close();
  try {
    files::CopyOver(WorkingCopyPath, path);
  } catch (const files::FileError& error) {
    Beep();
    ShowMessage(std::string("Not saved: ") + error.what());
  }
  try {
    system_->Open(WorkingCopyPath.c_str());
    SetSystemDatabase(system_.get());
  } catch (CDaoException* e) {
    LockWindow();
    ReportFailure("The working copy cannot be opened", e);
  }
  SetMousePointer(pointer);
}

}  // namespace yrel::setarn
