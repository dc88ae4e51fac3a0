// The light path state on fixture stands: each stand configuration's
// derivation as a table (not Ulvi, Ulvikton Kasp by position names with the
// TV rule, other Ulvi stands by position numbers), moving the sliders to a
// state, the beam mirror switch, a failed move, busy, and the light
// manager's commands on the simulated stand node.
#include <gtest/gtest.h>

#include <map>

#include "hardware/core/SystemInfo.h"
#include "hardware/light/LightPath.h"
#include "hardware/light/ShutterOle.h"
#include "hardware/light/SwitchOle.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/MapRecord.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

// A slider with a position, a position name and a kind; moves succeed
// unless told to fail.
class FakeSlider : public CShutterOle {
 public:
  explicit FakeSlider(const std::string& name, long position = 1, std::string label = {}, long kind = 2)
      : position_(position), label_(std::move(label)), kind_(kind) {
    SetIdentity(name, "slider");
  }
  bool ReadPosition(long& position) override {
    position = position_;
    return readable_;
  }
  bool SelectPosition(long position) override {
    moves_.push_back(std::to_string(position));
    if (failing_) return false;
    position_ = position;
    return true;
  }
  bool GetFilterName(std::string& name) override {
    name = label_;
    return true;
  }
  bool SetByFilterName(const std::string& name) override {
    moves_.push_back(name);
    if (failing_) return false;
    label_ = name;
    return true;
  }
  long ReadKind() override { return kind_; }
  bool IsBusy() override { return busy_; }
  void MarkDummy() {
    SetStatusText("Dummy");
    ParseDummyMode();
  }

  long position_;
  std::string label_;
  long kind_;
  bool readable_ = true, failing_ = false, busy_ = false;
  std::vector<std::string> moves_;
};

class FakeMirror : public CSwitchOle {
 public:
  FakeMirror() { SetIdentity("FCS_BMIR", "beam mirror"); }
  bool SelectPosition(short position) override {
    position_ = position;
    ++switched_;
    return true;
  }
  bool ReadPosition(short& position) override {
    position = position_;
    return true;
  }
  bool IsBusy() override { return false; }
  short position_ = 10;
  int switched_ = 0;
};

// A system record: stand, scan unit, FCS unit and version name.
MapRecord System(const std::string& stand, bool kqv, bool fcs, const std::string& version) {
  return MapRecord{{"ID Stand", stand},
                   {"ID Scan Unit", std::string(kqv ? "KQV7" : "none")},
                   {"ID FCS Unit", std::string(fcs ? "FCS2" : "none")},
                   {"Version Name", version}};
}

class LightPathTest : public testing::CanBusFixture {
 protected:
  LightPathTest() {
    CShutterOle::Devices().Clear();
    CSwitchOle::Devices().Clear();
    path().SetSystemInfoSource([this] { return &info_; });
    path().SetCameraPortSource([this] { return port_; });
    path().SetSystemState(0);  // no TV state latched
  }
  ~LightPathTest() override {
    CShutterOle::Devices().Clear();
    CSwitchOle::Devices().Clear();
    path().SetSystemInfoSource([] { return CKqvObject::SystemInformation(); });
    path().SetCameraPortSource(nullptr);
  }
  CLightPath& path() { return CLightPath::Instance(); }
  FakeSlider& Add(const std::string& name, long position = 1, const std::string& label = {}, long kind = 2) {
    auto slider = std::make_unique<FakeSlider>(name, position, label, kind);
    FakeSlider& raw = *slider;
    CShutterOle::Devices().Add(std::move(slider));
    return raw;
  }
  long State() {
    long state = -5, kind = -5;
    EXPECT_TRUE(path().GetSystemState(state, kind));
    return state;
  }
  CSystemInfo info_;
  long port_ = 0;
};

TEST_F(LightPathTest, TheTubusSliderOfOtherStands) {
  const struct {
    long position;
    bool fcs;
    long state;
  } cases[] = {{0, false, 0}, {1, false, 3}, {2, false, 4}, {3, false, 1}, {3, true, 2}, {7, false, 0}};
  for (const auto& c : cases) {
    info_.Read(System("Tolmarin 200", true, c.fcs, "2.81"));
    CShutterOle::Devices().Clear();
    Add("Tubus Slider", c.position, {}, 1);
    long state = -1, kind = -1;
    EXPECT_TRUE(path().GetSystemState(state, kind));
    EXPECT_EQ(state, c.state) << "position " << c.position << " fcs " << c.fcs;
    EXPECT_EQ(kind, 1);
  }
  CShutterOle::Devices().Clear();
  long state = 0, kind = 0;
  EXPECT_FALSE(path().GetSystemState(state, kind));  // no slider
  FakeSlider& unreadable = Add("Tubus Slider");
  unreadable.readable_ = false;
  EXPECT_TRUE(path().GetSystemState(state, kind));
  EXPECT_EQ(state, 0);
  EXPECT_EQ(kind, 0);
}

