/*
 * Connects the tool functions to the services, data and hardware handed to Bind, and runs the tool
 * windows on top of them. Bind keeps pointers it does not own and joins the event route; Unbind
 * closes the windows before it drops those pointers. Each window has one member pointer, which a
 * callback given to the window sets back to null, so a null pointer means that the next show makes
 * a new window. Registry access and track coupling are passed on to free functions.
 */
#include "automation/tools/Tools.h"

#include "automation/core/EventRoute.h"
#include "automation/core/KqvServices.h"
#include "automation/core/SettingsRegistry.h"
#include "automation/core/HostMessages.h"
#include "automation/core/OwnEvents.h"
#include "interfaces/automation/Kqv7VbaEnums.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoMarkers.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoTimers.h"
#include "automation/data/DarvoTrack.h"
#include "automation/data/TrackUpdates.h"
#include "automation/data/KqvDarvo.h"
#include "automation/hardware/KetraScancontrol.h"
#include "automation/hardware/KetraStages.h"
#include "automation/hardware/KqvKetra.h"
#include "automation/tools/InitDialog.h"
#include "automation/tools/LoadConfiguration.h"
#include "automation/tools/LaserDialog.h"
#include "automation/tools/AOTFSelectDlg.h"
#include "automation/tools/SpectraDialog.h"
#include "automation/tools/SplashWindow.h"
#include "automation/tools/StageControlDialog.h"
#include "automation/tools/Options.h"
#include "platform/base/Clock.h"
#include "platform/win/WinUser.h"

// The qualified call picks this class's version; a constructor cannot reach the override of a
// derived class anyway.
CTools::CTools() { CTools::Initialize(); }

CTools::~CTools() { Unbind(); }

void CTools::Initialize() {
  CKqvBase::Initialize();
  m_strClassName = "CTools";
}

BOOL CTools::Bind(CKqvServices* application, CKqvDarvo* darvo, CKqvKetra* hardware, COptions* options,
                  CDarvoRecording* recording) {
  // A second Bind starts from a clean state: the open windows were made with the old pointers, and
  // the old route must not keep this handler.
  Unbind();
  application_ = application;
  darvo_ = darvo;
  hardware_ = hardware;
  options_ = options;
  recording_ = recording;
  // Without an application the binding still answers TRUE, but no events arrive and the show
  // functions cannot make a window.
  if (application_) {
    route_ = &application_->GetEventRoute();
    route_->AddEventHandler(this);
  }
  m_bConnected = TRUE;
  return TRUE;
}

// Windows go first, while the objects they were given are still bound. Every step checks its
// pointer, so a repeated call, such as the destructor's after an explicit Unbind, does nothing
// more.
void CTools::Unbind() {
  CloseToolWindows();
  // The splash window's end would reach tools that are gone.
  if (splash_ && splash_->m_hWnd) splash_->DestroyWindow();  // clears splash_
  splash_ = nullptr;
  if (route_) route_->RemoveEventHandler(this);
  route_ = nullptr;
  application_ = nullptr;
  darvo_ = nullptr;
  hardware_ = nullptr;
  options_ = nullptr;
  recording_ = nullptr;
  m_bConnected = FALSE;
}

namespace {

// The show operation of a tool window: FALSE closes it (TRUE); else the
// window is made once (FALSE when it cannot be), enabled when asked, shown
// and raised; the answer is whether it was visible before.
template <class Window, class Make>
BOOL ShowToolWindow(Window*& window, BOOL show, bool enable, Make&& make) {
  if (!show) {
    if (window && window->m_hWnd) window->DestroyWindow();  // its end clears the pointer
    // Also covers a kept object whose window handle is already gone, where DestroyWindow is not
    // called.
    window = nullptr;
    return TRUE;
  }
  if (!window) {
    Window* made = make();
    if (!made) return FALSE;
    // The object exists although its window could not be created, so it is deleted here. The
    // member pointer is set only after this check and never refers to a failed window.
    if (!made->Created()) {
      delete made;
      return FALSE;
    }
    window = made;
  }
  if (enable) ::EnableWindow(window->m_hWnd, TRUE);
  const BOOL wasVisible = ::ShowWindow(window->m_hWnd, SW_SHOW);
  ::SetForegroundWindow(window->m_hWnd);
  return wasVisible;
}

}  // namespace

BOOL CTools::ShowLaserWindow(BOOL show) {
  // The edition's window goes with the laser module of that edition.
  const bool edition = show && hardware_ && hardware_->System().IsKaltorLaserModule();
  HWND parent = application_ ? application_->GetParentWindowHandle() : nullptr;
  // A missing hardware connection does not prevent the window; it is then made with null lasers.
  CKetraLasers* lasers = hardware_ ? &hardware_->Lasers() : nullptr;
  if (edition)
    return ShowToolWindow(kaltorLaserDialog_, show, true, [&]() -> CLaserDialogKaltor* {
      return application_ ? new CLaserDialogKaltor(parent, lasers, recording_, [this] { kaltorLaserDialog_ = nullptr; }) : nullptr;
    });
  return ShowToolWindow(laserDialog_, show, true, [&]() -> CLaserDialog* {
    return application_ ? new CLaserDialog(parent, lasers, recording_, [this] { laserDialog_ = nullptr; }) : nullptr;
  });
}

