// The tool functions' light path and stand follow-up: the switch of the
// stand's microscope mode and the scan controller's beam-path locks, and
// the stand's laser-scanning settings copied into the current recording's
// tracks when a transmitted-light device or a lamp changes.
#include <strings.h>

#include <functional>

#include "automation/core/HostMessages.h"
#include "automation/core/KqvServices.h"
#include "automation/core/OwnEvents.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/DarvoTrack.h"
#include "automation/data/KqvDarvo.h"
#include "automation/hardware/KqvKetra.h"
#include "automation/tools/ToolConstants.h"
#include "automation/tools/Tools.h"
#include "interfaces/scan/YrelRastrion.h"
#include "interfaces/stand/Stativo.h"
#include "platform/afx/Exception.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/Bstr.h"

namespace {

using namespace kqv::tools;

// These values are both compared with the state from GetSystemState and cast to MicroscopeMode for
// the stand, so they must fit both. 0 is not among them: ApplyBeampathState takes it as a request
// to ask the hardware.
constexpr LONG kModeLaserScanning = 1;  // tag_SystemState and MicroscopeMode alike
constexpr LONG kModeCorrelation = 2;
constexpr LONG kModeEyepiece = 3;
constexpr LONG kModeCamera = 4;

// The hardware server's event numbers the reaction knows.
constexpr LONG kEventFilterwheel = 1;
constexpr LONG kEventServo = 3;
constexpr LONG kEventShutter = 4;
constexpr LONG kEventScanEnd = 8;
constexpr LONG kEventLamp = 9;
constexpr LONG kEventState = 19;
constexpr LONG kEventAom = 26;

// Ignores case, and a null name matches nothing, so events without an object name fall through the
// name tests.
bool Is(const char* name, const char* wanted) { return name && strcasecmp(name, wanted) == 0; }

// The stand's settings interface through the site's controller (a reference), or null.
CComPtr<IMicroscopeSettings> StandSettings(CDarvoRecording* recording) {
  CDarvoSite* site = recording ? CDarvoSite::Of(recording->GetOwner()) : nullptr;
  IMicroscopeController* controller = site ? site->GetMicroscopeController() : nullptr;
  CComPtr<IMicroscopeSettings> settings;
  // A null recording, site or controller and a failed call all end in a null pointer, so callers
  // have one test to make.
  if (!controller || FAILED(controller->get_MicroscopeSettings(&settings))) return nullptr;
  return settings;
}

// The own-events switch held off for a scope.
class COwnEventsOff {
 public:
  // Remembers the earlier state instead of assuming TRUE, so scopes can nest; the destructor
  // restores it on early returns and exceptions too.
  COwnEventsOff() : previous_(AreOwnEventsEnabled()) { SetOwnEventsEnabled(FALSE); }
  ~COwnEventsOff() { SetOwnEventsEnabled(previous_); }

 private:
  BOOL previous_;
};

}  // namespace

// Picks the update by event number first and object name second, as different devices share a
// number. Results of the updates are dropped, and unknown numbers or names do nothing.
void CTools::OnPropertyEvent(const LONG* eventNumber, const char* objectName, const LONG*, const VARIANT*) {
  if (!eventNumber) return;
  try {
    switch (*eventNumber) {
      case kEventFilterwheel:
        if (Is(objectName, "FW2")) UpdateCondensorFilter();
        else if (Is(objectName, "FWVirtual") || Is(objectName, "FW4") || Is(objectName, "FW3")) UpdateTransmissionFilter();
        else if (Is(objectName, "Tubelens")) UpdateTubeLens();
        break;
      case kEventServo:
        if (Is(objectName, "KAB1")) UpdateCondensorAperture();
        else if (Is(objectName, "LFB1")) UpdateFieldStop();
        break;
      case kEventShutter:
        if (Is(objectName, "Kondensor Frontlinse")) UpdateCondensorFrontlens();
        break;
      case kEventScanEnd:
        // The 0 lets ApplyBeampathState fetch the current state itself.
        if (Is(objectName, "Dsp1")) ApplyBeampathState(IsHardwareScanning(), 0);
        break;
      case kEventLamp:
        if (Is(objectName, "HAL") || Is(objectName, "HAL Refl")) UpdateHalogenLamp();
        else if (Is(objectName, "HBO")) UpdateHboLamp();
        break;
      case kEventState:
        ApplyBeampathState(IsHardwareScanning(), 0);
        break;
      case kEventAom:
        CheckTracks();
        break;
      default:
        break;
    }
  } catch (CException* e) {
    // CException is thrown by pointer, so the handler has to free it.
    e->Delete();  // the event route does not hear of failures
  }
}

