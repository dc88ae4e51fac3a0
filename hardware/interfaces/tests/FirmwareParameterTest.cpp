// Firmware parameters on the simulated stand node: the register sequences,
// clamping, hexadecimal forms and sign extension, the read-back check, the
// one module selection per change, the halves of the double-hexadecimal
// kind, simulation and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "hardware/interfaces/FirmwareParameter.h"
#include "hardware/interfaces/FirmwareParametersColl.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IFirmwareParameter.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/ManualClock.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

// One parameter as the tests describe it. The rows below fill it by position, so the order of the
// fields must not change. The module is the sub-address; block and number pick the parameter
// inside it.
struct Row {
  const char* name;
  const char* kind;
  long module, block, number, base, digits, minimum, maximum, defaultValue;
};

// The rows of the simulated stand's parameters (InstrumentDevices.cpp).
const Row kParfocal{"Parfocal Enable Flag", "Firmware Parameter Stativ", 1, 2, 5, 10, 3, 0, 1, 1};
// These numbers recur in the expected commands: HPAX6,2 selects the module, HPAX0,1 the block and
// HPAX1,7 the number.
const Row kFrequency{"Line Frequency", "Firmware Parameter Stativ", 2, 1, 7, 10, 0, 100, 2000, 1000};
// The one row with negative limits. In base 16 with four digits a negative value travels as a
// 16-bit word and needs its sign restored on reading.
const Row kOffset{"Offset Servo 1", "Firmware Parameter Stativ", 1, 3, 1, 16, 4, -5000, 5000, 0};
// Its four hexadecimal digits are sent as two halves of two digits each.
const Row kLineShift{"Kaltor Line Shift", "firmware parameter KALTOR", 3, 4, 2, 16, 4, 0, 0xFFFF, 12};

// Turns a row into the record a parameter reads at its start. The module goes in as text, the
// other numbers as long values. Tests copy the record and change single fields to provoke a
// failure or simulation.
MapRecord Record(const Row& row) {
  return MapRecord{{"ID Available", std::string(row.name)},
                   {"Status", std::string()},
                   {"Control", std::string("CANH")},
                   {"Summary", std::string("parameter")},
                   {"Parameter Number", row.number},
                   {"Block", row.block},
                   {"Number Base", row.base},
                   {"Kind", std::string(row.kind)},
                   {"Maximum Value", row.maximum},
                   {"Minimum Value", row.minimum},
                   {"Default Value", row.defaultValue},
                   {"SubBus Delay", 0.0},
                   {"Control Subaddress", std::to_string(row.module)},
                   {"Digits", row.digits}};
}

class FirmwareParameterTest : public testing::CanBusFixture {
 protected:
  // Init's result goes into started_ because the function returns the object, even after a failed
  // start. The next call overwrites it, so it has to be checked before another parameter is made.
  std::unique_ptr<CFirmwareParameter> Make(const MapRecord& record) {
    auto parameter = std::make_unique<CFirmwareParameter>();
    parameter->AttachSystem(false);
    parameter->ReadFieldsData(record);
    started_ = parameter->Init();
    return parameter;
  }
  std::unique_ptr<CFirmwareParameter> Make(const Row& row) { return Make(Record(row)); }
  // Counts the commands that begin with the prefix. The search may only match at position 0, so a
  // prefix found later in a command does not count.
  long Count(const std::vector<std::string>& sent, const std::string& prefix) {
    return long(std::count_if(sent.begin(), sent.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
  }
  BOOL started_ = FALSE;
};

TEST_F(FirmwareParameterTest, StartReadsTheValueThroughTheRegisterSequence) {
  // Set before the start and different from the default 1000, so 1250 shows that the start reads
  // the firmware and does not fall back on the record.
  gateway().SetFirmwareValue('H', 2, 1, 7, 1250);
  auto parameter = Make(kFrequency);
  EXPECT_TRUE(started_);
  EXPECT_EQ(parameter->StatusText(), "connected");
  EXPECT_EQ(parameter->HardwareKind(), CFirmwareParameter::kStand);
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"HPAX6,2", "HPAX0,1", "HPAX1,7", "HPAx"}));
  long value = 0;
  EXPECT_TRUE(parameter->ReadValue(value));
  EXPECT_EQ(value, 1250);
  EXPECT_TRUE(TakeSent().empty());  // the stand kind answers what it last read or wrote
}

