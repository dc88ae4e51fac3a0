// The tool members the user-interface root calls, by name, answered the
// same by the scripted host double and by the real host on the simulated
// instrument.
#include <string>
#include <vector>

#include "automation/host/tests/DataFixture.h"
#include "automation/testing/FakeAutomationHost.h"
#include "interfaces/automation/IKqv.h"
#include "interfaces/automation/Kqv7Vba.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace kqv::testing {
namespace {

// A member by name, arguments last first; its answer, or an empty value
// with the failure in *hr.
CComVariant ByName(IDispatch* object, const char16_t* name, WORD flags, std::vector<CComVariant> args, HRESULT* hr) {
  DISPID id = DISPID_UNKNOWN;
  // GetIDsOfNames takes an array of non-const strings although it just reads them, hence the cast.
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  CComVariant result;
  *hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  // An unknown name ends here with its own failure code; the id is then not valid and must not be
  // called.
  if (SUCCEEDED(*hr)) *hr = Call(object, id, flags, args, &result);
  return result;
}

// What one case gave: the call's success and the values a client sees.
std::string Answer(IDispatch* tools, const char16_t* name, WORD flags, std::vector<CComVariant> args) {
  // Reduces a result to a text that can be compared between the hosts. Quotes around a text keep
  // an empty string ('') apart from no value at all (-).
  HRESULT hr = S_OK;
  CComVariant value = ByName(tools, name, flags, std::move(args), &hr);
  if (FAILED(hr)) return "failed";
  if (value.vt == VT_EMPTY) return "-";
  if (value.vt == VT_BSTR) return "'" + Text(value) + "'";
  // Tested before the conversion to a number, which would turn a true value into -1 and hide
  // whether the member answered a boolean or a number.
  if (value.vt == VT_BOOL) return value.boolVal ? "TRUE" : "FALSE";
  CComVariant number;
  // Number types are brought to one form, so a difference in width between the hosts does not
  // count. A value that cannot be converted shows its variant type in angle brackets.
  if (FAILED(VariantChangeType(&number, &value, 0, VT_I4))) return "<" + std::to_string(value.vt) + ">";
  return std::to_string(number.lVal);
}

class ToolsConformance : public DataObjects {
 protected:
  void SetUp() override {
    DataObjects::SetUp();
    // A fatal assertion in the base class leaves just that function. Without this check the set-up
    // would go on and call through an entry object that may not be there.
    if (HasFatalFailure()) return;
    CComVariant root, tools;
    ASSERT_EQ(Call(entry, 3, DISPATCH_PROPERTYGET, {}, &root), S_OK);
    ASSERT_EQ(Call(root.pdispVal, 8, DISPATCH_METHOD, {}, &tools), S_OK);
    ASSERT_EQ(tools.vt, VT_DISPATCH);
    // The smart pointer takes its own reference, so the object outlives the variants that are
    // cleared when SetUp returns.
    real = tools.pdispVal;
    // The double, scripted, for as long as its class object is registered.
    FakeAutomationHost::ResetScript();
    // The factory stands in for the application's class just long enough to create one double. The
    // object stays usable after the factory is revoked, and the cookie set back to 0 tells
    // TearDown that nothing is left to revoke.
    ASSERT_EQ(FakeAutomationHost::RegisterFactory(&cookie), S_OK);
    ASSERT_EQ(fake.CoCreateInstance(CLSID_Kqv7Application, nullptr, CLSCTX_INPROC_SERVER), S_OK);
    FakeAutomationHost::RevokeFactory(cookie);
    cookie = 0;
    CComPtr<IKqv> fakeRoot;
    ASSERT_EQ(fake->get_Kqv7(&fakeRoot), S_OK);
    ASSERT_EQ(fakeRoot->Tools(&fakeTools), S_OK);
    ASSERT_TRUE(fakeTools);
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped at an assertion. A cookie that is not 0 then means
    // that the factory is still registered, and it would otherwise answer in later tests.
    if (cookie) FakeAutomationHost::RevokeFactory(cookie);
    // Released by hand because the members' destructors run after TearDown, when the base class
    // has already taken down what the objects belong to.
    fakeTools.Release();
    fake.Release();
    real.Release();
    FakeAutomationHost::ResetScript();
    DataObjects::TearDown();
  }
  CComPtr<IDispatch> real, fakeTools;
  CComPtr<IKqvApplication> fake;
  DWORD cookie = 0;
};

// One call by name. The flags decide between a method, a property read and a property write, as
// one name can serve for both reading and writing.
struct Case {
  const char16_t* name;
  WORD flags;
  std::vector<CComVariant> args;  // last first
  // What the real host must answer, or null when it is enough that both hosts agree and the call
  // succeeds.
  const char* expected;
};

TEST_F(ToolsConformance, TheDoubleAnswersTheRootsToolCallsAsTheRealHostDoes) {
  // The rows run in order on the same two objects, and later ones depend on earlier ones: button 3
  // is written, read back, deleted and then read as empty. Moving a row can change its answer. For
  // a property write the new value stands first and the index after it, since arguments go last
  // first.
  const std::vector<Case> cases = {
      {u"MakeScanModeName", DISPATCH_METHOD, {CComVariant(LONG(3))}, "'Plane'"},
      {u"MakeScanModeName", DISPATCH_METHOD, {CComVariant(LONG(99))}, nullptr},
      {u"MakeSpecialScanModeName", DISPATCH_METHOD, {CComVariant(LONG(1))}, nullptr},
      {u"MakePmtName", DISPATCH_METHOD, {CComVariant(LONG(10))}, "'Pmt1'"},
      {u"MakePmtName", DISPATCH_METHOD, {CComVariant(LONG(0))}, "''"},
      {u"ColorFromWavelength", DISPATCH_METHOD, {CComVariant(LONG(488))}, "16758528"},
      {u"ColorFromWavelength", DISPATCH_METHOD, {CComVariant(LONG(1200))}, "0"},
      {u"SaveHardwareBootMode", DISPATCH_METHOD, {CComVariant(LONG(2))}, "TRUE"},
      {u"FastTrackSwitch", DISPATCH_PROPERTYPUT, {CComVariant(false)}, "-"},
      {u"FastTrackSwitch", DISPATCH_PROPERTYGET, {}, nullptr},
      {u"MacroButtonCaption", DISPATCH_PROPERTYPUT, {CComVariant("Run"), CComVariant(LONG(3))}, "-"},
      {u"MacroButtonCaption", DISPATCH_PROPERTYGET, {CComVariant(LONG(3))}, "'Run'"},
      {u"MicroscopeConfigButtonName", DISPATCH_PROPERTYPUT, {CComVariant("Cfg"), CComVariant(LONG(1))}, "-"},
      {u"MicroscopeConfigButtonName", DISPATCH_PROPERTYGET, {CComVariant(LONG(1))}, "'Cfg'"},
      {u"MacroButtonPath", DISPATCH_PROPERTYPUT, {CComVariant("C:\\m.qvb"), CComVariant(LONG(3))}, "-"},
      {u"MacroButtonName", DISPATCH_PROPERTYPUT, {CComVariant("Count"), CComVariant(LONG(3))}, "-"},
      {u"MacroButtonPath", DISPATCH_PROPERTYGET, {CComVariant(LONG(3))}, "'C:\\m.qvb'"},
      {u"MacroButtonName", DISPATCH_PROPERTYGET, {CComVariant(LONG(3))}, "'Count'"},
      {u"MacroButtonDelete", DISPATCH_METHOD, {CComVariant(LONG(3))}, "TRUE"},
      {u"MacroButtonCaption", DISPATCH_PROPERTYGET, {CComVariant(LONG(3))}, "''"},
      {u"MacroButtonName", DISPATCH_PROPERTYGET, {CComVariant(LONG(3))}, "''"},
      {u"MicroscopeConfigButtonCaption", DISPATCH_PROPERTYPUT, {CComVariant("Cap"), CComVariant(LONG(2))}, "-"},
      {u"MicroscopeConfigButtonCaption", DISPATCH_PROPERTYGET, {CComVariant(LONG(2))}, "'Cap'"},
      {u"DeleteTimerSetting", DISPATCH_METHOD, {CComVariant("Nowhere")}, "TRUE"},
      {u"DeleteMarkerSetting", DISPATCH_METHOD, {CComVariant("Nowhere")}, "TRUE"},
      {u"DisplayMessage", DISPATCH_METHOD, {CComVariant("not shown"), CComVariant(LONG(7))}, "0"},
      {u"WaitForScanEnd", DISPATCH_METHOD, {CComVariant(LONG(1)), CComVariant(true)}, "TRUE"},
      {u"CalculateOptimalPinholes", DISPATCH_METHOD, {}, "-"},
  };
  for (const Case& c : cases) {
    const std::string name = yrel::com::BstrToUtf8(CComBSTR(c.name));
    // Asked once and kept, because many of these calls change stored values and a second call
    // could answer differently.
    const std::string byReal = Answer(real, c.name, c.flags, c.args);
    EXPECT_EQ(Answer(fakeTools, c.name, c.flags, c.args), byReal) << name;
    if (c.expected) EXPECT_EQ(byReal, c.expected) << name;
    // Two hosts that both fail would compare as equal, so failure is ruled out separately.
    EXPECT_NE(byReal, "failed") << name;
  }
}

// A message of each kind is shown as a box of its buttons, and the button
// pressed comes back alike: a note and a warning give -1, a question the
// Yes or No pressed, a confirmation OK or Cancel; without a text nothing is
// shown and a question is taken as No.
TEST_F(ToolsConformance, MessagesAreShownAsTheirKindsBoxAndThePressedButtonComesBackAlike) {
  struct Message {
    LONG type;
    bool text;
    int pressed;      // the button the box's user presses
    UINT buttons;     // the box's buttons, when one is shown
    const char* answer;
  };
  const Message messages[] = {
      {0, true, IDOK, MB_OK, "-1"},          {1, true, IDOK, MB_OK, "-1"},
      {2, true, IDYES, MB_YESNO, "6"},       {2, true, IDNO, MB_YESNO, "7"},
      {3, true, IDOK, MB_OKCANCEL, "1"},     {3, true, IDCANCEL, MB_OKCANCEL, "2"},
      {2, false, IDYES, 0, "7"},             {0, false, IDOK, 0, "-1"},
  };
  for (const Message& m : messages) {
    const std::string name = "kind " + std::to_string(m.type) + (m.text ? "" : " without text") + ", pressed " +
                             std::to_string(m.pressed);
    // Both hosts run the same message one after the other, with the script renewed for each, so
    // that boxes shown by the first are not counted for the second.
    for (IDispatch* tools : {real.p, fakeTools.p}) {
      const char* host = tools == real.p ? "real host" : "double";
      yrel::platform::AnswerEveryCall(m.pressed);
      yrel::platform::TakeUiCalls();
      // A missing text is sent as a string variant with a null pointer, not as an empty variant,
      // so the argument keeps the type that the member expects.
      CComVariant text;
      if (m.text) text = CComVariant("Range exceeds the limit");
      else text.vt = VT_BSTR, text.bstrVal = nullptr;
      EXPECT_EQ(Answer(tools, u"DisplayMessage", DISPATCH_METHOD, {text, CComVariant(m.type)}), m.answer)
          << host << ": " << name;
      const std::vector<yrel::platform::UiCall> shown = yrel::platform::TakeUiCalls();
      // MB_OK is 0, the same value that the rows without a box carry, so the buttons alone cannot
      // tell a plain note from no box. The text flag settles it: {0, true} expects one box, {0,
      // false} none.
      ASSERT_EQ(shown.size(), m.buttons || m.text ? 1u : 0u) << host << ": " << name;
      if (!shown.empty()) {
        EXPECT_EQ(shown[0].text, "Range exceeds the limit") << host << ": " << name;
        // The lowest four bits of a message box style hold its set of buttons. The mask drops the
        // icon and other bits, which are not compared here.
        EXPECT_EQ(shown[0].style & 0xF, m.buttons) << host << ": " << name;
      }
    }
  }
  // The scripted answer is kept outside the fixture and would otherwise still apply in the next
  // test.
  yrel::platform::ClearUiScript();
}

TEST_F(ToolsConformance, SecondsSplitAndTheBootModeComeBackThroughOutArgumentsAlike) {
  // The values cover a plain mixture, a negative time, an exact hour and a time just short of a
  // full minute, where a different way of rounding would show.
  for (double seconds : {3661.5, -90.0, 3600.0, 59.9999}) {
    std::vector<SHORT> got[2];
    IDispatch* objects[2] = {real, fakeTools};
    for (int k = 0; k < 2; ++k) {
      // The start value -1 makes an argument that one host fills and the other leaves alone stand
      // out in the comparison.
      SHORT h = -1, m = -1, s = -1, ms = -1, us = -1;
      HRESULT hr = S_OK;
      ByName(objects[k], u"ConvertSeconds", DISPATCH_METHOD,
             {RefI2(&us), RefI2(&ms), RefI2(&s), RefI2(&m), RefI2(&h), CComVariant(seconds)}, &hr);
      EXPECT_EQ(hr, S_OK);
      // Put into reading order again, hours first, although the call takes the arguments in
      // reverse.
      got[k] = {h, m, s, ms, us};
    }
    EXPECT_EQ(got[1], got[0]) << seconds;
  }
  // Each host stores the mode before it is asked for it below, so the loads do not depend on what
  // earlier tests have saved.
  EXPECT_EQ(Answer(real, u"SaveHardwareBootMode", DISPATCH_METHOD, {CComVariant(LONG(1))}), "TRUE");
  EXPECT_EQ(Answer(fakeTools, u"SaveHardwareBootMode", DISPATCH_METHOD, {CComVariant(LONG(1))}), "TRUE");
  for (IDispatch* object : {static_cast<IDispatch*>(real), static_cast<IDispatch*>(fakeTools)}) {
    // Starts at a value other than the saved 1, so that a load which reports success but writes
    // nothing is noticed.
    LONG mode = -1;
    HRESULT hr = S_OK;
    CComVariant done = ByName(object, u"LoadHardwareBootMode", DISPATCH_METHOD, {RefI4(&mode)}, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(done.vt, VT_BOOL);
    EXPECT_EQ(done.boolVal, VARIANT_TRUE);
    EXPECT_EQ(mode, 1);
  }
}

}  // namespace
}  // namespace kqv::testing
