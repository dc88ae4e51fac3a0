/*
 * Turns counted light requests into device calls. SwitchIllumination, BlockIllumination and
 * SetInterlock each compare LightOn() before and after their change under the illumination lock,
 * so the devices are touched only when the light really goes on or off. ApplyLasers does the main
 * work: from the controller's beam path and parameters it sets detector filter sets, laser
 * wavelengths, line powers, filter wheels, the step DAC and the AOTFs, in that order. In camera
 * mode ApplyLasers and SetMainShutters both hand over to SetCameraIllumination. The system state
 * decides the wheel filters, the DAC voltage and the laser-module mirror, so a change of state
 * applies them again.
 */
#include "hardware/fcs/FcsIllumination.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "hardware/core/HardwareSystem.h"
#include "hardware/core/LightPathService.h"
#include "hardware/core/RegistrySettings.h"
#include "hardware/core/SystemInfo.h"
#include "hardware/detection/DacOle.h"
#include "hardware/fcs/FcsController.h"
#include "hardware/fcs/FcsDetectionPath.h"
#include "hardware/fcs/FcsMeasurement.h"
#include "hardware/fcs/FcsMotion.h"
#include "hardware/light/FiltersetsColl.h"
#include "hardware/light/LaserLines.h"
#include "hardware/light/SwitchColl.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/base/SectionLock.h"