TEST_F(FirmwareParameterTest, WritingClampsSendsReadsBackAndConfirms) {
  auto parameter = Make(kFrequency);
  TakeSent();
  CComQIPtr<IFirmwareParameter> automation(parameter->GetDispatch());
  SHORT ok = 0;
  ASSERT_EQ(automation->bSetValue(5000, &ok), S_OK);
  EXPECT_EQ(ok, 1);
  // 5000 was clamped to the maximum 2000. No HPAX6 appears because module 2 is still selected from
  // the start. After block, number and value, the number is selected again for the read-back, and
  // HPAX3,3 confirms only once the value read agrees.
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"HPAX0,1", "HPAX1,7", "HPAX2000", "HPAX1,7", "HPAx", "HPAX3,3"}));
  EXPECT_FALSE(errors.Contains("lValue too high"));  // the device clamped before its command
  EXPECT_EQ(gateway().FirmwareValue('H', 2, 1, 7), 2000);
  EXPECT_EQ(gateway().FirmwareConfirmations('H'), 1);
  LONG value = 0;
  ASSERT_EQ(automation->bGetValue(&value, &ok), S_OK);
  EXPECT_EQ(value, 2000);
  ASSERT_EQ(automation->bSetValue(10, &ok), S_OK);
  EXPECT_EQ(gateway().FirmwareValue('H', 2, 1, 7), 100);
  // Without a place for the value the call still returns S_OK; the failure shows only in the
  // separate result flag.
  ASSERT_EQ(automation->bGetValue(nullptr, &ok), S_OK);
  EXPECT_EQ(ok, 0);
  for (auto [member, expected] : {std::pair{&IFirmwareParameter::lMaxValue, 2000}, std::pair{&IFirmwareParameter::lMinValue, 100},
                                  std::pair{&IFirmwareParameter::lDefaultValue, 1000}}) {
    ASSERT_EQ((automation.p->*member)(&value), S_OK);
    EXPECT_EQ(value, expected);
  }
  CComBSTR kind;
  ASSERT_EQ(automation->strKind(&kind), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(kind), "Firmware Parameter Stativ");
}

TEST_F(FirmwareParameterTest, TheCommandClampsAndReportsWhatTheDeviceLetThrough) {
  auto parameter = Make(kFrequency);
  TakeSent();
  // Calling the command object directly goes around the device's clamp, so the command's own check
  // has to act. It reports 2500, limits it to 2000 and still succeeds; 3 likewise becomes 100.
  EXPECT_TRUE(parameter->GetCommandObject()->WriteValue(2500));
  EXPECT_TRUE(errors.Contains("Blk: 1, No: 7, lValue too high: 2500"));
  EXPECT_TRUE(parameter->GetCommandObject()->WriteValue(3));
  EXPECT_TRUE(errors.Contains("Blk: 1, No: 7, lValue too low: 3"));
  EXPECT_EQ(gateway().FirmwareValue('H', 2, 1, 7), 100);
}

TEST_F(FirmwareParameterTest, AReadBackThatDiffersFails) {
  MapRecord wide = Record(kFrequency);
  wide.Set("Maximum Value", 5000L);  // the firmware stops at 2000
  auto parameter = Make(wide);
  TakeSent();
  // 3000 is within the widened limit and is sent, but the node keeps 2000. The read-back differs,
  // so the write fails and the confirmation HPAX3,3 is left out.
  EXPECT_FALSE(parameter->WriteValue(3000));
  EXPECT_TRUE(errors.Contains("FWParam Blk: 1, No: 7, Written: 3000, Read: 2000"));
  EXPECT_EQ(Count(TakeSent(), "HPAX3,3"), 0);
  long value = 0;
  parameter->ReadValue(value);
  EXPECT_EQ(value, 1000);  // the failed write did not become the value
}

TEST_F(FirmwareParameterTest, HexadecimalValueTexts) {
  const struct {
    long value, digits;
    const char* text;
  } cases[] = {{26, 4, "AX001A\r"}, {0, 4, "AX0000\r"}, {-4096, 4, "AXF000\r"}, {255, 2, "AXFF\r"},
               {0x12345, 6, "AX012345\r"}, {0x12345, 4, "AX2345\r"}};
  // Short values are filled with zeros and long ones keep their last digits: 0x12345 in four
  // digits becomes 2345. A negative value appears as its two's complement, so -4096 becomes F000.
  for (const auto& c : cases) EXPECT_EQ(CCmdParameterCan::HexValueCommand(c.value, c.digits), c.text) << c.value;
}

