// The photon block handler without threads: generated words through the
// pause, bleach and measurement phases, into the correlator and the raw
// data file; special trigger mode; the integration windows of pinhole
// adjustment and XYZ scan; an overrun.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "hardware/fcs/FcsController.h"
#include "hardware/fcs/FcsIllumination.h"
#include "hardware/fcs/FcsMeasurement.h"
#include "hardware/fcs/FcsSequences.h"
#include "hardware/testing/ScriptedFcsUnit.h"
#include "interfaces/correlator/Correlix.h"
#include "interfaces/hardware/FcsRawDataFormat.h"
#include "platform/base/EventObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/com/Apartment.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/testing/TestHome.h"

namespace yrel::hardware {
namespace {

using testing::ScriptedFcsUnit;

// Words of 10 ticks each; word i carries a channel-1 photon when i % 3 == 0
// and a channel-2 photon when i % 5 == 0.
std::vector<uint16_t> Words(size_t count, size_t first = 0) {
  // `first` shifts the pattern, so Words(2048, 2048) goes on exactly where Words(2048) ended.
  std::vector<uint16_t> words(count);
  for (size_t k = 0; k < count; ++k) {
    const size_t i = first + k;
    // The low byte holds a word's ticks less three, so 7 makes 10 ticks; the high byte holds the
    // photon bits. Word 15 carries both photons and becomes 0x0307.
    words[k] = uint16_t(7 | ((i % 3 == 0 ? 0x01 : 0) | (i % 5 == 0 ? 0x02 : 0)) << 8);
  }
  return words;
}

// The zero timeout makes this a poll: these tests run without a measurement thread, and a real
// wait on an event nobody sets would hang. A null handle counts as not set.
bool Set(HANDLE event) { return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

// Joins a controller, a scripted unit and an in-process correlator with one module. The tests set
// the phase counters, hand words over on their own thread and then read counters, events and the
// module's trace, so nothing has to be waited for.
class PhotonHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(com::testing::RegisterServerLibrary(CORRELIX_SERVER_PATH), S_OK);
    ASSERT_EQ(CComObject<CFcsController>::CreateInstance(&controller), S_OK);
    // CreateInstance hands out the object without a reference; this one is given back by the
    // Release in TearDown.
    controller->AddRef();
    unit = ScriptedFcsUnit::Make();
    // The capture copies the smart pointer, so the source holds its own reference to the unit,
    // besides the fixture's.
    controller->Devices().SetUnitSource([u = unit](IYrelDsp** out) {
      return u->QueryInterface(IID_IYrelDsp, reinterpret_cast<void**>(out));
    });
    ASSERT_EQ(correlator.CoCreateInstance(CLSID_DEZArezadirid, nullptr, CLSCTX_INPROC_SERVER), S_OK);
    ASSERT_EQ(correlator->SetNumberOfCorrelationModules(1), S_OK);
    ASSERT_EQ(correlator->GetCorrelationModule(0, &module), S_OK);
    ASSERT_EQ(module->Init(FALSE, 1, 0, float(1.6e-6), 25, 1e-4f), S_OK);
    // 2e7 ticks per second times the 1e-4 s given to Init make the 2000 ticks of one trace point
    // that TracePoints counts on.
    ASSERT_EQ(module->SetHardwareConfiguration(2e7f, 0, 8, 8), S_OK);
    ASSERT_EQ(correlator->MeasurementStart(), S_OK);
    measurement().SetCorrelatorForTesting(correlator);
    // The tests poll these events by index; without them Set would see null handles and answer
    // false.
    ASSERT_TRUE(measurement().CreateEvents());
  }
  void TearDown() override {
    // The correlator is taken out of the measurement before the controller shuts down and before
    // the fixture drops its own pointers.
    measurement().SetCorrelatorForTesting(nullptr);
    controller->Shutdown();
    controller->Release();
    // Released by hand because the members' destructors run only after TearDown, when
    // CoUninitialize has already been called.
    module.Release();
    correlator.Release();
    unit.Release();
    CoUninitialize();
  }
  CFcsMeasurement& measurement() { return controller->Measurement(); }
  // The values are positional and follow the order in which Phases declares its members. A target
  // of -1 means the phase is not armed; 0 is different, an armed phase that ends at once.
  CFcsMeasurement::Phases Idle() { return {0, -1, 0, -1, 0, -1, -1, -1, -1}; }
  // Cuts the words into blocks of at most 2048 and stops at the first one refused. 100000 words
  // make 48 full blocks and a last one of 1696; an empty vector makes no call and answers true.
  bool Feed(const std::vector<uint16_t>& words) {
    for (size_t at = 0; at < words.size(); at += 2048)
      if (!measurement().ProcessPhotonBlock(words.data() + at, std::min<size_t>(2048, words.size() - at)))
        return false;
    return true;
  }
  // Points of the module's count-rate trace: 1e-4 s, 2000 ticks each.
  ULONG TracePoints() {
    // Room for 1000 points, or 2,000,000 ticks; the tests that ask for the trace measure 5000
    // ticks at most.
    std::vector<double> t(1000), v(1000);
    ULONG n = 0;
    // The run is ended before its trace is read. The first test calls this method twice, so ending
    // a run again must leave the trace as it was.
    correlator->MeasurementOver();
    module->GetCountRateBufferA(t.data(), v.data(), &n);
    return n;
  }

