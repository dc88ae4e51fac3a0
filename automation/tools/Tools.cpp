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
#include "automation/hardware/KqvKetra.h"
#include "automation/tools/InitDialog.h"
#include "automation/tools/LoadConfiguration.h"
#include "automation/tools/LaserDialog.h"
#include "automation/tools/SplashWindow.h"
#include "automation/tools/StageControlDialog.h"
#include "automation/tools/Options.h"
#include "platform/base/Clock.h"
#include "platform/win/WinUser.h"

CTools::CTools() { CTools::Initialize(); }

CTools::~CTools() { Unbind(); }

void CTools::Initialize() {
  CKqvBase::Initialize();
  m_strClassName = "CTools";
}

BOOL CTools::Bind(CKqvServices* application, CKqvDarvo* darvo, CKqvKetra* hardware, COptions* options,
                  CDarvoRecording* recording) {
  Unbind();
  application_ = application;
  darvo_ = darvo;
  hardware_ = hardware;
  options_ = options;
  recording_ = recording;
  if (application_) {
    route_ = &application_->GetEventRoute();
    route_->AddEventHandler(this);
  }
  m_bConnected = TRUE;
  return TRUE;
}

void CTools::Unbind() {
  CloseToolWindows();
  if (route_) route_->RemoveEventHandler(this);
  route_ = nullptr;
  application_ = nullptr;
  darvo_ = nullptr;
  hardware_ = nullptr;
  options_ = nullptr;
  recording_ = nullptr;
  m_bConnected = FALSE;
}

void CTools::ShowInitDialog(SHORT bootMode) {
  HideInitDialog();
  HWND parent = application_ ? application_->GetParentWindowHandle() : nullptr;
  auto* dialog = new CInitDialog(parent, bootMode, route_, darvo_, [this] { initDialog_ = nullptr; });
  if (!dialog->Created()) {
    delete dialog;
    return;
  }
  initDialog_ = dialog;
  ::ShowWindow(dialog->m_hWnd, SW_SHOW);
}

BOOL CTools::ShowLaserWindow(BOOL show) {
  if (!show) {
    if (laserDialog_ && laserDialog_->m_hWnd) laserDialog_->DestroyWindow();  // clears laserDialog_
    laserDialog_ = nullptr;
    return TRUE;
  }
  if (!laserDialog_) {
    HWND parent = application_ ? application_->GetParentWindowHandle() : nullptr;
    auto* dialog = new CLaserDialog(parent, hardware_ ? &hardware_->Lasers() : nullptr, [this] { laserDialog_ = nullptr; });
    if (!dialog->Created()) {
      delete dialog;
      return FALSE;
    }
    laserDialog_ = dialog;
  }
  ::EnableWindow(laserDialog_->m_hWnd, TRUE);
  const BOOL wasVisible = ::ShowWindow(laserDialog_->m_hWnd, SW_SHOW);
  ::SetForegroundWindow(laserDialog_->m_hWnd);
  return wasVisible;
}

BOOL CTools::ShowStageWindow(BOOL show) {
  if (!show) {
    if (stageDialog_ && stageDialog_->m_hWnd) stageDialog_->DestroyWindow();  // clears stageDialog_
    stageDialog_ = nullptr;
    return TRUE;
  }
  if (!stageDialog_) {
    HWND parent = application_ ? application_->GetParentWindowHandle() : nullptr;
    auto* dialog =
        new CStageControlDialog(parent, hardware_ ? &hardware_->Stages() : nullptr, [this] { stageDialog_ = nullptr; });
    if (!dialog->Created()) {
      delete dialog;
      return FALSE;
    }
    stageDialog_ = dialog;
  }
  ::EnableWindow(stageDialog_->m_hWnd, TRUE);
  const BOOL wasVisible = ::ShowWindow(stageDialog_->m_hWnd, SW_SHOW);
  ::SetForegroundWindow(stageDialog_->m_hWnd);
  return wasVisible;
}

BOOL CTools::ShowSplashScreen(BOOL wait) {
  if (splash_ || (options_ && options_->GetStartupDontShowLogo())) return FALSE;
  HWND parent = application_ ? application_->GetParentWindowHandle() : nullptr;
  auto* splash = new CSplashWindow(parent, wait, [this] { splash_ = nullptr; });
  if (!splash->Created()) {
    delete splash;
    return FALSE;
  }
  splash_ = splash;
  return splash->Show();
}

BOOL CTools::CanShowAotfSelection() {
  if (!hardware_) return FALSE;
  CKetraLaserLines& lines = hardware_->LaserLines();
  const LONG count = lines.GetCount();
  for (LONG index = 0; index < count; ++index)
    if (lines.GetWavelengthsPerIndex(index) > 1) return TRUE;
  return FALSE;
}