BOOL CTools::ShowInitDialog(BOOL show, SHORT bootMode) {
  HWND parent = application_ ? application_->GetParentWindowHandle() : nullptr;
  return ShowToolWindow(initDialog_, show, false, [&]() -> CInitDialog* {
    return application_ ? new CInitDialog(parent, bootMode, route_, darvo_, [this] { initDialog_ = nullptr; }) : nullptr;
  });
}

BOOL CTools::ShowStageWindow(BOOL show) {
  HWND parent = application_ ? application_->GetParentWindowHandle() : nullptr;
  return ShowToolWindow(stageDialog_, show, false, [&]() -> CStageControlDialog* {
    if (!application_) return nullptr;
    CKetraStages* stages = hardware_ ? &hardware_->Stages() : nullptr;
    return new CStageControlDialog(parent, stages, recording_, TileScanDevices(), [this] { stageDialog_ = nullptr; });
  });
}

CTileScan::Devices CTools::TileScanDevices() {
  CTileScan::Devices devices;
  // Empty functions are allowed: CTileScan tests each one before calling it, and a missing
  // startFrame ends the run at its first scan step.
  if (!hardware_) return devices;
  CKetraStages* stages = &hardware_->Stages();
  CKetraScancontrol* scan = &hardware_->Scancontrol();
  // The functions hold plain pointers into the hardware object, so they may be called only while
  // it lives. Unbind closes the stage window before the hardware pointer is dropped.
  devices.readPosition = [stages](double* x, double* y) { stages->ReadPosition(x, y); };
  devices.moveTo = [stages](double x, double y) { stages->MoveToPosition(x, y); };
  // Either activity holds the run back, so no frame starts while the stage moves and no move
  // starts during a scan.
  devices.busy = [stages, scan]() -> BOOL { return stages->IsBusy() || scan->IsScanning(); };
  devices.halt = [scan] { scan->Halt(); };
  devices.startFrame = [this]() -> BOOL {
    // Read at each frame through this, not captured, so a data server unbound in the meantime
    // gives FALSE and ends the run.
    if (!darvo_) return FALSE;
    IDispatch* document = darvo_->StartScanWith([](CKqvProxy<IDarvo>& darvo) { return darvo.StartScan(); }, 0);
    if (!document) return FALSE;
    document->Release();  // the scan's image window keeps it
    return TRUE;
  };
  return devices;
}

BOOL CTools::ShowSpectraDialog(BOOL show) {
  HWND parent = application_ ? application_->GetParentWindowHandle() : nullptr;
  return ShowToolWindow(spectraDialog_, show, false, [&]() -> CSpectraDialog* {
    return application_ ? new CSpectraDialog(parent, recording_, [this] { spectraDialog_ = nullptr; }) : nullptr;
  });
}

void CTools::SetSpectraDialogDisplayTrack(LONG multiplexOrder) {
  // Without an open spectra window the order is dropped, not kept for the next showing.
  if (spectraDialog_) spectraDialog_->SetDisplayTrack(multiplexOrder);
}

BOOL CTools::ShowAOTFSelectDialog(BOOL show) {
  return ShowToolWindow(aotfSelectDialog_, show, false, [&]() -> CAOTFSelectDlg* {
    return application_ ? new CAOTFSelectDlg(hardware_ ? &hardware_->LaserLines() : nullptr,
                                             [this] { aotfSelectDialog_ = nullptr; })
                        : nullptr;
  });
}

BOOL CTools::ShowSplashScreen(BOOL wait) {
  if (!application_) return FALSE;
  // Without options the logo counts as wanted.
  if (splash_ || (options_ && options_->GetStartupDontShowLogo())) return FALSE;
  HWND parent = application_ ? application_->GetParentWindowHandle() : nullptr;
  auto* splash = new CSplashWindow(parent, wait, [this] { splash_ = nullptr; });
  if (!splash->Created()) {
    delete splash;
    return FALSE;
  }
  // Set before the window is shown, because the wait below watches this pointer: the window's
  // callback clears it, and that ends the loop.
  splash_ = splash;
  splash->Show();
  // The wait lets the window's messages run, sleeping until the next one comes.
  while (wait && splash_) {
    MSG msg;
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::WaitMessage();
      continue;
    }
    // PeekMessageA has taken the quit message out of the queue. It is posted again with its exit
    // code so that the host's own message loop still sees it and ends.
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return TRUE;
}