  CComObject<CFcsController>* controller = nullptr;
  CComPtr<ScriptedFcsUnit> unit;
  CComPtr<IDEZArezadirid> correlator;
  CComPtr<ICorrModule> module;
};

// One block of 2048 words has to serve three phases: 100 words fill the pause of 1000 ticks, the
// bleach takes none, 500 words fill the 5000 ticks of measurement. The other 1448 words must reach
// neither the file nor the correlator.
TEST_F(PhotonHandlerTest, ABlockPassesThePauseAndAnEmptyBleachIntoTheMeasurementAndDropsTheRest) {
  const std::filesystem::path folder = std::filesystem::path(yrel::testing::TestHome()) / "handler";
  std::filesystem::create_directories(folder);
  // The name and the index 1 give the file "Block.001" that is read back below.
  ASSERT_TRUE(measurement().SetRawDataSaveParams(1, "Block", folder.string()));
  measurement().RawDataFile().Open();
  CFcsMeasurement::Phases p = Idle();
  p.pauseTarget = 1000;
  p.bleachTarget = 0;  // no bleach: the phase ends at once
  p.measureTarget = 5000;
  // Held back until the measurement phase ends; then it becomes the pause's target and this field
  // goes back to -1.
  p.nextPause = 40000000;
  p.timeLeft = 100000;
  // The 6000 ticks used would bring 100000 down to 94000, so the floor decides the result.
  p.timeLeftFloor = 95000;
  measurement().SetPhaseCounters(p);
  measurement().SetRunIndexes(2, 1, 3);
  const std::vector<uint16_t> words = Words(2048);
  ASSERT_TRUE(measurement().ProcessPhotonBlock(words.data(), words.size()));
  // Closed before it is read back, so that no words are still waiting in a buffer.
  measurement().RawDataFile().Close();
  const CFcsMeasurement::Phases after = measurement().PhaseCounters();
  EXPECT_EQ(after.pauseElapsed, 0) << "the next pause starts";
  EXPECT_EQ(after.pauseTarget, 40000000);
  EXPECT_EQ(after.nextPause, -1);
  EXPECT_EQ(after.bleachTarget, -1);
  EXPECT_EQ(after.measureTarget, -1);
  EXPECT_EQ(after.measureElapsed, 5000);
  EXPECT_EQ(after.timeLeft, 95000) << "6000 ticks passed, but never below the floor";
  EXPECT_TRUE(Set(measurement().Event(0))) << "measurement phase done";
  EXPECT_TRUE(Set(measurement().Event(2))) << "the pause was ending";
  EXPECT_FALSE(Set(measurement().Event(1))) << "no bleach was active";
  EXPECT_EQ(measurement().MeasureState(), eFcsStateMeasuring);
  LONG k = -1, position = -1, repeat = -1;
  measurement().GetMeasureProgress(&k, &position, &repeat, nullptr);
  EXPECT_EQ(k, 2);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(repeat, 3);
  // Exactly the measured words: 100 of the pause before them, 500 measured.
  std::ifstream in(folder / "Block.001", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), {});
  const std::vector<uint16_t> measured(words.begin() + 100, words.begin() + 600);
  EXPECT_EQ(file, std::string(kFcsRawDataIdentification) +
                      std::string(reinterpret_cast<const char*>(measured.data()), 2 * measured.size()));
  // The correlator saw the same 5000 ticks.
  EXPECT_GE(TracePoints(), 2u);
  // 5000 ticks are two and a half trace points; whether the half one is counted is left open.
  EXPECT_LE(TracePoints(), 3u);
}

