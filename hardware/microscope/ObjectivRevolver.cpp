/*
 * Drives one objective revolver: its database records, its command link, its turns and the
 * focus-step and parfocal values kept on the stand. ReadFieldsData must come first, since
 * CreateObjects and Init use the position count and the motorisation it reads. A selection by name
 * leaves its target in requested_; the mover thread then lowers the focus, turns, waits and raises
 * the focus. The mover shares position_, requested_ and the busy flags with its callers, and
 * FirePositionChanged announces a new position under the system lock.
 */
#include "hardware/microscope/ObjectivRevolver.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/core/Timeout.h"
#include "hardware/interfaces/CanNode.h"
#include "hardware/interfaces/FirmwareParameterOle.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/microscope/FocusOle.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/StatusCodes.h"
#include "platform/atl/CComVariant.h"
#include "platform/base/Clock.h"
#include "platform/base/WinPrintf.h"
#include "platform/win/MessageBox.h"

namespace yrel::hardware {
namespace {

constexpr const char* kFavouritePlacements = "Favourite Objective Lenses";
constexpr const char* kCollimatorsTable = "Ketra Collimators";
constexpr DWORD kMoverPauseMs = 50;

// Builds the event value. A VT_I4 variant owns nothing, so nobody has to clear it.
VARIANT Long(long value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = LONG(value);
  return v;
}

// The focus-step and parfocal storage of the stand.
bool InFocusDrive() { return CKqvObject::IsUlviktonStand() || CKqvObject::IsDravinelStand(); }
// These stands get the parfocal value as one number; other stands outside InFocusDrive keep
// magnitude and sign in two parameters.
bool UnsignedParfocal() { return CKqvObject::IsTolmarinStandNotFs() || CKqvObject::IsVelmoralStandNotFs(); }

}  // namespace

CObjectivRevolver::CObjectivRevolver() : CObjRevOle("CObjectivRevolver") {
  SetHardwareKind(kKind);
  // kUnknown marks an index that was not read yet or whose last write failed; the next read then
  // asks the stand.
  focusSteps_.fill(kUnknown);
  parfocals_.fill(kUnknown);
}

CObjectivRevolver::~CObjectivRevolver() {
  // The mover uses command_, so it has to end before the command goes. A std::thread destroyed
  // while still joinable would also end the program.
  moverRun_ = false;
  if (mover_.joinable()) mover_.join();
  DeleteObjects();
  command_.reset();
}

BOOL CObjectivRevolver::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control Position");
  ParseDummyMode();
  long value = 0;
  // Fields that cannot be read fall back to 0, false or an empty text.
  positions_ = record.ReadInt("Positions", value) ? value : 0;
  position_ = record.ReadInt("Position", value) ? value : 0;
  std::string text;
  // The subaddress is stored as text and read in base 10: "08" gives 8, and text that does not
  // start with a number gives 0.
  SetSubAddress(record.ReadText("Control Position Subaddress", text) ? std::strtol(text.c_str(), nullptr, 10) : 0);
  bool flag = false;
  SetManualControl(record.ReadBool("Control Manual", flag) && flag);
  useLoadPosition_ = record.ReadBool("Move Load Position", flag) && flag;
  motorizationText_ = record.ReadText("Motorization", text) ? text : std::string();
  // Only the exact texts "manual" and "coded" are recognised; another spelling or a missing field
  // counts as motorised.
  motorization_ = motorizationText_ == "manual" ? kManual : motorizationText_ == "coded" ? kCoded : kMotorized;
  next_ = record.ReadText("Next Optical Device", text) ? text : std::string();
  SetTableName(kObjectivesTable);
  return TRUE;
}

bool CObjectivRevolver::AddObjective(const DeviceRecord& record) {
  auto objective = std::make_unique<CObjectiveOle>(record, this);
  // With 6 positions an objective at 6 is taken and one at 7 is refused; the refused one is
  // destroyed on return.
  if (objective->Position() > positions_) {
    ReportError(platform::WinFormat("Create Objective\nPosition %lu not available", (unsigned long)objective->Position()));
    SetLastErrorCode(eErrorCodeWrongFilterPos);
    return false;
  }
  objectives_.push_back(std::move(objective));
  return true;
}

