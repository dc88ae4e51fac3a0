// Lamps on a recording lamp node: voltages to control steps and back, the
// curves from voltage to intensity, on/off, remote and 3200 K with the
// remembered intensity, the lamp events and the settling re-read, the busy
// time, the arc lamp's levels and hours, and the automation face.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/light/CmdLampTolmarin.h"
#include "hardware/light/Lamp.h"
#include "hardware/testing/ErrorRecorder.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/ILamp.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/ManualClock.h"
#include "platform/win/WinUser.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

// A lamp behind a CAN node: status numbers and the value as a lamp keeps
// them; every command logged.
class FakeLampNode : public CInterfaces {
 public:
  // The identity is what the "Control" column of LampRecord names; the lamp finds this node by it.
  FakeLampNode() : CInterfaces("FakeLampNode", 501) { SetIdentity("CANL", ""); }
  bool SendCmd(const std::string& text) override {
    std::lock_guard<std::mutex> guard(lock);
    sent.push_back(text);
    // A command is two letters, a number and perhaps a value after a comma. "CT8,1\r" gives a = 8
    // and b = 1, as strtol stops at the carriage return.
    const long a = std::strtol(text.c_str() + 2, nullptr, 10);
    const char* comma = std::strchr(text.c_str(), ',');
    const long b = comma ? std::strtol(comma + 1, nullptr, 10) : 0;
    if (text.rfind("CT", 0) == 0) status[a] = b;
    if (text.rfind("CV", 0) == 0) value = b;
    return true;
  }
  bool SendCmdWait4Answer(const std::string& text, std::string& answer) override {
    std::lock_guard<std::mutex> guard(lock);
    // Logged before the silence check, so a question without an answer is still recorded.
    queried.push_back(text);
    if (silent) return false;
    const long a = std::strtol(text.c_str() + 2, nullptr, 10);
    // A status never written reads as 0, since the map creates it. The number behind "Cv" is not
    // looked at: "Cv1" and "Cv9" get the same value.
    if (text.rfind("Ct", 0) == 0) answer = "Ct" + std::to_string(status[a]);
    else if (text.rfind("Cv", 0) == 0) answer = "Cv" + std::to_string(reported >= 0 ? reported : value);
    else return false;
    return true;
  }
  std::mutex lock;
  std::vector<std::string> sent, queried;
  std::map<long, long> status;
  // From 0 up, `reported` is answered in place of the value last set, to play a lamp that has
  // drifted from its command; -1 switches that off.
  long value = 0, reported = -1;
  bool silent = false;
};

struct LampEvent {
  // The tests below use 1 for the intensity, 2 for the voltage and 3 for on/off.
  long property;
  double value;
  bool operator==(const LampEvent& o) const { return property == o.property && value == o.value; }
};

class LampEvents : public HardwareEventSink {
 public:
  LampEvents() { previous_ = SetHardwareEventSink(this); }
  ~LampEvents() { SetHardwareEventSink(previous_); }
  void FireHardwareEvent(long event, const std::string&, long property, const VARIANT& v) override {
    if (event != eEventLamp) return;
    // The value comes as a double, a short or a long depending on the property; all are compared
    // as doubles.
    fired.push_back({property, v.vt == VT_R8 ? v.dblVal : v.vt == VT_I2 ? double(v.iVal) : double(v.lVal)});
  }
  // Returns the events of one property but drops those of all others too, so a second call for
  // another property finds nothing.
  std::vector<LampEvent> Take(long property) {
    std::vector<LampEvent> out;
    for (const LampEvent& e : fired)
      if (e.property == property) out.push_back(e);
    fired.clear();
    return out;
  }
  std::vector<LampEvent> fired;

 private:
  HardwareEventSink* previous_;
};

// The output range runs from 2 to 12 V, which makes 255 steps of 10/255 V. Without the delay
// column the lamp falls back on its own busy time.
MapRecord LampRecord(const std::string& status = std::string(), bool delay = false) {
  MapRecord record{{"ID Available", std::string("HAL")},  {"Status", status},
                   {"Summary", std::string("halogen")},    {"Control", std::string("CANL")},
                   {"MinValue_Input", 0.0},                {"MaxValue_Input", 10.0},
                   {"MinValue_Output", 2.0},               {"MaxValue_Output", 12.0},
                   {"Control Manual", false},              {"Kind of FW Automation", std::string()},
                   {"Is Reflected Light", false}};
  if (delay) record.Set("Delay ms", 250L);
  return record;
}