TEST_F(LightPathTest, SettingTheStateOnOtherStands) {
  info_.Read(System("Tolmarin 200", true, true, "2.81"));
  FakeSlider& coded = Add("Tubus Slider", 1, {}, 1);
  EXPECT_FALSE(path().SetSystemState(1));
  EXPECT_TRUE(coded.moves_.empty());
  coded.kind_ = 2;
  FakeMirror* mirror = new FakeMirror();
  CSwitchOle::Devices().Add(std::unique_ptr<CSwitchOle>(mirror));
  const struct {
    long state, position;
    short mirror;
  } cases[] = {{2, 3, 1}, {1, 3, 0}, {3, 1, 0}, {4, 2, 0}};
  for (const auto& c : cases) {
    EXPECT_TRUE(path().SetSystemState(c.state)) << c.state;
    EXPECT_EQ(coded.position_, c.position) << c.state;
    if (c.state <= 2) {
      EXPECT_EQ(mirror->position_, c.mirror) << c.state;
    }
  }
  EXPECT_TRUE(path().TvLatched());
  EXPECT_FALSE(path().SetSystemState(9));
  // A failed move leaves the mirror alone.
  const int switched = mirror->switched_;
  coded.failing_ = true;
  EXPECT_FALSE(path().SetSystemState(2));
  EXPECT_EQ(mirror->switched_, switched);
}