void CObjectivRevolver::AddFavourite(const DeviceRecord& record) {
  favourites_.push_back(std::make_unique<CSalesObjectivOle>(record, this));
}

// Loads the objectives whose "ID Revolver" equals this revolver's name, then the favourites, then
// opens the link. A refused objective makes the result FALSE, but the remaining records are still
// loaded.
BOOL CObjectivRevolver::CreateObjects(CDbThreadClient& db) {
  BOOL result = TRUE;
  long count = db.OpenDeviceTable(kObjectivesTable);
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    std::string revolver;
    if (db.ReadText("ID Revolver", revolver) && revolver == Name() && !AddObjective(db)) result = FALSE;
  }
  db.CloseRecordset();
  count = db.OpenDeviceTable(kFavouritesTable);
  // Favourites are not filtered by revolver, so a second revolver would load the same ones.
  for (long i = 0; i < count; ++i, db.NextRecord()) AddFavourite(db);
  db.CloseRecordset();
  SetTableName(kObjectivesTable);
  // Init stands on the left of && so that it runs even after an objective was refused.
  return Init() && result;
}

void CObjectivRevolver::DeleteObjects() {
  objectives_.clear();
  favourites_.clear();
}

// Opens the command link and finds the starting position. A manual revolver needs no link and
// stays in state 200 with the position from its record. State 201 is set only once the hardware
// answers as accessible. A wrong position count makes the result FALSE but does not stop the rest.
BOOL CObjectivRevolver::Init() {
  SetState(200);
  BOOL result = TRUE;
  if (motorization_ != kManual) {
    CInterfaces* link = InterfaceRegistry::Instance().Find(InterfaceText());
    if (!link) {
      ReportError(InterfaceText() + ": Interface not found");
      SetLastErrorCode(eErrorCodeNoInterface);
      return FALSE;
    }
    command_.reset();
    if (link->Kind() == 503) {
      // Over this kind of link the revolver counts as manual from now on. The change comes before
      // SelectObjectiv, which then just stores and announces the position without needing a
      // command.
      motorization_ = kManual;
      SelectObjectiv(position_);
      SetState(254);
      return TRUE;
    }
    // Only this kind of link gets a command here; with another kind command_ stays empty and Init
    // ends with error 211.
    if (link->Kind() == 501) command_ = std::make_unique<CCmdRevolverStativF>(IsSimulated());
    if (!command_) {
      ReportErrorCode(211);
      return FALSE;
    }
    command_->SetInterface(link, int(SubAddressOnNode()), nullptr, 0);
    command_->SetMotion(int(motorization_), 1, false);
    command_->SetQuiet(Quiet());
    if (!command_->IsHwAccessible()) {
      ReportErrorCode(227);
      return FALSE;
    }
    SetState(201);
    if (!IsSimulated()) {
      int count = 0;
      // When the count cannot be read, the comparison is left out and the record's count stands.
      if (command_->ReadPositionCount(count)) {
        if (IsTolmarinStandNotFs() && !IsTolmarinVariantStand()) {
          auto* can = dynamic_cast<CiCan*>(link);
          const std::string version = can ? can->GetFirmwareVersion() : std::string();
          // A version that ends in a digit from 0 to 5 sets the count to 5, whatever was read: an
          // ending of 4 does so, 6 or a letter does not. The cast keeps isdigit defined for
          // negative char values.
          if (!version.empty() && std::isdigit(static_cast<unsigned char>(version.back())) && version.back() - '0' <= 5)
            count = 5;
        }
        if (count != positions_) {
          const std::string text = platform::WinFormat("Has %lu Positions, should be %lu", (unsigned long)count,
                                                       (unsigned long)positions_);
          SetStatusText(text);
          SetStateCode(eStatusCodeWrongPositions);
          ReportError(text);
          SetLastErrorCode(eErrorCodeWrongPositions);
          result = FALSE;
        }
      }
      int position = 0;
      // A failed read or a reading of 0 keeps the position from the record. The command then gets
      // the same position as its target.
      if (command_->ReadPosition(position) && position != 0) position_ = position;
      command_->SetTarget(int(position_));
    } else {
      // In simulation the position is stored and announced by SelectObjectiv, and no command is
      // sent.
      SelectObjectiv(position_);
    }
  }
  // The call stands left of ||, so registration is tried again even if polled_ is already set, and
  // a failure does not clear an earlier success.
  if (ManualControl() && result) polled_ = RegisterForPolling() || polled_;
  return result;
}

