#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hardware/core/AnswerNumbers.h"
#include "hardware/core/BootCollection.h"
#include "hardware/core/CollectionItem.h"
#include "hardware/core/KqvObject.h"
#include "hardware/testing/ErrorRecorder.h"
#include "hardware/testing/MapRecord.h"
#include "platform/com/Bstr.h"

using yrel::hardware::CKqvObject;
using yrel::hardware::testing::ErrorRecorder;
using yrel::hardware::testing::MapRecord;

namespace {

TEST(KqvObject, SetStateSetsTextAndCode) {
  const struct {
    int id;
    const char* text;
    long code;
  } cases[] = {{200, "inaccessible", 2}, {201, "connected", 1}, {244, "Warming up", 5}, {251, "CW lasing", 5},
               {245, "Cooling", 6},      {246, "Ready", 7},     {252, "Mode-locked", 7}, {254, "Connected Manual", 8},
               {209, "The interface version number in the database does not match that of the hardware.", 3}};
  for (const auto& c : cases) {
    CKqvObject object;
    EXPECT_EQ(object.SetState(c.id), c.id - 200);
    EXPECT_EQ(object.StatusText(), c.text);
    EXPECT_EQ(object.StateCode(), c.code) << c.id;
  }
  CKqvObject object;
  object.SetState(201);
  object.SetState(257);  // "Busy" changes the text only
  EXPECT_EQ(object.StatusText(), "Busy");
  EXPECT_EQ(object.StateCode(), 1);
}

TEST(KqvObject, ErrorCodesFollowTheMessage) {
  const struct {
    int id;
    long code;
  } cases[] = {{203, 1}, {206, 1}, {212, 2}, {211, 3}, {204, 4}, {205, 5}, {213, 7}, {217, 8},
               {227, 18}, {229, 22}, {243, 36}, {238, 31}};
  for (const auto& c : cases) {
    ErrorRecorder errors;
    CKqvObject object;
    object.ReportErrorCode(c.id);
    EXPECT_EQ(object.LastErrorCode(), c.code) << c.id;
    EXPECT_EQ(errors.Texts(), std::vector<std::string>{yrel::hardware::MessageText(c.id)}) << c.id;
  }
  ErrorRecorder errors;
  CKqvObject object;
  object.ReportErrorCode(211);
  object.ReportErrorCode(228);  // no code of its own: the last one stays
  EXPECT_EQ(object.LastErrorCode(), 3);
  object.SetQuiet(true);
  object.ReportError("dropped");
  EXPECT_FALSE(errors.Contains("dropped"));
}

TEST(KqvObject, ReportsNameTheMissingPieces) {
  ErrorRecorder errors;
  CKqvObject object;
  object.ReportBaseClassCall("CCmdObject", "IsHwAccessible");
  object.ReportNoHardwareType(MapRecord{{"ID Available", std::string("Lamp7")}});
  EXPECT_EQ(errors.Texts(), (std::vector<std::string>{"Base class should not be called!!->CCmdObject::IsHwAccessible()",
                                                      "Lamp7: no HWType found"}));
  EXPECT_EQ(object.GetName(), "CKqvObject");
}

TEST(KqvObject, TheBaseReportsTheOperationsAKindMustSupply) {
  ErrorRecorder errors;
  CKqvObject object("CLamp");
  EXPECT_FALSE(object.WriteFieldsToDatabase());
  EXPECT_FALSE(object.ReadCalibrationFieldsDataFromDb());
  EXPECT_FALSE(object.WriteCalibrationFieldsDataToDb());
  EXPECT_EQ(object.EnableFWAutomation(true), 0);
  EXPECT_EQ(errors.Texts(), (std::vector<std::string>{
                                "Base class should not be called!!->CLamp::WriteFieldsToDatabase()",
                                "Base class should not be called!!->CLamp::ReadCalibrationFieldsDataFromDb()",
                                "Base class should not be called!!->CLamp::WriteCalibrationFieldsDataToDb()",
                                "Base class should not be called!!->CLamp::EnableFWAutomation()"}));
}

TEST(KqvObject, TheFirmwareAutomationKindSaysWhetherThereIsOne) {
  const struct {
    const char* kind;
    bool automation, onlyForAdjust;
  } cases[] = {{"", false, false},
               {"none", false, false},
               {"Stepper none", false, false},
               {"None", true, false},  // the test keeps the case
               {"Autofocus", true, false},
               {"Autofocus Only for adjust", true, true},
               {"only for adjust", true, false}};
  for (const auto& c : cases) {
    CKqvObject object;
    object.SetFirmwareAutomationKind(c.kind);
    EXPECT_EQ(object.HasFWAutomation(), c.automation) << c.kind;
    EXPECT_EQ(object.IsOnlyForAdjust(), c.onlyForAdjust) << c.kind;
  }
}

TEST(KqvObject, TheSystemIsInDummyModeWithoutASystemOrInADummyBoot) {
  const struct {
    bool system, dummyBoot, systemDummy;
  } cases[] = {{false, false, true}, {true, true, true}, {true, false, false}};
  for (const auto& c : cases) {
    CKqvObject object;
    if (c.system) object.AttachSystem(c.dummyBoot);
    EXPECT_EQ(object.IsSystemDummy(), c.systemDummy) << c.system << c.dummyBoot;
  }
  EXPECT_EQ(CKqvObject::SystemInformation(), nullptr) << "no system object, no system information";
}

TEST(CollectionItem, IntegersSelectByIndexTextsByNameAndOtherTypesNothing) {
  using yrel::hardware::CollectionItemKey;
  SHORT shortIndex = 4;
  LONG longIndex = 5;
  BSTR name = yrel::com::BstrFromUtf8("Argon");
  BSTR* noName = nullptr;
  struct Case {
    const char* what;
    VARIANT which;
    CollectionItemKey::Kind kind;
    long index;
    const char* name;
  };
  auto make = [](VARTYPE type, auto set) {
    VARIANT v;
    VariantInit(&v);
    v.vt = type;
    set(v);
    return v;
  };
  const Case cases[] = {
      {"16-bit", make(VT_I2, [](VARIANT& v) { v.iVal = 2; }), CollectionItemKey::kIndex, 2, ""},
      {"32-bit", make(VT_I4, [](VARIANT& v) { v.lVal = 3; }), CollectionItemKey::kIndex, 3, ""},
      {"16-bit by reference", make(VT_I2 | VT_BYREF, [&](VARIANT& v) { v.piVal = &shortIndex; }),
       CollectionItemKey::kIndex, 4, ""},
      {"32-bit by reference", make(VT_I4 | VT_BYREF, [&](VARIANT& v) { v.plVal = &longIndex; }),
       CollectionItemKey::kNone, 0, ""},
      {"text", make(VT_BSTR, [&](VARIANT& v) { v.bstrVal = name; }), CollectionItemKey::kName, 0, "Argon"},
      {"text by reference", make(VT_BSTR | VT_BYREF, [&](VARIANT& v) { v.pbstrVal = &name; }),
       CollectionItemKey::kName, 0, "Argon"},
      {"null text reference", make(VT_BSTR | VT_BYREF, [&](VARIANT& v) { v.pbstrVal = noName; }),
       CollectionItemKey::kNone, 0, ""},
      {"double", make(VT_R8, [](VARIANT& v) { v.dblVal = 1.0; }), CollectionItemKey::kNone, 0, ""},
      {"empty", make(VT_EMPTY, [](VARIANT&) {}), CollectionItemKey::kNone, 0, ""},
  };
  for (const Case& c : cases) {
    const CollectionItemKey key = yrel::hardware::SelectCollectionItem(c.which);
    EXPECT_EQ(key.kind, c.kind) << c.what;
    EXPECT_EQ(key.index, c.index) << c.what;
    EXPECT_EQ(key.name, c.name) << c.what;
  }
  SysFreeString(name);
}

TEST(KqvObject, DummyMarksDecideSimulation) {
  const struct {
    const char* status;
    bool system, dummyBoot, dummy, simulated;
  } cases[] = {
      {"Dummy", true, false, true, true},       {"dummy", true, false, true, true},
      {"", true, false, false, false},          {"", true, true, false, true},
      {"", false, false, false, true},          {"Not Dummy", true, true, false, false},
      {"NOT DUMMY", false, false, false, false}, {"Do not use", true, false, false, false},
  };
  for (const auto& c : cases) {
    CKqvObject object;
    object.ReadCommonFields(MapRecord{{"ID Available", std::string("Lamp1")},
                                      {"Status", std::string(c.status)},
                                      {"Summary", std::string("lamp")},
                                      {"Control", std::string("CAN1")}});
    if (c.system) object.AttachSystem(c.dummyBoot);
    EXPECT_EQ(object.IsDummy(), c.dummy) << c.status;
    EXPECT_EQ(object.IsSimulated(), c.simulated) << c.status << " system " << c.system << " boot " << c.dummyBoot;
    EXPECT_EQ(object.GetName(), "Lamp1");
    EXPECT_EQ(object.InterfaceText(), "CAN1");
  }
}

TEST(KqvObject, PathLinksNameTableAndElement) {
  const struct {
    const char* link;
    const char* table;
    const char* name;
    bool reflected;
  } cases[] = {
      {"DD488", "Ketra Filtersets", "DD488", false},
      {"p/Pinhole1", "Ketra Pinholes", "Pinhole1", false},
      {" s /Shutter2", "Ketra Shutters", "Shutter2", false},
      {"O/Revolver/reflection", "Ketra ObjectivRevolvers", "Revolver", true},
      {"A/AOTF1/Transmission", "Ketra AOMs", "AOTF1", false},
      {"C/\"VIS/UV\"", "Ketra Collimators", "VIS/UV", false},
      {"X/Filter", "Ketra Filtersets", "Filter", false},
      {"PH/Pinhole1", "Ketra Filtersets", "PH", false},
      {"S/none", "Ketra Shutters", "", false},
      {"", "Ketra Filtersets", "", false},
  };
  for (const auto& c : cases) {
    const CKqvObject::PathLink link = CKqvObject::ParseBeamPathLink(c.link);
    EXPECT_EQ(link.table, c.table) << c.link;
    EXPECT_EQ(link.name, c.name) << c.link;
    EXPECT_EQ(link.reflected, c.reflected) << c.link;
  }
  EXPECT_EQ(CKqvObject::ParseSignalPathLink("V/Switch1").table, "Ketra Video Switches");
  EXPECT_EQ(CKqvObject::ParseSignalPathLink("a/Amp1").table, "Ketra Amplifier");
  EXPECT_EQ(CKqvObject::ParseSignalPathLink("S/Int1").table, "Ketra Integrators");
  EXPECT_EQ(CKqvObject::RemoveCharacter("a-b-c", '-'), "abc");
  EXPECT_EQ(CKqvObject::RemoveBlanks(" a b "), "ab");
}

TEST(AnswerNumbers, AnswersReadAsNumbers) {
  using namespace yrel::hardware;
  const struct {
    const char* text;
    long value;
  } decimal[] = {{"P12", 12}, {"12", 12}, {"Ab-7", 7}, {"x", 0}, {"", 0}};
  for (const auto& c : decimal) EXPECT_EQ(AnswerToLong(c.text), c.value) << c.text;
  const struct {
    const char* text;
    long value;
  } hex24[] = {{"XXFFFFFF", -1}, {"XX800000", -8388608}, {"XX7FFFFF", 8388607}, {"XX00001A", 26}, {"X", 0}};
  for (const auto& c : hex24) EXPECT_EQ(HexAnswerToLong24(c.text), c.value) << c.text;
  const struct {
    const char* text;
    bool isSigned;
    long value;
  } hex[] = {{"HxFF", true, -1}, {"HxFF", false, 255}, {"Hx7F", true, 127}, {"Hx8000", true, -32768},
             {"Hx9", true, -7}, {"Hx1a", false, 26}};
  for (const auto& c : hex) EXPECT_EQ(HexAnswerToLong(c.text, c.isSigned), c.value) << c.text;
  EXPECT_EQ(FormatHex(26, 4), "001A");
  EXPECT_EQ(FormatHex(0xABCDEF, 4), "CDEF");
  EXPECT_EQ(FormatHex(5, 8), "000005");
  EXPECT_EQ(FormatHex(-1, 4), "FFFF");
}

}  // namespace

TEST(KindOfRecord, KindsMatchExactlyAndDoNotUseSkips) {
  const struct {
    const char* status;
    const char* kind;
    int number;
  } cases[] = {{"", "CanBusMk1", 501}, {"", "Dsp", 511},       {"", "dsp", 0},          {"", "Incubator", 581},
               {"do not use", "Dsp", 504}, {"Dummy", "Lamp", 536}, {"", "LampTolmarin", 546}, {"", "", 0},
               // kind 576 by its name, and by its former one as older databases hold it
               {"", "Focus Haldrun", 576}, {"", "Focus Quorix", 576}, {"", "focus quorix", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(yrel::hardware::KindOfRecord(MapRecord{{"Status", std::string(c.status)}, {"Kind", std::string(c.kind)}},
                                           "Kind"),
              c.number)
        << c.status << "/" << c.kind;
}
