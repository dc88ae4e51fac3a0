// DACs, ADCs and the spectral register on the simulated CAN node: value
// maps, limits, send-on-change, the DigiPot table commands and the
// interface kinds.
#include <gtest/gtest.h>

#include "hardware/detection/Adc.h"
#include "hardware/detection/DacUnipolar.h"
#include "hardware/detection/SpectralRegister.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IDAC.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

// Runs DAC, ADC and spectral register objects against a simulated CAN node and compares the exact
// command texts they send. Make takes a record through AttachSystem, ReadFieldsData and Init, so a
// DAC has already sent its start voltage when a test gets it. TakeSent returns the commands so far
// and empties the list, which is why some tests call it and drop the result before the part they
// check. The gateway's registers show what arrived and let a test plant values for the reading
// kinds.
MapRecord DacRecord(const std::string& name, const std::string& sub = "1") {
  return MapRecord{{"ID Available", name},
                   {"Status", std::string()},
                   {"Summary", std::string("dac")},
                   {"Kind", std::string("unipolar")},
                   {"Control Voltage", std::string("CAN1")},
                   {"Control Voltage Groupaddress", std::string("0")},
                   {"Control Voltage Subaddress", sub},
                   {"Control Reference", std::string("10")},
                   {"Resolution", 12L},
                   {"Voltage", 5.0},
                   {"Maximum Input", 4095L},
                   {"Minimum Input", 0L},
                   {"Maximum Voltage", 10.0},
                   {"Minimum Voltage", 0.0},
                   {"a0", 0.0},
                   {"a1", 1.0},
                   {"Command Code", 0L},
                   {"Channel", 0L},
                   {"Lower Limit", 0.0},
                   {"Upper Limit", 0.0}};
}

class DacTest : public testing::CanBusFixture {
 protected:
  // The DigiPot table state is static and repeated selections are not sent, so without this a
  // table chosen in one test could swallow a command that the next one expects.
  DacTest() { CDACUnipolar::ForgetDigiPotTables(); }
  template <class T = CDACUnipolar>
  std::unique_ptr<T> Make(const MapRecord& record) {
    auto device = std::make_unique<T>();
    device->AttachSystem(false);
    device->ReadFieldsData(record);
    device->Init();
    return device;
  }
};

// The voltage goes through (volts - a0) / a1, is divided by the volts per step and cut after
// adding 0.5. With a0 = 1 and a1 = 2, 5 V becomes 2 V, then 2 * 409.5 + 0.5 = 819.5, so 819. A
// slope of 0 gives 0 instead of a division by zero.
TEST_F(DacTest, ValueMaps) {
  struct Case {
    double a0, a1, volts;
    int value;
  } cases[] = {
      {0, 1, 5.0, 2048},   // 5 / (10 / 4095) + 0.5
      {0, 1, 0.0, 0},
      {0, 1, 10.0, 4095},
      {1, 2, 5.0, 819},    // (5 - 1) / 2 = 2 V
      {0, 0, 5.0, 0},      // no slope: 0
  };
  for (const Case& c : cases) {
    MapRecord record = DacRecord("HV1");
    record.Set("a0", c.a0);
    record.Set("a1", c.a1);
    auto dac = Make(record);
    EXPECT_EQ(dac->CalcValueFromVoltage(c.volts), c.value) << c.a0 << " " << c.a1 << " " << c.volts;
  }
  auto dac = Make(DacRecord("HV1"));
  // A round trip is not exact: 5 V becomes 2048, and 2048 becomes about 5.0012 V.
  EXPECT_NEAR(dac->CalcVoltageFromValue(2048), 2048 * 10.0 / 4095, 1e-12);
  EXPECT_NEAR(dac->CalcVoltageFromValue(9999), 10.0, 1e-12);  // clamped to the input range
  EXPECT_EQ(dac->CalcVoltageFromValue(-5), 0.0);
}

// The prefix 0x means hexadecimal, while 101 and 1111 are read as binary and give 5 and 15, not
// 101 and 1111. Blanks are dropped, so " 1 2" is 12.
TEST_F(DacTest, SubAddressTexts) {
  struct Case {
    const char* text;
    int address;
  } cases[] = {{"0x1F", 31}, {"12", 12}, {"101", 5}, {" 1 2", 12}, {"7", 7}, {"1111", 15}};
  for (const Case& c : cases) EXPECT_EQ(CDACUnipolar::ParseSubAddress(c.text), c.address) << c.text;
}