class LampTest : public ::testing::Test {
 protected:
  LampTest() {
    auto node = std::make_unique<FakeLampNode>();
    // The registry owns the node from the next line on; this pointer lasts until the registry is
    // cleared.
    node_ = node.get();
    InterfaceRegistry::Instance().Add(std::move(node));
    node_->status[CCmdLamp::kStatusWord] = 0;
  }
  ~LampTest() override {
    // Both registries outlive a single test, so they are emptied here; the next test would
    // otherwise find this one's lamp under the same name.
    CLampOle::Devices().Clear();
    InterfaceRegistry::Instance().Clear();
  }
  CLamp& Make(long kind, const MapRecord& record = LampRecord()) {
    auto lamp = std::make_unique<CLamp>(kind);
    lamp->AttachSystem(false);
    lamp->ReadFieldsData(record);
    started_ = lamp->Init();
    // Taken before the pointer is moved away; the lamp itself stays where it is, whichever of the
    // two owners gets it.
    CLamp& made = *lamp;
    // The registry keeps the first lamp of a name and drops later ones: keep those here.
    if (CLampOle::Devices().Find(lamp->Name()))
      spare_.push_back(std::move(lamp));
    else
      CLampOle::Devices().Add(std::move(lamp));
    return made;
  }
  // The settling timer is delivered through the message queue, so moving the clock is not enough:
  // the messages have to be dispatched as well.
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  FakeLampNode* node_ = nullptr;
  BOOL started_ = FALSE;
  std::vector<std::unique_ptr<CLamp>> spare_;
  LampEvents events_;
  testing::ErrorRecorder errors_;
};

TEST_F(LampTest, VoltagesBecomeStepsOfTheOutputRangeAndAreReadBack) {
  CLamp& lamp = Make(CLampColl::kHalogen);
  ASSERT_TRUE(started_);
  // The voltage is limited to 2 to 12 V and turned into a step, cut to a whole number: 7 V gives
  // (7 - 2) * 255 / 10 = 127.5, sent as 127. What is read back is the voltage of that step, about
  // 6.98, not the one asked for.
  struct Case {
    double volts;
    long step;
    double stored;
  } cases[] = {{20.0, 255, 12.0}, {2.0, 0, 2.0}, {7.0, 127, 2.0 + 10.0 * 127 / 255}, {-5.0, 0, 2.0}};
  for (const Case& c : cases) {
    node_->sent.clear();
    ASSERT_TRUE(lamp.SetVoltage(c.volts, true)) << c.volts;
    EXPECT_EQ(node_->sent, std::vector<std::string>{"CV1," + std::to_string(c.step) + "\r"}) << c.volts;
    double read = 0;
    ASSERT_TRUE(lamp.GetVoltage(read));
    EXPECT_DOUBLE_EQ(read, c.stored) << c.volts;
  }
  // A lamp that answers 1 for its dark end reads step 0 unless 1 was set.
  lamp.SetVoltage(2.0, false);
  node_->reported = 1;
  double read = 0;
  ASSERT_TRUE(lamp.GetVoltage(read));
  EXPECT_DOUBLE_EQ(read, 2.0);
  // One and a half steps are cut to 1. The same answer of 1 now stands for itself and is no longer
  // taken as the dark end.
  lamp.SetVoltage(2.0 + 10.0 * 1.5 / 255, false);  // step 1
  ASSERT_TRUE(lamp.GetVoltage(read));
  EXPECT_DOUBLE_EQ(read, 2.0 + 10.0 / 255);
}