// Sends the revolver to position p without waiting for it to stand. Only a motorised revolver
// needs a command and checks the range: with 6 positions, 0 and 7 end in error 230. Calling it
// directly leaves the focus where it is; the load position belongs to MoveWithLoadPosition.
bool CObjectivRevolver::SelectObjectiv(long p) {
  bool result = true, turning = false;
  if (motorization_ == kMotorized) {
    if (!command_) {
      ReportErrorCode(211);
      return false;
    }
    if (p < 1 || p > positions_) {
      ReportErrorCode(230);
      return false;
    }
    if (!IsSimulated()) {
      turning = p != position_;
      // Cleared before the command goes out, so that IsBusy does not answer idle while the turn
      // begins.
      if (turning) settled_ = false;
      result = command_->SelectPosition(int(p));
    }
  }
  // A polled motorised revolver learns its position from the update.
  if (result && (IsSimulated() || motorization_ == kManual || !ManualControl())) {
    position_ = p;
    // The announcement sets settled_, which is why it is cleared once more below for a real turn.
    FirePositionChanged();
  }
  // Announced or not, a turning revolver is busy until it stands.
  if (turning) settled_ = false;
  return result;
}

void CObjectivRevolver::FireEvent(long event, long property, const VARIANT& value) {
  FireHardwareEvent(event, Name(), property, value);
}

// Announces position_ once per change; 0 and a position already reported stay silent. Example:
// with lastReported_ 2 and both position_ and pending_ at 4, the event carries 4, and pending_
// goes back to 0.
void CObjectivRevolver::FirePositionChanged() {
  CHardwareSystem::Lock();
  // Read once, so that the test, the remembered value and the event agree even if position_
  // changes meanwhile.
  const long now = position_;
  const bool changed = now != lastReported_ && now != 0;
  if (changed) {
    lastReported_ = now;
    if (pending_ == now) pending_ = 0;
    settled_ = true;
    FireEvent(eEventObjectiveRevolver, 1, Long(now));
  }
  CHardwareSystem::Unlock();
  // Done after Unlock, so the system lock is not held while the collimators refresh.
  if (changed) RefreshCollimators();
}

// Without a current system or a collimator collection there is nothing to refresh, and that is no
// error.
void CObjectivRevolver::RefreshCollimators() {
  CHardwareSystem* system = CHardwareSystem::Current();
  if (BootCollection* collimators = system ? system->FindCollection(kCollimatorsTable) : nullptr)
    collimators->RefreshObjectiveData();
}

// Selects by name and returns before a motorised turn has ended; true means accepted, not arrived.
// An empty name or a single blank asks for nothing and succeeds, while an unknown name gives error
// 233.
bool CObjectivRevolver::SelectObjectivefromName(const std::string& name) {
  if (name.empty() || name == " ") return true;
  CObjectiveOle* here = nullptr;
  // The objective in place is compared first. If the same name sits at 2 and 5 and the revolver
  // stands at 5, it stays there, although ReturnObjective might find 2.
  if (ReturnObjectiveByPosition(here, position_) && here->Name() == name) return true;
  CObjectiveOle* wanted = nullptr;
  if (!ReturnObjective(name, wanted)) {
    ReportErrorCode(233);
    return false;
  }
  const long target = wanted->Position();
  if (target == position_) return true;
  // From here ReturnCurrentObjective answers with the target, until FirePositionChanged sees it
  // reached.
  pending_ = target;
  switch (motorization_) {
    case kManual:
      position_ = target;
      FirePositionChanged();
      return true;
    case kCoded:
      // Nothing here turns a coded revolver: the user is asked to, and the call blocks until the
      // message is closed. pending_ stays set until the position is announced.
      MessageBoxA(nullptr, ("Select Objective " + name).c_str(), "Ketra", MB_OK | MB_SYSTEMMODAL);
      return true;
    default:
      settled_ = false;
      // A request not yet picked up is replaced by a newer one, so only the last target is driven
      // to.
      requested_ = target;
      // The exchange lets just one caller start the thread; a mover already running finds the new
      // request by itself.
      if (!moverRunning_.exchange(true)) {
        // A thread that has ended is still joinable, and assigning over a joinable std::thread
        // would end the program.
        if (mover_.joinable()) mover_.join();
        moverRun_ = true;
        mover_ = std::thread([this] { MoveThread(); });
      }
      return true;
  }
}