BOOL CTools::IsHardwareScanning() { return hardware_ ? hardware_->Scancontrol().IsScanning() : FALSE; }

BOOL CTools::LockBeampath(BOOL lock) {
  // Stored before it is applied, so the wish stays in force for later scan-end and state events
  // even if applying it fails now.
  beampathLock_ = lock;
  return ApplyBeampathState(IsHardwareScanning(), 0);
}

BOOL CTools::HasAcquiredCameraTrack() {
  if (!recording_ || !recording_->IsConnected()) return FALSE;
  const LONG count = recording_->GetTrackCount();
  for (LONG index = 0; index < count; ++index) {
    CDarvoTrack track;
    // A track that cannot be attached is passed over; the search goes on with the next.
    if (!track.Attach(recording_->GetOwner(), recording_->GetTrackByIndex(index))) continue;
    if (track.GetAcquire() && track.IsDetectionModeCamera()) return TRUE;
  }
  return FALSE;
}

// Chooses a list of steps from scanning, beampathLock_ and state, then runs them in order. With
// the lock set and no scan running the list stays empty: the hardware is left alone and the result
// is TRUE.
BOOL CTools::ApplyBeampathState(BOOL scanning, LONG state) {
  Record("ApplyBeampathState(" + std::to_string(scanning ? 1 : 0) + "," + std::to_string(state) + ")");
  if (!darvo_ || !darvo_->Document().m_lpDispatch || !hardware_) return FALSE;
  CComPtr<IDispatch> scanController;
  // Attach takes over the reference without adding one, so it is released once, on leaving.
  scanController.Attach(darvo_->Document().Rastrion());
  CComPtr<IYrelRastrion> rastrion;
  if (!scanController || FAILED(scanController->QueryInterface(IID_IYrelRastrion, reinterpret_cast<void**>(&rastrion))) ||
      !rastrion)
    return FALSE;
  CComPtr<IMicroscopeSettings> stand = StandSettings(recording_);
  if (!stand) return FALSE;
  if (state == 0) {
    // The tube slider's state; a failed query switches nothing.
    LONG current = 0, kind = 0;
    if (!hardware_->GetSystemState(&current, &kind)) return FALSE;
    state = current;
  }
  // COM's true is -1, not 1, hence these values instead of TRUE and FALSE.
  const BOOL yes = VARIANT_TRUE, no = VARIANT_FALSE;
  using Step = std::function<HRESULT()>;
  // These helpers only build a step; nothing is switched until the loop at the end. The lock value
  // is copied because the parameter is gone by then, while the interfaces are captured by
  // reference and so the steps must not outlive this call.
  auto reflection = [&](BOOL lock) -> Step { return [&, lock] { return rastrion->LockReflectionBeampath(lock); }; };
  auto transmission = [&](BOOL lock) -> Step { return [&, lock] { return rastrion->LockTransmissionBeampath(lock); }; };
  auto mode = [&](LONG m, BOOL lock) -> Step {
    return [&, m, lock] { return stand->SetMicroscopeMode(static_cast<MicroscopeMode>(m), lock); };
  };
  std::vector<Step> steps;
  if (scanning && beampathLock_) {
    // A locked path during a scan keeps the state the stand is in and locks all three.
    steps = {reflection(yes), transmission(yes), mode(state, yes)};
  } else if (scanning) {
    switch (state) {
      case kModeEyepiece: steps = {reflection(yes), transmission(yes), mode(kModeEyepiece, no)}; break;
      // The mode comes first: if setting it fails, the loop stops and the beam paths are not
      // unlocked.
      case kModeLaserScanning: steps = {mode(kModeLaserScanning, yes), reflection(no), transmission(no)}; break;
      case kModeCamera:
        // Camera mode opens the beam paths only if a track to be acquired detects with a camera;
        // otherwise they are locked, as for the eyepiece.
        if (HasAcquiredCameraTrack()) steps = {mode(kModeCamera, yes), reflection(no), transmission(no)};
        else steps = {reflection(yes), transmission(yes), mode(kModeCamera, no)};
        break;
      case kModeCorrelation: steps = {mode(kModeCorrelation, yes), reflection(yes), transmission(yes)}; break;
      default: break;
    }
  } else if (!beampathLock_) {
    steps = {reflection(yes), transmission(yes), mode(state, no)};
  }
  // Stops at the first failure; steps already done are not undone.
  for (const Step& step : steps)
    if (FAILED(step())) return FALSE;
  return TRUE;
}

