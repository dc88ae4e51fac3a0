/*
 * Translates between the stand's light state and the positions of its sliders, in both directions.
 * GetSystemState reads the sliders and looks the state up by the row from Configuration;
 * SetSystemState goes from the state to slider targets, moves them and then sets the beam mirror.
 * Stands that are no Ulvi, the Ulvikton Kasp and other Ulvi stands take separate branches. The two
 * methods share tvLatched_, which tells whether TV was requested last, while changing_ keeps
 * slider events during a move by name from being taken as outside ones. The light manager calls
 * use none of that state.
 */
#include "hardware/light/LightPath.h"

#include "hardware/core/HardwareSystem.h"
#include "hardware/core/LightPathService.h"
#include "hardware/core/SystemInfo.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/light/ShutterOle.h"
#include "hardware/light/SwitchOle.h"
#include "interfaces/hardware/IHardware.h"

namespace yrel::hardware {
namespace {

constexpr const char* kTubus = "Tubus Slider";
constexpr const char* kVis = "Vis Slider";
constexpr const char* kSidePort = "Side Port Slider";
constexpr const char* kBeamMirror = "FCS_BMIR";

struct NameRule {
  const char* side;
  const char* vis;  // null: any
  long state;
  bool unlatched;  // only while no TV state is latched
};

// The Ulvikton Kasp's position names per configuration, first match wins.
const std::vector<NameRule>& NameRules(int row) {
  // Only row 0 uses the unlatched flag: there VIS-BP with VIS means state 3, but after a request
  // for state 4 the rule is skipped and the port 4 test in GetSystemState can give 4.
  static const std::vector<NameRule> rows[6] = {
      {{"None", "BP", 1, false}, {"VIS-BP", "VIS", 3, true}, {"SP", nullptr, 2, false}},
      {{"None", "BP", 2, false}, {"VIS-BP", "VIS", 3, false}, {"SP", nullptr, 1, false}},
      {{"SP", nullptr, 2, false}, {"VIS-BP", "VIS", 3, false}},
      {{"SP", nullptr, 1, false}, {"VIS-BP", "VIS", 3, false}},
      {{"None", "BP", 2, false}, {"VIS-BP", "VIS", 3, false}},
      {{"None", "BP", 1, false}, {"VIS-BP", "VIS", 3, false}},
  };
  return rows[row];
}

// The camera ports the TV rule looks at, per configuration.
bool TvPort(int row, long port) {
  // Ports 2 and 3 count just in rows whose name rules lack the pair tested for them: rows 4 and 5
  // have no SP rule, rows 2 and 3 no None with BP.
  switch (port) {
    case 0: case 1: case 4: return true;
    case 3: return row == 2 || row == 3;
    case 2: return row >= 4;
    default: return false;
  }
}

// Position numbers of the other Ulvi stands: state by (vis, side port).
const long kPairStates[6][4] = {{1, 2, 3, 0}, {2, 1, 3, 0}, {4, 2, 3, 0}, {4, 1, 3, 0}, {2, 4, 3, 0}, {1, 4, 3, 4}};

struct Target {
  const char* side;
  const char* vis;
};

// The Ulvikton Kasp's targets for states 1-3 (null: no entry) and for state
// 4 by camera port 0-4.
Target StateTarget(int row, long state, long port) {
  const Target none{"", ""}, noneBp{"None", "BP"}, spVis{"SP", "VIS"}, visBpVis{"VIS-BP", "VIS"};
  if (state == 3) return visBpVis;
  if (state == 1) {
    if (row == 0 || row == 5) return noneBp;
    if (row == 1 || row == 3) return spVis;
    return none;
  }
  if (state == 2) {
    if (row == 0 || row == 2) return spVis;
    if (row == 1 || row == 4) return noneBp;
    return none;
  }
  if (state != 4 || port < 0 || port > 4) return none;
  const Target front{"VIS-BP", "FRONT"}, spr{"50SPr/50VIS-BP", "FRONT"};
  switch (port) {
    case 0: return front;
    case 1: return spr;
    case 2: return row >= 4 ? Target{"50SPl/50VIS-BP", "FRONT"} : front;
    case 3: return row == 2 || row == 3 ? noneBp : front;
    default: return visBpVis;
  }
}

CShutterColl* Slider(const char* name) { return CShutterOle::Devices().Find(name); }

long KindOf(CShutterColl& slider) {
  const long kind = slider.ReadKind();
  return kind >= 0 && kind <= 3 ? kind : 1;
}

}  // namespace

CLightPath& CLightPath::Instance() {
  // Allocated once and not destroyed at exit, so the references captured by Register stay valid.
  static CLightPath* path = new CLightPath();
  return *path;
}

CLightPath::CLightPath() : info_([] { return CKqvObject::SystemInformation(); }) {}

void CLightPath::Register() {
  LightPathService service;
  CLightPath& path = Instance();
  service.getState = [&path](long& state, long& kind) { return path.GetSystemState(state, kind); };
  service.setState = [&path](long state) { return path.SetSystemState(state); };
  service.isBusy = [&path] { return path.IsSystemModeBusy(); };
  service.getLightmanager = [&path] { return path.GetLightmanager(); };
  service.setLightmanager = [&path](bool on) { return path.SetLightmanager(on); };
  service.concerns = [&path](long event, const std::string& object) { return path.ConcernsEvent(event, object); };
  RegisterLightPathService(std::move(service));
}

bool CLightPath::ConcernsEvent(long event, const std::string& object) const {
  return !changing_ && event == eEventShutter && (object == kTubus || object == kVis || object == kSidePort);
}

int CLightPath::Configuration(const CSystemInfo& info) {
  const bool p = info.IsPCondition(), f = info.IsFCS(), k = info.IsKQV(), b = info.IsBasePort();
  if (p && f && k) return b ? 0 : 1;
  if (p && f) return 2;
  if (p) return 3;
  return f ? 4 : 5;
}

bool CLightPath::GetSystemState(long& state, long& kind) {
  state = 0;
  kind = 1;
  const CSystemInfo* info = info_ ? info_() : nullptr;
  if (!info) return false;
  const long port = CameraPort();
  if (!info->IsUlvi()) {
    CShutterColl* tubus = Slider(kTubus);
    if (!tubus) return false;
    long position = 0;
    // An unreadable slider is still a successful call, with state 0 and kind 0; false means the
    // system data or a slider is missing.
    if (!tubus->ReadPosition(position)) {
      kind = 0;
      return true;
    }
    if (position == 1) state = 3;
    if (position == 2) state = 4;
    if (position == 3) state = info->IsFCS() ? 2 : 1;
    kind = KindOf(*tubus);
    return true;
  }
  CShutterColl* vis = Slider(kVis);
  CShutterColl* side = Slider(kSidePort);
  if (!vis || !side) return false;
  const int row = Configuration(*info);
  long p = 0, q = 0;
  if (!vis->ReadPosition(p) || !side->ReadPosition(q)) {
    kind = 0;
    return true;
  }
  if (info->IsUlviktonKasp()) {
    std::string v, s;
    vis->GetFilterName(v);
    side->GetFilterName(s);
    bool matched = false;
    for (const NameRule& rule : NameRules(row)) {
      if (s != rule.side || (rule.vis && v != rule.vis) || (rule.unlatched && tvLatched_)) continue;
      state = rule.state;
      matched = true;
      break;
    }
    // The camera port is consulted only when no name rule matched. In row 2 with port 3, None with
    // BP has no rule and so becomes state 4.
    if (!matched && TvPort(row, port)) {
      const bool tv = (port == 0 && s == "VIS-BP" && v == "FRONT") ||
                      (port == 1 && (s == "50SPr/50VIS-BP" || s == "SPr")) ||
                      (port == 2 && (s == "50SPl/50VIS-BP" || s == "SP")) || (port == 3 && s == "None" && v == "BP") ||
                      (port == 4 && tvLatched_);
      if (tv) state = 4;
    }
  } else {
    // The stand's position numbers are 16-bit.
    const short vp = short(p), sq = short(q);
    // The four entries run vis 1 side 1, vis 1 side 2, vis 2 side 1, vis 2 side 2. Vis 2 with side
    // 1 gives index 1 * 2 + 0 = 2, which is state 3 in all six rows.
    if ((vp == 1 || vp == 2) && (sq == 1 || sq == 2)) state = kPairStates[row][(vp - 1) * 2 + (sq - 1)];
  }
  kind = KindOf(*vis);
  return true;
}

bool CLightPath::Dummy() const {
  CHardwareSystem* system = CHardwareSystem::Current();
  return system && system->DummyBoot();
}

bool CLightPath::MoveByName(CShutterColl& slider, const std::string& name) { return slider.SetByFilterName(name); }

bool CLightPath::SetSystemState(long state) {
  // The request is remembered because TV on port 4 and VIS use the same target names, so the names
  // read back cannot tell them apart.
  tvLatched_ = state == 4;
  const CSystemInfo* info = info_ ? info_() : nullptr;
  if (!info) return false;
  bool result = false;
  if (!info->IsUlvi()) {
    CShutterColl* tubus = Slider(kTubus);
    if (!tubus || tubus->ReadKind() != 2) return false;
    // States 1 and 2 share position 3, the reverse of the reading in GetSystemState; values other
    // than 1 to 4 are refused before a move.
    const long position = state == 1 || state == 2 ? 3 : state == 3 ? 1 : state == 4 ? 2 : -1;
    if (position < 0) return false;
    result = tubus->SelectPosition(position);
  } else {
    CShutterColl* vis = Slider(kVis);
    CShutterColl* side = Slider(kSidePort);
    if (!vis || !side) return false;
    const int row = Configuration(*info);
    if (info->IsUlviktonKasp()) {
      const Target target = StateTarget(row, state, CameraPort());
      changing_ = true;
      // The side slider is moved only after the vis slider accepted its target, and changing_
      // covers both moves so that ConcernsEvent answers false meanwhile.
      result = MoveByName(*vis, target.vis) && MoveByName(*side, target.side);
      changing_ = false;
    } else {
      if (!(vis->IsDummy() || Dummy()) || !(side->IsDummy() || Dummy())) return false;
      long p = 0, q = 0;
      // p doubles as the not-found mark, since positions start at 1. In row 0, state 3 sits in
      // cell 2 and gives p = 2, q = 1.
      for (int cell = 0; cell < 3 && p == 0; ++cell)
        if (kPairStates[row][cell] == state) {
          p = cell / 2 + 1;
          q = cell % 2 + 1;
        }
      if (p == 0 && kPairStates[row][3] == state) p = q = 2;
      // Both sliders are moved, also when the first refuses.
      const bool visMoved = vis->SelectPosition(p);
      const bool sideMoved = side->SelectPosition(q);
      result = visMoved && sideMoved;
    }
  }
  CSwitchColl* mirror = CSwitchOle::Devices().Find(kBeamMirror);
  // The mirror follows only when the slider moves succeeded, and stands without one skip this.
  // States 3 and 4 leave it where it is.
  if (mirror && result) {
    if (state == 2) result = mirror->SelectPosition(1);
    if (state == 1) result = mirror->SelectPosition(0);
  }
  return result;
}

bool CLightPath::IsSystemModeBusy() {
  const CSystemInfo* info = info_ ? info_() : nullptr;
  if (!info) return false;
  if (info->IsUlviktonKasp()) {
    CShutterColl* vis = Slider(kVis);
    CShutterColl* side = Slider(kSidePort);
    if (!vis || !side) return false;
    if (vis->IsBusy() || side->IsBusy()) return true;
    CSwitchColl* mirror = CSwitchOle::Devices().Find(kBeamMirror);
    return mirror && mirror->IsBusy();
  }
  if (info->IsUlvi()) return false;
  CShutterColl* tubus = Slider(kTubus);
  return tubus && tubus->ReadKind() == 2 && tubus->IsBusy();
}

bool CLightPath::GetLightmanager() {
  CHardwareSystem* system = CHardwareSystem::Current();
  const CSystemInfo* info = info_ ? info_() : nullptr;
  // Without a light manager to ask, the answer is true; SetLightmanager differs and returns false
  // for stands of other kinds or without system data.
  if (Dummy() || (system && !system->LightmanagerAccess()) || !info) return true;
  if (!info->IsUlviktonKasp() && !info->IsDravinelZarn()) return true;
  CInterfaces* node = InterfaceRegistry::Instance().Find("CANH");
  if (!node) return false;
  if (!node->SendCmd("AX0,64\r") || !node->SendCmd("AX1,6\r")) return false;
  std::string answer;
  if (!node->SendCmdWait4Answer("Ax\r", answer)) return false;
  // The comparison takes the text before the first carriage return, so PH02 followed by one
  // matches; an answer without one is compared whole.
  return answer.substr(0, answer.find('\r')) == "PH02";
}

bool CLightPath::SetLightmanager(bool on) {
  CHardwareSystem* system = CHardwareSystem::Current();
  if (Dummy() || (system && !system->LightmanagerAccess())) return true;
  const CSystemInfo* info = info_ ? info_() : nullptr;
  if (!info || (!info->IsUlviktonKasp() && !info->IsDravinelZarn())) return false;
  CInterfaces* node = InterfaceRegistry::Instance().Find("CANH");
  if (!node) return false;
  std::string answer;
  // The chain stops at the first command that fails. The last answer is waited for, but its text
  // is not examined.
  return node->SendCmd("AX0,64\r") && node->SendCmd("AX1,6\r") && node->SendCmd(on ? "AX02\r" : "AX01\r") &&
         node->SendCmdWait4Answer("Eb\r", answer);
}

}  // namespace yrel::hardware
