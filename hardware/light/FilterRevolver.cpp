/*
 * Runs one filter wheel: takes its settings and filters from the database, opens the link to its
 * node, moves it and announces filter changes. ReadFieldsData has to come before CreateFilters,
 * which checks filters against the number of positions and ends by calling Init. The selection
 * methods translate their criterion into a physical position and hand it to SetPhysicalPosition.
 * There, as in the polled Update, the logical position is derived from the physical one and an
 * event goes out if it changed.
 */
#include "hardware/light/FilterRevolver.h"

#include <cmath>
#include <cstdlib>

#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/StatusCodes.h"
#include "platform/base/Clock.h"
#include "platform/base/WinPrintf.h"

namespace yrel::hardware {
namespace {
// Bounds the searches by transmission and wavelength; filters beyond it can still be selected by
// name or position.
constexpr size_t kSelectableFilters = 48;
}

CFilterRevolver::CFilterRevolver(long kind) : CFiltersetsOle("CFilterRevolver") { SetHardwareKind(kind); }

// Goes through DeleteFilters so that a polled set also leaves the polling.
CFilterRevolver::~CFilterRevolver() { DeleteFilters(); }

BOOL CFilterRevolver::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control Position");
  long value = 0;
  positions_ = int(record.ReadInt("Positions", value) ? value : 0);
  std::string text;
  // The subaddress is stored as text and read as a decimal number; a missing column or a text
  // without leading digits gives 0.
  SetSubAddress(record.ReadText("Control Position Subaddress", text) ? std::strtol(text.c_str(), nullptr, 10) : 0);
  bool manual = false;
  SetManualControl(record.ReadBool("Control Manual", manual) && manual);
  if (record.ReadText("Motorization", text)) {
    // The text is kept as read. One that matches none of the four words leaves motorization_ as it
    // was.
    motorizationText_ = text;
    if (text == "manual") motorization_ = kManual;
    if (text == "coded") motorization_ = kCoded;
    if (text == "motorized") motorization_ = kMotorized;
    if (text == "fixed") motorization_ = kFixed;
  }
  if (record.ReadText("Busy Question", text)) {
    if (text == "Cr") busyQuestion_ = 1;
    if (text == "Cc") busyQuestion_ = 2;
  }
  // Tested after the column, so the name wins over "Busy Question".
  if (Name() == "FWVirtual") busyQuestion_ = 3;
  double delay = 0;
  subBusDelay_ = record.ReadDouble("SubBus Delay", delay) ? delay : 0.0;
  next_ = record.ReadText("Next Optical Device", text) ? text : std::string();
  SetBeamPathLink(next_);
  SetFirmwareAutomationKind(record.ReadText("Kind of FW Automation", text) ? text : std::string());
  // Hand-moved and fixed sets have nothing to command.
  if (motorization_ == kManual || motorization_ == kFixed) {
    SetStatusText(MessageText(202));
    ParseDummyMode();
  }
  // Starting position, which Init selects unless the set is coded and not simulated.
  logical_ = 1;
  SetTableName("Ketra Filters");
  return TRUE;
}

// Refuses a filter whose place lies beyond the wheel: with 6 positions, one at 7 is reported and
// dropped, and the others still load.
bool CFilterRevolver::AddFilter(const DeviceRecord& record) {
  auto filter = std::make_unique<CFilterOle>(record, this);
  if (filter->PhysicalPosition() > positions_) {
    ReportError(platform::WinFormat("Create Filter\nPosition %lu not available", (unsigned long)filter->PhysicalPosition()));
    SetLastErrorCode(eErrorCodeWrongFilterPos);
    return false;
  }
  filters_.push_back(std::move(filter));
  return true;
}

