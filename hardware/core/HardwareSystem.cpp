/*
 * Boots the stand's devices from a configuration database, hands them out by table name, passes
 * their events on and takes them down again. Init comes first, since it clears the boot flags and
 * installs the system as event sink; then BootSynchronous, StartBootThread or OpenDatabaseOnly
 * opens the database. Both boots go through RunSequence, which puts the collections it makes into
 * directory_ or outside_, and the lookups by table search those two. stateLock_ guards the
 * collections, the step name and the FCS controller pointer, while lock_ is the event lock that
 * keeps device events in order. Shutdown waits for the boot thread, empties both lists in
 * dependency order and resets the flags, so that another boot can follow.
 */
#include "platform/base/SectionLock.h"
#include "hardware/core/HardwareSystem.h"

#include "hardware/core/FcsControllerService.h"

#include <sys/stat.h>

#include "hardware/core/BootProgressDialog.h"
#include "hardware/core/ErrorReport.h"
#include "hardware/core/LightPathService.h"
#include "hardware/core/RegistrySettings.h"
#include "hardware/core/ServerWindow.h"
#include "hardware/core/SystemInfoOle.h"
#include "interfaces/hardware/IYrelDsp.h"
#include "platform/base/KernelObject.h"
#include "platform/base/PathLayer.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/com/Bstr.h"
#include "platform/dao/OleVariant.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/MessageBox.h"

namespace yrel::hardware {
namespace {

// Blocks the calling thread until the box is dismissed. On the boot thread this holds up the end
// of the boot, and with it a Shutdown that waits for that thread.
void Message(const std::string& text) { MessageBoxA(nullptr, text.c_str(), "Ketra", MB_OK | MB_SYSTEMMODAL); }

// Shared by the whole process and read through static getters without a lock, hence atomic. The
// numbers hold until Init reads the registry and are what it stores there when a value is missing.
std::atomic<long> g_uvThreshold{420}, g_irThreshold{650};
// Set by Init and cleared by Unregister, there only while it still names the system that goes.
std::atomic<CHardwareSystem*> g_current{nullptr};
// The light manager goes back to the preference at the first shutdown of
// the process only.
std::atomic<bool> g_lightmanagerRestored{false};

// Reads a DWORD setting when present, else writes the default.
long Setting(const CRegistrySettings& settings, const char* name, long fallback) {
  // Presence is asked first so that a stored 0 counts as a setting and is not overwritten by the
  // fallback.
  if (settings.EnumValues("Ketra", name)) return settings.ReadLong("Ketra", name);
  settings.WriteLong("Ketra", name, fallback);
  return fallback;
}

}  // namespace

namespace {

// The FCS controller of a synchronous boot in the directory: its automation
// object, one reference held until the shutdown deletes the entry.
class FcsControllerEntry : public BootCollection {
 public:
  // QueryInterface gives the entry a reference of its own, so the caller may release the
  // controller as soon as the entry is built. A null or refusing controller leaves dispatch_ null,
  // which Collection answers with E_NOINTERFACE.
  explicit FcsControllerEntry(IFcsController* controller) {
    if (controller && FAILED(controller->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch_))))
      dispatch_ = nullptr;
  }
  // Runs after Shutdown has already called DeleteCollection; the null left there keeps the
  // reference from being released twice.
  ~FcsControllerEntry() override { DeleteCollection(); }
  std::string Name() const override { return "FcsController"; }
  // Nothing to make: CreateFcsController has made the controller before the entry exists.
  void CreateObjects(BootContext&) override {}
  void DeleteCollection() override {
    if (dispatch_) dispatch_->Release();
    dispatch_ = nullptr;
  }
  // Borrowed, without AddRef; Collection adds the reference that its caller gets.
  IDispatch* Dispatch() override { return dispatch_; }

 private:
  IDispatch* dispatch_ = nullptr;
};

}  // namespace

// The order is the creation order, and Shutdown relies on it. The flag tells where a collection is
// kept: true puts it into directory_ under this name, false into outside_, where it is found by
// its Name(). RunSequence compares "Ketra Cameras", "Ketra System" and "Microscope" literally, so
// renaming one of these steps changes the boot.
const std::vector<CHardwareSystem::BootStep>& CHardwareSystem::BootSteps() {
  static const std::vector<BootStep> steps = {
      {"Ketra Interfaces", false},
      {"Ketra Status", true},
      {"Ketra System", false},
      {"Ketra Temperature Sensors", true},
      {"Ketra Firmware Parameters", true},
      {"Ketra Servos", true},
      {"Ketra Filtersets", true},
      {"Ketra ObjectivRevolvers", true},
      {"Ketra Dsps", true},
      {"Ketra Video Switches", true},
      {"Ketra Cameras", true},
      {"Ketra ZFIN", true},
      {"Ketra Focus", true},
      {"Ketra DACs", true},
      {"Ketra DIOs", true},
      {"Ketra High Voltage Supplies", true},
      {"Ketra Stage", true},
      {"Ketra Point Detectors", true},
      {"Ketra Shutters", true},
      {"Ketra Switches", true},
      {"Ketra Integrators", true},
      {"Ketra Scanners", true},
      {"Ketra AOMs", true},
      {"Ketra Attenuator Channels", true},
      {"Ketra Amplifier", true},
      {"Ketra Lamps", true},
      {"Ketra Lasers", true},
      {"Ketra AOM Drivers", true},
      {"Ketra Pinholes", true},
      {"Ketra Collimators", true},
      {"Potential Objective Lenses", true},
      {"Laserlines", false},
      {"Microscope", false},
  };
  return steps;
}

// Both locks must exist before Init publishes the object, because events and lookups may then come
// from other threads.
CHardwareSystem::CHardwareSystem() {
  InitializeCriticalSection(&lock_);
  InitializeCriticalSection(&stateLock_);
}

CHardwareSystem* CHardwareSystem::Current() { return g_current.load(); }

