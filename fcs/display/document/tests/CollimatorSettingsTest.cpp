// The collimator settings as the controller session runs them over the
// stand-in controller: the rows of the collimators the device has, the
// default positions shown limited to the device's range and written on OK,
// nothing written on Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/testing/FcsSessionFixture.h"

namespace {

namespace dispid = yrel::fcs;

class CollimatorSettings : public FcsSessionFixture {
 protected:
  void SetUp() override {
    FcsSessionFixture::SetUp();
    IDispatch* program = ControlProgram();
    ASSERT_TRUE(session.Connect(program));
    program->Release();
    // Drops the calls made while connecting, so that a test sees only those it caused itself.
    standIn->ClearCalls();
  }
  // Compares the whole text, arguments included; a call with another position does not match.
  bool Called(const std::string& call) {
    const std::vector<std::string> calls = standIn->Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  CFcsControllerSession session;
};

TEST_F(CollimatorSettings, TheDeviceCollimatorIsShownLimitedAndWrittenOnOk) {
  struct Case {
    LONG stored;
    int button;
    const char* typed;  // null: left as shown
    const char* shown;
    const char* written;  // null: nothing written
  };
  const Case cases[] = {
      {120, IDOK, nullptr, "120", "SetCollimatorDefaultPosition(FCS_COLL_VIS,120)"},
      {900, IDOK, nullptr, "400", "SetCollimatorDefaultPosition(FCS_COLL_VIS,400)"},  // the device's maximum
      {120, IDOK, "250", "120", "SetCollimatorDefaultPosition(FCS_COLL_VIS,250)"},
      {120, IDCANCEL, "250", "120", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " " + (c.typed ? c.typed : "-"));
    standIn->ClearCalls();
    standIn->Answer(dispid::kDispGetCollimatorDefaultPosition, CComVariant(c.stored));
    std::string shown, caption;
    // Both start at the opposite of what is expected, so the test fails if no dialog ever reaches
    // the responder.
    bool secondRowShown = true, firstRowShown = false;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      // The button is the answer for every kind of call, but only a dialog has its controls read
      // and changed.
      answer.result = c.button;
      if (call.kind != yrel::platform::UiKind::Dialog) return answer;
      char text[64] = {};
      ::GetDlgItemTextA(call.window, 2016, text, sizeof text);
      shown = text;
      ::GetWindowTextA(call.window, text, sizeof text);
      caption = text;
      firstRowShown = ::IsWindowVisible(::GetDlgItem(call.window, 2016)) != FALSE;
      secondRowShown = false;
      // One visible control of the second row is enough to count the row as shown.
      for (int id : {2018, 2019, 2025, 2022}) secondRowShown = secondRowShown || ::IsWindowVisible(::GetDlgItem(call.window, id));
      // Setting the text from code does not mark the edit as changed, so the flag is set
      // separately.
      if (c.typed) {  // as typed: the edit is modified
        ::SetDlgItemTextA(call.window, 2016, c.typed);
        ::SendDlgItemMessageA(call.window, 2016, EM_SETMODIFY, TRUE, 0);
      }
      return answer;
    });
    // Expected to succeed for Cancel as well; the button makes a difference only to the calls.
    ASSERT_TRUE(session.HardwareSettingsDialog());
    EXPECT_EQ(caption, "FCM Hardware Settings");
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(firstRowShown);
    EXPECT_FALSE(secondRowShown) << "no UV collimator: its row is hidden";
    EXPECT_TRUE(Called("GetCollimatorDefaultPosition(FCS_COLL_VIS)"));
    EXPECT_FALSE(Called("GetCollimatorDefaultPosition(FCS_COLL_UV)"));
    bool wrote = false;
    // A prefix match, so on Cancel a write with any arguments counts as a failure.
    for (const std::string& call : standIn->Calls()) wrote = wrote || call.rfind("SetCollimatorDefaultPosition", 0) == 0;
    if (c.written) EXPECT_TRUE(Called(c.written));
    else EXPECT_FALSE(wrote) << "Cancel writes nothing";
  }
}

}  // namespace