// The shared frame of the Update functions: read fetches a value from the stand once, write puts
// it into each track not detecting with a camera. The two share the value through a local variable
// of the caller.
BOOL CTools::UpdateTracksFromStand(const std::function<BOOL(IMicroscopeSettings*)>& read,
                                   const std::function<BOOL(CDarvoTrack&)>& write) {
  if (!hardware_) return FALSE;
  LONG state = 0, kind = 0;
  if (!hardware_->GetSystemState(&state, &kind)) return FALSE;
  // In other states, or without a laser-scanning system, there is nothing to copy, which counts as
  // success.
  if ((state != kModeLaserScanning && state != kModeCamera) || !application_ || !application_->IsLaserScanningSystem())
    return TRUE;
  CComPtr<IMicroscopeSettings> stand = StandSettings(recording_);
  // Reading comes before any track is touched, so a failed read changes nothing.
  if (!stand || !read(stand)) return FALSE;
  {
    // The enclosing block ends before ThrowOwnEvent, so the switch is restored by the time the one
    // closing event is raised.
    COwnEventsOff quiet;
    if (!recording_ || recording_->GetTrackCount() == 0) {
      ShowErrorMessage("Recording has no data.\nReset all data to default.");
      ResetRecordData();
      // FALSE even after a successful reset, since the stand's value was not written.
      return FALSE;
    }
    const LONG count = recording_->GetTrackCount();
    for (LONG index = 0; index < count; ++index) {
      CDarvoTrack track;
      if (!track.Attach(recording_->GetOwner(), recording_->GetTrackByIndex(index))) return FALSE;
      // In camera state the tracks are attached but not written.
      if (state == kModeLaserScanning && !track.IsDetectionModeCamera() && !write(track)) return FALSE;
    }
  }
  ThrowOwnEvent(kEventMicroStateChanged);
  return TRUE;
}

BOOL CTools::UpdateCondensorAperture() {
  double value = 0.0;
  return UpdateTracksFromStand(
      [&](IMicroscopeSettings* s) { return SUCCEEDED(s->GetCondensorAperture(eModeKQV, &value)); },
      [&](CDarvoTrack& t) { return t.SetCondensorApertureValue(value), TRUE; });
}

BOOL CTools::UpdateCondensorFrontlens() {
  VARIANT_BOOL value = VARIANT_FALSE;
  return UpdateTracksFromStand(
      [&](IMicroscopeSettings* s) { return SUCCEEDED(s->GetCondensorFrontLens(eModeKQV, &value)); },
      [&](CDarvoTrack& t) { return t.SetCondensorFrontlensUse(value), TRUE; });
}

