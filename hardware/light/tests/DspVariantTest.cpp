// The signal-processor variants of the DAC and digital-port commands on the
// booted electronics unit: what each port or DAC sends (the unit's command
// log), the user port read back and the user ADC, both set on the board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hardware/detection/CmdDacDsp.h"
#include "hardware/interfaces/CmdDio.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/light/tests/LightBoot.h"
#include "hardware/link/DspCommand.h"
#include "platform/base/Clock.h"
#include "platform/instrument/SimulatedBoard.h"

namespace yrel::hardware {
namespace {

using instrument::SimulatedBoard;

// Ports and DACs are built afresh for each check and bound to the unit that the boot registered as
// "Dsp"; what they send is then looked up in that unit's log by command number.
class DspVariantTest : public testing::LightBootFixture {
 protected:
  CInterfaces* Unit() {
    CInterfaces* link = InterfaceRegistry::Instance().Find("Dsp");
    EXPECT_TRUE(link);
    return link;
  }
  // The caller owns the port, the unit stays with the registry. The group goes in with the name
  // and resolution, the sub-address with the interface.
  std::unique_ptr<CCmdDIODsp> Port(const std::string& name, int resolution, int group, int subaddress) {
    auto port = std::make_unique<CCmdDIODsp>(false);
    port->SetPort(name, resolution, group);
    port->SetInterface(Unit(), subaddress, nullptr, 0);
    EXPECT_TRUE(port->IsHwAccessible()) << name;
    return port;
  }
  std::unique_ptr<CCmdDACDsp> Dac(const std::string& name, int resolution, int group, int subaddress, int code,
                                  int channel) {
    auto dac = std::make_unique<CCmdDACDsp>();
    dac->SetSimulated(false);
    // The full scale is the largest value of the resolution: 12 bits give 4095. From 31 bits on
    // the shift would overflow an int, so 0 is passed instead.
    dac->SetDevice(name, resolution, resolution < 31 ? (1 << resolution) - 1 : 0, code, channel);
    dac->SetInterface(Unit(), subaddress, nullptr, 0);
    dac->SetGroupAddress(group);
    EXPECT_TRUE(dac->IsHwAccessible()) << name;
    return dac;
  }
  // The reading once it is the wanted one, polled (on the test clock) while
  // the unit's status block is refreshed; the last reading after 2 s.
  template <class Read>
  long Await(Read read, long wanted) {
    // Reads once before the first sleep, so a value that is already right returns at once. After
    // 500 rounds of 4 ms the last reading goes back, and the caller's comparison then shows what
    // was really read.
    return Call([&] {
      long value = read();
      for (int i = 0; i < 500 && value != wanted; ++i) {
        Sleep(4);
        value = read();
      }
      return value;
    });
  }
};

TEST_F(DspVariantTest, PortsAndDacsSendTheirCommands) {
  enum Kind { kWrite, kBits, kDac };
  // Group and sub-address share one parameter: group 2, sub-address 3 gives 2 * 64 + 3 = 131,
  // followed by the value and the full scale. Writing bits sends the mask in place of the full
  // scale, both cut to 16 bits: 0x1F0F3 under 0xF00FF goes out as 0xF0F3 and 0x00FF.
  const struct {
    const char* what;
    Kind kind;
    const char* name;
    int resolution, group, subaddress, code, channel;
    long value, mask;
    int command;
    // A logged command may carry more parameters than are listed; only these leading ones are
    // compared.
    std::vector<long> params;  // the first ones
  } cases[] = {
      {"port: group * 64 + sub-address, full scale", kWrite, "DIO1", 8, 2, 3, 0, 0, 7, 0, 26, {131, 7, 255}},
      {"port of 12 bits", kWrite, "DIO2", 12, 1, 5, 0, 0, 4000, 0, 26, {69, 4000, 4095}},
      {"port of 31 bits", kWrite, "DIO3", 31, 0, 1, 0, 0, 9, 0, 26, {1, 9, 0x7FFFFFFF}},
      {"port of 32 bits: all ones", kWrite, "DIO4", 32, 0, 2, 0, 0, 9, 0, 26, {2, 9, -1}},
      {"port bits as 16 bits", kBits, "DIO2", 12, 1, 5, 0, 0, 0x1F0F3, 0xF00FF, 26, {69, 0xF0F3, 0x00FF}},
      {"user port: and 0, xor the value", kWrite, "REG360", 8, 0, 0, 0, 0, 0x5A, 0, C_SET_USERPORT_OUT, {0, 0x5A}},
      {"user port bits: set under the mask", kBits, "REG360", 8, 0, 0, 0, 0, 0x0F, 0xF0, C_SET_USERPORT_OUT,
       {0xF1, 0xF0}},
      {"DAC: group << 6 | sub-address, full scale", kDac, "DAC3", 12, 1, 2, 0, 0, 1000, 0, 26, {66, 1000, 4095}},
      {"DAC of 16 bits", kDac, "DAC4", 16, 3, 1, 0, 0, 40000, 0, 26, {193, 40000, 65535}},
      {"the user DAC", kDac, "UserDAC", 12, 0, 0, 0, 0, 77, 0, C_SET_USER_DAC, {77}},
      {"a scan zoom", kDac, "ZoomZ", 12, 0, 0, CCmdDACDsp::kScanZoomCode, 2, 300, 0, C_SET_SCAN_ZOOM, {2, 300}},
      {"a scan offset", kDac, "OffsetZ", 12, 0, 0, CCmdDACDsp::kScanOffsetCode, 2, 2100, 0, C_SET_SCAN_OFFSET,
       {2, 2100}},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so that the single entry asserted below can only come from this case.
    ClearLog();
    bool sent = false;
    if (c.kind == kDac) {
      auto dac = Dac(c.name, c.resolution, c.group, c.subaddress, c.code, c.channel);
      sent = Call([&] { return dac->SetValue(int(c.value)); });
    } else {
      auto port = Port(c.name, c.resolution, c.group, c.subaddress);
      sent = Call([&] { return c.kind == kWrite ? port->WriteValue(c.value) : port->WriteBits(c.value, c.mask); });
    }
    EXPECT_TRUE(sent) << c.what;
    const std::vector<std::vector<long>> log = Sent(c.command);
    // Fatal, because the loop below indexes the first entry.
    ASSERT_EQ(log.size(), 1u) << c.what;
    for (size_t i = 0; i < c.params.size(); ++i) EXPECT_EQ(log[0][i], c.params[i]) << c.what << ", parameter " << i;
  }
}

TEST_F(DspVariantTest, TheUserPortReadsTheBoardsInputAndOtherPortsAreNotRead) {
  auto output = Port("REG360", 8, 0, 0);
  auto input = Port("REG370", 16, 0, 0);
  // The value starts at -1, so a read that succeeds without storing anything cannot pass for a
  // wanted value.
  auto read = [&] {
    long value = -1;
    EXPECT_TRUE(input->ReadValue(value));
    return value;
  };
  // By default the input echoes the output.
  ASSERT_TRUE(Call([&] { return output->WriteValue(0x3C); }));
  EXPECT_EQ(Await(read, 0x3C), 0x3C);
  // From here the input is the board's own value, although the output still holds 0x3C; the echo
  // therefore has to be checked before this line.
  SimulatedBoard::Instance().SetUserPortIn(0xBEEF);
  EXPECT_EQ(Await(read, 0xBEEF), 0xBEEF);
  SimulatedBoard::Instance().SetUserPortIn(0x0001);
  EXPECT_EQ(Await(read, 0x0001), 0x0001);

  auto other = Port("DIO1", 8, 2, 3);
  // An ordinary port answers a read with success, reports the missing command as an error and
  // leaves the caller's 99 untouched.
  long value = 99;
  EXPECT_TRUE(Call([&] { return other->ReadValue(value); }));
  EXPECT_EQ(value, 99);
  EXPECT_TRUE(errors.Contains("Command >ReadValue< not yet implemented!"));
}

TEST_F(DspVariantTest, TheUserAdcIsShiftedUnlessItHas16Bits) {
  SimulatedBoard::Instance().SetUserAdc(0xABCD);
  // Below 16 bits the shift is 4 whatever the resolution: 0xABCD becomes 0xABC for 12 bits and for
  // 8 bits alike, not 0xAB.
  const struct {
    int resolution;
    long value;
  } cases[] = {{12, 0xABC}, {16, 0xABCD}, {8, 0xABC}};
  for (const auto& c : cases) {
    auto adc = Dac("ADCUserport", c.resolution, 0, 0, 0, 0);
    auto read = [&] {
      int value = -1;
      EXPECT_TRUE(adc->GetValue(value));
      return long(value);
    };
    EXPECT_EQ(Await(read, c.value), c.value) << c.resolution << " bits";
  }
  // A DAC other than the user ADC also returns success here; only the error text tells that
  // nothing was read.
  auto other = Dac("DAC3", 12, 1, 2, 0, 0);
  int value = 5;
  EXPECT_TRUE(Call([&] { return other->GetValue(value); }));
  EXPECT_TRUE(errors.Contains("Command >GetValue< not implemented!"));
}

}  // namespace
}  // namespace yrel::hardware