BOOL CFilterRevolver::CreateFilters(CDbThreadClient& db) {
  // Adds the records that belong to this set by name. A record counts as excluded only if "Not
  // Include" can be read and is true.
  auto included = [&](long& count) {
    for (long i = 0; i < count; ++i, db.NextRecord()) {
      std::string set;
      bool excluded = false;
      if (db.ReadText("ID Available", set) && set == Name() && !(db.ReadBool("Not Include", excluded) && excluded))
        AddFilter(db);
    }
  };
  long count = db.OpenDeviceTable("Ketra Filters");
  included(count);
  db.CloseRecordset();
  // The placements are compared record by record: the set's name is never
  // written into a query.
  long placed = 0;
  // This pass just counts the placements, to compare them with the filters that were loaded.
  count = db.OpenDeviceTable("Available FilterPlacement");
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    std::string set;
    bool excluded = false;
    if (db.ReadText("ID Available", set) && set == Name() && !(db.ReadBool("Not Include", excluded) && excluded))
      ++placed;
  }
  db.CloseRecordset();
  // A shortfall is reported, but the set still starts with the filters it has. Filters refused by
  // AddFilter count as missing too.
  if (placed > long(filters_.size())) ReportError("Create Filter\nNot all filters available (Database Error)!");
  SetTableName("Ketra Filters");
  return Init();
}

void CFilterRevolver::DeleteFilters() {
  // Polling ends before the filters and the command go, since Update uses both.
  if (ManualControl()) UnregisterFromPolling();
  filters_.clear();
  command_.reset();
}

BOOL CFilterRevolver::Init() {
  SetState(200);
  BOOL result = TRUE;
  // A manual set needs no interface; a fixed one still takes this path.
  if (motorization_ != kManual) {
    CInterfaces* link = InterfaceRegistry::Instance().Find(InterfaceText());
    if (!link) {
      ReportError(InterfaceText() + ": Interface not found");
      SetLastErrorCode(eErrorCodeNoInterface);
      return FALSE;
    }
    command_.reset();
    if (link->Kind() == 503) {
      // Has to change before the next call: command_ is empty at this point, and
      // SetPhysicalPosition accepts a position without a command just for manual and fixed sets.
      motorization_ = kManual;
      SetLogicalPosition(logical_);
      return TRUE;
    }
    if (link->Kind() != 501) {
      ReportErrorCode(211);
      return FALSE;
    }
    command_ = std::make_unique<CCmdRevolverStativF>(IsSimulated());
    updateFailing_ = false;
    // The delay is scaled by 1000 and cut to a whole number: 0.0255 becomes 25.
    command_->SetInterface(link, int(SubAddressOnNode()), nullptr, double(long(subBusDelay_ * 1000)));
    command_->SetMotion(motorization_, busyQuestion_, subBusDelay_ != 0);
    command_->SetQuiet(Quiet());
    if (command_->IsHwAccessible()) {
      SetState(201);
      int count = 0;
      // A node that reports another number of positions makes Init return FALSE, yet the command
      // stays in place. A simulated set skips the check.
      if (!IsSimulated() && command_->ReadPositionCount(count) && count != positions_) {
        const std::string text = platform::WinFormat("Has %lu Positions, should be %lu", (unsigned long)count,
                                                     (unsigned long)positions_);
        SetStateCode(eStatusCodeWrongPositions);
        SetStatusText(text);
        ReportError(text);
        SetLastErrorCode(eErrorCodeWrongPositions);
        result = FALSE;
      }
    } else {
      ReportErrorCode(227);
      result = FALSE;
    }
  } else {
    SetState(201);
  }
  // A coded set gets its position from the hardware through Update, so none is imposed on it,
  // except in simulation.
  if (motorization_ != kCoded || IsSimulated()) SetLogicalPosition(logical_);
  if (ManualControl()) RegisterForPolling();
  return result;
}

// 0 means that no filter sits at the physical position. If two filters share a place, the first
// one loaded wins.
void CFilterRevolver::DeriveLogicalPosition() {
  logical_ = 0;
  for (const auto& filter : filters_)
    if (filter->PhysicalPosition() == physical_) {
      logical_ = int(filter->LogicalPosition());
      break;
    }
}

void CFilterRevolver::FireFilterwheelEvent() {
  CHardwareSystem::Lock();
  if (logical_ == 0) {
    // Standing between filters raises no event but clears the memory, so coming back to the same
    // filter is announced again: 3, 0, 3 gives two events.
    lastReported_ = 0;
  } else if (logical_ != lastReported_) {
    lastReported_ = logical_;
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = logical_;
    FireHardwareEvent(eEventFilterwheel, Name(), 1, value);
  }
  CHardwareSystem::Unlock();
}