TEST_F(FirmwareParameterTest, HexadecimalWritesAndSignExtension) {
  auto parameter = Make(kOffset);
  TakeSent();
  EXPECT_TRUE(parameter->WriteValue(26));
  const std::vector<std::string> sent = TakeSent();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "HPAX001A"), sent.end());
  // The firmware keeps the 16-bit word; eight digits 0000F000 read back
  // as -4096.
  EXPECT_TRUE(parameter->WriteValue(-4096));
  // 65536 - 4096 = 61440, which is 0xF000.
  EXPECT_EQ(gateway().FirmwareValue('H', 1, 3, 1), 0xF000);
  // Without sign extension the read-back would be 61440 rather than -4096, and the mismatch would
  // be reported.
  EXPECT_FALSE(errors.Contains("FWParam"));
  long value = 0;
  parameter->ReadValue(value);
  EXPECT_EQ(value, -4096);
}

TEST_F(FirmwareParameterTest, OneSelectionPerModuleChange) {
  auto parfocal = Make(kParfocal);
  auto offset = Make(kOffset);  // the same module
  auto frequency = Make(kFrequency);
  TakeSent();
  for (int i = 0; i < 2; ++i) {
    parfocal->WriteValue(i);
    offset->WriteValue(i);
  }
  // The frequency parameter was made last and left module 2 selected. The first write therefore
  // selects module 1, and the other three find it already selected.
  EXPECT_EQ(Count(TakeSent(), "HPAX6,"), 1);
  for (int i = 0; i < 2; ++i) {
    parfocal->WriteValue(i);
    frequency->WriteValue(500 + i);
  }
  // The first parfocal write needs no selection. The three writes after it each change the module:
  // 2, 1, 2.
  EXPECT_EQ(Count(TakeSent(), "HPAX6,"), 3);  // module 1 was still selected
  // The selection is kept for the class, not for one command object, because all parameters on the
  // node share the same selected module.
  EXPECT_EQ(CCmdParameterCan::SelectedSubAddress(), 2);
  MapRecord none = Record(kParfocal);
  none.Set("Control Subaddress", std::string("0"));
  yrel::platform::ManualClock clock;
  auto [unselected, waited] = testing::RunWithClock(clock, [&] { return Make(none); }, 100);
  // Sub-address 0 stands for no module and is sent as 255.
  EXPECT_EQ(TakeSent().front(), "HPAX6,255");
  unselected.reset();
  frequency.reset();
  EXPECT_EQ(CCmdParameterCan::SelectedSubAddress(), 0);
}

TEST_F(FirmwareParameterTest, ADestroyedCommandDeselectsTheModule) {
  auto parameter = Make(kFrequency);
  TakeSent();
  parameter.reset();
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"HPAX6,255"}));
  // Destruction also clears the remembered selection. If it stayed at 2, the next parameter on
  // module 2 would skip its HPAX6 command and address a node with nothing selected.
  EXPECT_EQ(CCmdParameterCan::SelectedSubAddress(), 0);
}

TEST_F(FirmwareParameterTest, TheDoubleHexadecimalKindTravelsInHalves) {
  auto shift = Make(kLineShift);
  EXPECT_TRUE(started_);
  EXPECT_EQ(shift->HardwareKind(), CFirmwareParameter::kKaltor);  // kind without regard to case
  long value = 0;
  shift->ReadValue(value);
  EXPECT_EQ(value, 12);
  TakeSent();
  EXPECT_TRUE(shift->WriteValue(0x1A2B));
  // 0x1A2B is sent as 1A and then 2B, high half first, and the read-back fetches two halves with
  // two HPAx commands before the confirmation.
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"HPAX0,4", "HPAX1,2", "HPAX1A", "HPAX2B", "HPAX1,2", "HPAx", "HPAx",
                                                  "HPAX3,3"}));
  EXPECT_EQ(gateway().FirmwareValue('H', 3, 4, 2), 0x1A2B);
  gateway().SetFirmwareValue('H', 3, 4, 2, 0x0102);
  // Unlike the stand kind, which answers its remembered value, this kind asks the firmware again
  // and so sees the change made behind it.
  shift->ReadValue(value);
  EXPECT_EQ(value, 0x0102);
  // The halves select their module too: after another module's command the
  // write still lands on its own parameter.
  auto frequency = Make(kFrequency);
  TakeSent();
  EXPECT_TRUE(shift->WriteValue(0x0304));
  EXPECT_EQ(TakeSent().front(), "HPAX6,3");
  EXPECT_EQ(gateway().FirmwareValue('H', 3, 4, 2), 0x0304);
  // A decimal parameter has no halves.
  EXPECT_FALSE(frequency->GetCommandObject()->WriteDoubleHexValue(1));
  EXPECT_FALSE(frequency->GetCommandObject()->ReadDoubleHexValue(value));
}

