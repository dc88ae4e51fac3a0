/*
 * Switches the stand between scanning and observation by commanding the sliders, turret, wheels,
 * shutters and tube lens it looked up at construction. SwitchState compares the wanted state with
 * the one the hardware system reports, has the tube slider moved, runs the set-up for the state
 * and only then records it in mode_. The set-ups read mode_ as the state being left, to decide
 * which positions are worth remembering. Remembered positions start at -1 (the shutter's at 0),
 * meaning none, and are replaced only after a successful read.
 */
#include "hardware/microscope/Microscope.h"

#include "hardware/light/LampOle.h"

#include "hardware/core/HardwareSystem.h"
#include "hardware/core/SystemInfo.h"
#include "hardware/core/Timeout.h"
#include "hardware/light/FilterOle.h"
#include "hardware/light/FiltersetsOle.h"
#include "hardware/light/ShutterOle.h"
#include "hardware/light/SwitchOle.h"
#include "hardware/microscope/MicroscopeDispatch.h"
#include "interfaces/hardware/StatusCodes.h"
#include "platform/base/Clock.h"
#include "platform/win/MessageBox.h"

namespace yrel::hardware {
namespace {

constexpr int kPollMs = 50;
// The kind reported by GetMicroscopeState for which the tube slider is moved by command; for other
// kinds the user is asked.
constexpr long kMotorisedSlider = 2;
constexpr long kInaccessible = eStatusCodeInaccessible;
// Indexed by the State value; the empty entry at 0 keeps kKQV = 1 on "KQV". SwitchState rejects
// values outside 1 to 4 before using it.
const char* const kStateNames[] = {"", "KQV", "FCS", "VIS", "TV"};

}  // namespace

CMicroscope::CMicroscope() : CKqvObject("CMicroscope") {
  SetIdentity("Microscope", "Microscope stand");
  auto shutter = [](const char* name) -> CShutterColl* { return CShutterOle::Devices().Find(name); };
  auto set = [](const char* name) -> CFiltersetsColl* { return CFiltersetsOle::Devices().Find(name); };
  transmissionMirror_ = shutter("Transmission Mirror");
  reflectedShutter_ = shutter("Shutter Auflicht");
  tubeSlider_ = shutter("Tubus Slider");
  visSlider_ = shutter("Vis Slider");
  sidePortSlider_ = shutter("Side Port Slider");
  ndd_ = set("NDD_NT1");
  reflector_ = set("FW1");
  // The order matters: SetupKqv treats index 0 (FW2) differently from the other three.
  const char* wheels[4] = {"FW2", "FW3", "FW4", "FWVirtual"};
  for (int i = 0; i < 4; ++i) wheels_[i] = set(wheels[i]);
  tubeLens_ = set("pTubelens");
  fcsMirror_ = CSwitchOle::Devices().Find("FCS_BMIR");
  dispatch_ = MakeBoundDispatch<MicroscopeDispatch>(this);
}

CMicroscope::~CMicroscope() { DropBoundDispatch(dispatch_); }

IDispatch* CMicroscope::GetDispatch() const { return dispatch_; }

std::string CMicroscope::StandName() const {
  const CSystemInfo* info = SystemInformation();
  return CHardwareSystem::Current() && info ? info->Stand() : std::string();
}

// Without system information the answer is "upright".
std::string CMicroscope::StandKind() const {
  const CSystemInfo* info = SystemInformation();
  return info && info->IsUlvi() ? "invers" : "upright";
}

long CMicroscope::GetState() const {
  CHardwareSystem* system = CHardwareSystem::Current();
  long state = 0, kind = 0;
  return system && system->GetMicroscopeState(state, kind) ? state : 0;
}

// Records the settings in place at the moment of the call, without looking at the mode. It is the
// only place that fills wheelPositions_, so the wheels are restored only after it has run. A
// failed read keeps the earlier value.
void CMicroscope::SaveMicroscopeState() {
  int position = 0;
  if (reflector_ && reflector_->ReadLogPosition(position)) observationReflector_ = position;
  for (int i = 0; i < 4; ++i)
    if (wheels_[i] && wheels_[i]->ReadLogPosition(position)) wheelPositions_[i] = position;
  if (tubeLens_ && tubeLens_->ReadLogPosition(position)) tubeLensPosition_ = position;
  long shutter = 0;
  if (reflectedShutter_ && reflectedShutter_->ReadPosition(shutter)) shutterPosition_ = short(shutter);
}

long CMicroscope::SwitchState(long state, bool switchLampOff) {
  CHardwareSystem* system = CHardwareSystem::Current();
  if (!system) return 0;
  long current = 0, kind = 0;
  const bool known = system->GetMicroscopeState(current, kind);
  // An unknown state such as 0 or 5 changes nothing; the answer is the current state, as for a
  // successful switch.
  if (state < kKQV || state > kTV) return current;
  // Already in the wanted state: no set-up runs and mode_ stays as it was.
  if (current == state) return current;
  if (kind == kMotorisedSlider) {
    if (known) system->SetMicroscopeState(state);
  } else {
    Ask(std::string("Move the Tubus slider to position  '") + kStateNames[state] + "'");
  }
  switch (state) {
    case kKQV: SetupKqv(switchLampOff); break;
    case kFCS: SetupFcs(switchLampOff); break;
    default: SetupObservation(state == kTV); break;
  }
  // Set last because FirstTime and RestoreReflector need the old mode. Going from KQV to VIS,
  // mode_ is still kKQV while the turret is restored, so its scanning position is saved in
  // kqvReflector_.
  mode_ = state;
  return current;
}

// True when the turret is to be turned by the user: the scanning and FCS set-ups then show a
// message instead of commanding it.
bool CMicroscope::Coded() const { return reflector_ && reflector_->lMotorization() == 1; }

void CMicroscope::Ask(const std::string& text) const {
  // Blocks the caller until the user closes the box; whether the part was really moved is not
  // checked.
  MessageBoxA(nullptr, text.c_str(), "Ketra", MB_OK | MB_SYSTEMMODAL);
}

// A missing set, position or filter gives "", which matches no name looked for.
std::string CMicroscope::FilterName(CFiltersetsColl* set, int position) {
  CFilterOle* filter = nullptr;
  if (!set || !set->ReturnFilterByPosition(filter, position) || !filter) return {};
  return filter->Name();
}

void CMicroscope::RememberTubeLens() {
  int position = 0;
  // Stores only a position seen in observation; going from KQV to FCS the lens in place is the
  // scanning lens, which must not be restored for viewing. Position 0 is not stored either.
  if (FirstTime() && tubeLens_ && tubeLens_->ReadLogPosition(position) && position != 0)
    tubeLensPosition_ = position;
}

void CMicroscope::SelectLensKqv() {
  if (tubeLens_) tubeLens_->SelectFilterfromName("Lens KQV");
}

// The stand's halogen lamp: the first lamp, looked up when it is switched,
// since the lamps may boot after the stand object.
void CMicroscope::SwitchLampOff() {
  if (CLampOle* lamp = CLampOle::Devices().ByIndex(0)) lamp->WriteOnOff(false);
}

void CMicroscope::SetupKqv(bool switchLampOff) {
  if (switchLampOff) SwitchLampOff();
  const bool first = FirstTime();
  if (transmissionMirror_) transmissionMirror_->SelectPosition(1);
  if (ndd_) {
    int position = 0;
    // With a position remembered the set goes back to it; the first time the present position is
    // only recorded and nothing moves.
    if (nddPosition_ != -1) ndd_->SetLogicalPosition(int(nddPosition_));
    else if (ndd_->ReadLogPosition(position)) nddPosition_ = position;
  }
  if (reflectedShutter_) {
    long position = 0;
    // Read before the shutter is moved to 2, and only when coming from observation, so that a
    // return finds the viewing position.
    if (first && reflectedShutter_->ReadPosition(position)) shutterPosition_ = short(position);
    reflectedShutter_->SelectPosition(2);
  }
  if (wheels_[0]) wheels_[0]->SelectFilterfromName("BF");
  for (int i = 1; i < 4; ++i)
    if (wheels_[i]) wheels_[i]->SelectFilterfromTransmission(1.0);
  if (reflector_) {
    // kqvReflector_ is learned when KQV is left, so the first scanning set-up takes the "None"
    // path. Later, if the turret stood on a filter whose name contains "NDD", it goes back there.
    const bool ndd = kqvReflector_ != -1 && FilterName(reflector_, int(kqvReflector_)).find("NDD") != std::string::npos;
    if (ndd) {
      if (Coded()) Ask("Move reflector turret to NDD position");
      else reflector_->SetLogicalPosition(int(kqvReflector_));
      // Overrides the position 2 selected above, for the NDD case only.
      if (reflectedShutter_) reflectedShutter_->SelectPosition(1);
    } else if (Coded()) {
      Ask("Move reflector turret to position  'None'");
    } else {
      reflector_->SelectFilterfromName("None");
    }
  }
  // Has to come before SelectLensKqv, or the position of the scanning lens would be remembered.
  RememberTubeLens();
  SelectLensKqv();
}

void CMicroscope::SetupFcs(bool) {
  // The lamp goes off whatever the caller asked for.
  SwitchLampOff();
  if (transmissionMirror_) transmissionMirror_->SelectPosition(1);
  if (reflector_) {
    int position = 0;
    // Read before the turret is moved to "None", and only when coming from observation, so
    // RestoreReflector can bring the viewing position back.
    if (FirstTime() && reflector_->ReadLogPosition(position)) observationReflector_ = position;
    if (Coded()) Ask("Move reflector turret to position 'None'");
    else reflector_->SelectFilterfromName("None");
  }
  RememberTubeLens();
  SelectLensKqv();
}

void CMicroscope::ParkNdd() {
  if (!ndd_) return;
  int position = 0;
  // Read before the set is moved to the mirror, so that SetupKqv can return to it.
  if (ndd_->ReadLogPosition(position)) nddPosition_ = position;
  ndd_->SelectFilterfromName("HBO Mirror");
}

void CMicroscope::RestoreReflector() {
  if (!reflector_) return;
  int position = 0;
  // The scanning position must be read before the turret turns to its observation position.
  if (mode_ == kKQV && reflector_->ReadLogPosition(position)) kqvReflector_ = position;
  if (observationReflector_ != -1) reflector_->SetLogicalPosition(int(observationReflector_));
}

void CMicroscope::RestoreReflectedShutter() {
  // With no position remembered (0) the shutter goes to 1.
  if (reflectedShutter_) reflectedShutter_->SelectPosition(shutterPosition_ ? shutterPosition_ : 1);
}

void CMicroscope::RestoreFilterWheels() {
  for (int i = 0; i < 4; ++i)
    if (wheels_[i] && wheelPositions_[i] != -1) wheels_[i]->SetLogicalPosition(int(wheelPositions_[i]));
}

// Starts the move to the remembered lens, waits until the lens is idle and then makes sure that
// the scanning lens is not left in the path.
void CMicroscope::SetTubeLensForObservation() {
  if (!tubeLens_) return;
  if (tubeLensPosition_ != -1) tubeLens_->SetLogicalPosition(int(tubeLensPosition_));
  else RememberTubeLens();
  // An idle lens is not waited for. A busy one is polled every 50 ms for up to 10000 ms, about 200
  // times, and then error 203 is reported.
  CTimeout timeout(kTubeLensWaitMs);
  while (tubeLens_->IsBusy()) {
    if (timeout.IsExpired()) {
      ReportErrorCode(203);
      return;  // the lens is left as it is rather than changed while it moves
    }
    Sleep(kPollMs);
  }
  CFilterOle* filter = nullptr;
  const std::string name = tubeLens_->ReturnCurrentFilter(filter) && filter ? filter->Name() : std::string();
  // Covers the case where nothing was remembered and "Lens KQV" is still in place, and also a lens
  // whose name cannot be read.
  if (name == "Lens KQV" || name.empty()) tubeLens_->SelectFilterfromName("Lens 1x");
}

void CMicroscope::SetupObservation(bool tv) {
  if (transmissionMirror_) transmissionMirror_->SelectPosition(2);
  // VIS and TV take the same steps in the order each path needs.
  if (tv) {
    RestoreReflectedShutter();
    RestoreFilterWheels();
    RestoreReflector();
    ParkNdd();
  } else {
    ParkNdd();
    RestoreReflector();
    RestoreReflectedShutter();
    RestoreFilterWheels();
  }
  SetTubeLensForObservation();
}

std::string CMicroscope::Status() const {
  const CKqvObject* counted[] = {fcsMirror_,  reflector_,        wheels_[0], wheels_[1],     wheels_[2],
                                 wheels_[3],  tubeLens_,         reflectedShutter_, visSlider_, sidePortSlider_,
                                 tubeSlider_};
  // One inaccessible device decides the answer; devices that were not found are skipped, so a
  // stand with none of them counts as connected.
  for (const CKqvObject* device : counted)
    if (device && device->StateCode() == kInaccessible) return "inaccessible";
  return "connected";
}

bool CMicroscope::IsBusy() {
  CKqvObject* devices[] = {reflector_,        wheels_[0], wheels_[1],      wheels_[2],  wheels_[3], tubeLens_,
                           reflectedShutter_, visSlider_, sidePortSlider_, tubeSlider_, fcsMirror_};
  bool busy = false;
  // IsBusy stands left of the || so that every device is asked, even after one was found busy.
  for (CKqvObject* device : devices)
    if (device) busy = device->IsBusy() || busy;
  return busy;
}

}  // namespace yrel::hardware
