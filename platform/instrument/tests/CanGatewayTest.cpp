// The simulated CAN gateway behind the serial-line library: framing,
// routing by node and sub-address, the node commands, the faults on request
// and the line log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/ManualClock.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/SerialLibrary.h"
#include "platform/instrument/SerialLine.h"

namespace yrel::instrument {
namespace {

class CanGatewayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CanGateway::Instance().Reset();
    SerialLines::Instance().Reset();
    ASSERT_EQ(v24open(kGatewayPort, kGatewayBaudRate, 8, 'n', 1, 0, 22, 44), 0);
  }
  // Sends one framed command and reads the answer line (without its
  // terminator); "-101" for a time-out.
  std::string Exchange(const std::string& text) {
    EXPECT_EQ(v24sends(kGatewayPort, text.c_str()), 0);
    char buffer[254];
    const int read = v24gets(kGatewayPort, buffer, 254, '\r');
    if (read == kV24Timeout) return "-101";
    return std::string(buffer, size_t(read > 0 ? read - 1 : 0));
  }
};

TEST_F(CanGatewayTest, QueriesAreAnsweredAndSettingsAreNot) {
  struct Case {
    const char* sent;
    const char* answer;
  } cases[] = {
      {"APEb\r", "PA0"},
      {"APTv\r", "PAYREL DET 1.20"},
      {"VPTv\r", "PVYREL VID 1.05"},
      {"APCv7\r", "PA2048"},          // the monitoring ADC's start value
      {"APCv8\r", "PA1234"},          // the spectral register answers in hex
      {"APCz10\r", "PA5"},
      {"APCV1,2048\r", "-101"},       // a setting has no answer
      {"APCv1\r", "PA2048"},          // ... but it holds
      {"APCB9,245\r", "-101"},
      {"APCb9\r", "PA245"},
      {"VPCK138828\r", "-101"},
      {"VPCk13\r", "PV8828"},
      {"VPCk14\r", "PV8888"},         // a word never written reads cleared
      {"XPEb\r", "-101"},             // no node X on the bus
      {"APEb", "-101"},               // no carriage return: not a command
  };
  for (const Case& c : cases) EXPECT_EQ(Exchange(c.sent), c.answer) << c.sent;
}

TEST_F(CanGatewayTest, UnknownCommandsAndAddressesSetAFaultThatTheStatusReports) {
  struct Case {
    const char* sent;
    const char* status;
  } cases[] = {
      {"APXy1\r", "PA0021"},    // unknown command
      {"APCv99\r", "PA0038"},   // no device at that sub-address
      {"APCb1\r", "PA0038"},    // a converter is no digital port
      {"APCV9,1\r", "PA0038"},  // a digital port is no converter
      {"APCK100000\r", "PA0038"},  // node A has no video switch
  };
  for (const Case& c : cases) {
    Exchange(c.sent);
    EXPECT_EQ(Exchange("APEb\r"), "PA64") << c.sent;
    EXPECT_EQ(Exchange("APFs\r"), c.status) << c.sent;
    EXPECT_EQ(Exchange("APEb\r"), "PA0") << c.sent;  // the status read clears it
  }
}