TEST_F(LampTest, IntensitiesGoThroughTheCurvesAndAreRoundedWhereStored) {
  CLamp& halogen = Make(CLampColl::kHalogen);
  CCmdLamp* command = halogen.GetCommandObject();
  ASSERT_NE(command, nullptr);
  // Below any possible voltage, so that the first comparison holds; after that the curve has to
  // rise strictly.
  double previous = -1;
  for (double percent : {0.0, 5.0, 25.0, 50.0, 75.0, 100.0}) {
    const double volts = command->IntensityToVoltage(percent);
    EXPECT_GT(volts, previous) << percent;
    previous = volts;
  }
  EXPECT_DOUBLE_EQ(command->IntensityToVoltage(100.0), 12.0);
  EXPECT_DOUBLE_EQ(command->IntensityToVoltage(0.0), 2.0);
  ASSERT_TRUE(halogen.SetIntensityPerc(49.6));
  double stored = 0;
  halogen.GetIntensityPerc(stored);
  EXPECT_EQ(stored, 50.0) << "the stored intensity is rounded";
  EXPECT_EQ(node_->value, long((command->IntensityToVoltage(49.6) - 2.0) * 255 / 10.0)) << "the unrounded one is set";

  CCmdLampTolmarin tolmarin(true);
  tolmarin.SetOutputRange(0.0, 10.0);
  // The curve is not a straight line: 9.5 of 10 V would be 95 percent, but gives 92.5. The way
  // back must lead to the same voltage.
  EXPECT_NEAR(tolmarin.VoltageToIntensity(9.5), 92.5, 1e-9);
  EXPECT_EQ(tolmarin.VoltageToIntensity(10.0), 100.0);
  EXPECT_NEAR(tolmarin.IntensityToVoltage(92.5), 9.5, 1e-9);
  EXPECT_EQ(tolmarin.IntensityToVoltage(0.0), 0.0);
}

TEST_F(LampTest, SwitchingSendsItsStatusOnceAnnouncesChangesAndRestoresTheIntensity) {
  CLamp& lamp = Make(CLampColl::kHalogen);
  ASSERT_TRUE(lamp.SetIntensityPerc(60));
  events_.fired.clear();
  ASSERT_TRUE(lamp.WriteOnOff(true));
  ASSERT_TRUE(lamp.WriteOnOff(true));
  EXPECT_EQ(events_.Take(3), (std::vector<LampEvent>{{3, 1}})) << "one on/off event for two switches";
  // The status is inverted: 0 means the lamp is on, 1 that it is off.
  EXPECT_EQ(node_->status[CCmdLamp::kOffStatus], 0);
  bool on = false;
  ASSERT_TRUE(lamp.ReadOnOff(on));
  EXPECT_TRUE(on);
  ASSERT_TRUE(lamp.WriteLampRemote(true));
  EXPECT_EQ(node_->status[CCmdLamp::kStatusWord], 2) << "the whole status word: remote, lamp on";
  ASSERT_TRUE(lamp.WriteLamp3200K(true));
  EXPECT_EQ(node_->status[CCmdLamp::k3200KStatus], 1);
  // Set while 3200 K is active, so it must not replace the remembered 60.
  ASSERT_TRUE(lamp.SetIntensityPerc(100));
  ASSERT_TRUE(lamp.WriteLamp3200K(false));
  double intensity = 0;
  lamp.GetIntensityPerc(intensity);
  EXPECT_EQ(intensity, 60.0) << "the intensity before 3200 K comes back";
  ASSERT_TRUE(lamp.WriteOnOff(false));
  EXPECT_EQ(node_->status[CCmdLamp::kOffStatus], 1);
}

TEST_F(LampTest, TheTolmarinLampKeepsNoRemoteStatusOnTheBusAndReadsItsValueAtNine) {
  CLamp& lamp = Make(CLampColl::kTolmarin);
  ASSERT_TRUE(started_);
  CCmdLamp* command = lamp.GetCommandObject();
  // Drops the traffic of the start, so that the emptiness checks below speak of the remote status
  // alone.
  node_->sent.clear();
  node_->queried.clear();
  long value = -1;
  // Writing and reading the remote status both succeed without a word on the bus, while the off
  // status right after does go out.
  EXPECT_TRUE(command->WriteLampStatus(1, CCmdLamp::kRemoteStatus));
  EXPECT_TRUE(command->ReadLampStatus(value, CCmdLamp::kRemoteStatus));
  EXPECT_TRUE(node_->sent.empty());
  EXPECT_TRUE(node_->queried.empty());
  EXPECT_TRUE(command->WriteLampStatus(1, CCmdLamp::kOffStatus));
  EXPECT_EQ(node_->sent, std::vector<std::string>{"CT8,1\r"});
  node_->value = 77;
  ASSERT_TRUE(command->GetLampValue(value));
  EXPECT_EQ(value, 77);
  EXPECT_EQ(node_->queried, std::vector<std::string>{"Cv9\r"});
}

