// The controller session against the hardware server itself, booted on the
// simulated instrument: the FCS controller it hands out holds the measure
// parameters the session sent; a server without one is reported once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/document/tests/FcsInstrumentFixture.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/objects/FcsSampleCarrier.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/com/Apartment.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace {

namespace dispid = yrel::fcs;

// Gives the tests a way to the server's FCS controller that does not pass through the session, so
// that its presence or absence can be established before the session connects.
class RealHardwareServer : public FcsInstrumentFixture {
 protected:
  // The FCS controller the booted server hands out, or null.
  CComPtr<IDispatch> ServersController() {
    CComVariant objects;
    CComPtr<IHardware> root;
    CComPtr<IDispatch> handedOut;
    // The tests run from left to right and each guards the next: the variant's type is checked
    // before its pointer is read, and the pointer before it is queried. If one fails, handedOut
    // stays null, which callers take as no controller. The smart pointers and the variant release
    // what they hold on return.
    if (SUCCEEDED(yrel::com::DispatchInvoke(ketra, 3, DISPATCH_METHOD, nullptr, 0, &objects)) &&
        objects.vt == VT_DISPATCH && objects.pdispVal &&
        SUCCEEDED(objects.pdispVal->QueryInterface(IID_IHardware, reinterpret_cast<void**>(&root))))
      root->get_pFcsController(&handedOut);
    return handedOut;
  }
};

