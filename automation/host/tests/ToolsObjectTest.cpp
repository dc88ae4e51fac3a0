// The tool functions object as a client reaches it: created by ProgID, its
// root's Tools member, every IKqvTools member by DISPID and through the
// virtual table, on the simulated instrument with the real servers.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "automation/data/CoDarvoRecording.h"
#include "automation/data/CoDarvoTrack.h"
#include "automation/data/DarvoTrack.h"
#include "automation/host/tests/DataFixture.h"
#include "platform/com/testing/BstrFault.h"
#include "automation/tools/Tools.h"
#include "interfaces/automation/IKqvTools.h"

// The members of that name, not the registry functions.
#undef RegCreateKey
#undef RegDeleteKey

namespace kqv::testing {
namespace {

namespace tools {
// The fixed underlying type lets these constants be passed as a DISPID without a cast. They must
// agree with the ids of IKqvTools, as the calls below go by number and a wrong one would reach
// another member. The gaps are members that these tests do not call by number.
enum : DISPID {
  kAutoChannelColor = 1, kFastTrackSwitch = 2, kUserPath = 3, kMakeChannelName = 12, kMakeScanModeName = 13,
  kResetRecordData = 15, kRegCreateKey = 18, kRegExistKey = 19, kRegCountSubKeys = 20, kRegSubkeyName = 21,
  kRegDeleteKey = 22, kSaveConfigurationSetting = 23, kLoadConfigurationSetting = 24, kConvertSeconds = 25,
  kSaveMarkerSetting = 26, kGetSettingKey = 30, kColorFromWavelength = 37, kWaitForScanEnd = 39,
  kSaveRecording = 42, kLoadRecording = 43, kIsFileExist = 52, kRegStringValue = 54, kRegLongValue = 55,
  kRegDoubleValue = 56, kDisplayMessage = 60, kLoadHardwareBootMode = 61, kSaveHardwareBootMode = 62,
  kGetSavedMarkerSettingNumber = 65, kGetSavedMarkerSettingName = 66, kMakeRatioChannelName = 74,
};
}  // namespace tools

// Holds one tools object by two routes: object for calls by DISPID, as a script makes them, and
// vtable for direct calls, where a test can pass null pointers and see the plain HRESULT. Both
// lead to the same instance.
class ToolsObject : public DataObjects {
 protected:
  void SetUp() override {
    DataObjects::SetUp();
    // An assertion that fails in the base class returns from that function alone, so the failure
    // has to be asked for before its objects are used.
    if (HasFatalFailure()) return;
    CComVariant root;
    ASSERT_EQ(Call(entry, 3, DISPATCH_PROPERTYGET, {}, &root), S_OK);
    ASSERT_EQ(root.vt, VT_DISPATCH);
    // Has to be set before Tools(), which makes its call on this root object.
    kqv7 = root.pdispVal;
    object = Tools();
    ASSERT_TRUE(object);
    ASSERT_EQ(object->QueryInterface(IID_IKqvTools, reinterpret_cast<void**>(&vtable)), S_OK);
    // Questions are answered with Yes unless a test says otherwise, so no box waits for a user.
    // The call of Shown after it drops the boxes recorded so far, and a test then sees just its
    // own.
    yrel::platform::AnswerEveryCall(IDYES);
    Shown();
  }
  void TearDown() override {
    // The references go before the base class takes down the host; left to the destructors they
    // would be released after it.
    vtable.Release();
    object.Release();
    kqv7.Release();
    DataObjects::TearDown();
  }
  // Asks the root for a tools object and gives back an owned pointer, or null when the answer is
  // not an object. It uses EXPECT because the ASSERT macros can stand only in functions without a
  // result; SetUp tests the pointer itself.
  CComPtr<IDispatch> Tools() {
    CComVariant tools;
    EXPECT_EQ(Call(kqv7, 8, DISPATCH_METHOD, {}, &tools), S_OK);
    return tools.vt == VT_DISPATCH ? CComPtr<IDispatch>(tools.pdispVal) : CComPtr<IDispatch>();
  }
  // Calls a method by DISPID with its arguments last first. The expected code is a parameter
  // because some members answer S_FALSE together with a valid result.
  CComVariant Method(DISPID id, std::vector<CComVariant> args = {}, HRESULT expected = S_OK) {
    CComVariant result;
    EXPECT_EQ(Call(object, id, DISPATCH_METHOD, args, &result), expected) << "method " << id;
    return result;
  }
  // Reads a property by DISPID. The arguments are those of an indexed property, again last first,
  // so for a registry value the value's name comes before its key.
  CComVariant Prop(DISPID id, std::vector<CComVariant> args = {}) {
    CComVariant result;
    EXPECT_EQ(Call(object, id, DISPATCH_PROPERTYGET, args, &result), S_OK) << "get " << id;
    return result;
  }
  // The current recording's first track as its automation object.
  CComPtr<IDispatch> FirstTrack() {
    return Make<CoDarvoTrack, IDarvoTrack>(kqv->GetCurrentRecording().GetTrackByIndex(0));
  }

