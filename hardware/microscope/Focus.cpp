/*
 * Moves one focus drive, tracks where it stands, and runs z-sections and end searches on it.
 * ReadFieldsData must come before Init, because Init builds the command object from the kind, step
 * size and speed table read there, and most calls return false or zero until it exists. Targets in
 * micrometres go down through MoveToPosition, which turns them into drive steps;
 * ReadPositionFromHW brings steps back into position_, and FirePositionChanged tells clients.
 * Longer work runs as a job, on the worker thread through StartJob or on the caller's thread
 * through RunJobHere. Both claim jobRunning_, so one job exists at a time, and stop_ asks it to
 * end early. The flags sectioning_, held_ and own_ decide which moves are refused and which events
 * are kept back during a section.
 */
#include "hardware/microscope/Focus.h"
#include "hardware/microscope/StageOle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "hardware/core/BootCollection.h"
#include "hardware/core/ErrorReport.h"
#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/core/Timeout.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/microscope/CmdFocusFS.h"
#include "hardware/microscope/CmdFocusFSCan.h"
#include "hardware/microscope/CmdFocusQuorix.h"
#include "hardware/microscope/CmdFocusTolmarin.h"
#include "hardware/microscope/CmdFocusZM.h"
#include "hardware/microscope/HighResFoc.h"
#include "hardware/microscope/ObjRevOle.h"
#include "hardware/microscope/ObjectiveOle.h"
#include "interfaces/hardware/StatusCodes.h"
#include "platform/atl/CComVariant.h"
#include "platform/base/Clock.h"

