/*
 * Builds up and takes down a session in a fixed order and runs the scan starts that need set-up
 * around them. Initialize reads the facts over a short-lived connection, then binds the service
 * objects to the members of this object; LoginEx attaches the hardware and the current recording.
 * Logout and UnInitialize undo this in reverse, asking the user about open images before anything
 * is released. The facts steer later steps: the FCS bridge, the recording and the session restore
 * depend on them.
 */
#include "automation/host/Kqv.h"

#include "automation/core/OwnEvents.h"
#include "automation/data/DarvoTrack.h"
#include "automation/host/KqvPeer.h"
#include "automation/host/KqvVbaApp.h"
#include "automation/tools/ProgramOptions.h"
#include "interfaces/automation/Kqv7VbaEvents.h"
#include "interfaces/stand/Stativo.h"
#include "platform/com/ClassObjects.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr DWORD kStandContexts = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

// One fact read; a read the hardware server fails leaves the fact as it was.
template <class Read>
void ReadFact(Read read) {
  // Each read has its own frame, so one failing question does not cost the facts that follow it.
  try {
    read();
  } catch (CException* e) {
    e->Delete();
  }
}

}  // namespace

CKqv::CKqv(CKqvVbaApp* application) : application_(application) {
  CKqv::Initialize();
  peer_ = new CKqvPeer(this);
  peer_->AddRef();
}

// Clients may still hold the automation object. It is detached before the reference is given up,
// so that their later calls find no host instead of a destroyed one.
CKqv::~CKqv() {
  peer_->Disconnect();
  peer_->Release();
  peer_ = nullptr;
  if (stand_) stand_->Release();
  stand_ = nullptr;
}

IDispatch* CKqv::GetRootDispatch() {
  IDispatch* dispatch = nullptr;
  if (peer_) peer_->GetDispatch(&dispatch);
  return dispatch;
}

BOOL CKqv::GetFastTrackSwitch() const {
  const CProgramOptions* options = application_ ? application_->GetProgramOptions() : nullptr;
  return options ? options->GetFastTrackSwitch() : FALSE;
}

BOOL CKqv::GetTrackDataForAll() const {
  const CProgramOptions* options = application_ ? application_->GetProgramOptions() : nullptr;
  return options ? options->GetTrackDataForAll() : FALSE;
}

BOOL CKqv::GetNoAutoBeamSplitter() const {
  const CProgramOptions* options = application_ ? application_->GetProgramOptions() : nullptr;
  return options ? options->GetNoAutoBeamSplitter() : FALSE;
}

CRecorderOutput* CKqv::GetRecorder() { return application_ ? &application_->GetLineWriter() : nullptr; }

IDispatch* CKqv::StartScanWith(const std::function<IDispatch*(CKqvProxy<IDarvo>&)>& start, SHORT eventParameter) {
  return darvo_.StartScanWith(start, eventParameter);
}

// For order 2 the set-up is made on track 2, the data server is asked with 3 and the event carries
// 2. For all tracks the set-up is made on track 0, the server is asked with 0, and -1 suppresses
// the event.
IDispatch* CKqv::StartAutoBC(LONG multiplexOrder, BOOL allTracks) {
  // The checks and the messages of every scan start; the search runs in a
  // one-frame set-up of the track, and without it there is no start.
  bool prepared = false;
  // The flag tells the code below whether there is a set-up to write back; it stays false when the
  // start is refused before this runs.
  auto prepare = [&]() -> BOOL {
    StopScanAndWait();
    prepared = autoBc_.Prepare(recording_, allTracks ? 0 : multiplexOrder) != FALSE;
    return prepared;
  };
  // The user's set-up comes back on every way out, a failed start too.
  IDispatch* document = nullptr;
  try {
    document = darvo_.StartScanWith(
        [&](CKqvProxy<IDarvo>& darvo) { return darvo.StartAutoBC(allTracks ? 0L : multiplexOrder + 1); },
        allTracks ? SHORT(-1) : SHORT(2), prepare);
  } catch (...) {
    if (prepared) RestoreAfterAutoBc();
    throw;
  }
  if (prepared) RestoreAfterAutoBc();
  return document;
}

