/*
 * Fills the process-wide laser list from the device table at boot and empties it again at
 * shutdown. CreateObjects adds the records of a laser kind and then initialises the whole list.
 * DeleteCollection sends the lasers their exit mode, reads back their state and hands the running
 * ones to Warn, which shows WarningText in a dialog or a message box. The lasers are released only
 * after that warning returns, because the dialog works on the same pointers.
 */
#include "hardware/light/LasersBoot.h"

#include <algorithm>
#include <memory>

#include "hardware/core/ErrorReport.h"
#include "hardware/core/SystemInfo.h"
#include "hardware/light/CmdLaserFactory.h"
#include "hardware/light/Laser.h"
#include "hardware/light/LaserWarningDialog.h"
#include "platform/base/ProcessId.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

namespace yrel::hardware {

void LasersBoot::CreateObjects(BootContext& context) {
  dummyBoot_ = context.dummyBoot;
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    // Kind 504 is passed over silently, while other kinds that are no laser are reported.
    if (kind == 504) continue;
    if (!IsLaserKind(kind)) {
      collection_.ReportNoHardwareType(db);
      continue;
    }
    auto laser = std::make_unique<CLaser>();
    laser->AttachSystem(context.dummyBoot);
    laser->ReadFieldsData(db);
    laser->SetHardwareKind(kind);
    CLaserOle::Devices().Add(std::move(laser));
  }
  db.CloseRecordset();
  // Init waits until the recordset is closed and the list is complete.
  for (CLaserOle* laser : CLaserOle::Devices().All()) laser->Init();
}

// With nine running lasers and namedFrom 7, the text gains the names at indexes 7 and 8.
std::string LasersBoot::WarningText(const std::vector<std::string>& running, bool cooling, size_t namedFrom) {
  std::string text;
  if (!running.empty()) text = "Don't switch off the system\nlaser still running!\n\n";
  // Cooling replaces the running text instead of adding to it; the names below are appended in
  // both cases.
  if (cooling) text = "Don't switch off the system\nuntil laser cooling is finished!\n[5 min]";
  if (text.empty()) return text;
  // Every running laser is named, however many there are.
  for (size_t i = namedFrom; i < running.size(); ++i) text += "\n" + running[i];
  return text;
}

namespace {
// The first enabled top-level window of this process: the warning's owner.
BOOL CALLBACK FirstEnabled(HWND window, LPARAM found) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // Returning TRUE continues the enumeration; the owner stays null when no window qualifies.
  if (process != GetCurrentProcessId() || !IsWindowEnabled(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}
}  // namespace

void LasersBoot::Warn(const std::vector<CLaserColl*>& lasers, const std::vector<std::string>& names, bool cooling) {
  HWND owner = nullptr;
  EnumWindows(&FirstEnabled, reinterpret_cast<LPARAM>(&owner));
  // The rows name the first lasers; the text names those beyond them.
  const size_t rows = static_cast<size_t>(CLaserWarningDialog::kRows);
  CLaserWarningDialog dialog(lasers, WarningText(names, cooling, std::min(rows, names.size())), CWnd::FromHandle(owner));
  if (dialog.Show()) return;
  // Without the dialog's controls the warning still comes, as a box.
  MessageBoxA(owner, WarningText(names, cooling).c_str(), "Warning", MB_OK | MB_ICONWARNING);
}

void LasersBoot::DeleteCollection() {
  const CSystemInfo* info = CKqvObject::SystemInformation();
  const bool kaltor = info && info->IsKaltorLaserModule();
  std::vector<std::string> running;
  std::vector<CLaserColl*> listed;
  bool cooling = false;
  for (CLaserOle* laser : CLaserOle::Devices().All()) {
    int state = 0;
    if (!CLaserColl::AllLasersOnOnExit()) {
      laser->ReadState(state, true);
      if (laser->ControlShutDown() || CLaserColl::AllLasersOffOnExit())
        laser->SelectMode(0);
      else if (state == 1)
        laser->SelectMode(2);
    }
    // The second read picks up what the mode command changed.
    laser->ReadState(state, true);
    const bool wasCooling = laser->StatusText() == MessageText(245);
    laser->KillTimer(0);
    laser->KillTimer(1);
    if (kaltor || CLaserColl::AllLasersOnOnExit()) continue;
    // State 4 without the cooling text needs no warning. With that text, state 0 counts as cooling
    // only, and a nonzero state lists the laser as running.
    if (wasCooling || (state != 0 && state != 4)) {
      if (state != 0) {
        running.push_back(laser->Name());
        listed.push_back(laser);
      }
      else
        cooling = true;
    }
  }
  if ((!running.empty() || cooling) && !dummyBoot_) Warn(listed, running, cooling);
  for (CLaserOle* laser : CLaserOle::Devices().All())
    if (auto* device = dynamic_cast<CLaser*>(laser)) device->Release();
  CLaserOle::Devices().Clear();
}

}  // namespace yrel::hardware