long CHardwareSystem::UvThreshold() { return g_uvThreshold; }
long CHardwareSystem::IrThreshold() { return g_irThreshold; }

// Writes the light manager preference back, so a value set through put_SwitchLightmanager lasts
// beyond this object. The error handler is taken out as sink before it is freed, and the locks go
// last.
CHardwareSystem::~CHardwareSystem() {
  CRegistrySettings(HKEY_CURRENT_USER, KEY_ALL_ACCESS).WriteLong("Ketra", "Lightmanager", lightmanagerPreference_ ? 1 : 0);
  Unregister();
  errorHandler_.reset();
  DeleteCriticalSection(&stateLock_);
  DeleteCriticalSection(&lock_);
}

void CHardwareSystem::FinalRelease() { Retire(); }

// The timer stops first so that no update event starts while the collections go. Unregister comes
// after Shutdown, so the system stays the current one until its devices are gone.
void CHardwareSystem::Retire() {
  update_.Stop();
  Shutdown();
  Unregister();
}

// A system that was replaced may be released late. What its successor has installed by then must
// stay, so g_current is cleared only while it still points here.
void CHardwareSystem::Unregister() {
  // A failed compare_exchange_strong writes the value it found into its first argument, so it
  // needs a local copy and not this itself.
  CHardwareSystem* self = this;
  g_current.compare_exchange_strong(self, nullptr);
  ReleaseHardwareEventSink(this);
  if (errorHandler_) ReleaseErrorSink(errorHandler_.get());
}

// Called by the update timer. The event takes the same way as a device's event and is therefore
// dropped during a shutdown.
void CHardwareSystem::FireUpdateEvent() {
  VARIANT empty;
  VariantInit(&empty);
  FireHardwareEvent(eEventUpdate, "", 0, empty);
}

// Must run before a boot. Mode 0 leaves errorHandler_ null, which is why later uses test it.
void CHardwareSystem::Init(long mode) {
  // The newest system takes the device events and reports; the one it
  // replaced has retired (CKetraDoc) and gave them up.
  if (mode != 0) {
    errorHandler_ = std::make_unique<CErrorHandler>();
    SetErrorSink(errorHandler_.get());
  }
  SetHardwareEventSink(this);
  g_current = this;
  // The callback holds a bare this, so the timer has to be stopped before the object goes; Retire
  // does that.
  update_.SetTimerTarget([this] { FireUpdateEvent(); });
  dummyBoot_ = bootComplete_ = bootThreadRunning_ = cancel_ = shuttingDown_ = false;
  const CRegistrySettings user(HKEY_CURRENT_USER, KEY_ALL_ACCESS);
  // Unlike the values read through Setting, a missing ErrorLog is not written; the handler then
  // keeps its own default.
  if (errorHandler_ && user.EnumValues("Ketra", "ErrorLog"))
    errorHandler_->SetShowErrorLog(user.ReadLong("Ketra", "ErrorLog") != 0);
  lightmanagerPreference_ = Setting(user, "Lightmanager", 0) != 0;
  lightmanagerAccess_ = Setting(user, "AccessLightmanager", 1) != 0;
  const CRegistrySettings machine(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS);
  // The present value serves as the fallback: on a machine without the setting the first Init
  // stores 420 here and 650 below. Both live under HKEY_LOCAL_MACHINE and so hold for all users of
  // the machine.
  g_uvThreshold = Setting(machine, "UVthreshold", g_uvThreshold);
  g_irThreshold = Setting(machine, "IRthreshold", g_irThreshold);
}

// Gives an empty string when the user cancels or the dialog fails. The buffer is filled with
// "*.mdb" beforehand because the dialog shows its content as the first file name.
std::string CHardwareSystem::ChooseDatabaseFile(const std::string& current) {
  char file[4096] = "*.mdb";
  // The dialog starts in the folder of the current path, so a database that
  // was moved is looked for where it stood.
  const size_t slash = current.find_last_of("\\/");
  // "C:\data\stand.mdb" gives "C:\data". A bare file name has no folder, and the null passed for
  // it below leaves the choice of the folder to the dialog.
  const std::string folder = slash == std::string::npos ? std::string() : current.substr(0, slash);
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof(dialog);
  // Pairs of a label and a pattern, each ended by a zero, with one more zero to end the list.
  dialog.lpstrFilter = "Jet Database Files \0*.mdb\0\0";
  dialog.lpstrFile = file;
  dialog.nMaxFile = sizeof(file);
  dialog.lpstrDefExt = "mdb";
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  if (!GetOpenFileNameA(&dialog)) return {};
  return file;
}

void CHardwareSystem::StoreDatabasePath(const std::string& path) {
  CRegistrySettings(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS).WriteString("Ketra\\Database", "Path", path);
}

// The full qualification picks the free function; the plain name would find this method and call
// itself without end.
bool CHardwareSystem::PostDeviceNotification(const std::string& object, long code, const std::string& text) {
  if (shuttingDown_) return false;
  return yrel::hardware::PostDeviceNotification(object, code, text);
}