// The arc lamp's supply keeps its value and level within their ranges;
// anything else on its node is a fault.
TEST_F(CanGatewayTest, TheArcLampSupplyKeepsItsValueLevelAndHours) {
  struct Case {
    const char* sent;
    const char* answer;
    const char* status;  // after it
  } cases[] = {
      {"LPTv\r", "PLYREL LAMP 1.00", "PL0"},
      {"LPCt20\r", "PL1", "PL0"},  // the first level at power-up
      {"LPCh20\r", "PL120", "PL0"},
      {"LPCv1\r", "PL0", "PL0"},
      {"LPCV1,180\r", "-101", "PL0"},
      {"LPCv1\r", "PL180", "PL0"},
      {"LPCT20,2\r", "-101", "PL0"},
      {"LPCt20\r", "PL2", "PL0"},
      {"LPCT20,3\r", "-101", "PL64"},  // no third level
      {"LPCt20\r", "PL2", "PL0"},
      {"LPCV1,256\r", "-101", "PL64"},  // beyond the value range
      {"LPCv1\r", "PL180", "PL0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Exchange(c.sent), c.answer) << c.sent;
    EXPECT_EQ(Exchange("LPEb\r"), c.status) << c.sent;
    if (std::string(c.status) != "PL0") Exchange("LPFs\r");
  }
}

// Each non-descanned detector's node answers its supply's and reference's
// converters and its integrator's register; NDD2's leave the arc lamp's
// supply on the same node as it was.
TEST_F(CanGatewayTest, TheNonDescannedDetectorsNodesAnswerTheirChains) {
  for (const NddChainEntry& chain : NddChains()) {
    const std::string p(1, chain.node), a = "P" + p;
    SCOPED_TRACE(p);
    const std::string supply = std::to_string(kNddSupplySubAddress);
    const std::string reference = std::to_string(kNddReferenceSubAddress);
    const std::string port = std::to_string(kNddPortSubAddress);
    const struct {
      std::string sent, answer, status;
    } cases[] = {
        {p + "PTv\r", CanNodeOf(chain.node)->version, a + "0"},
        {p + "PCv" + supply + "\r", a + "655", a + "0"},  // 200 V out at power-up
        {p + "PCV" + supply + ",1966\r", "-101", a + "0"},
        {p + "PCv" + supply + "\r", a + "1966", a + "0"},
        {p + "PCV" + reference + ",77\r", "-101", a + "0"},
        {p + "PCv" + reference + "\r", a + "77", a + "0"},
        {p + "PCB" + port + ",9\r", "-101", a + "0"},
        {p + "PCb" + port + "\r", a + "9", a + "0"},
        {p + "PCv" + port + "\r", "-101", a + "64"},  // the register is no converter
        {p + "PCv12\r", "-101", a + "64"},            // nothing at that sub-address
    };
    for (const auto& c : cases) {
      EXPECT_EQ(Exchange(c.sent), c.answer) << c.sent;
      EXPECT_EQ(Exchange(p + "PEb\r"), c.status) << c.sent;
      if (c.status != a + "0") Exchange(p + "PFs\r");
    }
  }
  EXPECT_EQ(Exchange("LPCv1\r"), "PL0");
  EXPECT_EQ(Exchange("LPCh20\r"), "PL120");
}

TEST_F(CanGatewayTest, VideoSwitchTracksClearLatchAndReadBack) {
  Exchange("VPCK138828\r");
  Exchange("VPCK271234\r");
  Exchange("VPCK100000\r");  // clears track 1
  EXPECT_EQ(CanGateway::Instance().Register('V', "CK", 0x13), 0x8888);
  EXPECT_EQ(CanGateway::Instance().Register('V', "CK", 0x27), 0x1234);
  Exchange("VPCK800000\r");  // clears every track
  EXPECT_EQ(CanGateway::Instance().Register('V', "CK", 0x27), 0x8888);
  Exchange("VPCKF00000\r");
  EXPECT_EQ(CanGateway::Instance().Latches('V'), 1);
}

TEST_F(CanGatewayTest, FaultsOnRequestAffectOnlyTheirNodeAndRunOut) {
  CanGateway& gateway = CanGateway::Instance();
  gateway.InjectFault('A', CanFault::NoAnswer, 1);
  EXPECT_EQ(Exchange("VPEb\r"), "PV0");
  EXPECT_EQ(Exchange("APEb\r"), "-101");
  EXPECT_EQ(Exchange("APEb\r"), "PA0");

  gateway.InjectFault('A', CanFault::WrongLetter, 1);
  EXPECT_EQ(Exchange("APEb\r"), "PB0");

  gateway.InjectFault('A', CanFault::ErrorByte, 1, 0x39);
  EXPECT_EQ(Exchange("APEb\r"), "PA64");
  EXPECT_EQ(Exchange("APFs\r"), "PA0039");

  gateway.InjectFault('A', CanFault::OtherVersion, -1, 0, "PAYREL DET 0.99");
  EXPECT_EQ(Exchange("APTv\r"), "PAYREL DET 0.99");
  EXPECT_EQ(Exchange("APTv\r"), "PAYREL DET 0.99");
  gateway.ClearFaults();
  EXPECT_EQ(Exchange("APTv\r"), "PAYREL DET 1.20");

  gateway.InjectFault('A', CanFault::SendFailure, 1);
  EXPECT_EQ(v24sends(kGatewayPort, "APEb\r"), 5);
  EXPECT_EQ(Exchange("APEb\r"), "PA0");
}

TEST_F(CanGatewayTest, EveryLineIsLoggedWithItsTime) {
  platform::ManualClock clock(1000);
  CanGateway::Instance().ClearLog();
  Exchange("APEb\r");
  clock.Advance(250);
  Exchange("APCV1,7\r");
  const std::vector<CanLine> log = CanGateway::Instance().Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_TRUE(log[0].fromHost);
  EXPECT_EQ(log[0].text, "APEb\r");
  EXPECT_FALSE(log[1].fromHost);
  EXPECT_EQ(log[1].text, "PA0\r");
  EXPECT_EQ(log[1].timeMs, 1000u);
  EXPECT_EQ(log[2].timeMs, 1250u);
  EXPECT_EQ(CanGateway::Instance().SentTexts(), (std::vector<std::string>{"APEb", "APCV1,7"}));
}

TEST_F(CanGatewayTest, LineLibraryContracts) {
  // A port opens only with a device on it; the time-out is process-wide.
  EXPECT_NE(v24open(7, 9600, 8, 'n', 1, 0, 22, 44), 0);
  EXPECT_EQ(SerialLines::Instance().Settings(kGatewayPort).baudRate, kGatewayBaudRate);
  v24settimeout(300);
  v24settimeout(1000);
  EXPECT_EQ(SerialLines::Instance().TimeoutsSet(), (std::vector<long>{300, 1000}));
  // A flush drops what was answered; a character read finds nothing then.
  v24sends(kGatewayPort, "APEb\r");
  v24flush(kGatewayPort);
  char c = 0;
  EXPECT_EQ(v24getc(kGatewayPort, &c), kV24Timeout);
  v24sends(kGatewayPort, "APEb\r");
  EXPECT_EQ(v24getc(kGatewayPort, &c), 0);
  EXPECT_EQ(c, 'P');
  v24close(kGatewayPort);
  EXPECT_NE(v24sends(kGatewayPort, "APEb\r"), 0);
}

}  // namespace
}  // namespace yrel::instrument