TEST_F(FirmwareParameterTest, ResetRestoresTheFirmwareDefault) {
  auto parameter = Make(kFrequency);
  parameter->WriteValue(1500);
  TakeSent();
  CComQIPtr<IFirmwareParameter> automation(parameter->GetDispatch());
  SHORT ok = 0;
  ASSERT_EQ(automation->bSetDefaultValue(&ok), S_OK);
  EXPECT_EQ(ok, 1);
  // After the reset command the parameter is selected anew and read, which is how the object
  // learns the restored 1000.
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"HPAX0,1", "HPAX1,7", "HPAX4, 4", "HPAX0,1", "HPAX1,7", "HPAx"}));
  long value = 0;
  parameter->ReadValue(value);
  EXPECT_EQ(value, 1000);
}

TEST_F(FirmwareParameterTest, ASimulatedParameterKeepsItsValuesWithoutTraffic) {
  MapRecord record = Record(kFrequency);
  record.Set("Status", std::string("Dummy"));
  auto parameter = Make(record);
  EXPECT_TRUE(started_);
  // Simulation keeps the written value in the object, and the reset takes the record's default, so
  // both work without a single command.
  EXPECT_TRUE(parameter->WriteValue(1700));
  long value = 0;
  EXPECT_TRUE(parameter->ReadValue(value));
  EXPECT_EQ(value, 1700);
  EXPECT_TRUE(parameter->ResetDefaultValue());
  parameter->ReadValue(value);
  EXPECT_EQ(value, 1000);
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(FirmwareParameterTest, StartFailures) {
  MapRecord missing = Record(kFrequency);
  missing.Set("Control", std::string("CANX"));
  auto lost = Make(missing);
  EXPECT_FALSE(started_);
  EXPECT_TRUE(errors.Contains("CANX: Interface not found"));
  EXPECT_EQ(lost->LastErrorCode(), 3);
  MapRecord serial = Record(kFrequency);
  serial.Set("Control", std::string("COM1"));
  // The object is dropped at once, since only started_ and the recorded errors matter here.
  Make(serial);
  EXPECT_FALSE(started_);
  EXPECT_TRUE(errors.Contains("no Interface"));
  gateway().InjectFault('H', yrel::instrument::CanFault::NoAnswer);
  // The start has to wait for an answer that never comes. Running it on a manual clock lets that
  // time pass without a real delay.
  yrel::platform::ManualClock clock;
  auto [silent, waited] = testing::RunWithClock(clock, [&] { return Make(kFrequency); }, 100);
  EXPECT_FALSE(started_);
  EXPECT_TRUE(errors.Contains("No answer from: Ax"));
  EXPECT_TRUE(errors.Contains("IsHwAccessible failed"));
  EXPECT_EQ(silent->StatusText(), "inaccessible");
  // The parameter is destroyed only after this line, and a destroyed command may still send its
  // deselection to the node.
  gateway().ClearFaults();
}

TEST_F(FirmwareParameterTest, TheCollectionBodiesReportTheMissingOverride) {
  CFirmwareParametersColl collection;
  long value = 5;
  EXPECT_FALSE(collection.ReadValue(value));
  EXPECT_EQ(collection.ReadMaxValue(), 0);
  EXPECT_TRUE(errors.Contains("Base class should not be called!!->CFirmwareParametersColl::ReadMaxValue()"));
}

// A write is a chain of selecting the module, block and number, sending, reading back and
// confirming. Both parameters share one node and one remembered selection, so an interleaved chain
// would write to the other's parameter or read back a foreign value.
TEST_F(FirmwareParameterTest, TwoThreadsOnTwoModulesKeepTheirSequencesWhole) {
  auto parfocal = Make(kParfocal);
  auto frequency = Make(kFrequency);
  bool firstOk = true, secondOk = true;
  std::thread first([&] {
    // The write stands before the && so that it runs on every pass, even after an earlier failure.
    for (int i = 0; i < 40; ++i) firstOk = parfocal->WriteValue(i % 2) && firstOk;
  });
  std::thread second([&] {
    for (int i = 0; i < 40; ++i) secondOk = frequency->WriteValue(200 + i) && secondOk;
  });
  // Both threads must have ended before their result flags are read.
  first.join();
  second.join();
  EXPECT_TRUE(firstOk);
  EXPECT_TRUE(secondOk);
  // The last pass writes 200 + 39 = 239.
  EXPECT_EQ(gateway().FirmwareValue('H', 2, 1, 7), 239);
  EXPECT_FALSE(errors.Contains("FWParam"));
}

}  // namespace
}  // namespace yrel::hardware
