/*
 * Drives a motorised or piezo XY stage, real or simulated. ReadFieldsData loads the settings, and
 * Init then picks the command object for the link, so both must run before a move.
 * MoveToPositionThread queues targets as step counts; a worker thread drives the axes, corrects
 * once and fires the events, while Update polls the position. x_ and y_ are kept without XOffset
 * and YOffset, which the events and the from-memory read add. The X position also feeds the ZFIN
 * focus, relative to a null taken at Init.
 */
#include "hardware/microscope/Stage.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "hardware/core/BootCollection.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/core/RegistrySettings.h"
#include "hardware/core/Timeout.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/microscope/CmdStagePiezo.h"
#include "hardware/microscope/CmdStageQuorix.h"
#include "hardware/microscope/CmdStageTembral.h"
#include "hardware/microscope/FocusOle.h"
#include "hardware/microscope/HighResFocOle.h"
#include "platform/atl/CComVariant.h"
#include "platform/base/Clock.h"

namespace yrel::hardware {
namespace {

constexpr long kCanBus = 501, kSerialPort = 502;
constexpr int kPollMs = 50, kThreadPassMs = 10;
constexpr const char* kRegistryKey = "Ketra";
constexpr const char* kStepKey = "Ketra\\Stage";

// Factors of the correction pass in MoveThread. All stages share them, and they are atomic because
// one stage's Init may write them while another's move thread reads.
std::atomic<int> deltaFactorX{1}, deltaFactorY{2};

}  // namespace

int CStage::DeltaFactorX() { return deltaFactorX; }
int CStage::DeltaFactorY() { return deltaFactorY; }

unsigned CStage::TimeoutOf(int speedIndex) {
  // Lower indices get the longer wait. An index outside the table is clamped, so -1 gives 300000.
  static const unsigned timeouts[kSpeedIndices] = {300000, 30000, 10000};
  return timeouts[std::clamp(speedIndex, 0, kSpeedIndices - 1)];
}

CStage::~CStage() { Release(); }

// Bad step sizes, directions, speed limits or frequency are reported but do not stop the load: the
// result is TRUE and the bad value stays in its member.
BOOL CStage::ReadFieldsData(const DeviceRecord& record) {
  // An unknown kind leaves the previous one in force.
  if (const int kind = KindOfRecord(record, "Kind"); kind == kMotorised || kind == kPiezo) kind_ = kind;
  ReadCommonFields(record, "Control");
  ParseDummyMode();
  auto real = [&record](const char* column, double fallback = 0.0) {
    double value = 0;
    return record.ReadDouble(column, value) ? value : fallback;
  };
  auto integer = [&record](const char* column) {
    long value = 0;
    return record.ReadInt(column, value) ? value : 0L;
  };
  xStep_ = real("X Step Size");
  if (xStep_ == 0) ReportError("StepSize X Error");
  yStep_ = real("Y Step Size");
  if (yStep_ == 0) ReportError("StepSize Y Error");
  xDir_ = int(integer("X Dir"));
  if (xDir_ != 1 && xDir_ != -1) ReportError("Direction X Error");
  yDir_ = int(integer("Y Dir"));
  if (yDir_ != 1 && yDir_ != -1) ReportError("Direction Y Error");
  // Negative values become 0 here; the clamp to the speed limits has to wait until those are read
  // below.
  xSpeed_ = std::max(real("X Speed"), 0.0);
  ySpeed_ = std::max(real("Y Speed"), 0.0);
  xAcceleration_ = int(std::max(integer("Motor X Acceleration"), 0L));
  yAcceleration_ = int(std::max(integer("Motor Y Acceleration"), 0L));
  // Pole, gain and zero of X, then of Y, in the slots of SetStageMotorParam.
  const char* motorColumns[6] = {"Motor X Pol", "Motor X Gain", "Motor X Zero",
                                 "Motor Y Pol", "Motor Y Gain", "Motor Y Zero"};
  // Each value is forced into the range of a byte: 300 becomes 255 and -5 becomes 0.
  for (int i = 0; i < 6; ++i) motor_[i] = std::clamp(integer(motorColumns[i]), 0L, 255L);
  minXSpeed_ = real("Min X Speed");
  if (!(minXSpeed_ > 0)) ReportError("MinSpeed X Error");
  minYSpeed_ = real("Min Y Speed");
  if (!(minYSpeed_ > 0)) ReportError("MinSpeed Y Error");
  maxXSpeed_ = real("Max X Speed");
  if (!(maxXSpeed_ > 0)) ReportError("MaxSpeed X Error");
  maxYSpeed_ = real("Max Y Speed");
  if (!(maxYSpeed_ > 0)) ReportError("MaxSpeed Y Error");
  frequency_ = real("Frequency");
  if (!(frequency_ > 0)) ReportError("Frequency Error");
  bool manual = false;
  SetManualControl(record.ReadBool("Control Manual", manual) && manual);
  for (int i = 0; i < kSpeedIndices; ++i) {
    char column[16];
    std::snprintf(column, sizeof column, "Speed %d", i);
    speeds_[i] = real(column);
  }
  // A bad range keeps the unclamped value rather than inventing one.
  if (minXSpeed_ <= maxXSpeed_) xSpeed_ = std::clamp(xSpeed_, minXSpeed_, maxXSpeed_);
  if (minYSpeed_ <= maxYSpeed_) ySpeed_ = std::clamp(ySpeed_, minYSpeed_, maxYSpeed_);
  SetMarkDistanceFromRecord(real("Mark Distance", kDefaultMarkDistance));
  // A record without the column counts as having a handwheel.
  bool handwheel = true;
  handwheel_ = record.ReadBool("Handwheel", handwheel) ? handwheel : true;
  SetTableName(kTable);
  return TRUE;
}

// A factor missing from the machine's registry is written there with the value in force, which is
// 1 for X and 2 for Y on a first run.
void CStage::LoadDeltaFactors() {
  const CRegistrySettings machine(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS);
  for (auto [name, factor] : {std::pair{"StageDeltaFactorX", &deltaFactorX}, std::pair{"StageDeltaFactorY", &deltaFactorY}}) {
    if (machine.EnumValues(kRegistryKey, name)) *factor = int(machine.ReadLong(kRegistryKey, name));
    else machine.WriteLong(kRegistryKey, name, *factor);
  }
}

// Asks the move thread to end and waits, since a move in progress can hold it in WaitForStop. On
// success the thread is joined and the flag is set again for the next start. On failure Init gives
// up and leaves the command object in place, because the thread still uses it.
bool CStage::StopMoveThread() {
  threadEnabled_ = false;
  CTimeout timeout(TimeoutOf(speedIndex_));
  while (threadRunning_ && !timeout.IsExpired()) Sleep(10);
  if (threadRunning_) {
    ReportError("Move thread of the stage does not end");
    return false;
  }
  if (moveThread_.joinable()) moveThread_.join();
  threadEnabled_ = true;
  return true;
}

BOOL CStage::Init() {
  LoadDeltaFactors();
  SetState(200);
  CInterfaces* link = InterfaceRegistry::Instance().Find(InterfaceText());
  if (!link) {
    ReportErrorCode(211);
    return FALSE;
  }
  // The move thread and polling both use command_, so both must be stopped before it is replaced.
  if (!StopMoveThread()) return FALSE;
  UnregisterFromPolling();
  command_.reset();
  // Targets queued before a reboot are dropped; otherwise the next thread would still drive to
  // them.
  pendingX_ = pendingY_ = kNoTarget;
  const bool simulated = IsSimulated();
  // The link decides first: on the CAN bus a piezo stage gets the Quorix command too, and only on
  // the serial port does the kind matter. Another link leaves command_ null and ends in error 211.
  if (link->Kind() == kCanBus) command_ = std::make_unique<CCmdStageQuorix>(simulated);
  else if (link->Kind() == kSerialPort && IsPiezo()) command_ = std::make_unique<CCmdStagePiezo>(simulated);
  else if (link->Kind() == kSerialPort) command_ = std::make_unique<CCmdStageTembral>(simulated);
  if (!command_) {
    ReportErrorCode(211);
    return FALSE;
  }
  command_->AttachSystem(IsSystemDummy());
  command_->SetQuiet(Quiet());
  command_->SetInterface(link, 0, nullptr, 0);
  if (IsPiezo()) {
    command_->SetRange(int(frequency_), int(frequency_));
    command_->SetResolution(1e-8);
    x_ = y_ = -40.0;
  }
  if (!command_->IsHwAccessible()) {
    ReportErrorCode(227);
    return FALSE;
  }
  if (!IsPiezo() && !InitMotorised()) return FALSE;
  // Brings x_ up to date before SetZfinNull below takes it as the ZFIN null.
  if (RealHardware()) {
    double x = 0, y = 0;
    if (!GetStagePosition(&x, &y)) {
      ReportError("Init Error");
      return FALSE;
    }
  }
  zfin_ = CHighResFocOle::Devices().Find("ZFIN");
  SetFocusObject(CFocusOle::Devices().Find("Focus"));
  SetZfinNull();
  SetState(201);
  if (ManualControl()) RegisterForPolling();
  LoadStageStep();
  return TRUE;
}

// Turns speeds into steps per sample period. With a step of 0.5, an X Speed of 1000, a timer of 64
// and a frequency of 10400, the period is 65 * 16 / 10400 = 0.1 and the controller speed 1000 /
// 0.5 * 0.1 = 200.
bool CStage::InitMotorised() {
  const double xSteps = std::fabs(xStep_), ySteps = std::fabs(yStep_);
  if (RealHardware()) {
    double tx = 0, ty = 0;
    // The first failing call skips the others. The arithmetic below still runs, but ok stays false
    // and the method ends with Init Error.
    bool ok = command_->SetStageMotorParam(motor_[0], motor_[1], motor_[2], motor_[3], motor_[4], motor_[5]) &&
              command_->SetStageAcceleration(xAcceleration_, yAcceleration_) && command_->GetSampleTimer(&tx, &ty);
    xSamplePeriod_ = (tx + 1) * 16 / frequency_;
    ySamplePeriod_ = (ty + 1) * 16 / frequency_;
    xControllerSpeed_ = static_cast<unsigned short>(long(xSpeed_ / xSteps * xSamplePeriod_));
    yControllerSpeed_ = static_cast<unsigned short>(long(ySpeed_ / ySteps * ySamplePeriod_));
    ok = ok && command_->SetStageSpeed(xControllerSpeed_, yControllerSpeed_);
    // Each entry is a share of the X controller speed: 200 with an X Speed of 1000 and a
    // configured speed of 250 gives 50. The same entry is later sent to both axes.
    for (int i = 0; i < kSpeedIndices; ++i)
      speedTable_[i] = static_cast<unsigned short>(long(xControllerSpeed_ * speeds_[i] / xSpeed_ + 0.5));
    // Has to come before SetMotorSpeedIndex, which sends an entry of this table.
    ClampSpeedTable();
    command_->SetRange(40000, 40000);
    command_->SetResolution(1e-5);
    if (!ok || !SetMotorSpeedIndex(speedIndex_)) {
      ReportError("Init Error");
      return false;
    }
    return true;
  }
  // Simulated: the sample timers count as 64; nothing is asked.
  xSamplePeriod_ = ySamplePeriod_ = 65.0 * 16 / frequency_;
  // 60 * 0.01667 is 1.0002, so this agrees with the formula for real hardware apart from that
  // small factor.
  xControllerSpeed_ = static_cast<unsigned short>(long(xSpeed_ * 60 / xSteps * xSamplePeriod_ * 0.01667));
  yControllerSpeed_ = static_cast<unsigned short>(long(ySpeed_ * 60 / ySteps * ySamplePeriod_ * 0.01667));
  for (int i = 0; i < kSpeedIndices; ++i)
    speedTable_[i] = static_cast<unsigned short>(long(xControllerSpeed_ * speeds_[i] / xSpeed_));
  ClampSpeedTable();
  command_->SetRange(40000, 40000);
  command_->SetResolution(1e-5);
  return true;
}

void CStage::ClampSpeedTable() {
  // Since both axes get the same entry, the slower one sets the limit, with 127 as the cap:
  // controller speeds 200 and 90 give 90, while 200 and 180 give 127.
  const unsigned short limit = std::min<unsigned short>(std::min(xControllerSpeed_, yControllerSpeed_), 127);
  for (unsigned short& entry : speedTable_) entry = std::min(entry, limit);
}

// The step is stored per user and per stage name. A missing or unreadable text gives 1e-6, and the
// lower clamp keeps the step above zero.
void CStage::LoadStageStep() {
  const CRegistrySettings user(HKEY_CURRENT_USER, KEY_ALL_ACCESS);
  const std::string name = "StageStep " + Name();
  double step = 1e-6;
  if (user.EnumValues(kStepKey, name)) {
    double read = 0;
    if (std::sscanf(user.ReadString(kStepKey, name).c_str(), "%lf", &read) == 1) step = read;
  }
  stageStep_ = std::clamp(step, DBL_MIN, DBL_MAX);
}

// Unlike StopMoveThread, this joins even after the timeout, so it can block for longer, and it
// leaves the thread disabled.
void CStage::Release() {
  threadEnabled_ = false;
  if (moveThread_.joinable()) {
    CTimeout timeout(TimeoutOf(speedIndex_));
    while (threadRunning_ && !timeout.IsExpired()) Sleep(10);
    // Every wait of the thread is bounded, so it does end; it is never
    // killed, and what it uses stays until it has.
    if (threadRunning_) ReportError("Move thread of the stage does not end");
    moveThread_.join();
  }
  UnregisterFromPolling();
  command_.reset();
}

// Positions

double CStage::StepsToStage(int axis, double steps) const {
  return axis == 0 ? xDir_ * xStep_ * steps : yDir_ * yStep_ * steps;
}

// Inverse of StepsToStage, rounded to the nearest step. With a step of 0.5 and direction -1,
// position 5.3 gives -10.6 and so -11 steps, which read back as 5.5.
int CStage::StageToSteps(int axis, double position) const {
  const double steps = axis == 0 ? position / xStep_ * xDir_ : position / yStep_ * yDir_;
  return int(std::floor(steps + 0.5));
}

// Either pointer may be null; callers pass two nulls just to refresh x_ and y_. A stage that is
// not accessible hands out the remembered position but returns false, and a failed read leaves
// outputs and members alone.
bool CStage::GetStagePosition(double* x, double* y) {
  if (!command_) return false;
  auto memory = [&] {
    if (x) *x = x_;
    if (y) *y = y_;
  };
  if (IsSimulated()) return memory(), true;
  if (!Accessible()) return memory(), false;
  int sx = 0, sy = 0;
  if (!command_->GetStagePosition(&sx, &sy)) return false;
  x_ = StepsToStage(0, sx);
  y_ = StepsToStage(1, sy);
  memory();
  return true;
}

// Includes the offsets, unlike GetStagePosition, and asks no hardware.
bool CStage::GetStagePositionfromMemory(double* x, double* y) {
  if (x) *x = x_ + XOffset();
  if (y) *y = y_ + YOffset();
  return true;
}

// Returns as soon as the targets are queued, so true does not mean arrived. Simulated or
// inaccessible stages take the target as their position at once, and only the simulated one
// reports success.
bool CStage::MoveToPositionThread(double x, double y) {
  if (!command_) return false;
  if (IsSimulated() || !Accessible()) {
    x_ = x;
    y_ = y;
    FireStageEvents(false);
    return IsSimulated();
  }
  const int xSteps = StageToSteps(0, x), ySteps = StageToSteps(1, y);
  {
    // Update holds the same lock while it reads, so a poll and the queueing of a target do not
    // interleave.
    std::lock_guard<std::mutex> guard(positionLock_);
    // There is one slot per axis: a new target replaces one the thread has not taken yet, and one
    // equal to the remembered count is not queued.
    if (xSteps != command_->RememberedX()) pendingX_.exchange(xSteps);
    if (ySteps != command_->RememberedY()) pendingY_.exchange(ySteps);
  }
  // The exchange lets just one caller start the thread. A finished thread is joined first, because
  // assigning to a joinable std::thread terminates the program.
  if (!threadRunning_.exchange(true)) {
    if (moveThread_.joinable()) moveThread_.join();
    threadEnabled_ = true;
    moveThread_ = std::thread([this] { MoveThread(); });
  }
  return true;
}

// Stays alive between moves until threadEnabled_ is cleared. Each pass lets a running move stop,
// takes the queued targets, starts the axes together, waits, corrects and fires the events.
void CStage::MoveThread() {
  while (threadEnabled_) {
    if (TargetPending()) WaitForStop();
    int xTarget = kNoTarget, yTarget = kNoTarget;
    if (pendingX_ != kNoTarget) {
      // Set before the slot is emptied. IsMoving looks at the slot first and at this flag second,
      // so it cannot report a standstill between the two.
      moving_ = true;
      xTarget = pendingX_.exchange(kNoTarget);
      MoveToPosXY(xTarget, 1);
    }
    if (pendingY_ != kNoTarget) {
      moving_ = true;
      yTarget = pendingY_.exchange(kNoTarget);
      MoveToPosXY(yTarget, 0);
    }
    if (xTarget != kNoTarget || yTarget != kNoTarget) {
      WaitForStop();
      double x = 0, y = 0;
      GetStagePosition(&x, &y);
      // One correction pass per axis, from the reading after the move.
      if (xTarget != kNoTarget) {
        const int error = int(x / xStep_ / xDir_) - xTarget;
        if (error != 0) {
          // The miss times the factor is taken off the target: for target 1000 and reading 997 the
          // error is -3, so factor 1 sends X to 1003.
          MoveToPosXY(xTarget - DeltaFactorX() * error, 1);
          WaitForStop();
          // Refreshes x_ and y_, so that the events below carry the corrected position.
          GetStagePosition(nullptr, nullptr);
        }
      }
      if (yTarget != kNoTarget) {
        const int error = int(y / yStep_ / yDir_) - yTarget;
        if (error != 0) {
          // With a factor of 2, the same miss of -3 at target 1000 sends Y to 1006.
          MoveToPosXY(yTarget - DeltaFactorY() * error, 0);
          WaitForStop();
          GetStagePosition(nullptr, nullptr);
        }
      }
      // A target queued in the meantime keeps the flag set for the next pass.
      if (!TargetPending()) moving_ = false;
      FireStageEvents(false);
    }
    Sleep(kThreadPassMs);
  }
  threadRunning_ = false;
}

// isX is 1 for X and 0 for Y. The move is refused when register 2 of the two axes has no set bit
// in common, as GetStageMode combines them.
bool CStage::MoveToPosXY(int steps, int isX) {
  if (!Accessible()) return false;
  short mode = 0;
  if (!GetStageMode(&mode, 2) || mode == 0) return false;
  if (!command_->MoveStageXY(steps, isX)) {
    ReportError("MoveToPosXY");
    return false;
  }
  return true;
}

// Gives false at once without access, and with error 203 on timeout. The limit follows the speed
// index at the start of the wait.
bool CStage::WaitForStop() {
  if (!Accessible()) return false;
  CTimeout timeout(TimeoutOf(speedIndex_));
  while (command_->IsBusy()) {
    if (timeout.IsExpired()) {
      ReportErrorCode(203);
      return false;
    }
    Sleep(kPollMs);
  }
  return true;
}

bool CStage::ZeroPosition() {
  if (!command_) return false;
  bool result = true;
  if (RealHardware() && Accessible()) {
    CTimeout timeout(TimeoutOf(speedIndex_));
    bool busy = command_->IsBusy();
    while (busy && !timeout.IsExpired()) busy = command_->IsBusy();
    // A stage still busy at the timeout makes the result false, but the zeroing goes on.
    result = !busy;
  }
  // The simulated limits are centred on the offset: an XOffset of 200 gives -49800 to 50200.
  lowerX_ = XOffset() - 50000;
  lowerY_ = YOffset() - 50000;
  upperX_ = XOffset() + 50000;
  upperY_ = YOffset() + 50000;
  FireStageEvents(true);
  command_->ClearRemembered();
  // Position plus offset is now 0, which a simulated stage keeps.
  x_ = -XOffset();
  y_ = -YOffset();
  // The controller keeps counting where it stands: read the counts back, so
  // that a later move to stage coordinate 0 is not taken as already there.
  if (RealHardware() && Accessible()) GetStagePosition(nullptr, nullptr);
  return result;
}

// Modes

bool CStage::GetStageMode(short* value, int reg) {
  if (IsSimulated()) {
    if (value) *value = simulatedMode_;
    return true;
  }
  if (!Accessible()) return false;
  short x = 0, y = 0;
  const bool ok = command_->GetMode(&x, "X", reg) && command_->GetMode(&y, "Y", reg);
  // Only bits set on both axes survive: 3 and 1 give 1, while 2 and 1 give 0.
  if (value) *value = short(x & y);
  return ok;
}

bool CStage::SetStageMode(int value, int reg) {
  if (IsSimulated()) {
    simulatedMode_ = short(value);
    return true;
  }
  const bool ok = command_ && command_->SetMode(value, "X", reg) && command_->SetMode(value, "Y", reg);
  FireStageEvent(kEventMode, CComVariant(LONG(0)));
  return ok;
}

bool CStage::IsBusy() {
  if (IsSimulated() || !Accessible()) return false;
  // A queued target counts for the piezo stage too: a caller that waits for
  // not busy after a move must find it arrived.
  if (IsPiezo()) return IsMoving();
  if (TargetPending() || IsMoving()) return true;
  short x = 0, y = 0;
  command_->GetMode(&x, "X", 1);
  command_->GetMode(&y, "Y", 1);
  // Bit 0 on either axis is enough: 4 and 1 count as busy, 4 and 2 do not.
  return ((x | y) & 1) != 0;
}

bool CStage::IsMoving() {
  if (IsSimulated() || !Accessible()) return false;
  if (TargetPending() || moving_) return true;
  return command_->IsBusy();
}

// Speeds

bool CStage::SetMotorSpeedIndex(int index) {
  index = std::clamp(index, 0, kSpeedIndices - 1);
  if (!command_) return false;
  // The index is stored only once the controller has taken the speed, so after a refusal the old
  // index and its timeouts stay in force.
  if (RealHardware() && !command_->SetStageSpeed(speedTable_[index], speedTable_[index])) return false;
  speedIndex_ = index;
  FireStageEvents(false);
  return true;
}

// Gives the configured speed of the record, not the controller count: -1 reads entry 0 and 7 reads
// entry 2.
double CStage::GetMotorSpeed(int index) { return index < 0 ? speeds_[0] : speeds_[std::min(index, 2)]; }

// Limits

bool CStage::GetUpperLimit(int axis, double* value) {
  // Axis 2 and above mean the ZFIN range expressed in X. With offset 0, null 200 and a border of
  // 0.05 the limit is 0.05 * 1000 + 200 = 250; without ZFIN borders the stored X limit is used.
  if (axis >= 2) {
    double minimum = 0, maximum = 0;
    double v = upperX_;
    if (zfin_ && zfin_->GetZfinBorders(minimum, maximum)) v = maximum * 1000 + XOffset() + zfinNullX_;
    if (value) *value = v;
    return true;
  }
  if (RealHardware()) return command_ && command_->GetUpperLimit(axis, value);
  if (value) *value = axis == 0 ? upperX_ : upperY_;
  return true;
}

bool CStage::GetLowerLimit(int axis, double* value) {
  if (axis >= 2) {
    double minimum = 0, maximum = 0;
    double v = lowerX_;
    if (zfin_ && zfin_->GetZfinBorders(minimum, maximum)) v = minimum * 1000 + XOffset() + zfinNullX_;
    if (value) *value = v;
    return true;
  }
  if (RealHardware()) return command_ && command_->GetLowerLimit(axis, value);
  if (value) *value = axis == 0 ? lowerX_ : lowerY_;
  return true;
}

bool CStage::SetUpperLimit(int axis, double value) {
  // Only a simulated stage keeps the limit in this object; otherwise the command object receives
  // it.
  if (IsSimulated()) {
    (axis == 0 ? upperX_ : upperY_) = value;
    return true;
  }
  return command_ && command_->SetUpperLimit(axis, value);
}

bool CStage::SetLowerLimit(int axis, double value) {
  if (IsSimulated()) {
    (axis == 0 ? lowerX_ : lowerY_) = value;
    return true;
  }
  return command_ && command_->SetLowerLimit(axis, value);
}

bool CStage::FindLowerLimit(int* xSteps, int* ySteps) {
  if (!command_ || (RealHardware() && !Accessible())) return false;
  const bool registered = RegisteredForPolling();
  // With the flag off, Update returns early and does not read positions during the search. The
  // earlier flag is put back whether or not the search succeeds.
  SetRegisteredFlag(false);
  const bool ok = command_->FindLowerLimit(xSteps, ySteps);
  SetRegisteredFlag(registered);
  return ok;
}

void CStage::AbortFindLimit() {
  if (command_) command_->AbortFindLimit();
}

// Raw means without the offsets. A failed search leaves both outputs untouched.
bool CStage::bFindLowerLimitRawCoords(double* x, double* y) {
  int sx = 0, sy = 0;
  if (!FindLowerLimit(&sx, &sy)) return false;
  if (x) *x = StepsToStage(0, sx);
  if (y) *y = StepsToStage(1, sy);
  return true;
}

// ZFIN coupling and events

void CStage::SetZfinNull() {
  // The present X becomes the origin of ZFIN distances. ZFIN values are 0.001 of stage values,
  // hence the factor 1000 in the limits.
  zfinNullX_ = x_;
  if (zfin_) zfin_->SetStageNull(zfinNullX_ * 0.001);
  FireStageEvents(false, true);
}

void CStage::CheckZfin() {
  if (zfin_ && !zfin_->SetCalibrateFromStage((x_ - zfinNullX_) * 0.001))
    ReportError("Stage Position out of ZFIN-Range");
}

// Sends an event for each of four values that changed since the last call, or for all four when
// forced; the ZFIN event depends on its own argument. The lock guards the last values against the
// callers' different threads. std::mutex is not recursive, so nothing called from here may come
// back to this method on the same thread.
void CStage::FireStageEvents(bool forced, bool zfin) {
  if (!CHardwareSystem::Current()) return;
  std::lock_guard<std::mutex> guard(fireLock_);
  const double x = x_, y = y_, step = stageStep_;
  const int speed = speedIndex_;
  if (forced || x != lastX_) {
    lastX_ = x;
    FireStageEvent(kEventX, CComVariant(x + XOffset()));
    CheckZfin();
  }
  if (forced || y != lastY_) {
    lastY_ = y;
    FireStageEvent(kEventY, CComVariant(y + YOffset()));
  }
  if (forced || speed != lastSpeedIndex_) {
    lastSpeedIndex_ = speed;
    FireStageEvent(kEventSpeed, CComVariant(LONG(speed)));
  }
  if (forced || step != lastStep_) {
    lastStep_ = step;
    FireStageEvent(kEventStep, CComVariant(step));
  }
  if (zfin) {
    CheckZfin();
    FireStageEvent(kEventZfin, CComVariant(0.0));
  }
}

void CStage::Update() {
  if (!command_ || !RegisteredForPolling() || IsSimulated() || !Accessible()) return;
  {
    std::lock_guard<std::mutex> guard(positionLock_);
    if (!GetStagePosition(nullptr, nullptr)) ReportErrorCode(232);
  }
  // Fired after the position lock is released, so event handling does not hold up the queueing of
  // a move. A true BusyResult forces all four events.
  FireStageEvents(BusyResult());
}

// Stage step

bool CStage::GetStageStepRange(double* minimum, double* maximum, double* increment) {
  if (!minimum || !maximum || !increment || !command_) return false;
  // With an X step of 0.1 a motorised stage gets a maximum of 40000 * 0.1 * 1e-6 = 0.004. The Y
  // step is not considered, and the increment is the resolution set in Init.
  const double range = IsPiezo() ? frequency_ : 40000.0;
  *minimum = 0;
  *maximum = range * xStep_ * 1e-6;
  *increment = command_->Resolution();
  return true;
}

bool CStage::GetStageStep(double* step) {
  if (step) *step = stageStep_;
  return step != nullptr;
}

bool CStage::SetStageStep(double step) {
  stageStep_ = step;
  char text[64];
  // Eight decimals are kept, so 1e-6 is stored as 0.00000100 and read again by LoadStageStep at
  // the next Init.
  std::snprintf(text, sizeof text, "%.*lf", 8, step);
  CRegistrySettings(HKEY_CURRENT_USER, KEY_ALL_ACCESS).WriteString(kStepKey, "StageStep " + Name(), text);
  FireStageEvents(false);
  return true;
}

}  // namespace yrel::hardware