// Looks for a request, with a pause of 50 ms between rounds; -1 means none. moverRun_ is tested
// only between moves, so clearing it lets a running move finish.
void CObjectivRevolver::MoveThread() {
  while (moverRun_) {
    const long wanted = requested_;
    if (wanted != -1) MoveWithLoadPosition(wanted);
    Sleep(kMoverPauseMs);
  }
  // Set last, so whoever sees it false can join without a noticeable wait.
  moverRunning_ = false;
}

// One complete move on the mover thread: focus down, turn, wait until the revolver stands, focus
// up.
bool CObjectivRevolver::MoveWithLoadPosition(long p) {
  // Busy from the request to the end of the move, also while the position
  // is already announced and the revolver still turns.
  moving_ = true;
  // Cleared only after moving_ is set. In the other order IsBusy could find neither and answer
  // idle just before the move.
  requested_ = -1;
  // Clears moving_ on whichever return is taken.
  struct Done {
    std::atomic<bool>& flag;
    ~Done() { flag = false; }
  } done{moving_};
  if (!command_) return false;
  if (motorization_ != kMotorized) return true;
  settled_ = false;
  // Selecting the position already held does not lower the focus.
  if (p != position_) SetFocusWorkPosition(false);
  const bool result = SelectObjectiv(p);
  // One interval passes before the first poll; after that the wait is limited to kBusyPolls
  // rounds.
  Sleep(kBusyPollMs);
  int polls = 0;
  bool busy = command_->IsBusy();
  while (busy && polls < kBusyPolls) {
    settled_ = false;
    Sleep(kBusyPollMs);
    ++polls;
    busy = command_->IsBusy();
  }
  if (busy) {
    // The turn has not ended: the objective may still be moving, so the
    // focus stays down and the revolver reports itself busy.
    ReportErrorCode(232);
    settled_ = false;
    return false;
  }
  Sleep(2 * kBusyPollMs);
  // Also reached when SelectObjectiv refused the position, so a lowered focus comes up again and
  // the false result is returned afterwards.
  SetFocusWorkPosition(true);
  settled_ = true;
  return result;
}

// Looks the focus up by its fixed name on each call instead of keeping a pointer; callers check
// for null.
CFocusColl* CObjectivRevolver::Focus() { return CFocusOle::Devices().Find("Focus"); }

// Moves the focus to its work or load position and waits for it. True means that it stands, or
// that the load position is not in use and nothing was moved; false means no focus, or one still
// busy after kBusyPolls waits.
bool CObjectivRevolver::SetFocusWorkPosition(bool work) {
  if (!useLoadPosition_) return true;
  CFocusColl* focus = Focus();
  if (!focus) return false;
  focus->WorkPosition(work);
  Sleep(kBusyPollMs);
  for (int i = 0; i < kBusyPolls; ++i) {
    if (!focus->IsBusy()) return true;
    Sleep(kBusyPollMs);
  }
  // One last look, as the loop ends with a wait after its final test.
  return !focus->IsBusy();
}