  CComPtr<IDispatch> kqv7, object;
  CComPtr<IKqvTools> vtable;
};

TEST(ToolsTable, EightyTwoMembersAfterIDispatchInDispidOrderWithThreeUnused) {
  const auto& members = yrel::com::DispatchTableOf<IKqvTools>::Get().Members();
  // A client compiled against the interface calls by slot number, so a member added or moved in
  // the middle would send its calls to the wrong function.
  ASSERT_EQ(members.size(), 82u);
  EXPECT_TRUE(yrel::com::DispatchTableOf<IKqvTools>::Get().IsDual());
  std::set<DISPID> used;
  // A property's read and write share one DISPID, so the set holds fewer ids than the table has
  // members: 82 members, but ids that end at 75.
  for (const auto& m : members) used.insert(m.dispid);
  for (DISPID unused : {38, 44, 53}) EXPECT_FALSE(used.count(unused)) << unused;
  EXPECT_EQ(members.front().name, "AutoChannelColor");
  // The first seven slots belong to IUnknown (three) and IDispatch (four), so slot 45 is index 38
  // and slot 58 is index 51 of this table.
  EXPECT_EQ(members[45 - 7].name, "RegStringValue") << "slot 45";
  EXPECT_EQ(members[58 - 7].dispid, 39) << "slot 58 is WaitForScanEnd";
  EXPECT_EQ(members.back().name, "LockBeampath");
  EXPECT_EQ(members.back().dispid, 75);
}

TEST_F(ToolsObject, EachCallOfTheRootGivesANewObjectOnTheOneToolFunctions) {
  CComPtr<IDispatch> second = Tools();
  // The objects are compared by pointer: asking the root again must not hand out the first one,
  // although the two work on common data.
  EXPECT_NE(second.p, object.p);
  CComPtr<IUnknown> info;
  // Just the support for the interface is tested. The pointer is taken as IUnknown so that the
  // reference received is released at the end.
  EXPECT_EQ(object->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info)), S_OK);
  // Both reach the same store.
  CComVariant created;
  // The key is created through the second object and looked up through the first; a store kept in
  // each object would fail here.
  ASSERT_EQ(Call(second, tools::kRegCreateKey, DISPATCH_METHOD, {CComVariant("UI\\Shared")}, &created), S_OK);
  EXPECT_EQ(Method(tools::kRegExistKey, {CComVariant("UI\\Shared")}).boolVal, VARIANT_TRUE);
}

// What a macro editor's object browser shows for the object.
TEST_F(ToolsObject, TheObjectBrowserShowsTheClassTheInterfaceAndTheOptionsHelp) {
  EXPECT_EQ(ClassDocumentation(object), "Kqv7Tools: (none)");
  // MEMBERID_NIL asks for the help of the interface itself instead of one of its members. A member
  // without a help text, such as UserPath below, shows as (none).
  EXPECT_EQ(InterfaceDocumentation(object, MEMBERID_NIL), "IKqvTools: This is the Kqv7Tools object.");
  EXPECT_EQ(InterfaceDocumentation(object, tools::kAutoChannelColor), "AutoChannelColor: Not supported.");
  EXPECT_EQ(InterfaceDocumentation(object, tools::kFastTrackSwitch),
            "FastTrackSwitch: Use the same settings(EF,PTM,...) for all tracks.");
  EXPECT_EQ(InterfaceDocumentation(object, tools::kUserPath), "UserPath: (none)");
  EXPECT_TRUE(InterfaceListed(object));
}