bool CFilterRevolver::SetPhysicalPosition(int p) {
  bool result = false;
  if (command_) {
    if (p < 1 || p > positions_) {
      ReportError(platform::WinFormat("Wrong Position: %d", p));
    } else if (IsSimulated() || motorization_ == kCoded || (p == lastCommanded_ && !RegisteredForPolling())) {
      // Nothing is sent to a simulated or coded set, nor for a repeat of the last command. A
      // polled set is commanded again even then, because Update may have found it elsewhere.
      physical_ = p;
      result = true;
    } else {
      if (Name() == "FWVirtual") {
        // Gives an earlier move up to 2 seconds to finish, asking every 50 ms. After a timeout the
        // new command is sent all the same.
        const uint64_t start = platform::NowMs();
        while (IsBusy()) {
          if (platform::NowMs() - start > 2000) {
            ReportError("Busy Time Out");
            break;
          }
          Sleep(50);
        }
      }
      result = command_->SelectPosition(p);
      lastCommanded_ = p;
      // Makes IsBusy ask the hardware, until an answer of "not busy" clears the flag.
      moving_ = true;
      // After a failure the old position stays, so the logical position derived below still
      // matches it.
      if (result) physical_ = p;
    }
  } else if (motorization_ == kManual || motorization_ == kFixed) {
    physical_ = p;
    result = true;
  } else {
    ReportErrorCode(211);
  }
  DeriveLogicalPosition();
  FireFilterwheelEvent();
  return result;
}

// Answers from the stored position without asking the node; moves and Update keep it current.
bool CFilterRevolver::ReadPhysPosition(int& position) {
  position = physical_;
  return true;
}

bool CFilterRevolver::ReadLogPosition(int& position) {
  position = logical_;
  return true;
}

bool CFilterRevolver::SetLogicalPosition(int l) {
  for (const auto& filter : filters_)
    if (filter->LogicalPosition() == l) return SetPhysicalPosition(int(filter->PhysicalPosition()));
  ReportError(platform::WinFormat("Wrong logical position: %d", l));
  return false;
}

bool CFilterRevolver::SelectFilterfromName(const std::string& name) {
  // An empty or single-blank name means "no choice": the wheel stays where it is and the call
  // succeeds.
  if (name.empty() || name == " ") return true;
  for (const auto& filter : filters_)
    if (filter->Name() == name) return SetPhysicalPosition(int(filter->PhysicalPosition()));
  ReportError("Wrong Filter: " + name);
  return false;
}

// Picks the filter with the nearest average transmission, however far off it is; an empty set
// leaves best null.
bool CFilterRevolver::SelectFilterfromTransmission(double t) {
  const CFilterOle* best = nullptr;
  double distance = 1e100;
  for (size_t i = 0; i < filters_.size() && i < kSelectableFilters; ++i) {
    const double d = std::fabs(filters_[i]->AverageTransmission() - t);
    if (d < distance) {
      distance = d;
      best = filters_[i].get();
    }
  }
  if (!best) {
    ReportError(platform::WinFormat("Wrong Filter Transmission: %f", t));
    return false;
  }
  return SetPhysicalPosition(int(best->PhysicalPosition()));
}

bool CFilterRevolver::SelectFilterfromWavelength(int nm) {
  const CFilterOle* best = nullptr;
  double distance = 1000000;
  for (size_t i = 0; i < filters_.size() && i < kSelectableFilters; ++i) {
    const double d = std::fabs(double(filters_[i]->CenterWavelength() - nm));
    // The strict comparison keeps the first filter on a tie: centres 500 and 550 are both 25 away
    // from 525, so the earlier entry is taken.
    if (d < distance) {
      distance = d;
      best = filters_[i].get();
    }
  }
  if (!best) {
    ReportError(platform::WinFormat("Wrong Filter Wavelength: %d nm", nm));
    return false;
  }
  return SetPhysicalPosition(int(best->PhysicalPosition()));
}