BOOL CTools::UpdateCondensorFilter() {
  CString value;
  return UpdateTracksFromStand(
      [&](IMicroscopeSettings* s) {
        BSTR text = nullptr;
        if (FAILED(s->GetCondensorFilter(eModeKQV, &text))) return FALSE;
        // The text is copied before the BSTR is freed; the caller owns the string it received.
        value = yrel::com::BstrToUtf8(text).c_str();
        SysFreeString(text);
        return TRUE;
      },
      [&](CDarvoTrack& t) { return t.SetCondensorFilter(value), TRUE; });
}

BOOL CTools::UpdateFieldStop() {
  double value = 0.0;
  return UpdateTracksFromStand(
      [&](IMicroscopeSettings* s) { return SUCCEEDED(s->GetTransLightFieldStop(eModeKQV, &value)); },
      [&](CDarvoTrack& t) { return t.SetFieldStopValue(value), TRUE; });
}

BOOL CTools::UpdateTransmissionFilter() {
  double percent = 0.0;
  return UpdateTracksFromStand(
      [&](IMicroscopeSettings* s) { return SUCCEEDED(s->GetTransLightFilter(eModeKQV, &percent)); },
      [&](CDarvoTrack& t) {
        // The stand gives percent, the track takes a fraction: 25 becomes 0.25. Filter 1 carries
        // the whole value and filter 2 is set to 1.0.
        t.SetTransmissionFilter1Attenuation(percent * 0.01);
        t.SetTransmissionFilter2Attenuation(1.0);
        return TRUE;
      });
}

BOOL CTools::UpdateTubeLens() {
  CString value;
  return UpdateTracksFromStand(
      [&](IMicroscopeSettings* s) {
        BSTR text = nullptr;
        if (FAILED(s->GetTubeLens(eModeKQV, &text))) return FALSE;
        value = yrel::com::BstrToUtf8(text).c_str();
        SysFreeString(text);
        return TRUE;
      },
      [&](CDarvoTrack& t) { return t.SetTubeLensPosition(value), TRUE; });
}

// The lamps' illumination channels of a track, by exact name.
template <class Apply>
static BOOL ForLampChannels(CDarvoTrack& track, std::initializer_list<const char*> names, Apply&& apply) {
  // A track without a matching lamp still yields TRUE; only a channel that cannot be attached
  // yields FALSE, which also ends the caller's loop over the tracks.
  const LONG count = track.GetIlluminationChannelCount();
  for (LONG index = 0; index < count; ++index) {
    CDarvoIlluminationChannel light;
    if (!light.Attach(track.GetOwner(), track.GetIlluminationChannelByIndex(index))) return FALSE;
    const CString name = light.GetName();
    for (const char* wanted : names)
      if (name.str() == wanted) apply(light);
  }
  return TRUE;
}

BOOL CTools::UpdateHalogenLamp() {
  VARIANT_BOOL on = VARIANT_FALSE;
  double intensity = 0.0;
  return UpdateTracksFromStand(
      [&](IMicroscopeSettings* s) {
        // Both reads must succeed before any channel is changed, so power and acquire flag come
        // from the same pass.
        return SUCCEEDED(s->GetHALLightLampOn(eModeKQV, &on)) &&
               SUCCEEDED(s->GetHALLightLampIntensityPercent(eModeKQV, &intensity));
      },
      [&](CDarvoTrack& t) {
        return ForLampChannels(t, {"HAL", "HAL Refl"}, [&](CDarvoIlluminationChannel& light) {
          light.SetPower(intensity);
          light.SetAcquire(on);
        });
      });
}

BOOL CTools::UpdateHboLamp() {
  double intensity = 0.0;
  // Only the intensity is read from the stand here.
  return UpdateTracksFromStand(
      [&](IMicroscopeSettings* s) { return SUCCEEDED(s->GetHBOLightLampIntensityPercent(eModeKQV, &intensity)); },
      [&](CDarvoTrack& t) {
        return ForLampChannels(t, {"HBO"}, [&](CDarvoIlluminationChannel& light) {
          light.SetPower(intensity);
          light.SetAcquire(VARIANT_TRUE);
        });
      });
}