TEST_F(LampTest, ASwitchReReadsTheVoltageOneSecondLater) {
  // Created before the lamp, so that the settling timer runs on this clock.
  yrel::platform::ManualClock clock;
  CLamp& lamp = Make(CLampColl::kHalogen);
  ASSERT_TRUE(lamp.SetVoltage(7.0, true));
  ASSERT_TRUE(lamp.WriteOnOff(true));
  ASSERT_TRUE(lamp.SettlingTimerRunning());
  node_->reported = 255;  // the lamp went to full power meanwhile
  // Cleared after the switch, so that the next question in the list can only be the timed re-read.
  node_->queried.clear();
  clock.Advance(999);
  Pump();
  EXPECT_TRUE(node_->queried.empty());
  // 999 ms are too early; with these 2 ms the second has passed and the timer message is due.
  clock.Advance(2);
  Pump();
  EXPECT_EQ(node_->queried, std::vector<std::string>{"Cv1\r"});
  EXPECT_FALSE(lamp.SettlingTimerRunning());
  double volts = 0;
  lamp.GetVoltage(volts);
  EXPECT_DOUBLE_EQ(volts, 12.0);
  // The earlier voltage of 7 may have been announced too, so only the last event is checked: step
  // 255 is 12 V.
  const auto voltages = events_.Take(2);
  ASSERT_FALSE(voltages.empty());
  EXPECT_DOUBLE_EQ(voltages.back().value, 12.0);
}

TEST_F(LampTest, ALampIsBusyForItsBusyTimeAfterACommand) {
  yrel::platform::ManualClock clock;
  struct Case {
    // True adds the column with 250 ms; without it the busy time is 1000 ms.
    bool delayColumn;
    uint64_t busy;
  } cases[] = {{false, 1000}, {true, 250}};
  for (const Case& c : cases) {
    CLamp& lamp = Make(CLampColl::kHalogen, LampRecord(std::string(), c.delayColumn));
    EXPECT_FALSE(lamp.IsBusy());
    lamp.SetVoltage(5.0, false);
    // One millisecond before the end the lamp is still busy, and exactly at the end it is free.
    clock.Advance(c.busy - 1);
    EXPECT_TRUE(lamp.IsBusy()) << c.busy;
    clock.Advance(1);
    EXPECT_FALSE(lamp.IsBusy()) << c.busy;
    // Ends the lamp and frees its name, so the next case registers its own.
    CLampOle::Devices().Clear();
  }
}

TEST_F(LampTest, EachKindAnswersItsPossibilitiesAndTheArcLampItsLevelsAndHours) {
  struct Case {
    long kind;
    // Sums of single bits: 31 has the lowest five, 29 lacks the 2 of these, 113 is 64 + 32 + 16 +
    // 1 and 24 is 16 + 8.
    long bits;
  } cases[] = {{CLampColl::kHalogen, 31}, {CLampColl::kTolmarin, 29}, {CLampColl::kBrivolt, 113},
               {CLampColl::kVelmoral, 24}};
  for (const Case& c : cases) {
    CLamp& lamp = Make(c.kind, LampRecord("Dummy"));
    ASSERT_TRUE(started_) << c.kind;
    CComQIPtr<ILamp> automation(lamp.GetDispatch());
    LONG bits = 0;
    ASSERT_EQ(automation->lGetLampPossibilities(&bits), S_OK);
    EXPECT_EQ(bits, c.bits) << c.kind;
    CLampOle::Devices().Clear();
  }
  // A simulated arc lamp starts with fixed answers: 12 hours, level 1 and 50 percent.
  CLamp& arc = Make(CLampColl::kBrivolt, LampRecord("Dummy"));
  CComQIPtr<ILamp> automation(arc.GetDispatch());
  LONG hours = 0, level = 0;
  automation->lLampHours(&hours);
  automation->lReadActiveLevel(&level);
  EXPECT_EQ(hours, 12);
  EXPECT_EQ(level, 1);
  double intensity = 0;
  ASSERT_EQ(automation->get_dIntensityPerc(&intensity), S_OK);
  EXPECT_EQ(intensity, 50.0);
  // The 80 percent go to level 2 while it is active; going back to level 1 must bring its 50
  // again.
  ASSERT_EQ(automation->WriteActiveLevel(2), S_OK);
  ASSERT_EQ(automation->put_dIntensityPerc(80.0), S_OK);
  ASSERT_EQ(automation->WriteActiveLevel(1), S_OK);
  ASSERT_EQ(automation->get_dIntensityPerc(&intensity), S_OK);
  EXPECT_EQ(intensity, 50.0) << "each level keeps its own value";
  SHORT on = 1;
  automation->get_bOn(&on);
  EXPECT_EQ(on, 0) << "the arc lamp has no on/off status";
}