TEST_F(DacTest, InitWritesTheStartVoltageAndOnlyChangesAreSent) {
  auto dac = Make(DacRecord("HV1"));
  EXPECT_EQ(dac->StatusText(), "connected");
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"APCV1,2048"}));
  EXPECT_EQ(gateway().Register('A', "CV", 1), 2048);
  // 5 V maps to the 2048 that Init has already sent, so the write succeeds without a command. 2.5
  // V maps to 1023.75 + 0.5, cut to 1024, and is sent.
  EXPECT_TRUE(dac->WriteVoltage(5.0));
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_TRUE(dac->WriteVoltage(2.5));
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"APCV1,1024"}));
  EXPECT_EQ(dac->ReadValue(), 1024);
  EXPECT_NEAR(dac->ReadVoltage(), 1024 * 10.0 / 4095, 1e-12);
  // Values outside the input range are clamped.
  EXPECT_TRUE(dac->ValueOut(5000));
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"APCV1,4095"}));
}

TEST_F(DacTest, ACorrectionDacSendsEveryValue) {
  // This record differs from a plain DAC's only in name and sub-address.
  auto dac = Make(DacRecord("DigiPotCorr", "6"));
  EXPECT_TRUE(dac->IsCorrection());
  // Init selects table 1 for writing, then writes the start voltage.
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"APCV201,1", "APCV6,2048"}));
  dac->ValueOut(100);
  dac->ValueOut(100);
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"APCV6,100", "APCV6,100"}));
}

TEST_F(DacTest, WriteLimits) {
  MapRecord record = DacRecord("HV1");
  record.Set("Lower Limit", 1.0);
  record.Set("Upper Limit", 8.0);
  auto dac = Make(record);
  TakeSent();
  // A voltage outside the limits is moved to the nearer limit and not refused: 9.5 V is written as
  // 8 V, the value 3276, and 0.2 V as 1 V.
  dac->WriteVoltage(9.5);
  EXPECT_EQ(dac->ReadValue(), dac->CalcValueFromVoltage(8.0));
  dac->WriteVoltage(0.2);
  EXPECT_EQ(dac->ReadValue(), dac->CalcValueFromVoltage(1.0));
  // Equal limits in the database mean the voltage range.
  auto open = Make(DacRecord("HV2", "2"));
  EXPECT_EQ(open->LowerLimit(), 0.0);
  EXPECT_EQ(open->UpperLimit(), 10.0);
}

TEST_F(DacTest, DigiPotTableCommandsSkipRepeats) {
  auto dac = Make(DacRecord("DigiPotCorr", "6"));
  TakeSent();
  EXPECT_TRUE(dac->SetTable(3, true));
  // The second of two equal calls sends nothing. The interpolation further down changes the
  // remembered state, so the later SetTable(3, true) is not taken for a repeat although its
  // arguments are the same.
  EXPECT_TRUE(dac->SetTable(3, true));
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"APCV200,3"}));
  EXPECT_TRUE(dac->SetTableInterpolate(3, 40));
  EXPECT_TRUE(dac->SetTableInterpolate(3, 40));
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"APPC3,40"}));
  // After an interpolation the same table is activated again.
  dac->SetTable(3, true);
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"APCV200,3"}));
  // Special commands of a DAC that is no correction DAC are not sent.
  auto plain = Make(DacRecord("HV1"));
  TakeSent();
  plain->SetTable(5, true);
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(DacTest, AdcAndSpectralRegisterRead) {
  MapRecord adc = DacRecord("HVMonitor", "7");
  adc.Set("Kind", std::string("ADC"));
  auto monitor = Make<CADC>(adc);
  EXPECT_TRUE(monitor->IsAdc());
  EXPECT_EQ(monitor->KindText(), "ADC");
  TakeSent();
  // The register is set after Make, so that nothing Init does to it can replace the 1000.
  gateway().SetRegister('A', "CV", 7, 1000);
  EXPECT_EQ(monitor->ReadValue(), 1000);
  EXPECT_NEAR(monitor->ReadVoltage(), 10.0 * 1000 / 4095, 1e-12);
  EXPECT_FALSE(monitor->WriteVoltage(3.0));
  EXPECT_FALSE(monitor->ValueOut(3));
  // One read command belongs to ReadValue and one to ReadVoltage, which asks the node again
  // instead of using the value just read. The two refused writes send nothing.
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"APCv7", "APCv7"}));

  MapRecord reg = DacRecord("SpectralReg", "8");
  reg.Set("Resolution", 16L);
  reg.Set("Maximum Input", 65535L);
  auto spectral = Make<CSpectralRegister>(reg);
  gateway().SetRegister('A', "CV", 8, 0xBEEF);
  EXPECT_EQ(spectral->ReadValue(), 0xBEEF);
  EXPECT_TRUE(spectral->IsAdc());
  EXPECT_EQ(spectral->KindText(), "SpectralRegister");
}