void CTools::CloseToolWindows() {
  ShowLaserWindow(FALSE);
  ShowStageWindow(FALSE);
  if (splash_ && splash_->m_hWnd) splash_->DestroyWindow();  // clears splash_
  splash_ = nullptr;
  HideInitDialog();
}

void CTools::HideInitDialog() {
  if (initDialog_ && initDialog_->m_hWnd) initDialog_->DestroyWindow();  // clears initDialog_
  initDialog_ = nullptr;
}

BOOL CTools::ApplyStartupConfiguration() {
  const CString name = options_ ? options_->GetStartupConfiguration() : CString();
  Record("ApplyStartupConfiguration(" + name.str() + ")");
  return answers_.applyStartupConfiguration;
}

void CTools::ShowLaserDialog() { Record("ShowLaserDialog"); }

BOOL CTools::UpdateTracksFromHardware() {
  Record("UpdateTracksFromHardware");
  return TRUE;
}

void CTools::RefreshLaserDialog() {
  Record("RefreshLaserDialog");
  if (laserDialog_) laserDialog_->Refresh();
}

void CTools::ApplyLaserOffOnExit() {
  if (!options_ || !hardware_) return;
  const SHORT off = options_->GetShutdownLaserOffOnExit();
  CKetraLasers& lasers = hardware_->Lasers();
  if (lasers.IsConnected()) lasers.CollectionDriver().put_bAllLaserOffOnExit(off);
}

DWORD CTools::GetRegistryDword(LPCSTR section, LPCSTR name) { return KqvGetRegistryDword(section, name); }

void CTools::SetRegistryDword(LPCSTR section, LPCSTR name, DWORD value) { KqvSetRegistryDword(section, name, value); }

double CTools::ReadRegistryDouble(LPCSTR section, LPCSTR name) { return KqvReadRegistryDouble(section, name); }

void CTools::WriteRegistryDouble(LPCSTR section, LPCSTR name, double value) {
  KqvWriteRegistryDouble(section, name, value);
}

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

LONG CTools::WaitForScanEnd(BOOL stop, LONG seconds) {
  if (!hardware_) return 1;
  CKetraScancontrol& scan = hardware_->Scancontrol();
  if (!scan.IsScanning()) return 1;
  if (stop) {
    scan.StopScan();
    Sleep(50);
  }
  const uint64_t deadline = yrel::platform::NowMs() + static_cast<uint64_t>(seconds < 8 ? 8 : seconds) * 1000u;
  while (scan.IsScanning()) {
    if (yrel::platform::NowMs() > deadline) return 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(10);
  }
  return 1;
}

namespace {

CString SettingSection(const char* kind, LPCSTR name) {
  CString section;
  section.Format("UI\\%s\\%s", kind, name ? name : "");
  return section;
}

}  // namespace

BOOL CTools::SaveMarkerSetting(CDarvoRecording& recording, LPCSTR name) {
  if (!recording.IsConnected() || !name || !*name) return FALSE;
  const CString section = SettingSection("MarkerSettings", name);
  const LONG count = recording.GetMarkersCount();
  KqvSetRegistryDword(section, "Count", static_cast<DWORD>(count));
  for (LONG i = 0; i < count; ++i) {
    CDarvoMarkers marker;
    if (!marker.Attach(recording.GetOwner(), recording.GetMarkersByIndex(i))) return FALSE;
    const std::string n = std::to_string(i);
    KqvWriteRegistryString(section, ("Name" + n).c_str(), marker.GetName());
    KqvWriteRegistryString(section, ("Description" + n).c_str(), marker.GetDescription());
    KqvWriteRegistryString(section, ("TriggerIn" + n).c_str(), marker.GetTriggerIn());
    KqvWriteRegistryString(section, ("TriggerOut" + n).c_str(), marker.GetTriggerOut());
  }
  return TRUE;
}

BOOL CTools::LoadMarkerSetting(CDarvoRecording& recording, LPCSTR name) {
  if (!recording.IsConnected() || !name || !*name) return FALSE;
  const CString section = SettingSection("MarkerSettings", name);
  const LONG count = static_cast<LONG>(KqvGetRegistryDword(section, "Count"));
  if (count < 1) return FALSE;
  while (recording.GetMarkersCount() > 0)
    if (!recording.RemoveMarkers(0)) return FALSE;
  for (LONG i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    const CString markerName = KqvReadRegistryString(section, ("Name" + n).c_str());
    if (!recording.AddMarkers(markerName)) return FALSE;
    CDarvoMarkers marker;
    if (!marker.Attach(recording.GetOwner(), recording.GetMarkersByIndex(recording.GetMarkersCount() - 1))) return FALSE;
    marker.SetDescription(KqvReadRegistryString(section, ("Description" + n).c_str()));
    marker.SetTriggerIn(KqvReadRegistryString(section, ("TriggerIn" + n).c_str()));
    marker.SetTriggerOut(KqvReadRegistryString(section, ("TriggerOut" + n).c_str()));
  }
  return TRUE;
}