namespace yrel::hardware {
namespace {

constexpr long kCanNode = 501;
constexpr long kLnLink = 505;
// SetUpDrive multiplies this by the step size to get the top speed in micrometres per second: at
// 0.01 per step it gives about 2442.
constexpr double kStandMaxSteps = 244230.76923076925;  // 127 / 0.00052 steps per second
constexpr double kQuorixMaxSteps = 4008;

// Holds the system lock for a scope (nothing without a system object).
struct SystemLock {
  SystemLock() { CHardwareSystem::Lock(); }
  ~SystemLock() { CHardwareSystem::Unlock(); }
};

}  // namespace

CFocus::CFocus(std::string className) : CFocusOle(std::move(className)) {}

// A std::thread destroyed while joinable ends the process, so the worker is joined here. Unlike
// JoinJob this wait has no time limit; stop_ only shortens the waits that look at it.
CFocus::~CFocus() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

// Missing columns don't fail the read: each field falls back to a default or keeps its value.
BOOL CFocus::ReadFieldsData(const DeviceRecord& record) {
  const int kind = KindOfRecord(record, "Kind");
  if (kind) {
    kind_ = kind;
    kindText_ = MessageText(kind);
  }
  ReadCommonFields(record);
  double step = 0;
  // A missing or zero step keeps the previous size and direction, so stepSize_ doesn't become zero
  // here; moves and limits divide by it. The sign carries the direction: -0.05 gives direction -1
  // and size 0.05.
  if (record.ReadDouble("Step Size", step) && step != 0) {
    direction_ = step < 0 ? -1 : 1;
    stepSize_ = std::abs(step);
  }
  auto number = [&record](const char* column) {
    double value = 0;
    return record.ReadDouble(column, value) ? value : 0.0;
  };
  if (kind_ != kZm && kind_ != kZmExt) speed_ = number("Speed");
  if (kind_ == kFocus || kind_ == kQuorix) {
    const char* columns[] = {"Motor Acceleration", "Motor Pol", "Motor Gain", "Motor Zero"};
    for (int i = 0; i < 4; ++i) {
      long value = 0;
      if (!record.ReadInt(columns[i], value)) value = 0;
      // Motor values are held to one byte's range: 300 becomes 255, and a negative or missing
      // value becomes 0.
      motor_[i] = std::clamp(value, 0L, 255L);
    }
    minSpeed_ = number("Min Speed");
  }
  if (kind_ == kTolmarin) {
    std::string text;
    // Text that doesn't start with a number gives subaddress 0, as strtol finds nothing to
    // convert.
    subaddress_ = record.ReadText("Control Subaddress", text) ? std::strtol(text.c_str(), nullptr, 10) : 0;
    subBusDelay_ = number("SubBus Delay");
  }
  bool manual = false;
  SetManualControl(record.ReadBool("Control Manual", manual) && manual);
  minStackStep_ = number("Minimal StackStep Size");
  // Written as a negated comparison so that a NaN also takes the fallback. With a step of 0.05 and
  // no column, 0 is below the step and the minimum becomes 0.1.
  if (!(minStackStep_ >= stepSize_)) minStackStep_ = 2 * stepSize_;
  std::string automation;
  if (!record.ReadText("Kind of FW Automation", automation)) automation.clear();
  SetFirmwareAutomationKind(automation);

  if (kind_ == kTolmarin || kind_ == kFs) {
    table_.FillTolmarin();
    if (kind_ == kFs) {
      table_.FillFs();
      // The threshold keeps a missing or zero speed from becoming the table's divisor.
      if (speed_ > 0.01) table_.SetDivisor(speed_);
    }
    // For these two kinds the table decides the step size and replaces the size from the record;
    // it is asked once the table is filled and its divisor set.
    stepSize_ = table_.StepSize();
  }
  return TRUE;
}

// Only kFocus depends on the interface for its choice; the other kinds fix the command class
// alone. A null result makes Init fail with error 211.
std::unique_ptr<CCmdFocus> CFocus::MakeCommand(CInterfaces& link) {
  const bool simulated = IsSimulated();
  switch (kind_) {
    case kFocus:
      if (link.Kind() == kCanNode) return std::make_unique<CCmdFocusStativF>(simulated);
      if (link.Kind() == kLnLink) return std::make_unique<CCmdFocusFS>(simulated);
      return nullptr;
    case kTolmarin: return std::make_unique<CCmdFocusTolmarin>(simulated);
    case kFs: return std::make_unique<CCmdFocusFSCan>(simulated);
    case kZm:
    case kZmExt: return std::make_unique<CCmdFocusZM>(simulated);
    case kQuorix: return std::make_unique<CCmdFocusQuorix>(simulated);
    default: ReportError("Unknown Focus Type"); return nullptr;
  }
}

// Brings the drive up in a fixed order: end any old job, build and start the command object, set
// up the drive, then read where it stands. State 201 is set only near the end, so a failed Init
// leaves state 200. It can be called again on a running object.
BOOL CFocus::Init() {
  SetState(200);
  CInterfaces* link = InterfaceRegistry::Instance().Find(InterfaceText());
  if (!link) {
    ReportError(InterfaceText() + ": Interface not found");
    SetLastErrorCode(eErrorCodeNoInterface);
    return FALSE;
  }
  // A running job calls through command_, so the old object may not be dropped before that job has
  // ended.
  if (!JoinJob()) return FALSE;
  // The old object is destroyed first; otherwise the new one would be constructed while the old
  // one still existed.
  command_.reset();
  command_ = MakeCommand(*link);
  if (!command_) {
    ReportErrorCode(211);
    return FALSE;
  }
  command_->AttachSystem(IsSystemDummy());
  // The delay is scaled by 1000 and cut to a whole number before it is passed on: 0.0125 becomes
  // 12.
  command_->SetInterface(link, int(subaddress_), nullptr, double(long(subBusDelay_ * 1000)));
  command_->SetSpeedTable(&table_);
  command_->SetStepSize(stepSize_);
  command_->SetDirection(direction_);
  command_->SetNotDummy(IsNotDummy());
  command_->SetDeviceName(Name());
  if (!command_->Init()) {
    ReportErrorCode(227);
    return FALSE;
  }
  if (IsSimulated()) {
    lower_ = -10000.0;
    upper_ = 250.0;
    steppingOffset_ = 0;
    mode4_ = true;
  } else {
    double steps = 0;
    if (!SetUpDrive() || !command_->GetFoc(steps)) {
      ReportErrorCode(239);
      return FALSE;
    }
    // Only the step count is rounded; position_ is computed from the unrounded value the drive
    // returned.
    stepPosition_ = long(std::lround(steps));
    position_ = InternalFromSteps(steps);
    // Relative moves add to lastTarget_, so it must start where the drive really stands, not at 0.
    lastTarget_ = position_;
    GetUpperLimit();
    GetLowerLimit();
    SetFocusMode(1, 4);
    steppingOffset_ = 2 * stepSize_;
  }
  // The fine drives of "Ketra ZFIN" live in their process-wide map.
  zfinName_.clear();
  // The order of the names is the preference: the first device found wins and the rest aren't
  // looked up.
  for (const char* name : {"ZFIN", "PiezoObjective", "PiezoStage"})
    if (CHighResFocOle::Devices().Find(name)) {
      zfinName_ = name;
      break;
    }
  // Passing the current value back in checks it against the fine focus just looked up, so coupling
  // goes off when none is accessible. zfinName_ must be settled before this call.
  SetConnectZfinToFocus(coupled_);
  long mode = 0;
  // GetFocusMode fills in the cached mode before it asks the drive, so a failed read leaves mode4_
  // as it was.
  GetFocusMode(mode, 4);
  mode4_ = mode != 0;
  SetState(201);
  if (ManualControl()) RegisterForPolling();
  if (CHighResFoc* zfin = HighResFocus()) zfin->RealizeFocusZfinLeveling();
  return TRUE;
}

// Looks the device up by name on every call and keeps no pointer to it. The cast also turns a
// device of another type into null, so callers have to test the result.
CHighResFoc* CFocus::HighResFocus() const {
  return zfinName_.empty() ? nullptr : dynamic_cast<CHighResFoc*>(CHighResFocOle::Devices().Find(zfinName_));
}

bool CFocus::IsUlviStand() {
  const CSystemInfo* info = SystemInformation();
  return info && info->IsUlvi();
}

// An empty result means there is no part to count, which differs from a fine focus standing at 0.
// TakeOverCoupledPart moves the fine focus only when a part is present.
std::optional<double> CFocus::CoupledPart() {
  CHighResFoc* zfin = coupled_ ? HighResFocus() : nullptr;
  if (!zfin || !zfin->IsAccessible()) return std::nullopt;
  const double part = zfin->ReadPosition();
  return IsUlviStand() ? -part : part;
}

bool CFocus::IsSectioning() {
  if (sectioning_) return true;
  CHighResFoc* zfin = HighResFocus();
  return zfin && zfin->IsZSectActive();
}

// position_ keeps the value computed with the old factor until the next read of the drive.
void CFocus::SetRefractionCorr(double factor) {
  refraction_ = factor;
  if (CHighResFoc* zfin = HighResFocus()) zfin->SetZScaleFactor(factor);
}

// Works out maxSpeed_ for the kind and hands the speed range to the command object. A false result
// makes Init fail with error 239.
bool CFocus::SetUpDrive() {
  switch (kind_) {
    case kFocus:
    case kQuorix: {
      // A kFocus drive on another link than the CAN node needs no speed set-up here, and maxSpeed_
      // keeps its value.
      if (kind_ == kFocus && command_->Interface()->Kind() != kCanNode) return true;
      maxSpeed_ = stepSize_ * (kind_ == kFocus ? kStandMaxSteps : kQuorixMaxSteps);
      // Clamping comes before the conversion below, so the speed in steps per second can't exceed
      // the kind's maximum when it is scaled and narrowed to a short.
      speed_ = std::clamp(speed_, 0.0, maxSpeed_);
      command_->SetSpeedRange(minSpeed_, maxSpeed_);
      const bool ok = command_->SetFocSpeed(short(speed_ * CCmdFocus::kSpeedFactor / stepSize_));
      command_->SetMode(1, 2);
      return ok;
    }
    case kZm:
    case kZmExt:
      maxSpeed_ = 200.0;
      command_->SetSpeedRange(minSpeed_, maxSpeed_);
      return true;
    case kTolmarin:
    case kFs:
      // Taken from the speed table, so ReadFieldsData must have filled it by now.
      maxSpeed_ = table_.RowSpeed(table_.Count());
      command_->SetSpeedRange(minSpeed_, maxSpeed_);
      if (kind_ == kFs) {
        if (!command_->SetFocSpeed(32) || !command_->SetMode(0, 5)) return false;
        command_->SetSpeed(32);
      }
      return true;
    default: return false;
  }
}

// Sets stop_ and waits up to kJobWaitMs for the job to notice it. On a time-out stop_ stays set,
// so the job can still end later, and the caller must leave command_ alone.
bool CFocus::JoinJob() {
  if (jobRunning_) {
    stop_ = true;
    CTimeout timeout(kJobWaitMs);
    while (jobRunning_ && !timeout.IsExpired()) Sleep(10);
    if (jobRunning_) {
      ReportError("Focus job still running");
      return false;
    }
  }
  // Needed even when no job runs: a finished thread stays joinable until it is joined, and
  // assigning a new thread over it would end the process.
  if (worker_.joinable()) worker_.join();
  stop_ = false;
  return true;
}

bool CFocus::Cleanup() {
  if (!JoinJob()) return false;
  // Polling ends before the command object goes, since Update calls through it.
  if (ManualControl()) UnregisterFromPolling();
  if (command_ && kind_ == kFs) command_->SetMode(0, 8);
  command_.reset();
  return true;
}

bool CFocus::RebootDevice() {
  // During a section the stop is skipped and the reboot follows directly.
  if (!IsSectioning()) GoWithSpeed(0);
  return Reboot();
}

// Follows a drive that is turned by hand. Nothing happens while polling is suspended, which moves
// and sections do around their own motion.
void CFocus::Update() {
  if (!command_ || !RegisteredForPolling() || pollingSuspended_ || IsSimulated()) return;
  {
    std::lock_guard<std::recursive_mutex> guard(polling_);
    unsigned char moving = 0;
    // A position is taken only from a drive at rest; a moving drive or a failed read waits for the
    // next poll.
    if (!command_->ReadTrapezFlag(moving) || moving) return;
    ReadPositionFromHW();
    // With mode 4 on the target follows the hand, so the next relative move starts from where the
    // user left the focus.
    if (mode4_) lastTarget_ = position_;
  }
  // Called after the polling lock is released, because it takes the system lock and may move the
  // fine focus.
  FirePositionChanged(true);
}

// Sends the position event only when the reported position differs from the last one sent. Without
// a hardware system nothing is sent or remembered.
void CFocus::FirePositionChanged(bool movedByPolling) {
  if (!CHardwareSystem::Current()) return;
  SystemLock lock;
  // A hand move of the focus leaves the fine focus where it was: it goes back
  // to its zero, unless it holds the focus for a section of its own.
  if (movedByPolling && !held_ && position_ != internalAtReport_)
    if (CHighResFoc* zfin = HighResFocus(); zfin && zfin->ReadPosition() != 0.0) zfin->MoveToPosition(0.0);
  // Read after the fine focus may have been sent to zero, so its part is taken as it is now.
  const double reported = ReportedPosition();
  // The comparison leaves out the user offset, which is added only to the event's value. A change
  // of that offset alone therefore sends nothing, unless lastReported_ is reset first as
  // ZeroPosition does.
  if (reported == lastReported_) return;
  FireHardwareEvent(kEventFocus, Name(), 1, CComVariant(reported + userOffset_));
  lastReported_ = reported;
  internalAtReport_ = position_;
}

void CFocus::FireZeroChanged() {
  if (!CHardwareSystem::Current()) return;
  FireHardwareEvent(kEventFocus, Name(), 2, CComVariant(0.0));
}

bool CFocus::ReadPositionFromHW() {
  if (!Accessible()) return false;
  double steps = 0;
  // A failed read leaves both the step count and position_ at their last values.
  if (!command_->GetFoc(steps)) {
    ReportError("ReadPositionFromHW");
    return false;
  }
  stepPosition_ = long(std::lround(steps));
  position_ = InternalFromSteps(steps);
  return true;
}

// Rest is tested before stop_ and the time limit, so a drive already standing gives true even when
// a stop was requested. False covers a failed read, a stop and a time-out; only the time-out is
// reported here.
bool CFocus::WaitNotMoving() {
  CTimeout timeout(kDriveWaitMs);
  for (;;) {
    short mode = 0;
    if (!command_->GetMode(mode, 1)) return false;
    if ((mode & 1) == 0) return true;
    if (stop_) return false;
    if (timeout.IsExpired()) {
      ReportErrorCode(203);
      return false;
    }
    Sleep(kPollMs);
  }
}

// Sleeps first, which gives a move just commanded time to show in the flag, then polls for up to
// kDriveWaitMs. Without an accessible drive there is nothing to wait for and the answer is true.
bool CFocus::WaitWhileMoving(DWORD milliseconds) {
  if (!Accessible()) return true;
  Sleep(milliseconds);
  CTimeout timeout(kDriveWaitMs);
  for (;;) {
    unsigned char moving = 0;
    if (!command_->ReadTrapezFlag(moving)) return false;
    if (!moving) return true;
    // stop_ counts only inside a job. GoWithSpeed sets it even when no job runs and must still be
    // able to wait here for the standstill.
    if (stop_ && jobRunning_) return false;
    // A drive still moving after the wait is left to its caller unreported.
    if (timeout.IsExpired()) return false;
    Sleep(kPollMs);
  }
}

bool CFocus::IsBusy() {
  if (!Accessible()) return false;
  // A job or a hold counts as busy without asking the drive, also in the pauses between a job's
  // moves.
  if (jobRunning_ || held_) return true;
  unsigned char trapez = 0;
  short mode = 0;
  return (command_->ReadTrapezFlag(trapez) && trapez) || (command_->GetMode(mode, 1) && (mode & 1));
}

// Keeps the sum of both drives at the wanted place. With the fine focus at 3 a target of 100
// becomes 103, or 97 on an Ulvi stand. The part is read before the fine focus is sent to zero, and
// if that move is refused the target stays unchanged.
double CFocus::TakeOverCoupledPart(double target) {
  // The coupled fine focus gives its part to the focus and goes to zero,
  // unless it holds the focus for a z-section of its own.
  if (const std::optional<double> part = held_ ? std::nullopt : CoupledPart();
      part && HighResFocus()->MoveToPosition(0.0))
    return target + *part;
  return target;
}

// Starts a move and returns without waiting for its end; callers follow with WaitWhileMoving when
// they need the drive at rest. Motion already under way is waited for first.
bool CFocus::MoveToPosition(double target, bool fire) {
  if (!command_) return false;
  target = TakeOverCoupledPart(target);
  if (IsSimulated()) {
    MotorOn(true);
    target = std::clamp(target, lower_, upper_);
    // The simulation lands on whole steps as a drive would: with step 0.05 and no correction, 1.23
    // is 24.6 steps, rounds to 25 and gives 1.25.
    position_ = std::round((target + correction_) / stepSize_) * stepSize_ - correction_;
    stepPosition_ = long(std::lround((position_ + correction_) / stepSize_));
    if (fire) FirePositionChanged(false);
    return true;
  }
  if (!Accessible()) return false;
  // A stop request skips the move and still answers true, so true doesn't prove that the drive
  // moved.
  if (stop_) return true;
  if (!WaitNotMoving()) return false;
  MotorOn(true);
  // The inverse of InternalFromSteps. With refraction 1, step 0.05 and correction 0.5, target 10
  // becomes 210 steps, and 210 steps read back as 10.
  const bool moved = command_->MoveFoc((target + correction_) / (refraction_ * stepSize_));
  // From here position_ holds the commanded target, not a measured place, until the drive is read
  // again.
  position_ = target;
  if (!moved) ReportErrorCode(240);
  // No events go out for moves within a section, whichever focus makes it.
  if (fire && !IsSectioning()) FirePositionChanged(false);
  return moved;
}

// Moves, waits for the drive and reads where it ended, all under the stepping lock. The lock is
// recursive, so one thread may nest stepped moves.
bool CFocus::MoveStep(double target) {
  if (!command_ || held_) return false;
  // Remembers the nominal target without offset or miss. The next section step adds to this value,
  // so small errors don't add up over a stack.
  lastStepped_ = target;
  MotorOn(true);
  if (IsSimulated()) return MoveToPosition(target, false);
  std::lock_guard<std::recursive_mutex> guard(stepping_);
  // The learned offset is added only in step mode 3; the other modes send the plain target.
  const bool moved = MoveToPosition(target + (zStepMode_ == 3 ? steppingOffset_ : 0), false);
  TakeSteppedPosition(kPollMs);
  return moved;
}

void CFocus::TakeSteppedPosition(DWORD settleMs) {
  WaitWhileMoving(settleMs);
  ReadPositionFromHW();
}

// Differs from MoveStep in that the offset is added in every step mode and corrected after the
// move.
bool CFocus::MoveStepCorrected(double target) {
  if (!command_ || held_) return false;
  lastStepped_ = target;
  MotorOn(true);
  if (IsSimulated()) return MoveToPosition(target, false);
  std::lock_guard<std::recursive_mutex> guard(stepping_);
  return CorrectedStep(target);
}

// With step 0.05, refraction 1 and offset 0.1, target 10 is sent as 10.1. If the drive ends at
// 9.9, the miss of 0.1 exceeds one step and the move is repeated; if it ends at 9.9 again, the
// offset grows to 0.2 for the next step.
bool CFocus::CorrectedStep(double target) {
  const double e = refraction_ * stepSize_;
  bool moved = MoveToPosition(target + steppingOffset_, false);
  TakeSteppedPosition(kPollMs);
  if (std::abs(target - position_) > e) {
    moved = MoveToPosition(target + steppingOffset_, false) && moved;
    TakeSteppedPosition(2 * kPollMs);
  }
  const double diff = target - position_;
  // The second test also lets a miss of about one step count, within 0.01, so rounding in the
  // subtraction doesn't decide whether the offset learns.
  if (std::abs(diff) > e || std::abs(std::abs(diff) - e) < 0.01) steppingOffset_ += diff;
  // An offset of a micrometre or more is reported and dropped, so the next step starts learning
  // from 0 again.
  if (std::abs(steppingOffset_) >= 1.0) {
    char text[96];
    std::snprintf(text, sizeof text, "PosCorr exceed: %.2lf %.2lf %.2lf", steppingOffset_, target, position_);
    ReportError(text);
    steppingOffset_ = 0;
  }
  return moved;
}

bool CFocus::MoveToPosCorr(double target) {
  if (!command_) return false;
  ReadPositionFromHW();
  // The previous state is kept and put back at the end, so a caller that had already suspended
  // polling keeps it suspended.
  const bool polling = pollingSuspended_.exchange(true);
  MotorOn(true);
  const double d = refraction_ * stepSize_ * 20 + 1;
  bool ok = true;
  // The first leg is left out when the drive already stands at its end.
  if (position_ != target - d) {
    ok = MoveToPosition(target - d, true) && ok;
    WaitWhileMoving(kPollMs);
  }
  // A stop during the first leg skips the others; polling is still restored below.
  if (!stop_) {
    ok = MoveToPosition(target - d / 2, true) && ok;
    WaitWhileMoving(kPollMs);
    ok = MoveStep(target) && ok;
    WaitWhileMoving(kPollMs);
  }
  pollingSuspended_ = polling;
  return ok;
}

// A speed above 0.001 in size starts a motion that runs until it is stopped; anything smaller,
// zero included, is a stop request.
bool CFocus::GoWithSpeed(double speed) {
  if (!command_) return false;
  MotorOn(true);
  if (IsSimulated()) return true;
  if (std::abs(speed) > 0.001) {
    if (!command_->GoFoc(speed)) {
      ReportError("GoWithSpeed");
      return false;
    }
    // Only a quick start leaves sectioning_ set with the drive waiting ahead of the stack, so here
    // the call returns shortly before the stack start is reached.
    if ((kind_ == kTolmarin || kind_ == kFs) && sectioning_) SynchroniseWithQuickStart(speed);
    return true;
  }
  // Also makes a running job leave its waits and skip its remaining moves; RunJob clears the flag
  // when that job ends.
  stop_ = true;
  const bool stopped = command_->StopFoc();
  WaitWhileMoving(0);
  ReadPositionFromHW();
  FirePositionChanged(false);
  if (kind_ == kFs) {
    command_->GoFoc(maxSpeed_);
    command_->StopFoc();
  }
  // Outside a job the request has done its work: later moves go ahead.
  if (!jobRunning_) stop_ = false;
  if (!stopped) ReportError("GoWithSpeed");
  return stopped;
}

void CFocus::SynchroniseWithQuickStart(double speed) {
  if (!ReadPositionFromHW()) return;
  if (kind_ == kFs) {
    // Right after the go the FS drive may still stand at the job target:
    // timing from there would start the section late.
    const double away = std::abs(command_->CalcAccelerationDistance(speed)) / 10;
    // Rereads at most ten times, until the drive has left the job target by a tenth of its
    // acceleration distance.
    for (int reread = 0; reread < 10 && std::abs(position_ - jobTarget_) < away; ++reread)
      if (!ReadPositionFromHW()) return;
  }
  // Past the start in the direction of travel there is nothing left to wait for, so the overrun is
  // reported and the call returns at once.
  const bool reached = speed > 0 ? position_ >= stackStart_ : position_ <= stackStart_;
  if (reached) {
    ReportError("Overrun ZSectStart1");
    return;
  }
  const double leadMs = kind_ == kFs ? 70 : 50;
  // Distance and speed have the same sign here, so the time is positive. With 20 micrometres to go
  // at 100 per second it is 200 ms, and the sleep lasts 130 ms for kFs or 150 ms otherwise.
  const double untilStartMs = (stackStart_ - position_) / speed * 1000;
  if (untilStartMs > leadMs)
    Sleep(DWORD(untilStartMs - leadMs));
  else
    ReportError("Overrun ZSectStart2");
}

bool CFocus::WorkPosition(bool work) {
  if (!command_) return false;
  MotorOn(true);
  if (IsSimulated()) {
    MoveToPosition(work ? 0.0 : -10000.0, true);
    return true;
  }
  CTimeout timeout(kDriveWaitMs);
  short state = 0;
  for (;;) {
    if (!command_->GetFocWorkPos(state)) return false;
    // States 1 and 4 are the two the loop accepts as settled; any other is polled again until the
    // time limit.
    if (state == 1 || state == 4) break;
    if (timeout.IsExpired()) {
      ReportErrorCode(203);
      return false;
    }
    Sleep(kPollMs);
  }
  // State 1 answers a request for the work position and state 4 a request to leave it; if the
  // drive is already there, no command is sent.
  if ((state == 1) == work) return true;
  if (command_->SetFocWorkPos(work)) return true;
  ReportError("WorkPosition");
  return false;
}

bool CFocus::ZeroPosition() {
  if (!command_) return false;
  bool ok = true;
  {
    // Held across the mark shift, the zeroing and the events. FirePositionChanged locks again
    // inside, so the system lock must allow nesting on one thread. The marks are shifted while
    // position_ still has its old value: at 12 they move by -12.
    SystemLock lock;
    if (!IsFsStand()) {
      FireZeroChanged();
      // Forces the next position event out, even when the position equals the last one reported.
      lastReported_ = kNothingReported;
      FirePositionChanged(false);
      return true;
    }
    // The drive's own zero moves the coordinates under the marks: their Z
    // follows so that they stay where they are on the specimen.
    if (CStageOle* stage = CStageOle::Devices().Find("Stage")) stage->ShiftMarksZ(-position_);
    if (IsSimulated()) {
      position_ = lastTarget_ = 0;
      stepPosition_ = 0;
    } else {
      // The chain stops at the first failure, so the zero is sent only to an accessible drive at
      // rest.
      ok = Accessible() && WaitNotMoving() && command_->SetFoc(0);
      lastTarget_ = 0;
      // The new position is read from the drive and not assumed to be 0, so a failed zeroing still
      // shows the real place.
      ReadPositionFromHW();
    }
    // Clients hear where the focus stands, zeroed or not.
    FireZeroChanged();
    FirePositionChanged(false);
  }
  if (!ok) ReportError("ZeroPosition");
  return ok;
}

// The exchange on jobRunning_ is the gate: of two callers at once only one gets through. The job's
// fields are written after it and before the thread starts, so the worker sees them complete.
bool CFocus::StartJob(Job job, double target) {
  if (jobRunning_.exchange(true)) return false;
  // The previous worker clears jobRunning_ before it sends its last event, so this join may wait
  // for that event to finish.
  if (worker_.joinable()) worker_.join();
  job_ = job;
  jobTarget_ = target;
  stop_ = false;
  worker_ = std::thread([this] { RunJob(); });
  return true;
}

// The body of a job, on the worker or on the caller's thread. It expects jobRunning_ to be claimed
// already and gives it back itself.
void CFocus::RunJob() {
  // A section the fine focus runs on its own keeps the focus where it stands:
  // the job does nothing, and a later one may start.
  if (held_ && !own_) {
    jobResult_ = false;
    job_ = kNoJob;
    jobRunning_ = false;
    return;
  }
  bool result = false;
  switch (job_) {
    case kStartJob:
      // Mode 4 goes off before the approach and comes back on after the finish, so it stays off
      // between the steps of a section.
      SetFocusMode(0, 4);
      result = StartJobWork();
      break;
    case kStepJob: result = StepJobWork(); break;
    case kFinishJob:
      result = FinishJobWork();
      SetFocusMode(1, 4);
      break;
    case kMoveJob: result = MoveToPosition(jobTarget_, true); break;
    case kMoveCorrectedJob: result = MoveToPosCorr(jobTarget_); break;
    case kLowerEndJob:
    case kUpperEndJob: {
      double end = 0;
      result = FindEndPos(end, job_ == kLowerEndJob);
      break;
    }
    default: break;
  }
  jobResult_ = result;
  // The stop request belonged to this job; left set, it would make later moves return without
  // moving.
  stop_ = false;
  job_ = kNoJob;
  // A client answering the last position may find the focus idle already.
  jobRunning_ = false;
  FirePositionChanged(false);
}

// Leaves the result in jobResult_, as a worker job does, and returns it once RunJob is through.
bool CFocus::RunJobHere(Job job, double target) {
  if (jobRunning_.exchange(true)) return false;
  if (worker_.joinable()) worker_.join();
  job_ = job;
  jobTarget_ = target;
  stop_ = false;
  RunJob();
  return jobResult_;
}

bool CFocus::MoveToPositionThread(double target) {
  if (!command_) return false;
  lastTarget_ = target;
  MotorOn(true);
  if (IsSimulated()) return MoveToPosition(target, true);
  return StartJob(kMoveJob, target);
}

bool CFocus::MoveToPosCorrThread(double value, bool absolute) {
  if (!command_ || jobRunning_) return false;
  // Relative moves build on the last target, not on the measured position: from 100, two moves by
  // 5 aim at 110 even if the first ended at 104.95. The simulation with mode 4 on starts from
  // position_.
  if (absolute)
    lastTarget_ = value;
  else
    lastTarget_ = (IsSimulated() && mode4_ ? position_ : lastTarget_) + value;
  MotorOn(true);
  if (IsSimulated()) return MoveToPosition(lastTarget_, true);
  return StartJob(kMoveCorrectedJob, lastTarget_);
}

bool CFocus::MoveRelativeOrAbsolute(double value, bool absolute) {
  // A held focus stands for the fine focus's section: no offset enters it.
  if (!command_ || jobRunning_ || held_) return false;
  const double base = IsSimulated() && mode4_ ? position_ : lastTarget_;
  const double target = absolute ? value : base + value;
  // A move by nothing counts as done and leaves the drive alone.
  if (target == base) return true;
  lastTarget_ = target;
  MoveToPosCorr(target);
  WaitWhileMoving(0);
  FirePositionChanged(false);
  return true;
}

bool CFocus::SetFocusMode(long value, int which) {
  if (!command_) return false;
  if (which == 4) {
    mode4_ = value != 0;
    if (kind_ == kZmExt) MotorOn(mode4_);
  } else if (which == 5) {
    mode5_ = value != 0;
  }
  if (IsSimulated()) return true;
  CHardwareSystem* system = CHardwareSystem::Current();
  // The update thread is paused around the mode change and then put back to its earlier state, so
  // a caller that had paused it finds it still paused.
  const bool paused = system && system->UpdateThread().Paused();
  if (system) system->UpdateThread().SetPaused(true);
  const bool ok = command_->SetMode(int(value), which);
  if (system) system->UpdateThread().SetPaused(paused);
  return ok;
}

// In the simulation a mode other than 4 or 5 answers true and leaves value untouched, so callers
// should initialise it.
bool CFocus::GetFocusMode(long& value, int which) {
  if (!command_) return false;
  if (which == 4 || which == 5) {
    value = which == 4 ? mode4_ : mode5_;
    if (IsSimulated() || (kind_ == kZmExt && which == 4)) return true;
  } else if (IsSimulated()) {
    return true;
  }
  short mode = 0;
  if (!command_->GetMode(mode, which)) return false;
  value = mode;
  return true;
}

double CFocus::GetUpperLimit() {
  if (!command_) return 0.0;
  long steps = 0;
  // A failed read keeps the last known limit, and that is what the caller gets.
  if (!IsSimulated() && command_->GetUpperLimit(steps)) upper_ = double(steps) * stepSize_;
  return upper_;
}

double CFocus::GetLowerLimit() {
  if (!command_) return 0.0;
  long steps = 0;
  if (!IsSimulated() && command_->GetLowerLimit(steps)) lower_ = double(steps) * stepSize_;
  return lower_;
}

bool CFocus::SetUpperLimit(double limit) {
  if (!command_) return false;
  if (IsSimulated()) {
    upper_ = limit;
    // In the simulation a focus beyond the new limit is moved back onto it.
    if (position_ > limit) MoveToPosition(limit, true);
    return true;
  }
  return command_->SetUpperLimit(std::lround(limit / stepSize_));
}

bool CFocus::SetLowerLimit(double limit) {
  if (!command_) return false;
  if (IsSimulated()) {
    lower_ = limit;
    if (position_ < limit) MoveToPosition(limit, true);
    return true;
  }
  return command_->SetLowerLimit(std::lround((ReadPosition(true) - limit) / stepSize_));
}

// The sign is dropped, so the answer is a magnitude and the caller has to keep the direction.
double CFocus::CalcNearestSpeed(double speed) { return command_ ? command_->CalcNearestSpeed(std::abs(speed)) : 0.0; }

// With fromHardware the drive is read and the coupled part added. Without it a real drive isn't
// asked: the last target is returned without the coupled part, and position_ is set to it.
double CFocus::ReadPosition(bool fromHardware) {
  if (!command_) return 0.0;
  const double part = fromHardware ? CoupledPart().value_or(0.0) : 0.0;
  if (!IsSimulated()) {
    if (fromHardware) {
      ReadPositionFromHW();
    } else {
      position_ = lastTarget_;
      return lastTarget_;
    }
  }
  return part + position_;
}

double CFocus::ReadStep() { return command_ ? command_->StepSize() : 0.0; }

// The query also switches coupling off when the fine focus is missing or inaccessible. It doesn't
// come back by itself; SetConnectZfinToFocus has to turn it on again.
bool CFocus::GetConnectZfinToFocus() {
  CHighResFoc* zfin = HighResFocus();
  if (!zfin || !zfin->IsAccessible()) coupled_ = false;
  return coupled_;
}

void CFocus::SetConnectZfinToFocus(bool on) {
  coupled_ = on;
  GetConnectZfinToFocus();
  // Coupling changes the reported position even when nothing moves, so the drive is read and
  // clients are told.
  ReadPositionFromHW();
  FirePositionChanged(false);
}

long CFocus::ReadStepPositionWithoutCorr() {
  if (command_ && (kind_ == kZm || kind_ == kZmExt) && Accessible()) {
    long steps = 0;
    if (command_->GetFocWithoutCorr(steps)) return steps;
  }
  return stepPosition_;
}

// A first start at 100 with offset 10 sets the reference to 100 and the stack start to 90. A later
// start restores that pair and ignores its own offset, so a whole series shares one place even if
// the focus has moved since.
bool CFocus::TakeReference(double offset, bool firstStart) {
  if (firstStart) {
    MotorOn(true);
    ReadPositionFromHW();
    reference_ = rememberedReference_ = position_;
    stackStart_ = rememberedStart_ = reference_ - offset;
    hasReference_ = true;
    return true;
  }
  if (!hasReference_) {
    ReportError("No reference position for a later start of the series");
    return false;
  }
  reference_ = rememberedReference_;
  stackStart_ = rememberedStart_;
  return true;
}

void CFocus::HoldForZfinSection(double) { held_ = true; }

// The section is over, also when the fine focus ended it on its own: the
// focus owns none any more.
bool CFocus::ReleaseFromZfinSection() {
  // Only a hold that was in force turns mode 4 back on; a release without one leaves the drive's
  // mode alone.
  const bool wasHeld = held_;
  held_ = own_ = false;
  if (wasHeld) SetFocusMode(1, 4);
  return true;
}

bool CFocus::ZSectStartZfin(double position, double step, double height) {
  CHighResFoc* zfin = HighResFocus();
  // The flags are set only after the fine focus accepted the section, so a refused start leaves
  // the focus free.
  if (held_ || own_ || !zfin || !zfin->ZSectStart(position, step, height)) return false;
  held_ = own_ = true;
  return true;
}

bool CFocus::ZSectStepZfin() {
  CHighResFoc* zfin = HighResFocus();
  return held_ && own_ && zfin && zfin->ZSectStep();
}

bool CFocus::ZSectFinishZfin() {
  if (!held_ || !own_) return false;
  // Cleared first: a failing finish never leaves the focus held.
  held_ = own_ = false;
  CHighResFoc* zfin = HighResFocus();
  return zfin && zfin->ZSectFinish();
}

// Drives below the stack and climbs to its start in corrected steps, so the stepping offset is
// already learned when the first section is taken.
bool CFocus::StartJobWork() {
  if (sectioning_ || !command_ || held_) return false;
  MotorOn(true);
  own_ = false;
  pollingBeforeSection_ = pollingSuspended_.exchange(true);
  sectioning_ = true;
  steppingOffset_ = IsSimulated() ? 0 : 2 * stepSize_;
  // Small stack steps get more approach steps: 0.3 starts 14 steps or 4.2 micrometres below, 2
  // starts 3 steps or 6 micrometres below.
  int n = stackStep_ < 0.5 ? 14 : 3;
  double approach = stackStep_;
  if (IsTolmarinStandNotFs()) {
    n = stackStep_ > 3.3 ? 3 : 6;
    // Splits about 10 micrometres into n parts cut to whole drive steps. With step 0.05, six parts
    // are 1.65 each and three parts 3.3 each, 9.9 in all either way.
    approach = std::floor(10.0 / n / stepSize_) * stepSize_;
  }
  const bool result = MoveToPosition(stackStart_ - n * approach, false);
  WaitWhileMoving(0);
  lastStepped_ = position_;
  for (int i = 0; i < n; ++i) MoveStepCorrected(lastStepped_ + approach);
  Sleep(100);
  // Equals the stack start, so the first step job aims exactly one stack step above it, whatever
  // the approach added up to.
  lastStepped_ = reference_ - startArgument_;
  pollingSuspended_ = pollingBeforeSection_;
  return result;
}

bool CFocus::StepJobWork() {
  if (!sectioning_ || !command_) return false;
  // A section owned through the fine focus is stepped there; a hold without ownership refuses the
  // step.
  if (held_ || own_) return own_ && ZSectStepZfin();
  const double e = refraction_ * stepSize_;
  switch (zStepMode_) {
    case 0: return MoveStepCorrected(lastStepped_ + stackStep_);
    case 1: {
      const double s = stackStep_ / e;
      // Rounds the stack step to b whole drive steps and splits it into two moves. For 0.25 at
      // 0.05 per step, s is 5, a is 3 and b is 5, so the moves are 3 and 2 steps.
      const double a = std::floor((s + 1) * 0.5), b = std::floor(s + 0.5);
      const bool first = MoveStep(lastStepped_ + a * e);
      // Starts from lastStepped_ as the first move left it, and runs even if that move failed; the
      // result needs both.
      return MoveStep(lastStepped_ + (b - a) * e) && first;
    }
    case 2:
    case 3: return MoveStep(lastStepped_ + stackStep_);
    default: return false;
  }
}

bool CFocus::FinishJobWork() {
  if (!sectioning_ || !command_ || (held_ && !own_)) return false;
  // Cleared before the return move, because MoveToPosition keeps its events back while a section
  // is on.
  sectioning_ = false;
  pollingSuspended_ = pollingBeforeSection_;
  if (own_) {
    const bool finished = ZSectFinishZfin();
    own_ = false;
    return finished;
  }
  return MoveToPosCorr(reference_);
}

bool CFocus::ZSectStartThread(double position, double step, double height) {
  if (!command_ || jobRunning_ || held_) return false;
  MotorOn(true);
  ReadPositionFromHW();
  // Sets the reference for this section alone; the remembered pair that a series of waiting starts
  // reuses isn't touched.
  reference_ = position_;
  stackStart_ = position;
  startArgument_ = reference_ - position;
  stackStep_ = step;
  height_ = height;
  return StartJob(kStartJob, 0);
}

bool CFocus::ZSectStepThread() {
  if (!command_ || jobRunning_ || (held_ && !own_)) return false;
  return StartJob(kStepJob, 0);
}

bool CFocus::ZSectFinishThread() {
  if (!command_ || jobRunning_ || (held_ && !own_)) return false;
  return StartJob(kFinishJob, 0);
}

bool CFocus::ZSectStartWait(double offset, double step, double height, bool firstStart) {
  // A refused start leaves the series' reference alone.
  if (!command_ || jobRunning_ || held_ || sectioning_) return false;
  if (!TakeReference(offset, firstStart)) return false;
  // Derived from the pair TakeReference chose, since a later start of a series doesn't use the
  // offset passed in.
  startArgument_ = reference_ - stackStart_;
  stackStep_ = step;
  height_ = height;
  const bool started = RunJobHere(kStartJob, 0);
  WaitWhileMoving(0);
  return started;
}

bool CFocus::ZSectStepWait() {
  if (!command_ || jobRunning_ || held_) return false;
  MotorOn(true);
  const bool stepped = RunJobHere(kStepJob, 0);
  WaitWhileMoving(0);
  return stepped;
}

bool CFocus::ZSectFinishWait() {
  if (!command_ || jobRunning_ || held_) return false;
  const bool finished = RunJobHere(kFinishJob, 0);
  WaitWhileMoving(0);
  return finished;
}

bool CFocus::ZSectQuickStartWait(double offset, double step, double height, bool firstStart) {
  if (!command_ || jobRunning_ || held_) return false;
  if (!TakeReference(offset, firstStart)) return false;
  startArgument_ = offset;
  stackStep_ = step;
  height_ = height;
  // Set before the move, so the approach sends no events from MoveToPosition and a following
  // GoWithSpeed synchronises with the stack start on the kinds that support it.
  sectioning_ = true;
  const bool moved = RunJobHere(kMoveCorrectedJob, stackStart_);
  WaitWhileMoving(0);
  return moved;
}

long CFocus::ZSectQuickStartFSWait(double offset, double step, double height, double speed, bool firstStart) {
  if (!command_ || !Accessible() || jobRunning_ || held_) return -1;
  if (!TakeReference(offset, firstStart)) return -1;
  startArgument_ = offset;
  stackStep_ = step;
  height_ = height;
  sectioning_ = true;
  const double v = CalcNearestSpeed(speed);
  // The run-up: the drive waits this far below the stack start so that it can be at full speed
  // there. With a stack start of 90 and a run-up of 2 it waits at 88.
  double a = command_->CalcAccelerationDistance(v);
  long result = command_->CalcTimeForAcceleration(v);
  if (kind_ == kFs) {
    // A run-up longer than the free working distance is reported and left out for kFs, and the
    // returned time becomes 0. Without a current objective the distance is 0, so any positive
    // run-up is refused.
    if (a > FreeWorkingDistance()) {
      ReportError("FreeWorkingDistance too small");
      a = 0;
      result = 0;
    }
  }
  if (!RunJobHere(kMoveCorrectedJob, stackStart_ - a)) result = -1;
  WaitWhileMoving(0);
  return result;
}

double CFocus::FreeWorkingDistance() const {
  CObjRevOle* revolver = CObjRevOle::Devices().Find("OBJREV");
  CObjectiveOle* objective = nullptr;
  if (!revolver || !revolver->ReturnCurrentObjective(objective) || !objective) return 0;
  // Converted to micrometres, the unit of the run-up it is compared with: 0.17 becomes 170.
  return objective->FreeWorkingDistance() * 1000;  // millimetres
}

// Answers a known end at once with focus event 2 and starts no search. If another job is running,
// event 4 carries a text saying which case it is.
bool CFocus::FindEndStart(bool lower) {
  if (!command_ || (held_ && !own_)) return false;
  double known = 0;
  if (lower ? FindLowerEndPos(known) : FindUpperEndPos(known)) {
    command_->FireFocusEvent(2, CComVariant(known));
    return true;
  }
  if (jobRunning_) {
    const Job same = lower ? kLowerEndJob : kUpperEndJob;
    const char* text = job_ == same ? (lower ? "thread FindLowerEndPos already runs" : "thread FindUpperEndPos already runs")
                                    : "an other focus thread is running";
    command_->FireFocusEvent(4, CComVariant(text));
    return false;
  }
  command_->SetAbort(false);
  // Cleared before the job starts, since the worker could finish before StartJob returns; a
  // refused start sets it again.
  command_->SetReady(false);
  if (StartJob(lower ? kLowerEndJob : kUpperEndJob, 0)) return true;
  command_->SetReady(true);
  return false;
}

// Acts on the drive and the command object's abort flag and leaves stop_ alone.
void CFocus::FindEndAbort() {
  if (!command_) return;
  command_->StopFoc();
  command_->SetAbort(true);
}

bool CFocus::FindEndReady() { return command_ && command_->Ready(); }

// The position is written only when the end is known; otherwise the caller's value stays.
bool CFocus::FindLowerEndPos(double& position) {
  if (!command_ || !command_->LowerEndKnown()) return false;
  position = command_->LowerEnd();
  return true;
}

bool CFocus::FindUpperEndPos(double& position) {
  if (!command_ || !command_->UpperEndKnown()) return false;
  position = command_->UpperEnd();
  return true;
}

// The command object searches in drive steps, and the result is stored in micrometres: 4000 steps
// of 0.05 become 200. Once an end is known, later calls return it without moving the drive.
bool CFocus::FindEndPos(double& position, bool lower) {
  if (!command_) return false;
  const bool known = lower ? command_->LowerEndKnown() : command_->UpperEndKnown();
  if (!known) {
    if (!command_->FindEndPos(position, lower)) return false;
    if (lower)
      command_->SetLowerEnd(position * stepSize_);
    else
      command_->SetUpperEnd(position * stepSize_);
  }
  position = lower ? command_->LowerEnd() : command_->UpperEnd();
  return true;
}

bool CFocus::FindEndWait(double& position, bool lower) {
  if (!command_) return false;
  double known = 0;
  const bool isKnown = lower ? FindLowerEndPos(known) : FindUpperEndPos(known);
  // While another job runs, an unknown end gives false at once and position isn't written.
  if (isKnown || jobRunning_) {
    if (isKnown) position = known;
    return isKnown;
  }
  // A failed search is no success: the answer is whether the end is known.
  RunJobHere(lower ? kLowerEndJob : kUpperEndJob, 0);
  position = lower ? command_->LowerEnd() : command_->UpperEnd();
  return lower ? command_->LowerEndKnown() : command_->UpperEndKnown();
}

}  // namespace yrel::hardware