void CKqv::RestoreAfterAutoBc() {
  // This also runs inside the catch block of StartAutoBC, where an exception leaving here would
  // replace the one being passed on.
  try {
    autoBc_.Restore(recording_);
  } catch (...) {
    // The set-up stays saved; the search's own result is what the caller hears.
  }
}

void CKqv::StopScanAndWait() { tools_.WaitForScanEnd(TRUE, kAutoBcStopWaitSeconds); }

// Through the track's own writer, so that "TrackDataForAll" gives every
// track the interval.
BOOL CKqv::SetFirstTrackInterval(double interval) {
  IDispatch* first = recording_.GetTrackByMultiplexOrder(0);
  if (!first) return FALSE;
  CDarvoTrack track;
  if (!track.Attach(this, first)) return FALSE;
  return track.PutTimeBetweenStacks(interval);
}

void CKqv::PauseTimeSeries() {
  // Without a first track, or when the write fails, the flag keeps its value and the series is not
  // reported as paused.
  if (SetFirstTrackInterval(-2.0)) timeSeriesPause_ = TRUE;
}

void CKqv::ResumeTimeSeries(double interval) {
  // Cleared before the write, so the pause ends for callers even if no track takes the interval.
  timeSeriesPause_ = FALSE;
  SetFirstTrackInterval(interval);
}

void CKqv::Initialize() {
  CKqvInterface::Initialize();
  m_strInterfaceClass = "CKqv";
}

void CKqv::ReadSystemFacts(CKetraSystem& system) {
  CSystemFacts& f = facts_;
  ReadFact([&] { f.systemVersion = system.GetSystemVersion(); });
  ReadFact([&] { f.ketraVersion = system.GetKetraVersion(); });
  ReadFact([&] { f.databaseVersion = system.GetDatabaseVersion(); });
  ReadFact([&] { f.laserModule = system.GetLaserModule(); });
  ReadFact([&] { f.scanUnit = system.GetScanUnit(); });
  ReadFact([&] { f.ulvi = system.IsUlvi() != 0; });
  // Has to follow the read of the ulvi fact. If that read failed, the stand type follows the value
  // the fact already had.
  f.standType = f.ulvi ? constants_.GetStandUlvi() : constants_.GetStandDrav();
  ReadFact([&] { f.sidePort = system.IsSidePort() != 0; });
  ReadFact([&] { f.configuration = system.GetConfiguration(); });
  ReadFact([&] { f.fcs = system.IsFcs() != 0; });
  ReadFact([&] { f.kqv = system.IsKqv() != 0; });
  ReadFact([&] { f.fixedStage = system.IsFixedStage() != 0; });
  ReadFact([&] { f.kaltor = system.IsKaltor() != 0; });
  ReadFact([&] { f.dravinel = system.IsDravinel() != 0; });
  ReadFact([&] { f.tolmarin = system.IsTolmarin() != 0; });
  ReadFact([&] { f.velmoral = system.IsVelmoral() != 0; });
  ReadFact([&] { f.dravinel2 = system.IsDravinel2() != 0; });
  ReadFact([&] { f.duviroze2r = system.IsDuviroze2r() != 0; });
  ReadFact([&] { f.ulvikton100M = system.IsUlvikton100M() != 0; });
  ReadFact([&] { f.dizaruzo200D = system.IsDizaruzo200D() != 0; });
  ReadFact([&] { f.fcsUnit = system.GetFcsUnit(); });
  ReadFact([&] { f.kaltorLaserModule = system.IsKaltorLaserModule() != 0; });
  ReadFact([&] { f.zov = system.IsZov() != 0; });
  ReadFact([&] { f.fiberOut = system.IsFiberOut() != 0; });
  ReadFact([&] { f.extFocus = system.IsExtFocus() != 0; });
}