TEST_F(ToolsObject, NamesKeysAndSmallToolsAnswerByDispid) {
  // Compared with the static function and not with a literal, as this test is about the object
  // passing the number in and the text out unchanged.
  EXPECT_EQ(Text(Method(tools::kMakeChannelName, {CComVariant(LONG(10))})), CTools::MakeChannelName(10).str());
  EXPECT_EQ(Text(Method(tools::kMakeScanModeName, {CComVariant(LONG(3))})), "Plane");
  EXPECT_EQ(Text(Method(tools::kMakeRatioChannelName, {CComVariant(LONG(52))})), CTools::MakeRatioChannelName(52).str());
  EXPECT_EQ(Text(Method(tools::kGetSettingKey)), "UI\\Settings");
  CComVariant colour = Method(tools::kColorFromWavelength, {CComVariant(LONG(488))});
  // The type is checked apart from the value, because a signed number would show the same bits
  // through ulVal.
  EXPECT_EQ(colour.vt, VT_UI4);
  EXPECT_EQ(colour.ulVal, 0xFFB700u);
  SHORT h = -1, m = -1, s = -1, ms = -1, us = -1;
  // Arguments last first.
  EXPECT_EQ(Call(object, tools::kConvertSeconds, DISPATCH_METHOD,
                 {RefI2(&us), RefI2(&ms), RefI2(&s), RefI2(&m), RefI2(&h), CComVariant(3661.5)}, nullptr),
            S_OK);
  // 3661.5 seconds are 3600 + 60 + 1 + 0.5, so 1 hour, 1 minute, 1 second, 500 milliseconds and 0
  // microseconds.
  EXPECT_EQ((std::vector<SHORT>{h, m, s, ms, us}), (std::vector<SHORT>{1, 1, 1, 500, 0}));
  // The file is made in the test's own home directory and stays empty; its existence is what
  // counts.
  const std::string file = yrel::testing::TestHome() + "/present.txt";
  FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_TRUE(f);
  std::fclose(f);
  EXPECT_EQ(Method(tools::kIsFileExist, {CComVariant(SHORT(0)), CComVariant(file.c_str())}).boolVal, VARIANT_TRUE);
  // A directory exists under this path but is not a file, so the answer is false.
  EXPECT_EQ(Method(tools::kIsFileExist, {CComVariant(SHORT(0)), CComVariant(yrel::testing::TestHome().c_str())}).boolVal,
            VARIANT_FALSE);
  LONG mode = -1;
  // Saved first and then loaded into a variable that starts at -1, so the 2 can come only from the
  // store.
  EXPECT_EQ(Method(tools::kSaveHardwareBootMode, {CComVariant(LONG(2))}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Method(tools::kLoadHardwareBootMode, {RefI4(&mode)}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(mode, 2);
}

TEST_F(ToolsObject, TheRegistryMembersKeepKindsAndRefuseTheMakersKeyItself) {
  // Kept as one variant because it stands last in the argument lists of the value members, being
  // their first parameter.
  const CComVariant key("UI\\Macro Store");
  EXPECT_EQ(Put(object, tools::kRegStringValue, CComVariant("text"), {CComVariant("Name"), key}), S_OK);
  EXPECT_EQ(Put(object, tools::kRegLongValue, CComVariant(LONG(-7)), {CComVariant("Number"), key}), S_OK);
  EXPECT_EQ(Put(object, tools::kRegDoubleValue, CComVariant(2.5e-3), {CComVariant("Real"), key}), S_OK);
  EXPECT_EQ(Text(Prop(tools::kRegStringValue, {CComVariant("Name"), key})), "text");
  EXPECT_EQ(Prop(tools::kRegLongValue, {CComVariant("Number"), key}).lVal, -7);
  EXPECT_DOUBLE_EQ(Prop(tools::kRegDoubleValue, {CComVariant("Real"), key}).dblVal, 2.5e-3);
  // Number was stored as a long. Reading it as a text does not convert it but gives the empty
  // text, the same as for a value that does not exist.
  EXPECT_EQ(Text(Prop(tools::kRegStringValue, {CComVariant("Number"), key})), "") << "another kind reads as missing";
  EXPECT_EQ(Method(tools::kRegCountSubKeys, {CComVariant("UI")}).lVal, CTools::RegCountSubKeys("UI"));
  // An index beyond the last subkey gives an empty name and still S_OK, so a client cannot tell
  // the end by the return code.
  EXPECT_EQ(Text(Method(tools::kRegSubkeyName, {CComVariant("UI"), CComVariant(LONG(999))})), "");

  // The empty path would reach the maker's key itself: refused, nothing written.
  const LONG before = CTools::RegCountSubKeys("");
  // The write reports S_OK although it is refused, so the line after it has to look into the store
  // to prove that nothing arrived.
  EXPECT_EQ(Put(object, tools::kRegLongValue, CComVariant(LONG(1)), {CComVariant("Stray"), CComVariant("")}), S_OK);
  EXPECT_FALSE(CTools::RegValueExists("", "Stray"));
  EXPECT_EQ(Method(tools::kRegDeleteKey, {CComVariant("")}).boolVal, VARIANT_FALSE);
  EXPECT_EQ(Method(tools::kRegCreateKey, {CComVariant("")}).boolVal, VARIANT_FALSE);
  // False even though the maker's key does exist: the object's members do not answer for the empty
  // path. The static functions do, which is why the counts before and after are taken through
  // CTools.
  EXPECT_EQ(Method(tools::kRegExistKey, {CComVariant("")}).boolVal, VARIANT_FALSE);
  EXPECT_EQ(Method(tools::kRegCountSubKeys, {CComVariant("")}).lVal, 0);
  EXPECT_EQ(CTools::RegCountSubKeys(""), before) << "the maker's key is untouched";
  // A delete that had got through with the empty path would have taken this key along with the
  // rest of the settings.
  EXPECT_TRUE(CTools::RegExistKey("UI"));
  // With a real path the same member does delete, values included, which also clears away what
  // this test stored.
  EXPECT_EQ(Method(tools::kRegDeleteKey, {key}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Method(tools::kRegExistKey, {key}).boolVal, VARIANT_FALSE);
}

TEST_F(ToolsObject, EveryOutPointerIsCheckedBeforeAnythingIsDone) {
  IKqvTools* t = vtable;
  CComBSTR key("UI\\Out");
  // The constant does not fit a signed 32-bit number as written, so it needs the cast to compare
  // as an HRESULT.
  const HRESULT null = static_cast<HRESULT>(0x80040520);
  // The calls are made while this list is built, from top to bottom, and judged afterwards.
  // Several also pass a null track or recording; since they must give the same code, the
  // out-pointer has to be tested before the object. With a valid out-pointer the null track gives
  // S_FALSE instead, as TrackAndRecordingArgumentsResolveToTheirWrappers shows.
  const std::vector<std::pair<const char*, HRESULT>> results = {
      {"AutoChannelColor", t->get_AutoChannelColor(nullptr)},
      {"FastTrackSwitch", t->get_FastTrackSwitch(nullptr)},
      {"UserPath", t->UserPath(nullptr)},
      {"MakeFilterSetName", t->MakeFilterSetName(10, nullptr)},
      {"MakeMonitorFilterSetName", t->MakeMonitorFilterSetName(1, nullptr)},
      {"MakePmtName", t->MakePmtName(10, nullptr)},
      {"MakePinholeName", t->MakePinholeName(10, nullptr)},
      {"MakeAmplifierName", t->MakeAmplifierName(10, nullptr)},
      {"MakeIntegratorName", t->MakeIntegratorName(10, nullptr)},
      {"MakeBeamSplitterName", t->MakeBeamSplitterName(10, nullptr)},
      {"MakeChannelName", t->MakeChannelName(10, nullptr)},
      {"MakeScanModeName", t->MakeScanModeName(1, nullptr)},
      {"MakeSpecialScanModeName", t->MakeSpecialScanModeName(1, nullptr)},
      {"ResetRecordData", t->ResetRecordData(nullptr)},
      {"CheckRecordData", t->CheckRecordData(nullptr)},
      {"MakeIlluminationChannelName", t->MakeIlluminationChannelName(1, nullptr)},
      {"RegCreateKey", t->RegCreateKey(key, nullptr)},
      {"RegExistKey", t->RegExistKey(key, nullptr)},
      {"RegCountSubKeys", t->RegCountSubKeys(key, nullptr)},
      {"RegSubkeyName", t->RegSubkeyName(0, key, nullptr)},
      {"RegDeleteKey", t->RegDeleteKey(key, nullptr)},
      {"SaveConfigurationSetting", t->SaveConfigurationSetting(nullptr, key, nullptr)},
      {"LoadConfigurationSetting", t->LoadConfigurationSetting(nullptr, key, nullptr)},
      {"SaveMarkerSetting", t->SaveMarkerSetting(nullptr, key, nullptr)},
      {"LoadMarkerSetting", t->LoadMarkerSetting(nullptr, key, nullptr)},
      {"LoadTimerSetting", t->LoadTimerSetting(nullptr, key, nullptr)},
      {"SaveTimerSetting", t->SaveTimerSetting(nullptr, key, nullptr)},
      {"GetSettingKey", t->GetSettingKey(nullptr)},
      {"GetMacroButtonKey", t->GetMacroButtonKey(nullptr)},
      {"GetDisplayKey", t->GetDisplayKey(nullptr)},
      {"GetWindowPositionKey", t->GetWindowPositionKey(nullptr)},
      {"MacroButtonDelete", t->MacroButtonDelete(0, nullptr)},
      {"GetTimerKey", t->GetTimerKey(nullptr)},
      {"GetMarkerKey", t->GetMarkerKey(nullptr)},
      {"RegStringValue", t->get_RegStringValue(key, key, nullptr)},
      {"RegLongValue", t->get_RegLongValue(key, key, nullptr)},
      {"RegDoubleValue", t->get_RegDoubleValue(key, key, nullptr)},
      {"MacroButtonCaption", t->get_MacroButtonCaption(0, nullptr)},
      {"MacroButtonPath", t->get_MacroButtonPath(0, nullptr)},
      {"MacroButtonName", t->get_MacroButtonName(0, nullptr)},
      {"ColorFromWavelength", t->ColorFromWavelength(488, nullptr)},
      {"WaitForScanEnd", t->WaitForScanEnd(0, 1, nullptr)},
      {"GetRecordConfigurationKey", t->GetRecordConfigurationKey(nullptr)},
      {"SaveRecording", t->SaveRecording(key, nullptr)},
      {"LoadRecording", t->LoadRecording(key, nullptr)},
      {"DeleteTimerSetting", t->DeleteTimerSetting(key, nullptr)},
      {"DeleteMarkerSetting", t->DeleteMarkerSetting(key, nullptr)},
      {"GetBleachConfigurationKey", t->GetBleachConfigurationKey(nullptr)},
      {"LoadBleachSetting", t->LoadBleachSetting(key, nullptr)},
      {"SaveBleachSetting", t->SaveBleachSetting(key, nullptr)},
      {"DeleteBleachSetting", t->DeleteBleachSetting(key, nullptr)},
      {"LoadDefaultConfiguration", t->LoadDefaultConfiguration(nullptr)},
      {"IsFileExist", t->IsFileExist(key, 0, nullptr)},
      {"DisplayMessage", t->DisplayMessage(eTypeInfo, key, nullptr)},
      {"LoadHardwareBootMode", t->LoadHardwareBootMode(nullptr, nullptr)},
      {"SaveHardwareBootMode", t->SaveHardwareBootMode(0, nullptr)},
      {"GetSavedTimerSettingNumber", t->GetSavedTimerSettingNumber(nullptr)},
      {"GetSavedTimerSettingName", t->GetSavedTimerSettingName(0, nullptr)},
      {"GetSavedMarkerSettingNumber", t->GetSavedMarkerSettingNumber(nullptr)},
      {"GetSavedMarkerSettingName", t->GetSavedMarkerSettingName(0, nullptr)},
      {"GetSavedBleachSettingNumber", t->GetSavedBleachSettingNumber(nullptr)},
      {"GetSavedBleachSettingName", t->GetSavedBleachSettingName(0, nullptr)},
      {"ShowTubusSliderDialog", t->ShowTubusSliderDialog(0, nullptr)},
      {"GetMicroscopeConfigButtonKey", t->GetMicroscopeConfigButtonKey(nullptr)},
      {"MicroscopeConfigButtonCaption", t->get_MicroscopeConfigButtonCaption(0, nullptr)},
      {"MicroscopeConfigButtonName", t->get_MicroscopeConfigButtonName(0, nullptr)},
      {"MicroscopeConfigButtonDelete", t->MicroscopeConfigButtonDelete(0, nullptr)},
      {"MakeRatioChannelName", t->MakeRatioChannelName(52, nullptr)},
  };
  for (const auto& [name, hr] : results) EXPECT_EQ(hr, null) << name;
  // This member has two out-pointers. Each is left out in turn, and the one that is given must
  // keep its start value, so both have to be tested before either is written.
  LONG mode = 5;
  VARIANT_BOOL done = VARIANT_TRUE;
  EXPECT_EQ(t->LoadHardwareBootMode(&mode, nullptr), null);
  EXPECT_EQ(t->LoadHardwareBootMode(nullptr, &done), null);
  EXPECT_EQ(mode, 5) << "nothing written";
  EXPECT_EQ(done, VARIANT_TRUE);
  // RegCreateKey was called with this key and no place for its answer; the key's absence shows
  // that the member stopped before doing its work.
  EXPECT_FALSE(CTools::RegExistKey("UI\\Out")) << "nothing done";
  // The same for DisplayMessage: without a place for the pressed button it must not show its box.
  EXPECT_TRUE(Shown().empty());
  // ConvertSeconds with a missing out-pointer writes nothing and succeeds.
  SHORT h = 9;
  // 3600 seconds are one hour, so a member that wrote the pointers it has would turn the 9 into a
  // 1.
  EXPECT_EQ(t->ConvertSeconds(3600, &h, nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(h, 9);
}

// A text result that cannot be made answers 0x80040503 and hands out no
// text (the saved settings' names S_OK), through the virtual table and by
// DISPID; the next call works again.
TEST_F(ToolsObject, ATextThatCannotBeMadeAnswersItsFailureAndNoText) {
  IKqvTools* t = vtable;
  CComBSTR key("UI"), name("Name");
  // Gives UI at least one subkey, so that RegSubkeyName has an entry at index 0 to name.
  ASSERT_EQ(Method(tools::kRegCreateKey, {CComVariant("UI\\Texts")}).boolVal, VARIANT_TRUE);
  // Each member is wrapped so that just the out-pointer is left open, and one loop can then call
  // it twice. The wrappers hold references to t, key and name and must not outlive them.
  const std::vector<std::pair<const char*, std::function<HRESULT(BSTR*)>>> members = {
      {"UserPath", [&](BSTR* out) { return t->UserPath(out); }},
      {"MakeFilterSetName", [&](BSTR* out) { return t->MakeFilterSetName(10, out); }},
      {"MakeMonitorFilterSetName", [&](BSTR* out) { return t->MakeMonitorFilterSetName(1, out); }},
      {"MakePmtName", [&](BSTR* out) { return t->MakePmtName(10, out); }},
      {"MakePinholeName", [&](BSTR* out) { return t->MakePinholeName(10, out); }},
      {"MakeAmplifierName", [&](BSTR* out) { return t->MakeAmplifierName(10, out); }},
      {"MakeIntegratorName", [&](BSTR* out) { return t->MakeIntegratorName(10, out); }},
      {"MakeBeamSplitterName", [&](BSTR* out) { return t->MakeBeamSplitterName(10, out); }},
      {"MakeChannelName", [&](BSTR* out) { return t->MakeChannelName(10, out); }},
      {"MakeScanModeName", [&](BSTR* out) { return t->MakeScanModeName(1, out); }},
      {"MakeSpecialScanModeName", [&](BSTR* out) { return t->MakeSpecialScanModeName(1, out); }},
      {"MakeRatioChannelName", [&](BSTR* out) { return t->MakeRatioChannelName(52, out); }},
      {"RegSubkeyName", [&](BSTR* out) { return t->RegSubkeyName(0, key, out); }},
      {"RegStringValue", [&](BSTR* out) { return t->get_RegStringValue(key, name, out); }},
      {"GetSettingKey", [&](BSTR* out) { return t->GetSettingKey(out); }},
      {"GetMacroButtonKey", [&](BSTR* out) { return t->GetMacroButtonKey(out); }},
      {"GetDisplayKey", [&](BSTR* out) { return t->GetDisplayKey(out); }},
      {"GetWindowPositionKey", [&](BSTR* out) { return t->GetWindowPositionKey(out); }},
      {"GetTimerKey", [&](BSTR* out) { return t->GetTimerKey(out); }},
      {"GetMarkerKey", [&](BSTR* out) { return t->GetMarkerKey(out); }},
      {"GetRecordConfigurationKey", [&](BSTR* out) { return t->GetRecordConfigurationKey(out); }},
      {"GetBleachConfigurationKey", [&](BSTR* out) { return t->GetBleachConfigurationKey(out); }},
      {"GetMicroscopeConfigButtonKey", [&](BSTR* out) { return t->GetMicroscopeConfigButtonKey(out); }},
      {"MacroButtonCaption", [&](BSTR* out) { return t->get_MacroButtonCaption(0, out); }},
      {"MacroButtonPath", [&](BSTR* out) { return t->get_MacroButtonPath(0, out); }},
      {"MacroButtonName", [&](BSTR* out) { return t->get_MacroButtonName(0, out); }},
      {"MicroscopeConfigButtonCaption", [&](BSTR* out) { return t->get_MicroscopeConfigButtonCaption(0, out); }},
      {"MicroscopeConfigButtonName", [&](BSTR* out) { return t->get_MicroscopeConfigButtonName(0, out); }},
  };
  // The saved settings' names answer S_OK with no text instead.
  const std::vector<std::pair<const char*, std::function<HRESULT(BSTR*)>>> names = {
      {"GetSavedTimerSettingName", [&](BSTR* out) { return t->GetSavedTimerSettingName(0, out); }},
      {"GetSavedMarkerSettingName", [&](BSTR* out) { return t->GetSavedMarkerSettingName(0, out); }},
      {"GetSavedBleachSettingName", [&](BSTR* out) { return t->GetSavedBleachSettingName(0, out); }},
  };
  for (const auto* table : {&members, &names}) {
    // The address of the table tells which rule applies, so a member has to stand in the list
    // whose return code it follows.
    const HRESULT failure = table == &members ? kStringNotAllocated : S_OK;
    for (const auto& [member, call] : *table) {
      // The out-variable starts with a real text, so a member that leaves it alone on failure is
      // caught. The member overwrites the pointer without freeing the old text, hence the second
      // copy of the pointer for the release below.
      BSTR text = SysAllocString(u"before");
      BSTR before = text;
      // Switched on after the text above is allocated, as that allocation would otherwise be hit,
      // and off again before the checks and the second call.
      yrel::com::testing::FailBstrAllocations(1);
      EXPECT_EQ(call(&text), failure) << member;
      yrel::com::testing::FailBstrAllocations(0);
      EXPECT_EQ(text, nullptr) << member;
      SysFreeString(before);
      // The same call again without the fault. An empty result must also be an allocated text and
      // not a null pointer: MacroButtonCaption and the others are expected to return one even if
      // nothing is stored.
      EXPECT_EQ(call(&text), S_OK) << member;
      EXPECT_NE(text, nullptr) << member;
      // The caller owns a returned text and has to free it.
      SysFreeString(text);
    }
  }
  CComVariant result;
  EXCEPINFO error{};
  yrel::com::testing::FailBstrAllocations(1);
  // By DISPID the member's own code does not come back directly: the call answers
  // DISP_E_EXCEPTION, the code is found in scode of the error record, and the result stays empty.
  const HRESULT late = Call(object, tools::kGetSettingKey, DISPATCH_METHOD, {}, &result, &error);
  yrel::com::testing::FailBstrAllocations(0);
  EXPECT_EQ(late, DISP_E_EXCEPTION);
  EXPECT_EQ(error.scode, kStringNotAllocated);
  EXPECT_EQ(result.vt, VT_EMPTY);
  // The texts in the error record belong to the caller. Freeing a null one does nothing, so they
  // need no test.
  SysFreeString(error.bstrSource);
  SysFreeString(error.bstrDescription);
  SysFreeString(error.bstrHelpFile);
  EXPECT_EQ(Text(Method(tools::kGetSettingKey)), "UI\\Settings");
}

TEST_F(ToolsObject, TrackAndRecordingArgumentsResolveToTheirWrappers) {
  // Puts the current recording back to its defaults first, so that the track at index 0 does not
  // depend on earlier tests.
  ASSERT_TRUE(kqv->GetTools().ResetRecordData());
  CComPtr<IDispatch> track = FirstTrack();
  ASSERT_TRUE(track);
  CComVariant saved =
      Method(tools::kSaveConfigurationSetting, {CComVariant("Client"), CComVariant(track.p)}, S_OK);
  // The track is the member's first parameter and the name its second, so the name stands first in
  // the list above.
  EXPECT_EQ(saved.boolVal, VARIANT_TRUE);
  // A load answers S_FALSE also when it succeeds.
  CComVariant loaded = Method(tools::kLoadConfigurationSetting, {CComVariant("Client"), CComVariant(track.p)}, S_FALSE);
  EXPECT_EQ(loaded.boolVal, VARIANT_TRUE);
  // The track is looked at through the program's own wrapper and not through the automation
  // object, to see that the load reached the recording itself. The loaded track carries the
  // configuration's name.
  CDarvoTrack first;
  ASSERT_TRUE(first.Attach(kqv, kqv->GetCurrentRecording().GetTrackByIndex(0)));
  EXPECT_EQ(first.GetName().str(), "Client");
  // Set to true beforehand, so that a false afterwards must have been written by the member.
  VARIANT_BOOL done = VARIANT_TRUE;
  // Without a track the save is no error code but S_FALSE with a false answer, so a client has to
  // look at the answer, not just test for failure.
  EXPECT_EQ(vtable->SaveConfigurationSetting(nullptr, CComBSTR("Client"), &done), S_FALSE);
  EXPECT_EQ(done, VARIANT_FALSE);
  done = VARIANT_TRUE;
  EXPECT_EQ(vtable->SaveMarkerSetting(nullptr, CComBSTR("Markers"), &done), S_FALSE);
  EXPECT_EQ(done, VARIANT_FALSE);
  // The current recording through the root's own recording object.
  CComPtr<IDispatch> recording =
      Make<CoDarvoRecording, IDarvoRecording>(kqv->GetCurrentRecording().Recording().m_lpDispatch
                                                  ? (kqv->GetCurrentRecording().Recording().m_lpDispatch->AddRef(),
                                                     kqv->GetCurrentRecording().Recording().m_lpDispatch)
                                                  : nullptr);
  ASSERT_TRUE(recording);
  EXPECT_EQ(Method(tools::kSaveMarkerSetting, {CComVariant("Markers"), CComVariant(recording.p)}).boolVal, VARIANT_TRUE);
  // One setting, not two: the earlier save without a recording used the same name but must have
  // stored nothing. Saved names are counted from 0.
  EXPECT_EQ(Method(tools::kGetSavedMarkerSettingNumber).lVal, 1);
  EXPECT_EQ(Text(Method(tools::kGetSavedMarkerSettingName, {CComVariant(LONG(0))})), "Markers");
  // Unlike the settings above, these two take just a name and work on the current recording.
  EXPECT_EQ(Method(tools::kSaveRecording, {CComVariant("Whole")}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Method(tools::kLoadRecording, {CComVariant("Whole")}).boolVal, VARIANT_TRUE);
}

TEST_F(ToolsObject, FastTrackSwitchAsksBeforeOverwritingSeveralTracks) {
  ASSERT_TRUE(kqv->GetTools().ResetRecordData());
  LONG order = -1;
  // With a second track there are settings of other tracks to overwrite, which is what the
  // question is about.
  ASSERT_TRUE(kqv->GetCurrentRecording().AddTrack("Second", &order));
  SetFastTrackSwitch(FALSE);
  // Drops the boxes shown so far, so that the next check sees exactly the question raised by the
  // Put.
  Shown();
  yrel::platform::AnswerEveryCall(IDNO);
  // The user's No is not reported to the client: the Put answers S_OK and the switch keeps its
  // value, so reading it back is the way to find out.
  EXPECT_EQ(Put(object, tools::kFastTrackSwitch, CComVariant(SHORT(5))), S_OK);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Several settings will be overwritten.\nContinue?"});
  EXPECT_FALSE(app->GetProgramOptions()->GetFastTrackSwitch()) << "No leaves it";
  yrel::platform::AnswerEveryCall(IDYES);
  EXPECT_EQ(Put(object, tools::kFastTrackSwitch, CComVariant(SHORT(5))), S_OK);
  // The 5 that was put is reduced to 1 before it is stored, so a client reads back 1 and not its
  // own number.
  EXPECT_EQ(app->GetProgramOptions()->GetFastTrackSwitch(), 1) << "any non-zero value stores 1";
  EXPECT_EQ(Prop(tools::kFastTrackSwitch).iVal, 1);
  // The question answered with Yes is still recorded here and has to go, or the check that
  // switching off asks nothing would find it.
  Shown();
  EXPECT_EQ(Put(object, tools::kFastTrackSwitch, CComVariant(SHORT(0))), S_OK);
  EXPECT_TRUE(Shown().empty()) << "switching off asks nothing";
  EXPECT_EQ(Prop(tools::kFastTrackSwitch).iVal, 0);
  EXPECT_EQ(Put(object, tools::kAutoChannelColor, CComVariant(SHORT(3))), S_OK);
  // This property also reduces a non-zero number to 1, here from 3, but is not tied to a question.
  EXPECT_EQ(Prop(tools::kAutoChannelColor).iVal, 1);
  EXPECT_EQ(Put(object, tools::kAutoChannelColor, CComVariant(SHORT(0))), S_OK);
}

TEST_F(ToolsObject, DisplayMessageShowsTheBoxOfItsKind) {
  // An unknown kind such as 7 shows no box and gives 0. Without a text no box is shown either, and
  // the scripted button plays no part: a question gives No, an OK-or-Cancel box gives No as well
  // and not Cancel, and a note keeps its -1.
  const struct {
    LONG type;
    bool text;
    // The button that the scripted user would press, while the field below holds what the member
    // must hand out. The two agree only where a box with a choice is really shown.
    int answer;
    LONG out;
    bool shown;
  } cases[] = {
      {eTypeInfo, true, IDOK, -1, true},     {eTypeError, true, IDOK, -1, true},
      {eTypeYesNo, true, IDYES, IDYES, true}, {eTypeYesNo, true, IDNO, IDNO, true},
      {eTypeOkCancel, true, IDCANCEL, IDCANCEL, true}, {eTypeOkCancel, true, IDOK, IDOK, true},
      {7, true, IDOK, 0, false},             {eTypeYesNo, false, IDYES, IDNO, false},
      {eTypeOkCancel, false, IDOK, IDNO, false}, {eTypeInfo, false, IDOK, -1, false},
  };
  for (const auto& c : cases) {
    yrel::platform::AnswerEveryCall(c.answer);
    // 99 is not among the expected answers, so an out-value that was not written cannot pass.
    LONG out = 99;
    EXPECT_EQ(vtable->DisplayMessage(c.type, c.text ? CComBSTR("Note") : CComBSTR(), &out), S_OK);
    EXPECT_EQ(out, c.out) << c.type << " " << c.answer;
    // Shown also empties the list, so each round counts its own box.
    EXPECT_EQ(Shown().size(), c.shown ? 1u : 0u) << c.type;
  }
}

TEST_F(ToolsObject, ResetRecordDataIsTheOneMemberThatRecordsALine) {
  // Starts the recording of macro lines. Assertions inside Record leave just Record, so the macro
  // around it carries a fatal failure over to this test.
  ASSERT_NO_FATAL_FAILURE(Record());
  EXPECT_EQ(Method(tools::kResetRecordData).boolVal, VARIANT_TRUE);
  // This call and the next run while recording is on and must add no line; the comparison with a
  // single entry below would show one.
  Method(tools::kGetSettingKey);
  Method(tools::kSaveRecording, {CComVariant("Recorded")});
  EXPECT_EQ(Recorded(), std::vector<std::string>{"Kqv7.Tools.ResetRecordData"});
}

TEST_F(ToolsObject, WithoutAScanTheWaitAnswersAtOnce) {
  // Arguments stand last first, so the flag is the second one here. It is passed once as true (-1)
  // and once as false (0), with 1 and 20 for the other parameter; with no scan running the answer
  // is true either way.
  EXPECT_EQ(Method(tools::kWaitForScanEnd, {CComVariant(LONG(1)), CComVariant(SHORT(-1))}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Method(tools::kWaitForScanEnd, {CComVariant(LONG(20)), CComVariant(SHORT(0))}).boolVal, VARIANT_TRUE);
}

}  // namespace
}  // namespace kqv::testing