// Combines a waiting request, a move under way and settled_, which covers turns started directly
// through SelectObjectiv. Simulated and manual revolvers are not busy at any time.
bool CObjectivRevolver::IsBusy() {
  if (IsSimulated() || motorization_ == kManual) return false;
  if (!command_) {
    ReportErrorCode(211);
    return false;
  }
  // The request is read before moving_, the reverse of the order in which the mover changes them,
  // so a handover between the two reads still shows busy.
  if (requested_ != -1 || moving_) return true;
  // After a turn outside the mover, or one that outlasted its wait, the
  // revolver itself tells when it stands.
  if (!settled_ && !IsSimulated() && !command_->IsBusy()) settled_ = true;
  return !settled_;
}

bool CObjectivRevolver::SelectObjectivefromMagnification(double m) {
  // The first objective within 0.01 wins: 10.005 finds a magnification of 10, 10.02 does not.
  // Going through the name brings in the pending target and the load position.
  for (const auto& objective : objectives_)
    if (std::abs(objective->Magnification() - m) < 0.01) return SelectObjectivefromName(objective->Name());
  return false;
}

bool CObjectivRevolver::SelectObjectivefromPotentialID(const std::string& id) {
  for (const auto& objective : objectives_)
    if (objective->PotentialId() == id) return SelectObjectivefromName(objective->Name());
  return false;
}

bool CObjectivRevolver::ReturnCurrentObjective(CObjectiveOle*& objective) {
  // Copied once, so the test and the use see the same value. During a selection from 2 to 5 the
  // answer is the objective at 5.
  const long pending = pending_;
  return ReturnObjectiveByPosition(objective, pending != 0 ? pending : position_.load());
}

// The pointer delivered belongs to objectives_ and ends with DeleteObjects, so it must not be kept
// over a reboot. With equal names the first one loaded is found.
bool CObjectivRevolver::ReturnObjective(const std::string& name, CObjectiveOle*& objective) {
  objective = nullptr;
  for (const auto& o : objectives_)
    if (o->Name() == name) return (objective = o.get()), true;
  return false;
}

bool CObjectivRevolver::ReturnObjectiveByPosition(CObjectiveOle*& objective, long position) {
  objective = nullptr;
  for (const auto& o : objectives_)
    if (o->Position() == position) return (objective = o.get()), true;
  return false;
}

bool CObjectivRevolver::ReturnObjectiveByPotentialID(const std::string& id, CObjectiveOle*& objective) {
  objective = nullptr;
  for (const auto& o : objectives_)
    if (o->PotentialId() == id) return (objective = o.get()), true;
  return false;
}

bool CObjectivRevolver::ReturnSalesObjectiveByIndex(CSalesObjectivOle*& favourite, long index) {
  favourite = nullptr;
  // With 3 favourites 0 to 2 are valid. The size is cast to long so that the comparison stays
  // signed.
  if (index < 0 || index >= long(favourites_.size())) return false;
  favourite = favourites_[size_t(index)].get();
  return true;
}

// Takes over the position the hardware reports and announces a change. After a failed read error
// 232 is reported and position_ keeps its old value.
void CObjectivRevolver::Update() {
  if (motorization_ != kManual && !command_) {
    ReportErrorCode(211);
    polled_ = false;
    return;
  }
  if (polled_ && !IsSimulated() && motorization_ != kManual) {
    int position = 0;
    if (command_->ReadPosition(position))
      position_ = position;
    else
      ReportErrorCode(232);
  }
  FirePositionChanged();
}

// Asks the mover to end and waits up to the given time. On false the thread still runs and is not
// joined, so the caller must not take away anything it uses.
bool CObjectivRevolver::StopMover(DWORD milliseconds) {
  moverRun_ = false;
  CTimeout timeout(milliseconds);
  while (moverRunning_ && !timeout.IsExpired()) Sleep(10);
  if (moverRunning_) {
    ReportError("Objective revolver move still running");
    return false;
  }
  if (mover_.joinable()) mover_.join();
  return true;
}

// Waits without a limit, unlike StopMover, and therefore returns only when the last move is over.
void CObjectivRevolver::JoinMover() {
  moverRun_ = false;
  if (mover_.joinable()) mover_.join();
}