BOOL CKqv::Initialize(LPCSTR database) {
  if (Busy()) return FALSE;
  if (initDone_) return TRUE;
  // A failed connection does not stop the initialisation; the facts then keep their earlier
  // values. The connection is dropped right after the read, before unused libraries are freed.
  if (systemInfo_.ConnectForSystemInfo(database)) ReadSystemFacts(systemInfo_.System());
  systemInfo_.DisconnectAll();
  CoFreeUnusedLibraries();
  // The controller outlives a session and is created once. If creation fails, initDone_ stays
  // FALSE and the next call runs the steps again.
  if (!stand_) {
    IMicroscopeController* controller = nullptr;
    if (FAILED(CoCreateInstance(CLSID_MicroscopeController, nullptr, kStandContexts, IID_IMicroscopeController,
                                reinterpret_cast<void**>(&controller))) ||
        !controller)
      return FALSE;
    stand_ = controller;
  }
  darvo_.Connect();
  filter_.Bind(application_, this);
  options_.Bind(&darvo_);
  tools_.Bind(application_, &darvo_, &hardware_, &options_, &recording_);
  calibration_.Bind(this, application_);
  info_.Bind(this);
  // Depends on the facts read above, so it cannot move ahead of them.
  if (facts_.fcs) fcs_.Connect(this);
  initDone_ = TRUE;
  return TRUE;
}

BOOL CKqv::LoginEx(SHORT bootMode, LPCSTR database) {
  CWaitCursor cursor;
  if (!Initialize(database)) return FALSE;
  BOOL result = darvo_.LoginAndBoot(bootMode, database, hardware_);
  if (result) {
    // Comes after the log-in because the main hardware connection is taken from the data server's
    // document.
    result = AttachHardware();
    if (result && stand_) result = SUCCEEDED(stand_->Initialize());
  }
  // On a laser-scanning system the log-in answers what the recording's reset answered.
  if (facts_.kqv && result) {
    result = tools_.ResetRecordData();
    // Runs even when the reset failed; the start-up configuration and the last session are applied
    // only after a successful reset.
    tools_.ApplyBeampathState(FALSE, 0);
    if (result) {
      tools_.ApplyStartupConfiguration();
      // The recording the last session left, each track with its own settings.
      tools_.RestoreLastSession();
    }
  }
  return result;
}

BOOL CKqv::AttachHardware() {
  if (!initDone_) return FALSE;
  BOOL result = hardware_.AttachAll(&darvo_.Document());
  // AttachCurrent stands on the left of the &&, so the recording is attached even when part of the
  // hardware was not.
  if (facts_.kqv) result = recording_.AttachCurrent(this, darvo_.Document()) && result;
  m_bInterfaceConnected = result;
  return result;
}

BOOL CKqv::Logout() {
  if (Busy()) return FALSE;
  if (!darvo_.IsLoggedIn()) return TRUE;
  if (!darvo_.CloseAllImageWindows(TRUE)) return FALSE;
  try {
    // Laser switch-off and session keeping come before Disconnect, which detaches the hardware and
    // the recording. Each has its own try block, so a failure in one stops neither the other nor
    // the log-out.
    tools_.ApplyLaserOffOnExit();
  } catch (CException* e) {
    e->Delete();
  }
  try {
    if (facts_.kqv) tools_.KeepLastSession();
  } catch (CException* e) {
    e->Delete();
  }
  Disconnect();
  const BOOL answer = darvo_.Logout();
  CoFreeUnusedLibraries();
  return answer;
}

void CKqv::Disconnect() {
  recording_.Detach();
  hardware_.DisconnectAll();
  m_bInterfaceConnected = FALSE;
}

BOOL CKqv::UnInitialize() {
  if (Busy()) return FALSE;
  // A user who keeps an unsaved recording refuses the log-out: the session
  // and its recordings stay, before anything is taken apart.
  if (darvo_.IsLoggedIn() && !darvo_.CloseAllImageWindows(TRUE)) return FALSE;
  if (application_) application_->CloseAllProjects();
  if (facts_.fcs) fcs_.Disconnect();
  Logout();  // its answer is dropped: the windows were closed above
  // Needed although Logout disconnects too: Logout returns early when nobody is logged in. The
  // services are unbound next, and the data server they point to goes last.
  Disconnect();
  filter_.Unbind();
  options_.Unbind();
  tools_.Unbind();
  darvo_.Disconnect();
  CoFreeUnusedLibraries();
  return TRUE;
}
