// Digital ports on the simulated CAN node: clamping and repeated writes,
// masked bits from the cached value, access, sub-address texts and
// simulation.
#include <gtest/gtest.h>

#include "hardware/interfaces/Dio.h"
#include "hardware/interfaces/SubAddressText.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IDIO.h"
#include "platform/atl/AtlBase.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

// Describes a port whose sub-address 9 reappears in the expected APCB9 commands. Only the limits
// and the access text vary between tests; a test that needs another interface or status changes
// the record afterwards.
MapRecord PortRecord(long minimum, long maximum, const std::string& access = "RW") {
  return MapRecord{{"ID Available", std::string("DetectorPort")}, {"Status", std::string()},
                   {"Control", std::string("CAN1")},             {"Control Groupaddress", std::string("0")},
                   {"Control Subaddress", std::string("9")},     {"Resolution", 16L},
                   {"Minimum", minimum},                         {"Maximum", maximum},
                   {"Output", 0L},                               {"Read Write", access},
                   {"Summary", std::string("port")}};
}

class DioTest : public testing::CanBusFixture {
 protected:
  // The record is read before Init, which connects the port and sends the "Output" value. Init's
  // result is not kept: a port that failed to start is returned too, so that a test can look at
  // its error code.
  std::unique_ptr<CDIO> Make(const MapRecord& record) {
    auto port = std::make_unique<CDIO>();
    port->AttachSystem(false);
    port->ReadFieldsData(record);
    port->Init();
    return port;
  }
};

TEST_F(DioTest, SubAddressTexts) {
  struct Case {
    const char* text;
    int address;
  } cases[] = {{"0x1A", 26}, {"12", 12}, {"101", 5}, {" 9 ", 9}};
  // The prefix 0x marks hexadecimal (16 + 10 = 26), 101 is read as binary (4 + 0 + 1 = 5), 12 as
  // decimal, and blanks around the number do not matter.
  for (const Case& c : cases) EXPECT_EQ(ParseSubAddressText(c.text), c.address) << c.text;
}

TEST_F(DioTest, ClampingAndRepeatedWrites) {
  auto port = Make(PortRecord(0, 100));
  EXPECT_EQ(port->StatusText(), "connected");
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"APCB9,0"}));  // the "Output" at the start
  EXPECT_TRUE(port->WriteValue(150));
  // The first write was clamped from 150 to 100, so this one repeats the current value. It
  // succeeds without a second command.
  EXPECT_TRUE(port->WriteValue(100));
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"APCB9,100"}));
  EXPECT_EQ(port->GetDioValue(), 100);
  // A maximum below the minimum switches clamping off, so 70000 is sent unchanged.
  auto open = Make(PortRecord(0, -1));
  TakeSent();
  EXPECT_TRUE(open->WriteValue(70000));
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"APCB9,70000"}));
}

TEST_F(DioTest, MaskedBitsChangeTheCachedValue) {
  auto port = Make(PortRecord(0, 65535));
  port->WriteValue(0x00F0);
  TakeSent();
  // Only the bits in the mask change: 0x00F0 without 0x000F, combined with 0x0005, is 0x00F5, or
  // 245. The whole word is sent, built from the cached value without reading the port first.
  EXPECT_TRUE(port->WriteBits(0x0005, 0x000F));
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"APCB9,245"}));
  EXPECT_EQ(port->GetDioValue(), 0xF5);
  EXPECT_EQ(gateway().Register('A', "CB", 9), 245);
}

TEST_F(DioTest, AccessDecidesReadingAndWriting) {
  auto readable = Make(PortRecord(0, 65535, "R"));
  EXPECT_EQ(readable->KindText(), "readable");
  EXPECT_FALSE(readable->WriteValue(3));
  // Changed behind the port's back, so the 77 below can only come from a real read.
  gateway().SetRegister('A', "CB", 9, 77);
  long value = 0;
  EXPECT_TRUE(readable->ReadValue(value));
  EXPECT_EQ(value, 77);
  auto writable = Make(PortRecord(0, 65535, "W"));
  EXPECT_EQ(writable->KindText(), "writable");
  TakeSent();
  EXPECT_TRUE(writable->ReadValue(value));
  EXPECT_EQ(value, 0);  // the current value, not read
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(Make(PortRecord(0, 1, "x"))->KindText(), "unknown");
}

TEST_F(DioTest, InterfaceFailures) {
  MapRecord missing = PortRecord(0, 100);
  // A name that is not registered and an interface that cannot serve the port are reported with
  // different texts.
  missing.Set("Control", std::string("CAN7"));
  auto lost = Make(missing);
  EXPECT_TRUE(errors.Contains("CAN7: Interface not found"));
  EXPECT_EQ(lost->LastErrorCode(), 3);
  MapRecord serial = PortRecord(0, 100);
  serial.Set("Control", std::string("COM1"));
  Make(serial);
  EXPECT_TRUE(errors.Contains("no Interface"));
}

TEST_F(DioTest, ASimulatedPortTakesEveryWriteAndAnswersTheCache) {
  MapRecord record = PortRecord(0, 65535);
  record.Set("Status", std::string("Dummy"));
  auto port = Make(record);
  EXPECT_TRUE(port->WriteValue(12));
  long value = 0;
  EXPECT_TRUE(port->ReadValue(value));
  EXPECT_EQ(value, 0);  // the command object's cache: nothing was written
  EXPECT_TRUE(TakeSent().empty());
  // The limits come from the record, so automation can read them from a simulated port as well.
  CComQIPtr<IDIO> automation(port->GetDispatch());
  LONG maximum = 0;
  ASSERT_EQ(automation->lMaxValue(&maximum), S_OK);
  EXPECT_EQ(maximum, 65535);
}

}  // namespace
}  // namespace yrel::hardware