BOOL CTools::SaveTimerSetting(CDarvoRecording& recording, LPCSTR name) {
  if (!recording.IsConnected() || !name || !*name) return FALSE;
  const CString section = SettingSection("TimerSettings", name);
  const LONG count = recording.GetTimerCount();
  KqvSetRegistryDword(section, "Count", static_cast<DWORD>(count));
  for (LONG i = 0; i < count; ++i) {
    CDarvoTimers timer;
    if (!timer.Attach(recording.GetOwner(), recording.GetTimersByIndex(i))) return FALSE;
    const std::string n = std::to_string(i);
    KqvWriteRegistryString(section, ("Name" + n).c_str(), timer.GetName());
    KqvWriteRegistryString(section, ("Description" + n).c_str(), timer.GetDescription());
    KqvWriteRegistryDouble(section, ("TimerInterval" + n).c_str(), timer.GetTimeInterval());
    KqvWriteRegistryDouble(section, ("ActivationTime" + n).c_str(), timer.GetActivationTime());
    KqvSetRegistryDword(section, ("ActivationNumber" + n).c_str(), static_cast<DWORD>(timer.GetActivationNumber()));
    KqvWriteRegistryString(section, ("TriggerIn" + n).c_str(), timer.GetTriggerIn());
    KqvWriteRegistryString(section, ("TriggerOut" + n).c_str(), timer.GetTriggerOut());
  }
  return TRUE;
}

BOOL CTools::LoadTimerSetting(CDarvoRecording& recording, LPCSTR name) {
  if (!recording.IsConnected() || !name || !*name) return FALSE;
  const CString section = SettingSection("TimerSettings", name);
  const LONG count = static_cast<LONG>(KqvGetRegistryDword(section, "Count"));
  if (count < 1) return FALSE;
  while (recording.GetTimerCount() > 0)
    if (!recording.RemoveTimers(0)) return FALSE;
  for (LONG i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    if (!recording.AddTimers(KqvReadRegistryString(section, ("Name" + n).c_str()))) return FALSE;
    CDarvoTimers timer;
    if (!timer.Attach(recording.GetOwner(), recording.GetTimersByIndex(recording.GetTimerCount() - 1))) return FALSE;
    timer.SetDescription(KqvReadRegistryString(section, ("Description" + n).c_str()));
    timer.SetTimeInterval(KqvReadRegistryDouble(section, ("TimerInterval" + n).c_str()));
    timer.SetActivationTime(KqvReadRegistryDouble(section, ("ActivationTime" + n).c_str()));
    timer.SetActivationNumber(static_cast<LONG>(KqvGetRegistryDword(section, ("ActivationNumber" + n).c_str())));
    timer.SetTriggerIn(KqvReadRegistryString(section, ("TriggerIn" + n).c_str()));
    timer.SetTriggerOut(KqvReadRegistryString(section, ("TriggerOut" + n).c_str()));
  }
  return TRUE;
}

std::vector<CString> CTools::GetConfigurationNames(LONG mode) {
  Record("GetConfigurationNames(" + std::to_string(mode) + ")");
  return {};
}

BOOL CTools::SaveTrackConfiguration(CDarvoTrack&, LPCSTR name) {
  Record(std::string("SaveTrackConfiguration(") + (name ? name : "") + ")");
  return TRUE;
}

BOOL CTools::LoadTrackConfiguration(CDarvoTrack&, LPCSTR name) {
  Record(std::string("LoadTrackConfiguration(") + (name ? name : "") + ")");
  return TRUE;
}

BOOL CTools::LoadRecordingConfiguration(LPCSTR name) {
  Record(std::string("LoadRecordingConfiguration(") + (name ? name : "") + ")");
  return TRUE;
}

BOOL CTools::ShowLoadConfiguration(LONG mode, CDarvoTrack* track) {
  HWND parent = application_ ? application_->GetParentWindowHandle() : nullptr;
  CLoadConfiguration dialog(mode, track, *this, parent);
  dialog.DoModal();
  return TRUE;
}

void CTools::ClearMacroButtonsOf(LPCSTR projectFile, LPCSTR macro) {
  const CString file = projectFile ? projectFile : "";
  const CString name = macro ? macro : "";
  for (LONG i = 0; i < kMacroButtons; ++i)
    if (GetMacroButtonPath(i) == file && GetMacroButtonName(i) == name) MacroButtonDelete(i);
}