// The first block leaves 9520 of the 30000 bleach ticks missing. The second gives 952 words to
// them, and the next 400 words must fill the 4000 measurement ticks without waiting for another
// block.
TEST_F(PhotonHandlerTest, WordsLeftAfterTheBleachGoOnToTheMeasurementInTheSameBlock) {
  // Event 1 depends on this flag: in the test above, where it is not set, the empty bleach ends
  // without the event.
  controller->Illumination().SetBleachActive(true);
  CFcsMeasurement::Phases p = Idle();
  p.bleachTarget = 30000;
  p.bleachElapsed = 0;
  p.measureTarget = -1;
  measurement().SetPhaseCounters(p);
  ASSERT_TRUE(Feed(Words(2048)));  // 20480 ticks of bleach
  EXPECT_FALSE(Set(measurement().Event(1)));
  // The measurement phase is armed when the bleach ends (the measurement
  // thread does that on the event); here it waits already.
  p = measurement().PhaseCounters();
  // Only the target is changed in the counters just read back, so the 20480 bleach ticks already
  // passed stay counted.
  p.measureTarget = 4000;
  measurement().SetPhaseCounters(p);
  ASSERT_TRUE(Feed(Words(2048, 2048)));
  const CFcsMeasurement::Phases after = measurement().PhaseCounters();
  EXPECT_EQ(after.bleachTarget, -1);
  EXPECT_TRUE(Set(measurement().Event(1))) << "bleach done";
  EXPECT_EQ(after.measureElapsed, 4000);
  EXPECT_TRUE(Set(measurement().Event(0)));
  EXPECT_GE(TracePoints(), 1u) << "4000 ticks measured";
}

// The target of 1000000 ticks is far beyond the 1000 fed here, so the phase cannot end by itself
// and only the overrun can stop it. The refused block must not count as measured time.
TEST_F(PhotonHandlerTest, AnOverrunStopsTheAcquisitionWithTheOverloadState) {
  CFcsMeasurement::Phases p = Idle();
  p.measureTarget = 1000000;
  measurement().SetPhaseCounters(p);
  // Switched on first, so that finding them off afterwards shows that the overrun did it.
  measurement().SetDetectorsOn(true);
  unit->SetOverrun(true);
  EXPECT_FALSE(Feed(Words(100)));
  EXPECT_EQ(measurement().MeasureState(), eFcsStateOverload);
  EXPECT_FALSE(measurement().DetectorsOn());
  EXPECT_EQ(measurement().PhaseCounters().measureElapsed, 0);
}