// Ends polling, then the mover. It can be called again: polled_ is then false and there is no
// thread left to wait for. False means that a move outlasted kMoverWaitMs.
bool CObjectivRevolver::Release() {
  if (ManualControl() && polled_) {
    UnregisterFromPolling();
    polled_ = false;
  }
  return StopMover(kMoverWaitMs);
}

// Drops the objects and the command and loads them again from the database. Polling and the mover
// have to stop first, since both use command_; if the move does not end in time, the objects are
// left as they are.
bool CObjectivRevolver::RebootRevolver() {
  if (ManualControl() && polled_) {
    UnregisterFromPolling();
    polled_ = false;
  }
  if (!StopMover(kRebootWaitMs)) return false;
  DeleteObjects();
  command_.reset();
  // The cached values are forgotten too, so the next reads fetch them from the stand again.
  focusSteps_.fill(kUnknown);
  parfocals_.fill(kUnknown);
  bool result = false;
  // Without a current system nothing is reloaded and the result is false, but the events below are
  // still sent.
  if (CHardwareSystem* system = CHardwareSystem::Current()) result = CreateObjects(system->Database());
  SetTableName(kObjectivesTable);
  moverRun_ = true;
  // Drops a request the stopped mover did not pick up. No thread is started here; the next
  // selection by name does that.
  requested_ = -1;
  CHardwareSystem::Lock();
  FireEvent(eEventObjectiveRevolver, 2, Long(position_));
  CHardwareSystem::Unlock();
  // The lock is released around this refresh, and the reboot event follows only when the
  // collimators have been refreshed.
  RefreshCollimators();
  CHardwareSystem::Lock();
  VARIANT empty;
  VariantInit(&empty);
  FireEvent(eEventObjRevolverReboot, 0, empty);
  CHardwareSystem::Unlock();
  return result;
}

// Focus steps and parfocal values

CFirmwareParametersColl* CObjectivRevolver::Parameter(const char* format, long index) {
  // The format holds one %d: "Wheel Factor %d" with 3 looks for "Wheel Factor 3". Callers must
  // expect null.
  return CFirmwareParameterOle::Devices().Find(platform::WinFormat(format, int(index)));
}

// Answers from the cache when it can, otherwise from the focus drive or the wheel parameter. The
// cache holds the value as stored; shown converts it for the caller.
bool CObjectivRevolver::ReadFocusStepByPosition(long index, long& value) {
  if (!ValidIndex(index)) return false;
  const bool mirrored = IsTolmarinStandNotFs();
  CFirmwareParametersColl* wheel = InFocusDrive() ? nullptr : Parameter("Wheel Factor %d", index);
  auto shown = [&](long stored) {
    // Mirrors the value within its limits: with limits 1 and 10 a stored 3 is shown as 8. Applying
    // it twice gives the stored value back.
    return mirrored && wheel ? wheel->ReadMaxValue() + wheel->ReadMinValue() - stored : stored;
  };
  if (focusSteps_[size_t(index)] != kUnknown) {
    value = shown(focusSteps_[size_t(index)]);
    return true;
  }
  if (InFocusDrive()) {
    CFocusColl* focus = Focus();
    if (!focus || !focus->ReadFocusStepByPosition(int(index), value)) return false;
    focusSteps_[size_t(index)] = value;
    return true;
  }
  long stored = 0;
  if (!wheel || !wheel->ReadValue(stored)) return false;
  focusSteps_[size_t(index)] = stored;
  value = shown(stored);
  return true;
}

// Writes only when the value differs from the cache. After a failed write the cache becomes
// kUnknown, because the stand's value is then uncertain.
bool CObjectivRevolver::WriteFocusStepByPosition(long index, long value) {
  if (!ValidIndex(index)) return false;
  long& cache = focusSteps_[size_t(index)];
  if (InFocusDrive()) {
    if (cache == value) return true;
    CFocusColl* focus = Focus();
    const bool written = focus && focus->WriteFocusStepByPosition(int(index), value);
    cache = written ? value : kUnknown;
    return written;
  }
  CFirmwareParametersColl* wheel = Parameter("Wheel Factor %d", index);
  long stored = value;
  if (IsTolmarinStandNotFs()) stored = wheel ? wheel->ReadMaxValue() + wheel->ReadMinValue() - value : 1;
  // Compared in stored form, as that is what the cache holds; with limits 1 and 10 a value of 8 is
  // compared as 3.
  if (cache == stored) return true;
  if (!wheel || !wheel->WriteValue(stored)) {
    cache = kUnknown;
    return false;
  }
  cache = stored;
  return true;
}

