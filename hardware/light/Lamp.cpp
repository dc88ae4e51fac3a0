/*
 * Switches and dims a lamp through a command object chosen for its kind, and tells listeners what
 * changed. Init has to succeed first: it makes command_, without which the setters answer false.
 * Setters send a value, keep it in the fields and call FireLampEvents, which compares the fields
 * with what was last sent out. Lamps under manual control are also polled: Update reads the
 * hardware into the same fields and fires the same way. A timer started by a switch lets the
 * values settle before they are read again.
 */
#include "hardware/light/Lamp.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "hardware/core/HardwareEvents.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/light/CmdLampBrivolt.h"
#include "hardware/light/CmdLampHalogen.h"
#include "hardware/light/CmdLampTolmarin.h"
#include "hardware/light/CmdLampVelmoral.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/base/Clock.h"
#include "platform/win/WinUser.h"

namespace yrel::hardware {
namespace {
constexpr UINT kSettleMs = 1000;
// Counted in Update passes, not in time.
constexpr long kHoursEvery = 1000;
}  // namespace

CLamp::~CLamp() {
  // The timer and the polling go first, as both lead back to code that uses command_.
  KillSettling();
  UnregisterFromPolling();
  command_.reset();
}

BOOL CLamp::Init() {
  SetState(200);
  // Before the first command the voltage is taken as the bottom of the range; a later Init keeps
  // the last one.
  if (!commanded_) voltage_ = minimumOut_;
  CInterfaces* link = InterfaceRegistry::Instance().Find(InterfaceText());
  if (!link) {
    ReportErrorCode(211);
    return FALSE;
  }
  // Dropped before the choice below, so an interface or lamp kind without a match leaves command_
  // null and ends in error 211.
  command_.reset();
  if (link->Kind() == 501) {
    const bool simulated = IsSimulated();
    switch (HardwareKind()) {
      case kHalogen: command_ = std::make_unique<CCmdLampHalogen>(simulated); break;
      case kTolmarin: command_ = std::make_unique<CCmdLampTolmarin>(simulated); break;
      case kBrivolt: command_ = std::make_unique<CCmdLampBrivolt>(simulated); break;
      case kVelmoral: command_ = std::make_unique<CCmdLampVelmoral>(simulated); break;
      default: break;
    }
    // An arc lamp takes percent, not volts, so it gets no output range.
    if (command_ && !IsArcLamp()) command_->SetOutputRange(minimumOut_, maximumOut_);
  }
  if (!command_) {
    ReportErrorCode(211);
    return FALSE;
  }
  command_->SetInterface(link, int(SubAddressOnNode()), nullptr, 0);
  command_->SetQuiet(Quiet());
  if (!command_->IsHwAccessible()) {
    ReportErrorCode(227);
    return FALSE;
  }
  SetState(201);
  if (IsArcLamp()) {
    long value = 0;
    ReadActiveLevel(value);
    ReadLampHours(value);
  }
  // The output limits as steps of 255 over the input voltage: with 12 V in and an output of 3 to
  // 12 V, 63.75 rounds to 64 and the maximum is 255. Without an input voltage the full range 0 to
  // 255 is used.
  minimumStep_ = maximumIn_ != 0 ? long(std::lround(minimumOut_ * 255.0 / maximumIn_)) : 0;
  maximumStep_ = maximumIn_ != 0 ? long(std::lround(maximumOut_ * 255.0 / maximumIn_)) : 255;
  correction_ = command_->OutputCorrection(minimumStep_, maximumStep_);
  // Comes last, so that polling starts with a command object in place.
  if (ManualControl()) RegisterForPolling();
  return TRUE;
}

// Spreads the output range over 0 to 255, cuts off the fraction and clamps. With 3 to 12 V, 7.5 V
// gives 127.5, so step 127. An empty range gives 0.
long CLamp::StepOf(double volts) const {
  const double span = maximumOut_ - minimumOut_;
  const double step = span != 0 ? (volts - minimumOut_) * 255.0 / span : 0.0;
  return std::clamp(long(step), 0L, 255L);
}

void CLamp::Commanded() {
  lastCommandMs_ = yrel::platform::NowMs();
  commanded_ = true;
}

// Judged by the clock alone, without asking the hardware: busy for busyMs_ after the last
// successful command. A negative busyMs_ counts as 0, as the unsigned cast would turn it into a
// huge time.
bool CLamp::IsBusy() { return commanded_ && yrel::platform::NowMs() - lastCommandMs_ < uint64_t(std::max(busyMs_, 0L)); }

// Also refreshes voltage_, which Update and FireLampEvents rely on. A simulated lamp answers the
// stored value; a failed read leaves volts as it was.
bool CLamp::GetVoltage(double& volts) {
  if (!command_) return false;
  if (IsSimulated()) {
    volts = voltage_;
    return true;
  }
  long value = 0;
  if (!command_->GetLampValue(value)) {
    ReportError("GetVoltage");
    return false;
  }
  if (IsArcLamp())
    voltage_ = intensity_ = double(value);
  else
    voltage_ = minimumOut_ + (maximumOut_ - minimumOut_) * value / 255.0;
  volts = voltage_;
  return true;
}

bool CLamp::GetVoltagePerc(double& percent) {
  double volts = 0;
  if (!GetVoltage(volts)) return false;
  const double span = maximumOut_ - minimumOut_;
  percent = span != 0 ? (volts - minimumOut_) / span * 100.0 : 0.0;
  return true;
}

bool CLamp::SetVoltage(double volts, bool withIntensity) {
  if (!command_) return false;
  const long step = StepOf(volts);
  // The voltage the whole step really gives: 7.5 V asked for in a 3 to 12 V range becomes step
  // 127, about 7.48 V. This value is kept and reported.
  const double reached = minimumOut_ + (maximumOut_ - minimumOut_) * step / 255.0;
  if (withIntensity) intensity_ = command_->VoltageToIntensity(reached);
  bool ok;
  // The arc lamp's value is its intensity in percent, which its output
  // range (a lamp's volts) would cut down to that range: it takes the
  // value asked for.
  if (IsArcLamp())
    ok = command_->SetLampValue(long(std::lround(volts)));
  else
    ok = IsSimulated() || command_->SetLampValue(step);
  if (!ok) {
    ReportError("SetVoltage");
    return false;
  }
  Commanded();
  voltage_ = IsArcLamp() ? volts : reached;
  FireLampEvents(kPolled);
  return true;
}

// The rounded percentage is kept (42.5 becomes 43), while the voltage comes from the unrounded
// one. Passing false stops SetVoltage from replacing it with a figure worked back from the step.
// remembered_ serves WriteOnOff.
bool CLamp::SetIntensityPerc(double percent) {
  if (!command_) return false;
  intensity_ = remembered_ = std::floor(percent + 0.5);
  return SetVoltage(command_->IntensityToVoltage(percent), false);
}

// Only the arc lamp is asked; other lamps answer the stored intensity, as does an arc lamp whose
// read fails.
bool CLamp::GetIntensityPerc(double& percent) {
  if (IsArcLamp() && command_) {
    long value = 0;
    if (command_->GetLampValue(value)) intensity_ = double(value);
  }
  percent = intensity_;
  return true;
}

bool CLamp::ReadOnOff(bool& on) {
  if (!command_ || IsArcLamp()) return false;
  long value = 0;
  if (!command_->ReadLampStatus(value, CCmdLamp::kOffStatus)) {
    ReportError("ReadOnOff");
    return false;
  }
  // The hardware status means "off", so 0 is on. Bit 1 of status_ follows the same sense: set
  // means off.
  on = value == 0;
  status_ = value != 0 ? (status_ | 1) : (status_ & ~1L);
  return true;
}

bool CLamp::WriteOnOff(bool on) {
  if (!command_ || IsArcLamp()) return false;
  bool ok;
  if (on) {
    status_ &= ~1L;
    ok = command_->WriteLampStatus(0, CCmdLamp::kOffStatus);
    // These stands get the remembered intensity again after switching on. It goes straight to the
    // command object, so voltage_ and intensity_ stay as they are.
    if (ok && (IsTolmarinStandNotFs() || IsVelmoralStandNotFs()))
      command_->SetLampValue(StepOf(command_->IntensityToVoltage(remembered_)));
  } else {
    status_ |= 1;
    ok = command_->WriteLampStatus(1, CCmdLamp::kOffStatus);
  }
  FireLampEvents(kOnOff, on ? 1 : 0);
  if (ok)
    Commanded();
  else
    ReportError("WriteOnOff");
  return ok;
}

bool CLamp::ReadLampRemote(bool& remote) {
  if (!command_ || IsArcLamp()) return false;
  // These stands are not asked: bit 2 of status_, kept by WriteLampRemote, is the answer.
  if (IsUlviktonStand() || IsDravinelStand()) {
    remote = (status_ & 2) != 0;
    return true;
  }
  long value = 0;
  if (!command_->ReadLampStatus(value, CCmdLamp::kRemoteStatus)) {
    ReportError("ReadLampStatus");
    return false;
  }
  remote = value != 0;
  status_ = remote ? (status_ | 2) : (status_ & ~2L);
  return true;
}

bool CLamp::WriteLampRemote(bool remote) {
  if (!command_ || IsArcLamp()) return false;
  if (IsTolmarinStandNotFs()) return true;
  // Changed before the write below, which sends the whole word: an off lamp going remote sends 3,
  // so the off bit is kept.
  status_ = remote ? (status_ | 2) : (status_ & ~2L);
  if (IsUlviktonStand() || IsDravinelStand()) {
    FireLampEvents(kRemote, remote ? 1 : 0);
    return true;
  }
  const bool ok = command_->WriteLampStatus(status_, CCmdLamp::kStatusWord);
  if (ok)
    Commanded();
  else
    ReportError("WriteLampRemote");
  FireLampEvents(kRemote, remote ? 1 : 0);
  return ok;
}

bool CLamp::ReadLamp3200K(bool& on) {
  if (!command_) return false;
  long value = 0;
  if (!command_->ReadLampStatus(value, CCmdLamp::k3200KStatus)) {
    ReportError("ReadLampStatus");
    return false;
  }
  on = value != 0;
  return true;
}

bool CLamp::WriteLamp3200K(bool on) {
  if (!command_ || IsArcLamp()) return false;
  bool ok;
  if (on) {
    // Kept for switching back: the off branch restores it through SetIntensityPerc. A value of
    // -0.1 or lower counts as nothing saved, while 0 is restored.
    before3200K_ = intensity_;
    ok = command_->WriteLampStatus(1, CCmdLamp::k3200KStatus);
  } else {
    ok = command_->WriteLampStatus(0, CCmdLamp::k3200KStatus);
    if (ok && before3200K_ > -0.1) SetIntensityPerc(before3200K_);
  }
  FireLampEvents(k3200K, on ? 1 : 0);
  if (ok)
    Commanded();
  else
    ReportError("WriteLampStatus");
  return ok;
}

bool CLamp::ReadActiveLevel(long& level) {
  if (!command_ || !command_->ReadActiveLevel(level)) {
    ReportError("ReadActiveLevel");
    return false;
  }
  activeLevel_ = level;
  return true;
}

bool CLamp::ActivateLevel(long level) {
  if (!command_ || !command_->ActivateLevel(level)) {
    ReportError("ActvateLevel");
    return false;
  }
  activeLevel_ = level;
  Commanded();
  return true;
}

bool CLamp::ReadLampHours(long& hours) {
  if (!command_ || !command_->ReadLampHours(hours)) {
    ReportError("ReadLampHours");
    return false;
  }
  lampHours_ = hours;
  return true;
}

bool CLamp::InitCalib(long points) {
  if (!command_ || points <= 0) return false;
  // Fresh curves first, so no points of an earlier calibration remain. Load answers 0 on success,
  // and the second curve is loaded only if the first was.
  command_->CurveA() = CCalibrationCurve();
  command_->CurveB() = CCalibrationCurve();
  return command_->CurveA().Load(std::string(), points) == 0 && command_->CurveB().Load(std::string(), points) == 0;
}

bool CLamp::AddCalibValues(double percent, double volts, double voltsBack) {
  if (!command_) return false;
  // Each result has its own variable, so a refusal by one curve does not keep the point from the
  // other.
  const bool a = command_->CurveA().AddPoint(percent, volts);
  const bool b = command_->CurveB().AddPoint(percent, voltsBack);
  return a && b;
}

bool CLamp::Calibrate(double tolerancePercent) {
  if (!command_) return false;
  const bool a = command_->CurveA().ReduceAndSave(tolerancePercent) == 0;
  const bool b = command_->CurveB().ReduceAndSave(tolerancePercent) == 0;
  return a && b;
}

bool CLamp::RebootDevice() {
  // Polling and the timer end before command_ goes, as both make use of it.
  if (ManualControl()) UnregisterFromPolling();
  KillSettling();
  command_.reset();
  return Reboot();
}

void CLamp::Update() {
  if (!command_) return;
  if (IsArcLamp()) {
    long value = 0;
    ReadActiveLevel(value);
    if (command_->GetLampValue(value)) intensity_ = double(value);
    // Compared before it is raised: counting from 0, the pass that finds 1000 reads the hours and
    // starts again at 0.
    if (polls_++ == kHoursEvery) {
      ReadLampHours(value);
      polls_ = 0;
    }
    FireLampEvents(kArcPolled);
  } else {
    bool state = false;
    if (ReadOnOff(state)) FireLampEvents(kOnOff, state ? 1 : 0);
    if (ReadLampRemote(state)) FireLampEvents(kRemote, state ? 1 : 0);
    if (ReadLamp3200K(state)) FireLampEvents(k3200K, state ? 1 : 0);
  }
  // A listener called by the events above may have rebooted the lamp, which drops command_ and
  // ends the polling.
  if (!command_ || !RegisteredForPolling()) return;
  // The arc lamp reads no on/off state, so its "off" bit keeps its starting
  // value: it would zero the intensity just read and send it flapping, two
  // events every pass.
  if ((status_ & 1) && !IsArcLamp()) {
    // A lamp that is off shows 0 for both; remembered_ is left alone, so its intensity is not
    // lost.
    voltage_ = intensity_ = 0;
  } else {
    double volts = 0;
    if (GetVoltage(volts) && !IsArcLamp()) intensity_ = command_->VoltageToIntensity(voltage_);
  }
  FireLampEvents(kPolled);
}

void CLamp::Fire(long property, double value, VARTYPE type) {
  VARIANT v;
  VariantInit(&v);
  v.vt = type;
  if (type == VT_R8)
    v.dblVal = value;
  else if (type == VT_I2)
    v.iVal = SHORT(value);
  else
    v.lVal = LONG(value);
  FireHardwareEvent(eEventLamp, Name(), property, v);
}

// Sends only what differs from the last value sent. The kind picks the extra check for switches or
// the arc level; intensity, voltage and hours are then compared for every kind. A switch reported
// by WriteOnOff is therefore not repeated when Update reads the same state.
void CLamp::FireLampEvents(EventKind kind, long value) {
  // The events go out after the lock: a listener may call the lamp back
  // from this thread while another thread holds the lamp's object and
  // waits for this lock.
  struct Event {
    long property;
    double value;
    VARTYPE type;
  };
  std::vector<Event> events;
  std::unique_lock<std::recursive_mutex> guard(eventLock_);
  if (kind == kOnOff || kind == kRemote || kind == k3200K) {
    long& sent = kind == kOnOff ? sentOnOff_ : kind == kRemote ? sentRemote_ : sent3200K_;
    if (value != sent) {
      events.push_back({kind == kOnOff ? 3 : kind == kRemote ? 4 : 5, double(value), VT_I2});
      sent = value;
      // Each change starts the wait afresh, so quick switching ends in one settling after the last
      // change.
      RestartSettling();
    }
  } else if (kind == kArcPolled) {
    if (activeLevel_ != sentLevel_) {
      events.push_back({6, double(activeLevel_), VT_I4});
      sentLevel_ = activeLevel_;
    }
  } else if (kind == kSettled) {
    if (!IsTolmarinStandNotFs() && command_) {
      double volts = 0;
      if (GetVoltage(volts)) intensity_ = command_->VoltageToIntensity(voltage_);
    }
    // A Windows timer repeats until killed; this makes it fire once per switch.
    KillSettling();
  }
  if (intensity_ != sentIntensity_) {
    events.push_back({1, intensity_, VT_R8});
    sentIntensity_ = intensity_;
  }
  // Measured from the last value sent, not the last one read, so slow drift adds up: after 7.40 V
  // was sent, 7.46 stays quiet and 7.52 fires.
  if (std::fabs(voltage_ - sentVoltage_) >= 0.1) {
    events.push_back({2, voltage_, VT_R8});
    sentVoltage_ = voltage_;
  }
  if (lampHours_ != sentHours_) {
    events.push_back({7, double(lampHours_), VT_I4});
    sentHours_ = lampHours_;
  }
  guard.unlock();
  for (const Event& e : events) Fire(e.property, e.value, e.type);
}

void CLamp::RestartSettling() {
  // Without a window, SetTimer makes a new timer with a new id each time, so the old one would go
  // on ticking.
  KillSettling();
  settleTimer_ = ::SetTimer(nullptr, 0, kSettleMs, SettleTick);
}

void CLamp::KillSettling() {
  if (settleTimer_) ::KillTimer(nullptr, settleTimer_);
  settleTimer_ = 0;
}

// The callback gets no object, only the timer id, so the owner is looked up among the lamps. A
// timer that no lamp claims is killed.
void CALLBACK CLamp::SettleTick(HWND, UINT, UINT_PTR id, DWORD) {
  for (CLampOle* lamp : Devices().All()) {
    auto* owner = dynamic_cast<CLamp*>(lamp);
    if (owner && owner->settleTimer_ == id) {
      owner->Settle();
      return;
    }
  }
  ::KillTimer(nullptr, id);
}

}  // namespace yrel::hardware