// The pointer handed out belongs to filters_ and becomes invalid when DeleteFilters runs, which a
// reboot does too. It is null if no filter sits at the current place.
bool CFilterRevolver::ReturnCurrentFilter(CFilterOle*& filter) {
  filter = nullptr;
  for (const auto& f : filters_)
    if (f->PhysicalPosition() == physical_) {
      filter = f.get();
      return true;
    }
  return false;
}

bool CFilterRevolver::ReturnFilter(CFilterOle*& filter, const std::string& name) {
  filter = nullptr;
  for (const auto& f : filters_)
    if (f->Name() == name) {
      filter = f.get();
      return true;
    }
  return false;
}

bool CFilterRevolver::ReturnFilterByPosition(CFilterOle*& filter, int logical) {
  filter = nullptr;
  for (const auto& f : filters_)
    if (f->LogicalPosition() == logical) {
      filter = f.get();
      return true;
    }
  return false;
}

bool CFilterRevolver::IsBusy() {
  if (motorization_ == kManual || motorization_ == kFixed) return false;
  if (!command_) {
    ReportErrorCode(211);
    return false;
  }
  if (IsSimulated()) return false;
  // A set that was not commanded can't be moving, so the node is spared the question. A coded set
  // is asked regardless.
  if (!moving_ && motorization_ != kCoded) return false;
  const bool busy = command_->IsBusy();
  if (!busy) moving_ = false;
  return busy;
}

// Signed shortest way round the wheel from b to a, for places within 1 to positions_. With 8
// positions, a = 1 and b = 8 give -7, corrected to 1; a distance of exactly half the wheel keeps
// its sign.
int CFilterRevolver::Distance(int a, int b) const {
  const int n = positions_;
  int d = a - b;
  if (d > n / 2) d -= n;
  if (d < -(n / 2)) d += n;
  return d;
}

// Turns the wheel to a place between filters. With 12 positions, filters at 1, 4, 7 and 10 and the
// wheel at 4, the spacing is 3 and the lower neighbour is 1, so the target is 4 - 3 / 2 = 3.
bool CFilterRevolver::SelectBlockPosition() {
  // Filters named "ChangePos" are left out and don't count as occupied places.
  std::vector<int> places;
  for (const auto& filter : filters_)
    if (filter->Name() != "ChangePos") places.push_back(int(filter->PhysicalPosition()));
  if (places.empty()) return false;
  int nearest = places.front();
  for (int p : places)
    if (std::abs(Distance(p, physical_)) < std::abs(Distance(nearest, physical_))) nearest = p;
  // Smallest non-zero distance between two occupied places, measured round the wheel.
  int spacing = 0;
  for (int a : places)
    for (int b : places) {
      const int d = std::abs(Distance(a, b));
      if (d != 0 && (spacing == 0 || d < spacing)) spacing = d;
    }
  // Without two different occupied places there is no gap to aim for, and the wheel stays put.
  if (spacing == 0) return false;
  int lower = 0, upper = 0;
  bool haveLower = false, haveUpper = false;
  // Finds the closest neighbour on either side of nearest; the sign of the distance tells the
  // side, also across the end of the wheel.
  for (int p : places) {
    const int d = Distance(p, nearest);
    if (d < 0 && (!haveLower || std::abs(d) < std::abs(Distance(lower, nearest)))) {
      lower = p;
      haveLower = true;
    }
    if (d > 0 && (!haveUpper || d < Distance(upper, nearest))) {
      upper = p;
      haveUpper = true;
    }
  }
  int target = 0;
  if (haveLower && haveUpper) {
    if (std::abs(Distance(lower, nearest)) == spacing)
      target = nearest - spacing / 2;
    else if (std::abs(Distance(upper, nearest)) == spacing)
      target = nearest + spacing / 2;
    else
      target = lower + spacing / 2;
  } else {
    // Neighbours on one side only: half way towards the nearer one.
    target = haveLower ? nearest - std::max(1, std::abs(Distance(lower, nearest)) / 2)
                       : nearest + std::max(1, Distance(upper, nearest) / 2);
  }
  // Brings the target back into 1 to positions_: from place 1 in the example above, 1 - 1 = 0
  // becomes 12.
  if (target > positions_) target -= positions_;
  if (target < 1) target += positions_;
  return SetPhysicalPosition(target);
}