bool CObjectivRevolver::ReadFocusStepRange(long& minimum, long& maximum) {
  if (InFocusDrive()) {
    CFocusColl* focus = Focus();
    return focus && focus->ReadFocusStepRange(minimum, maximum);
  }
  bool any = false;
  for (long i = 1; i <= positions_; ++i) {
    CFirmwareParametersColl* wheel = Parameter("Wheel Factor %d", i);
    // A position without a parameter is passed over; any tells whether the limits already hold a
    // found value or still the caller's.
    if (!wheel) continue;
    minimum = any ? std::max(minimum, wheel->ReadMinValue()) : wheel->ReadMinValue();
    maximum = any ? std::max(maximum, wheel->ReadMaxValue()) : wheel->ReadMaxValue();
    any = true;
  }
  return positions_ >= 1;
}

bool CObjectivRevolver::ReadParfocalByPosition(long index, long& value) {
  if (!ValidIndex(index)) return false;
  long& cache = parfocals_[size_t(index)];
  if (cache != kUnknown) {
    value = cache;
    return true;
  }
  if (InFocusDrive()) {
    CFocusColl* focus = Focus();
    double steps = 0;
    if (!focus || !focus->ReadParfocalByPosition(int(index), steps)) return false;
    // The focus drive answers in double and the fraction is cut off: 12.7 becomes 12, -12.7
    // becomes -12.
    value = cache = long(steps);
    return true;
  }
  CFirmwareParametersColl* magnitude = Parameter("Parfocal Value %d", index);
  long read = 0;
  if (!magnitude || !magnitude->ReadValue(read)) return false;
  // Magnitude 120 with a sign parameter of 1 gives -120. The cache is filled only after both reads
  // succeeded, so half a value is not kept.
  if (!UnsignedParfocal()) {
    CFirmwareParametersColl* sign = Parameter("Parfocal Sign %d", index);
    long negative = 0;
    if (!sign || !sign->ReadValue(negative)) return false;
    if (negative != 0) read = -read;
  }
  value = cache = read;
  return true;
}

bool CObjectivRevolver::WriteParfocalByPosition(long index, long value) {
  if (!ValidIndex(index)) return false;
  long& cache = parfocals_[size_t(index)];
  if (cache == value) return true;
  bool written = false;
  if (InFocusDrive()) {
    CFocusColl* focus = Focus();
    written = focus && focus->WriteParfocalByPosition(int(index), double(value));
  } else {
    CFirmwareParametersColl* magnitude = Parameter("Parfocal Value %d", index);
    if (UnsignedParfocal()) {
      written = magnitude && magnitude->WriteValue(value);
    } else {
      CFirmwareParametersColl* sign = Parameter("Parfocal Sign %d", index);
      // Both parameters must exist before either is written. -120 goes out as magnitude 120, then
      // sign 1; a failure in between leaves the cache at kUnknown, so the next read asks the
      // stand.
      written = magnitude && sign && magnitude->WriteValue(std::labs(value)) && sign->WriteValue(value < 0 ? 1 : 0);
    }
  }
  cache = written ? value : kUnknown;
  return written;
}

// Three places can hold the switch: a focus mode, the focus drive or a firmware parameter.
// WriteParfocalActivation tests the stands in the same order, so that it writes where this reads.
bool CObjectivRevolver::ReadParfocalActivation(bool& on) {
  on = false;
  if (IsVelmoralStandNotFs() || IsTolmarinStandNotFs()) {
    CFocusColl* focus = Focus();
    long mode = 0;
    if (!focus || !focus->GetFocusMode(mode, 6)) return false;
    // Only mode 1 counts as on.
    on = mode == 1;
    return true;
  }
  if (InFocusDrive()) {
    CFocusColl* focus = Focus();
    return focus && focus->ReadParfocalActivation(on);
  }
  CFirmwareParametersColl* flag = CFirmwareParameterOle::Devices().Find("Parfocal Enable Flag");
  long value = 0;
  if (!flag || !flag->ReadValue(value)) return false;
  on = value > 0;
  return true;
}