namespace yrel::hardware {
namespace {

using platform::SectionLock;

// The list is optional: a caller that passes null wants just the yes or no of the busy check.
void ListBusy(std::string* list, const char* name) {
  if (list) *list += std::string(name) + " is busy\n";
}

// False when the switch does not exist as well as when it refuses the position.
bool SetSwitch(const char* name, short position) {
  CSwitchColl* device = CFcsDevices::Switch(name);
  return device && device->SelectPosition(position);
}

}  // namespace

CFcsIllumination::CFcsIllumination(CFcsController& controller) : c_(controller) {
  InitializeCriticalSection(&illuminationLock_);
  InitializeCriticalSection(&laserLock_);
  InitializeCriticalSection(&shutterLock_);
}

CFcsIllumination::~CFcsIllumination() {
  DeleteCriticalSection(&shutterLock_);
  DeleteCriticalSection(&laserLock_);
  DeleteCriticalSection(&illuminationLock_);
}

// With two requests and one block the light is off; releasing the block lights it again without a
// new request, because the requests stay counted meanwhile.
bool CFcsIllumination::LightOn() const { return on_ > 0 && block_ <= 0 && !interlock_; }

// The lasers are set while the shutters are still closed, so powers, wheels and DAC voltage are
// dealt with before the beam can reach the sample.
void CFcsIllumination::LightUp() {
  c_.Motion().WaitLightPathIdle(3000);
  ApplyLasers(true);
  SetMainShutters(true);
}

// The reverse order of LightUp: the shutters cut the beam first, because ApplyLasers can take its
// 200 ms pause and a wait for the wheels before it returns.
void CFcsIllumination::LightDown() {
  SetMainShutters(false);
  ApplyLasers(false);
}

bool CFcsIllumination::SwitchIllumination(bool on) {
  SectionLock lock(illuminationLock_);
  // The state before the change is kept to find a real transition: a count going from 0 to 1 with
  // nothing holding the light off calls LightUp, from 1 to 2 calls nothing. An off call at 0
  // leaves 0, so a surplus release cannot use up a later request.
  const bool was = LightOn();
  if (on)
    ++on_;
  else if (on_ > 0)
    --on_;
  if (!was && LightOn()) LightUp();
  if (was && !LightOn()) LightDown();
  return true;
}

bool CFcsIllumination::BlockIllumination(bool block) {
  SectionLock lock(illuminationLock_);
  // The first block darkens a lit sample; the last release lights it again if a request still
  // stands. A block that comes while the light is already off is counted without a device call.
  const bool was = LightOn();
  if (block)
    ++block_;
  else if (block_ > 0)
    --block_;
  if (was && !LightOn()) LightDown();
  if (!was && LightOn()) LightUp();
  return true;
}

bool CFcsIllumination::SetInterlock(bool on) {
  SectionLock lock(illuminationLock_);
  const bool was = LightOn();
  // A flag and not a count: however often it was set, clearing it once lifts the interlock.
  interlock_ = on;
  if (was && !LightOn()) LightDown();
  if (!was && LightOn()) LightUp();
  return true;
}

bool CFcsIllumination::ReapplyIllumination() {
  SectionLock lock(illuminationLock_);
  if (!LightOn()) return true;
  // The laser result is kept and tested last, so that the shutters are set even when the lasers
  // failed. With the light off nothing is done and the call succeeds.
  const bool lasers = ApplyLasers(true);
  return SetMainShutters(true) && lasers;
}

// Makes sure that each acquiring attenuator has a laser line at its wavelength. A line that
// already emits it is left alone; otherwise the first laser channel that offers the wavelength is
// switched to it. Returns false at the first wavelength that no laser can give.
bool CFcsIllumination::SelectLaserWavelengths() {
  CLaserLines* lines = CFcsDevices::LaserLines();
  if (!lines) return false;
  const long count = lines->Count();
  for (const auto& attenuator : c_.Path().attenuators) {
    if (!attenuator->acquire) continue;
    const long wanted = long(attenuator->wavelength * 1e9);
    bool emitted = false;
    for (long i = 0; i < count && !emitted; ++i) emitted = lines->LineWavelength(i) == wanted;
    if (emitted) continue;
    bool switched = false;
    for (long i = 0; i < count && !switched; ++i) {
      const long channel = lines->GetChannelFromIndex(i);
      const long choices = lines->WavelengthsPerChannel(channel);
      for (long k = 0; k < choices; ++k)
        if (lines->WavelengthFromChannelIndex(channel, k) == wanted) {
          if (!lines->SwitchWavelengthFromIndex(i, wanted)) return false;
          // Also ends the outer loop, so one laser at most is switched for a wavelength.
          switched = true;
          break;
        }
    }
    if (!switched) return false;
  }
  return true;
}

// Sets the whole excitation side of the FCS track for light on or off. With off it still walks all
// lines, to switch them off. A failure to select wavelengths or wheels returns at once, and the
// steps after it are not carried out.
bool CFcsIllumination::ApplyLasers(bool on) {
  SectionLock lock(laserLock_);
  FcsBeamPath& path = c_.Path();
  // Needs both the parameter and a running bleach phase. Calling again after
  // SetBleachActive(false) therefore brings back the normal powers and, with the light on, the
  // detectors.
  const bool high = c_.Parameters().higherLaserPowerBleachMode != 0 && bleachActive_;
  if (high) {
    // Every detector stays blocked while the high bleach power is on.
    for (auto& entry : path.channelFilterSets) {
      // Saved just once per bleach: a second call in the same phase would otherwise save the 0
      // written below, and the set would stay out of use after the bleach.
      if (!entry->saved) {
        entry->savedInUse = entry->inUse;
        entry->saved = 1;
      }
      entry->inUse = 0;
    }
    // Done before the lines get their new power, so the detectors are blocked by the time the
    // bleach light rises.
    c_.Detection().ApplyChannelFilterSets();
  }
  // Must come before the loop over the lines, which matches attenuators by the wavelength that
  // each line has now.
  if (!SelectLaserWavelengths()) return false;
  if (camera_) return SetCameraIllumination(on);
  CLaserLines* lines = CFcsDevices::LaserLines();
  std::vector<long> active;
  if (lines) {
    for (long i = 0, n = lines->Count(); i < n; ++i) {
      const long w = lines->LineWavelength(i);
      const FcsAttenuator* match = nullptr;
      for (const auto& a : path.attenuators)
        if (std::fabs(a->wavelength - double(w) * 1e-9) <= 0.5e-9) {
          match = a.get();
          break;
        }
      // A line is on only if an acquiring attenuator matches it within 0.5 nm. The others are
      // switched off even when the light is on, so no line of an earlier setting stays lit.
      if (match && on && match->acquire) {
        lines->PutbChannelOn(kFcsTrack, w, true);
        // The powers are fractions: 0.25 becomes 25 percent, and 1.2 is held to 100.
        const double power = high ? match->relativeHighBleachPower : match->relativePower;
        lines->PutChannelPowerPerc(kFcsTrack, w, std::clamp(100.0 * power, 0.0, 100.0));
        active.push_back(w);
      } else {
        lines->PutbChannelOn(kFcsTrack, w, false);
      }
    }
  }
  const long state = GetSystemState();
  // In this case the wheels follow the light: on selects filters for the active lines, off leaves
  // the wheels as they are. In all other cases both wheels are opened, with the light on or off.
  const bool additional = state == 2 && c_.Parameters().additionalLaserShutter != 0;
  if (CFcsDevices::FilterSet("AF1") && CFcsDevices::FilterSet("AF2")) {
    bool wheels = true;
    if (on)
      wheels = additional ? SetFilterWheelsForLines(active) : SetFilterWheelsOpen();
    else if (!additional)
      wheels = SetFilterWheelsOpen();
    if (!wheels) return false;
  }
  if (CDACOle* dac = CFcsDevices::Dac("DAC413")) {
    // Voltage 0 is the default and serves the high bleach power. In system state 2 a factor from 1
    // to 3 picks its own entry: with the built-in values factor 2 gives 2.2 V.
    double volts = voltages_[0];
    const long factor = c_.Parameters().aotfFactor;
    if (!high && state == 2 && factor >= 1 && factor <= 3) {
      volts = voltages_[factor];
      // A DAC without limits of its own keeps its converter's range.
      if (dac->UpperLimit() > dac->LowerLimit()) volts = std::clamp(volts, dac->LowerLimit(), dac->UpperLimit());
    }
    dac->WriteVoltage(volts);
  }
  CComPtr<IYrelDsp> unit;
  if (SUCCEEDED(c_.Devices().Unit(&unit)) && c_.Measurement().AcquisitionRunning()) unit->FCSSwitchAOTFs(kFcsTrack, TRUE);
  Sleep(200);
  // The detectors come back only after the normal powers are written and 200 ms have passed. When
  // the light is going off they stay blocked, until the next lighting at normal power.
  if (!high && on) {
    bool restored = false;
    for (auto& entry : path.channelFilterSets)
      if (entry->saved) {
        entry->inUse = entry->savedInUse;
        entry->saved = 0;
        restored = true;
      }
    if (restored) c_.Detection().ApplyChannelFilterSets();
  }
  if (CFiltersetsColl* af1 = CFcsDevices::FilterSet("AF1")) {
    CFiltersetsColl* af2 = CFcsDevices::FilterSet("AF2");
    // At most 100 polls of 100 ms, so about 10 s, for the wheels to come to rest.
    for (int poll = 0; poll < 100 && (af1->IsBusy() || (af2 && af2->IsBusy())); ++poll) Sleep(100);
  }
  return true;
}

bool CFcsIllumination::SetMainShutters(bool open) {
  SectionLock lock(shutterLock_);
  if (camera_) return SetCameraIllumination(open);
  // Sorts the acquiring wavelengths by the shutter that passes them: 488 and 633 nm need the
  // first, 700 nm the second. The limits are exclusive, so 650 nm counts for the second. If no
  // attenuator acquires, both shutters are closed even when open is asked for.
  bool visible = false, other = false;
  for (const auto& a : c_.Path().attenuators) {
    if (!a->acquire) continue;
    const double nm = a->wavelength * 1e9;
    if (nm > 400 && nm < 650)
      visible = true;
    else
      other = true;
  }
  if (CFcsDevices::Switch("MainShutter1")) SetSwitch("MainShutter1", open && visible ? 1 : 0);
  // The second shutter serves the lines outside the first one's range.
  if (CFcsDevices::Switch("MainShutter2")) SetSwitch("MainShutter2", open && other ? 1 : 0);
  return true;
}

bool CFcsIllumination::MainShuttersOpen() {
  SectionLock lock(shutterLock_);
  short position = 0;
  if (CSwitchColl* first = CFcsDevices::Switch("MainShutter1")) return first->ReadPosition(position) && position == 1;
  // Both shutters are set open at 1 (SetMainShutters, the camera light):
  // reading the second's 0 as open would reopen it onto the sample after a
  // filter move with the light off.
  if (CSwitchColl* second = CFcsDevices::Switch("MainShutter2")) return second->ReadPosition(position) && position == 1;
  return false;
}

// Lights all laser lines at 10 percent whatever the attenuators say, and opens both main shutters.
// Off takes the power to 0 before it disables a line. The AOTFs are left alone while an
// acquisition runs.
bool CFcsIllumination::SetCameraIllumination(bool on) {
  CLaserLines* lines = CFcsDevices::LaserLines();
  if (!lines) return false;
  for (long i = 0, n = lines->Count(); i < n; ++i) {
    const long w = lines->LineWavelength(i);
    if (on) {
      lines->PutbChannelOn(kFcsTrack, w, true);
      lines->PutChannelPowerPerc(kFcsTrack, w, 10.0);
    } else {
      lines->PutChannelPowerPerc(kFcsTrack, w, 0.0);
      lines->PutbChannelOn(kFcsTrack, w, false);
    }
  }
  CComPtr<IYrelDsp> unit;
  if (!c_.Measurement().AcquisitionRunning() && SUCCEEDED(c_.Devices().Unit(&unit)))
    unit->FCSSwitchAOTFs(kFcsTrack, on ? TRUE : FALSE);
  SetSwitch("MainShutter1", on ? 1 : 0);
  SetSwitch("MainShutter2", on ? 1 : 0);
  return true;
}

bool CFcsIllumination::SetCameraMirror(bool camera) {
  CSwitchColl* mirror = CFcsDevices::Switch("FCS_CMIR");
  if (!mirror) {
    c_.Report("Camera mirror is inaccessible");
    return false;
  }
  if (!mirror->SelectPosition(camera ? 1 : 0)) return false;
  // Changed only after the mirror took the command, so ApplyLasers and SetMainShutters keep to the
  // mode of the last accepted position.
  camera_ = camera;
  return true;
}

// The return value tells whether the question could be answered, the flag holds the answer.
// Callers test both, because an instrument without this mirror is no error.
bool CFcsIllumination::LaserModuleMirrorApplies(bool* applies) {
  *applies = false;
  const CSystemInfo* info = CFcsDevices::SystemInfo();
  if (!CFcsDevices::System()) {
    c_.Report("No connection to KQV Main Object");
    return false;
  }
  if (!info) {
    c_.Report("No connection to System Information Object");
    return false;
  }
  *applies = info->IsKQV() && info->IsFCS();
  return true;
}

bool CFcsIllumination::SetLaserModuleMirror() {
  bool applies = false;
  if (!LaserModuleMirrorApplies(&applies)) return false;
  if (!applies) return true;
  CSwitchColl* mirror = CFcsDevices::Switch("FCS_BMIR");
  if (!mirror) {
    c_.Report("Laser Module mirror is inaccessible");
    return false;
  }
  const long state = GetSystemState();
  // State 1 needs position 0 and state 2 position 1; in other states, and when the state reads 0,
  // the mirror stays where it is and the call succeeds.
  if (state == 1) return mirror->SelectPosition(0);
  if (state == 2) return mirror->SelectPosition(1);
  return true;
}

bool CFcsIllumination::IsLaserModuleMirrorBusy(std::string* list) {
  bool applies = false;
  // A failed query and an instrument without the mirror both read as not busy, so a caller that
  // waits for idle is not held up by them.
  if (!LaserModuleMirrorApplies(&applies) || !applies) return false;
  CSwitchColl* mirror = CFcsDevices::Switch("FCS_BMIR");
  if (!mirror) {
    c_.Report("Laser Module mirror is inaccessible");
    return false;
  }
  if (!mirror->IsBusy()) return false;
  ListBusy(list, "FCS_BMIR");
  return true;
}

bool CFcsIllumination::SetFilterWheelsOpen() {
  CFiltersetsColl* af1 = CFcsDevices::FilterSet("AF1");
  CFiltersetsColl* af2 = CFcsDevices::FilterSet("AF2");
  if (!af1 || !af2) return false;
  af1->SelectFilterfromName("None");
  af2->SelectFilterfromName("None");
  return true;
}

bool CFcsIllumination::SetFilterWheelsForLines(const std::vector<long>& wavelengths) {
  CFiltersetsColl* af1 = CFcsDevices::FilterSet("AF1");
  CFiltersetsColl* af2 = CFcsDevices::FilterSet("AF2");
  if (!af1 || !af2) return false;
  auto count = [&wavelengths](long nm) { return std::count(wavelengths.begin(), wavelengths.end(), nm); };
  std::vector<long> blue;
  // The first wheel looks at the 458, 488 and 514 nm lines: {488} selects the 488 filter, {458,
  // 488} opens the wheel with "None", and none of them puts in the black plate.
  for (long nm : {458L, 488L, 514L})
    if (count(nm) > 0) blue.push_back(nm);
  if (wavelengths.empty() || blue.empty() || blue.size() == 3)
    af1->SelectFilterfromName("Black plate");
  else if (blue.size() == 1)
    af1->SelectFilterfromWavelength(int(blue.front() == 458 ? 457 : blue.front()));
  else
    af1->SelectFilterfromName("None");
  // The second wheel does the same for 543 and 633 nm: both open it, one alone gets its own plate,
  // neither gets the full black plate.
  const auto green = count(543), red = count(633);
  if (green == 1 && red == 1)
    af2->SelectFilterfromName("None");
  else if (green == 1 && red == 0)
    af2->SelectFilterfromName("Black plate 2");
  else if (red == 1 && green == 0)
    af2->SelectFilterfromName("Black plate 1");
  else
    af2->SelectFilterfromName("Black plate");
  return true;
}

void CFcsIllumination::LoadStepDacVoltages() {
  const CRegistrySettings machine(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS);
  if (!machine.KeyExists(kStepDacKey)) return;  // the built-in values
  // A value that is missing or no number keeps its built-in voltage (the
  // server's registration makes the key empty).
  for (int i = 0; i < 4; ++i) {
    const std::string text = machine.ReadString(kStepDacKey, "Voltage " + std::to_string(i));
    double volts = 0.0;
    // Reads the leading number of the text, so "3.6 V" gives 3.6.
    if (!text.empty() && std::sscanf(text.c_str(), "%lf", &volts) == 1) voltages_[i] = volts;
  }
}

void CFcsIllumination::StoreStepDacVoltages() {
  const CRegistrySettings machine(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS);
  // The key has to exist for LoadStepDacVoltages to look at the values at all.
  machine.CreateKey(kStepDacKey);
  for (int i = 0; i < 4; ++i) machine.WriteDouble(kStepDacKey, "Voltage " + std::to_string(i), voltages_[i]);
}

void CFcsIllumination::OnSystemStateChanged(long state) {
  SetLaserModuleMirror();
  {
    SectionLock lock(illuminationLock_);
    // Run even when the light is off, since the wheels and the DAC voltage depend on the state.
    // The illumination lock keeps the light's state from changing between reading and applying it;
    // it is given back before the stage is selected.
    ApplyLasers(LightOn());
  }
  if (state == 2) {
    const CComBSTR stage(c_.CurrentStageName().c_str());
    c_.SetCurrentStage(stage);
  }
}

// 0 stands for a state that could not be read. ApplyLasers then takes the branch for neither
// state: wheels open and voltage 0.
long CFcsIllumination::GetSystemState() {
  CHardwareSystem* system = CFcsDevices::System();
  if (!system) {
    c_.Report("No connection to KQV Main Object");
    return 0;
  }
  if (!system->SystemInfo()) {
    c_.Report("No connection to System Information Object");
    return 0;
  }
  long state = 0, kind = 1;
  if (!system->GetMicroscopeState(state, kind)) {
    c_.Report("Request for current system state failed");
    return 0;
  }
  return state;
}

bool CFcsIllumination::SetSystemState(long state) {
  CHardwareSystem* system = CFcsDevices::System();
  if (!system) {
    c_.Report("No connection to KQV Main Object");
    return false;
  }
  if (!system->SystemInfo()) {
    c_.Report("No connection to System Information Object");
    return false;
  }
  return system->SetMicroscopeState(state);
}

bool CFcsIllumination::IsModeSliderBusy(std::string* list) {
  if (!CFcsDevices::System()) {
    c_.Report("No connection to KQV Main Object");
    return false;
  }
  if (!CFcsDevices::SystemInfo()) {
    c_.Report("No connection to System Information Object");
    return false;
  }
  const LightPathService* service = FindLightPathService();
  // The service and its callback are both optional; without either the slider reads as not busy.
  if (!service || !service->isBusy || !service->isBusy()) return false;
  ListBusy(list, "Mode slider");
  return true;
}

}  // namespace yrel::hardware