// On success path holds the translated POSIX form, which is what the callers open. registryPath
// tells where the path came from: a wrong one from the registry may be replaced through the
// dialog, a wrong one named by the caller is only reported. An empty path leads to the dialog in
// both cases.
bool CHardwareSystem::CheckDatabasePath(std::string& path, bool registryPath) {
  // A path names a usable database when it is a file (not a folder); a
  // read-only file is made writable.
  auto usable = [](const std::string& candidate, std::string& posix) {
    struct stat info;
    // The order matters: TranslatePath fills posix, which stat then reads. The posix string of the
    // enclosing method is filled through the reference, so a true result leaves the usable form
    // there.
    if (candidate.empty() || !yrel::platform::TranslatePath(candidate.c_str(), posix) ||
        stat(posix.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
      return false;
    // Adds the owner's write bit and keeps the others: 0444 becomes 0644.
    if (!(info.st_mode & S_IWUSR)) chmod(posix.c_str(), info.st_mode | S_IWUSR);
    return true;
  };
  std::string posix;
  if (path.empty()) {
    path = ChooseDatabaseFile("");
    StoreDatabasePath(path);
    if (path.empty() || !usable(path, posix)) return false;
    path = posix;
    return true;
  }
  if (usable(path, posix)) {
    path = posix;
    return true;
  }
  if (!registryPath) {
    Message("Specified system configuration database\n\"" + path + "\"\ndoes not exist!");
    return false;
  }
  Message("Wrong Database Path in Registry!");
  // This choice is tested before it is stored, so a cancelled dialog or an unusable file leaves
  // the registry as it was. The registry gets the path as the dialog spelled it, the caller the
  // translated one.
  std::string chosen = ChooseDatabaseFile(path);
  if (chosen.empty() || !usable(chosen, posix)) return false;
  StoreDatabasePath(chosen);
  path = posix;
  return true;
}

// The path must be set before Attach, and the database is opened only when Attach succeeded.
bool CHardwareSystem::OpenDatabase(const std::string& path) {
  database_.SetDatabasePath(path);
  return database_.Attach() && database_.OpenDatabase();
}

// Runs the whole boot on the caller's thread and returns when it is finished. RunSequence can fail
// only by a cancel, which it heeds in the threaded boot alone, so its result is not needed here.
bool CHardwareSystem::BootSynchronous(const std::string& given) {
  std::string path = given;
  if (!CheckDatabasePath(path, true)) return false;
  path_ = path;
  if (!OpenDatabase(path)) {
    Message("Wrong Database Path!");
    return false;
  }
  // A shutdown or an aborted boot leaves the reports suppressed, so a new boot has to let them
  // through again.
  SetReportsSuppressed(false);
  // progress_ exists just for the length of RunSequence; AnnounceBootStep takes it as the sign of
  // a synchronous boot.
  progress_ = std::make_unique<CBootProgressDialog>(34, dummyBoot_ ? "OFF LINE Initialization" : "Hardware Initialization");
  RunSequence(false);
  progress_.reset();
  return true;
}

// True means that the thread has started, not that the boot succeeded. A database that cannot be
// opened is reported from the thread, and bootComplete_ tells when the sequence is through.
bool CHardwareSystem::StartBootThread(const std::string& given, bool registryPath) {
  std::string path = given;
  if (!CheckDatabasePath(path, registryPath)) return false;
  path_ = path;
  // The exchange tests and claims in one step: of two simultaneous callers one sees false and goes
  // on, the other sees true and gives up.
  if (bootThreadRunning_.exchange(true)) return false;
  // The handle of an earlier boot thread, whose work is over because the flag was clear.
  if (bootThread_) CloseHandle(bootThread_);
  // Starts suspended so that bootThread_ is stored and the priority set before BootThread runs.
  // The bare this stays valid because Shutdown waits for the thread.
  bootThread_ = yrel::platform::StartThread([this] { return BootThread(); }, 0, CREATE_SUSPENDED, nullptr);
  if (!bootThread_) {
    // Gives the claim back, otherwise no later call could start a boot.
    bootThreadRunning_ = false;
    return false;
  }
  SetThreadPriority(bootThread_, THREAD_PRIORITY_BELOW_NORMAL);
  ResumeThread(bootThread_);
  return true;
}

// Clears the running flag on both ways out, so a boot can be started again after a failed open or
// a cancel.
DWORD CHardwareSystem::BootThread() {
  SetReportsSuppressed(false);
  if (OpenDatabase(path_))
    RunSequence(true);
  else
    Message("Wrong Database Path!");
  bootThreadRunning_ = false;
  return 0;
}

// Makes the system information available without creating any device collection. It skips
// CreateSystemInfo, and with it the comparison of the stand's firmware.
bool CHardwareSystem::OpenDatabaseOnly(const std::string& given, bool registryPath) {
  std::string path = given;
  if (!CheckDatabasePath(path, registryPath)) return false;
  path_ = path;
  if (!OpenDatabase(path)) {
    Message("Wrong Database Path!");
    return false;
  }
  ReadSystemInfo();
  PublishSystemInfo();
  // A warning only: the database stays open and the call still succeeds.
  if (!systemInfo_->DatabaseVersionAbove(2, 8)) Message("Database version should be > 2.8 !");
  bootComplete_ = true;
  return true;
}

// Fills a new object and swaps it in under the lock, so a thread that copied the old pointer keeps
// a complete one. When the table is missing or empty the object stays as constructed, but
// systemInfo_ is set in either case.
void CHardwareSystem::ReadSystemInfo() {
  auto info = std::make_shared<CSystemInfo>();
  long count = 0;
  if (database_.OpenTable("Ketra System", &count) && count > 0) {
    info->Read(database_);
    // The offsets are read for a combined stand with real hardware; an offline boot leaves them
    // out.
    if (info->IsCombi() && !dummyBoot_) info->ReadFcsOffsets(database_);
  }
  database_.CloseRecordset();
  platform::SectionLock lock(stateLock_);
  systemInfo_ = std::move(info);
}

// Bundles the ways to ask for firmware versions. The DSP entry looks up "Dsp1" when it is called,
// not here: the system information is made before the DSPs in the boot, and until they exist the
// call just returns false.
FirmwareSources CHardwareSystem::Firmware() {
  FirmwareSources sources = InterfaceFirmware();
  sources.dsp = [this](std::string& text) {
    CComPtr<IYrelDsp> dsp;
    if (FAILED(GetObjectInterface("Ketra Dsps", "Dsp1", IID_IYrelDsp, reinterpret_cast<void**>(&dsp))) || !dsp)
      return false;
    // The string belongs to this call and must be freed after the conversion.
    BSTR version = nullptr;
    if (FAILED(dsp->GetFirmwareVersion(&version))) return false;
    text = yrel::com::BstrToUtf8(version);
    SysFreeString(version);
    return true;
  };
  return sources;
}

// The information has to be read first, because StandMismatch works on systemInfo_. An offline
// boot has no stand to compare with and goes straight to publishing.
void CHardwareSystem::CreateSystemInfo() {
  ReadSystemInfo();
  const FirmwareSources sources = Firmware();
  // A database written for another stand is reported; the boot goes on.
  std::string standFirmware;
  if (!dummyBoot_ && sources.canNode && sources.canNode("CANH", standFirmware)) {
    const std::string mismatch = systemInfo_->StandMismatch(standFirmware);
    if (!mismatch.empty()) ReportDeviceError("Ketra System", mismatch);
  }
  PublishSystemInfo();
}

// The collection is built before the lock is taken, so the lock covers just the insertion. It goes
// to outside_, and FindCollection then finds it by its Name().
void CHardwareSystem::PublishSystemInfo() {
  auto collection = std::make_unique<SystemInfoCollection>(systemInfo_, Firmware());
  platform::SectionLock lock(stateLock_);
  outside_.push_back(std::move(collection));
}

void CHardwareSystem::AnnounceBootStep(const std::string& name) {
  // The synchronous boot shows its steps in the progress window; of them
  // only the status step is also fired as an event.
  {
    // GetBootPercent copies the name from other threads, and a string cannot be read while it is
    // being assigned.
    platform::SectionLock lock(stateLock_);
    stepName_ = name;
  }
  if (progress_) progress_->ShowStep(name);
  // Leaves before the count goes up, so in a synchronous boot the percentage follows the fired
  // steps alone. The step "FcsController", announced there for an FCS stand, passes this line too.
  if (progress_ && name != "Ketra Status" && name != "FcsController") return;
  ++stepsDone_;
  VARIANT percent;
  VariantInit(&percent);
  percent.vt = VT_R8;
  percent.dblVal = GetBootPercent(nullptr);
  FireHardwareEvent(eEventBootProgress, name, 1, percent);
}

// Leaves the collections made so far in place; Shutdown takes them down. bootComplete_ stays
// false.
void CHardwareSystem::AbortBoot() {
  SetReportsSuppressed(true);
  VARIANT empty;
  VariantInit(&empty);
  FireHardwareEvent(eEventBootAbort, "", 0, empty);
}

// Returns false only for a cancelled threaded boot. The cancel is looked at between steps, so a
// step under way runs to its end first.
bool CHardwareSystem::RunSequence(bool threaded) {
  stepsDone_ = 0;
  lastSystemState_ = -1;  // the first derivation of this boot is told
  bool tableExists = false;
  // The count that GetBootPercent divides by; a database without a camera table has one step less.
  // A failed query counts as no table.
  totalSteps_ = database_.TableExists("Ketra Cameras", &tableExists) && tableExists ? 34 : 33;
  // The system information is null until its step has run, so the collections made before "Ketra
  // System" get none.
  BootContext context{database_, dummyBoot_, nullptr};
  for (const BootStep& step : BootSteps()) {
    if (threaded && cancel_) {
      AbortBoot();
      return false;
    }
    const std::string name = step.name;
    // Left out before it is announced, so it does not count as done.
    if (name == "Ketra Cameras" && !tableExists) continue;
    // The FCS controller has no entry among the steps: it is made here, after the device
    // collections and ahead of the microscope, and only when the system information names an FCS
    // stand.
    if (name == "Microscope") {
      if (systemInfo_ && systemInfo_->IsFCS()) {
        if (!threaded) AnnounceBootStep("FcsController");
        CreateFcsController();
        // The synchronous boot also enters it in the directory.
        if (IFcsController* controller = threaded ? nullptr : FcsController()) {
          // The entry takes its own reference, so the one that FcsController() added can go at
          // once. fcsController_ keeps a third until ShutdownFcsController.
          auto entry = std::make_unique<FcsControllerEntry>(controller);
          controller->Release();
          platform::SectionLock lock(stateLock_);
          directory_["FcsController"] = std::move(entry);
          order_.push_back("FcsController");
        }
      }
      // Asked again because the cancel may have come while the controller was being made; the
      // microscope is then not begun.
      if (threaded && cancel_) {
        AbortBoot();
        return false;
      }
    }
    // The progress window of the synchronous boot names the system step
    // "SystemInfo"; the threaded boot announces the table's name.
    AnnounceBootStep(name == "Ketra System" && !threaded ? "SystemInfo" : name);
    if (name == "Ketra System") {
      CreateSystemInfo();
      // Borrowed from systemInfo_, which must not be replaced while the later collections use it.
      context.systemInfo = systemInfo_.get();
      continue;
    }
    CollectionFactory factory = FindCollectionFactory(name);
    if (!factory) continue;  // not built: the boot goes on
    std::unique_ptr<BootCollection> collection = factory();
    if (!collection) continue;
    // Runs without stateLock_, so other threads can look up the collections already made. This one
    // becomes visible when its objects are complete.
    collection->CreateObjects(context);
    platform::SectionLock lock(stateLock_);
    if (step.directory) {
      directory_[name] = std::move(collection);
      // directory_ does not keep the order of creation; order_ does, for the reverse walk in
      // Shutdown.
      order_.push_back(name);
    } else {
      outside_.push_back(std::move(collection));
    }
  }
  if (threaded && cancel_) {
    AbortBoot();
    return false;
  }
  update_.SetPaused(false);
  // Derived before bootComplete_ is set: until then FireHardwareEvent does not derive the state
  // for a moving slider, so this call catches up on the moves made during the boot.
  UpdateSystemState();
  if (threaded) {
    // The server keeps the stand's light manager off while it runs.
    const LightPathService* service = FindLightPathService();
    if (service && service->getLightmanager && service->setLightmanager && service->getLightmanager())
      service->setLightmanager(false);
    // A motorised light path left undefined goes to the scan unit, else to
    // the FCS unit.
    long state = 0, kind = 1;
    if (systemInfo_ && GetMicroscopeState(state, kind) && kind == 2 && state == 0) {
      if (systemInfo_->IsKQV())
        SetMicroscopeState(1);
      else if (systemInfo_->IsFCS())
        SetMicroscopeState(2);
    }
    // After a finished threaded boot GetBootPercent gives 0 and an empty step name.
    stepsDone_ = 0;
    platform::SectionLock lock(stateLock_);
    stepName_.clear();
  }
  // Complete once the light path has its state (its devices, an FCS
  // controller included, may take their time to follow it).
  bootComplete_ = true;
  return true;
}

// Must not be called on the boot thread, which would wait for itself. The steps go from the users
// to what they use: boot thread, light manager, FCS controller, collections, system information,
// database.
void CHardwareSystem::Shutdown() {
  // A running boot is cancelled and its thread waited for, never killed.
  if (bootThread_) {
    if (bootThreadRunning_) cancel_ = true;
    WaitForSingleObject(bootThread_, INFINITE);
    CloseHandle(bootThread_);
    bootThread_ = nullptr;
  }
  if (bootComplete_) {
    const LightPathService* service = FindLightPathService();
    // The exchange stands last in the condition, so the one chance per process is used up only
    // when there is a service to call.
    if (service && service->setLightmanager && !g_lightmanagerRestored.exchange(true))
      service->setLightmanager(lightmanagerPreference_);
  }
  // From here on FireHardwareEvent and PostDeviceNotification drop what the devices still send
  // while they are stopped.
  shuttingDown_ = true;
  update_.SetPaused(true);
  SetReportsSuppressed(true);
  ShutdownFcsController();
  // The collections are moved here under the lock but stopped and deleted after it is released. A
  // thread that still looks something up is not held up and finds nothing.
  std::vector<std::unique_ptr<BootCollection>> doomed;
  {
    platform::SectionLock lock(stateLock_);
    // The microscope and the laser lines go first (they use the devices of
    // the directory), then the directory in reverse creation order, then
    // the system information and last the interfaces the devices talk on.
    auto last = [](const std::unique_ptr<BootCollection>& c) {
      const std::string name = c->Name();
      return name == "Ketra System" || name == "Ketra Interfaces";
    };
    // Moving leaves empty pointers behind in outside_; the loop that drains it below skips them.
    for (auto it = outside_.rbegin(); it != outside_.rend(); ++it)
      if (!last(*it)) doomed.push_back(std::move(*it));
    while (!order_.empty()) {
      auto it = directory_.find(order_.back());
      order_.pop_back();
      if (it == directory_.end()) continue;
      doomed.push_back(std::move(it->second));
      directory_.erase(it);
    }
    directory_.clear();
    // Just the system information and the interfaces are left. Taken from the back, the system
    // information comes out first, as it was added later, and the interfaces end up last in
    // doomed.
    while (!outside_.empty()) {
      if (outside_.back()) doomed.push_back(std::move(outside_.back()));
      outside_.pop_back();
    }
  }
  // Every collection is stopped before the first is deleted, since one may still be using the
  // devices of another.
  for (auto& collection : doomed) collection->StopActivity();
  for (auto& collection : doomed) collection->DeleteCollection();
  doomed.clear();
  // Released after the collections, which were given a bare pointer to it in the boot context.
  systemInfo_.reset();
  database_.Detach();
  // With the flags back to their start values the same object can be booted again.
  bootComplete_ = false;
  shuttingDown_ = false;
  cancel_ = false;
}

// The name is optional; a null pointer asks for the number alone.
double CHardwareSystem::GetBootPercent(std::string* stepName) const {
  if (stepName) {
    platform::SectionLock lock(const_cast<CRITICAL_SECTION&>(stateLock_));
    *stepName = stepName_;
  }
  if (totalSteps_ <= 2) return -1;
  // With 34 steps in total the divisor is 32, so 8 steps done give 25 percent. A total of 2 or
  // less would divide by zero or turn the sign, and gives -1 above.
  return double(stepsDone_) / double(totalSteps_ - 2) * 100.0;
}

// Takes ownership. The collection is found by its Name() and goes at shutdown before those of the
// directory, unless it bears one of the two names kept for last.
void CHardwareSystem::AdoptCollection(std::unique_ptr<BootCollection> collection) {
  platform::SectionLock lock(stateLock_);
  outside_.push_back(std::move(collection));
}

// The directory is asked first, so its entry wins over one of the same name in outside_. The
// pointer is borrowed and the lock covers just the search: it must not be used beyond the next
// Shutdown.
BootCollection* CHardwareSystem::FindCollection(const std::string& table) {
  platform::SectionLock lock(stateLock_);
  auto it = directory_.find(table);
  if (it != directory_.end()) return it->second.get();
  for (auto& collection : outside_)
    if (collection->Name() == table) return collection.get();
  return nullptr;
}

// An unknown table, like a missing out pointer, gives E_NOINTERFACE; otherwise the collection's
// own result is passed on. The out pointer is nulled first, so a caller that tests it alone sees
// no stale value.
HRESULT CHardwareSystem::GetObjectInterface(const std::string& table, const std::string& name, REFIID iid,
                                            void** out) {
  if (!out) return E_NOINTERFACE;
  *out = nullptr;
  BootCollection* collection = FindCollection(table);
  return collection ? collection->GetObjectInterface(name, iid, out) : E_NOINTERFACE;
}

HRESULT CHardwareSystem::GetObjectInterfaceByIndex(const std::string& table, long index, REFIID iid, void** out) {
  if (!out) return E_NOINTERFACE;
  *out = nullptr;
  BootCollection* collection = FindCollection(table);
  return collection ? collection->GetObjectInterfaceByIndex(index, iid, out) : E_NOINTERFACE;
}

// The object stays the property of its collection; null stands for an unknown table as well as an
// unknown name.
CKqvObject* CHardwareSystem::FindObjectByName(const std::string& table, const std::string& name) {
  if (name.empty()) return nullptr;
  BootCollection* collection = FindCollection(table);
  return collection ? collection->FindObjectByName(name) : nullptr;
}

CKqvObject* CHardwareSystem::FindObjectByIndex(const std::string& table, long index) {
  BootCollection* collection = FindCollection(table);
  return collection ? collection->FindObjectByIndex(index) : nullptr;
}

// The caller owns the reference that Collection added and must release it.
IDispatch* CHardwareSystem::GetCollectionDispatch(const std::string& table) {
  IDispatch* dispatch = nullptr;
  return SUCCEEDED(Collection(table, &dispatch)) ? dispatch : nullptr;
}

// Takes the event lock of the current system and does nothing when there is none. Unlock asks for
// the current system anew, so it must be the same one for the whole pair.
void CHardwareSystem::Lock() {
  if (CHardwareSystem* system = Current()) EnterCriticalSection(&system->lock_);
}

void CHardwareSystem::Unlock() {
  if (CHardwareSystem* system = Current()) LeaveCriticalSection(&system->lock_);
}

HRESULT CHardwareSystem::Collection(const std::string& table, IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  BootCollection* collection = table.empty() ? nullptr : FindCollection(table);
  IDispatch* dispatch = collection ? collection->Dispatch() : nullptr;
  if (!dispatch) return E_NOINTERFACE;
  // The collection keeps its own reference; this one is the caller's to release.
  dispatch->AddRef();
  *out = dispatch;
  return S_OK;
}

void CHardwareSystem::FireHardwareEvent(long event, const std::string& object, long property,
                                        const VARIANT& parameter) {
  if (shuttingDown_) return;
  // A slider that moved may have changed the light path; while the boot
  // still makes the sliders, the derivation at its end tells the state. The
  // derivation calls into the FCS controller, whose locks are taken before
  // the event lock: it runs before that lock is taken, and its state event
  // reaches the sinks before the slider's own.
  const LightPathService* service = FindLightPathService();
  // State events are left out so that telling the state does not derive it again.
  if (bootComplete_ && event != eEventState && service && service->concerns && service->concerns(event, object))
    UpdateSystemState();
  // Held over both deliveries, so the documents and the clients get the events of several threads
  // in the same order.
  platform::SectionLock lock(lock_);
  // The documents get the event through the main window; without one the
  // event goes nowhere.
  if (PostEventRecord(event, object, property, parameter)) ThrowToSinks(event, object, property, parameter);
}

// The record is handed over with its ownership; false means that the main window did not take it.
bool CHardwareSystem::PostEventRecord(long event, const std::string& object, long property, const VARIANT& parameter) {
  auto record = std::make_unique<HardwareEventRecord>();
  record->event = event;
  record->object = object;
  record->property = property;
  record->value = parameter;
  return PostHardwareEvent(std::move(record));
}

void CHardwareSystem::ThrowToSinks(long event, const std::string& object, long property, const VARIANT& parameter) {
  CComVariant name;
  // Type and pointer are set directly so that the variant takes over the new string and frees it
  // at the end. Passing the string to a constructor would copy it and leave the first one to be
  // freed here.
  name.vt = VT_BSTR;
  name.bstrVal = yrel::com::BstrFromUtf8(object);
  // Event and property numbers travel as 32-bit integers (VT_I4).
  FireEvent(2, {CComVariant(LONG(event)), name, CComVariant(LONG(property)), CComVariant(parameter)});
}

// On true the recordset is left open on exactly one record and the caller must close it; on false
// nothing is left open. The failures are also shown in a message box.
bool CHardwareSystem::SelectDatabaseValue(const std::string& table, const std::string& keyColumn,
                                          const std::string& key, const std::string& field) {
  if (table.empty()) {
    Message("Table missing");
    return false;
  }
  if (field.empty()) {
    Message("Field missing");
    return false;
  }
  long count = 0;
  // A file another program holds is tried again for about two seconds.
  if (!database_.OpenTableWaiting(table, &count, 102)) {
    Message(table + " can't open");
    return false;
  }
  // With a key and a column, count becomes the number of matches. If either is empty or "*", the
  // table must hold a single record: one with three records and key "*" keeps count 3 and is
  // refused below.
  if (!key.empty() && key != "*" && !keyColumn.empty() && keyColumn != "*")
    database_.FindRecord(table, keyColumn, COleVariant(key), &count);
  else if (count == 1)
    database_.MoveTo(0);
  if (count != 1) {
    Message("Key " + key + " in " + table + " is not clearly");
    database_.CloseRecordset();
    return false;
  }
  return true;
}

STDMETHODIMP CHardwareSystem::get_DBValue(BSTR table, BSTR keyColumn, BSTR key, BSTR field, VARIANT* value) {
  if (!value) return E_POINTER;
  // An out parameter comes in without a value, so it is initialised and not cleared.
  VariantInit(value);
  const std::string tableText = yrel::com::BstrToUtf8(table), fieldText = yrel::com::BstrToUtf8(field);
  if (!SelectDatabaseValue(tableText, yrel::com::BstrToUtf8(keyColumn), yrel::com::BstrToUtf8(key), fieldText))
    return E_INVALIDARG;
  const bool read = database_.GetFieldValue(fieldText, value);
  if (!read) Message("Can't get value from " + fieldText + " in " + tableText);
  // Closes what SelectDatabaseValue left open, also when the field could not be read.
  database_.CloseRecordset();
  return read ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CHardwareSystem::put_DBValue(BSTR table, BSTR keyColumn, BSTR key, BSTR field, VARIANT value) {
  const std::string tableText = yrel::com::BstrToUtf8(table), fieldText = yrel::com::BstrToUtf8(field);
  if (!SelectDatabaseValue(tableText, yrel::com::BstrToUtf8(keyColumn), yrel::com::BstrToUtf8(key), fieldText))
    return E_INVALIDARG;
  // An empty text clears the field.
  VARIANT written = value;
  // SysStringLen gives 0 for a null string too, so that clears the field as well. written is a
  // shallow copy of the caller's value: it is overwritten here and not cleared, because the string
  // stays the caller's.
  if (value.vt == VT_BSTR && SysStringLen(value.bstrVal) == 0) {
    VariantInit(&written);
    written.vt = VT_NULL;
  }
  const bool ok = database_.SetFieldValue(fieldText, written);
  if (!ok) Message("Can't write value to " + fieldText + " in " + tableText);
  database_.CloseRecordset();
  return ok ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CHardwareSystem::get_UpdateEventIntervalms(LONG* value) {
  if (!value) return E_POINTER;
  *value = update_.TimerPeriod();
  return S_OK;
}

STDMETHODIMP CHardwareSystem::put_UpdateEventIntervalms(LONG value) {
  update_.SetTimerPeriod(value);
  return S_OK;
}

STDMETHODIMP CHardwareSystem::bSetUpdateEventEnable(BOOL enable, BOOL* previous) {
  // Refused before the timer is touched: a caller who cannot receive the old setting changes
  // nothing.
  if (!previous) return E_POINTER;
  *previous = update_.SetTimerEnabled(enable != 0) ? 1 : 0;
  return S_OK;
}

// The light path state and the light manager belong to the stand's sliders
// and its CAN node: the light path service answers them.
STDMETHODIMP CHardwareSystem::bGetSystemState(LONG* state, LONG* kind, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  const LightPathService* service = FindLightPathService();
  if (!service || !service->getState) return E_NOTIMPL;
  // What the caller gets when the service fails without writing them. Such a failure shows in
  // result, while the call itself still returns S_OK; E_NOTIMPL is kept for a missing service.
  long s = 0, k = 1;
  *result = service->getState(s, k) ? VARIANT_TRUE : VARIANT_FALSE;
  if (state) *state = LONG(s);
  if (kind) *kind = LONG(k);
  return S_OK;
}
STDMETHODIMP CHardwareSystem::bSetSystemState(LONG state, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  const LightPathService* service = FindLightPathService();
  if (!service || !service->setState) return E_NOTIMPL;
  *result = service->setState(state) ? VARIANT_TRUE : VARIANT_FALSE;
  // Derived again even after a refused set, so that the clients hear of whatever state the path
  // has now.
  UpdateSystemState();
  return S_OK;
}

// Writes the start values first, so state and kind are defined even when there is no service and
// the result is false.
bool CHardwareSystem::GetMicroscopeState(long& state, long& kind) {
  state = 0;
  kind = 1;
  const LightPathService* service = FindLightPathService();
  return service && service->getState && service->getState(state, kind);
}

bool CHardwareSystem::SetMicroscopeState(long state) {
  const LightPathService* service = FindLightPathService();
  if (!service || !service->setState) return false;
  const bool ok = service->setState(state);
  UpdateSystemState();
  return ok;
}

// The service makes the controller outside the lock. Its reference passes to fcsController_, and
// one left from an earlier call is released.
void CHardwareSystem::CreateFcsController() {
  const FcsControllerService* service = FindFcsControllerService();
  IFcsController* controller = service && service->create ? service->create() : nullptr;
  if (!controller) return;
  platform::SectionLock lock(stateLock_);
  if (fcsController_) fcsController_->Release();
  fcsController_ = controller;
}

void CHardwareSystem::ShutdownFcsController() {
  IFcsController* controller = nullptr;
  {
    platform::SectionLock lock(stateLock_);
    // After the swap FcsController() gives null, and of two simultaneous callers just one gets the
    // pointer to release. The service then shuts the controller down without the lock.
    std::swap(controller, fcsController_);
  }
  if (!controller) return;
  const FcsControllerService* service = FindFcsControllerService();
  if (service && service->shutdown) service->shutdown(controller);
  controller->Release();
}

IFcsController* CHardwareSystem::FcsController() {
  platform::SectionLock lock(stateLock_);
  // Added under the lock, or the controller could be released between reading the pointer and
  // counting the reference. The caller releases it.
  if (fcsController_) fcsController_->AddRef();
  return fcsController_;
}

STDMETHODIMP CHardwareSystem::get_pFcsController(IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  IFcsController* controller = FcsController();
  if (!controller) return E_NOINTERFACE;
  const HRESULT hr = controller->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out));
  // Gives back the reference of the lookup; the caller keeps the one from QueryInterface.
  controller->Release();
  if (FAILED(hr) || !*out) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  return S_OK;
}

// Asks the service for the light path state and tells it on a change, first to the FCS controller,
// then to the documents and clients.
void CHardwareSystem::UpdateSystemState() {
  const LightPathService* service = FindLightPathService();
  long state = 0, kind = 1;
  if (!service || !service->getState || !service->getState(state, kind)) return;
  // The exchange lets one thread tell a change even when several derive it at once. States 1, 1, 2
  // after the -1 of a new boot are told twice: the first 1 and the 2.
  if (lastSystemState_.exchange(state) == state) return;
  // The reference keeps the controller alive during the call, even if a shutdown takes it out of
  // fcsController_ meanwhile.
  if (IFcsController* fcs = FcsController()) {
    const FcsControllerService* controller = FindFcsControllerService();
    if (controller && controller->stateChanged) controller->stateChanged(fcs, state);
    fcs->Release();
  }
  if (shuttingDown_) return;
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = LONG(state);
  // Unlike the devices' events, the state reaches the sinks also when the
  // main window does not take it, and without the event lock.
  PostEventRecord(eEventState, "SystemState", 1, value);
  ThrowToSinks(eEventState, "SystemState", 1, value);
}
// Asks the moving parts and the detectors in turn and stops at the first busy one. A table that
// was not built is skipped, so without devices the answer is not busy.
STDMETHODIMP CHardwareSystem::bIsAnyHardwareBusy(VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = 0;
  for (const char* table : {"Ketra Servos", "Ketra Filtersets", "Ketra Point Detectors", "Ketra ObjectivRevolvers",
                            "Ketra Focus", "Ketra Stage"}) {
    BootCollection* collection = FindCollection(table);
    if (!collection) continue;
    for (long i = 0, n = collection->ReadNumOfObjects(); i < n; ++i) {
      CKqvObject* object = collection->FindObjectByIndex(i);
      if (object && object->IsBusy()) {
        *result = 1;
        return S_OK;
      }
    }
  }
  return S_OK;
}
STDMETHODIMP CHardwareSystem::get_SwitchLightmanager(BOOL* on) {
  if (!on) return E_POINTER;
  *on = lightmanagerPreference_ ? 1 : 0;
  return S_OK;
}
// Applied at the first shutdown and kept in the registry.
STDMETHODIMP CHardwareSystem::put_SwitchLightmanager(BOOL on) {
  lightmanagerPreference_ = on != 0;
  return S_OK;
}
STDMETHODIMP CHardwareSystem::bIsSystemModeBusy(VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  const LightPathService* service = FindLightPathService();
  if (!service || !service->isBusy) return E_NOTIMPL;
  *result = service->isBusy() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
STDMETHODIMP CHardwareSystem::bIsObjectDummy(BSTR name, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  const std::string wanted = yrel::com::BstrToUtf8(name);
  std::vector<std::string> tables;
  {
    platform::SectionLock lock(stateLock_);
    // Copied so that the lock is not held while the devices are asked. order_ names just the
    // directory's collections, so an object in outside_ is not found and, like an unknown name,
    // gives false with S_OK.
    tables = order_;
  }
  // The first collection that knows the name decides.
  for (const std::string& table : tables) {
    if (CKqvObject* object = FindObjectByName(table, wanted)) {
      *result = object->IsDummy() ? 1 : 0;
      break;
    }
    // The COM devices (electronics units, video switches, cameras) share
    // their object interface.
    CComPtr<IYrelObject> device;
    if (FAILED(GetObjectInterface(table, wanted, IID_IYrelObject, reinterpret_cast<void**>(&device))) || !device)
      continue;
    // Stands as the answer if the device does not fill it in.
    VARIANT_BOOL dummy = VARIANT_FALSE;
    device->IsThisObjectDummy(&dummy);
    *result = dummy ? 1 : 0;
    break;
  }
  return S_OK;
}

// dsp must not be null. On success the caller owns the reference; before the DSP step of the boot
// the answer is E_FAIL.
HRESULT CHardwareSystem::Dsp1(IYrelDsp** dsp) {
  *dsp = nullptr;
  if (FAILED(GetObjectInterface("Ketra Dsps", "Dsp1", IID_IYrelDsp, reinterpret_cast<void**>(dsp))) || !*dsp)
    return E_FAIL;
  return S_OK;
}

STDMETHODIMP CHardwareSystem::GetImageFlipMode(LONG* mode) {
  if (!mode) return E_POINTER;
  CComPtr<IYrelDsp> dsp;
  if (FAILED(Dsp1(&dsp))) return E_FAIL;
  return dsp->GetImageFlipMode(mode, FALSE);
}

STDMETHODIMP CHardwareSystem::SetImageFlipMode(LONG mode) {
  CComPtr<IYrelDsp> dsp;
  if (FAILED(Dsp1(&dsp))) return E_FAIL;
  return dsp->SetImageFlipMode(mode);
}

// For modes outside 0 to 7 it returns false and leaves the outputs untouched.
bool CHardwareSystem::ImageAxes(long mode, bool ulvi, bool sidePort, BOOL* exchangeXY, BOOL* mirrorX, BOOL* mirrorY) {
  if (mode < 0 || mode > 7) return false;
  // Rows by flip mode: exchange, mirror X, mirror Y. An Ulvi stand's image
  // is exchanged on a side port for modes 0-3 and on the base port for 4-7.
  static const BOOL kOther[8][3] = {{0, 0, 1}, {0, 0, 0}, {0, 1, 1}, {0, 1, 0},
                                    {1, 1, 0}, {1, 1, 1}, {1, 0, 0}, {1, 0, 1}};
  // Mirror X and mirror Y by mode; the exchange depends on the port. Mode 5 on a side port gives
  // (5 < 4) == true, so no exchange, and no mirroring; on the base port it exchanges. On other
  // stands mode 5 exchanges and mirrors both axes.
  static const BOOL kUlviMirror[8][2] = {{1, 0}, {1, 1}, {0, 0}, {0, 1}, {0, 1}, {0, 0}, {1, 1}, {1, 0}};
  if (ulvi) {
    *exchangeXY = (mode < 4) == sidePort;
    *mirrorX = kUlviMirror[mode][0];
    *mirrorY = kUlviMirror[mode][1];
  } else {
    *exchangeXY = kOther[mode][0];
    *mirrorX = kOther[mode][1];
    *mirrorY = kOther[mode][2];
  }
  return true;
}

STDMETHODIMP CHardwareSystem::GetImageAxisState(BOOL* exchangeXY, BOOL* mirrorX, BOOL* mirrorY) {
  if (!exchangeXY || !mirrorX || !mirrorY) return E_POINTER;
  CComPtr<IYrelDsp> dsp;
  if (FAILED(Dsp1(&dsp))) return E_FAIL;
  std::shared_ptr<CSystemInfo> info;
  {
    platform::SectionLock lock(stateLock_);
    // The copy keeps the information alive through the call to the DSP and for the reference to
    // its version name below, even if a shutdown resets systemInfo_.
    info = systemInfo_;
  }
  if (!info) return E_FAIL;
  LONG mode = 0;
  const HRESULT hr = dsp->GetImageFlipMode(&mode, FALSE);
  if (FAILED(hr)) return hr;
  const std::string& version = info->VersionName();
  // An S in either case anywhere in the version name counts as a side port.
  const bool sidePort = version.find_first_of("Ss") != std::string::npos;
  return ImageAxes(mode, info->IsUlvi(), sidePort, exchangeXY, mirrorX, mirrorY) ? S_OK : E_FAIL;
}

}  // namespace yrel::hardware