bool CObjectivRevolver::WriteParfocalActivation(bool on) {
  if (IsVelmoralStandNotFs() || IsTolmarinStandNotFs()) {
    CFocusColl* focus = Focus();
    return focus && focus->SetFocusMode(on ? 1 : 0, 6);
  }
  if (InFocusDrive()) {
    CFocusColl* focus = Focus();
    return focus && focus->WriteParfocalActivation(on);
  }
  CFirmwareParametersColl* flag = CFirmwareParameterOle::Devices().Find("Parfocal Enable Flag");
  // On is written as 255, while reading takes a value above 0 as on.
  return flag && flag->WriteValue(on ? 255 : 0);
}

bool CObjectivRevolver::ReadImmersionFlag(long position, bool& flag) {
  flag = false;
  // Only the stands of InFocusDrive have this flag, and the position runs from 1 to positions_
  // instead of 0 to 9.
  if (!InFocusDrive() || position < 1 || position > positions_) return false;
  CFirmwareParametersColl* parameter = Parameter("Immersion Flag %d", position);
  long value = 0;
  if (!parameter || !parameter->ReadValue(value)) return false;
  flag = value > 0;
  return true;
}

bool CObjectivRevolver::WriteImmersionFlag(long position, bool flag) {
  if (!InFocusDrive() || position < 1 || position > positions_) return false;
  CFirmwareParametersColl* parameter = Parameter("Immersion Flag %d", position);
  // Reading takes any positive value as set, so 255 comes back as true.
  return parameter && parameter->WriteValue(flag ? 255 : 0);
}

// Favourites

bool CObjectivRevolver::AddSalesObjectiveByPotentialID(const std::string& id) {
  // A duplicate id is refused before the database is touched.
  for (const auto& favourite : favourites_)
    if (favourite->PotentialId() == id) return false;
  CHardwareSystem* system = CHardwareSystem::Current();
  if (!system || id.empty()) return false;
  CDbThreadClient& db = system->Database();
  long count = 0;
  // The chain stops at the first step that fails. A new favourite starts with a "Focus Speed" of
  // 1.
  bool added = db.OpenTable(kFavouritePlacements, &count) && db.AddRecord() &&
               db.SetFieldValue("ID Potential", CComVariant(id.c_str())) &&
               db.SetFieldValue("Focus Speed", CComVariant(LONG(1)));
  // Closed after success and failure alike, before FindRecord opens the next recordset on the same
  // client.
  db.CloseRecordset();
  // Written to one table but read back from kFavouritesTable, which CreateObjects also loads, so
  // the new favourite is built from the same kind of record as those loaded at the start.
  if (added && db.FindRecord(kFavouritesTable, "ID Potential", CComVariant(id.c_str())))
    AddFavourite(db);
  else
    added = false;
  db.CloseRecordset();
  SetTableName(kObjectivesTable);
  return added;
}

bool CObjectivRevolver::DeleteSalesObjectiveByPotentialID(const std::string& id) {
  bool known = false;
  for (const auto& favourite : favourites_) known = known || favourite->PotentialId() == id;
  CHardwareSystem* system = CHardwareSystem::Current();
  // An id not among the loaded favourites, or a missing system, ends here with false.
  if (!known || !system) return false;
  CDbThreadClient& db = system->Database();
  // Deletes from the table that AddSalesObjectiveByPotentialID writes to; DeleteRecord runs only
  // when the record was found.
  const bool deleted = db.FindRecord(kFavouritePlacements, "ID Potential", CComVariant(id.c_str())) && db.DeleteRecord();
  db.CloseRecordset();
  return deleted;
}

}  // namespace yrel::hardware