// Polled lamps (registered with the update thread, which the test pauses
// and runs itself): events only for what changed.
TEST_F(LampTest, PolledLampsSendOnlyChangesAndTheArcLampItsIntensityOnce) {
  CComObject<CHardwareSystem>* system = nullptr;
  ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system), S_OK);
  // A freshly created COM object has a reference count of 0; this reference is given back by the
  // Release at the end.
  system->AddRef();
  system->Init(0);
  // The thread would otherwise poll the lamps as well, and the number of passes counted below
  // would not be the test's own.
  system->UpdateThread().SetPaused(true);
  {
    // The inner scope ends this sink before the system is released, and so puts the sink it
    // replaced back while the system still exists.
    LampEvents events;  // in place of the system's own event path
    MapRecord polled = LampRecord("Dummy");
    polled.Set("Control Manual", true);
    polled.Set("ID Available", std::string("HBO"));
    CLamp& arc = Make(CLampColl::kBrivolt, polled);
    ASSERT_TRUE(started_);
    ASSERT_TRUE(arc.RegisteredForPolling());
    // Four passes, but a single intensity event: later passes find the value unchanged.
    for (int pass = 0; pass < 4; ++pass) arc.Update();
    EXPECT_EQ(events.Take(1), (std::vector<LampEvent>{{1, 50.0}})) << "the arc lamp's intensity, once";
    for (int pass = 0; pass < 3; ++pass) arc.Update();
    EXPECT_TRUE(events.fired.empty()) << "nothing changed";

    // A lamp that reads its on/off state: an unchanged pass sends nothing.
    polled.Set("ID Available", std::string("HAL"));
    // Another name than the arc lamp's, so both are in the registry at once.
    CLamp& halogen = Make(CLampColl::kHalogen, polled);
    ASSERT_TRUE(halogen.RegisteredForPolling());
    halogen.Update();
    // The first pass may announce the state it finds; only the second has to be silent.
    events.fired.clear();
    halogen.Update();
    EXPECT_TRUE(events.fired.empty()) << "an unchanged pass sends nothing";
    // The polled lamps go while the system whose thread they registered with is still there.
    CLampOle::Devices().Clear();
  }
  system->Release();
}

TEST_F(LampTest, FailuresAreReportedAndLeaveTheLampInaccessible) {
  MapRecord lost = LampRecord();
  // No interface carries this name, so the lamp fails before anything is asked.
  lost.Set("Control", std::string("CAN9"));
  CLamp& missing = Make(CLampColl::kHalogen, lost);
  EXPECT_FALSE(started_);
  EXPECT_EQ(missing.StateCode(), 2) << "inaccessible";
  node_->silent = true;
  // Here the node exists but does not answer; the lamp ends in the same state code as with no node
  // at all.
  CLamp& silent = Make(CLampColl::kHalogen);
  EXPECT_FALSE(started_) << "no answer to the status query";
  EXPECT_TRUE(errors_.Contains("IsHwAccessible failed"));
  EXPECT_EQ(silent.StateCode(), 2);
  node_->silent = false;
  CLamp& lamp = Make(CLampColl::kHalogen);
  // The setting takes effect in the lamp even though its record is not found in the database,
  // which is reported as an error.
  lamp.SetReflectedLight(true);
  EXPECT_TRUE(lamp.IsReflectedLight());
  EXPECT_TRUE(errors_.Contains("HAL in DB not found!"));
}

}  // namespace
}  // namespace yrel::hardware