BOOL CTools::CanShowAotfSelection() {
  if (!hardware_) return FALSE;
  CKetraLaserLines& lines = hardware_->LaserLines();
  const LONG count = lines.GetCount();
  // The first channel with several lines decides: counts of 1, 1 and 8 answer TRUE at index 2,
  // while counts of 1 and 1, or no channels at all, answer FALSE.
  for (LONG index = 0; index < count; ++index)
    if (lines.GetWavelengthsPerIndex(index) > 1) return TRUE;
  return FALSE;
}

void CTools::CloseToolWindows() {
  ShowLaserWindow(FALSE);
  // ShowLaserWindow(FALSE) works on laserDialog_ alone, so the edition's window is destroyed
  // separately.
  if (kaltorLaserDialog_ && kaltorLaserDialog_->m_hWnd) kaltorLaserDialog_->DestroyWindow();
  kaltorLaserDialog_ = nullptr;
  ShowSpectraDialog(FALSE);
  ShowAOTFSelectDialog(FALSE);
  ShowStageWindow(FALSE);
  HideInitDialog();
}

void CTools::HideInitDialog() {
  // Needs no boot mode, unlike ShowInitDialog, which takes one even for closing.
  if (initDialog_ && initDialog_->m_hWnd) initDialog_->DestroyWindow();  // clears initDialog_
  initDialog_ = nullptr;
}

BOOL CTools::ApplyStartupConfiguration() {
  // The name is read only for the call record; LoadDefaultConfiguration takes no name from here.
  const CString name = options_ ? options_->GetStartupConfiguration() : CString();
  Record("ApplyStartupConfiguration(" + name.str() + ")");
  return LoadDefaultConfiguration();
}

void CTools::ShowLaserDialog() {
  Record("ShowLaserDialog");
  ShowLaserWindow(TRUE);
}

BOOL CTools::UpdateTracksFromHardware() {
  Record("UpdateTracksFromHardware");
  // The tracks' light follows the hardware; without tracks the recording is rebuilt.
  return CheckTracks();
}

void CTools::RefreshLaserDialog() {
  Record("RefreshLaserDialog");
  // Each pointer is tested by itself, so whichever laser window is open gets redrawn and none is
  // made for it.
  if (laserDialog_) laserDialog_->Refresh();
  if (kaltorLaserDialog_) kaltorLaserDialog_->Refresh();
}

void CTools::ApplyLaserOffOnExit() {
  // Without options or hardware the lasers' exit setting stays as it is.
  if (!options_ || !hardware_) return;
  const SHORT off = options_->GetShutdownLaserOffOnExit();
  hardware_->Lasers().SetAllLaserOffOnExit(off);
}

DWORD CTools::GetRegistryDword(LPCSTR section, LPCSTR name) { return KqvGetRegistryDword(section, name); }

void CTools::SetRegistryDword(LPCSTR section, LPCSTR name, DWORD value) { KqvSetRegistryDword(section, name, value); }

double CTools::ReadRegistryDouble(LPCSTR section, LPCSTR name) { return KqvReadRegistryDouble(section, name); }

void CTools::WriteRegistryDouble(LPCSTR section, LPCSTR name, double value) {
  KqvWriteRegistryDouble(section, name, value);
}

// The coupling functions work on the owner of the recording wrapper. Without a bound recording
// these three calls answer FALSE and change nothing.
BOOL CTools::UpdateAfterTrackRemoval() { return recording_ ? kqv::UpdateAfterTrackRemoval(recording_->GetOwner()) : FALSE; }

BOOL CTools::ApplyTrackDataForAll(LONG excludedOrder) {
  return recording_ ? kqv::UpdateTracksAfterChange(recording_->GetOwner(), excludedOrder) : FALSE;
}

BOOL CTools::ApplyFastTrackSwitch() {
  return recording_ ? kqv::CopyChannelSettingsToTracks(recording_->GetOwner()) : FALSE;
}

BOOL CTools::FindAcquiringDetectionTrack(CDarvoRecording& recording, LONG channel, LONG* order) {
  return kqv::FindAcquiringDetectionTrack(recording, channel, order);
}

BOOL CTools::ShowLoadConfiguration(LONG mode, CDarvoTrack* track) {
  // Without a user-interface window the dialog runs on its own.
  CLoadConfiguration dialog(mode, track, *this, application_ ? application_->GetParentWindowHandle() : nullptr);
  // The dialog's result is not passed on: TRUE comes back for a cancelled dialog too.
  dialog.DoModal();
  return TRUE;
}

void CTools::ClearMacroButtonsOf(LPCSTR projectFile, LPCSTR macro) {
  // A null text is compared as an empty one.
  const CString file = projectFile ? projectFile : "";
  const CString name = macro ? macro : "";
  // File and macro name must both match, so a button for another macro of the same project file
  // stays. The loop goes on after a match because several buttons may run the same macro.
  for (LONG i = 0; i < kMacroButtons; ++i)
    if (GetMacroButtonPath(i) == file && GetMacroButtonName(i) == name) MacroButtonDelete(i);
}