// Block and trigger positions are chosen so that the phase lies inside one block: it starts behind
// word 10 and ends at word 310. The photons of channel 1 in all the other words must neither start
// nor end it.
TEST_F(PhotonHandlerTest, InTriggerModeAPhaseLastsFromOneTriggerPhotonToTheNext) {
  ASSERT_EQ(controller->put_SpecialTriggerModeChannel(2), S_OK);
  // Nothing else sets events 4 and 5 here, as no measurement thread runs; the test sets them in
  // its place.
  SetEvent(measurement().Event(4));  // the repeat is armed, the closing is seen
  SetEvent(measurement().Event(5));
  measurement().SetPhaseCounters(Idle());
  // A word of 7 has no photon bits, so these 300 words pass 3000 ticks without a trigger.
  std::vector<uint16_t> quiet(300, 7);
  ASSERT_TRUE(measurement().OnFcsBlock(quiet.data(), quiet.size()));
  EXPECT_EQ(measurement().PhaseCounters().measureTarget, -1) << "waiting for the trigger";
  std::vector<uint16_t> block(400, uint16_t(7 | 0x01 << 8));  // channel-1 photons are no trigger
  block[10] = uint16_t(7 | 0x02 << 8);   // the trigger: a channel-2 photon
  // Bit 3 is an odd slot bit and so belongs to channel 2, just as bit 1 does; a trigger may sit in
  // any slot of its channel.
  block[310] = uint16_t(7 | 0x08 << 8);  // channel 2 again: the phase ends
  ASSERT_TRUE(measurement().OnFcsBlock(block.data(), block.size()));
  const CFcsMeasurement::Phases after = measurement().PhaseCounters();
  EXPECT_TRUE(Set(measurement().Event(0))) << "the phase ended at the second trigger";
  EXPECT_EQ(after.measureTarget, -1);
  // The count does not hold the 2990 ticks of the 299 measured words, so it cannot serve as the
  // length of a triggered phase.
  EXPECT_EQ(after.measureElapsed, 2147483647);
  EXPECT_GE(TracePoints(), 1u) << "words 11 to 309 were measured";
}

// No phase is armed, so the photons are counted by the windows alone. Results are photons per
// second, whatever the window's length.
TEST_F(PhotonHandlerTest, WindowsIntegrateTheirChannelsPhotonsForEachPoint) {
  measurement().SetPhaseCounters(Idle());
  CFcsSequences& sequences = controller->Sequences();
  // One second of words: 2e6 words of 10 ticks.
  const std::vector<uint16_t> second = Words(2000000);
  sequences.ArmWindowForTesting(false, 1);  // pinhole on detector 2
  ASSERT_TRUE(Feed(second));
  EXPECT_TRUE(Set(sequences.PointDoneEvent(false)));
  std::vector<double> data(4, 0.0);
  ASSERT_EQ(sequences.PinholeAdjustData(4, data.data()), 1);
  // The window lasts one second, so the count is the rate: 2000000 / 5. Channel 1 would have given
  // 666667, which shows that the right detector was counted.
  EXPECT_DOUBLE_EQ(data[0], 400000.0) << "every fifth word";
  EXPECT_EQ(measurement().MeasureState(), eFcsStateMeasuring);
  // A scan point of 0.05 s on both channels.
  sequences.ArmWindowForTesting(true, 2);
  // 100000 words of 10 ticks are 1000000 ticks, exactly the 0.05 s of the window.
  ASSERT_TRUE(Feed(Words(100000)));
  EXPECT_TRUE(Set(sequences.PointDoneEvent(true)));
  ASSERT_EQ(sequences.XYZScanData(0, 4, data.data()), 1);
  // 33334 photons in 0.05 s give 666680 per second against the ideal 666666.7. One photon more or
  // less moves the rate by 20, so the tolerance of 200 allows ten.
  EXPECT_NEAR(data[0], 2e7 / 30, 2e7 / 100000);
  ASSERT_EQ(sequences.XYZScanData(1, 4, data.data()), 1);
  // 20000 photons in 0.05 s come out even, so no tolerance is needed.
  EXPECT_DOUBLE_EQ(data[0], 2e7 / 50);
  EXPECT_EQ(sequences.XYZScanData(2, 4, data.data()), 0) << "no third channel";
}

}  // namespace
}  // namespace yrel::hardware