TEST_F(DacTest, ANodeThatDoesNotAnswerIsReported) {
  MapRecord adc = DacRecord("HVMonitor", "7");
  auto monitor = Make<CADC>(adc);
  // The fault is planted after Make, so it hits the read and not Init. The failed read gives 0,
  // which is also a possible reading; the error report and the code 21 tell the two apart.
  gateway().InjectFault('A', yrel::instrument::CanFault::NoAnswer, 1);
  yrel::platform::ManualClock clock;
  auto [value, waited] = testing::RunWithClock(clock, [&] { return monitor->ReadValue(); }, 100);
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(errors.Contains("No answer from: Cv7"));
  EXPECT_EQ(monitor->CommandObject()->LastErrorCode(), 21);
}

TEST_F(DacTest, InterfaceKinds) {
  MapRecord missing = DacRecord("HV1");
  missing.Set("Control Voltage", std::string("CAN9"));
  auto lost = Make(missing);
  EXPECT_EQ(lost->StatusText(), "inaccessible");
  EXPECT_TRUE(errors.Contains("CAN9: Interface not found"));
  EXPECT_EQ(lost->LastErrorCode(), 3);
  EXPECT_FALSE(lost->WriteVoltage(1.0));

  MapRecord serial = DacRecord("HV1");
  serial.Set("Control Voltage", std::string("COM1"));
  auto wrong = Make(serial);
  EXPECT_TRUE(errors.Contains("no Interface"));
  EXPECT_EQ(wrong->StatusText(), "inaccessible");

  MapRecord null = DacRecord("HV1");
  null.Set("Control Voltage", std::string("Null"));
  auto none = Make(null);
  // Make drops the result of Init, so Init is called again to see that it answers false for the
  // Null interface.
  EXPECT_FALSE(none->Init());
  EXPECT_EQ(none->CommandObject(), nullptr);
}

TEST_F(DacTest, ASimulatedDacSendsNothing) {
  MapRecord record = DacRecord("HV1");
  record.Set("Status", std::string("Dummy"));
  auto dac = Make(record);
  EXPECT_EQ(dac->StatusText(), "connected");
  EXPECT_TRUE(dac->WriteVoltage(3.0));
  EXPECT_EQ(dac->ReadValue(), dac->CalcValueFromVoltage(3.0));
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(DacTest, AutomationOfADevice) {
  auto dac = Make(DacRecord("HV1"));
  TakeSent();
  CComQIPtr<IDAC> automation(dac->GetDispatch());
  ASSERT_TRUE(automation);
  ASSERT_EQ(automation->put_Voltage(2.5), S_OK);
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"APCV1,1024"}));
  LONG value = 0;
  ASSERT_EQ(automation->get_lValue(&value), S_OK);
  EXPECT_EQ(value, 1024);
  SHORT isAdc = -1;
  ASSERT_EQ(automation->bIsADC(&isAdc), S_OK);
  EXPECT_EQ(isAdc, 0);
  CComBSTR kind;
  ASSERT_EQ(automation->strKind(&kind), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(kind), "DAC");
  ASSERT_EQ(automation->put_dUpperLimit(4.0), S_OK);
  double limit = 0;
  ASSERT_EQ(automation->get_dUpperLimit(&limit), S_OK);
  EXPECT_EQ(limit, 4.0);
  // The automation object is reference counted and can outlive its device. After the reset the
  // held pointer still points to a live object, but a call through it returns E_FAIL because the
  // device behind it is gone. The Release at the end matches this extra AddRef.
  automation.p->AddRef();
  IDAC* held = automation.p;
  dac.reset();
  EXPECT_EQ(held->get_lValue(&value), E_FAIL);
  held->Release();
}

}  // namespace
}  // namespace yrel::hardware