void CFilterRevolver::ChangeCoupledFilter(int logical, const std::string& source) {
  if (HardwareKind() != kCoupledWheel) return;
  // Takes the part after the first slash, up to the next one: "A/B/2" gives "B", and a text
  // without a slash is used whole. The set follows only if this part, with blanks removed, equals
  // source.
  std::string text = next_;
  const size_t slash = text.find('/');
  if (slash != std::string::npos && slash > 0) text = text.substr(slash + 1);
  text = text.substr(0, text.find('/'));
  if (RemoveBlanks(text) == source) SetLogicalPosition(logical);
}

void CFilterRevolver::GetErrorStatistic(long& accesses, long& errors) {
  if (!command_) return;
  accesses = command_->ErrorByteCount();
  errors = command_->TotalCount();
}

std::string CFilterRevolver::GetErrorInfoFromNo(long number, long& count) {
  if (!command_ || !command_->Interface()) return {};
  count = command_->StatusReadCount();
  // Packs the low byte of the number into an answer text as two hex digits, 10 giving "PX000A",
  // and lets the interface decode it.
  return command_->Interface()->DecodeFaultAnswer(platform::WinFormat("PX00%02lX", number & 0xFF));
}

// One polling round. updateFailing_ limits a lasting failure to one report until a read succeeds
// again.
void CFilterRevolver::Update() {
  if (motorization_ == kManual || motorization_ == kFixed) return;
  if (!command_) {
    if (!updateFailing_) ReportErrorCode(211);
    updateFailing_ = true;
    SetRegisteredFlag(false);
    return;
  }
  // A simulated set, or one whose node did not answer at its start, has no
  // position to read: polling it would report a failure each round.
  if (command_->IsAccessible()) {
    int position = 0;
    if (command_->ReadPosition(position)) {
      updateFailing_ = false;
      // A reading below 1 is no place on the wheel, so the last known position stays.
      if (position >= 1) physical_ = position;
      DeriveLogicalPosition();
    } else if (!updateFailing_) {
      updateFailing_ = true;
      ReportErrorCode(232);
    }
  }
  FireFilterwheelEvent();
}

bool CFilterRevolver::RebootDevice() {
  // The set leaves the polling before its command is dropped, so no round meets a missing command.
  if (RegisteredForPolling()) UnregisterFromPolling();
  command_.reset();
  // Reboot runs under the name of the sets' table; the filters' table name is put back right after
  // it.
  SetTableName("Ketra Filtersets");
  BOOL result = Reboot();
  SetTableName("Ketra Filters");
  // With a current system the filters are rebuilt from its database, and the outcome of
  // CreateFilters replaces that of Reboot. Otherwise the existing filters stay.
  if (CHardwareSystem* system = CHardwareSystem::Current()) {
    DeleteFilters();
    result = CreateFilters(system->Database());
  }
  CHardwareSystem::Lock();
  // The event carries no value and goes out whether or not the reboot succeeded.
  VARIANT empty;
  VariantInit(&empty);
  FireHardwareEvent(eEventFilterwheelReboot, Name(), 0, empty);
  CHardwareSystem::Unlock();
  return result;
}

// An unknown name gives 0.0, the same as a filter that reflects nothing.
double CFilterRevolver::ReflectionFactorForFilter(double w, const std::string& name) {
  CFilterOle* filter = nullptr;
  return ReturnFilter(filter, name) ? filter->Reflection(w) : 0.0;
}
double CFilterRevolver::TransmissionFactorForFilter(double w, const std::string& name, long) {
  CFilterOle* filter = nullptr;
  return ReturnFilter(filter, name) ? filter->Transmission(w) : 0.0;
}
double CFilterRevolver::ReflectionFactor(double w) {
  CFilterOle* filter = nullptr;
  return ReturnCurrentFilter(filter) ? filter->Reflection(w) : 0.0;
}
// Also 0.0 when the wheel stands at a place without a filter, as after SelectBlockPosition.
double CFilterRevolver::TransmissionFactor(double w) {
  CFilterOle* filter = nullptr;
  return ReturnCurrentFilter(filter) ? filter->Transmission(w) : 0.0;
}

}  // namespace yrel::hardware
