// Hardware readiness of CScanSetup: polling the devices of the current
// track until none is busy, and the shutters alone.
#include <cstdio>
#include <set>
#include <functional>

#include "platform/base/Module.h"
#include "platform/base/Clock.h"
#include "platform/base/CriticalSection.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/Resources.h"
#include "scan/RastrionResource.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareComError.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/setup/ScanSetup.h"

namespace q = yrel::scan::queries;

namespace {

// Polls the scan hardware by name and gathers the devices that still report busy, so that a caller
// can wait for them or tell the user which ones hold things up. BusyDevices makes one round and
// returns message lines, an empty string meaning ready; WaitForHardwareReady repeats it until that
// happens or the time is used up. WaitForShuttersReady does the same with the shorter
// AnyShutterBusy. Both sleep through SleepUnlocked, which gives up the engine lock between rounds.
// CheckPinholesAdjusted does not wait: it asks once and lists the pinholes that are not adjusted.
constexpr DWORD kPollMs = 100;
constexpr int kCameraGroup = 700;
constexpr int kTransmissionGroup = 300;
constexpr int kReflectionGroup = 400;
constexpr int kSpectralGroup = 600;
constexpr int kPinholeSplitters = 4;

// The string table text with %1 replaced.
std::string Text(UINT id, const std::string& value) {
  // LoadString fills the buffer while the constructor's arguments are evaluated and returns the
  // length copied, so an id without a string gives an empty text. The first %1 alone is replaced.
  char buffer[512] = {};
  std::string text(buffer, size_t(LoadString(YREL_THIS_MODULE(), id, buffer, int(sizeof buffer))));
  const size_t at = text.find("%1");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// The least length that makes a name count as a fitted device; integrators and the grating servo
// ask for two characters.
bool Named(const CSafeString& name, size_t least = 1) { return name.GetLength() >= int(least); }

// A poll the hardware server refuses counts as not busy, as a missing device does.
bool Busy(const std::function<long()>& poll) {
  try {
    return poll() != 0;
  } catch (const CHardwareComError&) {
    // Just this error type is swallowed; any other exception passes through to the caller of the
    // wait.
    return false;
  }
}

// Looks at every used track of the set, whereas the detector and attenuator polls in BusyDevices
// look at the current track alone.
bool AnyTrackUses(const CScanParameterSet& set, const CScanHardwareModel& model, int group) {
  for (int t = 0; t < set.GetTrackCount(); ++t)
    if (set.IsTrackUsed(t) && q::TrackUsesDetectorKind(&set, &model, t, group)) return true;
  return false;
}

}  // namespace

// Every level this thread holds is left, so that no caller up the stack
// keeps the engine lock through the sleep.
void CScanSetup::SleepUnlocked(DWORD milliseconds) {
  // Stays 0 if another thread or none owns the section, and then this is a plain sleep. Leaving a
  // section the thread does not own would corrupt its count.
  LONG depth = 0;
  if (yrel::platform::CriticalSectionOwner(lock_) == GetCurrentThreadId())
    depth = yrel::platform::CriticalSectionRecursion(lock_);
  for (LONG i = 0; i < depth; ++i) LeaveCriticalSection(lock_);
  Sleep(milliseconds);
  // Entered as often as it was left, so the callers' own leaves still balance. Other threads may
  // have changed the setup during the sleep, so nothing read before it should be relied on
  // afterwards.
  for (LONG i = 0; i < depth; ++i) EnterCriticalSection(lock_);
}

// Makes one polling round over the devices that matter for the current track and returns one text
// per busy device. currentTrack_ must be a valid track and the setup ready, which
// WaitForHardwareReady checks beforehand.
std::string CScanSetup::BusyDevices(bool leaveOutDsp) {
  std::string lines;
  CHardwareAccess& hw = *access_;
  // The poll runs inside this call and is not kept, so the lambdas below may capture their local
  // name by reference.
  auto check = [&](const std::string& shown, const std::function<long()>& poll) {
    if (Busy(poll)) lines += Text(IDS_DEVICE_BUSY, shown);
  };
  // For devices the model has one of: get fetches the name, poll asks the hardware with it, and
  // shown, if given, replaces the name in the message.
  auto named = [&](int (CScanHardwareModel::*get)(CSafeString&) const, const char* shown,
                   long (CHardwareAccess::*poll)(const char*)) {
    CSafeString name;
    if ((model_->*get)(name) && Named(name)) check(shown ? shown : std::string(name), [&] { return (hw.*poll)(name); });
  };
  const int t = currentTrack_;
  for (int c = 0; c < model_->GetNumberCollimators(); ++c) {
    CSafeString name;
    if (model_->GetCollimatorName(c, name) && Named(name))
      check(std::string(name), [&] { return hw.IsCollimatorBusy(name); });
  }
  for (int s = 0; s < model_->GetNumberBeamSplitters(); ++s) {
    CSafeString name;
    if (model_->GetBeamSplitterFiltersetName(s, name) && Named(name))
      check(std::string(name), [&] { return hw.IsFilterSetBusy(name); });
  }
  for (int d = 0; d < running_.GetDetectorCount(t); ++d) {
    if (!running_.IsDetectorUsed(t, d)) continue;
    // One variable serves all the lookups below; each poll depends on its own lookup succeeding,
    // so a name left from the previous device is not polled.
    CSafeString name;
    if (model_->GetDetectorPhotomultiplierName(d, name) && Named(name))
      check(std::string(name), [&] { return hw.IsDetectorBusy(name); });
    if (model_->GetDetectorIntegratorName(d, name) && Named(name, 2))
      check(std::string(name), [&] { return long(hw.IsIntegratorBusy(name)); });
    if (model_->GetDetectorFiltersetName(d, name) && Named(name))
      check(std::string(name), [&] { return hw.IsFilterSetBusy(name); });
    if (model_->GetDetectorPinholeName(d, name) && Named(name))
      check(std::string(name), [&] { return hw.IsPinholeBusy(name); });
    // Amplifiers share the detector's index, and there may be fewer of them than detectors.
    if (d < model_->GetNumberAmplifiers() && model_->GetAmplifierName(d, name) && Named(name))
      check(std::string(name), [&] { return long(hw.IsAmplifierBusy(name)); });
  }
  for (int a = 0; a < running_.GetAttenuatorCount(t) && a < model_->GetNumberAttenuators(); ++a) {
    if (!running_.GetAttenuatorOn(t, a)) continue;
    const double metres = model_->GetAttenuatorWavelength(a);
    char nm[32];
    // The model's wavelength is in metres and the message shows whole nanometres: 4.88e-7 becomes
    // "488". The poll still gets the unrounded value.
    std::snprintf(nm, sizeof nm, "%.0lf", metres * 1e9);
    check(Text(IDS_ATTENUATOR_NM, nm), [&] { return hw.IsAttenuatorBusy(t, metres); });
  }
  for (int s = 0; s < model_->GetNumberShutters(); ++s) {
    CSafeString name;
    if (model_->GetShutterName(s, name) && Named(name)) check(std::string(name), [&] { return hw.IsSwitchBusy(name); });
  }
  // A camera in use brings in both light paths, reflected and transmitted, and below also the two
  // lamps, which are polled for no other detector kind.
  const bool camera = AnyTrackUses(running_, *model_, kCameraGroup);
  if (camera || AnyTrackUses(running_, *model_, kReflectionGroup))
    named(&CScanHardwareModel::GetReflectedLightShutterName, nullptr, &CHardwareAccess::IsShutterBusy);
  if (camera || AnyTrackUses(running_, *model_, kTransmissionGroup)) {
    named(&CScanHardwareModel::GetFieldStopName, "field stop", &CHardwareAccess::IsServoBusy);
    named(&CScanHardwareModel::GetCondensorRevolverName, "condensor revolver", &CHardwareAccess::IsFilterSetBusy);
    named(&CScanHardwareModel::GetCondensorFrontlensName, "condensor front lens", &CHardwareAccess::IsShutterBusy);
    named(&CScanHardwareModel::GetCondensorApertureName, "condensor aperture", &CHardwareAccess::IsServoBusy);
    for (int f = 0; f < model_->GetNumberTransmittedLightFilterSets(); ++f) {
      CSafeString name;
      if (model_->GetTransmittedLightFilterSetName(f, name) && Named(name))
        check(std::string(name), [&] { return hw.IsFilterSetBusy(name); });
    }
    named(&CScanHardwareModel::GetTransmittedLightShutterName, nullptr, &CHardwareAccess::IsShutterBusy);
  }
  if (camera) {
    named(&CScanHardwareModel::GetTransmittedLightLampName, nullptr, &CHardwareAccess::IsLampBusy);
    named(&CScanHardwareModel::GetReflectedLightLampName, nullptr, &CHardwareAccess::IsLampBusy);
  }
  named(&CScanHardwareModel::GetTubeLensRevolverName, nullptr, &CHardwareAccess::IsFilterSetBusy);
  check("system mode slider", [&] { return hw.IsSystemModeBusy(); });
  // For callers that wait while the DSP itself is bleaching or grabbing, and would otherwise wait
  // for their own scan.
  if (!leaveOutDsp) check("DSP", [&] { return hw.DspIsBleaching() || hw.DspIsGrabbing() ? 1L : 0L; });
  CSafeString grating;
  if (model_->GetGratingServoName(grating) && Named(grating, 2))
    check(std::string(grating), [&] { return hw.IsServoBusy(grating); });
  return lines;
}

// Returns 1 on a timeout and 0 otherwise, which covers both ready hardware and a setup or track
// that cannot be polled. The message is written on a timeout alone.
int CScanSetup::WaitForHardwareReady(double timeoutSeconds, bool leaveOutDsp, std::string* message) {
  if (!Ready() || !lock_ || currentTrack_ < 0 || currentTrack_ >= running_.GetTrackCount()) return 0;
  const double timeout = timeoutSeconds < 0.001 ? 0.001 : timeoutSeconds;
  // Time is counted in sleeps of 0.1 s, not measured, so slow polls lengthen the real wait.
  // Starting just below zero gives busy hardware at least one sleep and a second poll: with the
  // least timeout of 0.001, -0.0001 is still under it and 0.0999 ends the wait. A timeout of 1 s
  // ends after eleven sleeps, at 1.0999.
  double elapsed = -0.0001;
  std::string busy = BusyDevices(leaveOutDsp);
  while (!busy.empty()) {
    if (elapsed >= timeout) {
      // The seconds are cut to a whole number for the text, so 2.5 is shown as 2.
      if (message) *message = Text(IDS_HARDWARE_BUSY_TIMEOUT, std::to_string(long(timeout))) + busy;
      return 1;
    }
    SleepUnlocked(kPollMs);
    elapsed += 0.1;
    busy = BusyDevices(leaveOutDsp);
  }
  return 0;
}

// Stops at the first busy shutter, since no list is needed here. The numbered shutters are polled
// as switches, the two light path shutters as shutters.
bool CScanSetup::AnyShutterBusy() {
  CHardwareAccess& hw = *access_;
  for (int s = 0; s < model_->GetNumberShutters(); ++s) {
    CSafeString name;
    if (model_->GetShutterName(s, name) && Named(name) && Busy([&] { return hw.IsSwitchBusy(name); })) return true;
  }
  CSafeString name;
  if (model_->GetReflectedLightShutterName(name) && Named(name) && Busy([&] { return hw.IsShutterBusy(name); }))
    return true;
  return model_->GetTransmittedLightShutterName(name) && Named(name) && Busy([&] { return hw.IsShutterBusy(name); });
}

// The result runs the other way from WaitForHardwareReady: 1 means ready, while 0 means a timeout
// or a setup that cannot be polled.
int CScanSetup::WaitForShuttersReady(double timeoutSeconds) {
  if (!Ready() || !lock_) return 0;
  const double timeout = timeoutSeconds < 0.001 ? 0.001 : timeoutSeconds;
  double elapsed = -0.0001;
  while (AnyShutterBusy()) {
    if (elapsed >= timeout) return 0;
    SleepUnlocked(kPollMs);
    elapsed += 0.1;
  }
  return 1;
}

// Returns 1 if no pinhole in question is out of adjustment. A 0 with the message untouched means
// that the setup is not ready.
int CScanSetup::CheckPinholesAdjusted(std::string* message) {
  if (!Ready()) return 0;
  const bool spectral = q::UsesSpectralDetector(&running_, model_) != 0;
  int usedTracks = 0;
  for (int t = 0; t < running_.GetTrackCount(); ++t)
    if (running_.IsTrackUsed(t)) ++usedTracks;
  // Holds the pinholes already reported, so each name appears once. One found adjusted is not
  // remembered and is asked about again for the next track, whose filters may differ.
  std::set<std::string> listed;
  std::string list;
  for (int t = 0; t < running_.GetTrackCount(); ++t) {
    if (!running_.IsTrackUsed(t)) continue;
    // Four pairs, each a beam splitter's filter set and the track's filter in it.
    CSafeString names[2 * kPinholeSplitters];
    for (int s = 0; s < kPinholeSplitters; ++s) {
      model_->GetBeamSplitterFiltersetName(s, names[2 * s]);
      running_.GetBeamSplitterFilter(t, s, names[2 * s + 1]);
    }
    const char* texts[2 * kPinholeSplitters];
    // These pointers are taken from the strings in names, which therefore must stay unchanged
    // until the detector loop has ended.
    for (int i = 0; i < 2 * kPinholeSplitters; ++i) texts[i] = names[i];
    for (int d = 0; d < running_.GetDetectorCount(t); ++d) {
      if (!running_.IsDetectorUsed(t, d)) continue;
      // With a spectral detector in use just that group's pinholes count; without one, just those
      // of the other groups.
      if ((q::DetectorGroup(model_->GetDetectorIdentifier(d)) == kSpectralGroup) != spectral) continue;
      CSafeString pinhole;
      if (!model_->GetDetectorPinholeName(d, pinhole) || !Named(pinhole)) continue;
      const std::string name(pinhole);
      if (listed.count(name)) continue;
      bool adjusted = true;
      try {
        adjusted = access_->IsPinholeAdjusted(pinhole, texts) != 0;
      } catch (const CHardwareComError&) {
        // A refused query counts as not adjusted, so the user is told, unlike in Busy, where a
        // refusal lets the wait go on.
        adjusted = false;
      }
      if (adjusted) continue;
      listed.insert(name);
      if (!list.empty()) list += ", ";
      // The track number is shown counting from one, and left out if a single track is used, as it
      // would tell nothing.
      if (usedTracks > 1) list += Text(IDS_TRACK_NUMBER, std::to_string(t + 1)) + " ";
      list += name;
    }
  }
  if (listed.empty()) return 1;
  if (message) *message = Text(listed.size() == 1 ? IDS_PINHOLE_NOT_ADJUSTED : IDS_PINHOLES_NOT_ADJUSTED, list);
  return 0;
}