TEST_F(RealHardwareServer, TheSessionsParametersAreReadBackFromTheServersControllerAfterTheConnection) {
  // Checked first, so that an instrument without the unit is not mistaken for a session that
  // failed to send its parameters.
  ASSERT_NE(ServersController(), nullptr) << "the simulated instrument has an FCS unit";
  CFcsControllerSession session;
  ASSERT_TRUE(session.EnsureMeasureParameters());
  // The session holds the parameters, and the pointer is used to fill them before there is a
  // connection. Connect is the step that has to carry them over.
  CFcsMeasureParameters* parameters = session.GetMeasureParameters();
  parameters->WorkingDirection = 3;
  parameters->KineticsCount = 4;
  parameters->MeasureTime = 2.5;
  parameters->BleachTime = 0.75;
  parameters->MeasureRepeatCount = 5;
  parameters->BaseLineCorrection = TRUE;
  parameters->AutoCut = TRUE;
  parameters->AutoCutThresholdFactorRightHighIntensity = 6500;
  parameters->AutoCutThresholdFactorLeftLowIntensity = 9000;
  // The three pairs differ from one another, so a shifted index or exchanged channels would show
  // when they are read back.
  const struct {
    LONG a, b;
  } correlations[] = {{1, 0}, {2, 0}, {1, 2}};
  // The entries are created before they are filled. The count of 3 is also sent and is read back
  // below as kDispCorrelationCount.
  ASSERT_TRUE(parameters->m_correlations.SetCount(3));
  for (LONG i = 0; i < 3; ++i) {
    FcsCorrelationRecord entry;
    entry.CorrelationChannelA = correlations[i].a;
    entry.CorrelationChannelB = correlations[i].b;
    ASSERT_TRUE(parameters->SetCorrelationEntry(i, entry));
  }
  CFcsSampleCarrier* carrier = parameters->EnsureSampleCarrier();
  ASSERT_NE(carrier, nullptr);
  carrier->m_referencePositionX = 0.0125;
  carrier->m_referencePositionY = -0.004;
  carrier->m_rowGap = 0.009;
  carrier->m_columnGap = 0.0045;

  // Everything above has to be set by now, since nothing later in the test sends it.
  ASSERT_TRUE(session.Connect(ketra));
  // The values are read through a separate driver on the controller. Asking the session would
  // merely return its own copy.
  const yrel::fcs::CFcsControllerDriver driver(controller);
  const struct {
    DISPID member;
    LONG expected;
  } longs[] = {{dispid::kDispWorkingDirection, 3},
               {dispid::kDispKineticsCount, 4},
               {dispid::kDispMeasureRepeatCount, 5},
               {dispid::kDispAutoCutThresholdFactorRightHighIntensity, 6500},
               {dispid::kDispAutoCutThresholdFactorLeftLowIntensity, 9000},
               {dispid::kDispCorrelationCount, 3}};
  for (const auto& c : longs) {
    // No expected value is -1, so a call that reports success without filling the value still
    // fails the comparison.
    LONG value = -1;
    ASSERT_EQ(driver.GetLong(c.member, value), S_OK) << c.member;
    EXPECT_EQ(value, c.expected) << c.member;
  }
  const struct {
    DISPID member;
    double expected;
  } doubles[] = {{dispid::kDispMeasureTime, 2.5},           {dispid::kDispBleachTime, 0.75},
                 {dispid::kDispCarrierReferencePositionX, 0.0125}, {dispid::kDispCarrierReferencePositionY, -0.004},
                 {dispid::kDispCarrierRowGap, 0.009},        {dispid::kDispCarrierColumnGap, 0.0045}};
  for (const auto& c : doubles) {
    CComVariant value;
    ASSERT_EQ(driver.Get(c.member, &value), S_OK) << c.member;
    // The member may come back in another numeric type, so it is converted to a double before the
    // comparison.
    ASSERT_EQ(value.ChangeType(VT_R8), S_OK) << c.member;
    EXPECT_DOUBLE_EQ(value.dblVal, c.expected) << c.member;
  }
  // Flags are tested for non-zero and not for 1, because an automation TRUE is -1 when converted
  // to an integer.
  for (DISPID flag : {dispid::kDispBaseLineCorrection, dispid::kDispAutoCut}) {
    CComVariant value;
    ASSERT_EQ(driver.Get(flag, &value), S_OK) << flag;
    ASSERT_EQ(value.ChangeType(VT_I4), S_OK) << flag;
    EXPECT_NE(value.lVal, 0) << flag;
  }
  for (LONG i = 0; i < 3; ++i) {
    LONG a = -1, b = -1;
    ASSERT_EQ(driver.GetLongAt(dispid::kDispCorrelationChannelA, i, a), S_OK);
    ASSERT_EQ(driver.GetLongAt(dispid::kDispCorrelationChannelB, i, b), S_OK);
    EXPECT_EQ(a, correlations[i].a) << i;
    EXPECT_EQ(b, correlations[i].b) << i;
  }
  // A session that connects properly must not have shown the user a message.
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(RealHardwareServer, AServerThatHandsOutNoControllerIsReportedOnceAndTheSessionStaysUnconnected) {
  VARIANT_BOOL down = VARIANT_FALSE;
  // Called with 0, bBootAll shuts the server down. The check after it confirms the starting point
  // of the test: the server is still there to connect to, but has no controller to give.
  ASSERT_EQ(ketra->bBootAll(0, &down), S_OK);
  ASSERT_EQ(ServersController(), nullptr) << "a server that is shut down has no FCS controller";
  // Discards what was recorded up to here, including messages from shutting down, so that the
  // single box counted below belongs to Connect.
  yrel::platform::TakeUiCalls();
  CFcsControllerSession session;
  EXPECT_FALSE(session.Connect(ketra));
  EXPECT_FALSE(session.IsConnected());
  std::vector<std::string> boxes;
  // Other kinds of user interface call are passed over; the report must be exactly one message
  // box.
  for (const auto& call : yrel::platform::TakeUiCalls())
    if (call.kind == yrel::platform::UiKind::Box) boxes.push_back(call.text);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Unable to connect to the FCM-Controller"), std::string::npos) << boxes[0];
  // Without a connection the getters answer with zero, so callers can ask for these values without
  // checking the connection first.
  EXPECT_EQ(session.GetTotalTime(), 0.0);
  EXPECT_EQ(session.GetStageSpeedIndex(), 0);
  EXPECT_EQ(session.GetStageStep(), 0.0);
}

}  // namespace