TEST_F(LightPathTest, TheUlviktonKaspByPositionNames) {
  const struct {
    const char* what;
    bool kqv, fcs;
    const char* version;
    const char* side;
    const char* vis;
    long port;
    bool latched;
    long state;
  } cases[] = {
      // P F K B: a combined system with a base-port scan unit.
      {"PFKB none/BP", true, true, "2.81", "None", "BP", 0, false, 1},
      {"PFKB vis", true, true, "2.81", "VIS-BP", "VIS", 0, false, 3},
      {"PFKB vis latched, port 0", true, true, "2.81", "VIS-BP", "VIS", 0, true, 0},
      {"PFKB vis latched, port 4", true, true, "2.81", "VIS-BP", "VIS", 4, true, 4},
      {"PFKB side port", true, true, "2.81", "SP", "VIS", 0, false, 2},
      {"PFKB front", true, true, "2.81", "VIS-BP", "FRONT", 0, false, 4},
      // P F K not B: side-port scan unit.
      {"PFK none/BP", true, true, "2.81S", "None", "BP", 0, false, 2},
      {"PFK side port", true, true, "2.81S", "SP", "VIS", 0, false, 1},
      {"PFK SPr", true, true, "2.81S", "SPr", "VIS", 1, false, 4},
      // P F not K.
      {"PF side port", false, true, "2.81S", "SP", "VIS", 0, false, 2},
      {"PF port 3", false, true, "2.81S", "None", "BP", 3, false, 4},
      // P not F.
      {"P side port", true, false, "2.81S", "SP", "VIS", 0, false, 1},
      // not P F.
      {"F none/BP", false, true, "2.81", "None", "BP", 0, false, 2},
      {"F 50SPl port 2", false, true, "2.81", "50SPl/50VIS-BP", "FRONT", 2, false, 4},
      {"F 50SPl port 1", false, true, "2.81", "50SPl/50VIS-BP", "FRONT", 1, false, 0},
      // not P not F.
      {"- none/BP", true, false, "2.81", "None", "BP", 0, false, 1},
      {"- vis", true, false, "2.81", "VIS-BP", "VIS", 0, false, 3},
      {"- nothing known", true, false, "2.81", "Odd", "VIS", 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    info_.Read(System("UlviktonKasp", c.kqv, c.fcs, c.version));
    port_ = c.port;
    CShutterOle::Devices().Clear();
    Add("Vis Slider", 1, c.vis);
    Add("Side Port Slider", 1, c.side);
    // A request for TV latches, any other clears.
    if (c.latched) {
      CShutterOle::Devices().Clear();
      Add("Vis Slider", 1, c.vis);
      Add("Side Port Slider", 1, c.side);
      FakeSlider* vis = static_cast<FakeSlider*>(CShutterOle::Devices().Find("Vis Slider"));
      FakeSlider* side = static_cast<FakeSlider*>(CShutterOle::Devices().Find("Side Port Slider"));
      path().SetSystemState(4);
      vis->label_ = c.vis;
      side->label_ = c.side;
    } else {
      path().SetSystemState(0);
      static_cast<FakeSlider*>(CShutterOle::Devices().Find("Vis Slider"))->label_ = c.vis;
      static_cast<FakeSlider*>(CShutterOle::Devices().Find("Side Port Slider"))->label_ = c.side;
    }
    EXPECT_EQ(State(), c.state);
  }
}

TEST_F(LightPathTest, SettingTheUlviktonKaspMovesBothSlidersByName) {
  info_.Read(System("UlviktonKasp", false, true, "2.81"));  // not P, F
  port_ = 1;
  FakeSlider& vis = Add("Vis Slider", 1, "VIS");
  FakeSlider& side = Add("Side Port Slider", 1, "VIS-BP");
  EXPECT_TRUE(path().SetSystemState(4));
  EXPECT_EQ(vis.label_, "FRONT");
  EXPECT_EQ(side.label_, "50SPr/50VIS-BP");
  EXPECT_EQ(State(), 4);
  EXPECT_TRUE(path().SetSystemState(1));  // no entry in this row: empty names
  EXPECT_EQ(vis.label_, "");
  vis.failing_ = true;
  side.moves_.clear();
  EXPECT_FALSE(path().SetSystemState(3));
  EXPECT_TRUE(side.moves_.empty());  // the side port waits for the vis slider
  EXPECT_FALSE(path().ChangeInProgress());
  vis.busy_ = true;
  EXPECT_TRUE(path().IsSystemModeBusy());
}

TEST_F(LightPathTest, OtherUlviStandsByPositionNumbers) {
  const struct {
    bool kqv, fcs;
    const char* version;
    long table[4];  // (1,1) (1,2) (2,1) (2,2)
  } rows[] = {
      {true, true, "2.81", {1, 2, 3, 0}},  {true, true, "2.81S", {2, 1, 3, 0}}, {false, true, "2.81S", {4, 2, 3, 0}},
      {true, false, "2.81S", {4, 1, 3, 0}}, {false, true, "2.81", {2, 4, 3, 0}}, {true, false, "2.81", {1, 4, 3, 4}},
  };
  for (const auto& row : rows) {
    info_.Read(System("Ulvi", row.kqv, row.fcs, row.version));
    for (int cell = 0; cell < 4; ++cell) {
      CShutterOle::Devices().Clear();
      Add("Vis Slider", cell / 2 + 1);
      Add("Side Port Slider", cell % 2 + 1);
      EXPECT_EQ(State(), row.table[cell]) << row.version << " kqv " << row.kqv << " fcs " << row.fcs << " cell " << cell;
    }
  }
  // Moves only on simulated sliders.
  info_.Read(System("Ulvi", true, false, "2.81"));
  CShutterOle::Devices().Clear();
  FakeSlider& vis = Add("Vis Slider", 1);
  FakeSlider& side = Add("Side Port Slider", 1);
  EXPECT_FALSE(path().SetSystemState(3));  // real sliders: nothing moves
  EXPECT_TRUE(vis.moves_.empty());
  EXPECT_TRUE(side.moves_.empty());
  EXPECT_FALSE(path().IsSystemModeBusy());
  vis.MarkDummy();
  side.MarkDummy();
  const struct {
    long state, vis, side;
  } targets[] = {{3, 2, 1}, {1, 1, 1}, {4, 1, 2}, {2, 0, 0}};  // 4 first at (1,2); 2 has no cell: both to 0
  for (const auto& t : targets) {
    EXPECT_TRUE(path().SetSystemState(t.state)) << t.state;
    EXPECT_EQ(vis.position_, t.vis) << t.state;
    EXPECT_EQ(side.position_, t.side) << t.state;
  }
  // A vis slider that refuses its move fails the request, the side port
  // slider still goes to its position and the beam mirror stays.
  FakeMirror* mirror = new FakeMirror;
  CSwitchOle::Devices().Add(std::unique_ptr<CSwitchOle>(mirror));
  vis.failing_ = true;
  vis.moves_.clear();
  side.moves_.clear();
  EXPECT_FALSE(path().SetSystemState(1));
  EXPECT_EQ(vis.moves_, std::vector<std::string>{"1"});
  EXPECT_EQ(side.moves_, std::vector<std::string>{"1"});
  EXPECT_EQ(side.position_, 1);
  EXPECT_EQ(mirror->switched_, 0);
}

TEST_F(LightPathTest, OtherUlviStandsReadSixteenBitPositions) {
  info_.Read(System("Ulvi", true, true, "2.81"));  // P F K B: (2,1) is VIS
  const struct {
    long vis, side, state;
  } cases[] = {{0x10002, 0x10001, 3}, {0x20001, 2, 2}, {3, 1, 0}, {0x10000, 1, 0}};
  for (const auto& c : cases) {
    CShutterOle::Devices().Clear();
    Add("Vis Slider", c.vis);
    Add("Side Port Slider", c.side);
    EXPECT_EQ(State(), c.state) << c.vis << " " << c.side;
  }
}

TEST_F(LightPathTest, TheLightManagerOnTheStandNode) {
  info_.Read(System("UlviktonKasp", true, false, "2.81"));
  EXPECT_TRUE(path().GetLightmanager());  // the register reads 2: on
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"HPAX0,64", "HPAX1,6", "HPAx"}));
  EXPECT_TRUE(path().SetLightmanager(false));
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"HPAX0,64", "HPAX1,6", "HPAX01", "HPEb"}));
  EXPECT_FALSE(path().GetLightmanager());
  info_.Read(System("Ulvi", true, false, "2.81"));  // no light manager
  TakeSent();
  EXPECT_TRUE(path().GetLightmanager());
  EXPECT_FALSE(path().SetLightmanager(false));
  EXPECT_TRUE(TakeSent().empty());
}

}  // namespace
}  // namespace yrel::hardware
